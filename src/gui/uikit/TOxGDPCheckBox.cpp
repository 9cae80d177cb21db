/*
 * Draws and runs a check box that can also act as a radio button. Mouse and space key releases
 * lead to toggle(), which emits clicked() and passes the new value to setChecked(). Property
 * setters mark the cached bitmap stale, while focus, hover, enabled and checked states reach the
 * cache through visibleState(). render() then draws everything with the face that currentFace()
 * picks.
 */
#include "TOxGDPCheckBox.h"

#include "OxDraw.h"
#include "imaging/WinColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int BoxSize = 12;

TOxGDPCheckBoxFace defaultFace(quint32 begin, quint32 end)
{
    TOxGDPCheckBoxFace face;
    face.gradientBegin = WinColor::toColor(begin);
    face.gradientEnd = WinColor::toColor(end);
    face.checkColor = WinColor::toColor(4210752);
    return face;
}

}

TOxGDPCheckBox::TOxGDPCheckBox(QWidget* parent)
    : QWidget(parent)
    , m_faceNormal(defaultFace(16777215, 12511999))
    , m_faceFocused(defaultFace(16777215, 9230847))
    , m_faceChecked(defaultFace(16777215, 12511999))
    , m_faceDisabled(defaultFace(15658734, 13421772))
{
    m_faceDisabled.fontColor = WinColor::toColor(8421504);
    m_faceDisabled.checkColor = WinColor::toColor(8421504);
    setFocusPolicy(Qt::StrongFocus);
    // render() fills the whole rectangle first, so no background has to be erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Makes Qt repaint when the mouse enters or leaves, which lets the hover bit in visibleState()
    // take effect.
    setAttribute(Qt::WA_Hover);
    resize(97, 17);
}

TOxGDPCheckBox::TOxGDPCheckBox(const QString& caption, QWidget* parent)
    : TOxGDPCheckBox(parent)
{
    m_text = caption;
}

void TOxGDPCheckBox::setChecked(bool checked)
{
    const bool differs = checked != m_checked;
    // A radio button takes true but ignores false, so clicking a checked one leaves it checked.
    if (checked || m_controlType == CheckBox)
        m_checked = checked;
    // The other radios are cleared before changed() goes out, so its receivers see the group
    // settled.
    if (m_checked && m_controlType == RadioButton)
        clearOtherRadios();
    invalidate();
    if (differs)
        Q_EMIT changed();
}

void TOxGDPCheckBox::setControlType(ControlType type)
{
    m_controlType = type;
    invalidate();
}

void TOxGDPCheckBox::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

void TOxGDPCheckBox::setText(const QString& text)
{
    m_text = text;
    invalidate();
}

void TOxGDPCheckBox::setFaceNormal(const TOxGDPCheckBoxFace& face)
{
    m_faceNormal = face;
    invalidate();
}

void TOxGDPCheckBox::setFaceFocused(const TOxGDPCheckBoxFace& face)
{
    m_faceFocused = face;
    invalidate();
}

void TOxGDPCheckBox::setFaceChecked(const TOxGDPCheckBoxFace& face)
{
    m_faceChecked = face;
    invalidate();
}

void TOxGDPCheckBox::setFaceDisabled(const TOxGDPCheckBoxFace& face)
{
    m_faceDisabled = face;
    invalidate();
}

QColor TOxGDPCheckBox::color() const
{
    // Until a valid colour is set, the background follows the palette.
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void TOxGDPCheckBox::setColor(const QColor& colour)
{
    m_color = colour;
    invalidate();
}

QRect TOxGDPCheckBox::boxRect() const
{
    // At the initial size of 97 x 17 the box starts at y 2, and at x 2 on the left or x 82 on the
    // right.
    const int x = m_alignment == chalLeft ? 2 : width() - 15;
    return QRect(x, (height() - BoxSize) / 2, BoxSize, BoxSize);
}

QSize TOxGDPCheckBox::sizeHint() const
{
    const QFontMetrics metrics(m_faceNormal.font);
    // The 22 pixels hold the box and its gaps: left-aligned text starts at 2 + 17 = 19, which
    // leaves 3 pixels after it. The width is measured with the normal face's font.
    return QSize(metrics.horizontalAdvance(m_text) + 22, std::max(17, metrics.height() + 2));
}

void TOxGDPCheckBox::paintEvent(QPaintEvent*)
{
    m_cache.paint(*this, visibleState(), [this](QImage& bitmap) { render(bitmap); });
}

void TOxGDPCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
}

void TOxGDPCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A click needs both press and release inside the control; dragging out before releasing
    // cancels it.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        toggle();
}

void TOxGDPCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // A held key produces repeated release events; skipping those toggles once per real key press.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        toggle();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TOxGDPCheckBox::changeEvent(QEvent* event)
{
    // The bitmap may hold the palette's window colour, and a palette change does not alter
    // visibleState(), so the cache must be marked stale here.
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

// The order sets the priority: disabled wins over focus or hover, which win over checked. A
// checked box with focus therefore shows the focused face, still with its tick.
const TOxGDPCheckBoxFace& TOxGDPCheckBox::currentFace() const
{
    if (!isEnabled())
        return m_faceDisabled;
    if (hasFocus() || underMouse())
        return m_faceFocused;
    return m_checked ? m_faceChecked : m_faceNormal;
}

void TOxGDPCheckBox::render(QImage& bitmap) const
{
    const TOxGDPCheckBoxFace& face = currentFace();
    const int w = width();
    const int h = height();
    QPainter painter(&bitmap);
    painter.fillRect(rect(), color());
    if (face.border.style() != Qt::NoPen) {
        painter.setPen(face.border);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the given size, hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect box = boxRect();
    // The factors put the start colour at top and bottom and the end colour halfway down.
    const QLinearGradient fill = OxDraw::verticalBlend(QRectF(box), face.gradientBegin, face.gradientEnd,
                                                       {0, 1, 0}, {0, 0.5, 1});
    OxDraw::drawShape(painter, OxDraw::roundRect(QRectF(box), face.radius, face.style),
                      QPen(Qt::black, 1), QBrush(fill));
    if (m_checked) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(face.checkColor, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const int x = box.x();
        const int y = box.y();
        // For a box at (2, 2) the tick runs (5, 5), (8, 11), (15, 1), so its tip reaches beyond
        // the box at the top right.
        const QPoint tick[] = {QPoint(x + 3, y + 3), QPoint(x + 6, y + 9), QPoint(x + 13, y - 1)};
        painter.drawPolyline(tick, 3);
    }
    painter.setFont(face.font);
    painter.setPen(face.fontColor);
    const int textWidth = QFontMetrics(face.font).horizontalAdvance(m_text);
    // Right-aligned text ends 20 pixels before the edge, 5 before the box: at width 97, a 40-pixel
    // text starts at x 37 and ends at 77.
    const int x = m_alignment == chalLeft ? box.x() + 17 : w - textWidth - 20;
    painter.drawText(QRect(x, 0, textWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void TOxGDPCheckBox::toggle()
{
    // clicked() goes out before the state changes, so its receivers still see the old value.
    // m_checked is read after they return.
    Q_EMIT clicked();
    setChecked(!m_checked);
}

// A group is the radio buttons with the same parent and the same tag; without a parent there is no
// group.
void TOxGDPCheckBox::clearOtherRadios()
{
    if (!parentWidget())
        return;
    for (QObject* sibling : parentWidget()->children()) {
        auto* other = qobject_cast<TOxGDPCheckBox*>(sibling);
        if (other && other != this && other->m_controlType == RadioButton && other->m_tag == m_tag
            && other->m_checked) {
            // Written directly instead of through setChecked(), which ignores false for a radio
            // button. The cleared button emits no changed().
            other->m_checked = false;
            other->invalidate();
        }
    }
}

void TOxGDPCheckBox::invalidate()
{
    m_cache.invalidate();
    update();
}

int TOxGDPCheckBox::visibleState() const
{
    // Whatever currentFace() depends on needs a bit here, or a stale bitmap would be shown.
    // Enabled, hovered and checked gives 4 + 2 + 8 = 14.
    return (hasFocus() ? 1 : 0) | (underMouse() ? 2 : 0) | (isEnabled() ? 4 : 0) | (m_checked ? 8 : 0);
}
