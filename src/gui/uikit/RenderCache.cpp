/*
 * Keeps a control's bitmap at device resolution and redraws it through the caller's function when
 * it no longer matches the widget, then copies it to the screen.
 */
#include "RenderCache.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

void RenderCache::paint(QWidget& widget, int state, const Render& render)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QSize size = widget.size();
    // Rounded up so that a fractional ratio leaves no edge uncovered: 97 x 17 at 1.5 gives 146 x
    // 26 pixels.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)),
                       static_cast<int>(std::ceil(size.height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (m_stale || state != m_state || m_image.size() != pixels
        || m_image.devicePixelRatio() != ratio) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before rendering, so that the painter on the bitmap works in widget coordinates.
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        render(m_image);
        m_state = state;
        m_stale = false;
        ++m_renders;
    }
    QPainter painter(&widget);
    painter.drawImage(0, 0, m_image);
}
