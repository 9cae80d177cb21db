#include "catalogue/PriceListJson.h"

#include "catalogue/DesignJson.h"
#include "catalogue/JsonFields.h"
#include "catalogue/SerialDate.h"
#include "catalogue/TzqPriceList.h"

namespace {
constexpr qint64 CurrencyBytes = 10001;

const std::initializer_list<JsonField<TzqPhotoSize>> PhotoSizeFields {
    { "id", &TzqPhotoSize::id },
    { "name", &TzqPhotoSize::name },
    { "unit_price", &TzqPhotoSize::unitPrice },
    { "reserved_real", &TzqPhotoSize::reservedReal },
    { "minimum_quantity", &TzqPhotoSize::minimumQuantity },
    { "width_mm", &TzqPhotoSize::widthMm },
    { "height_mm", &TzqPhotoSize::heightMm },
    { "acceptable_dpi", &TzqPhotoSize::acceptableDpi },
    { "good_dpi", &TzqPhotoSize::goodDpi },
    { "reserved", &TzqPhotoSize::reserved },
    { "second_text", &TzqPhotoSize::secondText },
};

const std::initializer_list<JsonField<TzqPosterMedia>> PosterMediaFields {
    { "id", &TzqPosterMedia::id },
    { "name", &TzqPosterMedia::name },
    { "price_per_square_metre", &TzqPosterMedia::pricePerSquareMetre },
    { "reserved_real", &TzqPosterMedia::reservedReal },
    { "minimum_charge", &TzqPosterMedia::minimumCharge },
    { "max_short_side_cm", &TzqPosterMedia::maxShortSideCm },
    { "max_long_side_cm", &TzqPosterMedia::maxLongSideCm },
    { "acceptable_dpi", &TzqPosterMedia::acceptableDpi },
    { "good_dpi", &TzqPosterMedia::goodDpi },
    { "reserved", &TzqPosterMedia::reserved },
};

const std::initializer_list<JsonField<TzqAlbumType>> AlbumTypeFields {
    { "id", &TzqAlbumType::id },
    { "name", &TzqAlbumType::name },
    { "page_width", &TzqAlbumType::pageWidth },
    { "page_height", &TzqAlbumType::pageHeight },
    { "minimum_pages", &TzqAlbumType::minimumPages },
    { "maximum_pages", &TzqAlbumType::maximumPages },
    { "acceptable_dpi", &TzqAlbumType::acceptableDpi },
    { "good_dpi", &TzqAlbumType::goodDpi },
    { "reserved", &TzqAlbumType::reserved },
    { "base_price", &TzqAlbumType::basePrice },
    { "price_per_page", &TzqAlbumType::pricePerPage },
    { "reserved_real", &TzqAlbumType::reservedReal },
};

const std::initializer_list<JsonField<TzqAlbumPageType>> AlbumPageTypeFields {
    { "id", &TzqAlbumPageType::id },
    { "name", &TzqAlbumPageType::name },
};

const std::initializer_list<JsonField<TzqAlbumPageObject>> AlbumPageObjectFields {
    { "reserved", &TzqAlbumPageObject::reserved },
    { "kind", &TzqAlbumPageObject::kind },
    { "width", &TzqAlbumPageObject::width },
    { "height", &TzqAlbumPageObject::height },
    { "top", &TzqAlbumPageObject::top },
    { "left", &TzqAlbumPageObject::left },
};

const std::initializer_list<JsonField<TzqCalendarType>> CalendarTypeFields {
    { "id", &TzqCalendarType::id },
    { "name", &TzqCalendarType::name },
    { "page_width", &TzqCalendarType::pageWidth },
    { "page_height", &TzqCalendarType::pageHeight },
    { "acceptable_dpi", &TzqCalendarType::acceptableDpi },
    { "good_dpi", &TzqCalendarType::goodDpi },
    { "reserved", &TzqCalendarType::reserved },
    { "price", &TzqCalendarType::price },
    { "reserved_real", &TzqCalendarType::reservedReal },
};

const std::initializer_list<JsonField<TzqCalendarPage>> CalendarPageFields {
    { "id", &TzqCalendarPage::id },
    { "name", &TzqCalendarPage::name },
    { "landscape_width", &TzqCalendarPage::landscapeWidth },
    { "landscape_height", &TzqCalendarPage::landscapeHeight },
    { "landscape_top", &TzqCalendarPage::landscapeTop },
    { "landscape_left", &TzqCalendarPage::landscapeLeft },
    { "portrait_width", &TzqCalendarPage::portraitWidth },
    { "portrait_height", &TzqCalendarPage::portraitHeight },
    { "portrait_top", &TzqCalendarPage::portraitTop },
    { "portrait_left", &TzqCalendarPage::portraitLeft },
    { "cover", &TzqCalendarPage::cover },
};

const std::initializer_list<JsonField<TzqTransfer>> TransferFields {
    { "id", &TzqTransfer::id },
    { "first_limit", &TzqTransfer::firstLimit },
    { "first_fee", &TzqTransfer::firstFee },
    { "second_limit", &TzqTransfer::secondLimit },
    { "second_fee", &TzqTransfer::secondFee },
    { "third_limit", &TzqTransfer::thirdLimit },
    { "third_fee", &TzqTransfer::thirdFee },
};

const std::initializer_list<JsonField<TzqTransport>> TransportFields {
    { "id", &TzqTransport::id },
    { "short_text", &TzqTransport::shortText },
    { "map_region", &TzqTransport::mapRegion },
    { "detail_line1", &TzqTransport::detailLine1 },
    { "detail_line2", &TzqTransport::detailLine2 },
    { "email", &TzqTransport::email },
    { "link_text", &TzqTransport::linkText },
    { "link_target", &TzqTransport::linkTarget },
    { "title_prefix", &TzqTransport::titlePrefix },
    { "name", &TzqTransport::name },
    { "transfer_id", &TzqTransport::transferId },
    { "needs_address", &TzqTransport::needsAddress },
};

const std::initializer_list<JsonField<TzqUpdate>> UpdateFields {
    { "id", &TzqUpdate::id },
    { "name", &TzqUpdate::name },
    { "host", &TzqUpdate::host },
    { "remote_path", &TzqUpdate::remotePath },
    { "user", &TzqUpdate::user },
    { "password", &TzqUpdate::password },
    { "port", &TzqUpdate::port },
    { "reserved", &TzqUpdate::reserved },
};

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

template <typename Template>
QJsonArray templatesToJson(const std::vector<std::unique_ptr<Template>>& templates)
{
    QJsonArray array;
    for (const auto& design : templates)
        array.append(DesignJson::toJson(*design, false));
    return array;
}

QJsonObject albumTypeToJson(const TzqAlbumType& type, bool withTemplates)
{
    QJsonObject json;
    JsonFields::write(json, type, AlbumTypeFields);
    QJsonArray pageTypes;
    for (const auto& pageType : type.pageTypes) {
        QJsonObject page;
        JsonFields::write(page, *pageType, AlbumPageTypeFields);
        page.insert(QStringLiteral("objects"), recordsToJson(pageType->objects, AlbumPageObjectFields));
        pageTypes.append(page);
    }
    json.insert(QStringLiteral("page_types"), pageTypes);
    if (withTemplates)
        json.insert(QStringLiteral("templates"), templatesToJson(type.templates));
    return json;
}

QJsonObject calendarTypeToJson(const TzqCalendarType& type, bool withTemplates)
{
    QJsonObject json;
    JsonFields::write(json, type, CalendarTypeFields);
    json.insert(QStringLiteral("pages"), recordsToJson(type.pages, CalendarPageFields));
    if (withTemplates)
        json.insert(QStringLiteral("templates"), templatesToJson(type.templates));
    return json;
}

// Reads the array `key` into `list`, one object per element; `init` links
// each new object to its owner and reads its nested lists.
template <typename T, typename Init>
void recordsFromJson(JsonFields& fields, const QString& key, std::vector<std::unique_ptr<T>>& list,
                     std::initializer_list<JsonField<T>> table, Init init)
{
    fields.forEach(key, [&](JsonFields& element) {
        auto item = std::make_unique<T>();
        element.read(*item, table);
        init(*item, element);
        list.push_back(std::move(item));
    });
}

void albumTypesFromJson(JsonFields& fields, TzqPriceList& list)
{
    recordsFromJson(fields, QStringLiteral("album_types"), list.albumTypes, AlbumTypeFields,
                    [&list](TzqAlbumType& type, JsonFields& element) {
        type.owner = &list;
        element.ignore(QStringLiteral("templates"));
        recordsFromJson(element, QStringLiteral("page_types"), type.pageTypes, AlbumPageTypeFields,
                        [&type](TzqAlbumPageType& pageType, JsonFields& page) {
            pageType.owner = &type;
            recordsFromJson(page, QStringLiteral("objects"), pageType.objects, AlbumPageObjectFields,
                            [&pageType](TzqAlbumPageObject& object, JsonFields&) { object.pageType = &pageType; });
        });
    });
}

void calendarTypesFromJson(JsonFields& fields, TzqPriceList& list)
{
    recordsFromJson(fields, QStringLiteral("calendar_types"), list.calendarTypes, CalendarTypeFields,
                    [&list](TzqCalendarType& type, JsonFields& element) {
        type.owner = &list;
        element.ignore(QStringLiteral("templates"));
        recordsFromJson(element, QStringLiteral("pages"), type.pages, CalendarPageFields,
                        [&type](TzqCalendarPage& page, JsonFields&) { page.owner = &type; });
    });
}

double expiryFromJson(JsonFields& fields)
{
    const QString isoKey = QStringLiteral("expiry_date");
    const QString iso = fields.text(isoKey, 64);
    if (fields.has(QStringLiteral("expiry_date_serial")))
        return fields.real(QStringLiteral("expiry_date_serial"));
    if (iso.isEmpty())
        return 0;
    const std::optional<double> serial = SerialDate::fromIso(iso);
    if (!serial)
        fields.fail(isoKey, QStringLiteral("expected an ISO date such as 2027-12-31T00:00:00"));
    return *serial;
}
}

