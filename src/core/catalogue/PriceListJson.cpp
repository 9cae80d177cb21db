/*
 * Turns a price list into a JSON object and back, with one table per record type pairing JSON keys
 * with member pointers. The same table drives both directions, so a record's plain fields are
 * named in one place, while nested lists and the list's own scalars are handled by hand in each
 * direction. Writing walks the lists from the outermost record inwards; reading builds each
 * record, links it to its owner, reads its nested lists and then appends it. Reading appends and
 * does not clear, so it needs an empty list, and an exception part-way leaves in that list what
 * was read before it.
 */
#include "catalogue/PriceListJson.h"

#include "catalogue/DesignJson.h"
#include "catalogue/JsonFields.h"
#include "catalogue/SerialDate.h"
#include "catalogue/PriceList.h"

namespace {
// Limit handed to text() for the currency; the font names below are read without an explicit
// limit.
constexpr qint64 CurrencyBytes = 10001;

// The keys are the file format: renaming one changes what is written and what is accepted at once.
// The array behind a namespace-scope initializer_list lives as long as the list itself, so passing
// these tables by value copies no entries and leaves nothing dangling.
const std::initializer_list<JsonField<PhotoSize>> PhotoSizeFields {
    { "id", &PhotoSize::id },
    { "name", &PhotoSize::name },
    { "unit_price", &PhotoSize::unitPrice },
    { "reserved_real", &PhotoSize::reservedReal },
    { "minimum_quantity", &PhotoSize::minimumQuantity },
    { "width_mm", &PhotoSize::widthMm },
    { "height_mm", &PhotoSize::heightMm },
    { "acceptable_dpi", &PhotoSize::acceptableDpi },
    { "good_dpi", &PhotoSize::goodDpi },
    { "reserved", &PhotoSize::reserved },
    { "second_text", &PhotoSize::secondText },
};

const std::initializer_list<JsonField<PosterMedium>> PosterMediaFields {
    { "id", &PosterMedium::id },
    { "name", &PosterMedium::name },
    { "price_per_square_metre", &PosterMedium::pricePerSquareMetre },
    { "reserved_real", &PosterMedium::reservedReal },
    { "minimum_charge", &PosterMedium::minimumCharge },
    { "max_short_side_cm", &PosterMedium::maxShortSideCm },
    { "max_long_side_cm", &PosterMedium::maxLongSideCm },
    { "acceptable_dpi", &PosterMedium::acceptableDpi },
    { "good_dpi", &PosterMedium::goodDpi },
    { "reserved", &PosterMedium::reserved },
};

// Plain fields only. The page layouts and designs of an album type are lists, so albumTypeToJson
// and albumTypesFromJson add them beside this table.
const std::initializer_list<JsonField<AlbumType>> AlbumTypeFields {
    { "id", &AlbumType::id },
    { "name", &AlbumType::name },
    { "page_width", &AlbumType::pageWidth },
    { "page_height", &AlbumType::pageHeight },
    { "minimum_pages", &AlbumType::minimumPages },
    { "maximum_pages", &AlbumType::maximumPages },
    { "acceptable_dpi", &AlbumType::acceptableDpi },
    { "good_dpi", &AlbumType::goodDpi },
    { "reserved", &AlbumType::reserved },
    { "base_price", &AlbumType::basePrice },
    { "price_per_page", &AlbumType::pricePerPage },
    { "reserved_real", &AlbumType::reservedReal },
};

// The places of a layout are not in the table; they travel under "objects", using the next table.
const std::initializer_list<JsonField<PageLayout>> AlbumPageTypeFields {
    { "id", &PageLayout::id },
    { "name", &PageLayout::name },
};

const std::initializer_list<JsonField<LayoutPlace>> AlbumPageObjectFields {
    { "reserved", &LayoutPlace::reserved },
    { "kind", &LayoutPlace::kind },
    { "width", &LayoutPlace::width },
    { "height", &LayoutPlace::height },
    { "top", &LayoutPlace::top },
    { "left", &LayoutPlace::left },
};

const std::initializer_list<JsonField<CalendarType>> CalendarTypeFields {
    { "id", &CalendarType::id },
    { "name", &CalendarType::name },
    { "page_width", &CalendarType::pageWidth },
    { "page_height", &CalendarType::pageHeight },
    { "acceptable_dpi", &CalendarType::acceptableDpi },
    { "good_dpi", &CalendarType::goodDpi },
    { "reserved", &CalendarType::reserved },
    { "price", &CalendarType::price },
    { "reserved_real", &CalendarType::reservedReal },
};

// Landscape and portrait each have their own four numbers, so a page carries both placements, and
// neither is derived from the other.
const std::initializer_list<JsonField<CalendarPageLayout>> CalendarPageFields {
    { "id", &CalendarPageLayout::id },
    { "name", &CalendarPageLayout::name },
    { "landscape_width", &CalendarPageLayout::landscapeWidth },
    { "landscape_height", &CalendarPageLayout::landscapeHeight },
    { "landscape_top", &CalendarPageLayout::landscapeTop },
    { "landscape_left", &CalendarPageLayout::landscapeLeft },
    { "portrait_width", &CalendarPageLayout::portraitWidth },
    { "portrait_height", &CalendarPageLayout::portraitHeight },
    { "portrait_top", &CalendarPageLayout::portraitTop },
    { "portrait_left", &CalendarPageLayout::portraitLeft },
    { "cover", &CalendarPageLayout::cover },
};

const std::initializer_list<JsonField<FeeTable>> TransferFields {
    { "id", &FeeTable::id },
    { "first_limit", &FeeTable::firstLimit },
    { "first_fee", &FeeTable::firstFee },
    { "second_limit", &FeeTable::secondLimit },
    { "second_fee", &FeeTable::secondFee },
    { "third_limit", &FeeTable::thirdLimit },
    { "third_fee", &FeeTable::thirdFee },
};

// transfer_id stays a plain number in both directions; it is not turned into a pointer to a fee
// table here.
const std::initializer_list<JsonField<Transport>> TransportFields {
    { "id", &Transport::id },
    { "short_text", &Transport::shortText },
    { "map_region", &Transport::mapRegion },
    { "detail_line1", &Transport::detailLine1 },
    { "detail_line2", &Transport::detailLine2 },
    { "email", &Transport::email },
    { "link_text", &Transport::linkText },
    { "link_target", &Transport::linkTarget },
    { "title_prefix", &Transport::titlePrefix },
    { "name", &Transport::name },
    { "transfer_id", &Transport::transferId },
    { "needs_address", &Transport::needsAddress },
};

const std::initializer_list<JsonField<Endpoint>> UpdateFields {
    { "id", &Endpoint::id },
    { "name", &Endpoint::name },
    { "host", &Endpoint::host },
    { "remote_path", &Endpoint::remotePath },
    { "user", &Endpoint::user },
    { "password", &Endpoint::password },
    { "port", &Endpoint::port },
    { "reserved", &Endpoint::reserved },
};

// Keeps the order of the list, which is the order recordsFromJson restores. An empty list gives an
// empty array, so the key is still present in the output.
template <typename T>
QJsonArray recordsToJson(const std::vector<std::unique_ptr<T>>& list, std::initializer_list<JsonField<T>> table)
{
    QJsonArray array;
    for (const auto& item : list) {
        QJsonObject json;
        JsonFields::write(json, *item, table);
        array.append(json);
    }
    return array;
}

// The false asks DesignJson for the form without images, which keeps a dump with many designs
// small.
template <typename Design>
QJsonArray designsToJson(const std::vector<std::unique_ptr<Design>>& designs)
{
    QJsonArray array;
    for (const auto& design : designs)
        array.append(DesignJson::toJson(*design, false));
    return array;
}

// Nests three levels: the type, its layouts under "page_types" and their places under "objects".
// Layouts need their own loop because recordsToJson writes table fields and has no hook for a
// nested list.
QJsonObject albumTypeToJson(const AlbumType& type, bool withDesigns)
{
    QJsonObject json;
    JsonFields::write(json, type, AlbumTypeFields);
    QJsonArray pageLayouts;
    for (const auto& pageLayout : type.pageLayouts) {
        QJsonObject page;
        JsonFields::write(page, *pageLayout, AlbumPageTypeFields);
        page.insert(QStringLiteral("objects"), recordsToJson(pageLayout->places, AlbumPageObjectFields));
        pageLayouts.append(page);
    }
    json.insert(QStringLiteral("page_types"), pageLayouts);
    // Without designs the key is left out altogether, so a missing "templates" means not asked
    // for, while an empty array means that the type has none.
    if (withDesigns)
        json.insert(QStringLiteral("templates"), designsToJson(type.designs));
    return json;
}

// One level shallower than an album type: a calendar page has no nested list, so recordsToJson can
// write the pages directly.
QJsonObject calendarTypeToJson(const CalendarType& type, bool withDesigns)
{
    QJsonObject json;
    JsonFields::write(json, type, CalendarTypeFields);
    json.insert(QStringLiteral("pages"), recordsToJson(type.pages, CalendarPageFields));
    if (withDesigns)
        json.insert(QStringLiteral("templates"), designsToJson(type.designs));
    return json;
}

// Reads the array `key` into `list`, one object per element; `init` links
// each new object to its owner and reads its nested lists.
template <typename T, typename Init>
void recordsFromJson(JsonFields& fields, const QString& key, std::vector<std::unique_ptr<T>>& list,
                     std::initializer_list<JsonField<T>> table, Init init)
{
    // The record is appended last, so an exception from its fields or from init drops that record
    // whole and leaves the earlier ones in place. Pointers to it taken inside init stay valid
    // afterwards, because the unique_ptr moves into the vector while the object stays where it is
    // on the heap.
    fields.forEach(key, [&](JsonFields& element) {
        auto item = std::make_unique<T>();
        element.read(*item, table);
        init(*item, element);
        list.push_back(std::move(item));
    });
}

// Each nested call runs inside the init of the level above, so the owner already exists when its
// children store its address: list, then type, then layout, then place.
void albumTypesFromJson(JsonFields& fields, PriceList& list)
{
    recordsFromJson(fields, QStringLiteral("album_types"), list.albumTypes, AlbumTypeFields,
                    [&list](AlbumType& type, JsonFields& element) {
        type.owner = &list;
        // Designs appear in a dump but are not built from it. Naming the key here lets the output
        // of toJson with designs be given back to fromJson; the designs themselves are dropped.
        element.ignore(QStringLiteral("templates"));
        recordsFromJson(element, QStringLiteral("page_types"), type.pageLayouts, AlbumPageTypeFields,
                        [&type](PageLayout& pageLayout, JsonFields& page) {
            pageLayout.owner = &type;
            recordsFromJson(page, QStringLiteral("objects"), pageLayout.places, AlbumPageObjectFields,
                            [&pageLayout](LayoutPlace& object, JsonFields&) { object.pageLayout = &pageLayout; });
        });
    });
}

// Follows the same pattern as the album types, with pages as the innermost level, so their init
// has just the owner to set.
void calendarTypesFromJson(JsonFields& fields, PriceList& list)
{
    recordsFromJson(fields, QStringLiteral("calendar_types"), list.calendarTypes, CalendarTypeFields,
                    [&list](CalendarType& type, JsonFields& element) {
        type.owner = &list;
        element.ignore(QStringLiteral("templates"));
        recordsFromJson(element, QStringLiteral("pages"), type.pages, CalendarPageFields,
                        [&type](CalendarPageLayout& page, JsonFields&) { page.owner = &type; });
    });
}

// Chooses between the two forms of the expiry that toJson writes. The serial number wins when both
// are present, so in a dumped file a change to expiry_date alone has no effect until
// expiry_date_serial is changed or removed. With neither, the result is 0.
double expiryFromJson(JsonFields& fields)
{
    const QString isoKey = QStringLiteral("expiry_date");
    const QString iso = fields.text(isoKey, 64);
    if (fields.has(QStringLiteral("expiry_date_serial")))
        return fields.real(QStringLiteral("expiry_date_serial"));
    if (iso.isEmpty())
        return 0;
    // Converts to days since 1899-12-30, so 2027-12-31T00:00:00 becomes 46752.
    const std::optional<double> serial = SerialDate::fromIso(iso);
    // The dereference below relies on fail() throwing, since an empty optional has no value to
    // read.
    if (!serial)
        fields.fail(isoKey, QStringLiteral("expected an ISO date such as 2027-12-31T00:00:00"));
    return *serial;
}
}

