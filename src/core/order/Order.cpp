#include "order/Order.h"

#include "order/CustomerDataFile.h"
#include "order/OrderDataBuilder.h"
#include "order/OrderDataFile.h"
#include "order/OrderHtmlSummary.h"
#include "order/OrderLoader.h"
#include "order/OrderPackager.h"
#include "order/PictureCheck.h"
#include "order/PicturesDataFile.h"
#include "platform/DiskSpace.h"

Order::Order()
    : m_priceList(std::make_unique<PriceList>())
    , m_posters(std::make_unique<Posters>(this))
    , m_pictures(std::make_unique<Pictures>())
    , m_photos(std::make_unique<PhotoPrints>(this))
    , m_calendars(std::make_unique<Calendars>(this))
    , m_albums(std::make_unique<Albums>(this, m_pictures.get()))
    , m_customer(std::make_unique<Customer>())
{
    const auto forward = [this] { changed(); };
    m_posters->orderChanged = forward;
    m_photos->orderChanged = forward;
    m_calendars->orderChanged = forward;
    m_albums->orderChanged = forward;
    m_customer->onChange = forward;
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
    if (OnChange)
        OnChange();
}

PhotoPrint* Order::AddPhoto(const QString& path, PhotoSize* size, bool fit, bool correction, qint32 copies,
                               Effect* effect)
{
    m_photos->clearCurrent();
    if (!Pictures::IsSupportedPicture(path))
        return nullptr;
    Picture* picture = m_pictures->Add(path);
    return picture ? m_photos->Add(picture, size, fit, correction, copies, effect) : nullptr;
}

PhotoPrint* Order::AddPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                                   bool correction)
{
    PhotoSize* size = m_priceList->findPhotoSize(sizeId);
    if (!size)
        return nullptr;
    return AddPhoto(path, size, fit, correction, copies, m_priceList->findEffect(effectId));
}

Poster* Order::AddPoster(const QString& path, PosterMedium* medium, Effect* effect, double width,
                                 qint32 copies)
{
    if (!Pictures::IsSupportedPicture(path))
        return nullptr;
    Picture* picture = m_pictures->Add(path);
    return picture ? m_posters->Add(picture, medium, effect, width, copies) : nullptr;
}

Poster* Order::AddPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width,
                                     qint32 copies)
{
    PosterMedium* medium = m_priceList->findPosterMedia(mediumId);
    if (!medium)
        return nullptr;
    return AddPoster(path, medium, m_priceList->findEffect(effectId), width, copies);
}

Calendar* Order::AddCalendar(CalendarType* type, CalendarDesign* calendarTemplate, qint32 copies)
{
    return m_calendars->Add(type, calendarTemplate, copies);
}

Calendar* Order::AddCalendarById(qint32 typeId, qint32 templateId, qint32 copies)
{
    CalendarType* type = m_priceList->findCalendarType(typeId);
    if (!type)
        return nullptr;
    return AddCalendar(type, type->findTemplate(templateId), copies);
}

bool Order::SetCalendarPicture(Calendar* calendar, int pageIndex, const QString& path, bool correction,
                                    Effect* effect, qint32 rotation)
{
    if (!calendar || !calendar->Pages(pageIndex) || !Pictures::IsSupportedPicture(path))
        return false;
    Picture* picture = m_pictures->Add(path);
    return picture && calendar->SetPagePicture(pageIndex, picture, correction, effect, rotation);
}

bool Order::SetCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                           qint32 effectId, qint32 rotation)
{
    if (m_priceList->calendarTypes.empty())
        return false;
    return SetCalendarPicture(m_calendars->Items(calendarIndex), pageIndex, path, correction,
                              m_priceList->findEffect(effectId), rotation);
}

Album* Order::AddAlbum(AlbumType* type, AlbumDesign* albumTemplate, qint32 copies)
{
    return m_albums->Add(type, albumTemplate, copies);
}

Album* Order::AddAlbumById(qint32 typeId, qint32 templateId, qint32 copies)
{
    AlbumType* type = m_priceList->findAlbumType(typeId);
    if (!type)
        return nullptr;
    return AddAlbum(type, type->findTemplate(templateId), copies);
}

AlbumPage* Order::AddAlbumPage(Album* album, qint32 pageTypeId)
{
    if (m_priceList->albumTypes.empty() || !album || !album->albumType())
        return nullptr;
    PageLayout* pageType = album->albumType()->findPageType(pageTypeId);
    return pageType ? album->AddPage(pageType) : nullptr;
}

bool Order::SetAlbumPicture(AlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                                 bool correction, bool fit, qint32 effectId)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    return page->PlaceFile(frameIndex, path, rotation, fit, correction, m_priceList->findEffect(effectId));
}

bool Order::SetAlbumText(AlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
                              bool rotated, int alignment, qint32 colour, qint32 style, qint32 size)
{
    if (m_priceList->albumTypes.empty() || !page)
        return false;
    AlbumText* entry = page->texts(frameIndex);
    if (!entry)
        return false;
    const QString family = FontList ? FontList(fontName) : fontName;
    entry->SetAll(text, fontName, rotated, alignment, colour, style, size, family);
    return true;
}

double Order::ItemsTotal() const
{
    double total = 0;
    total += m_photos->group().TotalPrice();
    total += m_posters->group().TotalPrice();
    total += m_albums->group().TotalPrice();
    total += m_calendars->group().TotalPrice();
    return total;
}

double Order::OrderTotal() const
{
    const double items = ItemsTotal();
    return items < m_priceList->minimumOrderPrice ? m_priceList->minimumOrderPrice : items;
}

