/*
 * Sizes and prices one poster line. A new width or height derives the other side from the
 * picture's proportions, then the medium's limits shrink both if needed, and the owning list is
 * told last. Price, Dpi and Quality are computed on demand from the rounded size, so nothing has
 * to be refreshed after a change.
 */
#include "catalogue/TzqPoster.h"

#include "catalogue/TzqEffect.h"
#include "catalogue/TzqPosterMedia.h"
#include "catalogue/TzqPosters.h"
#include "catalogue/TzqPriceList.h"
#include "io/Rounding.h"
#include "order/TzqPicture.h"

#include <cmath>

namespace {
constexpr double CentimetresPerInch = 2.54;
constexpr double SquareCentimetresPerSquareMetre = 10000;
}

TzqPoster::TzqPoster(TzqPosters* owner, TzqPicture* picture, TzqPosterMedia* medium, TzqEffect* effect,
                     qint32 quantity)
    : m_owner(owner)
    , m_picture(picture)
    , m_medium(medium)
    , m_effect(effect)
    , m_quantity(qMax(1, quantity))
{
}

// Gives back the picture reference the poster holds.
TzqPoster::~TzqPoster()
{
    if (m_picture)
        m_picture->Release();
}

// A 3000 x 2000 picture at width 30 gets height 20. Without a usable picture the height stays as
// it was.
void TzqPoster::deriveHeight(double width)
{
    m_width = width;
    if (m_picture && m_picture->width() > 0)
        m_height = width * m_picture->height() / m_picture->width();
}

void TzqPoster::deriveWidth(double height)
{
    m_height = height;
    if (m_picture && m_picture->height() > 0)
        m_width = height * m_picture->width() / m_picture->height();
}

// Fits the size to the medium in either orientation. With limits 100 x 60, a 150 x 100 poster
// first becomes 100 x 66.67 and then 90 x 60. The second step shrinks both sides, so the first
// limit still holds.
void TzqPoster::applyMediumLimits()
{
    if (!m_medium)
        return;
    const double longSide = m_medium->maxLongSideCm;
    const double shortSide = m_medium->maxShortSideCm;
    if (Width() >= Height()) {
        if (Width() > longSide)
            deriveHeight(longSide);
        if (Height() > shortSide)
            deriveWidth(shortSide);
    } else {
        if (Height() > longSide)
            deriveWidth(longSide);
        if (Width() > shortSide)
            deriveHeight(shortSide);
    }
}

// Sets the size without notifying the owner; SetWidth adds that call.
void TzqPoster::applyWidth(double width)
{
    deriveHeight(width);
    applyMediumLimits();
}

void TzqPoster::SetWidth(double width)
{
    applyWidth(width);
    m_owner->Changed();
}

void TzqPoster::SetHeight(double height)
{
    deriveWidth(height);
    applyMediumLimits();
    m_owner->Changed();
}

void TzqPoster::SetQuantity(qint32 quantity)
{
    m_quantity = qMax(1, quantity);
    m_owner->Changed();
}

void TzqPoster::SetEffect(TzqEffect* effect)
{
    m_effect = effect;
    m_owner->Changed();
}

void TzqPoster::SetMedium(TzqPosterMedia* medium)
{
    m_medium = medium;
    m_owner->Changed();
}

double TzqPoster::Width() const
{
    return RoundTo(m_width, 2);
}

double TzqPoster::Height() const
{
    return RoundTo(m_height, 2);
}

double TzqPoster::Area() const
{
    return RoundTo(m_width * m_height / SquareCentimetresPerSquareMetre, 4);
}

double TzqPoster::Price() const
{
    if (!m_medium)
        return 0;
    double price = Area() * m_medium->pricePerSquareMetre * m_quantity;
    // The percentage is a fraction of the whole line, while the fixed part is added once, whatever
    // the quantity.
    if (m_effect)
        price = price + price * m_effect->percent + m_effect->fixed;
    // The position is a power of ten: at 1 the step is 10, so 68 becomes 70; at 0 prices are whole
    // numbers.
    const int position = m_medium->owner ? m_medium->owner->roundingPosition() : 0;
    const double step = std::pow(10.0, position);
    return static_cast<double>(RoundHalfEven(price / step)) * step;
}

int TzqPoster::Dpi() const
{
    const double widthInches = Width() / CentimetresPerInch;
    // Guards the division below against a zero width.
    if (!m_picture || widthInches <= 0)
        return 0;
    return static_cast<int>(RoundHalfEven(m_picture->width() / widthInches));
}

int TzqPoster::Quality() const
{
    if (!m_medium)
        return 0;
    const int dpi = Dpi();
    // Both thresholds are exclusive: a resolution equal to goodDpi gives 1, and one equal to
    // acceptableDpi gives 0.
    if (dpi > m_medium->goodDpi)
        return 2;
    return dpi > m_medium->acceptableDpi ? 1 : 0;
}
