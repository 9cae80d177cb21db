/*
 * Turns paths and price list ids into products, and derives totals, picture usage and the order's
 * files from them. The ById methods look ids up in the price list and hand over to the pointer
 * versions; those for photos and posters register the picture in the shared list before a product
 * takes it. Changes in the product lists and the customer come back through callbacks set in the
 * constructor and leave by OnChange. For a package, WritePicturesData has to run before
 * WriteCustomerData on the same folder, because it leaves the digest that the second one passes
 * on.
 */
#include "order/TzqMainObj.h"

#include "order/CustomerDataFile.h"
#include "order/OrderDataBuilder.h"
#include "order/OrderDataFile.h"
#include "order/OrderHtmlSummary.h"
#include "order/OrderLoader.h"
#include "order/OrderPackager.h"
#include "order/PictureCheck.h"
#include "order/PicturesDataFile.h"
#include "platform/DiskSpace.h"

// Members are built in the order the class declares them, not in the order of this list. The
// albums receive the raw picture list pointer, so m_pictures must stay declared before m_albums.
TzqMainObj::TzqMainObj()
    : m_priceList(std::make_unique<TzqPriceList>())
    , m_posters(std::make_unique<TzqPosters>(this))
    , m_pictures(std::make_unique<TzqPictures>())
    , m_photos(std::make_unique<TzqPhotos>(this))
    , m_calendars(std::make_unique<TzqCalendars>(this))
    , m_albums(std::make_unique<TzqAlbums>(this, m_pictures.get()))
    , m_customer(std::make_unique<TzqCustomer>())
{
    const auto forward = [this] { changed(); };
    m_posters->orderChanged = forward;
    m_photos->orderChanged = forward;
    m_calendars->orderChanged = forward;
    m_albums->orderChanged = forward;
    m_customer->onChange = forward;
}

TzqMainObj::~TzqMainObj()
{
    // Products release their pictures, so they go before the picture list.
    m_photos.reset();
    // Without this explicit reset the posters would outlive the pictures, since m_posters is
    // declared before m_pictures and members are destroyed in reverse order.
    m_posters.reset();
    m_calendars.reset();
    m_albums.reset();
    m_pictures.reset();
    m_priceList.reset();
    m_customer.reset();
}

// OnChange may be unset, and calling an empty std::function would throw.
void TzqMainObj::changed() const
{
    if (OnChange)
        OnChange();
}

TzqPhoto* TzqMainObj::AddPhoto(const QString& path, TzqPhotoSize* size, bool fit, bool correction, qint32 copies,
                               TzqEffect* effect)
{
    // Runs before the file check, so it takes effect for a refused file too.
    m_photos->clearCurrent();
    if (!TzqPictures::IsSupportedPicture(path))
        return nullptr;
    TzqPicture* picture = m_pictures->Add(path);
    return picture ? m_photos->Add(picture, size, fit, correction, copies, effect) : nullptr;
}

// An unknown size refuses the photo before AddPhoto is entered, so the current photo is not
// cleared then. The effect lookup is passed on unchecked. AddPhoto takes its arguments in another
// order, and bool and qint32 convert silently, so a mix-up would still compile.
TzqPhoto* TzqMainObj::AddPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                                   bool correction)
{
    TzqPhotoSize* size = m_priceList->findPhotoSize(sizeId);
    if (!size)
        return nullptr;
    return AddPhoto(path, size, fit, correction, copies, m_priceList->findEffect(effectId));
}

TzqPoster* TzqMainObj::AddPoster(const QString& path, TzqPosterMedia* medium, TzqEffect* effect, double width,
                                 qint32 copies)
{
    if (!TzqPictures::IsSupportedPicture(path))
        return nullptr;
    TzqPicture* picture = m_pictures->Add(path);
    return picture ? m_posters->Add(picture, medium, effect, width, copies) : nullptr;
}

