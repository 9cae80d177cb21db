#pragma once

#include <QtGlobal>

class AlbumPage;
class LayoutPlace;
class Effect;
class Picture;

// The picture of one picture rectangle of an album page. Holds one reference
// of its picture, released when the picture is replaced, cleared or the
// entry freed. Rotation counts quarter turns 0..3.
class AlbumPicture {
public:
    explicit AlbumPicture(AlbumPage* owner) : m_owner(owner) {}
    AlbumPicture(const AlbumPicture&) = delete;
    AlbumPicture& operator=(const AlbumPicture&) = delete;
    ~AlbumPicture();

    AlbumPage* owner() const { return m_owner; }
    Picture* picture() const { return m_picture; }
    Effect* effect() const { return m_effect; }
    qint32 rotation() const { return m_rotation; }
    // True: the whole picture in the rectangle; false: the rectangle filled.
    bool fit() const { return m_fit; }
    bool correction() const { return m_correction; }

    // Takes over one reference of `picture` (a second reference of the
    // picture already held is given back). Rotation is taken modulo 4.
    // Then the album list's Changed.
    void setPicture(Picture* picture, Effect* effect, qint32 rotation, bool fit, bool correction);
    void clearPicture();
    void rotateLeft();
    void rotateRight();
    void setFit(bool fit);
    void setCorrection(bool correction);
    void setEffect(Effect* effect);

    // The layout rectangle of this entry, none when the layout has fewer.
    const LayoutPlace* rectangle() const;
    // Pixels per inch of the picture in its rectangle; 0 without picture.
    int dpi() const;
    // 2 at or above the album type's good resolution, 1 at or above its
    // acceptable one, else 0.
    int quality() const;

private:
    AlbumPage* m_owner;
    Picture* m_picture = nullptr;
    Effect* m_effect = nullptr;
    qint32 m_rotation = 0;
    bool m_fit = false;
    bool m_correction = false;
};
