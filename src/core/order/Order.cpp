/*
 * Holds the price list, the pictures, four product lists and the customer of one order, and ties
 * them to the code that prices, saves, loads and packages it. Products are added by resolving ids
 * in the price list and registering the picture file, then passing both to the matching list.
 * Changes in the lists and the customer come back through callbacks that end in onChange. For
 * packaging, writePicturesData leaves its digest in the order for writeCustomerData, which should
 * run after the other data files are in the folder.
 */
#include "order/Order.h"

#include "order/CustomerDataFile.h"
#include "order/OrderDataBuilder.h"
#include "order/OrderDataFile.h"
#include "order/OrderDataPrice.h"
#include "order/OrderHtmlSummary.h"
#include "order/OrderLoader.h"
#include "order/OrderPackager.h"
#include "order/PictureCheck.h"
#include "order/PictureFactsMoment.h"
#include "order/PicturesDataFile.h"
#include "platform/DiskSpace.h"

#include <QDir>

#include <array>

// Members are initialised in the order of their declaration, not of this list, so m_pictures has
// to be declared before m_albums, which receives its pointer here.
Order::Order()
    : m_priceList(std::make_unique<PriceList>())
    , m_posters(std::make_unique<Posters>(this))
    , m_pictures(std::make_unique<Pictures>())
    , m_photos(std::make_unique<PhotoPrints>(this))
    , m_calendars(std::make_unique<Calendars>(this))
    , m_albums(std::make_unique<Albums>(this, m_pictures.get()))
    , m_customer(std::make_unique<Customer>())
{
    // The customer's data is kept in the settings, not in the saved order.
    const auto productsChanged = [this] {
        // clearOrder empties the lists one by one; without this test each of them would announce a
        // change and mark the order as unsaved.
        if (m_clearing)
            return;
        m_unsavedChanges = true;
        changed();
    };
    m_posters->orderChanged = productsChanged;
    m_photos->orderChanged = productsChanged;
    m_calendars->orderChanged = productsChanged;
    m_albums->orderChanged = productsChanged;
    m_customer->onChange = [this] {
        if (!m_clearing)
            changed();
    };
}

Order::~Order()
{
    // Products release their pictures, so they go before the picture list.
    m_photos.reset();
    m_posters.reset();
    m_calendars.reset();
    m_albums.reset();
    m_pictures.reset();
    m_priceList.reset();
    m_customer.reset();
}

void Order::changed() const
{
    if (onChange)
        onChange();
}

// The current photo is deselected even if the file is then refused. The file type is tested before
// the picture is registered, so an unsupported file adds nothing to the picture list.
PhotoPrint* Order::addPhoto(const QString& path, PhotoSize* size, bool fit, bool correction, qint32 copies,
                               Effect* effect)
{
    m_photos->clearCurrent();
    if (!Pictures::isSupportedPicture(path))
        return nullptr;
    Picture* picture = m_pictures->add(path);
    return picture ? m_photos->add(picture, size, fit, correction, copies, effect) : nullptr;
}

// An unknown size stops the call before anything changes. The effect is not checked here: whatever
// findEffect returns is passed on.
PhotoPrint* Order::addPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                                   bool correction)
{
    PhotoSize* size = m_priceList->findPhotoSize(sizeId);
    if (!size)
        return nullptr;
    return addPhoto(path, size, fit, correction, copies, m_priceList->findEffect(effectId));
}

Poster* Order::addPoster(const QString& path, PosterMedium* medium, Effect* effect, double width,
                                 qint32 copies)
{
    if (!Pictures::isSupportedPicture(path))
        return nullptr;
    Picture* picture = m_pictures->add(path);
    return picture ? m_posters->add(picture, medium, effect, width, copies) : nullptr;
}

Poster* Order::addPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width,
                                     qint32 copies)
{
    PosterMedium* medium = m_priceList->findPosterMedia(mediumId);
    if (!medium)
        return nullptr;
    return addPoster(path, medium, m_priceList->findEffect(effectId), width, copies);
}

Calendar* Order::addCalendar(CalendarType* type, CalendarDesign* calendarDesign, qint32 copies)
{
    return m_calendars->add(type, calendarDesign, copies);
}

