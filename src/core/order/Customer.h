#pragma once

#include "order/Address.h"

#include <QString>
#include <functional>

class PriceList;

// The customer of the order: own, delivery and invoice addresses, contact
// data, the chosen transport and the codes. Every setter except
// setPartnerId stores the value and fires onChange (the order's change
// event); changes of the three addresses are forwarded to onChange too.
// The addresses point back at this object, so it is neither copied nor moved.
class Customer {
public:
    Customer();
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;

    std::function<void()> onChange;

    Address& address() { return m_address; }
    const Address& address() const { return m_address; }
    Address& transportAddress() { return m_transportAddress; }
    const Address& transportAddress() const { return m_transportAddress; }
    Address& billAddress() { return m_billAddress; }
    const Address& billAddress() const { return m_billAddress; }

    const QString& phone() const { return m_phone; }
    const QString& email() const { return m_email; }
    // Identifier of the chosen transport of the price list; -1: none chosen.
    qint32 transportIndex() const { return m_transportIndex; }
    qint32 partnerId() const { return m_partnerId; }
    const QString& orderID() const { return m_orderID; }
    const QString& creditID() const { return m_creditID; }
    const QString& couponCode() const { return m_couponCode; }
    bool needBill() const { return m_needBill; }

    void setPhone(const QString& value);
    void setEmail(const QString& value);
    void setTransportIndex(qint32 value);
    // Set once at start-up; fires no change event.
    void setPartnerId(qint32 value) { m_partnerId = value; }
    void setOrderID(const QString& value);
    void setCreditID(const QString& value);
    void setCouponCode(const QString& value);
    void setNeedBill(bool value);
    // Empties what the settings keep between runs: the own, delivery and
    // invoice addresses, phone, e-mail and the invoice wish.
    void clearPersonalData();

    // Phone and e-mail are given and the own address is complete.
    bool personalComplete() const;
    // personalComplete, a transport that the price list knows is chosen, the
    // delivery address is complete when that transport needs one, and the
    // invoice address is complete when an invoice is wanted.
    bool readyToOrder(const PriceList* priceList) const;

private:
    template <typename T>
    void store(T& field, const T& value);
    void changed() const;

    Address m_address;
    Address m_transportAddress;
    Address m_billAddress;
    QString m_phone;
    QString m_email;
    qint32 m_transportIndex = -1;
    qint32 m_partnerId = 0;
    QString m_orderID;
    QString m_creditID;
    QString m_couponCode;
    bool m_needBill = false;
};
