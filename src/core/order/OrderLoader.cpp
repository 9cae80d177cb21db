/*
 * Replays the records of a saved order into an `Order` through its add and set calls, and turns
 * what cannot be restored into a `Drop`. `apply` gathers the picture paths for a look-ahead, then
 * makes a loader that lives for that one call and holds the target order and the growing list of
 * drops. Photos, posters, calendars and albums follow in that order, each record by its own apply
 * method. A failed record does not stop the ones after it. The caller can pass the returned drops
 * to `describe` or `text`.
 */
#include "order/OrderLoader.h"

#include "config/Language.h"
#include "order/Order.h"
#include "order/PictureFactsCache.h"

#include <QDir>
#include <QFileInfo>

namespace {
using Drop = OrderLoader::Drop;

// Album leaves the switch and takes the final return, so the function has a value on every path.
const char* englishName(Drop::Product product)
{
    switch (product) {
    case Drop::Product::Photo:
        return "photo";
    case Drop::Product::Poster:
        return "poster";
    case Drop::Product::Calendar:
        return "calendar";
    case Drop::Product::Album:
        break;
    }
    return "album";
}

// `id` carries a number only for the price list reasons, so only those texts use it: NoSize with
// id 7 gives "the price list has no size 7". NoPageLayout takes the return after the switch.
QString englishReason(const Drop& drop)
{
    switch (drop.reason) {
    case Drop::Reason::NotFullPath:
        return QStringLiteral("the picture is not given by a full path");
    case Drop::Reason::PictureMissing:
        return QStringLiteral("the picture file is missing");
    case Drop::Reason::NotSupported:
        return QStringLiteral("not a supported picture");
    case Drop::Reason::CannotPlace:
        return QStringLiteral("the picture cannot be placed");
    case Drop::Reason::NoSize:
        return QStringLiteral("the price list has no size %1").arg(drop.id);
    case Drop::Reason::NoMedium:
        return QStringLiteral("the price list has no medium %1").arg(drop.id);
    case Drop::Reason::NoType:
        return QStringLiteral("the price list has no %1 type %2 with designs")
            .arg(QLatin1String(englishName(drop.product)))
            .arg(drop.id);
    case Drop::Reason::NoPageLayout:
        break;
    }
    return QStringLiteral("the album type has no page layout %1").arg(drop.id);
}

// The full paths of every picture the order names.
QStringList picturePaths(const OrderData& data)
{
    QStringList paths;
    // Empty calendar pages and album frames are passed over, and so are relative paths, which
    // `pictureUsable` refuses without asking for the file's facts. A picture used twice is listed
    // twice.
    const auto take = [&paths](const QString& path) {
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            paths << path;
    };
    for (const OrderData::Photo& photo : data.photos)
        take(photo.path);
    for (const OrderData::Poster& poster : data.posters)
        take(poster.path);
    for (const OrderData::Calendar& calendar : data.calendars)
        for (const OrderData::CalendarPage& page : calendar.pages)
            take(page.path);
    for (const OrderData::Album& album : data.albums)
        for (const OrderData::AlbumPage& page : album.pages)
            for (const OrderData::AlbumPicture& picture : page.pictures)
                take(picture.path);
    return paths;
}
}

// The indexes given to the apply methods are positions in the saved lists, not in the order. If
// photo 0 is dropped, saved photo 1 becomes the first one added, yet a drop of it still reports
// index 1.
QList<Drop> OrderLoader::apply(Order& order, const OrderData& data)
{
    // The picture files are looked at first, all at once on every core.
    PictureFactsCache::lookAhead(picturePaths(data));
    OrderLoader loader(order);
    for (int i = 0; i < data.photos.size(); ++i)
        loader.applyPhoto(i, data.photos[i]);
    for (int i = 0; i < data.posters.size(); ++i)
        loader.applyPoster(i, data.posters[i]);
    for (int i = 0; i < data.calendars.size(); ++i)
        loader.applyCalendar(i, data.calendars[i]);
    for (int i = 0; i < data.albums.size(); ++i)
        loader.applyAlbum(i, data.albums[i]);
    return loader.m_dropped;
}

