#pragma once

#include "Corners.h"

#include <QColor>
#include <QFont>
#include <QPen>

// One look of a gradient check box: the pen around the control, the caption
// font and colour, the tick colour, the box fill (begin colour at the top and
// bottom, end colour in the middle) and the box's rounded corners.
struct GradientCheckBoxFace {
    QPen border = QPen(Qt::NoPen);
    QFont font;
    QColor fontColor = Qt::black;
    QColor checkColor = Qt::black;
    QColor gradientBegin = Qt::white;
    QColor gradientEnd = Qt::white;
    Corners style;
    int radius = 0;
};