// Keys that fromJson reads must keep matching the ones inserted here. The order of the inserts
// does not matter, as QJsonObject keeps its keys sorted.
QJsonObject PriceListJson::toJson(const PriceList& list, bool withDesigns)
{
    QJsonObject json;
    json.insert(QStringLiteral("reserved_real"), JsonFields::number(list.reservedReal));
    json.insert(QStringLiteral("minimum_order_price"), JsonFields::number(list.minimumOrderPrice));
    json.insert(QStringLiteral("default_photo_size_id"), list.defaultPhotoSizeId);
    json.insert(QStringLiteral("currency"), list.currency);
    // The ISO text is for people to read; the serial number beside it carries the stored double
    // itself, and is what expiryFromJson prefers.
    json.insert(QStringLiteral("expiry_date"), SerialDate::toIso(list.expiryDate));
    json.insert(QStringLiteral("expiry_date_serial"), JsonFields::number(list.expiryDate));
    // Written raw, not as roundingPosition(), so the bytes above the lowest one survive. A stored
    // 254 is written as 254, although its low byte 0xFE means position -2, that is, rounding to
    // 0.01.
    json.insert(QStringLiteral("price_rounding"), list.priceRounding);
    json.insert(QStringLiteral("photo_sizes"), recordsToJson(list.photoSizes, PhotoSizeFields));
    json.insert(QStringLiteral("poster_media"), recordsToJson(list.posterMedia, PosterMediaFields));
    QJsonArray albums;
    for (const auto& type : list.albumTypes)
        albums.append(albumTypeToJson(*type, withDesigns));
    json.insert(QStringLiteral("album_types"), albums);
    QJsonArray calendars;
    for (const auto& type : list.calendarTypes)
        calendars.append(calendarTypeToJson(*type, withDesigns));
    json.insert(QStringLiteral("calendar_types"), calendars);
    json.insert(QStringLiteral("transfers"), recordsToJson(list.transfers, TransferFields));
    json.insert(QStringLiteral("transports"), recordsToJson(list.transports, TransportFields));
    json.insert(QStringLiteral("updates"), recordsToJson(list.updates, UpdateFields));
    json.insert(QStringLiteral("fonts"), QJsonArray::fromStringList(list.fontNames));
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
    json.insert(QStringLiteral("price_list_document"), QString::fromLatin1(list.priceListDocument.toBase64()));
    json.insert(QStringLiteral("info_document"), QString::fromLatin1(list.infoDocument.toBase64()));
    return json;
}

