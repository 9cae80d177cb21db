/*
 * Shows a check box or radio button from a cached bitmap and handles its mouse and keyboard input
 * itself. A completed left click or a released Space goes to toggle(), which runs setChecked() and
 * then emits clicked(). setChecked() applies the radio rules, clears the rest of the group and
 * emits changed() last. Painting picks one of four faces by state, and visibleState() has to cover
 * everything that currentFace() and render() read without a setter's invalidate().
 */
#include "GradientCheckBox.h"

#include "Painting.h"
#include "imaging/WinColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int BoxSize = 12;

// Sets the fill and tick colours only; the outline pen, caption colour and square corners remain
// the struct's defaults.
GradientCheckBoxFace defaultFace(quint32 begin, quint32 end)
{
    GradientCheckBoxFace face;
    face.gradientBegin = WinColor::toColor(begin);
    face.gradientEnd = WinColor::toColor(end);
    face.checkColor = WinColor::toColor(4210752);
    return face;
}

}

GradientCheckBox::GradientCheckBox(QWidget* parent)
    : QWidget(parent)
    , m_faceNormal(defaultFace(16777215, 12511999))
    , m_faceFocused(defaultFace(16777215, 9230847))
    , m_faceChecked(defaultFace(16777215, 12511999))
    , m_faceDisabled(defaultFace(15658734, 13421772))
{
    m_faceDisabled.fontColor = WinColor::toColor(8421504);
    m_faceDisabled.checkColor = WinColor::toColor(8421504);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    resize(97, 17);
}

GradientCheckBox::GradientCheckBox(const QString& caption, QWidget* parent)
    : GradientCheckBox(parent)
{
    m_text = caption;
}

void GradientCheckBox::setChecked(bool checked)
{
    // Must be taken before the assignment. For a checked radio button asked to clear, it is true
    // although m_checked stays true, so changed() still fires.
    const bool differs = checked != m_checked;
    if (checked || m_controlType == CheckBox)
        m_checked = checked;
    // Runs before the signal, so a listener of changed() already finds the other buttons of the
    // group cleared.
    if (m_checked && m_controlType == RadioButton)
        clearOtherRadios();
    invalidate();
    if (differs)
        Q_EMIT changed();
}

void GradientCheckBox::setControlType(ControlType type)
{
    m_controlType = type;
    invalidate();
}

void GradientCheckBox::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

void GradientCheckBox::setText(const QString& text)
{
    m_text = text;
    invalidate();
}

void GradientCheckBox::setFaceNormal(const GradientCheckBoxFace& face)
{
    m_faceNormal = face;
    invalidate();
}

void GradientCheckBox::setFaceFocused(const GradientCheckBoxFace& face)
{
    m_faceFocused = face;
    invalidate();
}

void GradientCheckBox::setFaceChecked(const GradientCheckBoxFace& face)
{
    m_faceChecked = face;
    invalidate();
}

void GradientCheckBox::setFaceDisabled(const GradientCheckBoxFace& face)
{
    m_faceDisabled = face;
    invalidate();
}

QColor GradientCheckBox::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void GradientCheckBox::setColor(const QColor& colour)
{
    m_color = colour;
    invalidate();
}

QRect GradientCheckBox::boxRect() const
{
    // In a control 97 wide, right alignment gives x = 82; the box covers 82 to 93 and leaves three
    // pixels free. At height 17 the box starts at y = 2.
    const int x = m_alignment == chalLeft ? 2 : width() - 15;
    return QRect(x, (height() - BoxSize) / 2, BoxSize, BoxSize);
}

QSize GradientCheckBox::sizeHint() const
{
    // The 22 pixels cover the 19 before a left-aligned caption (2 to the box, 17 from there to the
    // text) and 3 after it. The normal face's font decides, so a wider font in another face is not
    // counted.
    const QFontMetrics metrics(m_faceNormal.font);
    return QSize(metrics.horizontalAdvance(m_text) + 22, std::max(17, metrics.height() + 2));
}

