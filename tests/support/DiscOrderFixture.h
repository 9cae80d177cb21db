#pragma once

#include <QString>
#include <QStringList>

// Packaged order folders for disc tests, valid as "order verify" checks
// them: a pictures.data (not compressed) of about the given size holding
// one picture of random bytes (or sparse zeros for large ones), an
// orders.data with one photo line of it, a real customer.data whose
// manifest holds their MD5, plus a megrendeles.html that must never reach a
// disc.
namespace DiscOrderFixture {
// The folder root/id; empty (with a test failure) when it cannot be made.
// pictures.data is `picturesBytes` long, or 521 bytes when that is less.
QString make(const QString& root, const QString& id, qint64 picturesBytes, bool sparse = false);
// The three file names as they lie on the disc below the id's folder.
QStringList discFiles(const QStringList& ids);
}
