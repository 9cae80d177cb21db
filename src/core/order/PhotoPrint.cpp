/*
 * Holds the state of one photo print line and derives its price, resolution, aspect warning and
 * images from it. A setter that changes a value notifies the owning PhotoPrints, after first
 * marking the thumbnail stale where the change alters the image. The thumbnail is then rendered at
 * the next request, while the preview keeps its old image until renderPreview is called. Both
 * images come from the same render routine and differ only in source and size.
 */
#include "order/PhotoPrint.h"

#include "catalogue/Effect.h"
#include "catalogue/PhotoSize.h"
#include "order/PhotoPrints.h"
#include "imaging/ImageRenderer.h"
#include "io/Rounding.h"
#include "order/Picture.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr double MillimetresPerInch = 25.4;
constexpr qint64 AspectToleranceHundredths = 2;

// The ratio of the shorter side to the longer in hundredths, rounded.
qint64 shortOverLongHundredths(double a, double b)
{
    const double longSide = std::max(a, b);
    // Orientation drops out: 3000 x 2000 and 2000 x 3000 both give 67. The guard avoids a division
    // by zero when both sides are 0.
    return longSide > 0 ? roundHalfEven(std::min(a, b) / longSide * 100) : 0;
}
}

int photoDpi(const Picture* picture, const PhotoSize* size)
{
    if (!picture || !size)
        return 0;
    const double longSideMm = std::max(size->widthMm, size->heightMm);
    if (longSideMm <= 0)
        return 0;
    const int longSidePixels = std::max(picture->width(), picture->height());
    // For example, 3000 pixels on a long side of 152.4 mm, which is 6 inches, give 500 dpi.
    return static_cast<int>(roundHalfEven(longSidePixels / (longSideMm / MillimetresPerInch)));
}

int photoQuality(const Picture* picture, const PhotoSize* size)
{
    if (!size)
        return 0;
    const int dpi = photoDpi(picture, size);
    // Both limits are exclusive: a resolution equal to goodDpi does not count as good, and one
    // equal to acceptableDpi gives 0.
    if (dpi > size->goodDpi)
        return 2;
    return dpi > size->acceptableDpi ? 1 : 0;
}

PhotoPrint::PhotoPrint(PhotoPrints* owner, Picture* picture, PhotoSize* size, bool fit, bool correction,
                   qint32 quantity, Effect* effect)
    : m_owner(owner)
    , m_picture(picture)
    , m_size(size)
    , m_effect(effect)
    , m_quantity(quantity)
    , m_correction(correction)
    , m_fit(fit)
{
}

PhotoPrint::~PhotoPrint()
{
    if (m_picture)
        m_picture->release();
}

void PhotoPrint::setQuantity(qint32 quantity)
{
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    m_owner->changed();
}

void PhotoPrint::setCorrection(bool correction)
{
    if (correction == m_correction)
        return;
    m_correction = correction;
    m_owner->changed();
}

void PhotoPrint::setEffect(Effect* effect)
{
    if (effect == m_effect)
        return;
    m_effect = effect;
    // Reset before the owner is told, so that a thumbnail requested during changed() is already
    // rendered with the new effect.
    m_thumbnailSource = 0;
    m_owner->changed();
}

// The aspect is checked before the change event so that the views it
// refreshes see the new warning.
void PhotoPrint::setFit(bool fit)
{
    const bool changed = fit != m_fit;
    m_fit = fit;
    checkAspect();
    if (changed) {
        m_thumbnailSource = 0;
        m_owner->changed();
    }
}

void PhotoPrint::setSize(PhotoSize* size)
{
    const bool changed = size != m_size;
    m_size = size;
    checkAspect();
    if (changed) {
        m_thumbnailSource = 0;
        m_owner->changed();
    }
}

double PhotoPrint::price() const
{
    return priceFor(m_size, m_quantity, m_effect);
}

double PhotoPrint::priceFor(const PhotoSize* size, qint32 quantity, const Effect* effect)
{
    const double price = size ? quantity * size->unitPrice : 0;
    if (!effect)
        return price;
    // The percent is used as a fraction and the fixed part is added once per line, not per print:
    // 10 prints at 0.20 with percent 0.1 and fixed 1 cost 2 + 0.2 + 1 = 3.2.
    return price + price * effect->percent + effect->fixed;
}

int PhotoPrint::dpi() const
{
    return photoDpi(m_picture, m_size);
}

int PhotoPrint::quality() const
{
    return photoQuality(m_picture, m_size);
}

// Does not notify the owner; the setters do that afterwards. The constructor does not call it, so
// the warning stays false until this runs for the first time.
void PhotoPrint::checkAspect()
{
    // Cleared first, so that fit mode, a missing picture or a missing size leaves no old warning
    // behind.
    m_aspectWarning = false;
    if (m_fit || !m_picture || !m_size)
        return;
    // Compared in whole hundredths so that two ratios exactly 0.02 apart do
    // not warn through a floating-point remainder.
    const qint64 pictureRatio = shortOverLongHundredths(m_picture->height(), m_picture->width());
    const qint64 sizeRatio = shortOverLongHundredths(m_size->heightMm, m_size->widthMm);
    // A 4000 x 3000 picture (75) on 150 x 100 paper (67) differs by 8 and warns; a difference of
    // exactly 2 does not.
    m_aspectWarning = std::abs(pictureRatio - sizeRatio) > AspectToleranceHundredths;
}

const QImage& PhotoPrint::thumbnail()
{
    if (!m_picture)
        return m_thumbnail;
    const QImage source = m_picture->thumbnail();
    // The cache key tells whether the picture now supplies another thumbnail. A null image has key
    // 0, the same value as the stale mark, so it is rendered again at each call until a real one
    // arrives.
    if (m_thumbnailSource == 0 || source.cacheKey() != m_thumbnailSource) {
        m_thumbnail = render(source, ThumbnailSize);
        m_thumbnailSource = source.cacheKey();
    }
    return m_thumbnail;
}

const QImage& PhotoPrint::renderPreview()
{
    return renderPreview(m_picture ? m_picture->displayImage() : QImage());
}

const QImage& PhotoPrint::renderPreview(const QImage& source)
{
    // Without a picture the preview is emptied, even when a source image is passed in.
    m_preview = m_picture ? render(source, PreviewSize) : QImage();
    return m_preview;
}

QImage PhotoPrint::render(const QImage& source, QSize size) const
{
    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(source);
    renderer.setPosition(5);
    renderer.setProportional(2);
    // FIT margins are the white paper the lab prints.
    renderer.setFitTransparent(false);
    renderer.setOrientByImage(true);
    // The paper's sides are passed as whole millimetres, used only as a ratio; without a size no
    // ratio is set.
    if (m_size)
        renderer.setAspectRatio(static_cast<int>(roundHalfEven(m_size->widthMm)),
                                static_cast<int>(roundHalfEven(m_size->heightMm)));
    renderer.setEffect(m_effect ? m_effect->id : 0);
    // Type 1 shows the whole picture with margins, type 2 fills the paper and crops.
    renderer.setFillType(m_fit ? 1 : 2);
    renderer.setSize(size);
    renderer.endUpdate();
    return renderer.bitmap();
}
