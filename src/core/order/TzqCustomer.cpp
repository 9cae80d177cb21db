/*
 * Holds the customer's contact data, choices and three address blocks, and reports each setter
 * call through one callback. The address blocks forward their own changes to the same callback, so
 * a listener needs only onChange of the customer. ReadyToOrder builds on PersonalComplete and
 * checks the chosen transport against the price list.
 */
#include "order/TzqCustomer.h"

#include "catalogue/TzqPriceList.h"

TzqCustomer::TzqCustomer()
{
    // The callback keeps this object's address, so it is tied to this one instance.
    const auto forward = [this] { changed(); };
    m_address.onChange = forward;
    m_transportAddress.onChange = forward;
    m_billAddress.onChange = forward;
}

void TzqCustomer::changed() const
{
    if (onChange)
        onChange();
}

// Notifies even when the new value equals the old one.
template <typename T>
void TzqCustomer::store(T& field, const T& value)
{
    field = value;
    changed();
}

void TzqCustomer::setPhone(const QString& value) { store(m_phone, value); }
void TzqCustomer::setEmail(const QString& value) { store(m_email, value); }
void TzqCustomer::setTransportIndex(qint32 value) { store(m_transportIndex, value); }
void TzqCustomer::setOrderID(const QString& value) { store(m_orderID, value); }
void TzqCustomer::setCreditID(const QString& value) { store(m_creditID, value); }
void TzqCustomer::setCouponCode(const QString& value) { store(m_couponCode, value); }
void TzqCustomer::setNeedBill(bool value) { store(m_needBill, value); }

bool TzqCustomer::PersonalComplete() const
{
    return !m_phone.isEmpty() && !m_email.isEmpty() && m_address.IsComplete();
}

bool TzqCustomer::ReadyToOrder(const TzqPriceList* priceList) const
{
    if (!PersonalComplete() || m_transportIndex == -1 || !priceList)
        return false;
    const TzqTransport* transport = priceList->findTransport(m_transportIndex);
    if (!transport)
        return false;
    // The transport address counts only for a transport that needs one, as the bill address counts
    // only when a bill is wanted.
    if (transport->needsAddress && !m_transportAddress.IsComplete())
        return false;
    return !m_needBill || m_billAddress.IsComplete();
}
