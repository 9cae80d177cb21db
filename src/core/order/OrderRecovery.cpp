/*
 * Keeps one file in step with the open order: `update` writes or deletes it, and `read` returns
 * its contents as data without touching an order.
 */
#include "order/OrderRecovery.h"

#include "order/Order.h"
#include "order/OrderData.h"
#include "order/OrderDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

OrderRecovery::OrderRecovery(const QString& dataFolder)
    : m_filePath(QDir(dataFolder).filePath(QStringLiteral("recovery.zqs")))
{
}

bool OrderRecovery::exists() const
{
    return QFileInfo::exists(m_filePath);
}

bool OrderRecovery::update(const Order& order, AtomicFile::Failure* failure) const
{
    // Removing counts as success, and `failure` is left as it was.
    if (order.isEmpty() || !order.hasUnsavedChanges()) {
        remove();
        return true;
    }
    // The data folder may not exist yet when the first recovery file is written.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    return order.saveOrder(m_filePath, false, failure);
}

void OrderRecovery::remove() const
{
    QFile::remove(m_filePath);
}

bool OrderRecovery::read(OrderData& data, QString* error) const
{
    return OrderDataFile::load(m_filePath, data, error);
}
