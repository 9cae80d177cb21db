#pragma once

#include <QString>
#include <QStringList>

// Packaged order folders for disc tests: pictures.data and orders.data of
// the given sizes (random bytes, or sparse zeros for large ones) and a real
// customer.data whose manifest holds their MD5, plus a megrendeles.html
// that must never reach a disc.
namespace DiscOrderFixture {
// The folder root/id; empty (with a test failure) when it cannot be made.
QString make(const QString& root, const QString& id, qint64 picturesBytes, qint64 ordersBytes = 4096,
             bool sparse = false);
// The three file names as they lie on the disc below the id's folder.
QStringList discFiles(const QStringList& ids);
}
