/*
 * Paints a push button from a cached bitmap and leads mouse, Enter and shortcut input into one
 * clicked() signal. The appearance setters store their value and drop the bitmap through
 * invalidate(); those that can alter the outline also rebuild the widget mask. paintEvent() gives
 * the cache a key from visibleState() and render() as the callback, which takes its colours from
 * colours() and draws background, shape and caption in that order. On a click, applyModalResult()
 * runs first and may end the enclosing dialog.
 */
#include "GradientButton.h"

#include "Painting.h"

#include <QBitmap>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr qreal BorderGradientAngle = 75;

// A pen of `width` pixels filled with the border's 75-degree gradient.
QPen borderPen(const QRectF& rect, int width, const QColor& start, const QColor& end)
{
    // A pen of width 0 would still draw a one-pixel cosmetic line in Qt, so a border without width
    // needs NoPen.
    if (width <= 0)
        return QPen(Qt::NoPen);
    QPen pen(QBrush(Painting::angleGradient(rect, BorderGradientAngle, start, end)), width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}

GradientButton::GradientButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background for an opaque widget, so render() has to fill the whole
    // area itself before it draws the shape.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Makes Qt repaint when the pointer enters or leaves, which is when look() changes between
    // normal and hot.
    setAttribute(Qt::WA_Hover);
    resize(75, 25);
    // Qt calls receivers in the order of connection, so connecting here puts the modal result
    // ahead of any receiver added from outside.
    connect(this, &QAbstractButton::clicked, this, &GradientButton::applyModalResult);
}

GradientButton::GradientButton(const QString& caption, QWidget* parent)
    : GradientButton(parent)
{
    setText(caption);
}

GradientButton::~GradientButton() = default;

void GradientButton::setBorder(const GradientButtonBorder& border)
{
    m_border = border;
    // The mask's corner radius is taken from the border width, so a new border can change the
    // outline as well as the picture.
    updateMask();
    invalidate();
}

void GradientButton::setFace(const GradientButtonFace& face)
{
    m_face = face;
    updateMask();
    invalidate();
}

void GradientButton::setGlyph(const GradientButtonGlyph& glyph)
{
    m_glyph = glyph;
    m_glyphPixmap = glyph.bitmap;
    // The null check comes before the pixel at (0, height - 1) is read, as an empty picture has
    // none. A picture with its own alpha channel keeps it, and no colour is masked out.
    if (glyph.transparent && !glyph.bitmap.isNull() && !glyph.bitmap.hasAlphaChannel()) {
        const QImage image = glyph.bitmap.toImage();
        m_glyphPixmap.setMask(QBitmap::fromImage(
            image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskOutColor)));
    }
    invalidate();
}

void GradientButton::setRealFace(bool on)
{
    m_realFace = on;
    updateMask();
    invalidate();
}

void GradientButton::setDefault(bool on)
{
    // The shortcut object itself is the state behind isDefault(). Returning early on an unchanged
    // value prevents a second shortcut for the same keys, which would leave the first one without
    // a pointer to delete it by.
    if (on == isDefault())
        return;
    if (!on) {
        delete m_defaultKey;
        m_defaultKey = nullptr;
        return;
    }
    m_defaultKey = new QShortcut(this);
    // Return is the key of the main keyboard and Enter that of the keypad; Qt treats them as two
    // keys, so both are bound.
    m_defaultKey->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_defaultKey->setContext(Qt::WindowShortcut);
    connect(m_defaultKey, &QShortcut::activated, this, &GradientButton::clickByKey);
}

void GradientButton::setCancel(bool on)
{
    if (on == isCancel())
        return;
    if (!on) {
        delete m_cancelKey;
        m_cancelKey = nullptr;
        return;
    }
    m_cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelKey->setContext(Qt::WindowShortcut);
    connect(m_cancelKey, &QShortcut::activated, this, &GradientButton::clickByKey);
}

