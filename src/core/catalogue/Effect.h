#pragma once

#include <QString>

// An image effect; its id is also the renderer's effect (0 none, 1 sepia,
// 2 grayscale). `percent` is a fraction (0.1 adds ten per cent).
class Effect {
public:
    qint32 id = 0;
    QString name;
    double percent = 0;
    double fixed = 0;
};
