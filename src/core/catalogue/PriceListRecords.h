/*
 * Declares the byte sizes of the price list's records and a pair of overloaded functions that read
 * and write each one at the current stream position. Because the overload is picked by record
 * class, generic code such as writeRecords in PriceListWriter.cpp can call write on the items of
 * different lists. Nested lists are the caller's work: the count and child records follow their
 * parent through separate calls.
 */
#pragma once

#include "io/ByteReader.h"
#include "io/ByteWriter.h"

// Forward declarations are enough for the references below; code that creates or dereferences a
// record needs its own header.
class LayoutPlace;
class PageLayout;
class AlbumType;
class CalendarPageLayout;
class CalendarType;
class PhotoSize;
class PosterMedium;
class FeeTable;
class Transport;
class Endpoint;

// The fixed records of the price list container, byte for byte. Readers skip
// padding; writers put zeros there and in ShortString tails. Reads throw
// FormatError on short data.
namespace PriceListRecords {
// The sizes are 64-bit so that multiplying one by an Int32 record count cannot wrap: 1,040,448
// transports of 2064 bytes already exceed the Int32 range.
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

void read(ByteReader& in, PhotoSize& size);
void read(ByteReader& in, PosterMedium& media);
void read(ByteReader& in, AlbumType& type);
void read(ByteReader& in, PageLayout& pageLayout);
void read(ByteReader& in, LayoutPlace& object);
void read(ByteReader& in, CalendarType& type);
void read(ByteReader& in, CalendarPageLayout& page);
void read(ByteReader& in, FeeTable& transfer);
void read(ByteReader& in, Transport& transport);
void read(ByteReader& in, Endpoint& update);

void write(ByteWriter& out, const PhotoSize& size);
void write(ByteWriter& out, const PosterMedium& media);
void write(ByteWriter& out, const AlbumType& type);
void write(ByteWriter& out, const PageLayout& pageLayout);
void write(ByteWriter& out, const LayoutPlace& object);
void write(ByteWriter& out, const CalendarType& type);
void write(ByteWriter& out, const CalendarPageLayout& page);
void write(ByteWriter& out, const FeeTable& transfer);
void write(ByteWriter& out, const Transport& transport);
void write(ByteWriter& out, const Endpoint& update);
}
