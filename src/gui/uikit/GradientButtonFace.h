#pragma once

#include "Corners.h"
#include "GradientButtonFaceState.h"
#include "imaging/WinColor.h"

#include <Qt>

// The face of a gradient button: the fills of the normal and the focused (or
// hot) state, the rounded corners, the blend and the caption placement used
// when there is no glyph.
struct GradientButtonFace {
    enum class GradientType {
        Centre,         // start colour at the top and bottom edges, end colour in the middle band
        Horizontal,     // the plain two-colour gradient from top to bottom
    };

    GradientButtonFaceState standardFace{WinColor::toColor(16777215), WinColor::toColor(12511999)};
    GradientButtonFaceState focusedFace{WinColor::toColor(16777215), WinColor::toColor(9230847)};
    Corners style;
    GradientType gradientType = GradientType::Centre;
    Qt::Alignment textAlign = Qt::AlignHCenter;   // AlignLeft, AlignHCenter or AlignRight
    int margin = 4;                               // pixels from the edge for left and right text

    bool operator==(const GradientButtonFace&) const = default;
};
