#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

// The map of delivery regions (hungary.map): an INI text in windows-1250,
// usually zlib-compressed as a whole. Section "COMMON" describes the map;
// every other section is one region whose "key=value" lines are its settings
// and whose other lines are its outline points "x,y" in map units.
class MapFile {
public:
    // What a map may hold. The shipped map is 20 regions of about 500
    // points in 12 kB of text; a country's map at any useful detail stays far
    // below these, while a damaged file of a few kB that inflates to
    // hundreds of thousands of points is refused before they are built.
    static constexpr qint64 MaxTextBytes = qint64(1) << 20;
    static constexpr int MaxRegions = 1000;
    static constexpr int MaxPoints = 20000; // all regions together

    struct Region {
        QString name = QStringLiteral("unknown");
        QString displayName;
        int zOrder = 0;
        QPoint namePosition;
        QString fontFace = QStringLiteral("Arial");
        int fontSize = 10;
        quint32 fontColor = 0;
        bool nameVisible = false;
        int regionId = 0;
        bool visible = true;
        bool mouseEvents = false;
        QString hint;
        bool showHint = false;
        quint32 regionColor = 0;
        quint32 mouseOverColor = 0;
        quint32 frameColor = 0;
        // Region id of the parent; -1: none.
        int parent = -1;
        QList<QPoint> points;
    };

    struct Map {
        QString name = QStringLiteral("Unknown");
        QSize originalSize;
        quint32 defaultRegionColor = 16777215;
        quint32 defaultMouseOverColor = 255;
        quint32 defaultFrameColor = 13421772;
        QList<Region> regions;
    };

    // Parses the INI text. nullopt, with `error` saying why, when the text
    // holds binary data (it is not a map), more than MaxRegions regions or
    // MaxPoints points (counted before any is built), or when a size, a name
    // position, a point or a font colour is not a number. Any thread.
    static std::optional<Map> parse(const QString& text, QString* error = nullptr);
    // Reads the file (compressed: one zlib stream) and parses it.
    static std::optional<Map> load(const QString& path, bool compressed, QString* error = nullptr);
    // The file's INI text; nullopt when it cannot be read or inflated.
    static std::optional<QString> readText(const QString& path, bool compressed, QString* error = nullptr);
    // The compressed file of an INI text (windows-1250, zlib level 9),
    // line ends as given.
    static QByteArray build(const QString& text);

    // Decimal, "$" hexadecimal or "0x" hexadecimal; nullopt otherwise.
    static std::optional<qint64> integer(const QString& text);
};
