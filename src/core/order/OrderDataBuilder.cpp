/*
 * Copies the order's live products into plain records that hold no pointers: catalogue entries
 * become their ids and pictures become path texts. The packaging flag, fixed at construction,
 * decides which name pathOf gives and whether unfinished calendars and albums are passed over.
 * Each add method appends to the given data and touches just its own list, so the four can run in
 * any order, but running one twice on the same data would double its records.
 */
#include "order/OrderDataBuilder.h"

#include "catalogue/PageLayout.h"
#include "catalogue/AlbumDesign.h"
#include "catalogue/AlbumType.h"
#include "order/Albums.h"
#include "catalogue/CalendarPageLayout.h"
#include "catalogue/CalendarDesign.h"
#include "catalogue/CalendarType.h"
#include "order/Calendars.h"
#include "catalogue/Effect.h"
#include "catalogue/PhotoSize.h"
#include "order/PhotoPrints.h"
#include "catalogue/PosterMedium.h"
#include "order/Posters.h"
#include "order/Picture.h"

namespace {
// A missing entry is recorded as id 0, so the records need no separate mark for "none chosen".
template <typename T>
qint32 idOf(const T* entry)
{
    return entry ? entry->id : 0;
}

// Narrows a value to the single byte its record field has. Values from 0 to 255 pass unchanged;
// anything else wraps, so 300 becomes 44.
quint8 lowByte(qint32 value)
{
    return static_cast<quint8>(value & 0xff);
}
}

// Without a picture the path is empty, which is how calendar pages and album frames record an
// empty place.
QString OrderDataBuilder::pathOf(const Picture* picture) const
{
    if (!picture)
        return {};
    return m_packaging ? picture->packagedName() : picture->fileName();
}

void OrderDataBuilder::addPhotos(OrderData& data, const PhotoPrints& photos) const
{
    for (int i = 0; i < photos.count(); ++i) {
        const PhotoPrint* photo = photos.items(i);
        // The record is filled by position, so this list must follow the field order of
        // OrderData::Photo. Swapping two neighbours of the same type, such as the size and effect
        // ids, would still compile.
        data.photos.append({ pathOf(photo->picture()), idOf(photo->size()), idOf(photo->effect()),
                             photo->fit(), photo->correction(), photo->quantity() });
    }
}

void OrderDataBuilder::addPosters(OrderData& data, const Posters& posters) const
{
    for (int i = 0; i < posters.count(); ++i) {
        const Poster* poster = posters.items(i);
        data.posters.append({ pathOf(poster->picture()), idOf(poster->medium()), idOf(poster->effect()),
                              poster->width(), poster->height(), poster->correction(), poster->quantity() });
    }
}

void OrderDataBuilder::addCalendars(OrderData& data, const Calendars& calendars) const
{
    for (int i = 0; i < calendars.count(); ++i) {
        const Calendar* calendar = calendars.items(i);
        if (m_packaging && !calendar->finished())
            continue;
        OrderData::Calendar record;
        // The position is the index in the order's list, not in the records. With three calendars
        // of which the second is unfinished, the packaging form holds positions 0 and 2.
        record.position = i;
        record.typeId = idOf(calendar->calendarType());
        record.designId = idOf(calendar->calendarDesign());
        record.copies = calendar->copies();
        for (int p = 0; p < calendar->pageCount(); ++p) {
            const CalendarPage* page = calendar->pages(p);
            // Pages without a picture are recorded as well, so a page's place in the record equals
            // its index in the calendar.
            record.pages.append({ pathOf(page->picture()), idOf(page->layout()), idOf(page->effect()),
                                  page->correction(), lowByte(page->rotation()) });
        }
        data.calendars.append(record);
    }
}

void OrderDataBuilder::addAlbums(OrderData& data, const Albums& albums) const
{
    for (int i = 0; i < albums.count(); ++i) {
        const Album* album = albums.items(i);
        if (m_packaging && !album->finished())
            continue;
        OrderData::Album record;
        record.position = i;
        record.typeId = idOf(album->albumType());
        record.designId = idOf(album->albumDesign());
        record.copies = album->copies();
        for (int p = 0; p < album->pageCount(); ++p) {
            const AlbumPage* page = album->pages(p);
            OrderData::AlbumPage pageRecord;
            pageRecord.pageLayoutId = idOf(page->pageLayout());
            // Empty frames are kept for the same reason as empty calendar pages: the record
            // identifies a frame by nothing but its place in the list.
            for (int f = 0; f < page->pictureCount(); ++f) {
                const AlbumPicture* frame = page->pictures(f);
                pageRecord.pictures.append({ pathOf(frame->picture()), idOf(frame->effect()), frame->correction(),
                                             frame->fit(), lowByte(frame->rotation()) });
            }
            for (int t = 0; t < page->textCount(); ++t) {
                const AlbumText* text = page->texts(t);
                // Style and font size are wider numbers in the album text and are cut to one byte
                // each, while the colour keeps its 32 bits.
                pageRecord.texts.append({ text->text(), text->alignment(), text->colour(), text->fontName(),
                                          lowByte(text->style()), lowByte(text->fontSize()), text->rotated() });
            }
            record.pages.append(pageRecord);
        }
        data.albums.append(record);
    }
}