// Photo and poster drops carry their path whatever the reason. A calendar or album drop has one
// only when a page picture failed: a missing type leaves `page` at -1, and a missing page layout
// has a page but no path, which `notOffered` catches.
bool OrderLoader::showsPicture(const Drop& drop)
{
    return drop.product == Drop::Product::Photo || drop.product == Drop::Product::Poster
        || (drop.page >= 0 && !drop.notOffered());
}

QString OrderLoader::describe(const Drop& drop)
{
    // Indexes count from 0 and are shown from 1. Calendar index 0 with page 2 and reason
    // CannotPlace reads "calendar 1, page 3 (path): the picture cannot be placed". The path is
    // appended rather than put in with `arg`, so a "%1" inside a file name stays as it is.
    QString what = QStringLiteral("%1 %2").arg(QLatin1String(englishName(drop.product))).arg(drop.index + 1);
    if (drop.page >= 0)
        what += QStringLiteral(", page %1").arg(drop.page + 1);
    if (drop.frame >= 0)
        what += QStringLiteral(", picture %1").arg(drop.frame + 1);
    if (showsPicture(drop))
        what += QStringLiteral(" (") + QDir::toNativeSeparators(drop.path) + QLatin1Char(')');
    return what + QStringLiteral(": ") + englishReason(drop);
}

