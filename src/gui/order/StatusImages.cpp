/*
 * Draws round status icons in memory, so no image files are needed; the position in the returned
 * list is what tells the icons apart.
 */
#include "order/StatusImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int side = 16;

QIcon badge(const QColor& colour, const QString& mark)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The circle spans 1.5 to 14.5, and the one pixel outline is centred on that edge, so paint
    // reaches from 1 to 15 and isn't cut off.
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

}

QList<QIcon> StatusImages::all()
{
    return { badge(QColor(0x2e, 0x7d, 0x32), QString(QChar(0x2713))), badge(QColor(0xc6, 0x28, 0x28), QStringLiteral("x")),
             badge(QColor(0xef, 0x9a, 0x00), QStringLiteral("!")), badge(QColor(0x15, 0x65, 0xc0), QStringLiteral("i")) };
}
