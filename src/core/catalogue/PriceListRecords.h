#pragma once

#include "io/ByteReader.h"
#include "io/ByteWriter.h"

class TzqAlbumPageObject;
class TzqAlbumPageType;
class TzqAlbumType;
class TzqCalendarPage;
class TzqCalendarType;
class TzqPhotoSize;
class TzqPosterMedia;
class TzqTransfer;
class TzqTransport;
class TzqUpdate;

// The fixed records of the price list container, byte for byte. Readers skip
// padding; writers put zeros there and in ShortString tails. Reads throw
// FormatError on short data.
namespace PriceListRecords {
constexpr qint64 PhotoSizeSize = 576;
constexpr qint64 PosterMediaSize = 320;
constexpr qint64 AlbumTypeSize = 328;
constexpr qint64 AlbumPageTypeSize = 260;
constexpr qint64 AlbumPageObjectSize = 40;
constexpr qint64 CalendarTypeSize = 312;
constexpr qint64 CalendarPageSize = 336;
constexpr qint64 TransferSize = 56;
constexpr qint64 TransportSize = 2064;
constexpr qint64 UpdateSize = 1292;
constexpr qint64 FontNameSize = 256;

void read(ByteReader& in, TzqPhotoSize& size);
void read(ByteReader& in, TzqPosterMedia& media);
void read(ByteReader& in, TzqAlbumType& type);
void read(ByteReader& in, TzqAlbumPageType& pageType);
void read(ByteReader& in, TzqAlbumPageObject& object);
void read(ByteReader& in, TzqCalendarType& type);
void read(ByteReader& in, TzqCalendarPage& page);
void read(ByteReader& in, TzqTransfer& transfer);
void read(ByteReader& in, TzqTransport& transport);
void read(ByteReader& in, TzqUpdate& update);

void write(ByteWriter& out, const TzqPhotoSize& size);
void write(ByteWriter& out, const TzqPosterMedia& media);
void write(ByteWriter& out, const TzqAlbumType& type);
void write(ByteWriter& out, const TzqAlbumPageType& pageType);
void write(ByteWriter& out, const TzqAlbumPageObject& object);
void write(ByteWriter& out, const TzqCalendarType& type);
void write(ByteWriter& out, const TzqCalendarPage& page);
void write(ByteWriter& out, const TzqTransfer& transfer);
void write(ByteWriter& out, const TzqTransport& transport);
void write(ByteWriter& out, const TzqUpdate& update);
}