// Only the medium decides about refusal here; the result of the effect lookup goes to AddPoster as
// it is.
TzqPoster* TzqMainObj::AddPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width,
                                     qint32 copies)
{
    TzqPosterMedia* medium = m_priceList->findPosterMedia(mediumId);
    if (!medium)
        return nullptr;
    return AddPoster(path, medium, m_priceList->findEffect(effectId), width, copies);
}

TzqCalendar* TzqMainObj::AddCalendar(TzqCalendarType* type, TzqCalendarTemplate* calendarTemplate, qint32 copies)
{
    return m_calendars->Add(type, calendarTemplate, copies);
}

TzqCalendar* TzqMainObj::AddCalendarById(qint32 typeId, qint32 templateId, qint32 copies)
{
    TzqCalendarType* type = m_priceList->findCalendarType(typeId);
    if (!type)
        return nullptr;
    // The template is searched within the chosen type only, and the result is passed on without a
    // check.
    return AddCalendar(type, type->findTemplate(templateId), copies);
}

bool TzqMainObj::SetCalendarPicture(TzqCalendar* calendar, int pageIndex, const QString& path, bool correction,
                                    TzqEffect* effect, qint32 rotation)
{
    // All three checks come before the picture is registered, so a call refused here leaves the
    // shared picture list unchanged.
    if (!calendar || !calendar->Pages(pageIndex) || !TzqPictures::IsSupportedPicture(path))
        return false;
    TzqPicture* picture = m_pictures->Add(path);
    return picture && calendar->SetPagePicture(pageIndex, picture, correction, effect, rotation);
}

bool TzqMainObj::SetCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                           qint32 effectId, qint32 rotation)
{
    if (m_priceList->calendarTypes.empty())
        return false;
    // A null calendar from the index lookup is refused by SetCalendarPicture.
    return SetCalendarPicture(m_calendars->Items(calendarIndex), pageIndex, path, correction,
                              m_priceList->findEffect(effectId), rotation);
}

TzqAlbum* TzqMainObj::AddAlbum(TzqAlbumType* type, TzqAlbumTemplate* albumTemplate, qint32 copies)
{
    return m_albums->Add(type, albumTemplate, copies);
}

TzqAlbum* TzqMainObj::AddAlbumById(qint32 typeId, qint32 templateId, qint32 copies)
{
    TzqAlbumType* type = m_priceList->findAlbumType(typeId);
    if (!type)
        return nullptr;
    return AddAlbum(type, type->findTemplate(templateId), copies);
}

TzqAlbumPage* TzqMainObj::AddAlbumPage(TzqAlbum* album, qint32 pageTypeId)
{
    if (m_priceList->albumTypes.empty() || !album || !album->albumType())
        return nullptr;
    // Page type ids are resolved within the album's own type, so an id known only to another album
    // type adds no page.
    TzqAlbumPageType* pageType = album->albumType()->findPageType(pageTypeId);
    return pageType ? album->AddPage(pageType) : nullptr;
}

bool TzqMainObj::SetAlbumPicture(TzqAlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                                 bool correction, bool fit, qint32 effectId)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    // The call passes fit before correction, the reverse of this method's own parameters; the
    // compiler would not notice two swapped bools.
    return page->PlaceFile(frameIndex, path, rotation, fit, correction, m_priceList->findEffect(effectId));
}

bool TzqMainObj::SetAlbumText(TzqAlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
                              bool rotated, int alignment, qint32 colour, qint32 style, qint32 size)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    TzqAlbumText* entry = page->texts(frameIndex);
    if (!entry)
        return false;
    // The entry gets both names: the font name as ordered and the family that displays it. The
    // family may be empty when FontList finds none.
    const QString family = FontList ? FontList(fontName) : fontName;
    entry->SetAll(text, fontName, rotated, alignment, colour, style, size, family);
    return true;
}

double TzqMainObj::ItemsTotal() const
{
    double total = 0;
    total += m_photos->group().TotalPrice();
    total += m_posters->group().TotalPrice();
    total += m_albums->group().TotalPrice();
    total += m_calendars->group().TotalPrice();
    return total;
}

