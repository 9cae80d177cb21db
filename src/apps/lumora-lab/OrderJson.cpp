#include "OrderJson.h"

#include "order/OrderData.h"
#include "order/Customer.h"

#include <QJsonArray>

namespace {
QJsonObject product(const OrderData::Product& product)
{
    return {{QStringLiteral("position"), product.position},
            {QStringLiteral("type_id"), product.typeId},
            {QStringLiteral("template_id"), product.designId},
            {QStringLiteral("copies"), product.copies}};
}

QJsonArray photos(const QList<OrderData::Photo>& photos)
{
    QJsonArray array;
    for (const OrderData::Photo& photo : photos)
        array.append(QJsonObject{{QStringLiteral("path"), photo.path},
                                 {QStringLiteral("size_id"), photo.sizeId},
                                 {QStringLiteral("effect_id"), photo.effectId},
                                 {QStringLiteral("fit"), photo.fit},
                                 {QStringLiteral("auto_correct"), photo.autoCorrect},
                                 {QStringLiteral("copies"), photo.copies}});
    return array;
}

QJsonArray posters(const QList<OrderData::Poster>& posters)
{
    QJsonArray array;
    for (const OrderData::Poster& poster : posters)
        array.append(QJsonObject{{QStringLiteral("path"), poster.path},
                                 {QStringLiteral("medium_id"), poster.mediumId},
                                 {QStringLiteral("effect_id"), poster.effectId},
                                 {QStringLiteral("width_cm"), poster.widthCm},
                                 {QStringLiteral("height_cm"), poster.heightCm},
                                 {QStringLiteral("correction"), poster.correction},
                                 {QStringLiteral("copies"), poster.copies}});
    return array;
}

QJsonArray calendars(const QList<OrderData::Calendar>& calendars)
{
    QJsonArray array;
    for (const OrderData::Calendar& calendar : calendars) {
        QJsonArray pages;
        for (const OrderData::CalendarPage& page : calendar.pages)
            pages.append(QJsonObject{{QStringLiteral("path"), page.path},
                                     {QStringLiteral("template_page_id"), page.designPageId},
                                     {QStringLiteral("effect_id"), page.effectId},
                                     {QStringLiteral("correction"), page.correction},
                                     {QStringLiteral("rotation"), page.rotation}});
        QJsonObject json = product(calendar);
        json.insert(QStringLiteral("pages"), pages);
        array.append(json);
    }
    return array;
}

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

QJsonArray albums(const QList<OrderData::Album>& albums)
{
    QJsonArray array;
    for (const OrderData::Album& album : albums) {
        QJsonArray pages;
        for (const OrderData::AlbumPage& page : album.pages)
            pages.append(albumPage(page));
        QJsonObject json = product(album);
        json.insert(QStringLiteral("pages"), pages);
        array.append(json);
    }
    return array;
}

QJsonObject address(const Address& data)
{
    return {{QStringLiteral("name"), data.name()},
            {QStringLiteral("zip"), data.zipCode()},
            {QStringLiteral("city"), data.city()},
            {QStringLiteral("street"), data.street()}};
}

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
    return {{QStringLiteral("photos"), photos(order.photos)},
            {QStringLiteral("posters"), posters(order.posters)},
            {QStringLiteral("calendars"), calendars(order.calendars)},
            {QStringLiteral("albums"), albums(order.albums)}};
}

QJsonObject fromCustomer(const Customer& customer)
{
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

void toCustomer(const QJsonObject& json, Customer& customer)
{
    setAddress(json, customer.address());
    customer.setEmail(json.value(QStringLiteral("email")).toString());
    customer.setPhone(json.value(QStringLiteral("phone")).toString());
    setAddress(json.value(QStringLiteral("delivery")).toObject(), customer.transportAddress());
    setAddress(json.value(QStringLiteral("invoice")).toObject(), customer.billAddress());
    customer.setNeedBill(json.value(QStringLiteral("bill")).toBool());
    customer.setTransportIndex(json.value(QStringLiteral("transport_id")).toInt(-1));
    customer.setCouponCode(json.value(QStringLiteral("coupon")).toString());
    customer.setCreditID(json.value(QStringLiteral("credit_id")).toString());
}
}
