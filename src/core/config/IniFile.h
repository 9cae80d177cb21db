#pragma once

#include "config/IniSection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// In-memory store of named sections of named keys, kept in insertion order.
// Names match with the letters A to Z folded (first match wins); new sections
// and keys keep the caller's letter case.
//
// Reads never fail: a missing section or key, or a value that does not
// qualify for the type asked, yields the caller's fallback. Values loaded
// from a file are strings, so readInteger and readBool parse them,
// readString returns them (empty ones too) and readFloat falls back.
//
// Persistence: INI text (language files, read only) and an XML form
// (lumora.settings): declaration with encoding "windows-1250", root "INI",
// "Section" elements with "Name", "Key" elements with "Name", "Default",
// "Value", "LoadDefault"; four spaces of indent per level, CR LF line ends,
// bytes in windows-1250 (characters outside it as character references).
// Every load first removes all sections, declared ones included.
class IniFile {
public:
    using Sections = std::vector<std::unique_ptr<IniSection>>;

    // Bytes of the XML form, both as stored and inflated: a larger settings
    // file is refused before it is read, and a larger store is not saved.
    static constexpr qint64 maxXmlBytes = qint64(1) << 20;

    const Sections& sections() const { return m_sections; }
    IniSection* findSection(const QString& name) const;
    IniKey* findKey(const QString& section, const QString& key) const;
    IniSection& getSection(const QString& name);
    IniKey& getKey(const QString& section, const QString& key);
    void clear();

    // Declares a key with its metadata; its value stays as it was (unset for
    // a new key).
    void declareKey(const QString& section, const QString& key, const QVariant& defaultValue,
        bool loadDefault);

    bool readBool(const QString& section, const QString& key, bool fallback) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;
    double readFloat(const QString& section, const QString& key, double fallback) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;

    // Writes touch memory only; nothing reaches the disk until a save.
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeString(const QString& section, const QString& key, const QString& value);

    // INI text: trimmed lines; ";" comments; "[name]" opens a section; inside
    // a section "key=value" splits at the first "=", both sides trimmed;
    // lines before the first section and lines without "=" are skipped.
    void loadIniText(const QStringList& lines);
    // False when the file does not exist, cannot be read or is no regular
    // file (the store keeps what it had); the bytes are windows-1250.
    bool loadIniFile(const QString& path);

    // False on a malformed document, which leaves the store empty. An empty
    // list is an empty store.
    bool loadXmlText(const QStringList& lines);
    // False when the file does not exist, cannot be read, is no regular file
    // or is over maxXmlBytes (the store keeps what it had; nothing at the
    // path is opened for reading but a regular file, so this never blocks)
    // and when it is malformed (the store is left empty). `compressed`: the
    // file is one zlib stream. `error` receives the reason.
    bool loadXmlFile(const QString& path, bool compressed = false, QString* error = nullptr);
    // Appends the lines of the XML document to `lines`.
    void saveXmlText(QStringList& lines) const;
    // Replaces the file atomically (RegularFile::replace): a failed save
    // leaves the previous file intact, and a symbolic link at `path` is
    // replaced by the file, never written through. A document over
    // maxXmlBytes is refused. `error` receives the reason.
    bool saveXmlFile(const QString& path, bool compressed = false, QString* error = nullptr) const;

private:
    // The text form of a value: "True"/"False" for booleans, decimal for
    // integers, strings as they are, empty for an unset value.
    static QString valueText(const QVariant& value);
    // "True"/"False" in any letter case or a number (0 false, else true).
    static bool parseBool(const QString& text, bool* ok);

    IniSection& addSection(const QString& name);
    bool loadXml(const QStringList& lines, QString* error);
    bool parseXml(const QString& text, QString* error);

    Sections m_sections;
    // The first section of each folded name (see IniSection::foldedName).
    QHash<QString, IniSection*> m_index;
};
