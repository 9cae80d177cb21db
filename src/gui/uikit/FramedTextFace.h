#pragma once

#include "Corners.h"
#include "imaging/WinColor.h"

#include <QColor>
#include <QFont>
#include <QPen>

// One look of a framed static text: the fill inside the frame, the caption
// font and colour, the frame pen and the frame's rounded corners.
struct FramedTextFace {
    QColor color = WinColor::toColor(16777215);
    QFont font;
    QColor fontColor = Qt::black;
    QPen border = QPen(WinColor::toColor(8947848), 1);
    Corners corners;
};
