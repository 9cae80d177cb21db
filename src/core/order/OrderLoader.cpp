#include "order/OrderLoader.h"

#include "order/Order.h"

#include <QFileInfo>

bool OrderLoader::usable(const QString& path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile();
}

void OrderLoader::applyCalendar(Order& order, const OrderData::Calendar& record)
{
    Calendar* calendar = order.addCalendarById(record.typeId, record.designId, record.copies);
    if (!calendar)
        return;
    for (int p = 0; p < record.pages.size(); ++p) {
        const OrderData::CalendarPage& page = record.pages[p];
        if (usable(page.path))
            order.setCalendarPicture(calendar, p, page.path, page.correction,
                                     order.priceList().findEffect(page.effectId), page.rotation);
    }
}

void OrderLoader::applyAlbum(Order& order, const OrderData::Album& record)
{
    Album* album = order.addAlbumById(record.typeId, record.designId, record.copies);
    if (!album)
        return;
    for (const OrderData::AlbumPage& pageRecord : record.pages) {
        AlbumPage* page = order.addAlbumPage(album, pageRecord.pageLayoutId);
        if (!page)
            continue;
        for (int f = 0; f < pageRecord.pictures.size(); ++f) {
            const OrderData::AlbumPicture& frame = pageRecord.pictures[f];
            if (usable(frame.path))
                order.setAlbumPicture(page, f, frame.path, frame.rotation, frame.correction, frame.fit,
                                      frame.effectId);
        }
        for (int t = 0; t < pageRecord.texts.size(); ++t) {
            const OrderData::AlbumText& text = pageRecord.texts[t];
            if (!text.text.isEmpty())
                order.setAlbumText(page, t, text.text, text.fontName, text.rotated, text.alignment,
                                   text.colour, text.style, text.size);
        }
    }
}

void OrderLoader::apply(Order& order, const OrderData& data)
{
    for (const OrderData::Photo& photo : data.photos)
        if (usable(photo.path))
            order.addPhotoById(photo.path, photo.sizeId, photo.effectId, photo.copies, photo.fit,
                               photo.autoCorrect);
    for (const OrderData::Poster& record : data.posters) {
        if (!usable(record.path))
            continue;
        if (Poster* poster = order.addPosterById(record.path, record.mediumId, record.effectId,
                                                    record.widthCm, record.copies))
            poster->setCorrection(record.correction);
    }
    for (const OrderData::Calendar& calendar : data.calendars)
        applyCalendar(order, calendar);
    for (const OrderData::Album& album : data.albums)
        applyAlbum(order, album);
}
