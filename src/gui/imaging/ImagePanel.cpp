/*
 * Passes the settings to the renderer and paints the bitmap that it keeps; background, border and
 * transparency are the panel's own and are applied in paintEvent(). Most setters end in
 * invalidate(), which asks for a repaint unless an update bracket is open. Several settings can
 * thus be changed between beginUpdate() and endUpdate() at the cost of one render.
 */
#include "imaging/ImagePanel.h"

#include <QPainter>
#include <QResizeEvent>

ImagePanel::ImagePanel(QWidget* parent)
    : QWidget(parent)
{
    m_renderer.setSize(size());
}

void ImagePanel::invalidate()
{
    if (!updating())
        update();
}

void ImagePanel::setEffect(int effect)
{
    if (effect == m_renderer.effect())
        return;
    m_renderer.setEffect(effect);
    invalidate();
}

void ImagePanel::setProportional(int mode)
{
    m_renderer.setProportional(mode);
    invalidate();
}

void ImagePanel::setPosition(int position)
{
    m_renderer.setPosition(position);
    invalidate();
}

void ImagePanel::setStretch(bool on)
{
    m_renderer.setStretch(on);
    invalidate();
}

void ImagePanel::setFillType(int fillType)
{
    m_renderer.setFillType(fillType);
    invalidate();
}

void ImagePanel::setAspectRatio(int x, int y)
{
    m_renderer.setAspectRatio(x, y);
    invalidate();
}

void ImagePanel::setFitBackground(const QColor& colour)
{
    m_renderer.setFitBackground(colour);
    invalidate();
}

void ImagePanel::setFitTransparent(bool on)
{
    m_renderer.setFitTransparent(on);
    invalidate();
}

void ImagePanel::setOrientByImage(bool on)
{
    m_renderer.setOrientByImage(on);
}

void ImagePanel::setRotation(int rotation)
{
    m_renderer.setRotation(rotation);
    invalidate();
}

void ImagePanel::setTransparent(bool on)
{
    m_transparent = on;
    invalidate();
}

void ImagePanel::setBackground(const QColor& colour)
{
    m_background = colour;
    // Asked for even inside a bracket, where paintEvent() returns at once; endUpdate() then
    // repaints with the new colour.
    update();
}

void ImagePanel::setBorder(const QPen& pen)
{
    m_border = pen;
    update();
}

// A hidden control gets its resize event only when shown: the renderer
// takes the current size before each render.
void ImagePanel::setImage(const QImage& image)
{
    // Brackets are not counted, so closing one here would also end the caller's. A local bracket
    // is opened when none is active, and the new size and image then share one render.
    const bool bracket = !updating();
    if (bracket)
        m_renderer.beginUpdate();
    m_renderer.setSize(size());
    m_renderer.setImage(image);
    if (bracket)
        m_renderer.endUpdate();
    invalidate();
    Q_EMIT changed();
}

void ImagePanel::clear()
{
    m_renderer.clear();
    invalidate();
    Q_EMIT changed();
}

void ImagePanel::setMark(const QImage& mark)
{
    m_renderer.setMark(mark);
    invalidate();
    Q_EMIT changed();
}

void ImagePanel::endUpdate()
{
    // The size must be set before the bracket closes, because closing it renders.
    m_renderer.setSize(size());
    m_renderer.endUpdate();
    update();
    Q_EMIT changed();
}

void ImagePanel::resizeEvent(QResizeEvent* event)
{
    m_renderer.setSize(event->size());
    QWidget::resizeEvent(event);
}

void ImagePanel::paintEvent(QPaintEvent*)
{
    if (updating())
        return;
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), m_background);
    if (hasImage() && !bitmap().isNull())
        painter.drawImage(bitmapOffset(), bitmap());
    if (m_border.style() != Qt::NoPen) {
        painter.setPen(m_border);
        painter.setBrush(Qt::NoBrush);
        // With a pen one pixel wide, drawRect() reaches one pixel past the rectangle's width and
        // height. A 100 by 50 panel therefore draws 99 by 49, which puts the right edge at x 99
        // and the bottom edge at y 49, both still inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
