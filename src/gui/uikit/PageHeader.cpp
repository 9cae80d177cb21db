/*
 * Paints the strip in two flat halves, its own colour above and the band colour below; both
 * setters store a colour and schedule a repaint.
 */
#include "PageHeader.h"

#include <QPainter>

PageHeader::PageHeader(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers the whole strip, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageHeader::setColor(const QColor& colour)
{
    m_color = colour;
    update();
}

void PageHeader::setBandColor(const QColor& colour)
{
    m_bandColor = colour;
    update();
}

void PageHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int middle = height() / 2;
    painter.fillRect(QRect(0, 0, width(), middle), m_color);
    painter.fillRect(QRect(0, middle, width(), height() - middle), m_bandColor);
}
