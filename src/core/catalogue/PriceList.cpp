/*
 * Loads a price list from a tagged container into lists of owned objects, finds entries by id or
 * name, and attaches designs that come from separate files. loadFromFile() unpacks the file for
 * loadFromContainer(), which checks the header and then reads scalars, lists and two documents.
 * All list readers draw on one budget of records, and a count is checked before its objects are
 * built. Designs have to be loaded after the price list, because each is hung on the type whose id
 * it names, and loading a price list again drops the types together with their designs.
 */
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
// A linear search that returns the first match if ids repeat, and null if there is none. The list
// keeps ownership, so the pointer is good only until the entry is removed.
template <typename T>
T* findById(const std::vector<std::unique_ptr<T>>& list, qint32 id)
{
    for (const auto& item : list)
        if (item->id == id)
            return item.get();
    return nullptr;
}
}

// Empties the lists only; the scalar fields and the two documents keep their values. Pointers
// obtained earlier from the find methods dangle afterwards.
void PriceList::clear()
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

Endpoint* PriceList::findUpdate(const QString& name) const
{
    // Case is ignored, so "Upload" is found as "upload"; the first match wins.
    for (const auto& update : updates)
        if (update->name.compare(name, Qt::CaseInsensitive) == 0)
            return update.get();
    return nullptr;
}

Effect* PriceList::addEffect(qint32 id, const QString& name, double percent, double fixed)
{
    auto effect = std::make_unique<Effect>();
    effect->id = id;
    effect->name = name;
    effect->percent = percent;
    effect->fixed = fixed;
    effects.push_back(std::move(effect));
    // Stays valid while the list grows, because the vector moves the owning pointers and not the
    // effects themselves.
    return effects.back().get();
}

void PriceList::addBuiltInEffects(const QString& none, const QString& grayscale, const QString& sepia)
{
    // List order differs from the ids: position 1 holds id 2. Look effects up with findEffect(),
    // not by index. A second call would append the three again.
    addEffect(0, none, 0, 0);
    addEffect(2, grayscale, 0, 0);
    addEffect(1, sepia, 0, 0);
}

void PriceList::deleteAlbumType(int index)
{
    // An index outside the list is ignored. Removing an entry moves the later ones down by one.
    if (index >= 0 && index < static_cast<int>(albumTypes.size()))
        albumTypes.erase(albumTypes.begin() + index);
}

void PriceList::deleteCalendarType(int index)
{
    if (index >= 0 && index < static_cast<int>(calendarTypes.size()))
        calendarTypes.erase(calendarTypes.begin() + index);
}

void PriceList::pruneTypesWithoutDesigns()
{
    // Runs from the end because erasing shifts only later entries: with types 1 and 2 of three
    // empty, 2 goes first and index 1 still names the right one. Call it after the designs are
    // loaded; before that, no type has any and all would be removed.
    for (int i = static_cast<int>(albumTypes.size()) - 1; i >= 0; --i)
        if (albumTypes[i]->designs.empty())
            deleteAlbumType(i);
    for (int i = static_cast<int>(calendarTypes.size()) - 1; i >= 0; --i)
        if (calendarTypes[i]->designs.empty())
            deleteCalendarType(i);
}

