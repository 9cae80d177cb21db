#include "order/OrderDataBuilder.h"

#include "catalogue/TzqAlbumPageType.h"
#include "catalogue/TzqAlbumTemplate.h"
#include "catalogue/TzqAlbumType.h"
#include "catalogue/TzqAlbums.h"
#include "catalogue/TzqCalendarPage.h"
#include "catalogue/TzqCalendarTemplate.h"
#include "catalogue/TzqCalendarType.h"
#include "catalogue/TzqCalendars.h"
#include "catalogue/TzqEffect.h"
#include "catalogue/TzqPhotoSize.h"
#include "catalogue/TzqPhotos.h"
#include "catalogue/TzqPosterMedia.h"
#include "catalogue/TzqPosters.h"
#include "order/TzqPicture.h"

namespace {
template <typename T>
qint32 idOf(const T* entry)
{
    return entry ? entry->id : 0;
}

quint8 lowByte(qint32 value)
{
    return static_cast<quint8>(value & 0xff);
}
}

QString OrderDataBuilder::pathOf(const TzqPicture* picture) const
{
    if (!picture)
        return {};
    return m_packaging ? picture->PackagedName() : picture->fileName();
}

void OrderDataBuilder::addPhotos(OrderData& data, const TzqPhotos& photos) const
{
    for (int i = 0; i < photos.Count(); ++i) {
        const TzqPhoto* photo = photos.Items(i);
        data.photos.append({ pathOf(photo->picture()), idOf(photo->size()), idOf(photo->effect()),
                             photo->fit(), photo->correction(), photo->quantity() });
    }
}

void OrderDataBuilder::addPosters(OrderData& data, const TzqPosters& posters) const
{
    for (int i = 0; i < posters.Count(); ++i) {
        const TzqPoster* poster = posters.Items(i);
        data.posters.append({ pathOf(poster->picture()), idOf(poster->medium()), idOf(poster->effect()),
                              poster->Width(), poster->Height(), poster->correction(), poster->quantity() });
    }
}

void OrderDataBuilder::addCalendars(OrderData& data, const TzqCalendars& calendars) const
{
    for (int i = 0; i < calendars.Count(); ++i) {
        const TzqCalendar* calendar = calendars.Items(i);
        if (m_packaging && !calendar->Finished())
            continue;
        OrderData::Calendar record;
        record.position = i;
        record.typeId = idOf(calendar->calendarType());
        record.templateId = idOf(calendar->calendarTemplate());
        record.copies = calendar->copies();
        for (int p = 0; p < calendar->PageCount(); ++p) {
            const TzqCalPage* page = calendar->Pages(p);
            record.pages.append({ pathOf(page->picture()), idOf(page->layout()), idOf(page->effect()),
                                  page->correction(), lowByte(page->rotation()) });
        }
        data.calendars.append(record);
    }
}

void OrderDataBuilder::addAlbums(OrderData& data, const TzqAlbums& albums) const
{
    for (int i = 0; i < albums.Count(); ++i) {
        const TzqAlbum* album = albums.Items(i);
        if (m_packaging && !album->Finished())
            continue;
        OrderData::Album record;
        record.position = i;
        record.typeId = idOf(album->albumType());
        record.templateId = idOf(album->albumTemplate());
        record.copies = album->copies();
        for (int p = 0; p < album->PageCount(); ++p) {
            const TzqAlbumPage* page = album->Pages(p);
            OrderData::AlbumPage pageRecord;
            pageRecord.pageTypeId = idOf(page->pageType());
            for (int f = 0; f < page->pictureCount(); ++f) {
                const TzqAlbumPicture* frame = page->pictures(f);
                pageRecord.pictures.append({ pathOf(frame->picture()), idOf(frame->effect()), frame->correction(),
                                             frame->fit(), lowByte(frame->rotation()) });
            }
            for (int t = 0; t < page->textCount(); ++t) {
                const TzqAlbumText* text = page->texts(t);
                pageRecord.texts.append({ text->text(), text->alignment(), text->colour(), text->fontName(),
                                          lowByte(text->style()), lowByte(text->fontSize()), text->rotated() });
            }
            record.pages.append(pageRecord);
        }
        data.albums.append(record);
    }
}
