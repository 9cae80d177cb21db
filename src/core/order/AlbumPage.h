#pragma once

#include "order/AlbumPicture.h"
#include "order/AlbumText.h"

#include <QString>
#include <memory>
#include <vector>

class Album;
class LayoutPlace;
class PageLayout;

// One page of an album: a layout with one picture entry per picture
// rectangle and one text entry per text rectangle, in layout order. The
// page's drawing belongs to the editor; this holds the data only.
class AlbumPage {
public:
    AlbumPage(Album* owner, PageLayout* pageLayout);
    AlbumPage(const AlbumPage&) = delete;
    AlbumPage& operator=(const AlbumPage&) = delete;
    ~AlbumPage();

    Album* owner() const { return m_owner; }
    PageLayout* pageLayout() const { return m_pageLayout; }
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    AlbumPicture* pictures(int index) const;
    int textCount() const { return static_cast<int>(m_texts.size()); }
    AlbumText* texts(int index) const;
    int indexOf(const AlbumPicture* entry) const;

    // Stores the layout and rebuilds the entries: entries beyond the new
    // rectangle counts are freed from the end, the others are kept, and
    // empty entries are appended until every rectangle has one; then
    // Changed (more places may leave the album unfinished).
    void setPageLayout(PageLayout* pageLayout);
    // Puts the picture into entry `slot`; slot -1 is the first entry without
    // a picture (the first entry on a full page). Takes over one reference of
    // `picture`; an unusable slot gives it back and returns false.
    bool placePicture(int slot, Picture* picture, qint32 rotation, bool fit, bool correction,
                      Effect* effect);
    // The same from a file: a supported picture is added to the order's
    // pictures and placed; false when the file or the slot cannot be used.
    bool placeFile(int slot, const QString& fileName, qint32 rotation, bool fit, bool correction,
                   Effect* effect);
    // Every picture entry has a picture.
    bool finished() const;

    // The i-th picture (text) rectangle of the layout; none out of range.
    const LayoutPlace* pictureRectangle(int index) const;
    const LayoutPlace* textRectangle(int index) const;

    // Runs the album list's Changed.
    void changed();

private:
    void rebuild();
    int resolveSlot(int slot) const;

    Album* m_owner;
    PageLayout* m_pageLayout;
    std::vector<std::unique_ptr<AlbumPicture>> m_pictures;
    std::vector<std::unique_ptr<AlbumText>> m_texts;
};