namespace {
constexpr qint64 CurrencyLimit = 10001;
// Entries of any one list (photo sizes, the page layouts of an album type,
// the places of a page...): a real price list holds at most a few hundred.
constexpr qint32 MaxListEntries = 10000;
// Records of all lists together, nested ones included: far above a real
// price list, low enough that a hostile one of small records cannot build
// millions of objects within the inflated size.
constexpr qint64 MaxRecords = 100000;

// Counts `count` records against the list and the whole-file limits before
// any of them is built.
void takeRecords(qint64& recordsLeft, qint32 count)
{
    // Both limits are tested before the budget is reduced, and a count equal to a limit passes.
    // From a budget of 100000, a list of 10000 leaves 90000 for the rest of the file.
    if (count > MaxListEntries)
        throw FormatError("a list of the price list holds more than " + std::to_string(MaxListEntries) + " entries");
    if (count > recordsLeft)
        throw FormatError("the price list holds more than " + std::to_string(MaxRecords) + " records");
    recordsLeft -= count;
}

double readDoubleTag(TaggedContainer& container, qint16 tag)
{
    // A negative result means the tag is absent. Otherwise the seek has placed the reader at the
    // value, so the read has to follow directly.
    return container.seekTag(tag) < 0 ? 0.0 : container.reader().readDouble();
}

qint32 readInt32Tag(TaggedContainer& container, qint16 tag)
{
    return container.seekTag(tag) < 0 ? 0 : container.reader().readInt32();
}

QString readCurrency(TaggedContainer& container)
{
    // The number that seekTag() returns is used as a byte length here, while seekList() takes it
    // as a count of records.
    const qint32 size = container.seekTag(3);
    if (size < 1)
        return {};
    // The read is capped at CurrencyLimit bytes, and the text ends at the first zero byte, if
    // there is one: "EUR", a zero and more bytes give "EUR".
    QByteArray text = container.reader().readBytes(qMin<qint64>(size, CurrencyLimit));
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return Cp1250::decode(text);
}

QByteArray readBlobTag(TaggedContainer& container, qint16 tag)
{
    const qint32 size = container.seekTag(tag);
    return size < 1 ? QByteArray() : container.reader().readBytes(size);
}

// Positions at a list tag and checks that `count` records of at least
// `minimumSize` bytes fit the rest of the data and the record limits; 0 for
// an absent tag or a count below 1.
qint32 seekList(TaggedContainer& container, qint16 tag, qint64 minimumSize, qint64& recordsLeft)
{
    const qint32 count = container.seekTag(tag);
    if (count < 1)
        return 0;
    // Checks the count against the data left first, then against the budget. Both come before the
    // caller reserves memory, so a damaged count cannot cause a huge allocation.
    container.reader().requireRecords(count, minimumSize);
    takeRecords(recordsLeft, count);
    return count;
}

// Appends `count` fixed records to `list`, one object each, in file order.
template <typename T, typename Init>
void readRecords(ByteReader& in, std::vector<std::unique_ptr<T>>& list, qint32 count, Init init)
{
    // Relies on `count` having passed seekList() or readCount(), as it reserves memory for it at
    // once.
    list.reserve(list.size() + static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<T>();
        init(*item);
        PriceListRecords::read(in, *item);
        // Appended only after a complete read; if read() throws, the unfinished object is freed
        // and never enters the list.
        list.push_back(std::move(item));
    }
}

// Reads an Int32 count of the records that follow, each at least
// `minimumSize` bytes, within the record limits; 0 when below 1.
qint32 readCount(ByteReader& in, qint64 minimumSize, qint64& recordsLeft)
{
    // Unlike seekList(), this takes the count from the current position, as nested lists have no
    // tag and follow their parent record directly.
    const qint32 count = in.readInt32();
    if (count < 1)
        return 0;
    in.requireRecords(count, minimumSize);
    takeRecords(recordsLeft, count);
    return count;
}
}

bool PriceList::loadFromFile(const QString& fileName, QString* error)
{
    // Clears before the file is read, so an unreadable file also leaves the lists empty.
    // loadFromContainer() clears again because it can be called on its own.
    clear();
    const std::optional<QByteArray> container = CatalogueFile::read(fileName, error, CatalogueFile::PriceListInflateLimit);
    return container && loadFromContainer(*container, error);
}

bool PriceList::loadFromContainer(const QByteArray& data, QString* error)
{
    clear();
    // The container is constructed inside the try block, so a FormatError from it is reported like
    // any other. After a failure part way, the lists hold the entries read up to then.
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
    } catch (const FormatError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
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
    // Entries of photo sizes, poster media and transports point back to this price list; fee
    // tables and endpoints have no owner field and take the empty initialiser.
    const auto own = [this](auto& item) { item.owner = this; };
    const auto plain = [](auto&) {};
    qint64 recordsLeft = MaxRecords;
    // seekList() is an argument, so it has moved the shared reader to the first record before
    // readRecords() starts. `in` refers to that same reader.
    readRecords(in, photoSizes, seekList(container, 6, PhotoSizeSize, recordsLeft), own);
    readRecords(in, posterMedia, seekList(container, 7, PosterMediaSize, recordsLeft), own);
    readAlbumTypes(container, recordsLeft);
    readCalendarTypes(container, recordsLeft);
    readRecords(in, transfers, seekList(container, 10, TransferSize, recordsLeft), plain);
    readRecords(in, transports, seekList(container, 11, TransportSize, recordsLeft), own);
    readRecords(in, updates, seekList(container, 12, UpdateSize, recordsLeft), plain);
    const qint32 fonts = seekList(container, 13, FontNameSize, recordsLeft);
    for (qint32 i = 0; i < fonts; ++i)
        fontNames.append(in.readShortString());
}

