/*
 * Keeps settings in memory as sections of keys, and loads and saves them as text. Loading reads a
 * whole file, decodes its bytes from windows-1250, splits them into lines and appends sections and
 * keys in file order; saving goes the other way, for the XML form only. The section list owns the
 * objects, while the index holds plain pointers to the first section of each folded name, so both
 * must change together. Typed reads go through findKey and create nothing; writes and declarations
 * go through getKey, which adds what is absent.
 */
#include "config/IniFile.h"

#include "io/RegularFile.h"
#include "io/Cp1250.h"
#include "io/Zlib.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

// Larger INI files are not ours: refuse them before reading. A shipped
// language file is about 10 KB and an order list grows by a few hundred
// bytes per order; the store costs up to some 50 bytes of memory per byte
// of a file of one-line sections, so this also bounds the memory of a read.
constexpr qint64 maxIniBytes = qint64(16) << 20;

const QString indentUnit = QStringLiteral("    ");

// The characters that windows-1250 can hold, from its printable bytes.
const QString& cp1250Repertoire()
{
    // Built once, by decoding the bytes, so that it agrees with the decoder used for loading.
    // Bytes that decode to the replacement character drop out, so that character itself is written
    // as a reference.
    static const QString repertoire = [] {
        QByteArray bytes;
        for (int byte = 0x20; byte <= 0xff; ++byte)
            bytes.append(char(byte));
        return Cp1250::decode(bytes).remove(QChar::ReplacementCharacter);
    }();
    return repertoire;
}

QString characterReference(char32_t codePoint)
{
    return QStringLiteral("&#") + QString::number(quint32(codePoint)) + QLatin1Char(';');
}

// Escapes an attribute value for the windows-1250 document. Characters that
// XML 1.0 cannot carry at all (other control characters, lone surrogates)
// are left out so that the file always parses again.
QString escapeAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate pair is one character and needs one reference: D83D DE00 becomes
        // "&#128512;". The extra step of `i` skips the low half, which would otherwise be visited
        // alone and dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += characterReference(QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
            ++i;
        } else if (c == u'&') {
            out += QStringLiteral("&amp;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            out += QStringLiteral("&gt;");
        } else if (c == u'"') {
            out += QStringLiteral("&quot;");
        } else if (c == u'\t' || c == u'\n' || c == u'\r') {
            // An XML parser turns raw tabs and line breaks in an attribute into spaces; as
            // references they survive. This also keeps each element on one line of the document.
            out += characterReference(c);
        } else if (c < 0x20 || QChar::isSurrogate(c) || c == 0xfffe || c == 0xffff) {
            continue;
        } else if (cp1250Repertoire().contains(QChar(c))) {
            out += QChar(c);
        } else {
            // U+00F5, for example, is not in windows-1250 and becomes "&#245;".
            out += characterReference(c);
        }
    }
    return out;
}

QString attribute(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + escapeAttribute(value) + QLatin1Char('"');
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool xmlFailure(const QXmlStreamReader& xml, QString* error)
{
    const QString reason = xml.hasError() ? xml.errorString() : QStringLiteral("no root element");
    return fail(error, QStringLiteral("not a settings document (line %1: %2)").arg(QString::number(xml.lineNumber()), reason));
}

// Splits at LF and takes one CR off each line, so both line end styles work. "a\r\nb\r\n" gives a,
// b and an empty last piece, which is dropped; an empty text gives an empty list.
QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// An absent attribute gives an invalid QVariant, which is an unset value, while a present but
// empty one gives an empty string, which counts as set.
QVariant attributeValue(const QXmlStreamAttributes& attributes, const QString& name)
{
    if (!attributes.hasAttribute(name))
        return {};
    return attributes.value(name).toString();
}

}

IniSection* IniFile::findSection(const QString& name) const
{
    return m_index.value(IniSection::foldedName(name));
}

IniKey* IniFile::findKey(const QString& section, const QString& key) const
{
    const IniSection* found = findSection(section);
    return found ? found->findKey(key) : nullptr;
}