// Only the type must be known; the result of findDesign goes to the calendar list unchecked.
Calendar* Order::addCalendarById(qint32 typeId, qint32 designId, qint32 copies)
{
    CalendarType* type = m_priceList->findCalendarType(typeId);
    if (!type)
        return nullptr;
    return addCalendar(type, type->findDesign(designId), copies);
}

bool Order::setCalendarPicture(Calendar* calendar, int pageIndex, const QString& path, bool correction,
                                    Effect* effect, qint32 rotation)
{
    // Calendar, page and file type are tested before the picture is registered, so a refused call
    // leaves the picture list as it was.
    if (!calendar || !calendar->pages(pageIndex) || !Pictures::isSupportedPicture(path))
        return false;
    Picture* picture = m_pictures->add(path);
    return picture && calendar->setPagePicture(pageIndex, picture, correction, effect, rotation);
}

bool Order::setCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                           qint32 effectId, qint32 rotation)
{
    if (m_priceList->calendarTypes.empty())
        return false;
    // An index that yields no calendar needs no test here, because setCalendarPicture refuses a
    // null one.
    return setCalendarPicture(m_calendars->items(calendarIndex), pageIndex, path, correction,
                              m_priceList->findEffect(effectId), rotation);
}

Album* Order::addAlbum(AlbumType* type, AlbumDesign* albumDesign, qint32 copies)
{
    return m_albums->add(type, albumDesign, copies);
}

Album* Order::addAlbumById(qint32 typeId, qint32 designId, qint32 copies)
{
    AlbumType* type = m_priceList->findAlbumType(typeId);
    if (!type)
        return nullptr;
    return addAlbum(type, type->findDesign(designId), copies);
}

// The layout is looked up in the album's own type, so a layout id that exists only in another
// album type gives null and adds no page.
AlbumPage* Order::addAlbumPage(Album* album, qint32 pageLayoutId)
{
    if (m_priceList->albumTypes.empty() || !album || !album->albumType())
        return nullptr;
    PageLayout* pageLayout = album->albumType()->findPageLayout(pageLayoutId);
    return pageLayout ? album->addPage(pageLayout) : nullptr;
}

bool Order::setAlbumPicture(AlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                                 bool correction, bool fit, qint32 effectId)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    // placeFile takes fit before correction, the reverse of this method's parameters. Both are
    // bool, so the compiler would not notice a swap.
    return page->placeFile(frameIndex, path, rotation, fit, correction, m_priceList->findEffect(effectId));
}

bool Order::setAlbumText(AlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
                              bool rotated, int alignment, qint32 colour, qint32 style, qint32 size)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    AlbumText* entry = page->texts(frameIndex);
    if (!entry)
        return false;
    // The fontList callback may map the requested name to another family; without a callback the
    // name serves as its own family. The entry is given both.
    const QString family = fontList ? fontList(fontName) : fontName;
    entry->setAll(text, fontName, rotated, alignment, colour, style, size, family);
    return true;
}

double Order::itemsTotal() const
{
    double total = 0;
    total += m_photos->group().totalPrice();
    total += m_posters->group().totalPrice();
    total += m_albums->group().totalPrice();
    total += m_calendars->group().totalPrice();
    return total;
}

// Raises a small order to the minimum price: with a minimum of 10, items worth 7.5 give 10 and
// items worth 12 give 12. Even a total of 0 gives the minimum.
double Order::orderTotal() const
{
    const double items = itemsTotal();
    return items < m_priceList->minimumOrderPrice ? m_priceList->minimumOrderPrice : items;
}

// Gives 0 when no transport is chosen and -1 when the chosen id leads to no transport or no fee
// table. The fee is looked up for orderTotal(), that is, after the raise to the minimum price.
double Order::transportPrice() const
{
    const qint32 id = m_customer->transportIndex();
    if (id == -1)
        return 0;
    const Transport* transport = m_priceList->findTransport(id);
    const FeeTable* fees = transport ? m_priceList->findTransfer(transport->transferId) : nullptr;
    return fees ? fees->feeFor(orderTotal()) : -1;
}

