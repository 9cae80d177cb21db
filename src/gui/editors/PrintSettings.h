#pragma once

#include <QtGlobal>

class Effect;
class PhotoSize;

// One set of the photo prints editor's toolbar settings: what a new print
// gets, what the selected row holds, or what "all" applies. Size and effect
// point into the loaded price list.
struct PrintSettings {
    PhotoSize* size = nullptr;
    Effect* effect = nullptr;
    qint32 count = 1;
    bool correction = true;
    bool fit = false;
};
