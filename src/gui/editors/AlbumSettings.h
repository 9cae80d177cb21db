#pragma once

#include <QString>

class Effect;

// The album editor's settings of one tool box mode: what new places get,
// what the selected places show, or what the whole page shows. Font by
// name; colour a Windows colour value; size in page units; style bits 1
// bold, 2 italic, 4 underline.
struct AlbumSettings {
    bool correction = true;
    Effect* effect = nullptr;
    bool fit = false;
    int alignment = 0;
    QString fontName;
    qint32 colour = 0;
    qint32 fontSize = 16;
    qint32 style = 0;
};
