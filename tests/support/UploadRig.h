#pragma once

#include "FtpServer.h"

#include "transfer/UploadQueue.h"

#include <QString>
#include <QTemporaryDir>

// What the upload tests share: a real FTP server, a temporary parent folder
// for packaged order folders, and an upload queue logged on to the server
// (retries after 50 ms, replies awaited 5 s). Members are destroyed in
// reverse order, so a running worker ends before the server stops.
struct UploadRig {
    UploadRig();
    explicit UploadRig(const FtpServer::Options& options);

    // A packaged order folder `name` below `dir` (UploadFixture::writeOrder).
    QString writeOrder(const QString& name, const QString& orderId, qint64 picturesSize = 50000,
                       qint64 htmlSize = 700) const;
    // Opens the packaged order in `folder` as the main window does and
    // queues it; false when it is no packaged order.
    bool addOrder(const QString& folder);
    // Waits for the worker's end and for what it sent to the interface
    // thread.
    bool waitForWorker();
    // The local path of the remote order folder "/" + `orderId`.
    QString remoteOrder(const QString& orderId) const;

    FtpServer server;
    QTemporaryDir dir;
    UploadQueue queue;
};
