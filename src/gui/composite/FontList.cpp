/*
 * Narrows the system's font families to those on a supported list, which must be set before
 * refresh(), and reports which faces each kept family has.
 */
#include "composite/FontList.h"

#include <QFont>
#include <QFontDatabase>

bool FontList::refresh()
{
    m_families.clear();
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : installed) {
        if (m_supported.contains(family, Qt::CaseSensitive))
            m_families.append(family);
    }
    // True can still leave the kept list empty, when no installed family is supported.
    return !installed.isEmpty();
}

FontList::Styles FontList::info(int index) const
{
    Styles styles;
    const QString name = family(index);
    if (name.isEmpty())
        return styles;
    for (const QString& style : QFontDatabase::styles(name)) {
        // Oblique faces serve as italic.
        const QFont face = QFontDatabase::font(name, style, 12);
        const bool bold = face.weight() >= QFont::DemiBold;
        const bool italic = face.style() != QFont::StyleNormal;
        // Each face sets exactly one of the four flags and the flags add up: a weight of 600 with
        // an oblique slant sets only boldItalic.
        styles.regular = styles.regular || (!bold && !italic);
        styles.bold = styles.bold || (bold && !italic);
        styles.italic = styles.italic || (!bold && italic);
        styles.boldItalic = styles.boldItalic || (bold && italic);
    }
    return styles;
}

QString FontList::familyByName(const QString& name) const
{
    return m_families.contains(name, Qt::CaseSensitive) ? name : QString();
}

QString FontList::installedFamily(const QString& name)
{
    return QFontDatabase::families().contains(name, Qt::CaseSensitive) ? name : QString();
}
