#pragma once

#include <QString>

class PriceList;

// lumora.localize: an optional INI file in the program folder that points
// the upload at another FTP server. Section "FTP", keys "host", "port",
// "user", "pass", "path" replace the fields of the price list's "upload"
// endpoint one by one; a missing key clears its field (port: 21).
namespace LocalizeFile {

inline constexpr char fileName[] = "lumora.localize";

// True when the file was read and applied. Nothing changes when the file is
// missing or unreadable, or when the price list has no "upload" endpoint.
bool apply(PriceList& priceList, const QString& appDir);

}
