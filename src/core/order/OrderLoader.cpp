#include "order/OrderLoader.h"

#include "order/Order.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString numbered(const char* kind, int index)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index + 1);
}

QString withPath(const QString& what, const QString& path)
{
    return what + QStringLiteral(" (") + QDir::toNativeSeparators(path) + QLatin1Char(')');
}
}

QStringList OrderLoader::apply(Order& order, const OrderData& data)
{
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

QString OrderLoader::pictureProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return QStringLiteral("the picture is not given by a full path");
    if (!info.isFile())
        return QStringLiteral("the picture file is missing");
    return {};
}

void OrderLoader::applyPhoto(int index, const OrderData::Photo& record)
{
    const QString what = withPath(numbered("photo", index), record.path);
    const QString problem = pictureProblem(record.path);
    if (!problem.isEmpty())
        return drop(what, problem);
    if (!m_order.priceList().findPhotoSize(record.sizeId))
        return drop(what, QStringLiteral("the price list has no size %1").arg(record.sizeId));
    if (!m_order.addPhotoById(record.path, record.sizeId, record.effectId, record.copies, record.fit,
                              record.autoCorrect))
        drop(what, QStringLiteral("not a supported picture"));
}

void OrderLoader::applyPoster(int index, const OrderData::Poster& record)
{
    const QString what = withPath(numbered("poster", index), record.path);
    const QString problem = pictureProblem(record.path);
    if (!problem.isEmpty())
        return drop(what, problem);
    if (!m_order.priceList().findPosterMedia(record.mediumId))
        return drop(what, QStringLiteral("the price list has no medium %1").arg(record.mediumId));
    Poster* poster = m_order.addPosterById(record.path, record.mediumId, record.effectId, record.widthCm,
                                           record.copies);
    if (!poster)
        return drop(what, QStringLiteral("not a supported picture"));
    poster->setCorrection(record.correction);
}

void OrderLoader::applyCalendar(int index, const OrderData::Calendar& record)
{
    const QString what = numbered("calendar", index);
    Calendar* calendar = m_order.addCalendarById(record.typeId, record.designId, record.copies);
    if (!calendar)
        return drop(what, QStringLiteral("the price list has no calendar type %1 with designs").arg(record.typeId));
    for (int p = 0; p < record.pages.size(); ++p) {
        const OrderData::CalendarPage& page = record.pages[p];
        if (page.path.isEmpty())
            continue;
        const QString pageWhat = withPath(what + QStringLiteral(", ") + numbered("page", p), page.path);
        const QString problem = pictureProblem(page.path);
        if (!problem.isEmpty())
            drop(pageWhat, problem);
        else if (!m_order.setCalendarPicture(calendar, p, page.path, page.correction,
                                             m_order.priceList().findEffect(page.effectId), page.rotation))
            drop(pageWhat, QStringLiteral("the picture cannot be placed"));
    }
}

void OrderLoader::applyAlbum(int index, const OrderData::Album& record)
{
    const QString what = numbered("album", index);
    Album* album = m_order.addAlbumById(record.typeId, record.designId, record.copies);
    if (!album)
        return drop(what, QStringLiteral("the price list has no album type %1 with designs").arg(record.typeId));
    for (int p = 0; p < record.pages.size(); ++p) {
        const OrderData::AlbumPage& pageRecord = record.pages[p];
        const QString pageWhat = what + QStringLiteral(", ") + numbered("page", p);
        AlbumPage* page = m_order.addAlbumPage(album, pageRecord.pageLayoutId);
        if (!page)
            drop(pageWhat, QStringLiteral("the album type has no page layout %1").arg(pageRecord.pageLayoutId));
        else
            applyAlbumPage(pageWhat, page, pageRecord);
    }
}

void OrderLoader::applyAlbumPage(const QString& what, AlbumPage* page, const OrderData::AlbumPage& record)
{
    for (int f = 0; f < record.pictures.size(); ++f) {
        const OrderData::AlbumPicture& frame = record.pictures[f];
        if (frame.path.isEmpty())
            continue;
        const QString frameWhat = withPath(what + QStringLiteral(", ") + numbered("picture", f), frame.path);
        const QString problem = pictureProblem(frame.path);
        if (!problem.isEmpty())
            drop(frameWhat, problem);
        else if (!m_order.setAlbumPicture(page, f, frame.path, frame.rotation, frame.correction, frame.fit,
                                          frame.effectId))
            drop(frameWhat, QStringLiteral("the picture cannot be placed"));
    }
    for (int t = 0; t < record.texts.size(); ++t) {
        const OrderData::AlbumText& text = record.texts[t];
        if (!text.text.isEmpty())
            m_order.setAlbumText(page, t, text.text, text.fontName, text.rotated, text.alignment, text.colour,
                                 text.style, text.size);
    }
}

void OrderLoader::drop(const QString& what, const QString& reason)
{
    m_dropped << what + QStringLiteral(": ") + reason;
}
