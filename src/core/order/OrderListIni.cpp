/*
 * Reads a sectioned key=value file into memory, lets callers look up and change entries, and
 * writes the whole file back. Section names match without regard to case, keys exactly, and both
 * keep their file order. Keys and values are percent-escaped on saving, so characters that the
 * line parser treats specially survive a round trip. Comment lines and lines that do not parse are
 * not kept, so the next save drops them.
 */
#include "order/OrderListIni.h"

#include "io/AtomicFile.h"
#include "io/LocalFileName.h"
#include "io/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// The percent sign starts an escape, line breaks would split the entry, and blanks at either end
// would be lost to trimming. In a key, "=" would end it early, and a leading bracket, ";" or "#"
// could turn the line into a header or comment.
bool needsEscape(QChar c, bool isKey, bool atEdge)
{
    if (c == u'%' || c == u'\r' || c == u'\n' || c == u'\t')
        return true;
    if (atEdge && c.isSpace())
        return true;
    return isKey && (c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#');
}

// Works on UTF-8 bytes, so one character can give several groups: ";" becomes %3B and a no-break
// space becomes %C2%A0.
QString percentOf(QChar c)
{
    QString text;
    for (const char byte : QString(c).toUtf8())
        text += QStringLiteral("%%1").arg(static_cast<quint8>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A byte of a file name that is not UTF-8, as LocalFileName holds it.
bool isRawByte(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    // The same code range also holds second halves of surrogate pairs. After a high surrogate the
    // unit belongs to an ordinary character and is left alone.
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}
}

// Folder names that are not UTF-8 keep their bytes: each such byte is
// written as %XX and read back as the same byte.
QString OrderListIni::escape(const QString& text, bool isKey)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool atEdge = i == 0 || i == text.size() - 1;
        // Byte E9 is held as DCE9, and subtracting DC00 gives E9 again, written as %E9.
        if (isRawByte(text, i))
            out += QStringLiteral("%%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += needsEscape(c, isKey, atEdge) ? percentOf(c) : QString(c);
    }
    return out;
}

QString OrderListIni::unescape(const QString& text)
{
    return LocalFileName::decode(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// The pointer is valid only until a section is added, since the list may then move its elements.
OrderListIni::Section* OrderListIni::section(const QString& name)
{
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const OrderListIni::Section* OrderListIni::section(const QString& name) const
{
    return const_cast<OrderListIni*>(this)->section(name);
}

// `current` carries the open section from one line to the next. A header that repeats an earlier
// name continues that section.
void OrderListIni::parseLine(const QString& rawLine, Section*& current)
{
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
        return;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
        const QString name = line.mid(1, line.size() - 2).trimmed();
        current = section(name);
        if (!current) {
            m_sections.append(Section { name, {} });
            current = &m_sections.last();
        }
        return;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Skips entries before the first header, lines without "=" and lines with nothing before it.
    if (!current || equals <= 0)
        return;
    const QString key = unescape(line.left(equals).trimmed());
    // Of duplicate keys in a section, the first one wins.
    if (find(current->name, key))
        return;
    current->entries.append(Entry { key, unescape(line.mid(equals + 1).trimmed()) });
}

bool OrderListIni::load(const QString& path)
{
    m_sections.clear();
    // A file that does not exist yet is an empty list, not a failure.
    if (!QFileInfo::exists(path))
        return true;
    const auto bytes = RegularFile::read(path, MaxFileBytes);
    if (!bytes)
        return false;
    const QString text = QString::fromUtf8(*bytes);
    Section* current = nullptr;
    // The CR of each CR LF stays on the line here and goes when parseLine trims it.
    for (const QString& line : text.split(u'\n'))
        parseLine(line, current);
    return true;
}

bool OrderListIni::save(const QString& path) const
{
    QString text;
    for (const Section& s : m_sections) {
        text += u'[' + s.name + QStringLiteral("]\r\n");
        // The value " a=b " is written as "%20a=b%20"; its "=" can stay, because parsing splits at
        // the first one.
        for (const Entry& e : s.entries)
            text += escape(e.key, true) + u'=' + escape(e.value, false) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return AtomicFile::write(path, text.toUtf8());
}

QList<OrderListIni::Entry> OrderListIni::entries(const QString& name) const
{
    const Section* s = section(name);
    return s ? s->entries : QList<Entry>();
}

const OrderListIni::Entry* OrderListIni::find(const QString& name, const QString& key) const
{
    const Section* s = section(name);
    if (!s)
        return nullptr;
    for (const Entry& e : s->entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

void OrderListIni::set(const QString& name, const QString& key, const QString& value)
{
    Section* s = section(name);
    if (!s) {
        m_sections.append(Section { name, {} });
        s = &m_sections.last();
    }
    // An existing key keeps its place in the file; only a new one goes to the end.
    for (Entry& e : s->entries) {
        if (e.key == key) {
            e.value = value;
            return;
        }
    }
    s->entries.append(Entry { key, value });
}

bool OrderListIni::remove(const QString& name, const QString& key)
{
    Section* s = section(name);
    if (!s)
        return false;
    // The section itself stays, even when this empties it, and save still writes its header.
    return s->entries.removeIf([&key](const Entry& e) { return e.key == key; }) > 0;
}
