/*
 * Derives the source and disc paths of an order's files from its folder and id, without touching
 * the file system.
 */
#include "backend/DiscOrder.h"

DiscOrder::DiscOrder(const QString& title, const QString& folder, const QString& id)
    : m_title(title)
    , m_folder(folder)
    , m_id(id)
{
}

const QStringList& DiscOrder::fileNames()
{
    static const QStringList names {
        QStringLiteral("pictures.data"),
        QStringLiteral("orders.data"),
        QStringLiteral("customer.data"),
    };
    return names;
}

QString DiscOrder::sourcePath(const QString& fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

QString DiscOrder::discPath(const QString& fileName) const
{
    return m_id + QLatin1Char('/') + fileName;
}

bool DiscOrder::hasUsableId() const
{
    // The limit counts UTF-8 bytes, not characters: an id of 128 letters "ä" takes 256 bytes and
    // is refused.
    return !m_id.isEmpty() && m_id != QLatin1String(".") && m_id != QLatin1String("..")
        && !m_id.contains(QLatin1Char('/')) && !m_id.contains(QLatin1Char('\\'))
        && !m_id.contains(QChar(0)) && m_id.toUtf8().size() <= 255;
}
