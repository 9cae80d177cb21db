#pragma once

#include <QJsonObject>

struct OrderData;
class Customer;
class Address;

// JSON forms of the order files for lumora-lab: the records of orders.data
// and the customer of customer.data, field names after the record tables.
namespace OrderJson {
QJsonObject fromOrderData(const OrderData& order);
QJsonObject fromCustomer(const Customer& customer);
// The customer file of "order package": {"name", "email", "phone", "zip",
// "city", "street", "delivery": {...}, "invoice": {...}, "bill",
// "transport_id", "coupon", "credit_id"}; missing keys are empty.
void toCustomer(const QJsonObject& json, Customer& customer);
}
