#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <functional>

struct OrderData;
class Customer;
class Address;

// JSON forms of the order files for lumora-lab: the records of orders.data
// and the customer of customer.data, field names after the record tables.
namespace OrderJson {
QJsonObject fromOrderData(const OrderData& order);
// The members of fromOrderData(order) as LabOutput::printJson prints them
// nested `depth` levels deep, made and handed to `write` one product at a
// time, so that a large order never stands in memory as JSON whole.
void writeOrderData(const OrderData& order, int depth, const std::function<void(const QByteArray&)>& write);
QJsonObject fromCustomer(const Customer& customer);
// The customer file of "order package": {"name", "email", "phone", "zip",
// "city", "street", "delivery": {...}, "invoice": {...}, "bill",
// "transport_id", "coupon", "credit_id"}; missing keys are empty.
void toCustomer(const QJsonObject& json, Customer& customer);
}