QString Order::transportName() const
{
    const qint32 id = m_customer->transportIndex();
    const Transport* transport = id == -1 ? nullptr : m_priceList->findTransport(id);
    return transport ? transport->name : QString();
}

double Order::grandTotal() const
{
    return orderTotal() + transportPrice();
}

// Counts products whatever their number of copies, unlike isEmpty: a photo with 0 copies makes
// this true, although isEmpty can be true as well.
bool Order::holdsProducts() const
{
    return m_photos->count() > 0 || m_posters->count() > 0 || m_calendars->count() > 0 || m_albums->count() > 0;
}

void Order::clearError()
{
    m_lastError = 0;
    m_lastErrorText.clear();
    m_missingFile.clear();
}

void Order::setFailure(qint32 code, const QString& text)
{
    m_lastError = code;
    m_lastErrorText = text;
}

// Refused while products exist, because they were added with pointers to sizes, media, types and
// designs that belong to the current list.
bool Order::loadPriceList(const QString& path)
{
    if (holdsProducts())
        return false;
    const bool loaded = m_priceList->loadFromFile(path);
    m_lastError = 0;
    return loaded;
}

bool Order::prunePriceList()
{
    // Pruning removes types, so the same rule applies as for loading a new list.
    if (holdsProducts())
        return false;
    m_priceList->pruneTypesWithoutDesigns();
    return true;
}

bool Order::isEmpty() const
{
    return m_photos->totalQuantity() <= 0 && m_posters->totalQuantity() <= 0 && m_calendars->count() <= 0
        && m_albums->count() <= 0;
}

// Not the opposite of isEmpty: an order with just one unfinished calendar is not empty, yet it has
// nothing to order.
bool Order::hasOrderableItems() const
{
    return m_photos->totalQuantity() > 0 || m_posters->totalQuantity() > 0 || m_calendars->finishedCopies() > 0
        || m_albums->finishedCopies() > 0;
}

// Compares pointers, not paths. Photos and posters count with any number of copies, but calendars
// and albums only once they are finished, so a picture placed solely in an unfinished album is
// reported as unused.
bool Order::isPictureUsed(const Picture* picture) const
{
    for (int i = 0; i < m_photos->count(); ++i)
        if (m_photos->items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_posters->count(); ++i)
        if (m_posters->items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_calendars->count(); ++i) {
        const Calendar* calendar = m_calendars->items(i);
        if (!calendar->finished())
            continue;
        for (int p = 0; p < calendar->pageCount(); ++p)
            if (calendar->pages(p)->picture() == picture)
                return true;
    }
    for (int i = 0; i < m_albums->count(); ++i) {
        const Album* album = m_albums->items(i);
        if (!album->finished())
            continue;
        for (int p = 0; p < album->pageCount(); ++p) {
            const AlbumPage* page = album->pages(p);
            for (int f = 0; f < page->pictureCount(); ++f)
                if (page->pictures(f)->picture() == picture)
                    return true;
        }
    }
    return false;
}

// Goes through the picture list rather than the products, so a picture printed in three sizes
// counts once.
int Order::usedPictureCount() const
{
    int count = 0;
    for (int i = 0; i < m_pictures->count(); ++i)
        count += isPictureUsed(m_pictures->item(i)) ? 1 : 0;
    return count;
}

void Order::clearOrder()
{
    // Each list tells its editor; the order announces the clear once.
    m_clearing = true;
    m_photos->clear();
    m_posters->clear();
    m_calendars->clear();
    m_albums->clear();
    // Only the order id is taken from the customer; name, addresses and the rest stay for the next
    // order. It is reset while m_clearing is set because the customer's callback would otherwise
    // announce a change of its own.
    m_customer->setOrderID(QString());
    m_clearing = false;
    m_unsavedChanges = false;
    changed();
}

OrderData Order::orderData(bool packaging) const
{
    OrderData data;
    const OrderDataBuilder builder(packaging);
    builder.addPhotos(data, *m_photos);
    builder.addPosters(data, *m_posters);
    builder.addCalendars(data, *m_calendars);
    builder.addAlbums(data, *m_albums);
    return data;
}

