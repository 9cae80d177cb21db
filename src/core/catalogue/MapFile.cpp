/*
 * Turns the INI text of a region map into a Map of regions with their outline points, and packs
 * such a text for storage. load() gets the text from readText(), which inflates it if asked, and
 * hands it to parse(). parse() refuses binary data, checks the counts and only then splits the
 * text into sections; COMMON is read before the regions because its colours are their defaults.
 * The helpers throw FormatError on bad input, which parse() turns into nullopt and an error text.
 */
#include "catalogue/MapFile.h"

#include "io/Cp1250.h"
#include "io/FormatError.h"
#include "io/Zlib.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QStringTokenizer>
#include <algorithm>

namespace {

// One section split into lines but not yet interpreted. Any line without "=" lands in pointLines;
// whether it is a point is judged later by Reader::pair().
struct Section {
    QString name;
    QHash<QString, QString> keys; // lower-case key -> value
    QStringList pointLines;
};

// Control characters other than tab, line feed and carriage return do not
// occur in an INI text; a file holding them is some other (binary) file.
bool isBinary(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    });
}

// Regions and points the text declares, counted line by line without
// building anything; throws when either exceeds what a map may hold.
void checkCounts(QStringView text)
{
    // Has to sort lines the way sections() does, or the limits would not bind what is built later:
    // blank lines, ";" comments and lines before the first header are skipped in both.
    qint64 regions = 0;
    qint64 points = 0;
    bool inSection = false;
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = true;
            if (line.mid(1, line.size() - 2).trimmed().compare(u"COMMON", Qt::CaseInsensitive) != 0)
                ++regions;
        } else if (inSection && !line.contains(u'=')) {
            // Lines without "=" under COMMON count as well, although no region receives them.
            ++points;
        }
    }
    // The limit itself is allowed: 1000 regions pass, 1001 throw.
    if (regions > MapFile::MaxRegions)
        throw FormatError(QStringLiteral("the map holds %1 regions, more than %2").arg(regions).arg(MapFile::MaxRegions).toStdString());
    if (points > MapFile::MaxPoints)
        throw FormatError(QStringLiteral("the map holds %1 points, more than %2").arg(points).arg(MapFile::MaxPoints).toStdString());
}

QList<Section> sections(const QString& text)
{
    QList<Section> result;
    for (QStringView view : QStringView(text).tokenize(u'\n')) {
        const QString line = view.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header starts a new section and is not merged, so two "[A]" headers give
            // two regions.
            result.append({ line.mid(1, line.size() - 2).trimmed(), {}, {} });
            continue;
        }
        if (result.isEmpty())
            continue;
        // Split at the first "=", so "hint=a=b" has the value "a=b". The first occurrence of a key
        // wins, ignoring case: after "zorder=1" a later "ZOrder=2" is dropped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            result.last().pointLines.append(line);
        else if (!result.last().keys.contains(line.left(equals).trimmed().toLower()))
            result.last().keys.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    return result;
}

// Typed lookups in one section. It keeps a reference, so the section must outlive the reader.
class Reader {
public:
    explicit Reader(const Section& section) : m_section(section) {}

    QString text(const char* key, const QString& fallback) const
    {
        // The fallback serves only an absent key; "name=" gives an empty text.
        return m_section.keys.value(QString::fromLatin1(key).toLower(), fallback);
    }
    qint64 number(const char* key, qint64 fallback) const
    {
        // An absent key reads as an empty text, which is no integer, so it takes the same way to
        // the fallback as an unreadable value: "namefontsize=big" keeps 10.
        const auto value = MapFile::integer(text(key, QString()));
        return value ? *value : fallback;
    }
    int integer(const char* key, int fallback) const
    {
        // Values above the signed range wrap: "$FFFFFFFF" is 4294967295 and becomes -1.
        return static_cast<int>(number(key, fallback));
    }
    bool flag(const char* key, bool fallback) const { return number(key, fallback ? 1 : 0) != 0; }
    quint32 colour(const char* key, quint32 fallback) const
    {
        return static_cast<quint32>(number(key, fallback));
    }
    // "a,b" of two integers; throws on anything else.
    QPoint pair(const QString& value, const char* what) const
    {
        // "10, 20" is accepted because the parts are trimmed; "1,2,3" has three parts, so both
        // flags stay false and it throws.
        const QStringList parts = value.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const int x = parts.size() == 2 ? parts[0].trimmed().toInt(&okX) : 0;
        const int y = parts.size() == 2 ? parts[1].trimmed().toInt(&okY) : 0;
        if (!okX || !okY)
            throw FormatError(QStringLiteral("%1 of [%2] is not two integers: %3")
                                  .arg(QString::fromLatin1(what), m_section.name, value)
                                  .toStdString());
        return { x, y };
    }

private:
    const Section& m_section;
};