double TzqMainObj::OrderTotal() const
{
    const double items = ItemsTotal();
    // With a minimum of 1000, items worth 750 give 1000 and items worth 1200 stay 1200. An order
    // without items also yields the minimum.
    return items < m_priceList->minimumOrderPrice ? m_priceList->minimumOrderPrice : items;
}

double TzqMainObj::TransportPrice() const
{
    const qint32 id = m_customer->transportIndex();
    if (id == -1)
        return 0;
    // The fee is found in two steps: the customer's id gives the transport, whose transferId gives
    // the fee table. The bracket is chosen by the raised total, so with a minimum of 1000 and
    // items worth 750 the table is asked for 1000.
    const TzqTransport* transport = m_priceList->findTransport(id);
    const TzqTransfer* fees = transport ? m_priceList->findTransfer(transport->transferId) : nullptr;
    return fees ? fees->feeFor(OrderTotal()) : -1;
}

// Both no choice and an id absent from the price list give an empty name.
QString TzqMainObj::TransportName() const
{
    const qint32 id = m_customer->transportIndex();
    const TzqTransport* transport = id == -1 ? nullptr : m_priceList->findTransport(id);
    return transport ? transport->name : QString();
}

double TzqMainObj::GrandTotal() const
{
    return OrderTotal() + TransportPrice();
}

// Counts products and not copies, because even a photo with quantity 0 still points into the price
// list. IsEmpty can therefore be true while this is true as well.
bool TzqMainObj::holdsProducts() const
{
    return m_photos->Count() > 0 || m_posters->Count() > 0 || m_calendars->Count() > 0 || m_albums->Count() > 0;
}

bool TzqMainObj::LoadPriceList(const QString& path)
{
    if (holdsProducts())
        return false;
    const bool loaded = m_priceList->LoadFromFile(path);
    // Copied after failure and success alike. A call refused above leaves LastError as it was.
    LastError = m_priceList->errorCode;
    return loaded;
}

bool TzqMainObj::PrunePriceList()
{
    if (holdsProducts())
        return false;
    m_priceList->pruneTypesWithoutTemplates();
    return true;
}

// Photos and posters count by quantity, calendars and albums by their number. An order with just
// an unfinished calendar is thus not empty, yet HasOrderableItems finds nothing in it.
bool TzqMainObj::IsEmpty() const
{
    return m_photos->TotalQuantity() <= 0 && m_posters->TotalQuantity() <= 0 && m_calendars->Count() <= 0
        && m_albums->Count() <= 0;
}

bool TzqMainObj::HasOrderableItems() const
{
    return m_photos->TotalQuantity() > 0 || m_posters->TotalQuantity() > 0 || m_calendars->FinishedCopies() > 0
        || m_albums->FinishedCopies() > 0;
}

// Compares addresses, so the picture must be the object held in the shared list; another object
// for the same file does not match.
bool TzqMainObj::IsPictureUsed(const TzqPicture* picture) const
{
    for (int i = 0; i < m_photos->Count(); ++i)
        if (m_photos->Items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_posters->Count(); ++i)
        if (m_posters->Items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_calendars->Count(); ++i) {
        const TzqCalendar* calendar = m_calendars->Items(i);
        // Unfinished calendars and albums are left out of the packaging form, so their pictures do
        // not count as used unless another product shows them.
        if (!calendar->Finished())
            continue;
        for (int p = 0; p < calendar->PageCount(); ++p)
            if (calendar->Pages(p)->picture() == picture)
                return true;
    }
    for (int i = 0; i < m_albums->Count(); ++i) {
        const TzqAlbum* album = m_albums->Items(i);
        if (!album->Finished())
            continue;
        for (int p = 0; p < album->PageCount(); ++p) {
            const TzqAlbumPage* page = album->Pages(p);
            for (int f = 0; f < page->pictureCount(); ++f)
                if (page->pictures(f)->picture() == picture)
                    return true;
        }
    }
    return false;
}

