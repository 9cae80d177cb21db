#pragma once

#include <QByteArray>
#include <QString>

// Packaged order folders built in code for the upload tests.
namespace UploadFixture {
// Deterministic bytes that differ from one seed to the next.
QByteArray pattern(qint64 size, int seed);

// Writes `parent`/`name` as a packaged order: customer.data naming
// `orderId`, orders.data, pictures.data of `picturesSize` bytes and, when
// `htmlSize` is not negative, megrendeles.html of that many bytes. Returns
// the folder.
QString writeOrder(const QString& parent, const QString& name, const QString& orderId,
                   qint64 picturesSize = 50000, qint64 htmlSize = 700);
}
