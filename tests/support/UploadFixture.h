#pragma once

#include <QByteArray>
#include <QString>

class UploadQueue;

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

// A port on 127.0.0.1 that nothing listens on.
int closedPort();
// Points the queue at closedPort(): every logon fails; an order is given up
// after `retryLimit` + 1 attempts `retryDelayMs` apart.
void refuseConnections(UploadQueue& queue, qint32 retryLimit, int retryDelayMs);
}