// Searches the whole order again for each picture, so the cost grows with pictures times places;
// avoid calling it in a tight loop.
int TzqMainObj::UsedPictureCount() const
{
    int count = 0;
    for (int i = 0; i < m_pictures->count(); ++i)
        count += IsPictureUsed(m_pictures->item(i)) ? 1 : 0;
    return count;
}

void TzqMainObj::ClearOrder()
{
    m_photos->Clear();
    m_posters->Clear();
    m_calendars->Clear();
    m_albums->Clear();
    // This already reaches OnChange through the customer's callback, and the call below fires it
    // again, so a listener must cope with several calls per clear. The other customer data stays.
    m_customer->setOrderID(QString());
    changed();
}

bool TzqMainObj::SaveOrder(const QString& file, bool packaging) const
{
    OrderData data;
    // The flag goes to the builder alone; the four lists are handed over in the same way for both
    // forms.
    const OrderDataBuilder builder(packaging);
    builder.addPhotos(data, *m_photos);
    builder.addPosters(data, *m_posters);
    builder.addCalendars(data, *m_calendars);
    builder.addAlbums(data, *m_albums);
    return OrderDataFile::save(file, data);
}

bool TzqMainObj::LoadOrder(const QString& file)
{
    OrderData data;
    if (!OrderDataFile::load(file, data))
        return false;
    // The file is read completely into a local object first, which is why a failed read cannot
    // leave half an order behind.
    OrderLoader::apply(*this, data);
    return true;
}

bool TzqMainObj::WritePicturesData(const QString& folder)
{
    PicturesDataFile::Hooks hooks;
    // The hooks capture this object, so they must not be kept beyond its life.
    hooks.isUsed = [this](const TzqPicture* picture) { return IsPictureUsed(picture); };
    hooks.checkPicture = [this](int index, bool& ok) { return CheckPicture(index, ok); };
    hooks.onProgress = OnProgress;
    // Cleared before writing, so that after a failure WriteCustomerData cannot pass on the digest
    // of an earlier file for the same folder.
    m_picturesDigest.clear();
    QByteArray digest;
    if (!PicturesDataFile::write(folder + QStringLiteral("/pictures.data"), *m_pictures, CompressPictures, hooks,
                                 &digest))
        return false;
    m_picturesDigestFolder = folder;
    m_picturesDigest = QString::fromLatin1(digest);
    return true;
}

bool TzqMainObj::WriteCustomerData(const QString& folder) const
{
    // The folders are compared as plain text: "/a/b" and "/a/b/" differ, and the digest is then
    // passed as empty. Callers should use the same spelling for both writes.
    const QString digest = folder == m_picturesDigestFolder ? m_picturesDigest : QString();
    return CustomerDataFile::writeToFolder(folder, *m_customer, OrderTotal(), CompressPictures, digest);
}

// Never sets ok to true, so the caller has to do that beforehand. An index without a picture
// counts as failed, but LastError is not set for it here.
bool TzqMainObj::CheckPicture(int index, bool& ok)
{
    const TzqPicture* picture = m_pictures->item(index);
    const PictureCheck::Result result = picture
        ? PictureCheck::run(*picture, index, OnMediaRequest, LastError, MissingFile)
        : PictureCheck::Result::Failed;
    if (result == PictureCheck::Result::Failed)
        ok = false;
    return result == PictureCheck::Result::Passed;
}

bool TzqMainObj::HasFreeSpace(const QString& folder)
{
    if (DiskSpace::HasFreeSpace(folder, m_pictures->totalSize()))
        return true;
    // Written on refusal only, so a code from an earlier failure survives a passing check.
    LastError = NoSpace;
    return false;
}

bool TzqMainObj::Package(const QString& folder)
{
    return OrderPackager(*this).Package(folder);
}

bool TzqMainObj::WriteSummary(const QString& file, const QString& version) const
{
    return OrderHtmlSummary(*this).write(file, version);
}
