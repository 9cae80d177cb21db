#pragma once

#include "config/IniKey.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// One named section of a IniFile store: its keys in insertion order. Keys are
// owned by the section; pointers to them stay valid until the section dies.
class IniSection {
public:
    using Keys = std::vector<std::unique_ptr<IniKey>>;

    explicit IniSection(const QString& name);

    const QString& name() const { return m_name; }
    const Keys& keys() const { return m_keys; }

    // The first key whose name matches (see namesMatch), or nullptr.
    IniKey* findKey(const QString& name) const;
    // findKey, else a new key appended with that name and an unset value.
    IniKey& getKey(const QString& name);
    // Appends a key even when one of that name exists (loaders keep every
    // line; lookups then find the first).
    IniKey& addKey(const QString& name);

    // Section and key names compare with the letters A to Z folded to upper
    // case; every other character must be equal.
    static bool namesMatch(const QString& a, const QString& b);
    // The form under which matching names are equal (A to Z upper case).
    static QString foldedName(const QString& name);

private:
    void indexKey(IniKey* key);

    // Sections up to this many keys are searched in order: most sections
    // are small, and a hash per section would cost more than the keys.
    static constexpr size_t ScannedKeys = 8;

    QString m_name;
    Keys m_keys;
    // The first key of each folded name, so that lookups stay constant-time
    // in sections of many keys; empty while the section is small.
    QHash<QString, IniKey*> m_index;
};