QColor GradientButton::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void GradientButton::setColor(const QColor& colour)
{
    m_color = colour;
    invalidate();
}

void GradientButton::setFontColor(const QColor& colour)
{
    m_fontColor = colour;
    invalidate();
}

// Pressed is tested first and therefore wins while the pointer is over the button.
GradientButton::Look GradientButton::look() const
{
    if (isDown())
        return LookPressed;
    return underMouse() ? LookHot : LookNormal;
}

QSize GradientButton::sizeHint() const
{
    // A caption 60 pixels wide with margin 4 asks for 60 + 8 + 8 = 76 pixels, just above the
    // minimum of 75; a text height of 15 gives 23, so the minimum of 25 applies.
    const QSize text = QFontMetrics(captionFont()).size(Qt::TextShowMnemonic, this->text());
    return QSize(std::max(75, text.width() + 2 * m_face.margin + 8), std::max(25, text.height() + 8));
}

// The pressed look swaps the border's two gradient colours and shifts the content, while focus and
// hover share one result.
GradientButton::Colours GradientButton::colours() const
{
    const Look current = look();
    if (current == LookPressed)
        return {m_face.focusedFace, m_border.gradientEndColor, m_border.gradientStartColor, true};
    if (hasFocus() || current == LookHot)
        return {m_face.focusedFace, m_border.gradientStartColor, m_border.gradientEndColor, false};
    return {m_face.standardFace, m_border.gradientStartColor, m_border.gradientEndColor, false};
}

void GradientButton::renderBackground(QPainter&, QSize) const
{
}

// For changes that visibleState() does not encode, such as a new colour or caption font: the
// bitmap has to be dropped as well as a repaint requested.
void GradientButton::invalidate()
{
    m_cache.invalidate();
    update();
}

bool GradientButton::event(QEvent* event)
{
    // The focused button takes Enter itself instead of a Default button of its window.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // firing a shortcut, and keyPressEvent() then makes the click.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void GradientButton::paintEvent(QPaintEvent*)
{
    m_cache.paint(*this, visibleState(), [this](QImage& bitmap) { render(bitmap); });
}

void GradientButton::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is excluded so that holding the key down clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GradientButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateMask();
}

void GradientButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        invalidate();
    QAbstractButton::changeEvent(event);
}

void GradientButton::render(QImage& bitmap) const
{
    const QSize size = this->size();
    QPainter painter(&bitmap);
    painter.fillRect(QRect(QPoint(0, 0), size), color());
    renderBackground(painter, size);
    const Colours c = colours();
    const int b = m_border.width;
    const int w = size.width();
    const int h = size.height();
    // At 75 x 25 with a border of 2 the shape is 71 x 21 starting at (2, 2), and the radius is 25
    // / 2 - 2 = 10 in whole numbers. The pen is centred on this outline, so it needs room outside
    // the shape.
    const QRectF shape(b, b, w - b - 2, h - b - 2);
    const int radius = std::min(w, h) / 2 - b;
    // The centre blend reaches the end colour at 45 percent of the height, holds it to 55 percent
    // and then returns to the start colour; on a shape 21 high the band runs from 9.45 to 11.55
    // below its top.
    const QLinearGradient fill = m_face.gradientType == GradientButtonFace::GradientType::Centre
        ? Painting::verticalBlend(shape, c.face.start(), c.face.end(), {0, 1, 1, 0}, {0, 0.45, 0.55, 1})
        : Painting::verticalBlend(shape, c.face.start(), c.face.end(), {0, 1}, {0, 1});
    Painting::drawShape(painter, Painting::roundRect(shape, radius, m_face.style),
                      borderPen(shape, b, c.borderStart, c.borderEnd), QBrush(fill));
    renderContent(painter, size, c.shifted ? QPoint(1, 1) : QPoint(0, 0));
    // The painter must release the bitmap before toGray() works on its pixels. The graying covers
    // the finished picture, background included.
    painter.end();
    if (!isEnabled() && grayWhenDisabled())
        Painting::toGray(bitmap);
}

