#include "catalogue/DesignJson.h"

#include "catalogue/AlbumTemplateFile.h"
#include "catalogue/CalendarTemplateFile.h"
#include "catalogue/JsonFields.h"
#include "io/FormatError.h"

#include <array>

namespace {
const QString AlbumKind = QStringLiteral("album");
const QString CalendarKind = QStringLiteral("calendar");
const QString KindKey = QStringLiteral("kind");

const std::initializer_list<JsonField<TzqAlbumTemplate>> AlbumFields {
    { "album_type_id", &TzqAlbumTemplate::albumTypeId },
    { "id", &TzqAlbumTemplate::id },
    { "name", &TzqAlbumTemplate::name },
    { "picture_position", &TzqAlbumTemplate::picturePosition },
    { "reserved1", &TzqAlbumTemplate::reserved1 },
    { "default_font_size", &TzqAlbumTemplate::defaultFontSize },
    { "reserved2", &TzqAlbumTemplate::reserved2 },
    { "text1", &TzqAlbumTemplate::text1 },
    { "text2", &TzqAlbumTemplate::text2 },
};

const std::initializer_list<JsonField<TzqCalendarTemplate>> CalendarFields {
    { "calendar_type_id", &TzqCalendarTemplate::calendarTypeId },
    { "id", &TzqCalendarTemplate::id },
    { "name", &TzqCalendarTemplate::name },
    { "picture_position", &TzqCalendarTemplate::picturePosition },
    { "fit_mode", &TzqCalendarTemplate::fitMode },
    { "text", &TzqCalendarTemplate::text },
};

// Keys of the five calendar images, in file order.
const std::array<QString, 5> CalendarImageKeys {
    QStringLiteral("preview"), QStringLiteral("cover_landscape"), QStringLiteral("cover_portrait"),
    QStringLiteral("page_landscape"), QStringLiteral("page_portrait"),
};

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}
}

QJsonObject DesignJson::toJson(const TzqAlbumTemplate& design, bool withImages)
{
    QJsonObject json;
    JsonFields::write(json, design, AlbumFields);
    if (withImages) {
        json.insert(KindKey, AlbumKind);
        json.insert(QStringLiteral("preview"), base64(design.previewData));
        json.insert(QStringLiteral("background"), base64(design.backgroundData));
    }
    return json;
}

QJsonObject DesignJson::toJson(const TzqCalendarTemplate& design, bool withImages)
{
    QJsonObject json;
    JsonFields::write(json, design, CalendarFields);
    if (withImages) {
        json.insert(KindKey, CalendarKind);
        for (size_t i = 0; i < CalendarImageKeys.size(); ++i)
            json.insert(CalendarImageKeys[i], base64(design.imageData[i]));
    }
    return json;
}

QByteArray DesignJson::containerFromJson(const QJsonObject& json, const QString& baseFolder)
{
    JsonFields fields(json, {}, QDir(baseFolder));
    const QString kind = fields.text(KindKey);
    QByteArray container;
    if (kind == AlbumKind) {
        TzqAlbumTemplate design;
        fields.read(design, AlbumFields);
        design.previewData = fields.blob(QStringLiteral("preview"));
        design.backgroundData = fields.blob(QStringLiteral("background"));
        container = AlbumTemplateFile::compose(design);
    } else if (kind == CalendarKind) {
        TzqCalendarTemplate design;
        fields.read(design, CalendarFields);
        for (size_t i = 0; i < CalendarImageKeys.size(); ++i)
            design.imageData[i] = fields.blob(CalendarImageKeys[i]);
        container = CalendarTemplateFile::compose(design);
    } else {
        fields.fail(KindKey, QStringLiteral("expected \"album\" or \"calendar\""));
    }
    fields.finish();
    return container;
}

QJsonObject DesignJson::containerToJson(const QByteArray& container)
{
    if (container.startsWith("ZQAT"))
        return toJson(AlbumTemplateFile::parse(container));
    if (container.startsWith("ZQCT"))
        return toJson(CalendarTemplateFile::parse(container));
    throw FormatError("not an album or calendar design");
}
