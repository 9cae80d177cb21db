#pragma once

#include "imaging/WinColor.h"

#include <QColor>

// The outline of a gradient button: a pen `width` pixels wide filled with a
// linear gradient at 75 degrees from the start to the end colour.
struct GradientButtonBorder {
    int width = 2;
    QColor gradientStartColor = WinColor::toColor(14540253);
    QColor gradientEndColor = WinColor::toColor(8947848);

    bool operator==(const GradientButtonBorder&) const = default;
};
