#pragma once

#include "transfer/UpdateRow.h"

#include <QString>
#include <optional>
#include <vector>

class Language;
class PriceList;

// A published list of designs ("calendar.ini" or "album.ini", plain INI):
// "COMMON"/"designs" sections "TEMPLATE1".."TEMPLATEn", each naming a
// product type, a design of it, the design's version text and its file.
class UpdateDesignList {
public:
    enum class Kind { Calendar, Album };

    // Appends a checked, editable row for every listed design that the price
    // list does not hold in the same version; true when it appended any.
    // A list file that cannot be read offers nothing.
    static bool appendNewDesigns(const QString& listFile, Kind kind, const PriceList& priceList,
        const Language& language, std::vector<UpdateRow>& rows);

    // The version text a loaded design carries: the first kept text of its
    // record (offset 280 of an album design, 272 of a calendar design). No
    // value when the type or the design is not in the price list.
    static std::optional<QString> installedVersion(Kind kind, const PriceList& priceList,
        qint32 typeId, qint32 designId);
};
