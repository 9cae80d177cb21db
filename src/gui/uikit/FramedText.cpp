/*
 * Draws a one-line caption inside a framed shape and can hand the keyboard focus to another
 * control through the caption's mnemonic. Setters store a value and call invalidate(), which drops
 * the cached bitmap and schedules a repaint; paintEvent() then has render() draw again when the
 * cache needs it. The enabled state selects one of two faces for colours, font and corners.
 */
#include "FramedText.h"

#include "Painting.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

FramedText::FramedText(QWidget* parent)
    : QWidget(parent)
{
    m_faceDisabled.color = WinColor::toColor(15658734);
    m_faceDisabled.fontColor = WinColor::toColor(8421504);
    // Promises Qt that each paint covers the whole widget; render() keeps this by filling the full
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(104, 17);
}

FramedText::FramedText(const QString& caption, QWidget* parent)
    : FramedText(parent)
{
    setText(caption);
}

void FramedText::setText(const QString& text)
{
    m_text = text;
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    // Without a mnemonic the old shortcut has to go, or its key would still move the focus.
    if (mnemonic.isEmpty()) {
        delete m_mnemonic;
        m_mnemonic = nullptr;
    } else if (m_mnemonic) {
        m_mnemonic->setKey(mnemonic);
    } else {
        m_mnemonic = new QShortcut(mnemonic, this, this, &FramedText::focusControl);
    }
    invalidate();
}

void FramedText::setFaceStandard(const FramedTextFace& face)
{
    m_faceStandard = face;
    invalidate();
}

void FramedText::setFaceDisabled(const FramedTextFace& face)
{
    m_faceDisabled = face;
    invalidate();
}

QColor FramedText::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void FramedText::setColor(const QColor& colour)
{
    m_color = colour;
    invalidate();
}

int FramedText::captionLeft() const
{
    const Corners corners = isEnabled() ? m_faceStandard.corners : m_faceDisabled.corners;
    // A rounded corner on either left side pushes the text past the arc: at height 17 it starts at
    // 17 / 2 = 8, otherwise at 2.
    return corners & (Corners(Corner::TopLeft) | Corner::BottomLeft) ? height() / 2 : 2;
}

QSize FramedText::sizeHint() const
{
    const QFontMetrics metrics(m_faceStandard.font);
    const QSize text = metrics.size(Qt::TextShowMnemonic, m_text);
    // A text 120 wide with a left inset of 8 needs 120 + 16 = 136; a text 60 wide gets the minimum
    // of 104.
    return QSize(std::max(104, text.width() + 2 * captionLeft()), std::max(17, text.height() + 2));
}

void FramedText::paintEvent(QPaintEvent*)
{
    // The key separates the enabled from the disabled look, matching the face that render() picks.
    m_cache.paint(*this, isEnabled() ? 1 : 0, [this](QImage& bitmap) { render(bitmap); });
}

void FramedText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

void FramedText::render(QImage& bitmap) const
{
    const FramedTextFace& face = isEnabled() ? m_faceStandard : m_faceDisabled;
    QPainter painter(&bitmap);
    painter.fillRect(rect(), color());
    const QPainterPath frame =
        Painting::roundRect(QRectF(0.5, 0.5, width() - 1, height() - 1), height() / 2, face.corners);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(frame, face.color);
    if (face.border.style() != Qt::NoPen)
        painter.strokePath(frame, face.border);
    painter.setClipRect(rect());
    painter.setFont(face.font);
    painter.setPen(face.fontColor);
    const int left = captionLeft();
    painter.drawText(QRect(left, 0, width() - left, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, m_text);
}

void FramedText::focusControl()
{
    // The pointer is a QPointer, so it turns null if the target is destroyed first.
    if (m_focusedControl && m_focusedControl->isEnabled())
        m_focusedControl->setFocus(Qt::ShortcutFocusReason);
}

void FramedText::invalidate()
{
    m_cache.invalidate();
    update();
}