IniSection& IniFile::getSection(const QString& name)
{
    if (IniSection* section = findSection(name))
        return *section;
    return addSection(name);
}

IniKey& IniFile::getKey(const QString& section, const QString& key)
{
    return getSection(section).getKey(key);
}

// Destroys the sections with their keys, so pointers and references obtained earlier from the find
// and get methods no longer hold.
void IniFile::clear()
{
    m_sections.clear();
    m_index.clear();
}

// Appends even when the name is taken: the duplicate is kept and saved, but the index goes on
// naming the first. The pointer stays valid when the vector grows, as the section lives on the
// heap.
IniSection& IniFile::addSection(const QString& name)
{
    m_sections.push_back(std::make_unique<IniSection>(name));
    IniSection* section = m_sections.back().get();
    const QString folded = IniSection::foldedName(name);
    if (!m_index.contains(folded))
        m_index.insert(folded, section);
    return *section;
}

void IniFile::declareKey(const QString& section, const QString& key, const QVariant& defaultValue,
    bool loadDefault)
{
    IniKey& declared = getKey(section, key);
    declared.setDefaultValue(defaultValue);
    declared.setLoadDefault(loadDefault);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const IniKey* found = findKey(section, key);
    if (!found || !found->value().isValid())
        return fallback;
    bool ok = false;
    const bool value = parseBool(valueText(found->value()), &ok);
    return ok ? value : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const IniKey* found = findKey(section, key);
    if (!found || !found->value().isValid())
        return fallback;
    // The text must be a whole decimal number within the range of int: "12" gives 12, while "1.5",
    // "True" or "3000000000" gives the fallback.
    bool ok = false;
    const int value = valueText(found->value()).toInt(&ok, 10);
    return ok ? value : fallback;
}

double IniFile::readFloat(const QString& section, const QString& key, double fallback) const
{
    const IniKey* found = findKey(section, key);
    if (!found)
        return fallback;
    const int type = found->value().typeId();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return fallback;
    return found->value().toDouble();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const IniKey* found = findKey(section, key);
    // A key last set by writeBool or writeInteger holds no string, so it gives the fallback here.
    if (!found || found->value().typeId() != QMetaType::QString)
        return fallback;
    return found->value().toString();
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    getKey(section, key).setValue(QVariant(value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    getKey(section, key).setValue(QVariant(value));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    getKey(section, key).setValue(QVariant(value));
}

void IniFile::loadIniText(const QStringList& lines)
{
    clear();
    IniSection* section = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            // Spaces inside the brackets go too: "[ main ]" opens "main". A repeated header opens
            // a second section of that name.
            section = &addSection(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!section || equals < 0)
            continue;
        // "a = b=c" gives key "a" with value "b=c". A repeated key is appended, and lookups find
        // the first.
        section->addKey(line.left(equals).trimmed()).setValue(line.mid(equals + 1).trimmed());
    }
}

bool IniFile::loadIniFile(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, maxIniBytes);
    // Returning before loadIniText, which clears the store, is what keeps the old contents after a
    // failed read.
    if (!bytes)
        return false;
    loadIniText(splitLines(Cp1250::decode(*bytes)));
    return true;
}

bool IniFile::loadXmlText(const QStringList& lines)
{
    return loadXml(lines, nullptr);
}

bool IniFile::loadXml(const QStringList& lines, QString* error)
{
    clear();
    const QString text = lines.join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        return true;
    if (parseXml(text, error))
        return true;
    // parseXml adds sections as it reads, so those that came before the error are removed again.
    clear();
    return false;
}

