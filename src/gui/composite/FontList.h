#pragma once

#include <QString>
#include <QStringList>

// The installed font families that the price list names. A name matches a
// family only when it is equal, case included; kept families follow the
// order in which the system lists them. Interface thread only.
class FontList {
public:
    // What a kept family can draw; underline and strike-out are drawn for
    // every family.
    struct Styles {
        bool regular = false;
        bool bold = false;
        bool italic = false;
        bool boldItalic = false;
        bool underline = true;
        bool strikeOut = true;
    };

    void setSupportedFonts(const QStringList& names) { m_supported = names; }
    // Enumerates the installed families again; false when the system lists
    // none.
    bool refresh();
    int count() const { return static_cast<int>(m_families.size()); }
    QStringList names() const { return m_families; }
    // Empty outside 0..count-1.
    QString family(int index) const { return m_families.value(index); }
    Styles info(int index) const;
    // The kept family of that exact name; empty when it is not installed.
    QString familyByName(const QString& name) const;
    // The installed family of that exact name, without a list.
    static QString installedFamily(const QString& name);

private:
    QStringList m_supported;
    QStringList m_families;
};