bool Order::saveOrder(const QString& file, bool packaging, AtomicFile::Failure* failure) const
{
    return OrderDataFile::save(file, orderData(packaging), failure);
}

bool Order::loadOrder(const QString& file, QList<OrderLoader::Drop>* dropped, QString* error)
{
    OrderData data;
    // The file is read completely into `data` first, so a file that cannot be loaded leaves the
    // current order untouched.
    if (!OrderDataFile::load(file, data, error))
        return false;
    const QList<OrderLoader::Drop> lost = loadOrderData(data);
    if (dropped)
        *dropped = lost;
    return true;
}

QList<OrderLoader::Drop> Order::loadOrderData(const OrderData& data)
{
    // One recalculation and one change event per list, not one per product;
    // one look at each picture file, however many lines name it.
    const PictureFactsMoment moment;
    const std::array<ProductList*, 4> lists{m_photos.get(), m_posters.get(), m_calendars.get(), m_albums.get()};
    for (ProductList* list : lists)
        list->beginBatch();
    // Each list that began a batch must also end it, so do not add a return between the two loops.
    const QList<OrderLoader::Drop> lost = OrderLoader::apply(*this, data);
    for (ProductList* list : lists)
        list->endBatch();
    return lost;
}

bool Order::writePicturesData(const QString& folder, AtomicFile::Failure* failure)
{
    PicturesDataFile::Hooks hooks;
    hooks.isUsed = [this](const Picture* picture) { return isPictureUsed(picture); };
    hooks.checkPicture = [this](int index, bool& ok) { return checkPicture(index, ok); };
    hooks.onProgress = onProgress;
    // Cleared before writing, so that a failed attempt cannot leave an old digest behind for
    // writeCustomerData.
    m_picturesDigest.clear();
    QByteArray digest;
    if (!PicturesDataFile::write(folder + QStringLiteral("/pictures.data"), *m_pictures, m_compressPictures, hooks,
                                 &digest, failure))
        return false;
    m_picturesDigestFolder = folder;
    m_picturesDigest = QString::fromLatin1(digest);
    return true;
}

bool Order::writeCustomerData(const QString& folder, AtomicFile::Failure* failure) const
{
    // The digest is reused only for the folder it was taken in. The names are compared as text, so
    // "orders" and "orders/" differ; the empty digest then makes folderManifest read pictures.data
    // itself.
    const QString digest = folder == m_picturesDigestFolder ? m_picturesDigest : QString();
    // The stored total is priced from the packaging form of the order data, not taken from
    // orderTotal() of this class.
    const double total = OrderDataPrice(*m_priceList).orderTotal(orderData(true));
    return CustomerDataFile::writeToFolder(folder, *m_customer, total, m_compressPictures, digest, failure);
}

// `ok` is only ever set to false, so the caller must start with true and can pass one flag through
// many pictures. An index without a picture counts as Failed. A result that is neither Passed nor
// Failed returns false but leaves `ok` alone.
bool Order::checkPicture(int index, bool& ok)
{
    const Picture* picture = m_pictures->item(index);
    const PictureCheck::Result result = picture
        ? PictureCheck::run(*picture, index, onMediaRequest, m_lastError, m_missingFile)
        : PictureCheck::Result::Failed;
    if (result == PictureCheck::Result::Failed)
        ok = false;
    return result == PictureCheck::Result::Passed;
}

bool Order::hasFreeSpace(const QString& folder)
{
    // Asks for room for the total size of the picture list, which can include pictures that no
    // finished product uses.
    if (DiskSpace::hasFreeSpace(folder, m_pictures->totalSize()))
        return true;
    m_lastError = NoSpace;
    m_lastErrorText = QStringLiteral("not enough space on ") + QDir::toNativeSeparators(folder);
    return false;
}

bool Order::package(const QString& folder)
{
    return OrderPackager(*this).package(folder);
}

bool Order::writeSummary(const QString& file, const QString& version, AtomicFile::Failure* failure) const
{
    return OrderHtmlSummary(*this).write(file, version, failure);
}
