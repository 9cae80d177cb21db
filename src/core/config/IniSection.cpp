/*
 * Stores a section's keys in insertion order and finds them by name, whatever the case of A to Z.
 * Lookups scan a small section and use a hash in a larger one; both ways yield the first key of a
 * name. A key's name is fixed at construction, which keeps the index true.
 */
#include "config/IniSection.h"

namespace {
char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}
}

IniSection::IniSection(const QString& name)
    : m_name(name)
{
}

IniKey* IniSection::findKey(const QString& name) const
{
    if (m_keys.size() > ScannedKeys)
        return m_index.value(foldedName(name));
    for (const auto& key : m_keys) {
        if (namesMatch(key->name(), name))
            return key.get();
    }
    return nullptr;
}

IniKey& IniSection::getKey(const QString& name)
{
    if (IniKey* key = findKey(name))
        return *key;
    return addKey(name);
}

IniKey& IniSection::addKey(const QString& name)
{
    m_keys.push_back(std::make_unique<IniKey>(name));
    IniKey* key = m_keys.back().get();
    // The ninth key causes all nine to be indexed in order, since findKey gives up scanning at
    // that size; each later key is indexed alone.
    if (m_keys.size() == ScannedKeys + 1) {
        for (const auto& each : m_keys)
            indexKey(each.get());
    } else if (m_keys.size() > ScannedKeys) {
        indexKey(key);
    }
    return *key;
}

// Keeps the first key of each folded name.
void IniSection::indexKey(IniKey* key)
{
    const QString folded = foldedName(key->name());
    if (!m_index.contains(folded))
        m_index.insert(folded, key);
}

QString IniSection::foldedName(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded)
        c = QChar(upperAscii(c.unicode()));
    return folded;
}

bool IniSection::namesMatch(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upperAscii(a.at(i).unicode()) != upperAscii(b.at(i).unicode()))
            return false;
    }
    return true;
}
