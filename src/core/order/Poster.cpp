/*
 * Keeps a poster's two sides in the picture's pixel aspect and works out price and print
 * resolution from them. Setting a side derives the other, then shrinks both to the medium's
 * limits; the public setters end with the owner's changed(). The sides are stored unrounded:
 * width() and height() round them, while area() and price() start from the stored values.
 */
#include "order/Poster.h"

#include "catalogue/Effect.h"
#include "catalogue/PosterMedium.h"
#include "order/Posters.h"
#include "catalogue/PriceList.h"
#include "io/Rounding.h"
#include "order/Picture.h"

#include <cmath>

namespace {
constexpr double CentimetresPerInch = 2.54;
constexpr double SquareCentimetresPerSquareMetre = 10000;
}

Poster::Poster(Posters* owner, Picture* picture, PosterMedium* medium, Effect* effect,
                     qint32 quantity)
    : m_owner(owner)
    , m_picture(picture)
    , m_medium(medium)
    , m_effect(effect)
    , m_quantity(qMax(1, quantity))
{
}

Poster::~Poster()
{
    // The reference came in through the constructor, which added none of its own.
    if (m_picture)
        m_picture->release();
}

void Poster::deriveHeight(double width)
{
    m_width = width;
    // Without a picture, or with a pixel width of 0, the height keeps its old value and no
    // division takes place.
    if (m_picture && m_picture->width() > 0)
        m_height = width * m_picture->height() / m_picture->width();
}

void Poster::deriveWidth(double height)
{
    m_height = height;
    if (m_picture && m_picture->height() > 0)
        m_width = height * m_picture->width() / m_picture->height();
}

void Poster::applyMediumLimits()
{
    if (!m_medium)
        return;
    const double longSide = m_medium->maxLongSideCm;
    const double shortSide = m_medium->maxShortSideCm;
    // Both checks are needed, as a poster cut to the long side can still be too high. With limits
    // 100 x 50, a 120 x 80 poster becomes 100 x 66.67, then 75 x 50. The second step only shrinks,
    // so the first limit still holds.
    if (width() >= height()) {
        if (width() > longSide)
            deriveHeight(longSide);
        if (height() > shortSide)
            deriveWidth(shortSide);
    } else {
        if (height() > longSide)
            deriveWidth(longSide);
        if (width() > shortSide)
            deriveHeight(shortSide);
    }
}

void Poster::applyWidth(double width)
{
    deriveHeight(width);
    applyMediumLimits();
}

void Poster::setWidth(double width)
{
    applyWidth(width);
    m_owner->changed();
}

void Poster::setHeight(double height)
{
    deriveWidth(height);
    applyMediumLimits();
    m_owner->changed();
}

void Poster::setQuantity(qint32 quantity)
{
    m_quantity = qMax(1, quantity);
    m_owner->changed();
}

void Poster::setCorrection(bool correction)
{
    m_correction = correction;
    m_owner->changed();
}

void Poster::setEffect(Effect* effect)
{
    m_effect = effect;
    m_owner->changed();
}

void Poster::setMedium(PosterMedium* medium)
{
    m_medium = medium;
    m_owner->changed();
}

double Poster::width() const
{
    return roundTo(m_width, 2);
}

double Poster::height() const
{
    return roundTo(m_height, 2);
}

double Poster::area() const
{
    return roundTo(m_width * m_height / SquareCentimetresPerSquareMetre, 4);
}

double Poster::price() const
{
    return priceFor(m_medium, m_width, m_height, m_quantity, m_effect);
}

double Poster::priceFor(const PosterMedium* medium, double width, double height, qint32 quantity,
                        const Effect* effect)
{
    if (!medium)
        return 0;
    const double area = roundTo(width * height / SquareCentimetresPerSquareMetre, 4);
    double price = area * medium->pricePerSquareMetre * quantity;
    // The percentage is a fraction of the whole line, and the fixed part is added once, not per
    // copy: 0.375 square metres at 20, two copies, give 15; with 0.1 and 1 that makes 17.5.
    if (effect)
        price = price + price * effect->percent + effect->fixed;
    const int position = medium->owner ? medium->owner->roundingPosition() : 0;
    const double step = std::pow(10.0, position);
    // At position 0 the step is 1 and 17.5 becomes 18; at position 1 the step is 10 and it becomes
    // 20.
    return static_cast<double>(roundHalfEven(price / step)) * step;
}

int Poster::dpi() const
{
    const double widthInches = width() / CentimetresPerInch;
    if (!m_picture || widthInches <= 0)
        return 0;
    return static_cast<int>(roundHalfEven(m_picture->width() / widthInches));
}

int Poster::quality() const
{
    if (!m_medium)
        return 0;
    const int resolution = dpi();
    // Both bounds are exclusive: a resolution equal to goodDpi does not reach 2.
    if (resolution > m_medium->goodDpi)
        return 2;
    return resolution > m_medium->acceptableDpi ? 1 : 0;
}
