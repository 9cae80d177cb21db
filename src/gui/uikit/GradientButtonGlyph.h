#pragma once

#include <QPixmap>

// The picture beside a gradient button's caption, drawn scaled to
// width x height with the margins `left`, `top`, `right` and `bottom`.
// With `transparent` the colour of the picture's bottom-left pixel is
// see-through (for pictures without an alpha channel).
struct GradientButtonGlyph {
    enum class Align { Left, Centre, Right, Top, Bottom };

    QPixmap bitmap;
    Align align = Align::Left;
    int width = 16;
    int height = 16;
    int left = 4;
    int top = 4;
    int right = 4;
    int bottom = 4;
    bool transparent = false;
};
