/*
 * Paints the splitter handle's grip, centred in whatever size the handle has.
 */
#include "browser/BrowserSplitterHandle.h"

#include <QPainter>

namespace {
constexpr int GripLength = 30;
constexpr qreal CircleRadius = 1.5;
}

BrowserSplitterHandle::BrowserSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void BrowserSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QPointF half(GripLength / 2.0, 0);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(centre - half, centre + half);
    painter.setBrush(palette().window());
    // The extra pixel separates circle and line: the line ends 15 from the centre, the circle's
    // own centre lies at 17.5 and its near edge at 16.
    painter.drawEllipse(centre - half - QPointF(CircleRadius + 1, 0), CircleRadius, CircleRadius);
    painter.drawEllipse(centre + half + QPointF(CircleRadius + 1, 0), CircleRadius, CircleRadius);
}
