#include "ImageRenderer.h"

#include "io/Rounding.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr QImage::Format BitmapFormat = QImage::Format_ARGB32_Premultiplied;

int roundToInt(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

// The colour matrix of an effect over one premultiplied ARGB image, in place.
// Sepia and grayscale both put the luminance 0.299 R + 0.587 G + 0.114 B on
// the three channels; sepia then adds 0.05 of full scale to red and takes 0.13
// from blue (scaled by alpha, as the pixels are premultiplied), clamped. Any
// other effect is the identity. Weights are 16-bit fixed point (sum 65536).
void applyColourMatrix(QImage& image, int effect)
{
    if (effect != 1 && effect != 2)
        return;
    const bool sepia = effect == 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const int luminance = (qRed(pixel) * 19595 + qGreen(pixel) * 38470
                                   + qBlue(pixel) * 7471 + 32768) >> 16;
            int red = luminance;
            int blue = luminance;
            if (sepia) {
                red = std::min(alpha, luminance + ((alpha * 3277 + 32768) >> 16));
                blue = std::max(0, luminance - ((alpha * 8520 + 32768) >> 16));
            }
            line[x] = qRgba(red, luminance, blue, alpha);
        }
    }
}

// The source pixels `part` of `image` without copying them where the pixel
// layout allows a view (whole-byte pixels, no palette).
QImage sourcePart(const QImage& image, const QRect& part)
{
    if (part == image.rect())
        return image;
    if (image.depth() < 8 || image.colorCount() > 0)
        return image.copy(part);
    const qsizetype offset = part.y() * image.bytesPerLine() + part.x() * (image.depth() / 8);
    return QImage(image.constBits() + offset, part.width(), part.height(),
                  image.bytesPerLine(), image.format());
}

}

void ImageRenderer::setEffect(int effect)
{
    m_effect = effect;
}

void ImageRenderer::setProportional(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    m_proportional = mode;
    if (mode == 2)
        m_stretch = true;
}

void ImageRenderer::setPosition(int position)
{
    m_position = position >= 1 && position <= 9 ? position : 7;
}

void ImageRenderer::setStretch(bool on)
{
    m_stretch = on || m_proportional == 2;
}

void ImageRenderer::setFillType(int fillType)
{
    if (fillType == 1 || fillType == 2)
        m_fillType = fillType;
}

void ImageRenderer::setAspectRatio(int x, int y)
{
    m_aspectX = x > 0 ? x : 1;
    m_aspectY = y > 0 ? y : 1;
}

void ImageRenderer::setRotation(int rotation)
{
    if (rotation < 0 || rotation > 3)
        return;
    const int turns = ((rotation - m_rotation) % 4 + 4) % 4;
    if (turns != 0 && !m_image.isNull())
        m_image = m_image.transformed(QTransform().rotate(90.0 * turns));
    m_rotation = rotation;
}

void ImageRenderer::setSize(QSize size)
{
    size = size.expandedTo(QSize(0, 0));
    if (size == m_size)
        return;
    m_size = size;
    render();
}

void ImageRenderer::setImage(const QImage& image)
{
    m_image = image;
    m_hasImage = !image.isNull();
    render();
}

void ImageRenderer::clear()
{
    m_image = QImage();
    m_bitmap = QImage();
    m_pictureRect = QRect();
    m_hasImage = false;
}

void ImageRenderer::endUpdate()
{
    m_updating = false;
    render();
}

void ImageRenderer::render()
{
    if (m_updating)
        return;
    m_pictureRect = QRect();
    if (!m_hasImage) {
        m_bitmap = QImage();
        return;
    }
    if (m_aspectX < m_aspectY)
        std::swap(m_aspectX, m_aspectY);
    const Layout plan = layout();
    m_bitmap = QImage(plan.bitmap, BitmapFormat);
    if (m_bitmap.isNull())
        return;
    m_bitmap.fill(plan.paintBackground ? m_fitBackground : QColor(Qt::transparent));
    QPainter painter(&m_bitmap);
    if (plan.drawPicture) {
        m_pictureRect = plan.picture;
        const QRect visible = plan.picture & plan.clip;
        if (!visible.isEmpty())
            painter.drawImage(visible.topLeft(), pictureLayer(plan.picture, visible));
    }
    if (!m_mark.isNull())
        painter.drawImage(QPoint(m_bitmap.width() - m_mark.width(),
                                 m_bitmap.height() - m_mark.height()), m_mark);
}

QPoint ImageRenderer::paintOffset() const
{
    const int dW = m_size.width() - m_bitmap.width();
    const int dH = m_size.height() - m_bitmap.height();
    const int halfW = halfTowardZero(dW);
    const int halfH = halfTowardZero(dH);
    switch (m_position) {
    case 8: return { halfW, 0 };
    case 9: return { dW, 0 };
    case 4: return { 0, halfH };
    case 5: return { halfW, halfH };
    case 6: return { dW, halfH };
    case 1: return { 0, dH };
    case 2: return { halfW, dH };
    case 3: return { dW, dH };
    default: return { 0, 0 };
    }
}

ImageRenderer::Layout ImageRenderer::layout() const
{
    if (!m_stretch)
        return unstretchedLayout();
    if (m_proportional == 2)
        return frameLayout();
    return stretchedLayout();
}

