/*
 * Turns order records and customer data into JSON, and customer JSON back into a Customer. One
 * small function per record type builds a QJsonObject, and the array helpers apply it to a list
 * through a function pointer. fromOrderData() builds the whole tree in memory, while
 * writeOrderData() sends the same members out as text, item by item. Both use the same record
 * functions, so a field added there shows up in both forms.
 */
#include "OrderJson.h"

#include "order/OrderData.h"
#include "order/Customer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The fields calendars and albums have in common. calendar() and album() pass themselves as a
// Product, then add their "pages" to the object returned.
QJsonObject product(const OrderData::Product& product)
{
    return {{QStringLiteral("position"), product.position},
            {QStringLiteral("type_id"), product.typeId},
            {QStringLiteral("template_id"), product.designId},
            {QStringLiteral("copies"), product.copies}};
}

QJsonObject photo(const OrderData::Photo& photo)
{
    return {{QStringLiteral("path"), photo.path},
            {QStringLiteral("size_id"), photo.sizeId},
            {QStringLiteral("effect_id"), photo.effectId},
            {QStringLiteral("fit"), photo.fit},
            {QStringLiteral("auto_correct"), photo.autoCorrect},
            {QStringLiteral("copies"), photo.copies}};
}

QJsonObject poster(const OrderData::Poster& poster)
{
    return {{QStringLiteral("path"), poster.path},
            {QStringLiteral("medium_id"), poster.mediumId},
            {QStringLiteral("effect_id"), poster.effectId},
            {QStringLiteral("width_cm"), poster.widthCm},
            {QStringLiteral("height_cm"), poster.heightCm},
            {QStringLiteral("correction"), poster.correction},
            {QStringLiteral("copies"), poster.copies}};
}

// Pages go into an array in list order, so a page's place in the calendar is its index. Each page
// carries its own effect, correction and rotation.
QJsonObject calendar(const OrderData::Calendar& calendar)
{
    QJsonArray pages;
    for (const OrderData::CalendarPage& page : calendar.pages)
        pages.append(QJsonObject{{QStringLiteral("path"), page.path},
                                 {QStringLiteral("template_page_id"), page.designPageId},
                                 {QStringLiteral("effect_id"), page.effectId},
                                 {QStringLiteral("correction"), page.correction},
                                 {QStringLiteral("rotation"), page.rotation}});
    QJsonObject json = product(calendar);
    json.insert(QStringLiteral("pages"), pages);
    return json;
}

// Pictures and texts stay in two separate arrays. A page without either still gets the key with an
// empty array, so a reader need not test for its presence.
QJsonObject albumPage(const OrderData::AlbumPage& page)
{
    QJsonArray pictures;
    for (const OrderData::AlbumPicture& picture : page.pictures)
        pictures.append(QJsonObject{{QStringLiteral("path"), picture.path},
                                    {QStringLiteral("effect_id"), picture.effectId},
                                    {QStringLiteral("correction"), picture.correction},
                                    {QStringLiteral("fit"), picture.fit},
                                    {QStringLiteral("rotation"), picture.rotation}});
    QJsonArray texts;
    for (const OrderData::AlbumText& text : page.texts)
        texts.append(QJsonObject{{QStringLiteral("text"), text.text},
                                 {QStringLiteral("alignment"), text.alignment},
                                 {QStringLiteral("colour"), text.colour},
                                 {QStringLiteral("font_name"), text.fontName},
                                 {QStringLiteral("style"), text.style},
                                 {QStringLiteral("size"), text.size},
                                 {QStringLiteral("rotated"), text.rotated}});
    return {{QStringLiteral("page_type_id"), page.pageLayoutId},
            {QStringLiteral("pictures"), pictures},
            {QStringLiteral("texts"), texts}};
}

QJsonObject album(const OrderData::Album& album)
{
    QJsonArray pages;
    for (const OrderData::AlbumPage& page : album.pages)
        pages.append(albumPage(page));
    QJsonObject json = product(album);
    json.insert(QStringLiteral("pages"), pages);
    return json;
}

// Item is deduced from both the list and the function, so a list paired with the converter of
// another record type does not compile.
template <typename Item>
QJsonArray array(const QList<Item>& items, QJsonObject (*toJson)(const Item&))
{
    QJsonArray result;
    for (const Item& item : items)
        result.append(toJson(item));
    return result;
}

