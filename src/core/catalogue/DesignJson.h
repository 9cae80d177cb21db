#pragma once

#include "catalogue/AlbumDesign.h"
#include "catalogue/CalendarDesign.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <utility>
#include <vector>

// The JSON forms of the album (.zqat) and calendar (.zqct) designs as
// lumora-lab dumps and builds them (keys in docs/lab-json.md).
class DesignJson {
public:
    // The images of a design by their JSON key, as raw bytes.
    using Images = std::vector<std::pair<QString, QByteArray>>;

    // `withImages` adds "kind" and the images as base64; without them the
    // object is the design's fields as the price list dump lists them.
    static QJsonObject toJson(const AlbumDesign& design, bool withImages = true);
    static QJsonObject toJson(const CalendarDesign& design, bool withImages = true);
    // The decompressed design file for a JSON design of either kind;
    // "<key>_file" images are read relative to `baseFolder`. Throws
    // FormatError naming the offending key.
    static QByteArray containerFromJson(const QJsonObject& json, const QString& baseFolder);
    // The JSON of a decompressed design file of either kind; throws
    // FormatError when it is neither. With `images` the images are left out
    // of the object and handed over as bytes, so that a caller can write
    // large ones without holding their base64 text.
    static QJsonObject containerToJson(const QByteArray& container, Images* images = nullptr);

private:
    static Images imagesOf(const AlbumDesign& design);
    static Images imagesOf(const CalendarDesign& design);
    template <typename Design>
    static QJsonObject toJson(const Design& design, Images* images);
};