QJsonObject PriceListJson::toJson(const TzqPriceList& list, bool withTemplates)
{
    QJsonObject json;
    json.insert(QStringLiteral("reserved_real"), JsonFields::number(list.reservedReal));
    json.insert(QStringLiteral("minimum_order_price"), JsonFields::number(list.minimumOrderPrice));
    json.insert(QStringLiteral("default_photo_size_id"), list.defaultPhotoSizeId);
    json.insert(QStringLiteral("currency"), list.currency);
    json.insert(QStringLiteral("expiry_date"), SerialDate::toIso(list.expiryDate));
    json.insert(QStringLiteral("expiry_date_serial"), JsonFields::number(list.expiryDate));
    json.insert(QStringLiteral("price_rounding"), list.priceRounding);
    json.insert(QStringLiteral("photo_sizes"), recordsToJson(list.photoSizes, PhotoSizeFields));
    json.insert(QStringLiteral("poster_media"), recordsToJson(list.posterMedia, PosterMediaFields));
    QJsonArray albums;
    for (const auto& type : list.albumTypes)
        albums.append(albumTypeToJson(*type, withTemplates));
    json.insert(QStringLiteral("album_types"), albums);
    QJsonArray calendars;
    for (const auto& type : list.calendarTypes)
        calendars.append(calendarTypeToJson(*type, withTemplates));
    json.insert(QStringLiteral("calendar_types"), calendars);
    json.insert(QStringLiteral("transfers"), recordsToJson(list.transfers, TransferFields));
    json.insert(QStringLiteral("transports"), recordsToJson(list.transports, TransportFields));
    json.insert(QStringLiteral("updates"), recordsToJson(list.updates, UpdateFields));
    json.insert(QStringLiteral("fonts"), QJsonArray::fromStringList(list.fontNames));
    json.insert(QStringLiteral("price_list_document"), QString::fromLatin1(list.priceListDocument.toBase64()));
    json.insert(QStringLiteral("info_document"), QString::fromLatin1(list.infoDocument.toBase64()));
    return json;
}

void PriceListJson::fromJson(const QJsonObject& json, const QString& baseFolder, TzqPriceList& list)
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
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QString key = QStringLiteral("fonts[%1]").arg(i);
        JsonFields element(QJsonObject { { key, fonts[i] } }, {}, QDir(baseFolder));
        list.fontNames.append(element.text(key));
    }
    list.priceListDocument = fields.blob(QStringLiteral("price_list_document"));
    list.infoDocument = fields.blob(QStringLiteral("info_document"));
    fields.finish();
}