double Order::TransportPrice() const
{
    const qint32 id = m_customer->transportIndex();
    if (id == -1)
        return 0;
    const Transport* transport = m_priceList->findTransport(id);
    const FeeTable* fees = transport ? m_priceList->findTransfer(transport->transferId) : nullptr;
    return fees ? fees->feeFor(OrderTotal()) : -1;
}

QString Order::TransportName() const
{
    const qint32 id = m_customer->transportIndex();
    const Transport* transport = id == -1 ? nullptr : m_priceList->findTransport(id);
    return transport ? transport->name : QString();
}

double Order::GrandTotal() const
{
    return OrderTotal() + TransportPrice();
}

bool Order::holdsProducts() const
{
    return m_photos->Count() > 0 || m_posters->Count() > 0 || m_calendars->Count() > 0 || m_albums->Count() > 0;
}

bool Order::LoadPriceList(const QString& path)
{
    if (holdsProducts())
        return false;
    const bool loaded = m_priceList->LoadFromFile(path);
    LastError = m_priceList->errorCode;
    return loaded;
}

bool Order::PrunePriceList()
{
    if (holdsProducts())
        return false;
    m_priceList->pruneTypesWithoutTemplates();
    return true;
}

bool Order::IsEmpty() const
{
    return m_photos->TotalQuantity() <= 0 && m_posters->TotalQuantity() <= 0 && m_calendars->Count() <= 0
        && m_albums->Count() <= 0;
}

bool Order::HasOrderableItems() const
{
    return m_photos->TotalQuantity() > 0 || m_posters->TotalQuantity() > 0 || m_calendars->FinishedCopies() > 0
        || m_albums->FinishedCopies() > 0;
}

bool Order::IsPictureUsed(const Picture* picture) const
{
    for (int i = 0; i < m_photos->Count(); ++i)
        if (m_photos->Items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_posters->Count(); ++i)
        if (m_posters->Items(i)->picture() == picture)
            return true;
    for (int i = 0; i < m_calendars->Count(); ++i) {
        const Calendar* calendar = m_calendars->Items(i);
        if (!calendar->Finished())
            continue;
        for (int p = 0; p < calendar->PageCount(); ++p)
            if (calendar->Pages(p)->picture() == picture)
                return true;
    }
    for (int i = 0; i < m_albums->Count(); ++i) {
        const Album* album = m_albums->Items(i);
        if (!album->Finished())
            continue;
        for (int p = 0; p < album->PageCount(); ++p) {
            const AlbumPage* page = album->Pages(p);
            for (int f = 0; f < page->pictureCount(); ++f)
                if (page->pictures(f)->picture() == picture)
                    return true;
        }
    }
    return false;
}

int Order::UsedPictureCount() const
{
    int count = 0;
    for (int i = 0; i < m_pictures->count(); ++i)
        count += IsPictureUsed(m_pictures->item(i)) ? 1 : 0;
    return count;
}

void Order::ClearOrder()
{
    m_photos->Clear();
    m_posters->Clear();
    m_calendars->Clear();
    m_albums->Clear();
    m_customer->setOrderID(QString());
    changed();
}

bool Order::SaveOrder(const QString& file, bool packaging) const
{
    OrderData data;
    const OrderDataBuilder builder(packaging);
    builder.addPhotos(data, *m_photos);
    builder.addPosters(data, *m_posters);
    builder.addCalendars(data, *m_calendars);
    builder.addAlbums(data, *m_albums);
    return OrderDataFile::save(file, data);
}

bool Order::LoadOrder(const QString& file)
{
    OrderData data;
    if (!OrderDataFile::load(file, data))
        return false;
    OrderLoader::apply(*this, data);
    return true;
}

bool Order::WritePicturesData(const QString& folder)
{
    PicturesDataFile::Hooks hooks;
    hooks.isUsed = [this](const Picture* picture) { return IsPictureUsed(picture); };
    hooks.checkPicture = [this](int index, bool& ok) { return CheckPicture(index, ok); };
    hooks.onProgress = OnProgress;
    m_picturesDigest.clear();
    QByteArray digest;
    if (!PicturesDataFile::write(folder + QStringLiteral("/pictures.data"), *m_pictures, CompressPictures, hooks,
                                 &digest))
        return false;
    m_picturesDigestFolder = folder;
    m_picturesDigest = QString::fromLatin1(digest);
    return true;
}

bool Order::WriteCustomerData(const QString& folder) const
{
    const QString digest = folder == m_picturesDigestFolder ? m_picturesDigest : QString();
    return CustomerDataFile::writeToFolder(folder, *m_customer, OrderTotal(), CompressPictures, digest);
}

bool Order::CheckPicture(int index, bool& ok)
{
    const Picture* picture = m_pictures->item(index);
    const PictureCheck::Result result = picture
        ? PictureCheck::run(*picture, index, OnMediaRequest, LastError, MissingFile)
        : PictureCheck::Result::Failed;
    if (result == PictureCheck::Result::Failed)
        ok = false;
    return result == PictureCheck::Result::Passed;
}

bool Order::HasFreeSpace(const QString& folder)
{
    if (DiskSpace::HasFreeSpace(folder, m_pictures->totalSize()))
        return true;
    LastError = NoSpace;
    return false;
}

bool Order::Package(const QString& folder)
{
    return OrderPackager(*this).Package(folder);
}

bool Order::WriteSummary(const QString& file, const QString& version) const
{
    return OrderHtmlSummary(*this).write(file, version);
}
