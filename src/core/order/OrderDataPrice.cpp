/*
 * Prices the four kinds of item in an order against a price list and adds up the sums. Photo
 * prints and posters are gathered into one line per size or medium, and each line is raised to its
 * minimum before it is added. Calendars and albums are priced one by one, and unfinished ones are
 * skipped. The minimum of the whole order comes last, on the sum of all four. Nothing is kept
 * between calls, and the price list is held by reference, so it must outlive this object.
 */
#include "order/OrderDataPrice.h"

#include "catalogue/PriceList.h"
#include "order/Album.h"
#include "order/Calendar.h"
#include "order/PhotoPrint.h"
#include "order/PhotoPrintGroup.h"
#include "order/Poster.h"
#include "order/PosterGroup.h"

#include <QHash>

#include <algorithm>

double OrderDataPrice::itemsTotal(const OrderData& data) const
{
    return photosTotal(data.photos) + postersTotal(data.posters) + calendarsTotal(data.calendars)
        + albumsTotal(data.albums);
}

double OrderDataPrice::orderTotal(const OrderData& data) const
{
    // The floor applies after the line minimums: items worth 700 under a minimum of 1000 give
    // 1000, while items worth 1200 stay at 1200. An order without items comes to the minimum as
    // well.
    return std::max(itemsTotal(data), m_priceList.minimumOrderPrice);
}

QStringList OrderDataPrice::unknownEntries(const OrderData& data) const
{
    QStringList unknown;
    const auto note = [&unknown](const char* kind, qsizetype index, const char* entry, qint32 id) {
        unknown << QStringLiteral("%1 %2: %3 %4").arg(QLatin1String(kind)).arg(index + 1).arg(QLatin1String(entry)).arg(id);
    };
    for (qsizetype i = 0; i < data.photos.size(); ++i)
        if (!m_priceList.findPhotoSize(data.photos[i].sizeId))
            note("photo", i, "size", data.photos[i].sizeId);
    for (qsizetype i = 0; i < data.posters.size(); ++i)
        if (!m_priceList.findPosterMedia(data.posters[i].mediumId))
            note("poster", i, "medium", data.posters[i].mediumId);
    // Unfinished calendars and albums are looked up too, although they add nothing to the total.
    for (qsizetype i = 0; i < data.calendars.size(); ++i)
        if (!m_priceList.findCalendarType(data.calendars[i].typeId))
            note("calendar", i, "type", data.calendars[i].typeId);
    for (qsizetype i = 0; i < data.albums.size(); ++i)
        if (!m_priceList.findAlbumType(data.albums[i].typeId))
            note("album", i, "type", data.albums[i].typeId);
    return unknown;
}

bool OrderDataPrice::finished(const OrderData::Calendar& calendar)
{
    // all_of holds for an empty list, so a calendar without pages passes here.
    return std::all_of(calendar.pages.begin(), calendar.pages.end(),
                       [](const OrderData::CalendarPage& page) { return !page.path.isEmpty(); });
}

bool OrderDataPrice::finished(const OrderData::Album& album)
{
    // Without the first test an album with no pages would pass as finished. A page that holds no
    // pictures does not hold the album back.
    return !album.pages.isEmpty()
        && std::all_of(album.pages.begin(), album.pages.end(), [](const OrderData::AlbumPage& page) {
               return std::all_of(page.pictures.begin(), page.pictures.end(),
                                  [](const OrderData::AlbumPicture& picture) { return !picture.path.isEmpty(); });
           });
}

double OrderDataPrice::photosTotal(const QList<OrderData::Photo>& photos) const
{
    // Summed per size first, because the minimum belongs to the whole line: with a minimum of 500,
    // two photos of one size at 200 and 100 cost 500 together, not 1000. A new key starts at 0.
    QHash<qint32, double> lines;
    for (const OrderData::Photo& photo : photos)
        lines[photo.sizeId] += PhotoPrint::priceFor(m_priceList.findPhotoSize(photo.sizeId), photo.copies,
                                                    m_priceList.findEffect(photo.effectId));
    double total = 0;
    for (auto line = lines.cbegin(); line != lines.cend(); ++line)
        total += std::max(line.value(), PhotoPrintGroup::minimumPrice(m_priceList.findPhotoSize(line.key())));
    return total;
}

double OrderDataPrice::postersTotal(const QList<OrderData::Poster>& posters) const
{
    // Keyed by medium alone, so posters of different dimensions on one medium share a line and its
    // minimum.
    QHash<qint32, double> lines;
    for (const OrderData::Poster& poster : posters)
        lines[poster.mediumId] += Poster::priceFor(m_priceList.findPosterMedia(poster.mediumId), poster.widthCm,
                                                   poster.heightCm, poster.copies,
                                                   m_priceList.findEffect(poster.effectId));
    double total = 0;
    for (auto line = lines.cbegin(); line != lines.cend(); ++line)
        total += std::max(line.value(), PosterGroup::minimumPrice(m_priceList.findPosterMedia(line.key())));
    return total;
}

double OrderDataPrice::calendarsTotal(const QList<OrderData::Calendar>& calendars) const
{
    double total = 0;
    for (const OrderData::Calendar& calendar : calendars)
        if (finished(calendar))
            total += Calendar::priceFor(m_priceList.findCalendarType(calendar.typeId), calendar.copies);
    return total;
}

double OrderDataPrice::albumsTotal(const QList<OrderData::Album>& albums) const
{
    double total = 0;
    for (const OrderData::Album& album : albums)
        if (finished(album))
            total += Album::priceFor(m_priceList.findAlbumType(album.typeId), int(album.pages.size()), album.copies);
    return total;
}