// `"key": [...]` as QJsonDocument indents it at `depth` levels, the items
// made and written one at a time; `last` leaves out the trailing comma.
template <typename Item>
void writeArray(const char* key, const QList<Item>& items, QJsonObject (*toJson)(const Item&), int depth, bool last,
                const std::function<void(const QByteArray&)>& write)
{
    // Four spaces per level is the step QJsonDocument uses. Depth 1 puts the key at column 4 and
    // the items at column 8.
    const QByteArray pad(4 * depth, ' ');
    const QByteArray itemPad = pad + "    ";
    // The key is written without escaping, so it must be plain text with no quotes or backslashes.
    write(pad + '"' + key + "\": [\n");
    for (qsizetype i = 0; i < items.size(); ++i) {
        QByteArray text = QJsonDocument(toJson(items[i])).toJson(QJsonDocument::Indented);
        // The indented form ends with a line end. It has to go, or the comma would land on a line
        // of its own and the next replace would leave trailing spaces.
        text.chop(1);
        // JSON strings hold no raw line ends, so every one starts a line.
        text.replace("\n", "\n" + itemPad);
        // The first line of an item has no line end before it, so it gets its padding here. At
        // depth 1 the braces of an item stand at column 8 and its fields at column 12. Only the
        // last item goes without a comma.
        write(itemPad + text + (i + 1 < items.size() ? ",\n" : "\n"));
    }
    // An empty list skips the loop and leaves the opening and closing brackets on two lines, as
    // QJsonDocument prints an empty array.
    write(pad + (last ? "]\n" : "],\n"));
}

QJsonObject address(const Address& data)
{
    return {{QStringLiteral("name"), data.name()},
            {QStringLiteral("zip"), data.zipCode()},
            {QStringLiteral("city"), data.city()},
            {QStringLiteral("street"), data.street()}};
}

// The reverse of address(). All four fields are overwritten: a key that is missing or not a string
// sets an empty string and does not keep the old value.
void setAddress(const QJsonObject& json, Address& data)
{
    data.setName(json.value(QStringLiteral("name")).toString());
    data.setZipCode(json.value(QStringLiteral("zip")).toString());
    data.setCity(json.value(QStringLiteral("city")).toString());
    data.setStreet(json.value(QStringLiteral("street")).toString());
}
}

namespace OrderJson {
QJsonObject fromOrderData(const OrderData& order)
{
    return {{QStringLiteral("photos"), array(order.photos, &photo)},
            {QStringLiteral("posters"), array(order.posters, &poster)},
            {QStringLiteral("calendars"), array(order.calendars, &calendar)},
            {QStringLiteral("albums"), array(order.albums, &album)}};
}

void writeOrderData(const OrderData& order, int depth, const std::function<void(const QByteArray&)>& write)
{
    // The arrays go out in alphabetical order because QJsonObject sorts its keys; another order
    // would differ from the printed form of fromOrderData(). A new array has to be placed by its
    // name, and only the final call may pass true for `last`. The enclosing braces are left to the
    // caller.
    writeArray("albums", order.albums, &album, depth, false, write);
    writeArray("calendars", order.calendars, &calendar, depth, false, write);
    writeArray("photos", order.photos, &photo, depth, false, write);
    writeArray("posters", order.posters, &poster, depth, true, write);
}

QJsonObject fromCustomer(const Customer& customer)
{
    // The customer's own address lies flat in the top object, while the delivery and invoice
    // addresses are nested objects with the same four keys. toCustomer() expects this layout.
    QJsonObject json = address(customer.address());
    json.insert(QStringLiteral("email"), customer.email());
    json.insert(QStringLiteral("phone"), customer.phone());
    json.insert(QStringLiteral("delivery"), address(customer.transportAddress()));
    json.insert(QStringLiteral("invoice"), address(customer.billAddress()));
    json.insert(QStringLiteral("bill"), customer.needBill());
    json.insert(QStringLiteral("transport_id"), customer.transportIndex());
    json.insert(QStringLiteral("coupon"), customer.couponCode());
    json.insert(QStringLiteral("credit_id"), customer.creditID());
    json.insert(QStringLiteral("order_id"), customer.orderID());
    json.insert(QStringLiteral("partner_id"), customer.partnerId());
    return json;
}

// Reads what fromCustomer() writes except "order_id" and "partner_id", which are ignored, so the
// customer keeps the values it already has for them.
void toCustomer(const QJsonObject& json, Customer& customer)
{
    setAddress(json, customer.address());
    customer.setEmail(json.value(QStringLiteral("email")).toString());
    customer.setPhone(json.value(QStringLiteral("phone")).toString());
    // Without a "delivery" object toObject() gives an empty one, which clears all four fields; the
    // main address is not copied in. The same holds for "invoice".
    setAddress(json.value(QStringLiteral("delivery")).toObject(), customer.transportAddress());
    setAddress(json.value(QStringLiteral("invoice")).toObject(), customer.billAddress());
    customer.setNeedBill(json.value(QStringLiteral("bill")).toBool());
    // -1 marks a missing choice and keeps it apart from a real 0. A value that is no whole number,
    // such as "3" in quotes or 2.5, also becomes -1.
    customer.setTransportIndex(json.value(QStringLiteral("transport_id")).toInt(-1));
    customer.setCouponCode(json.value(QStringLiteral("coupon")).toString());
    customer.setCreditID(json.value(QStringLiteral("credit_id")).toString());
}
}
