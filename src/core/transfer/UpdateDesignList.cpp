/*
 * Compares a published list of designs with the loaded price list and turns each difference into a
 * row the user can tick for download. Each numbered section yields a type id, a design id and a
 * version text, and installedVersion looks up the text that the price list holds for the same
 * pair. Rows are added behind those already in the vector, so one vector can collect several
 * lists.
 */
#include "transfer/UpdateDesignList.h"

#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "config/IniFile.h"

#include <algorithm>
#include <memory>

namespace {

const QString Section = QStringLiteral("frmUpdate");

// Unlike findDesign, a missing id is no match.
template <typename Design>
const Design* exactDesign(const std::vector<std::unique_ptr<Design>>& designs, qint32 designId)
{
    for (const auto& candidate : designs)
        if (candidate->id == designId)
            return candidate.get();
    return nullptr;
}

}

bool UpdateDesignList::appendNewDesigns(const QString& listFile, Kind kind, const PriceList& priceList,
    const Language& language, std::vector<UpdateRow>& rows)
{
    IniFile list;
    if (!list.loadIniFile(listFile))
        return false;
    const bool calendar = kind == Kind::Calendar;
    const QString typeKey = calendar ? QStringLiteral("calendarid") : QStringLiteral("albumid");
    const QString info = calendar ? language.text(Section, QStringLiteral("108.013"), QStringLiteral("Calendar design:"))
                                  : language.text(Section, QStringLiteral("108.014"), QStringLiteral("Album design:"));
    // The file cannot describe more designs than it has sections.
    const qint64 count = std::min<qint64>(list.readInteger(QStringLiteral("COMMON"), QStringLiteral("templates"), 0),
        static_cast<qint64>(list.sections().size()));
    bool anyNew = false;
    for (qint64 i = 1; i <= count; ++i) {
        const QString section = QStringLiteral("TEMPLATE") + QString::number(i);
        const qint32 typeId = list.readInteger(section, typeKey, 0);
        const qint32 designId = list.readInteger(section, QStringLiteral("id"), 0);
        const QString version = list.readString(section, QStringLiteral("version"), QStringLiteral("0.0"));
        // An empty optional equals no string, so a design that is not installed is offered too.
        // Texts are compared for equality, not order: with "1.2" installed, a listed "1.10" or
        // "1.1" gives a row and "1.2" does not.
        if (installedVersion(kind, priceList, typeId, designId) == version)
            continue;
        anyNew = true;
        UpdateRow row;
        row.checked = true;
        row.allowEdit = true;
        // A section without "info" gets the translated default, for example "Album design: Rose
        // [1.2]".
        row.caption = list.readString(section, QStringLiteral("info"), info) + QLatin1Char(' ')
            + list.readString(section, QStringLiteral("name"), QStringLiteral("-")) + QStringLiteral(" [")
            + version + QLatin1Char(']');
        row.ftpConn = calendar ? QStringLiteral("calendar") : QStringLiteral("album");
        row.fileName = list.readString(section, QStringLiteral("filename"), QString());
        rows.push_back(row);
    }
    return anyNew;
}

std::optional<QString> UpdateDesignList::installedVersion(Kind kind, const PriceList& priceList,
    qint32 typeId, qint32 designId)
{
    if (kind == Kind::Calendar) {
        const CalendarType* type = priceList.findCalendarType(typeId);
        // Design ids are searched within their type, so an equal id under another type does not
        // count.
        const CalendarDesign* design = type ? exactDesign(type->designs, designId) : nullptr;
        return design ? std::optional<QString>(design->text) : std::nullopt;
    }
    const AlbumType* type = priceList.findAlbumType(typeId);
    const AlbumDesign* design = type ? exactDesign(type->designs, designId) : nullptr;
    return design ? std::optional<QString>(design->text1) : std::nullopt;
}
