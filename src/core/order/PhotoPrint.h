#pragma once

#include <QImage>
#include <QSize>

class Effect;
class PhotoSize;
class PhotoPrints;
class Picture;

// One photo print line of the order. Holds one reference of its picture and
// releases it when freed.
class PhotoPrint {
public:
    static constexpr QSize ThumbnailSize{58, 42};
    static constexpr QSize PreviewSize{650, 487};

    // Takes over one reference of `picture`.
    PhotoPrint(PhotoPrints* owner, Picture* picture, PhotoSize* size, bool fit, bool correction,
             qint32 quantity, Effect* effect);
    PhotoPrint(const PhotoPrint&) = delete;
    PhotoPrint& operator=(const PhotoPrint&) = delete;
    ~PhotoPrint();

    PhotoPrints* owner() const { return m_owner; }
    Picture* picture() const { return m_picture; }
    PhotoSize* size() const { return m_size; }
    Effect* effect() const { return m_effect; }
    qint32 quantity() const { return m_quantity; }
    bool correction() const { return m_correction; }
    // True: the whole picture on the paper; false: the paper filled, cropped.
    bool fit() const { return m_fit; }
    // The renderer's bitmap of the picture's thumbnail: the paper's frame
    // within 58 x 42 pixels. Rendered when first asked for after a change of
    // the picture's thumbnail, size, fit or effect, so that products that
    // nobody shows (pricing, packaging) never decode their pictures; asks
    // the picture for its thumbnail, which decodes when none was made yet.
    const QImage& thumbnail();
    const QImage& preview() const { return m_preview; }
    // In fill mode: the picture's aspect differs from the paper's.
    bool aspectWarning() const { return m_aspectWarning; }

    // Each setter does nothing when the value is unchanged, except that
    // setFit and setSize always check the aspect again (before the change
    // event).
    void setQuantity(qint32 quantity);
    void setCorrection(bool correction);
    void setEffect(Effect* effect);
    void setFit(bool fit);
    void setSize(PhotoSize* size);

    // quantity x unit price, then the effect's percent and fixed surcharge.
    double price() const;
    static double priceFor(const PhotoSize* size, qint32 quantity, const Effect* effect);
    int dpi() const;
    // 0 poor, 1 acceptable, 2 good.
    int quality() const;
    // Renders the 650 x 487 preview from the picture's display image
    // (decoded on the calling thread when not cached).
    const QImage& renderPreview();
    // The same from a given image of the picture (its display image or, while
    // that loads, its thumbnail).
    const QImage& renderPreview(const QImage& source);

    void checkAspect();

private:
    QImage render(const QImage& source, QSize size) const;

    PhotoPrints* m_owner;
    Picture* m_picture;
    PhotoSize* m_size;
    Effect* m_effect;
    qint32 m_quantity;
    bool m_correction;
    bool m_fit;
    bool m_aspectWarning = false;
    QImage m_thumbnail;
    // What m_thumbnail was rendered from; 0 when it must be rendered again.
    qint64 m_thumbnailSource = 0;
    QImage m_preview;
};

// Resolution of a picture printed on a size: the long side in pixels over the
// size's long side in inches, rounded (halves to even); 0 without data.
int photoDpi(const Picture* picture, const PhotoSize* size);
// 2 above the size's good resolution, 1 above its acceptable one, else 0.
int photoQuality(const Picture* picture, const PhotoSize* size);
