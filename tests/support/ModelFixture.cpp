/*
 * Builds catalogue entries with preset values and hands them over to a PriceList. Each add
 * function fills a new entry, points its owner back at the list, moves it in and returns a plain
 * pointer to it. The list owns the entry, so that pointer is good only while the list keeps it,
 * and the list itself must stay at its address because the entries point back to it. Ids are taken
 * as given, without a check for duplicates.
 */
#include "ModelFixture.h"

#include <QImage>

namespace ModelFixture {

QString writePicture(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The folder must exist already, since saving does not create it. The format given decides the
    // encoding, not the file's suffix, and an empty path tells the caller that saving failed.
    return image.save(path, format) ? path : QString();
}

// The picture's path is made from dir, so dir must stay declared before picture: members are
// initialised in the order of their declaration.
PictureFolder::PictureFolder()
    : picture(writePicture(dir.filePath(QStringLiteral("a.jpg")), QSize(300, 200)))
{
}

PhotoSize* addPhotoSize(PriceList& list, qint32 id, double unitPrice, qint32 minimumQuantity,
                           double widthMm, double heightMm, qint32 acceptableDpi, qint32 goodDpi)
{
    auto size = std::make_unique<PhotoSize>();
    size->owner = &list;
    size->id = id;
    size->name = QStringLiteral("size %1").arg(id);
    size->unitPrice = unitPrice;
    size->minimumQuantity = minimumQuantity;
    size->widthMm = widthMm;
    size->heightMm = heightMm;
    size->acceptableDpi = acceptableDpi;
    size->goodDpi = goodDpi;
    list.photoSizes.push_back(std::move(size));
    // After the move `size` is null, so the pointer has to come from the list.
    return list.photoSizes.back().get();
}

PosterMedium* addPosterMedia(PriceList& list, qint32 id, double pricePerSquareMetre, double minimumCharge,
                               double maxShortSideCm, double maxLongSideCm)
{
    auto medium = std::make_unique<PosterMedium>();
    medium->owner = &list;
    medium->id = id;
    medium->name = QStringLiteral("medium %1").arg(id);
    medium->pricePerSquareMetre = pricePerSquareMetre;
    medium->minimumCharge = minimumCharge;
    medium->maxShortSideCm = maxShortSideCm;
    medium->maxLongSideCm = maxLongSideCm;
    medium->acceptableDpi = 80;
    medium->goodDpi = 150;
    list.posterMedia.push_back(std::move(medium));
    return list.posterMedia.back().get();
}

// With pictureRects {2, 1} and texts 1, layout 1 gets places of kinds 1, 1, 2 and layout 2 gets
// kinds 1, 2. An empty list gives a type without layouts that still has its design.
AlbumType* addAlbumType(PriceList& list, qint32 id, std::initializer_list<int> pictureRects, int texts)
{
    auto type = std::make_unique<AlbumType>();
    type->owner = &list;
    type->id = id;
    type->name = QStringLiteral("album %1").arg(id);
    type->pageWidth = 300;
    type->pageHeight = 200;
    type->minimumPages = 2;
    type->maximumPages = 40;
    type->acceptableDpi = 150;
    type->goodDpi = 250;
    type->basePrice = 6000;
    type->pricePerPage = 250;
    int pageLayoutId = 1;
    for (int pictures : pictureRects) {
        auto pageLayout = std::make_unique<PageLayout>();
        // Stays valid after the type is moved into the list: moving a unique_ptr leaves the object
        // where it is.
        pageLayout->owner = type.get();
        pageLayout->id = pageLayoutId++;
        for (int i = 0; i < pictures + texts; ++i) {
            auto object = std::make_unique<LayoutPlace>();
            object->pageLayout = pageLayout.get();
            // Pictures come first: the index runs over both sorts, and those from `pictures` on
            // are texts.
            object->kind = i < pictures ? 1 : 2;
            object->width = 100;
            object->height = 50;
            // All places of a layout share one position and size, so they lie on top of each
            // other.
            object->top = 10;
            object->left = 10;
            pageLayout->places.push_back(std::move(object));
        }
        type->pageLayouts.push_back(std::move(pageLayout));
    }
    auto design = std::make_unique<AlbumDesign>();
    design->owner = type.get();
    // The design names its type by pointer and by id; change both together.
    design->albumTypeId = id;
    design->id = 1;
    design->picturePosition = 5;
    type->designs.push_back(std::move(design));
    list.albumTypes.push_back(std::move(type));
    return list.albumTypes.back().get();
}

CalendarType* addCalendarType(PriceList& list, qint32 id, int pages, double price)
{
    auto type = std::make_unique<CalendarType>();
    type->owner = &list;
    type->id = id;
    type->name = QStringLiteral("calendar %1").arg(id);
    type->pageWidth = 297;
    type->pageHeight = 420;
    type->acceptableDpi = 150;
    type->goodDpi = 250;
    type->price = price;
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_unique<CalendarPageLayout>();
        page->owner = type.get();
        page->id = i + 1;
        page->name = QStringLiteral("page %1").arg(i + 1);
        page->landscapeWidth = 200;
        page->landscapeHeight = 100;
        page->portraitWidth = 100;
        page->portraitHeight = 150;
        // Only the first page is a cover. With pages 13 the ids run from 1 to 13 and page 1 is the
        // cover; with pages 0 there is no layout at all, but the design is still added.
        page->cover = i == 0;
        type->pages.push_back(std::move(page));
    }
    auto design = std::make_unique<CalendarDesign>();
    design->owner = type.get();
    design->calendarTypeId = id;
    design->id = 1;
    design->fitMode = 1;
    type->designs.push_back(std::move(design));
    list.calendarTypes.push_back(std::move(type));
    return list.calendarTypes.back().get();
}

Transport* addTransport(PriceList& list, qint32 id, double fee, bool needsAddress)
{
    // The table takes the transport's own id, so transports with different ids never share a fee.
    auto fees = std::make_unique<FeeTable>();
    fees->id = id;
    fees->firstLimit = 1e9;
    fees->firstFee = fee;
    list.transfers.push_back(std::move(fees));
    auto transport = std::make_unique<Transport>();
    transport->owner = &list;
    transport->id = id;
    transport->name = QStringLiteral("transport %1").arg(id);
    transport->transferId = id;
    transport->needsAddress = needsAddress;
    list.transports.push_back(std::move(transport));
    return list.transports.back().get();
}

}
