#pragma once

#include <QtGlobal>

class Effect;
class PosterMedium;

// One set of the poster editor's toolbox settings (sides in centimetres).
// Medium and effect point into the loaded price list.
struct PosterSettings {
    PosterMedium* medium = nullptr;
    Effect* effect = nullptr;
    bool correction = false;
    double width = 40;
    double height = 40;
    qint32 count = 1;
};