// Assigns straight into the list as it goes, so after an exception the caller holds a partly
// filled list and should discard it.
void PriceListJson::fromJson(const QJsonObject& json, const QString& baseFolder, PriceList& list)
{
    JsonFields fields(json, {}, QDir(baseFolder));
    list.reservedReal = fields.real(QStringLiteral("reserved_real"));
    list.minimumOrderPrice = fields.real(QStringLiteral("minimum_order_price"));
    list.defaultPhotoSizeId = fields.int32(QStringLiteral("default_photo_size_id"));
    list.currency = fields.text(QStringLiteral("currency"), CurrencyBytes);
    if (list.currency.contains(QChar(0)))
        fields.fail(QStringLiteral("currency"), QStringLiteral("text holds a zero character"));
    list.expiryDate = expiryFromJson(fields);
    list.priceRounding = fields.int32(QStringLiteral("price_rounding"));
    // Two init hooks for records without nested lists. Photo sizes, poster media and transports
    // get a pointer back to the list, which must therefore outlive them; fee tables and endpoints
    // get no such link.
    const auto own = [&list](auto& item, JsonFields&) { item.owner = &list; };
    const auto plain = [](auto&, JsonFields&) {};
    recordsFromJson(fields, QStringLiteral("photo_sizes"), list.photoSizes, PhotoSizeFields, own);
    recordsFromJson(fields, QStringLiteral("poster_media"), list.posterMedia, PosterMediaFields, own);
    albumTypesFromJson(fields, list);
    calendarTypesFromJson(fields, list);
    recordsFromJson(fields, QStringLiteral("transfers"), list.transfers, TransferFields, plain);
    recordsFromJson(fields, QStringLiteral("transports"), list.transports, TransportFields, own);
    recordsFromJson(fields, QStringLiteral("updates"), list.updates, UpdateFields, plain);
    const QJsonArray fonts = fields.array(QStringLiteral("fonts"));
    // Fonts are bare strings, not objects, so each one is wrapped in a one-key object to pass
    // through the same text() reading as other fields. The key carries the index: a bad third font
    // is reported as "fonts[2]".
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QString key = QStringLiteral("fonts[%1]").arg(i);
        JsonFields element(QJsonObject { { key, fonts[i] } }, {}, QDir(baseFolder));
        list.fontNames.append(element.text(key));
    }
    list.priceListDocument = fields.blob(QStringLiteral("price_list_document"));
    list.infoDocument = fields.blob(QStringLiteral("info_document"));
    // Closes the reading after the top-level keys have been asked for, so a read for a new key
    // belongs above this call.
    fields.finish();
}