bool IniFile::parseXml(const QString& text, QString* error)
{
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return xmlFailure(xml, error);
    const QString sectionTag = QStringLiteral("Section");
    const QString keyTag = QStringLiteral("Key");
    while (xml.readNextStartElement()) {
        if (xml.name() != sectionTag) {
            xml.skipCurrentElement();
            continue;
        }
        IniSection& section = addSection(xml.attributes().value(QStringLiteral("Name")).toString());
        while (xml.readNextStartElement()) {
            if (xml.name() == keyTag) {
                const QXmlStreamAttributes attributes = xml.attributes();
                IniKey& key = section.addKey(attributes.value(QStringLiteral("Name")).toString());
                key.setDefaultValue(attributeValue(attributes, QStringLiteral("Default")));
                key.setValue(attributeValue(attributes, QStringLiteral("Value")));
                bool ok = false;
                const bool loadDefault
                    = parseBool(attributes.value(QStringLiteral("LoadDefault")).toString(), &ok);
                key.setLoadDefault(ok && loadDefault);
            }
            // Moves past the element's end tag, for keys and unknown elements alike. Without it
            // the next readNextStartElement would meet that end tag, return false and end the
            // section's loop early.
            xml.skipCurrentElement();
        }
    }
    // Reads on past the root's end, so that an error in what follows also counts. The loops above
    // stop both at an end tag and on an error; only hasError tells the two apart.
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError() || xmlFailure(xml, error);
}

bool IniFile::loadXmlFile(const QString& path, bool compressed, QString* error)
{
    std::optional<QByteArray> bytes = RegularFile::read(path, maxXmlBytes, error);
    if (!bytes)
        return false;
    if (compressed) {
        // The size limit applies again to the inflated bytes, since a small stream can expand to
        // far more. Unlike a failed read, a failed inflate empties the store.
        bytes = Zlib::inflate(*bytes, maxXmlBytes);
        if (!bytes) {
            clear();
            return fail(error, QStringLiteral("not a zlib stream of at most %1 bytes").arg(maxXmlBytes));
        }
    }
    return loadXml(splitLines(Cp1250::decode(*bytes)), error);
}

void IniFile::saveXmlText(QStringList& lines) const
{
    lines.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
    if (m_sections.empty()) {
        lines.append(QStringLiteral("<INI/>"));
        return;
    }
    lines.append(QStringLiteral("<INI>"));
    for (const auto& section : m_sections) {
        const QString open = indentUnit + QStringLiteral("<Section") + attribute(QStringLiteral("Name"), section->name());
        if (section->keys().empty()) {
            lines.append(open + QStringLiteral("/>"));
            continue;
        }
        lines.append(open + QLatin1Char('>'));
        for (const auto& key : section->keys()) {
            lines.append(indentUnit + indentUnit + QStringLiteral("<Key")
                + attribute(QStringLiteral("Name"), key->name())
                + attribute(QStringLiteral("Default"), valueText(key->defaultValue()))
                + attribute(QStringLiteral("Value"), valueText(key->value()))
                + attribute(QStringLiteral("LoadDefault"), boolText(key->loadDefault()))
                + QStringLiteral("/>"));
        }
        lines.append(indentUnit + QStringLiteral("</Section>"));
    }
    lines.append(QStringLiteral("</INI>"));
}

bool IniFile::saveXmlFile(const QString& path, bool compressed, QString* error) const
{
    QStringList lines;
    saveXmlText(lines);
    // Each line ends in CR LF, the last one too. Names and values bring in no raw line breaks, as
    // escapeAttribute has turned them into references. The size is checked before compression,
    // because loading applies the same limit to the inflated bytes.
    QByteArray bytes = Cp1250::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // A file the next load would refuse is not written at all.
    if (bytes.size() > maxXmlBytes)
        return fail(error, QStringLiteral("the settings are larger than %1 bytes").arg(maxXmlBytes));
    if (compressed)
        bytes = Zlib::deflate(bytes, 9);
    return RegularFile::replace(path, bytes, error);
}

QString IniFile::valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return boolText(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

// `ok` must not be null, as it is read and written here. Numbers are tried before words, so "2"
// gives true and "0.0" gives false.
bool IniFile::parseBool(const QString& text, bool* ok)
{
    const double number = text.toDouble(ok);
    if (*ok && std::isfinite(number))
        return number != 0;
    *ok = true;
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    *ok = false;
    return false;
}
