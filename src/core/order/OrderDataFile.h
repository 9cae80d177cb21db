#pragma once

#include "io/AtomicFile.h"

#include "order/OrderData.h"

#include <QByteArray>
#include <QString>

class ByteReader;
class ByteWriter;

// orders.data and saved orders: one zlib stream (level 9) holding four
// sections (photo prints, posters, calendars, albums), each an Int32 count
// followed by its fixed records.
class OrderDataFile {
public:
    static constexpr qint64 PhotoSize = 1040;
    static constexpr qint64 PosterSize = 1056;
    static constexpr qint64 ProductHeaderSize = 20;
    static constexpr qint64 CalendarPageSize = 1036;
    static constexpr qint64 AlbumPageHeaderSize = 12;
    static constexpr qint64 AlbumPictureSize = 1032;
    static constexpr qint64 AlbumTextSize = 524;
    // Lines a saved or packaged order may hold: photo prints, posters,
    // calendars and their pages, albums, their pages, pictures and texts
    // together. A real order holds a few thousand; the limit keeps a damaged
    // or hostile file from building hundreds of thousands of products (each
    // with a path of up to 1,000 characters) before anything is checked.
    static constexpr qint64 MaxLines = 50000;
    // Decompressed orders.data is never allowed to grow beyond this: MaxLines
    // records of the largest kind (1,056 bytes) fit with room to spare.
    static constexpr qint64 MaxSize = qint64(64) << 20;

    // The uncompressed content.
    static QByteArray serialize(const OrderData& order);
    // Throws FormatError when the data is short, a count exceeds it, or the
    // counts together declare more than MaxLines lines (checked before the
    // lines are read).
    static OrderData parse(const QByteArray& data);

    // Compresses into `file` (replaced only when complete); false, with
    // `failure` saying why, when it cannot be written whole.
    static bool save(const QString& file, const OrderData& order, AtomicFile::Failure* failure = nullptr);
    // False, with `error` saying why, when the file cannot be read, inflated
    // or parsed whole.
    static bool load(const QString& file, OrderData& order, QString* error = nullptr);

private:
    static void writeProduct(ByteWriter& out, const OrderData::Product& product, qint32 pages);
    static void writeCalendar(ByteWriter& out, const OrderData::Calendar& calendar);
    static void writeAlbum(ByteWriter& out, const OrderData::Album& album);
    static OrderData::Photo readPhoto(ByteReader& in);
    static OrderData::Poster readPoster(ByteReader& in);
    static OrderData::Product readProduct(ByteReader& in, qint32& pages);
    static OrderData::Calendar readCalendar(ByteReader& in, qint64& lines);
    static OrderData::Album readAlbum(ByteReader& in, qint64& lines);
    static OrderData::AlbumPage readAlbumPage(ByteReader& in, qint64& lines);
};
