#pragma once

#include <QString>

class Customer;
class IniFile;

// The customer data the program keeps between runs, in the settings store:
// "PERSONAL" (own address, phone, e-mail), "TRANSPORT" (delivery address),
// "ACCOUNT" (invoice address and whether an invoice is wanted) and the order
// folder "SAVE" / "path". Credit id and coupon are never kept.
class CustomerSettings {
public:
    // Reads the saved data into `customer` when "PERSONAL" / "read" is set
    // (default true); a value that does not fit its field is left out.
    // Returns whether anything was read.
    static bool load(const IniFile& settings, Customer& customer);
    // Writes the data when "PERSONAL" / "save" is set (default true); the
    // invoice address only while an invoice is wanted.
    static void save(IniFile& settings, const Customer& customer, const QString& orderFolder);
    // "SAVE" / "path", else `documentsDir` / `defaultName`; created with all
    // levels, and empty when that fails.
    static QString orderFolder(const IniFile& settings, const QString& documentsDir, const QString& defaultName);
};
