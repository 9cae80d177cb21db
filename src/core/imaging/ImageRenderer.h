#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The picture renderer behind every image panel, without a widget: one image,
// its settings, and the cached bitmap that a render produces. Setters apply
// the acceptance rules of the panel's properties (out-of-range values are
// ignored or mapped); nothing re-renders until render() or endUpdate().
//
// Calling pattern: beginUpdate(); setImage(copy of the picture); settings;
// setSize(); endUpdate(); then read bitmap().
class ImageRenderer {
public:
    // Effect: 0 none, 1 sepia, 2 grayscale (the price list's effect ids).
    void setEffect(int effect);
    int effect() const { return m_effect; }
    // 0, 1 or 2; 2 also switches stretch on. Other values are ignored.
    void setProportional(int mode);
    int proportional() const { return m_proportional; }
    // 1..9 taken; any other value stores 7.
    void setPosition(int position);
    int position() const { return m_position; }
    // Stays on while proportional is 2.
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    // Only 1 (fit) and 2 (fill) are taken.
    void setFillType(int fillType);
    int fillType() const { return m_fillType; }
    // Values not above 0 store 1. Rendering swaps them so that X >= Y.
    void setAspectRatio(int x, int y);
    int aspectX() const { return m_aspectX; }
    int aspectY() const { return m_aspectY; }
    void setFitBackground(const QColor& colour) { m_fitBackground = colour; }
    void setFitTransparent(bool on) { m_fitTransparent = on; }
    void setOrientByImage(bool on) { m_orientByImage = on; }
    // 0..3 taken; turns the held image by (new - old) mod 4 quarter turns
    // clockwise at once. Other values are ignored.
    void setRotation(int rotation);
    int rotation() const { return m_rotation; }
    // The control's size; a change renders at once unless updating.
    void setSize(QSize size);
    QSize size() const { return m_size; }

    // Takes the image (an implicitly shared copy) and renders unless updating.
    void setImage(const QImage& image);
    // Drops image and bitmap; the mark stays.
    void clear();
    bool hasImage() const { return m_hasImage; }
    const QImage& image() const { return m_image; }
    // Drawn with its bottom-right corner on the bitmap's bottom-right corner.
    void setMark(const QImage& mark) { m_mark = mark; }

    void beginUpdate() { m_updating = true; }
    void endUpdate();
    bool updating() const { return m_updating; }

    // Renders the cached bitmap now (nothing while updating).
    void render();
    // The rendered bitmap; null before the first render or without image.
    const QImage& bitmap() const { return m_bitmap; }
    // Where the last render drew the whole picture inside the bitmap; it may
    // reach beyond the bitmap (negative offsets when filling). Empty when the
    // last render drew no picture.
    QRect pictureRect() const { return m_pictureRect; }
    // Where the bitmap is painted inside the control for the position.
    QPoint paintOffset() const;

private:
    // The geometry of one render, in bitmap pixels.
    struct Layout {
        QSize bitmap;
        QRect picture;          // the whole picture, scaled; may reach outside
        QRect clip;             // the part of the bitmap the picture may cover
        bool drawPicture = true;
        bool paintBackground = false;
    };
    Layout layout() const;
    Layout stretchedLayout() const;
    Layout frameLayout() const;
    Layout unstretchedLayout() const;
    QImage pictureLayer(const QRect& picture, const QRect& visible) const;

    QImage m_image;
    QImage m_bitmap;
    QImage m_mark;
    QRect m_pictureRect;
    QSize m_size;
    QColor m_fitBackground = Qt::white;
    int m_effect = 0;
    int m_proportional = 0;
    int m_position = 0;
    int m_fillType = 0;
    int m_aspectX = 0;
    int m_aspectY = 0;
    int m_rotation = 0;
    bool m_stretch = false;
    bool m_fitTransparent = false;
    bool m_orientByImage = false;
    bool m_hasImage = false;
    bool m_updating = false;
};
