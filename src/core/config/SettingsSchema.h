#pragma once

#include <QString>

class SecretProtector;
class IniFile;

// The schema of lumora.settings: every section and key the programs use,
// with the fallback each reader passes (the effective default). The
// "Default"/"LoadDefault" metadata written into the file is declared by
// declare(); it is never consulted by the reads.
namespace SettingsSchema {

inline constexpr char fileName[] = "lumora.settings";

struct BoolKey {
    const char* section;
    const char* key;
    bool fallback;
};

struct IntKey {
    const char* section;
    const char* key;
    int fallback;
};

struct StringKey {
    const char* section;
    const char* key;
    const char* fallback;
};

// Customer's own data; saved on exit when PersonalSave is set, reloaded at
// start when PersonalRead is set, cleared on a new order with PersonalClear.
inline constexpr StringKey PersonalName { "PERSONAL", "name", "" };
inline constexpr StringKey PersonalMail { "PERSONAL", "mail", "" };
inline constexpr StringKey PersonalPhone { "PERSONAL", "phone", "" };
inline constexpr StringKey PersonalZipcode { "PERSONAL", "zipcode", "" };
inline constexpr StringKey PersonalCity { "PERSONAL", "city", "" };
inline constexpr StringKey PersonalStreet { "PERSONAL", "street", "" };
inline constexpr BoolKey PersonalSave { "PERSONAL", "save", true };
inline constexpr BoolKey PersonalRead { "PERSONAL", "read", true };
inline constexpr BoolKey PersonalClear { "PERSONAL", "clear", false };

// Delivery address.
inline constexpr StringKey TransportName { "TRANSPORT", "name", "" };
inline constexpr StringKey TransportZipcode { "TRANSPORT", "zipcode", "" };
inline constexpr StringKey TransportCity { "TRANSPORT", "city", "" };
inline constexpr StringKey TransportStreet { "TRANSPORT", "street", "" };

// Billing address; AccountBill (a bill is requested) is not declared.
inline constexpr StringKey AccountName { "ACCOUNT", "name", "" };
inline constexpr StringKey AccountZipcode { "ACCOUNT", "zipcode", "" };
inline constexpr StringKey AccountCity { "ACCOUNT", "city", "" };
inline constexpr StringKey AccountStreet { "ACCOUNT", "street", "" };
inline constexpr BoolKey AccountBill { "ACCOUNT", "bill", false };

// FTP connection. The proxy password is stored protected: use
// readProxyPassword / writeProxyPassword, never the key directly. The
// settings dialog writes the port as the text of its field; readers parse it.
inline constexpr BoolKey ConnectionUseProxy { "CONNECTION", "useproxy", false };
inline constexpr BoolKey ConnectionPassive { "CONNECTION", "passive", true };
inline constexpr StringKey ConnectionProxyUser { "CONNECTION", "proxyuser", "" };
inline constexpr StringKey ConnectionProxyPass { "CONNECTION", "proxypass", "" };
inline constexpr StringKey ConnectionProxyServer { "CONNECTION", "proxyserver", "" };
inline constexpr IntKey ConnectionProxyPort { "CONNECTION", "proxyport", 21 };
// Index in the proxy type list, -1 none.
inline constexpr IntKey ConnectionProxyType { "CONNECTION", "proxytype", -1 };
// Explicit TLS (AUTH TLS) required for every FTP session, commands and data:
// the logon is refused rather than sent in clear. Off: TLS when the server
// offers it. Certificates are always verified.
inline constexpr BoolKey ConnectionRequireTls { "CONNECTION", "requiretls", false };
// A PEM file of the certificate authorities trusted for the lab's servers
// besides the system's (a lab with its own CA); empty: the system's only.
inline constexpr StringKey ConnectionCaFile { "CONNECTION", "cafile", "" };

inline constexpr BoolKey UpdateAutoUpdate { "UPDATE", "autoupdate", true };
inline constexpr BoolKey UpdateAttemptFtp { "UPDATE", "attemptftp", true };
inline constexpr IntKey UpdateAttempts { "UPDATE", "attempts", 3 };

// Folder in which packaged orders are created.
inline constexpr StringKey SavePath { "SAVE", "path", "" };

// Picture basket window; alphavalue in percent, top/left written on exit.
inline constexpr BoolKey BasketShow { "BASKET", "showbasket", true };
inline constexpr BoolKey BasketAlpha { "BASKET", "alphabasket", true };
inline constexpr IntKey BasketAlphaValue { "BASKET", "alphavalue", 50 };
inline constexpr BoolKey BasketSnap { "BASKET", "snap", true };
inline constexpr IntKey BasketTop { "BASKET", "top", 10000 };
inline constexpr IntKey BasketLeft { "BASKET", "left", 10000 };

// Picture compression: 0 always, 1 never, 2 automatic. The settings dialog
// reads it with fallback 2 (this descriptor), packaging with
// OrderZipTypePackagingFallback.
inline constexpr IntKey OrderZipType { "ORDER", "ziptype", 2 };
inline constexpr int OrderZipTypePackagingFallback = 0;
inline constexpr BoolKey OrderSaveHtml { "ORDER", "savehtml", true };
inline constexpr BoolKey OrderNewOrder { "ORDER", "neworder", true };
inline constexpr BoolKey OrderAskPath { "ORDER", "askpath", true };
inline constexpr BoolKey OrderAskBefore { "ORDER", "askbefore", true };

inline constexpr BoolKey MainAutostart { "MAIN", "autostart", false };
// File name of the language file in the "languages" folder.
inline constexpr StringKey MainLanguage { "MAIN", "language", "hungarian.lang" };
inline constexpr BoolKey MainForceThumbs { "MAIN", "forcethumbs", false };

// Declares every section and key of the schema in file order with its
// "Default" and "LoadDefault" metadata; values are left as they are.
void declare(IniFile& ini);

// Declares the schema, then loads the file (a missing file keeps the
// declared store). A proxy password still stored in the clear is protected
// in memory, so the next save no longer writes it in the clear. `error`
// receives the reason of a failed load. SettingsFile::load adds the rule for
// damaged files.
bool load(IniFile& ini, const QString& path, const SecretProtector& protector, QString* error = nullptr);

bool readBool(const IniFile& ini, const BoolKey& key);
int readInteger(const IniFile& ini, const IntKey& key);
int readInteger(const IniFile& ini, const IntKey& key, int fallback);
QString readString(const IniFile& ini, const StringKey& key);

void writeBool(IniFile& ini, const BoolKey& key, bool value);
void writeInteger(IniFile& ini, const IntKey& key, int value);
void writeString(IniFile& ini, const StringKey& key, const QString& value);
// An integer key written as text (the settings dialog's port field).
void writeText(IniFile& ini, const IntKey& key, const QString& text);

QString readProxyPassword(const IniFile& ini, const SecretProtector& protector);
// False when the password cannot be protected; the stored value is then
// left unchanged (a secret is never written in the clear).
bool writeProxyPassword(IniFile& ini, const SecretProtector& protector, const QString& password);

}
