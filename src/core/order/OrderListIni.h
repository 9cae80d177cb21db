#pragma once

#include <QList>
#include <QString>

// The INI text of orders.list, kept in memory in file order.
//
// Keys are full paths and must survive whatever characters a path holds, so
// keys and values are stored UTF-8 with the characters that INI syntax gives
// a meaning ("%", "=", "[", "]", ";", "#", line breaks, tabs, leading and
// trailing blanks) written as %XX. Plain paths and titles stay readable.
// Section names compare without letter case, keys exactly (paths are
// case-sensitive); the first of duplicate keys wins, as with the Windows INI
// functions.
class OrderListIni {
public:
    struct Entry {
        QString key;
        QString value;
    };

    // Largest orders.list read: some hundred thousand orders. A larger file
    // is not a list this program wrote.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    // A missing file reads as empty; false when it exists but cannot be read,
    // is not a regular file or is larger than MaxFileBytes. Every change
    // refuses to write after a failed read, so such a file is never replaced.
    bool load(const QString& path);
    // Writes the whole text through a temporary file that replaces the old
    // one only when complete.
    bool save(const QString& path) const;

    QList<Entry> entries(const QString& section) const;
    const Entry* find(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);

    static QString escape(const QString& text, bool isKey);
    static QString unescape(const QString& text);

private:
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section* section(const QString& name);
    const Section* section(const QString& name) const;
    void parseLine(const QString& line, Section*& current);

    QList<Section> m_sections;
};
