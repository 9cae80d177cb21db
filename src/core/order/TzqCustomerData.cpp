/*
 * Stores the four fields of one address and calls onChange after each set, even for an equal
 * value; the address is complete once no field is empty, blanks counting as content.
 */
#include "order/TzqCustomerData.h"

void TzqCustomerData::store(QString& field, const QString& value)
{
    field = value;
    if (onChange)
        onChange();
}

void TzqCustomerData::setName(const QString& value) { store(m_name, value); }
void TzqCustomerData::setZipCode(const QString& value) { store(m_zipCode, value); }
void TzqCustomerData::setCity(const QString& value) { store(m_city, value); }
void TzqCustomerData::setStreet(const QString& value) { store(m_street, value); }

bool TzqCustomerData::IsComplete() const
{
    return !m_name.isEmpty() && !m_zipCode.isEmpty() && !m_city.isEmpty() && !m_street.isEmpty();
}
