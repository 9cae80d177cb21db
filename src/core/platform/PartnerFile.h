#pragma once

#include <QString>

// The partner values of an installation made from a partner's medium:
// "Lumora 3/partner.ini", section "Lumora 3", in the system-wide
// configuration folders ($XDG_CONFIG_DIRS, else /etc/xdg; the first folder
// that holds the file wins).
struct PartnerFile {
    // Key "PartnerID" (integer), 0 when absent.
    qint32 partnerId = 0;
    // The partner id when the key "MediaID" is present (its value is never
    // read), else 0.
    qint32 mediaId = 0;

    static PartnerFile read();
    // The values of one file; zeros when it is missing or unreadable.
    static PartnerFile readFile(const QString& path);
    // The file's path, empty when no folder holds it.
    static QString locate();
};