// Stretch on, modes 0 and 1: the picture fills the bitmap, which is the
// control (mode 0) or the largest box of the picture's proportions inside it.
ImageRenderer::Layout ImageRenderer::stretchedLayout() const
{
    const double W = m_size.width(), H = m_size.height();
    const double w = m_image.width(), h = m_image.height();
    QSize bitmap = m_size;
    if (m_proportional == 1) {
        if (w / W > h / H)
            bitmap = QSize(m_size.width(), roundToInt(W / w * h));
        else
            bitmap = QSize(roundToInt(H / h * w), m_size.height());
    }
    Layout plan;
    plan.bitmap = bitmap;
    plan.picture = QRect(QPoint(0, 0), bitmap);
    plan.clip = plan.picture;
    return plan;
}

// Mode 2: a frame of the aspect ratio inside the control, oriented after the
// picture (or after the control when filling without orient-by-image); the
// picture is fitted into the frame (type 1) or fills it, cut at two sides
// (type 2). Unset ratio values count as 1.
ImageRenderer::Layout ImageRenderer::frameLayout() const
{
    const double W = m_size.width(), H = m_size.height();
    const double w = m_image.width(), h = m_image.height();
    const double X = std::max(m_aspectX, 1), Y = std::max(m_aspectY, 1);
    const bool portrait = m_fillType == 2 && !m_orientByImage ? W < H : w < h;
    QSize frame;
    if (portrait) {
        if (X / H >= Y / W)
            frame = QSize(roundToInt(H / X * Y), m_size.height());
        else
            frame = QSize(m_size.width(), roundToInt(W / Y * X));
    } else {
        if (Y / H >= X / W)
            frame = QSize(roundToInt(H / Y * X), m_size.height());
        else
            frame = QSize(m_size.width(), roundToInt(W / X * Y));
    }
    const double F = frame.width(), G = frame.height();
    Layout plan;
    plan.bitmap = frame;
    plan.clip = QRect(QPoint(0, 0), frame);
    if (m_fillType == 1) {
        plan.paintBackground = !m_fitTransparent;
        if (w / F > h / G) {
            const int drawn = roundToInt(F / w * h);
            plan.picture = QRect(0, halfTowardZero(frame.height() - drawn), frame.width(), drawn);
        } else {
            const int drawn = roundToInt(G / h * w);
            plan.picture = QRect(halfTowardZero(frame.width() - drawn), 0, drawn, frame.height());
        }
    } else if (m_fillType == 2) {
        plan.paintBackground = true;
        if (w / F >= h / G) {
            const int drawn = roundToInt(G / h * w);
            plan.picture = QRect(halfTowardZero(frame.width() - drawn), 0, drawn, frame.height());
        } else {
            const int drawn = roundToInt(F / w * h);
            plan.picture = QRect(0, halfTowardZero(frame.height() - drawn), frame.width(), drawn);
        }
    } else {
        plan.drawPicture = false;
    }
    return plan;
}

// Stretch off: mode 0 keeps the picture's size and shows its top-left part
// of the control's size unscaled; mode 1 only shrinks a picture larger than
// the control.
ImageRenderer::Layout ImageRenderer::unstretchedLayout() const
{
    const double W = m_size.width(), H = m_size.height();
    const double w = m_image.width(), h = m_image.height();
    Layout plan;
    if (m_proportional == 0) {
        plan.bitmap = m_image.size();
        plan.picture = m_image.rect();
        plan.clip = QRect(QPoint(0, 0), m_size) & plan.picture;
        return plan;
    }
    const int shrunkW = std::min(m_image.width(), m_size.width());
    const int shrunkH = std::min(m_image.height(), m_size.height());
    if (w / W > h / H)
        plan.bitmap = QSize(shrunkW, roundToInt(shrunkW / w * h));
    else
        plan.bitmap = QSize(roundToInt(shrunkH / h * w), shrunkH);
    plan.picture = QRect(QPoint(0, 0), plan.bitmap);
    plan.clip = plan.picture;
    return plan;
}

// The part `visible` of the picture scaled to `picture`, with the colour
// matrix applied, as a premultiplied image of visible's size. Only the source
// pixels under the visible part are scaled, so a picture cut by a fill never
// costs more than about the bitmap it lands in.
QImage ImageRenderer::pictureLayer(const QRect& picture, const QRect& visible) const
{
    const int w = m_image.width(), h = m_image.height();
    const double scaleX = double(picture.width()) / w;
    const double scaleY = double(picture.height()) / h;
    const auto sourceX = [&](int x) { return (x - picture.left()) / scaleX; };
    const auto sourceY = [&](int y) { return (y - picture.top()) / scaleY; };
    const int x0 = std::clamp(static_cast<int>(std::floor(sourceX(visible.left()))), 0, w - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(sourceX(visible.right() + 1))), x0 + 1, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(sourceY(visible.top()))), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(sourceY(visible.bottom() + 1))), y0 + 1, h);
    const QRect source(x0, y0, x1 - x0, y1 - y0);

    const QSize scaledSize = QSize(roundToInt(source.width() * scaleX),
                                   roundToInt(source.height() * scaleY)).expandedTo(QSize(1, 1));
    QImage scaled = sourcePart(m_image, source)
                        .scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(BitmapFormat);
    const QPoint origin(picture.left() + roundToInt(x0 * scaleX),
                        picture.top() + roundToInt(y0 * scaleY));
    QImage layer = origin == visible.topLeft() && scaled.size() == visible.size()
        ? std::move(scaled)
        : scaled.copy(QRect(visible.topLeft() - origin, visible.size()));
    applyColourMatrix(layer, m_effect);
    return layer;
}