void PriceList::readAlbumTypes(TaggedContainer& container, qint64& recordsLeft)
{
    using namespace PriceListRecords;
    ByteReader& in = container.reader();
    // The 4 extra bytes are the Int32 count of page layouts that follows each album type even when
    // it has none, so they belong to the smallest possible record.
    const qint32 count = seekList(container, 8, AlbumTypeSize + 4, recordsLeft);
    albumTypes.reserve(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        albumTypes.push_back(std::make_unique<AlbumType>());
        // The reference stays good because the object lives on the heap; the owner pointers set
        // below depend on that fixed address too.
        AlbumType& type = *albumTypes.back();
        type.owner = this;
        read(in, type);
        // The data is nested: a type, its layout count, then each layout with its own place count
        // and places. One type with two layouts of three places each takes 1 + 2 + 6 = 9 records
        // from the budget.
        const qint32 pageLayouts = readCount(in, AlbumPageTypeSize + 4, recordsLeft);
        type.pageLayouts.reserve(static_cast<size_t>(pageLayouts));
        for (qint32 p = 0; p < pageLayouts; ++p) {
            type.pageLayouts.push_back(std::make_unique<PageLayout>());
            PageLayout& pageLayout = *type.pageLayouts.back();
            pageLayout.owner = &type;
            read(in, pageLayout);
            readRecords(in, pageLayout.places, readCount(in, AlbumPageObjectSize, recordsLeft),
                        [&pageLayout](LayoutPlace& object) { object.pageLayout = &pageLayout; });
        }
    }
}

void PriceList::readCalendarTypes(TaggedContainer& container, qint64& recordsLeft)
{
    using namespace PriceListRecords;
    ByteReader& in = container.reader();
    // Again 4 bytes more than the fixed record, for the page count behind each type. Pages hold no
    // nested list, so their minimum needs no such addition.
    const qint32 count = seekList(container, 9, CalendarTypeSize + 4, recordsLeft);
    calendarTypes.reserve(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        calendarTypes.push_back(std::make_unique<CalendarType>());
        CalendarType& type = *calendarTypes.back();
        type.owner = this;
        read(in, type);
        readRecords(in, type.pages, readCount(in, CalendarPageSize, recordsLeft),
                    [&type](CalendarPageLayout& page) { page.owner = &type; });
    }
}

bool PriceList::loadAlbumDesigns(const QString& folder)
{
    // Each file's result is dropped, so a damaged design does not stop the others, and an empty
    // folder also gives true.
    for (const QString& name : designFiles(folder, QStringLiteral("*.zqat")))
        loadAlbumDesign(QDir(folder).filePath(name));
    return true;
}

bool PriceList::loadCalendarDesigns(const QString& folder)
{
    for (const QString& name : designFiles(folder, QStringLiteral("*.zqct")))
        loadCalendarDesign(QDir(folder).filePath(name));
    return true;
}

bool PriceList::loadAlbumDesign(const QString& fileName)
{
    // Passes no error text, so the caller learns only that the design failed, not why.
    const std::optional<QByteArray> container = CatalogueFile::read(fileName, nullptr, CatalogueFile::DesignInflateLimit);
    return container && loadAlbumDesign(*container);
}

bool PriceList::loadCalendarDesign(const QString& fileName)
{
    const std::optional<QByteArray> container = CatalogueFile::read(fileName, nullptr, CatalogueFile::DesignInflateLimit);
    return container && loadCalendarDesign(*container);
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
            // Set before the move, since `design` is null afterwards. If no type matches, the
            // parsed design is freed at the end of the block.
            design->owner = type;
            type->designs.push_back(std::move(design));
        }
        return true;
    } catch (const FormatError&) {
        return false;
    }
}
}

bool PriceList::loadAlbumDesign(const QByteArray& container)
{
    return attachDesign(&AlbumDesignFile::parse, container,
                        [this](const AlbumDesign& d) { return findAlbumType(d.albumTypeId); });
}

bool PriceList::loadCalendarDesign(const QByteArray& container)
{
    return attachDesign(&CalendarDesignFile::parse, container,
                        [this](const CalendarDesign& d) { return findCalendarType(d.calendarTypeId); });
}

QStringList PriceList::designFiles(const QString& folder, const QString& pattern)
{
    // Sorted by name, so designs are attached in the same order on every run; a folder that does
    // not exist gives an empty list.
    return QDir(folder).entryList({ pattern }, QDir::Files | QDir::Readable, QDir::Name);
}
