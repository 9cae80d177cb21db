/*
 * Shows a one-line caption on a rounded face, with one set of colours, font and corners for the
 * enabled state and another for the disabled one. Setters store their value and call invalidate(),
 * which drops the cached bitmap and schedules a repaint. paintEvent() then hands the work to the
 * cache, with render() as the routine that draws a bitmap. A mnemonic in the caption becomes a
 * shortcut that moves the focus to m_focusedControl.
 */
#include "TOxStaticText.h"

#include "OxDraw.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

TOxStaticText::TOxStaticText(QWidget* parent)
    : QWidget(parent)
{
    m_faceDisabled.color = WinColor::toColor(15658734);
    m_faceDisabled.fontColor = WinColor::toColor(8421504);
    // Qt does not erase the background of an opaque widget, so render() must fill the whole
    // rectangle before it draws the face.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(104, 17);
}

TOxStaticText::TOxStaticText(const QString& caption, QWidget* parent)
    : TOxStaticText(parent)
{
    setText(caption);
}

void TOxStaticText::setText(const QString& text)
{
    m_text = text;
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    // At most one shortcut exists: it is deleted when the text has no mnemonic and otherwise gets
    // the new key, so "&Name" followed by "&Size" moves it from Alt+N to Alt+S.
    if (mnemonic.isEmpty()) {
        delete m_mnemonic;
        m_mnemonic = nullptr;
    } else if (m_mnemonic) {
        m_mnemonic->setKey(mnemonic);
    } else {
        m_mnemonic = new QShortcut(mnemonic, this, this, &TOxStaticText::focusControl);
    }
    invalidate();
}

void TOxStaticText::setFaceStandard(const TOxStaticTextFace& face)
{
    m_faceStandard = face;
    invalidate();
}

void TOxStaticText::setFaceDisabled(const TOxStaticTextFace& face)
{
    m_faceDisabled = face;
    invalidate();
}

QColor TOxStaticText::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void TOxStaticText::setColor(const QColor& colour)
{
    m_color = colour;
    invalidate();
}

int TOxStaticText::captionLeft() const
{
    const OxCorners corners = isEnabled() ? m_faceStandard.corners : m_faceDisabled.corners;
    // A rounded left corner pushes the text past the curve: 8 pixels at height 17, else 2.
    return corners & (OxCorners(OxCorner::TopLeft) | OxCorner::BottomLeft) ? height() / 2 : 2;
}

QSize TOxStaticText::sizeHint() const
{
    const QFontMetrics metrics(m_faceStandard.font);
    const QSize text = metrics.size(Qt::TextShowMnemonic, m_text);
    return QSize(std::max(104, text.width() + 2 * captionLeft()), std::max(17, text.height() + 2));
}

void TOxStaticText::paintEvent(QPaintEvent*)
{
    m_cache.paint(*this, isEnabled() ? 1 : 0, [this](QImage& bitmap) { render(bitmap); });
}

void TOxStaticText::changeEvent(QEvent* event)
{
    // color() falls back to the palette, so a new palette makes the bitmap stale.
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

void TOxStaticText::render(QImage& bitmap) const
{
    const TOxStaticTextFace& face = isEnabled() ? m_faceStandard : m_faceDisabled;
    QPainter painter(&bitmap);
    painter.fillRect(rect(), color());
    // The half-pixel inset centres a one-pixel border on the pixels: at width 104 the frame runs
    // from 0.5 to 103.5.
    const QPainterPath frame =
        OxDraw::roundRect(QRectF(0.5, 0.5, width() - 1, height() - 1), height() / 2, face.corners);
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

void TOxStaticText::focusControl()
{
    if (m_focusedControl && m_focusedControl->isEnabled())
        m_focusedControl->setFocus(Qt::ShortcutFocusReason);
}

void TOxStaticText::invalidate()
{
    m_cache.invalidate();
    update();
}
