/*
 * Stores the address fields and reports changes through onChange.
 */
#include "order/Address.h"

// Stores first, so that onChange already sees the new value, and fires even when the value is the
// same.
void Address::store(QString& field, const QString& value)
{
    field = value;
    if (onChange)
        onChange();
}

void Address::setName(const QString& value) { store(m_name, value); }
void Address::setZipCode(const QString& value) { store(m_zipCode, value); }
void Address::setCity(const QString& value) { store(m_city, value); }
void Address::setStreet(const QString& value) { store(m_street, value); }

bool Address::isComplete() const
{
    return !m_name.isEmpty() && !m_zipCode.isEmpty() && !m_city.isEmpty() && !m_street.isEmpty();
}

void Address::clear()
{
    // Cleared directly rather than through the setters, which would fire onChange four times.
    m_name.clear();
    m_zipCode.clear();
    m_city.clear();
    m_street.clear();
    if (onChange)
        onChange();
}
