/*
 * Stores the customer's data and decides whether it is enough to order. Edits of plain fields pass
 * through store(), and the three addresses report through callbacks set in the constructor, so
 * both end in the one onChange. readyToOrder() builds on personalComplete() and adds the checks
 * for transport and invoice.
 */
#include "order/Customer.h"

#include "catalogue/PriceList.h"

Customer::Customer()
{
    const auto forward = [this] { changed(); };
    m_address.onChange = forward;
    m_transportAddress.onChange = forward;
    m_billAddress.onChange = forward;
}

void Customer::changed() const
{
    // Calling an empty std::function throws, so a customer without a listener needs this test.
    if (onChange)
        onChange();
}

template <typename T>
void Customer::store(T& field, const T& value)
{
    field = value;
    changed();
}

void Customer::setPhone(const QString& value) { store(m_phone, value); }
void Customer::setEmail(const QString& value) { store(m_email, value); }
void Customer::setTransportIndex(qint32 value) { store(m_transportIndex, value); }
void Customer::setOrderID(const QString& value) { store(m_orderID, value); }
void Customer::setCreditID(const QString& value) { store(m_creditID, value); }
void Customer::setCouponCode(const QString& value) { store(m_couponCode, value); }
void Customer::setNeedBill(bool value) { store(m_needBill, value); }

void Customer::clearPersonalData()
{
    m_address.clear();
    m_transportAddress.clear();
    m_billAddress.clear();
    m_phone.clear();
    m_email.clear();
    // Phone and e-mail were emptied directly; this last store() reports them together with the
    // invoice wish. The transport and the order, credit and coupon codes are kept.
    store(m_needBill, false);
}

bool Customer::personalComplete() const
{
    return !m_phone.isEmpty() && !m_email.isEmpty() && m_address.isComplete();
}

bool Customer::readyToOrder(const PriceList* priceList) const
{
    if (!personalComplete() || m_transportIndex == -1 || !priceList)
        return false;
    // The chosen index may be absent from this price list, so a set index alone is not enough.
    const Transport* transport = priceList->findTransport(m_transportIndex);
    if (!transport)
        return false;
    if (transport->needsAddress && !m_transportAddress.isComplete())
        return false;
    // The invoice address matters only when a bill is wanted; an incomplete one does not block the
    // order otherwise.
    return !m_needBill || m_billAddress.isComplete();
}
