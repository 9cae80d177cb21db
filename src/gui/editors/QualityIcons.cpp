/*
 * Paints the editors' small marks with QPainter, so no image files are loaded for them. The
 * helpers in the unnamed namespace supply the colours, the transparent canvas and the round or
 * tiled backgrounds, and the public functions draw their signs on top. albumBadge() composes
 * finished marks into one strip. Only standIn() keeps its result, in QPixmapCache; the others draw
 * afresh on each call.
 */
#include "editors/QualityIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>

namespace {

// A quality other than 1 or 2 gets the red of 0, so an out-of-range value shows as poor, not as
// good.
QColor qualityColour(int quality)
{
    switch (quality) {
    case 2: return QColor(0x2e, 0xa0, 0x3c);
    case 1: return QColor(0xf0, 0xc0, 0x20);
    default: return QColor(0xd8, 0x30, 0x30);
    }
}

QPixmap transparentPixmap(QSize size)
{
    // A new QPixmap of a given size has undefined content, so it must be filled before anything is
    // painted on part of it.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The frame of a thumbnail still loading (dotted), crossed grey for a
// damaged file and red for a missing one.
QPixmap drawStandIn(QualityIcons::Stand stand, QSize size)
{
    using Stand = QualityIcons::Stand;
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(pixmap.rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, stand == Stand::Loading ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(QColor(0xee, 0xee, 0xee));
    painter.drawRect(frame);
    // A loading thumbnail is only the dotted frame; the cross below is for the two failure kinds.
    if (stand == Stand::Loading)
        return pixmap;
    painter.setPen(QPen(stand == Stand::Missing ? QColor(0xd0, 0x20, 0x20) : QColor(0x70, 0x70, 0x70), 3));
    const QPointF centre = frame.center();
    // The cross reaches a third of the shorter side from the centre. At 100 x 80 the frame is 95 x
    // 75, so half is 25 and the cross is 50 wide and 50 high.
    const double half = std::min(frame.width(), frame.height()) / 3;
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    return pixmap;
}

// The round face of the 16 x 16 quality marks.
void paintDisc(QPainter& painter, const QColor& edge, const QColor& fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // With the 1-pixel pen the disc covers 1 to 15 on both axes, which leaves a clear pixel on
    // each side of the 16 x 16 mark.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// A 15 x 15 rounded tile of the album marks, ready for its sign.
QImage tile(const QColor& edge, const QColor& fill)
{
    QImage glyph(15, 15, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the 1-pixel edge exactly on the outermost pixels; a rectangle from
    // 0 to 15 would have half its edge cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
    return glyph;
}

}

namespace QualityIcons {

// A 16 x 16 face: sad for 0, straight for 1, smiling for 2.
QIcon face(int quality)
{
    QPixmap pixmap = transparentPixmap(QSize(16, 16));
    QPainter painter(&pixmap);
    paintDisc(painter, qualityColour(quality).darker(150), qualityColour(quality));
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawPoint(QPointF(5.5, 6));
    painter.drawPoint(QPointF(10.5, 6));
    QPainterPath mouth;
    // y grows downwards, so a control point below the corners bends the mouth into a smile. For
    // quality 2 the corners are at 9.5 and the control point at 12.5, which puts the lowest point
    // at 11; for 0 the curve rises from 11.5 to 10.25.
    const double corners = quality == 2 ? 9.5 : quality == 1 ? 10.5 : 11.5;
    const double middle = quality == 2 ? 12.5 : quality == 1 ? 10.5 : 9;
    mouth.moveTo(5, corners);
    mouth.quadTo(8, middle, 11, corners);
    // paintDisc() leaves its fill brush set, and drawPath() would also fill the area between the
    // curve and its chord.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mouth);
    return QIcon(pixmap);
}

QIcon damagedFace()
{
    QPixmap pixmap = transparentPixmap(QSize(16, 16));
    QPainter painter(&pixmap);
    paintDisc(painter, QColor(0x60, 0x60, 0x60), QColor(0xb0, 0xb0, 0xb0));
    painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2.2));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(4, 12), QPointF(12, 4));
    return QIcon(pixmap);
}

QList<QIcon> faces()
{
    // The position in the list equals the quality, so the order must stay as it is.
    return {face(0), face(1), face(2), damagedFace()};
}

QIcon square(int quality)
{
    QPixmap pixmap = transparentPixmap(QSize(12, 12));
    QPainter painter(&pixmap);
    painter.setPen(qualityColour(quality).darker(150));
    painter.setBrush(qualityColour(quality));
    painter.drawRect(QRect(1, 1, 10, 10));
    return QIcon(pixmap);
}

// A 16 x 16 yellow triangle with an exclamation mark.
QPixmap warning()
{
    QPixmap pixmap = transparentPixmap(QSize(16, 16));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    painter.setBrush(QColor(0xff, 0xd0, 0x20));
    painter.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
    painter.setPen(QPen(Qt::black, 1.6));
    painter.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    painter.drawPoint(QPointF(8, 12.5));
    return pixmap;
}

QImage correctionGlyph()
{
    // A blue tile with a white spark: the lab's automatic correction.
    QImage glyph = tile(QColor(0x10, 0x40, 0x90), QColor(0x30, 0x70, 0xd0));
    QPainter painter(&glyph);
    // Render hints belong to a painter, and tile() used its own, so antialiasing is switched on
    // again here.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawLine(QPointF(7.5, 3), QPointF(7.5, 12));
    painter.drawLine(QPointF(3, 7.5), QPointF(12, 7.5));
    return glyph;
}

QImage fitGlyph()
{
    // A grey tile with a white paper and the picture fitted whole on it.
    QImage glyph = tile(QColor(0x40, 0x40, 0x40), QColor(0x70, 0x70, 0x70));
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3, 3, 9, 9));
    painter.setBrush(QColor(0x2e, 0xa0, 0x3c));
    // The picture is 9 x 5 on a 9 x 9 paper, which leaves a white strip of 2 pixels above and
    // below.
    painter.drawRect(QRectF(3, 5, 9, 5));
    return glyph;
}

QImage albumBadge(int quality, bool fit, bool correction, bool damaged)
{
    QImage badge(45, 15, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    // The slots start at 0, 15 and 30. A single glyph sits at 15, next to the face; with both, the
    // correction keeps 15 and the fit glyph moves to 0.
    if (correction)
        painter.drawImage(15, 0, correctionGlyph());
    if (fit)
        painter.drawImage(correction ? 0 : 15, 0, fitGlyph());
    (damaged ? damagedFace() : face(quality)).paint(&painter, QRect(30, 0, 15, 15));
    return badge;
}

// Drawn once per kind and size and then shared: a drop of thousands of
// pictures shows the same stand-in in every row.
QPixmap standIn(Stand stand, QSize size)
{
    const QString key = QStringLiteral("lumora-stand-in-%1-%2x%3").arg(int(stand)).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    // The cache may drop entries when it is full; a miss just draws the pixmap again.
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = drawStandIn(stand, size);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}