// Less detailed than `describe`: the album frame is not named, and the reasons shrink to three
// messages. The price list case must come before the path is used, because drops for a missing
// type or page layout have none.
QString OrderLoader::text(const Drop& drop, const Language& language)
{
    const auto lookup = [&language](const char* section, const char* key, const char* english) {
        return language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    // Both arrays are indexed by the value of `Product`, so their order must match the enum: Album
    // is 3 and takes "004". A new product needs an entry in each.
    static const char* const productKeys[] = {"001", "002", "003", "004"};
    static const char* const productNames[] = {"Photo", "Poster", "Calendar", "Album"};
    const int product = int(drop.product);
    QString what = lookup("products", productKeys[product], productNames[product]) + QStringLiteral(" %1").arg(drop.index + 1);
    if (drop.page >= 0)
        what += QStringLiteral(", ") + lookup("status", "025", "page %1").arg(drop.page + 1);
    if (drop.notOffered())
        return lookup("frmOrderMain", "101.036", "%1: no longer offered by the price list").arg(what);
    const QString path = QDir::toNativeSeparators(drop.path);
    // The two-argument `arg` fills both places in one pass. Chained calls would also replace a
    // "%2" that came in with the first text.
    if (drop.reason == Drop::Reason::PictureMissing)
        return lookup("frmOrderMain", "101.035", "%1: picture not found (%2)").arg(what, path);
    return lookup("frmOrderMain", "101.037", "%1: the picture cannot be used (%2)").arg(what, path);
}

// `reason` is written only on failure. Callers rely on this: the page methods preset CannotPlace,
// which survives a successful check and then describes a refusal by the order. The full path test
// comes first, since a relative path would be looked up from the working directory.
bool OrderLoader::pictureUsable(const QString& path, Drop::Reason& reason)
{
    if (!QFileInfo(path).isAbsolute())
        reason = Drop::Reason::NotFullPath;
    else if (!PictureFactsCache::of(path).regular)
        reason = Drop::Reason::PictureMissing;
    else
        return true;
    return false;
}

void OrderLoader::applyPhoto(int index, const OrderData::Photo& record)
{
    Drop lost {Drop::Product::Photo, index, -1, -1, Drop::Reason::PictureMissing, record.path, 0};
    if (!pictureUsable(record.path, lost.reason))
        return drop(lost);
    // The size is looked up before adding, so that a price list gap gets its own reason and id
    // instead of being blamed on the picture.
    if (!m_order.priceList().findPhotoSize(record.sizeId)) {
        lost.reason = Drop::Reason::NoSize;
        lost.id = record.sizeId;
        return drop(lost);
    }
    // Path and size have passed by now, so a refusal by `addPhotoById` is put down to the picture
    // format.
    lost.reason = Drop::Reason::NotSupported;
    if (!m_order.addPhotoById(record.path, record.sizeId, record.effectId, record.copies, record.fit,
                              record.autoCorrect))
        drop(lost);
}

// Runs the same checks in the same order as `applyPhoto`, with the medium in place of the size.
void OrderLoader::applyPoster(int index, const OrderData::Poster& record)
{
    Drop lost {Drop::Product::Poster, index, -1, -1, Drop::Reason::PictureMissing, record.path, 0};
    if (!pictureUsable(record.path, lost.reason))
        return drop(lost);
    if (!m_order.priceList().findPosterMedia(record.mediumId)) {
        lost.reason = Drop::Reason::NoMedium;
        lost.id = record.mediumId;
        return drop(lost);
    }
    Poster* poster = m_order.addPosterById(record.path, record.mediumId, record.effectId, record.widthCm,
                                           record.copies);
    lost.reason = Drop::Reason::NotSupported;
    if (!poster)
        return drop(lost);
    // `addPosterById` takes no correction, so it is set afterwards, once the poster is known to
    // exist.
    poster->setCorrection(record.correction);
}

// The calendar must exist before its pages can be filled. If it cannot be added, one drop stands
// for the whole product and its pages are not reported separately.
void OrderLoader::applyCalendar(int index, const OrderData::Calendar& record)
{
    Calendar* calendar = m_order.addCalendarById(record.typeId, record.designId, record.copies);
    if (!calendar)
        return drop({Drop::Product::Calendar, index, -1, -1, Drop::Reason::NoType, {}, record.typeId});
    for (int p = 0; p < record.pages.size(); ++p) {
        const OrderData::CalendarPage& page = record.pages[p];
        // A page saved without a picture has lost nothing, so it is no drop. `p` still advances,
        // which keeps later pictures on their own pages.
        if (page.path.isEmpty())
            continue;
        Drop lost {Drop::Product::Calendar, index, p, -1, Drop::Reason::CannotPlace, page.path, 0};
        if (!pictureUsable(page.path, lost.reason))
            drop(lost);
        else if (!m_order.setCalendarPicture(calendar, p, page.path, page.correction,
                                             m_order.priceList().findEffect(page.effectId), page.rotation))
            drop(lost);
    }
}

// As with calendars, an album that cannot be added gives a single drop. A page whose layout is
// refused is dropped with all its pictures and texts, and the following pages are still added.
void OrderLoader::applyAlbum(int index, const OrderData::Album& record)
{
    Album* album = m_order.addAlbumById(record.typeId, record.designId, record.copies);
    if (!album)
        return drop({Drop::Product::Album, index, -1, -1, Drop::Reason::NoType, {}, record.typeId});
    for (int p = 0; p < record.pages.size(); ++p) {
        const OrderData::AlbumPage& pageRecord = record.pages[p];
        AlbumPage* page = m_order.addAlbumPage(album, pageRecord.pageLayoutId);
        if (!page)
            drop({Drop::Product::Album, index, p, -1, Drop::Reason::NoPageLayout, {}, pageRecord.pageLayoutId});
        else
            applyAlbumPage(index, p, page, pageRecord);
    }
}

// `page` is where the contents go; `index` and `pageIndex` serve only the reports. They are the
// saved positions, which differ from those in the album once an earlier page was dropped.
void OrderLoader::applyAlbumPage(int index, int pageIndex, AlbumPage* page, const OrderData::AlbumPage& record)
{
    for (int f = 0; f < record.pictures.size(); ++f) {
        const OrderData::AlbumPicture& frame = record.pictures[f];
        if (frame.path.isEmpty())
            continue;
        Drop lost {Drop::Product::Album, index, pageIndex, f, Drop::Reason::CannotPlace, frame.path, 0};
        if (!pictureUsable(frame.path, lost.reason))
            drop(lost);
        else if (!m_order.setAlbumPicture(page, f, frame.path, frame.rotation, frame.correction, frame.fit,
                                          frame.effectId))
            drop(lost);
    }
    // Texts produce no `Drop`. Empty ones are skipped, and `t` keeps the saved position of the
    // others.
    for (int t = 0; t < record.texts.size(); ++t) {
        const OrderData::AlbumText& text = record.texts[t];
        if (!text.text.isEmpty())
            m_order.setAlbumText(page, t, text.text, text.fontName, text.rotated, text.alignment, text.colour,
                                 text.style, text.size);
    }
}

// Returns nothing, so that the void apply methods can record a drop and leave in one statement,
// `return drop(lost)`.
void OrderLoader::drop(Drop drop)
{
    m_dropped << std::move(drop);
}
