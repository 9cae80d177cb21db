/*
 * Builds the paths, gradients and grey conversion that controls combine when they render.
 * roundRect() yields a path for drawShape(), and the two gradient functions yield brushes for it.
 * The functions keep no state between calls; toGray() changes its image in place.
 */
#include "Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Painting {

QPainterPath roundRect(const QRectF& rect, qreal radius, Corners corners)
{
    QPainterPath path;
    // Without a radius or a chosen corner there is no arc to build, so a plain rectangle will do.
    if (radius <= 0 || corners == Corners()) {
        path.addRect(rect);
        return path;
    }
    const qreal d = 2 * radius;
    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.left() + rect.width();
    const qreal bottom = rect.top() + rect.height();
    // Qt measures arc angles counter-clockwise; the corners run clockwise.
    if (corners & Corner::TopLeft) {
        // The path must start at the left end of the arc (180 degrees). Without this move arcTo
        // would first draw a line from the origin.
        path.arcMoveTo(QRectF(left, top, d, d), 180);
        path.arcTo(QRectF(left, top, d, d), 180, -90);
    } else {
        path.moveTo(left, top);
    }
    // arcTo joins the current point to the start of its arc with a straight line, so the edges
    // between rounded corners need no lineTo of their own.
    if (corners & Corner::TopRight)
        path.arcTo(QRectF(right - d, top, d, d), 90, -90);
    else
        path.lineTo(right, top);
    if (corners & Corner::BottomRight)
        path.arcTo(QRectF(right - d, bottom - d, d, d), 0, -90);
    else
        path.lineTo(right, bottom);
    if (corners & Corner::BottomLeft)
        path.arcTo(QRectF(left, bottom - d, d, d), -90, -90);
    else
        path.lineTo(left, bottom);
    // Closing draws the left edge back to the starting point.
    path.closeSubpath();
    return path;
}

void drawShape(QPainter& painter, const QPainterPath& path, const QPen& pen, const QBrush& brush)
{
    // The caller's render hints come back unchanged after the restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (pen.style() != Qt::NoPen && pen.widthF() > 0)
        painter.strokePath(path, pen);
    painter.fillPath(path, brush);
    painter.restore();
}

QLinearGradient angleGradient(const QRectF& rect, qreal angle, const QColor& start, const QColor& end)
{
    const qreal radians = angle * std::numbers::pi / 180.0;
    const qreal dx = std::cos(radians);
    const qreal dy = std::sin(radians);
    // Half the extent of the rectangle projected on the direction.
    const qreal half = (std::abs(dx) * rect.width() + std::abs(dy) * rect.height()) / 2;
    const QPointF centre = rect.center();
    // For a rectangle 100 wide and 20 high at 90 degrees, half is 10, so the gradient runs from
    // the top edge to the bottom edge through the centre.
    QLinearGradient gradient(centre - QPointF(dx, dy) * half, centre + QPointF(dx, dy) * half);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

QLinearGradient verticalBlend(const QRectF& rect, const QColor& start, const QColor& end,
                              std::initializer_list<qreal> factors,
                              std::initializer_list<qreal> positions)
{
    QLinearGradient gradient(QPointF(rect.left(), rect.top()), QPointF(rect.left(), rect.bottom()));
    auto position = positions.begin();
    for (const qreal factor : factors) {
        // The shorter list decides how many stops are set; surplus factors or positions are
        // ignored.
        if (position == positions.end())
            break;
        // Each channel moves from start to end by the factor: 200 to 100 at 0.25 gives 175. No
        // alpha is passed, so the stops are opaque whatever the alpha of the two colours.
        const QColor colour = QColor::fromRgbF(
            static_cast<float>(start.redF() + (end.redF() - start.redF()) * factor),
            static_cast<float>(start.greenF() + (end.greenF() - start.greenF()) * factor),
            static_cast<float>(start.blueF() + (end.blueF() - start.blueF()) * factor));
        gradient.setColorAt(*position++, colour);
    }
    return gradient;
}

void toGray(QImage& image)
{
    // The loop reads pixels as 32-bit QRgb values, so other formats are converted first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // 16-bit fixed-point weights of 0.299, 0.587 and 0.114 (sum 65536).
            const int luminance = (qRed(pixel) * 19595 + qGreen(pixel) * 38470
                                   + qBlue(pixel) * 7471 + 32768) >> 16;
            // Alpha is kept. The weights sum to 65536, so the grey of a premultiplied pixel can't
            // exceed its alpha and the pixel stays valid. Pure opaque red gives (255 * 19595 +
            // 32768) >> 16 = 76.
            line[x] = qRgba(luminance, luminance, luminance, qAlpha(pixel));
        }
    }
}

}
