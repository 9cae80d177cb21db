#pragma once

#include <QColor>

// A Windows colour value (red in the low byte, blue in the third) as the
// colour Qt paints with.
inline QColor winColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
