#include "catalogue/PriceList.h"

#include "catalogue/AlbumDesignFile.h"
#include "catalogue/CalendarDesignFile.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/PriceListRecords.h"
#include "catalogue/TaggedContainer.h"
#include "io/Cp1250.h"
#include "io/FormatError.h"

#include <QDir>

namespace {
template <typename T>
T* findById(const std::vector<std::unique_ptr<T>>& list, qint32 id)
{
    for (const auto& item : list)
        if (item->id == id)
            return item.get();
    return nullptr;
}
}

void PriceList::Clear()
{
    photoSizes.clear();
    posterMedia.clear();
    effects.clear();
    albumTypes.clear();
    calendarTypes.clear();
    transfers.clear();
    transports.clear();
    updates.clear();
    fontNames.clear();
}

PhotoSize* PriceList::findPhotoSize(qint32 id) const { return findById(photoSizes, id); }
PosterMedium* PriceList::findPosterMedia(qint32 id) const { return findById(posterMedia, id); }
Effect* PriceList::findEffect(qint32 id) const { return findById(effects, id); }
AlbumType* PriceList::findAlbumType(qint32 id) const { return findById(albumTypes, id); }
CalendarType* PriceList::findCalendarType(qint32 id) const { return findById(calendarTypes, id); }
Transport* PriceList::findTransport(qint32 id) const { return findById(transports, id); }
FeeTable* PriceList::findTransfer(qint32 id) const { return findById(transfers, id); }

Endpoint* PriceList::FindUpdate(const QString& name) const
{
    for (const auto& update : updates)
        if (update->name.compare(name, Qt::CaseInsensitive) == 0)
            return update.get();
    return nullptr;
}

Effect* PriceList::AddEffect(qint32 id, const QString& name, double percent, double fixed)
{
    auto effect = std::make_unique<Effect>();
    effect->id = id;
    effect->name = name;
    effect->percent = percent;
    effect->fixed = fixed;
    effects.push_back(std::move(effect));
    return effects.back().get();
}

void PriceList::addBuiltInEffects(const QString& none, const QString& grayscale, const QString& sepia)
{
    AddEffect(0, none, 0, 0);
    AddEffect(2, grayscale, 0, 0);
    AddEffect(1, sepia, 0, 0);
}

void PriceList::DeleteAlbumType(int index)
{
    if (index >= 0 && index < static_cast<int>(albumTypes.size()))
        albumTypes.erase(albumTypes.begin() + index);
}

void PriceList::DeleteCalendarType(int index)
{
    if (index >= 0 && index < static_cast<int>(calendarTypes.size()))
        calendarTypes.erase(calendarTypes.begin() + index);
}

void PriceList::pruneTypesWithoutTemplates()
{
    for (int i = static_cast<int>(albumTypes.size()) - 1; i >= 0; --i)
        if (albumTypes[i]->templates.empty())
            DeleteAlbumType(i);
    for (int i = static_cast<int>(calendarTypes.size()) - 1; i >= 0; --i)
        if (calendarTypes[i]->templates.empty())
            DeleteCalendarType(i);
}

namespace {
constexpr qint64 CurrencyLimit = 10001;

double readDoubleTag(TaggedContainer& container, qint16 tag)
{
    return container.SeekTag(tag) < 0 ? 0.0 : container.reader().readDouble();
}

qint32 readInt32Tag(TaggedContainer& container, qint16 tag)
{
    return container.SeekTag(tag) < 0 ? 0 : container.reader().readInt32();
}

QString readCurrency(TaggedContainer& container)
{
    const qint32 size = container.SeekTag(3);
    if (size < 1)
        return {};
    QByteArray text = container.reader().readBytes(qMin<qint64>(size, CurrencyLimit));
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return Cp1250::decode(text);
}

QByteArray readBlobTag(TaggedContainer& container, qint16 tag)
{
    const qint32 size = container.SeekTag(tag);
    return size < 1 ? QByteArray() : container.reader().readBytes(size);
}

// Positions at a list tag and checks that `count` records of at least
// `minimumSize` bytes fit the rest of the data; 0 for an absent tag or a
// count below 1.
qint32 seekList(TaggedContainer& container, qint16 tag, qint64 minimumSize)
{
    const qint32 count = container.SeekTag(tag);
    if (count < 1)
        return 0;
    container.reader().requireRecords(count, minimumSize);
    return count;
}

// Appends `count` fixed records to `list`, one object each, in file order.
template <typename T, typename Init>
void readRecords(ByteReader& in, std::vector<std::unique_ptr<T>>& list, qint32 count, Init init)
{
    list.reserve(list.size() + static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<T>();
        init(*item);
        PriceListRecords::read(in, *item);
        list.push_back(std::move(item));
    }
}

// Reads an Int32 count of the records that follow, each at least
// `minimumSize` bytes; 0 when below 1.
qint32 readCount(ByteReader& in, qint64 minimumSize)
{
    const qint32 count = in.readInt32();
    if (count < 1)
        return 0;
    in.requireRecords(count, minimumSize);
    return count;
}
}

bool PriceList::LoadFromFile(const QString& fileName)
{
    Clear();
    const std::optional<QByteArray> container = CatalogueFile::read(fileName);
    return container && loadFromContainer(*container);
}

