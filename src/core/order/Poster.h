#pragma once

#include <QtGlobal>

class Effect;
class Picture;
class PosterMedium;
class Posters;

// One poster line of the order. Sides in centimetres; the sides keep the
// picture's pixel aspect and stay within the medium's largest sides. Holds
// one reference of its picture and releases it when freed.
class Poster {
public:
    // Takes over one reference of `picture`. The sides are 0 until a side is
    // set.
    Poster(Posters* owner, Picture* picture, PosterMedium* medium, Effect* effect,
              qint32 quantity);
    Poster(const Poster&) = delete;
    Poster& operator=(const Poster&) = delete;
    ~Poster();

    Posters* owner() const { return m_owner; }
    Picture* picture() const { return m_picture; }
    PosterMedium* medium() const { return m_medium; }
    Effect* effect() const { return m_effect; }
    qint32 quantity() const { return m_quantity; }
    bool correction() const { return m_correction; }

    // The other side follows the picture's aspect, then the medium's limits
    // apply; then the owner's Changed.
    void setWidth(double width);
    void setHeight(double height);
    // Values below 1 store 1.
    void setQuantity(qint32 quantity);
    void setEffect(Effect* effect);
    void setMedium(PosterMedium* medium);
    // Stores only.
    void setCorrection(bool correction);

    // Sides rounded to two decimals.
    double width() const;
    double height() const;
    // Square metres, rounded to four decimals.
    double area() const;
    // Area x price per square metre x quantity, the effect's surcharges, then
    // rounded to a multiple of 10^PriceRounding (halves to even).
    double price() const;
    // The same for any sides in centimetres (rounded as above).
    static double priceFor(const PosterMedium* medium, double width, double height, qint32 quantity,
                           const Effect* effect);
    int dpi() const;
    int quality() const;

    // setWidth without the change event (used while adding).
    void applyWidth(double width);

private:
    void deriveHeight(double width);
    void deriveWidth(double height);
    void applyMediumLimits();

    Posters* m_owner;
    Picture* m_picture;
    PosterMedium* m_medium;
    Effect* m_effect;
    qint32 m_quantity;
    bool m_correction = false;
    double m_width = 0;
    double m_height = 0;
};
