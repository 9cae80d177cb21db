/*
 * Answers each query and makes each change on an OrderListIni loaded for that one call, so no list
 * content is held between calls. Queries treat a file that fails to load as an empty list. Changes
 * stop at a failed load instead, because saving then would replace the whole file with almost
 * nothing.
 */
#include "order/OrderList.h"

#include "order/OrderListIni.h"

#include <QFileInfo>
#include <QUuid>

OrderList::OrderList(const QString& filePath) : m_filePath(filePath) {}

QString OrderList::dataFolder() const
{
    return QFileInfo(m_filePath).absolutePath();
}

QList<OrderList::Entry> OrderList::entries(const QString& section) const
{
    OrderListIni ini;
    ini.load(m_filePath);
    QList<Entry> result;
    for (const auto& e : ini.entries(section))
        result.append(Entry { e.key, e.value });
    return result;
}

bool OrderList::contains(const QString& section, const QString& key) const
{
    OrderListIni ini;
    ini.load(m_filePath);
    return ini.find(section, key) != nullptr;
}

QString OrderList::title(const QString& section, const QString& key) const
{
    OrderListIni ini;
    ini.load(m_filePath);
    const auto* entry = ini.find(section, key);
    return entry ? entry->value : QString();
}

bool OrderList::setTitle(const QString& section, const QString& key, const QString& title)
{
    OrderListIni ini;
    if (!ini.load(m_filePath))
        return false;
    ini.set(section, key, title);
    return ini.save(m_filePath);
}

bool OrderList::remove(const QString& section, const QString& key)
{
    OrderListIni ini;
    if (!ini.load(m_filePath))
        return false;
    // A key that is not there counts as success and leaves the file unwritten.
    return !ini.remove(section, key) || ini.save(m_filePath);
}

bool OrderList::markUploaded(const QString& folder)
{
    OrderListIni ini;
    if (!ini.load(m_filePath))
        return false;
    const auto* packed = ini.find(Packed, folder);
    const auto* uploaded = ini.find(Uploaded, folder);
    // The title is copied before set and remove change the lists that both pointers lead into. A
    // folder found in neither section is still added, with an empty title.
    const QString title = packed ? packed->value : uploaded ? uploaded->value : QString();
    ini.set(Uploaded, folder, title);
    ini.remove(Packed, folder);
    return ini.save(m_filePath);
}

bool OrderList::exists(const QString& section, const QString& key) const
{
    if (section.compare(Saved, Qt::CaseInsensitive) == 0) {
        const QString path = savedOrderPath(key);
        return !path.isEmpty() && QFileInfo(path).isFile();
    }
    // A relative path counts as missing, so its result does not depend on the current directory
    // and prune drops such a key.
    return !key.isEmpty() && QFileInfo(key).isAbsolute() && QFileInfo(key).isDir();
}

bool OrderList::prune()
{
    OrderListIni ini;
    if (!ini.load(m_filePath))
        return false;
    bool changed = false;
    // entries returns a copy, so removing while looping is sound. remove must stand before
    // `changed` in the condition, or it would be skipped after the first removal.
    for (const QString& section : { Uploaded, Packed, Saved })
        for (const auto& e : ini.entries(section))
            if (!exists(section, e.key))
                changed = ini.remove(section, e.key) || changed;
    return !changed || ini.save(m_filePath);
}

QString OrderList::savedOrderPath(const QString& key) const
{
    if (key.isEmpty() || key == u"." || key == u".." || key.contains(u'/') || key.contains(u'\\'))
        return {};
    return dataFolder() + u'/' + key;
}

QString OrderList::newSavedOrderKey()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zqs");
}
