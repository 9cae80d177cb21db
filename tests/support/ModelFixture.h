#pragma once

#include "catalogue/PriceList.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

// Catalogue entries and picture files built in code for the model tests.
namespace ModelFixture {
// Saves a single-colour picture of `size` pixels; returns the path.
QString writePicture(const QString& path, QSize size, const char* format = "JPEG");

// A temporary folder with the picture "a.jpg" of 300 x 200 pixels; `picture`
// is empty when it could not be written.
struct PictureFolder {
    PictureFolder();
    QTemporaryDir dir;
    QString picture;
};

PhotoSize* addPhotoSize(PriceList& list, qint32 id, double unitPrice, qint32 minimumQuantity = 0,
                           double widthMm = 100, double heightMm = 150, qint32 acceptableDpi = 150,
                           qint32 goodDpi = 250);
PosterMedium* addPosterMedia(PriceList& list, qint32 id, double pricePerSquareMetre,
                               double minimumCharge = 0, double maxShortSideCm = 90,
                               double maxLongSideCm = 150);
// An album type with one design and one page layout per entry of
// `pictureRects` (that many picture rectangles of 100 x 50 mm, then
// `texts` text rectangles).
AlbumType* addAlbumType(PriceList& list, qint32 id, std::initializer_list<int> pictureRects,
                           int texts = 0);
// A calendar type of `pages` layouts (landscape window 200 x 100 mm, portrait
// window 100 x 150 mm) with one design.
CalendarType* addCalendarType(PriceList& list, qint32 id, int pages, double price);
// The transport `id`, named "transport <id>", and its own fee table (also
// `id`) charging `fee` for any order value.
Transport* addTransport(PriceList& list, qint32 id, double fee = 0, bool needsAddress = false);
}
