/*
 * Joins a test server, a temporary folder and an upload queue for one test. The constructor copies
 * the server's port, logon and TLS settings into the queue, so the server must exist first. A test
 * then writes an order folder, adds it and waits for the worker.
 */
#include "UploadRig.h"

#include "UploadFixture.h"

#include "transfer/UploadRequest.h"

#include <QCoreApplication>
#include <QSignalSpy>

UploadRig::UploadRig()
    : UploadRig(FtpServer::Options {})
{
}

UploadRig::UploadRig(const FtpServer::Options& options)
    : server(options)
{
    UploadSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.user = server.options().user;
    settings.password = server.options().password;
    settings.requireTls = server.endpoint().requireTls;
    settings.caFile = server.endpoint().caFile;
    queue.setSettings(settings);
    queue.setRetryDelayMs(50);
    queue.setReplyTimeoutSeconds(5);
}

QString UploadRig::writeOrder(const QString& name, const QString& orderId, qint64 picturesSize,
                              qint64 htmlSize) const
{
    return UploadFixture::writeOrder(dir.path(), name, orderId, picturesSize, htmlSize);
}

bool UploadRig::addOrder(const QString& folder)
{
    UploadRequest request;
    if (!request.open(folder))
        return false;
    request.addTo(queue);
    return true;
}

bool UploadRig::waitForWorker()
{
    // The spy is connected before the worker is asked, so an end signalled in between is still
    // recorded. A wait beyond 60 seconds returns false.
    QSignalSpy finished(&queue, &UploadQueue::workerFinished);
    if (queue.working())
        return finished.wait(60000);
    QCoreApplication::processEvents();
    return true;
}

QString UploadRig::remoteOrder(const QString& orderId) const
{
    return server.pathOf(QLatin1Char('/') + orderId);
}
