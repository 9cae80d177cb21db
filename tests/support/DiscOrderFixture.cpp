#include "DiscOrderFixture.h"

#include "order/Customer.h"
#include "order/CustomerDataFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {
bool writeBytes(const QString& path, qint64 size, bool sparse)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (sparse)
        return file.resize(size);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (file.write(block.constData(), qMin<qint64>(block.size(), size - done)) < 0)
            return false;
    }
    return true;
}
}

QString DiscOrderFixture::make(const QString& root, const QString& id, qint64 picturesBytes, qint64 ordersBytes,
                               bool sparse)
{
    const QString folder = QDir(root).filePath(id);
    Customer customer;
    const bool made = QDir().mkpath(folder)
        && writeBytes(QDir(folder).filePath(QStringLiteral("pictures.data")), picturesBytes, sparse)
        && writeBytes(QDir(folder).filePath(QStringLiteral("orders.data")), ordersBytes, false)
        && writeBytes(QDir(folder).filePath(QStringLiteral("megrendeles.html")), 100, false)
        && CustomerDataFile::writeToFolder(folder, customer, 1990.0, false);
    if (!made) {
        QTest::qFail("the order folder cannot be made", __FILE__, __LINE__);
        return {};
    }
    return folder;
}

QStringList DiscOrderFixture::discFiles(const QStringList& ids)
{
    QStringList files;
    for (const QString& id : ids) {
        for (const char* name : { "customer.data", "orders.data", "pictures.data" })
            files.append(id + QLatin1Char('/') + QLatin1String(name));
    }
    files.sort();
    return files;
}
