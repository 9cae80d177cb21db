/*
 * Moves customer data between a Customer and the settings store, and finds the folder for orders.
 * load and save use the same sections and keys, so a key renamed in one must be renamed in the
 * other. Sizes are checked only on loading; save writes the values as they are.
 */
#include "order/CustomerSettings.h"

#include "config/IniFile.h"
#include "order/Customer.h"
#include "order/CustomerFieldCheck.h"

#include <QDir>

namespace {

using Field = CustomerFieldCheck::Field;

const QString personal = QStringLiteral("PERSONAL");
const QString delivery = QStringLiteral("TRANSPORT");
const QString invoice = QStringLiteral("ACCOUNT");

// A value that is too long is dropped whole, not cut: a stored zip code "12345" loads as empty
// text, since the field holds 4 bytes.
QString fitting(const IniFile& settings, const QString& section, const char* key, Field field)
{
    const QString value = settings.readString(section, QString::fromLatin1(key), QString());
    return CustomerFieldCheck::fits(field, value) ? value : QString();
}

void loadAddress(const IniFile& settings, const QString& section, Address& address)
{
    address.setName(fitting(settings, section, "name", Field::Name));
    address.setZipCode(fitting(settings, section, "zipcode", Field::ZipCode));
    address.setCity(fitting(settings, section, "city", Field::City));
    address.setStreet(fitting(settings, section, "street", Field::Street));
}

void saveAddress(IniFile& settings, const QString& section, const Address& address)
{
    settings.writeString(section, QStringLiteral("name"), address.name());
    settings.writeString(section, QStringLiteral("zipcode"), address.zipCode());
    settings.writeString(section, QStringLiteral("city"), address.city());
    settings.writeString(section, QStringLiteral("street"), address.street());
}

}

bool CustomerSettings::load(const IniFile& settings, Customer& customer)
{
    // With reading switched off the customer is left untouched. Otherwise the fields below are
    // overwritten, with empty text where a key is missing, and the result is true even if nothing
    // was stored.
    if (!settings.readBool(personal, QStringLiteral("read"), true))
        return false;
    loadAddress(settings, personal, customer.address());
    customer.setEmail(fitting(settings, personal, "mail", Field::Email));
    customer.setPhone(fitting(settings, personal, "phone", Field::Phone));
    loadAddress(settings, delivery, customer.transportAddress());
    loadAddress(settings, invoice, customer.billAddress());
    customer.setNeedBill(settings.readBool(invoice, QStringLiteral("bill"), false));
    return true;
}

void CustomerSettings::save(IniFile& settings, const Customer& customer, const QString& orderFolder)
{
    // This switch also covers the order folder, not just the personal data.
    if (!settings.readBool(personal, QStringLiteral("save"), true))
        return;
    settings.writeString(QStringLiteral("SAVE"), QStringLiteral("path"), orderFolder);
    saveAddress(settings, personal, customer.address());
    settings.writeString(personal, QStringLiteral("mail"), customer.email());
    settings.writeString(personal, QStringLiteral("phone"), customer.phone());
    saveAddress(settings, delivery, customer.transportAddress());
    settings.writeBool(invoice, QStringLiteral("bill"), customer.needBill());
    // When no invoice is wanted, the invoice address stored earlier stays in the settings, and
    // load still brings it back.
    if (customer.needBill())
        saveAddress(settings, invoice, customer.billAddress());
}

QString CustomerSettings::orderFolder(const IniFile& settings, const QString& documentsDir, const QString& defaultName)
{
    QString folder = settings.readString(QStringLiteral("SAVE"), QStringLiteral("path"), QString());
    if (folder.isEmpty())
        folder = QDir(documentsDir).filePath(defaultName);
    // mkpath also succeeds when the folder already exists. If a stored folder cannot be created,
    // the result is empty; the default folder is not tried instead.
    return QDir().mkpath(folder) ? folder : QString();
}
