/*
 * Keeps the picture placed in one page rectangle with its effect, rotation and flags, and rates
 * its print resolution. Setters store first and call the page's changed() last, so listeners see
 * the finished state. dpi() measures against the rectangle the page reports, and quality() grades
 * that result by the album type's limits.
 */
#include "order/AlbumPicture.h"

#include "order/Album.h"
#include "order/AlbumPage.h"
#include "catalogue/AlbumType.h"
#include "io/Rounding.h"
#include "order/Picture.h"

#include <utility>

namespace {
constexpr double MillimetresPerInch = 25.4;

// In C++ the remainder of a negative number is negative, hence the added 4: -1 gives 3, 5 gives 1.
qint32 quarterTurns(qint32 rotation)
{
    return ((rotation % 4) + 4) % 4;
}
}

AlbumPicture::~AlbumPicture()
{
    if (m_picture)
        m_picture->release();
}

void AlbumPicture::setPicture(Picture* picture, Effect* effect, qint32 rotation, bool fit,
                                 bool correction)
{
    // One reference stays held: a different old picture gives up its own, while for the same
    // picture the one just passed in is returned.
    if (m_picture && m_picture != picture)
        m_picture->release();
    else if (m_picture && m_picture == picture)
        picture->release();
    m_picture = picture;
    m_effect = effect;
    m_rotation = quarterTurns(rotation);
    m_fit = fit;
    m_correction = correction;
    m_owner->changed();
}

void AlbumPicture::clearPicture()
{
    if (!m_picture)
        return;
    // The field is emptied before release(), so it never points at a picture already given up.
    std::exchange(m_picture, nullptr)->release();
    m_owner->changed();
}

void AlbumPicture::rotateLeft()
{
    m_rotation = quarterTurns(m_rotation - 1);
    m_owner->changed();
}

void AlbumPicture::rotateRight()
{
    m_rotation = quarterTurns(m_rotation + 1);
    m_owner->changed();
}

void AlbumPicture::setFit(bool fit)
{
    m_fit = fit;
    m_owner->changed();
}

void AlbumPicture::setCorrection(bool correction)
{
    m_correction = correction;
    m_owner->changed();
}

void AlbumPicture::setEffect(Effect* effect)
{
    m_effect = effect;
    m_owner->changed();
}

const LayoutPlace* AlbumPicture::rectangle() const
{
    return m_owner->pictureRectangle(m_owner->indexOf(this));
}

int AlbumPicture::dpi() const
{
    const LayoutPlace* rect = rectangle();
    if (!m_picture || !rect || rect->width <= 0 || rect->height <= 0)
        return 0;
    double w = m_picture->width();
    double h = m_picture->height();
    if (m_rotation == 1 || m_rotation == 3)
        std::swap(w, h);
    const bool landscape = h <= w;
    // For 3000 x 2000 pixels in an upright 101.6 x 152.4 mm rectangle, fit measures the width,
    // 3000 / 4 inches = 750 dpi; filling measures the height, 2000 / 6 inches = 333 dpi.
    const bool byWidth = m_fit ? landscape : landscape && rect->width >= rect->height;
    const double dpi = byWidth ? w / (rect->width / MillimetresPerInch) : h / (rect->height / MillimetresPerInch);
    return static_cast<int>(roundHalfEven(dpi));
}

int AlbumPicture::quality() const
{
    const AlbumType* type = m_owner->owner()->albumType();
    if (!type)
        return 0;
    const int resolution = dpi();
    if (resolution >= type->goodDpi)
        return 2;
    return resolution >= type->acceptableDpi ? 1 : 0;
}
