#pragma once

#include <QString>
#include <functional>

// One postal address of the customer (own, delivery or invoice address).
// Every setter stores the value and fires onChange; the owning customer
// forwards the event to the order.
class Address {
public:
    std::function<void()> onChange;

    const QString& name() const { return m_name; }
    const QString& zipCode() const { return m_zipCode; }
    const QString& city() const { return m_city; }
    const QString& street() const { return m_street; }

    void setName(const QString& value);
    void setZipCode(const QString& value);
    void setCity(const QString& value);
    void setStreet(const QString& value);

    // Empties the four fields, firing onChange once.
    void clear();

    // Name, zip code, city and street are all non-empty.
    bool isComplete() const;

private:
    void store(QString& field, const QString& value);

    QString m_name;
    QString m_zipCode;
    QString m_city;
    QString m_street;
};