void GradientCheckBox::paintEvent(QPaintEvent*)
{
    m_cache.paint(*this, visibleState(), [this](QImage& bitmap) { render(bitmap); });
}

void GradientCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press is only remembered here; the state changes on release. Qt's default double-click
    // handler calls this method too, which lets the second click count.
    m_pressed = true;
}

void GradientCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Releasing outside the control cancels the click. The flag is cleared before toggle(), whose
    // listeners may run arbitrary code.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        toggle();
}

void GradientCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends auto-repeated releases as well; skipping them toggles once, at the real
    // release.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        toggle();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void GradientCheckBox::changeEvent(QEvent* event)
{
    // The palette supplies the background while no colour is set, and visibleState() does not
    // include it.
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

const GradientCheckBoxFace& GradientCheckBox::currentFace() const
{
    // The order is the priority: disabled hides every other state, and focus or hover hides the
    // checked face, so a focused checked box differs from an unchecked one by its tick alone.
    if (!isEnabled())
        return m_faceDisabled;
    if (hasFocus() || underMouse())
        return m_faceFocused;
    return m_checked ? m_faceChecked : m_faceNormal;
}

void GradientCheckBox::render(QImage& bitmap) const
{
    const GradientCheckBoxFace& face = currentFace();
    const int w = width();
    const int h = height();
    QPainter painter(&bitmap);
    painter.fillRect(rect(), color());
    if (face.border.style() != Qt::NoPen) {
        painter.setPen(face.border);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges at x + width and y + height, so the
        // rectangle is one smaller to stay inside the control.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect box = boxRect();
    const QLinearGradient fill = Painting::verticalBlend(QRectF(box), face.gradientBegin, face.gradientEnd,
                                                       {0, 1, 0}, {0, 0.5, 1});
    Painting::drawShape(painter, Painting::roundRect(QRectF(box), face.radius, face.style),
                      QPen(Qt::black, 1), QBrush(fill));
    if (m_checked) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(face.checkColor, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const int x = box.x();
        const int y = box.y();
        // For a box at (2, 2) the tick runs through (5, 5), (8, 11) and (15, 1); its last point
        // lies outside the 12 x 12 box.
        const QPoint tick[] = {QPoint(x + 3, y + 3), QPoint(x + 6, y + 9), QPoint(x + 13, y - 1)};
        painter.drawPolyline(tick, 3);
    }
    painter.setFont(face.font);
    painter.setPen(face.fontColor);
    const int textWidth = QFontMetrics(face.font).horizontalAdvance(m_text);
    // With right alignment the text ends 20 pixels before the edge and the box starts 15 before
    // it, which leaves a gap of 5.
    const int x = m_alignment == chalLeft ? box.x() + 17 : w - textWidth - 20;
    painter.drawText(QRect(x, 0, textWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void GradientCheckBox::toggle()
{
    setChecked(!m_checked);
    Q_EMIT clicked();
}

void GradientCheckBox::clearOtherRadios()
{
    if (!parentWidget())
        return;
    // Only direct children of the same parent are searched. m_checked is written directly because
    // setChecked(false) would refuse to clear a radio button and would emit changed().
    for (QObject* sibling : parentWidget()->children()) {
        auto* other = qobject_cast<GradientCheckBox*>(sibling);
        if (other && other != this && other->m_controlType == RadioButton && other->m_tag == m_tag
            && other->m_checked) {
            other->m_checked = false;
            other->invalidate();
        }
    }
}

void GradientCheckBox::invalidate()
{
    m_cache.invalidate();
    update();
}

int GradientCheckBox::visibleState() const
{
    // Each condition has its own bit, so every combination gets its own bitmap key; focused,
    // enabled and checked gives 1 + 4 + 8 = 13.
    return (hasFocus() ? 1 : 0) | (underMouse() ? 2 : 0) | (isEnabled() ? 4 : 0) | (m_checked ? 8 : 0);
}