void GradientButton::renderContent(QPainter& painter, QSize size, QPoint shift) const
{
    const int w = size.width();
    const int h = size.height();
    const QFont font = captionFont();
    // Measured with the same mnemonic flag as the drawing below, so the accelerator's '&' takes up
    // no width.
    const QSize text = QFontMetrics(font).size(Qt::TextShowMnemonic, this->text());
    const int tw = text.width();
    const int th = text.height();
    QPoint caption;
    bool showCaption = true;
    if (m_glyphPixmap.isNull()) {
        // Any alignment other than left or right is centred. On the right, a 30-pixel text in a
        // 75-pixel button with margin 4 starts at 75 - 30 - 4 = 41.
        const int x = m_face.textAlign & Qt::AlignLeft ? m_face.margin
            : m_face.textAlign & Qt::AlignRight        ? w - tw - m_face.margin
                                                       : (w - tw) / 2;
        caption = QPoint(x, (h - th) / 2);
    } else {
        const GradientButtonGlyph& g = m_glyph;
        QPoint at;
        switch (g.align) {
        case GradientButtonGlyph::Align::Left:
            at = QPoint(g.left, (h - g.height + 1) / 2);
            // With a glyph, its own margins place the caption and the face's textAlign and margin
            // are not used. The default sizes put the caption at 16 + 4 + 4 = 24.
            caption = QPoint(g.width + g.left + g.right, (h - th) / 2);
            break;
        case GradientButtonGlyph::Align::Centre:
            at = QPoint((w - g.width) / 2, (h - g.height) / 2);
            showCaption = false;
            break;
        case GradientButtonGlyph::Align::Right:
            at = QPoint(w - g.right - g.width, (h - g.height + 1) / 2);
            // Here the glyph's left margin is the gap to the caption: in a 75-pixel button the
            // default glyph starts at 55, so the caption ends at 51.
            caption = QPoint(at.x() - g.left - tw, (h - th) / 2);
            break;
        case GradientButtonGlyph::Align::Top:
            at = QPoint((w - g.width) / 2, g.top);
            caption = QPoint((w - tw) / 2, g.height + g.top + g.bottom);
            break;
        case GradientButtonGlyph::Align::Bottom:
            at = QPoint((w - g.width) / 2, h - g.bottom - g.height);
            caption = QPoint((w - tw) / 2, at.y() - g.top - th);
            break;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(QRect(at + shift, QSize(g.width, g.height)), m_glyphPixmap);
    }
    if (!showCaption || this->text().isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(m_fontColor);
    painter.drawText(QRect(caption + shift, text), Qt::TextShowMnemonic, this->text());
}

// Both sizeHint() and renderContent() take the font from here, so the measured and the drawn text
// agree after the family is replaced.
QFont GradientButton::captionFont() const
{
    QFont font = this->font();
    if (font.family() == QLatin1String("MS Sans Serif"))
        font.setFamily(QStringLiteral("Sans Serif"));
    return font;
}

int GradientButton::visibleState() const
{
    // Look takes the two low bits (0 to 2), focus adds 4 and enabled adds 8, so no two
    // combinations share a key; hot, focused and enabled gives 2 + 4 + 8 = 14.
    return look() | (hasFocus() ? 4 : 0) | (isEnabled() ? 8 : 0);
}

void GradientButton::updateMask()
{
    if (!m_realFace) {
        clearMask();
        return;
    }
    // The mask is fixed to the size, border and face at this moment, so a change to one of them
    // has to call this method again.
    const QPainterPath shape = Painting::roundRect(QRectF(rect()), height() / 2 - m_border.width, m_face.style);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void GradientButton::clickByKey()
{
    if (isEnabled() && isVisible())
        click();
}

void GradientButton::applyModalResult()
{
    // Zero means that the click carries no result. A button whose window is not a QDialog ignores
    // the result too.
    if (m_modalResult == 0)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(m_modalResult);
}
