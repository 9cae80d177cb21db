#pragma once

#include <QtGlobal>

class TzqAlbumPage;
class TzqAlbumPageObject;
class TzqEffect;
class TzqPicture;

// The picture of one picture rectangle of an album page. Holds one reference
// of its picture, released when the picture is replaced, cleared or the
// entry freed. Rotation counts quarter turns 0..3.
class TzqAlbumPicture {
public:
    explicit TzqAlbumPicture(TzqAlbumPage* owner) : m_owner(owner) {}
    TzqAlbumPicture(const TzqAlbumPicture&) = delete;
    TzqAlbumPicture& operator=(const TzqAlbumPicture&) = delete;
    ~TzqAlbumPicture();

    TzqAlbumPage* owner() const { return m_owner; }
    TzqPicture* picture() const { return m_picture; }
    TzqEffect* effect() const { return m_effect; }
    qint32 rotation() const { return m_rotation; }
    // True: the whole picture in the rectangle; false: the rectangle filled.
    bool fit() const { return m_fit; }
    bool correction() const { return m_correction; }

    // Takes over one reference of `picture` (a second reference of the
    // picture already held is given back). Rotation is taken modulo 4.
    // Then the album list's Changed.
    void SetPicture(TzqPicture* picture, TzqEffect* effect, qint32 rotation, bool fit, bool correction);
    void ClearPicture();
    void RotateLeft();
    void RotateRight();
    void SetFit(bool fit);
    void SetCorrection(bool correction);
    void SetEffect(TzqEffect* effect);

    // The layout rectangle of this entry, none when the layout has fewer.
    const TzqAlbumPageObject* rectangle() const;
    // Pixels per inch of the picture in its rectangle; 0 without picture.
    int Dpi() const;
    // 2 at or above the album type's good resolution, 1 at or above its
    // acceptable one, else 0.
    int Quality() const;

private:
    TzqAlbumPage* m_owner;
    TzqPicture* m_picture = nullptr;
    TzqEffect* m_effect = nullptr;
    qint32 m_rotation = 0;
    bool m_fit = false;
    bool m_correction = false;
};
