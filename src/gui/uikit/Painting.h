#pragma once

#include "Corners.h"

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <initializer_list>

class QPainter;

// Drawing steps shared by the UI kit's controls.
namespace Painting {

// The rectangle `rect` whose corners in `corners` are quarter arcs of a circle
// of diameter 2 * radius; the other corners are square. A radius not above 0
// gives the plain rectangle. The path runs clockwise from the top left.
QPainterPath roundRect(const QRectF& rect, qreal radius, Corners corners);

// Outlines the path with the pen, then fills it with the brush (the fill
// covers the inner half of the outline), anti-aliased.
void drawShape(QPainter& painter, const QPainterPath& path, const QPen& pen, const QBrush& brush);

// A two-colour linear gradient over `rect` along `angle` degrees, measured
// clockwise from the x axis: the start colour at the rectangle's first corner
// in that direction, the end colour at its last.
QLinearGradient angleGradient(const QRectF& rect, qreal angle, const QColor& start, const QColor& end);

// A vertical gradient over `rect` with the blend `factors` (0 = start
// colour, 1 = end colour) at `positions` (0..1 from the top).
QLinearGradient verticalBlend(const QRectF& rect, const QColor& start, const QColor& end,
                              std::initializer_list<qreal> factors,
                              std::initializer_list<qreal> positions);

// Puts the luminance 0.299 R + 0.587 G + 0.114 B on all three channels.
void toGray(QImage& image);

}
