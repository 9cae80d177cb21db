/*
 * Translates album and calendar designs to JSON and back, going through the binary design files at
 * both ends. A dump parses the container, writes the plain fields from a table and then adds the
 * pictures as base64 or hands them over as bytes. A build reads the "kind" key first, fills the
 * matching design from the same table and composes the container. Since each table serves both
 * directions, a field listed there is dumped and built alike.
 */
#include "catalogue/DesignJson.h"

#include "catalogue/AlbumDesignFile.h"
#include "catalogue/CalendarDesignFile.h"
#include "catalogue/JsonFields.h"
#include "io/FormatError.h"

#include <array>
#include <type_traits>

namespace {
const QString AlbumKind = QStringLiteral("album");
const QString CalendarKind = QStringLiteral("calendar");
const QString KindKey = QStringLiteral("kind");

// Pictures are not listed because they need base64 or separate handling; a new plain field of the
// design must be added here to appear in JSON.
const std::initializer_list<JsonField<AlbumDesign>> AlbumFields {
    { "album_type_id", &AlbumDesign::albumTypeId },
    { "id", &AlbumDesign::id },
    { "name", &AlbumDesign::name },
    { "picture_position", &AlbumDesign::picturePosition },
    { "reserved1", &AlbumDesign::reserved1 },
    { "default_font_size", &AlbumDesign::defaultFontSize },
    { "reserved2", &AlbumDesign::reserved2 },
    { "text1", &AlbumDesign::text1 },
    { "text2", &AlbumDesign::text2 },
};

const std::initializer_list<JsonField<CalendarDesign>> CalendarFields {
    { "calendar_type_id", &CalendarDesign::calendarTypeId },
    { "id", &CalendarDesign::id },
    { "name", &CalendarDesign::name },
    { "picture_position", &CalendarDesign::picturePosition },
    { "fit_mode", &CalendarDesign::fitMode },
    { "text", &CalendarDesign::text },
};

// Keys of the five calendar images, in file order.
const std::array<QString, 5> CalendarImageKeys {
    QStringLiteral("preview"), QStringLiteral("cover_landscape"), QStringLiteral("cover_portrait"),
    QStringLiteral("page_landscape"), QStringLiteral("page_portrait"),
};

QString base64(const QByteArray& bytes)
{
    // Base64 text is pure ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(bytes.toBase64());
}
}

QJsonObject DesignJson::toJson(const AlbumDesign& design, bool withImages)
{
    QJsonObject json;
    JsonFields::write(json, design, AlbumFields);
    // The kind goes in only together with the pictures, so an object made without them cannot be
    // passed to containerFromJson() as it is.
    if (withImages) {
        json.insert(KindKey, AlbumKind);
        for (const auto& [key, bytes] : imagesOf(design))
            json.insert(key, base64(bytes));
    }
    return json;
}

QJsonObject DesignJson::toJson(const CalendarDesign& design, bool withImages)
{
    QJsonObject json;
    JsonFields::write(json, design, CalendarFields);
    if (withImages) {
        json.insert(KindKey, CalendarKind);
        for (const auto& [key, bytes] : imagesOf(design))
            json.insert(key, base64(bytes));
    }
    return json;
}

DesignJson::Images DesignJson::imagesOf(const AlbumDesign& design)
{
    // These two keys must match the ones containerFromJson() asks for, or a dumped design could
    // not be built again.
    return { { QStringLiteral("preview"), design.previewData },
             { QStringLiteral("background"), design.backgroundData } };
}

DesignJson::Images DesignJson::imagesOf(const CalendarDesign& design)
{
    Images images;
    // Keys and pictures are paired by index alone, so the key array must keep the order of
    // CalendarDesign::Image.
    for (size_t i = 0; i < CalendarImageKeys.size(); ++i)
        images.emplace_back(CalendarImageKeys[i], design.imageData[i]);
    return images;
}

// Chosen over the public overloads when the second argument is an Images pointer, since an exact
// match beats a conversion to bool. The calls inside pass a bool and so reach the public overloads
// instead of recursing.
template <typename Design>
QJsonObject DesignJson::toJson(const Design& design, Images* images)
{
    if (!images)
        return toJson(design, true);
    QJsonObject json = toJson(design, false);
    // The form without pictures omits the kind, so it is added here; the result then differs from
    // the full form only by the missing pictures.
    json.insert(KindKey, std::is_same_v<Design, AlbumDesign> ? AlbumKind : CalendarKind);
    *images = imagesOf(design);
    return json;
}

QByteArray DesignJson::containerFromJson(const QJsonObject& json, const QString& baseFolder)
{
    // The base folder is given to the reader up front, as picture keys may name files relative to
    // it.
    JsonFields fields(json, {}, QDir(baseFolder));
    const QString kind = fields.text(KindKey);
    QByteArray container;
    if (kind == AlbumKind) {
        AlbumDesign design;
        fields.read(design, AlbumFields);
        design.previewData = fields.blob(QStringLiteral("preview"));
        design.backgroundData = fields.blob(QStringLiteral("background"));
        container = AlbumDesignFile::compose(design);
    } else if (kind == CalendarKind) {
        CalendarDesign design;
        fields.read(design, CalendarFields);
        for (size_t i = 0; i < CalendarImageKeys.size(); ++i)
            design.imageData[i] = fields.blob(CalendarImageKeys[i]);
        container = CalendarDesignFile::compose(design);
    } else {
        // The kind is compared exactly, so "Album" with a capital letter ends up here too.
        fields.fail(KindKey, QStringLiteral("expected \"album\" or \"calendar\""));
    }
    fields.finish();
    return container;
}

QJsonObject DesignJson::containerToJson(const QByteArray& container, Images* images)
{
    // Only the four magic bytes are tested here. A container starting "ZQAT31" is therefore taken
    // as an album and then rejected by parse() for its version.
    if (container.startsWith("ZQAT"))
        return toJson(AlbumDesignFile::parse(container), images);
    if (container.startsWith("ZQCT"))
        return toJson(CalendarDesignFile::parse(container), images);
    throw FormatError("not an album or calendar design");
}
