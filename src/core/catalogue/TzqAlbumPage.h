#pragma once

#include "catalogue/TzqAlbumPicture.h"
#include "catalogue/TzqAlbumText.h"

#include <QString>
#include <memory>
#include <vector>

class TzqAlbum;
class TzqAlbumPageObject;
class TzqAlbumPageType;

// One page of an album: a layout with one picture entry per picture
// rectangle and one text entry per text rectangle, in layout order. The
// page's drawing belongs to the editor; this holds the data only.
class TzqAlbumPage {
public:
    TzqAlbumPage(TzqAlbum* owner, TzqAlbumPageType* pageType);
    TzqAlbumPage(const TzqAlbumPage&) = delete;
    TzqAlbumPage& operator=(const TzqAlbumPage&) = delete;
    ~TzqAlbumPage();

    TzqAlbum* owner() const { return m_owner; }
    TzqAlbumPageType* pageType() const { return m_pageType; }
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    TzqAlbumPicture* pictures(int index) const;
    int textCount() const { return static_cast<int>(m_texts.size()); }
    TzqAlbumText* texts(int index) const;
    int indexOf(const TzqAlbumPicture* entry) const;

    // Stores the layout and rebuilds the entries: entries beyond the new
    // rectangle counts are freed from the end, the others are kept, and
    // empty entries are appended until every rectangle has one.
    void SetPageType(TzqAlbumPageType* pageType);
    // Puts the picture into entry `slot`; slot -1 is the first entry without
    // a picture (the first entry on a full page). Takes over one reference of
    // `picture`; an unusable slot gives it back and returns false.
    bool PlacePicture(int slot, TzqPicture* picture, qint32 rotation, bool fit, bool correction,
                      TzqEffect* effect);
    // The same from a file: a supported picture is added to the order's
    // pictures and placed; false when the file or the slot cannot be used.
    bool PlaceFile(int slot, const QString& fileName, qint32 rotation, bool fit, bool correction,
                   TzqEffect* effect);
    // Every picture entry has a picture.
    bool Finished() const;

    // The i-th picture (text) rectangle of the layout; none out of range.
    const TzqAlbumPageObject* pictureRectangle(int index) const;
    const TzqAlbumPageObject* textRectangle(int index) const;

    // Runs the album list's Changed.
    void changed();

private:
    void rebuild();
    int resolveSlot(int slot) const;

    TzqAlbum* m_owner;
    TzqAlbumPageType* m_pageType;
    std::vector<std::unique_ptr<TzqAlbumPicture>> m_pictures;
    std::vector<std::unique_ptr<TzqAlbumText>> m_texts;
};