MapFile::Region readRegion(const Section& section, const MapFile::Map& map)
{
    const Reader in(section);
    MapFile::Region region;
    // Read first, because the display name and the hint fall back to it. Without a "name" key it
    // stays "unknown"; the section's own name is used only in error messages.
    region.name = in.text("name", region.name);
    region.displayName = in.text("DisplayName", region.name);
    region.zOrder = in.integer("ZOrder", 0);
    region.namePosition = in.pair(in.text("namecoord", QStringLiteral("0,0")), "namecoord");
    region.fontFace = in.text("namefontface", region.fontFace);
    region.fontSize = in.integer("namefontsize", region.fontSize);
    const QString fontColour = in.text("namefontcolor", QStringLiteral("$000000"));
    // Stricter than the other colours: the "0x" form is refused although integer() takes it, and a
    // bad value throws instead of falling back.
    const auto colour = fontColour.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? std::nullopt : MapFile::integer(fontColour);
    if (!colour)
        throw FormatError(QStringLiteral("namefontcolor of [%1] is not a colour: %2")
                              .arg(section.name, fontColour).toStdString());
    region.fontColor = static_cast<quint32>(*colour);
    region.nameVisible = in.flag("namevisible", false);
    region.regionId = in.integer("regionid", 0);
    region.visible = in.flag("visible", true);
    region.mouseEvents = in.flag("mouseevents", false);
    region.hint = in.text("hint", region.name);
    region.showHint = in.flag("showhint", false);
    region.regionColor = in.colour("regioncolor", map.defaultRegionColor);
    region.mouseOverColor = in.colour("mouseovercolor", map.defaultMouseOverColor);
    region.frameColor = in.colour("framecolor", map.defaultFrameColor);
    region.parent = in.integer("parent", -1);
    // One malformed point throws and so rejects the whole map, not just this region.
    for (const QString& line : section.pointLines)
        region.points.append(in.pair(line, "a point"));
    return region;
}

}

std::optional<qint64> MapFile::integer(const QString& text)
{
    const QString value = text.trimmed();
    bool ok = false;
    qint64 result = 0;
    if (value.startsWith(QLatin1Char('$')))
        result = value.mid(1).toLongLong(&ok, 16);
    else if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        result = value.mid(2).toLongLong(&ok, 16);
    else
        result = value.toLongLong(&ok, 10);
    // The range spans both signed and unsigned 32-bit values, -2147483648 to 4294967295, since the
    // same parser serves plain numbers and colours.
    if (!ok || result < INT32_MIN || result > UINT32_MAX)
        return std::nullopt;
    return result;
}

std::optional<MapFile::Map> MapFile::parse(const QString& text, QString* error)
{
    Map map;
    try {
        if (isBinary(text))
            throw FormatError("not a map: the file holds binary data");
        checkCounts(text);
        const QList<Section> all = sections(text);
        for (const Section& section : all) {
            if (section.name.compare(QLatin1String("COMMON"), Qt::CaseInsensitive) != 0)
                continue;
            const Reader in(section);
            map.name = in.text("Name", map.name);
            const QPoint size = in.pair(in.text("OriginalSize", QStringLiteral("0,0")), "OriginalSize");
            map.originalSize = QSize(size.x(), size.y());
            map.defaultRegionColor = in.colour("DefaultRegionColor", map.defaultRegionColor);
            map.defaultMouseOverColor = in.colour("DefaultMouseOverColor", map.defaultMouseOverColor);
            map.defaultFrameColor = in.colour("DefaultFrameColor", map.defaultFrameColor);
            // Only the first COMMON section counts; the loop below skips any further one as well.
            break;
        }
        for (const Section& section : all) {
            if (section.name.compare(QLatin1String("COMMON"), Qt::CaseInsensitive) != 0)
                map.regions.append(readRegion(section, map));
        }
    } catch (const FormatError& failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return std::nullopt;
    }
    return map;
}

std::optional<QString> MapFile::readText(const QString& path, bool compressed, QString* error)
{
    if (compressed) {
        const auto bytes = Zlib::inflateFile(path, MaxTextBytes, error);
        if (!bytes)
            return std::nullopt;
        return Cp1250::decode(*bytes);
    }
    QFile file(path);
    // The size is checked before anything is read. A file that does not exist has size 0 and is
    // caught by open().
    if (file.size() > MaxTextBytes || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    return Cp1250::decode(file.read(MaxTextBytes));
}

std::optional<MapFile::Map> MapFile::load(const QString& path, bool compressed, QString* error)
{
    const auto text = readText(path, compressed, error);
    // When reading fails parse() is not called, so the message set by readText() stands.
    return text ? parse(*text, error) : std::nullopt;
}

QByteArray MapFile::build(const QString& text)
{
    return Zlib::deflate(Cp1250::encode(text), 9);
}
