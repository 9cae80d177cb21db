/*
 * Maps typed key descriptors to the section and key texts of an IniFile. declare() registers the
 * keys with their metadata, load() does so before reading the file, and the read and write
 * functions turn a descriptor into calls on the store. The proxy password takes a path of its own
 * through SecretProtector, so that callers handle clear text while the store receives the sealed
 * form.
 */
#include "config/SettingsSchema.h"

#include "config/SecretProtector.h"
#include "config/IniFile.h"

#include <QVariant>

namespace SettingsSchema {

namespace {

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Fits all three descriptor types, since each has `section` and `key`. The default is passed
// separately and is not taken from the descriptor's `fallback`, so changing one does not change
// the other.
template<typename Key>
void declareKey(IniFile& ini, const Key& key, const QVariant& defaultValue, bool loadDefault)
{
    ini.declareKey(text(key.section), text(key.key), defaultValue, loadDefault);
}

void declareAddress(IniFile& ini, const StringKey& name, const StringKey& zipcode, const StringKey& city,
    const StringKey& street)
{
    for (const StringKey* key : { &name, &zipcode, &city, &street })
        declareKey(ini, *key, QString(), false);
}

}

// The last argument is false for the keys declared without a default of their own (empty or no
// value) and true for those with a boolean or number.
void declare(IniFile& ini)
{
    // A valid QVariant that holds an empty string, unlike the invalid one given for the language
    // below.
    const QVariant empty = QString();
    for (const StringKey* key : { &PersonalName, &PersonalMail, &PersonalPhone, &PersonalZipcode,
             &PersonalCity, &PersonalStreet })
        declareKey(ini, *key, empty, false);
    declareKey(ini, PersonalSave, true, true);
    declareKey(ini, PersonalRead, true, true);
    declareKey(ini, PersonalClear, false, true);

    declareAddress(ini, TransportName, TransportZipcode, TransportCity, TransportStreet);
    declareAddress(ini, AccountName, AccountZipcode, AccountCity, AccountStreet);

    declareKey(ini, ConnectionUseProxy, false, true);
    declareKey(ini, ConnectionPassive, true, true);
    declareKey(ini, ConnectionProxyUser, empty, false);
    declareKey(ini, ConnectionProxyPass, empty, false);
    declareKey(ini, ConnectionProxyServer, empty, false);
    declareKey(ini, ConnectionProxyPort, 21, true);
    declareKey(ini, ConnectionProxyType, -1, true);
    declareKey(ini, ConnectionRequireTls, false, true);
    declareKey(ini, ConnectionCaFile, empty, false);

    declareKey(ini, UpdateAutoUpdate, false, true);
    declareKey(ini, UpdateAttemptFtp, true, true);
    declareKey(ini, UpdateAttempts, 3, true);

    declareKey(ini, SavePath, empty, false);

    declareKey(ini, BasketShow, true, true);
    declareKey(ini, BasketAlpha, true, true);
    declareKey(ini, BasketAlphaValue, 50, true);
    declareKey(ini, BasketSnap, true, true);
    declareKey(ini, BasketTop, 10000, true);
    declareKey(ini, BasketLeft, 10000, true);

    declareKey(ini, OrderZipType, 2, true);
    declareKey(ini, OrderSaveHtml, true, true);
    declareKey(ini, OrderNewOrder, true, true);
    declareKey(ini, OrderAskPath, true, true);
    declareKey(ini, OrderAskBefore, true, true);

    declareKey(ini, MainAutostart, false, true);
    // No value is declared here; a read without a stored value gets the descriptor's
    // "hungarian.lang".
    declareKey(ini, MainLanguage, QVariant(), false);
}

bool load(IniFile& ini, const QString& path, const SecretProtector& protector, QString* error)
{
    // Comes before the load so that the keys are declared even when there is no file to read.
    declare(ini);
    const bool loaded = ini.loadXmlFile(path, false, error);
    const QString stored = readString(ini, ConnectionProxyPass);
    // An empty value needs no sealing, and one that already carries the prefix must not be sealed
    // twice, as reveal() takes off only one layer.
    if (!stored.isEmpty() && !SecretProtector::isProtected(stored))
        writeProxyPassword(ini, protector, stored);
    return loaded;
}

bool readBool(const IniFile& ini, const BoolKey& key)
{
    return ini.readBool(text(key.section), text(key.key), key.fallback);
}

int readInteger(const IniFile& ini, const IntKey& key)
{
    return readInteger(ini, key, key.fallback);
}

// For callers whose default differs from the descriptor's: with no stored value, OrderZipType
// reads as 2 through the overload above, but as 0 when packaging passes its own fallback.
int readInteger(const IniFile& ini, const IntKey& key, int fallback)
{
    return ini.readInteger(text(key.section), text(key.key), fallback);
}

QString readString(const IniFile& ini, const StringKey& key)
{
    return ini.readString(text(key.section), text(key.key), text(key.fallback));
}

void writeBool(IniFile& ini, const BoolKey& key, bool value)
{
    ini.writeBool(text(key.section), text(key.key), value);
}

void writeInteger(IniFile& ini, const IntKey& key, int value)
{
    ini.writeInteger(text(key.section), text(key.key), value);
}

void writeString(IniFile& ini, const StringKey& key, const QString& value)
{
    ini.writeString(text(key.section), text(key.key), value);
}

// Takes an IntKey but stores the text unchecked, so the value may not be a number.
void writeText(IniFile& ini, const IntKey& key, const QString& value)
{
    ini.writeString(text(key.section), text(key.key), value);
}

QString readProxyPassword(const IniFile& ini, const SecretProtector& protector)
{
    // A password still stored in the clear passes through reveal() unchanged, so both forms can be
    // read here.
    return protector.reveal(readString(ini, ConnectionProxyPass));
}

bool writeProxyPassword(IniFile& ini, const SecretProtector& protector, const QString& password)
{
    // An empty password gives an empty string, not nullopt, so it can be cleared even when no key
    // file can be made.
    const std::optional<QString> stored = protector.protect(password);
    if (!stored)
        return false;
    writeString(ini, ConnectionProxyPass, *stored);
    return true;
}

}
