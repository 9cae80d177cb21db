/*
 * Stores a caption's look and paints it on demand. An accepted value ends in repaint(), which
 * schedules a paint unless the panel is held; paintEvent() then hands the widget's rectangle to
 * draw(). As draw() takes a painter and an area and changes no member, it can also paint outside
 * the widget. The two alignment setters refuse values out of range because draw() uses them as
 * array indexes.
 */
#include "composite/TextPanel.h"

#include <QFont>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr double ScreenDpi = 96;
constexpr double DocumentDpi = 300;

}

TextPanel::TextPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TextPanel::repaint()
{
    // Hides QWidget's immediate repaint(): this one posts an update, so several setters in a row
    // can share one paint event.
    if (!m_hold)
        update();
}

void TextPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    repaint();
}

void TextPanel::setStyle(int styleBits)
{
    // Bits above 8 are dropped: 19 is kept as 3, bold and italic.
    m_style = styleBits & (Bold | Italic | Underline | StrikeOut);
    repaint();
}

void TextPanel::setAlignment(int alignment)
{
    if (alignment < Left || alignment > Centre)
        return;
    m_alignment = alignment;
    repaint();
}

void TextPanel::setReading(int reading)
{
    m_reading = reading == 1 ? 1 : 0;
    repaint();
}

void TextPanel::setTextColor(const QColor& colour)
{
    m_textColor = colour;
    repaint();
}

void TextPanel::setTextSize(double size)
{
    m_textSize = size;
    repaint();
}

void TextPanel::setLineAlignment(int lineAlignment)
{
    if (lineAlignment < Top || lineAlignment > Bottom)
        return;
    m_lineAlignment = lineAlignment;
    repaint();
}

void TextPanel::setRotated(bool rotated)
{
    m_rotated = rotated;
    repaint();
}

void TextPanel::setFontFamily(const QString& family)
{
    m_fontFamily = family;
    repaint();
}

void TextPanel::setFaceColor(const QColor& colour)
{
    m_faceColor = colour;
    repaint();
}

void TextPanel::setFaceTransparent(bool transparent)
{
    m_faceTransparent = transparent;
    repaint();
}

void TextPanel::setFaceBorder(const QPen& pen)
{
    m_faceBorder = pen;
    repaint();
}

void TextPanel::setHold(bool hold)
{
    // Only a change from held to free updates; releasing a panel that is not held does nothing.
    const bool released = m_hold && !hold;
    m_hold = hold;
    if (released)
        update();
}

QFont TextPanel::captionFont() const
{
    QFont font(m_fontFamily);
    // A size of 50 gives 50 * 96 / 300 = 16 pixels; a size of 1 gives 0.32, rounds to 0 and is
    // raised to 1, since setPixelSize() needs a value above 0.
    font.setPixelSize(qMax(1, qRound(m_textSize * ScreenDpi / DocumentDpi)));
    font.setBold(m_style & Bold);
    font.setItalic(m_style & Italic);
    font.setUnderline(m_style & Underline);
    font.setStrikeOut(m_style & StrikeOut);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void TextPanel::draw(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_faceBorder);
    painter.setBrush(m_faceTransparent ? QBrush(Qt::NoBrush) : QBrush(m_faceColor));
    // One less on the right and bottom, so that a one-pixel border there stays inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (!m_fontFamily.isEmpty() && !m_caption.isEmpty()) {
        // Turns are made about the area's centre; a taller than wide area
        // writes from top to bottom, so the text runs along its long side.
        painter.translate(area.center());
        if (m_rotated)
            painter.rotate(180);
        QRectF box(-area.width() / 2, -area.height() / 2, area.width(), area.height());
        if (area.height() > area.width()) {
            painter.rotate(90);
            // The sides are exchanged to match the quarter turn: an area 20 wide and 100 high
            // gives a box from (-50, -10), 100 by 20.
            box = QRectF(-area.height() / 2, -area.width() / 2, area.height(), area.width());
        }
        static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        QTextOption option(horizontal[m_alignment] | vertical[m_lineAlignment]);
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(m_reading == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        painter.setFont(captionFont());
        painter.setPen(m_textColor);
        painter.drawText(box, m_caption, option);
    }
    painter.restore();
}

void TextPanel::paintEvent(QPaintEvent*)
{
    if (m_hold)
        return;
    QPainter painter(this);
    draw(painter, rect());
}
