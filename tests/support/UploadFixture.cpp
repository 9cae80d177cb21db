/*
 * Builds order folders with repeatable contents and sets up a queue whose connections fail. The
 * folder writer fills its files from the byte generator with a separate seed per file, so mixed-up
 * files show.
 */
#include "UploadFixture.h"

#include "TestSupport.h"

#include "order/CustomerDataFile.h"
#include "order/Customer.h"
#include "transfer/UploadQueue.h"

#include <QDir>
#include <QTcpServer>

namespace UploadFixture {

QByteArray pattern(qint64 size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2654435761u * quint32(seed + 1);
    for (qint64 i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // The unsigned state wraps at 32 bits, and the top byte is taken because the low bits of
        // such a generator repeat after short cycles.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

QString writeOrder(const QString& parent, const QString& name, const QString& orderId,
                   qint64 picturesSize, qint64 htmlSize)
{
    const QString folder = QDir(parent).filePath(name);
    QDir().mkpath(folder);
    TestSupport::writeFile(folder + QStringLiteral("/orders.data"), pattern(1200, 1));
    TestSupport::writeFile(folder + QStringLiteral("/pictures.data"), pattern(picturesSize, 2));
    if (htmlSize >= 0)
        TestSupport::writeFile(folder + QStringLiteral("/megrendeles.html"), pattern(htmlSize, 3));
    Customer customer;
    customer.setOrderID(orderId);
    CustomerDataFile::save(folder + QStringLiteral("/customer.data"), customer, 990, false, {});
    return folder;
}

int closedPort()
{
    QTcpServer probe;
    // With no port given the system picks a free one; it must be read before the probe's
    // destructor closes it on return.
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

void refuseConnections(UploadQueue& queue, qint32 retryLimit, int retryDelayMs)
{
    UploadSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = closedPort();
    queue.setSettings(settings);
    queue.setRetryLimit(retryLimit);
    queue.setRetryDelayMs(retryDelayMs);
}

}
