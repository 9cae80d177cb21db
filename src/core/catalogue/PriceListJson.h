#pragma once

#include <QJsonObject>
#include <QString>

class PriceList;

// The JSON form of a price list as lumora-lab dumps and builds it (keys in
// docs/lab-json.md). Texts are the decoded windows-1250 texts, documents
// base64.
class PriceListJson {
public:
    // With `withDesigns`, every album and calendar type also lists its
    // designs (without their images) under "designs".
    static QJsonObject toJson(const PriceList& list, bool withDesigns);
    // Fills the empty `list` from `json`; "<key>_file" blobs are read
    // relative to `baseFolder`. Throws FormatError naming the offending key.
    static void fromJson(const QJsonObject& json, const QString& baseFolder, PriceList& list);
};