bool PriceList::loadFromContainer(const QByteArray& data)
{
    Clear();
    try {
        TaggedContainer container(data);
        if (container.magic() != "ZQ")
            throw FormatError("not a price list");
        if (container.version() != "30")
            throw FormatError("unsupported price list version");
        container.requireDirectory();
        readScalars(container);
        readLists(container);
        priceListDocument = readBlobTag(container, 999);
        infoDocument = readBlobTag(container, 998);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

void PriceList::readScalars(TaggedContainer& container)
{
    reservedReal = readDoubleTag(container, 0);
    minimumOrderPrice = readDoubleTag(container, 1);
    defaultPhotoSizeId = readInt32Tag(container, 2);
    currency = readCurrency(container);
    expiryDate = readDoubleTag(container, 4);
    priceRounding = readInt32Tag(container, 5);
}

void PriceList::readLists(TaggedContainer& container)
{
    using namespace PriceListRecords;
    ByteReader& in = container.reader();
    const auto own = [this](auto& item) { item.owner = this; };
    const auto plain = [](auto&) {};
    readRecords(in, photoSizes, seekList(container, 6, PhotoSizeSize), own);
    readRecords(in, posterMedia, seekList(container, 7, PosterMediaSize), own);
    readAlbumTypes(container);
    readCalendarTypes(container);
    readRecords(in, transfers, seekList(container, 10, TransferSize), plain);
    readRecords(in, transports, seekList(container, 11, TransportSize), own);
    readRecords(in, updates, seekList(container, 12, UpdateSize), plain);
    const qint32 fonts = seekList(container, 13, FontNameSize);
    for (qint32 i = 0; i < fonts; ++i)
        fontNames.append(in.readShortString());
}

void PriceList::readAlbumTypes(TaggedContainer& container)
{
    using namespace PriceListRecords;
    ByteReader& in = container.reader();
    const qint32 count = seekList(container, 8, AlbumTypeSize + 4);
    albumTypes.reserve(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        albumTypes.push_back(std::make_unique<AlbumType>());
        AlbumType& type = *albumTypes.back();
        type.owner = this;
        read(in, type);
        const qint32 pageTypes = readCount(in, AlbumPageTypeSize + 4);
        type.pageTypes.reserve(static_cast<size_t>(pageTypes));
        for (qint32 p = 0; p < pageTypes; ++p) {
            type.pageTypes.push_back(std::make_unique<PageLayout>());
            PageLayout& pageType = *type.pageTypes.back();
            pageType.owner = &type;
            read(in, pageType);
            readRecords(in, pageType.objects, readCount(in, AlbumPageObjectSize),
                        [&pageType](LayoutPlace& object) { object.pageType = &pageType; });
        }
    }
}

void PriceList::readCalendarTypes(TaggedContainer& container)
{
    using namespace PriceListRecords;
    ByteReader& in = container.reader();
    const qint32 count = seekList(container, 9, CalendarTypeSize + 4);
    calendarTypes.reserve(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        calendarTypes.push_back(std::make_unique<CalendarType>());
        CalendarType& type = *calendarTypes.back();
        type.owner = this;
        read(in, type);
        readRecords(in, type.pages, readCount(in, CalendarPageSize),
                    [&type](CalendarPageLayout& page) { page.owner = &type; });
    }
}

bool PriceList::LoadAlbumTemplates(const QString& folder)
{
    for (const QString& name : designFiles(folder, QStringLiteral("*.zqat")))
        LoadAlbumTemplate(QDir(folder).filePath(name));
    return true;
}

bool PriceList::LoadCalendarTemplates(const QString& folder)
{
    for (const QString& name : designFiles(folder, QStringLiteral("*.zqct")))
        LoadCalendarTemplate(QDir(folder).filePath(name));
    return true;
}

bool PriceList::LoadAlbumTemplate(const QString& fileName)
{
    const std::optional<QByteArray> container = CatalogueFile::read(fileName);
    return container && loadAlbumTemplate(*container);
}

bool PriceList::LoadCalendarTemplate(const QString& fileName)
{
    const std::optional<QByteArray> container = CatalogueFile::read(fileName);
    return container && loadCalendarTemplate(*container);
}

namespace {
// Parses one design and appends it to the type `findType` names; a design of
// an unknown type is ignored with success, a damaged one fails.
template <typename Design, typename FindType>
bool attachDesign(Design (*parse)(const QByteArray&), const QByteArray& container, FindType findType)
{
    try {
        auto design = std::make_unique<Design>(parse(container));
        if (auto* type = findType(*design)) {
            design->owner = type;
            type->templates.push_back(std::move(design));
        }
        return true;
    } catch (const FormatError&) {
        return false;
    }
}
}

bool PriceList::loadAlbumTemplate(const QByteArray& container)
{
    return attachDesign(&AlbumDesignFile::parse, container,
                        [this](const AlbumDesign& d) { return findAlbumType(d.albumTypeId); });
}

bool PriceList::loadCalendarTemplate(const QByteArray& container)
{
    return attachDesign(&CalendarDesignFile::parse, container,
                        [this](const CalendarDesign& d) { return findCalendarType(d.calendarTypeId); });
}

QStringList PriceList::designFiles(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({ pattern }, QDir::Files | QDir::Readable, QDir::Name);
}
