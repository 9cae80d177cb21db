#pragma once

#include <QColor>

// The fill of a gradient button in one state: top to bottom from the start to
// the end colour; `inverse` swaps the two.
struct GradientButtonFaceState {
    QColor gradientStartColor;
    QColor gradientEndColor;
    bool inverse = false;

    QColor start() const { return inverse ? gradientEndColor : gradientStartColor; }
    QColor end() const { return inverse ? gradientStartColor : gradientEndColor; }

    bool operator==(const GradientButtonFaceState&) const = default;
};
