#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

// One queued order. The identity fields never change; the progress fields
// are written by the upload worker and read by the interface thread without
// the queue's lock, hence atomic (a refresh may see a mix of two moments).
class QueuedUpload {
public:
    enum class UploadState : quint8 { Waiting = 0, Uploaded = 1, Failed = 2, Uploading = 3, CheckFailed = 4 };

    // `files`: one line per file, "name=size" (decimal bytes), in sending order.
    QueuedUpload(QString orderId, QString folder, QStringList files);

    // Local folder of the packaged order; the key of the order in the queue.
    const QString folder;
    // Order id: the remote folder's name and the text shown for the entry.
    const QString orderId;
    const QStringList files;

    std::atomic<UploadState> state { UploadState::Waiting };
    // Connection attempts that failed for this order.
    std::atomic<qint32> failures { 0 };
    // Bytes of the file in transfer that the server holds so far.
    std::atomic<qint64> currentBytes { 0 };
    // Sizes of this order's files already sent and verified.
    std::atomic<qint64> doneBytes { 0 };
    // The lab's server accepted a logon for this order once: from then on a
    // server that cannot be reached means the network has gone, not wrong
    // settings.
    std::atomic<bool> reachedServer { false };
    // The worker waits for the network to come back to this order.
    std::atomic<bool> waitingForNetwork { false };

    // The name and the size of a file line; the size is -1 when it is not a
    // non-negative decimal number.
    static QString lineName(const QString& line);
    static qint64 lineSize(const QString& line);
    // Sum of the file sizes, an unreadable size counting as 1.
    qint64 totalBytes() const;
    // The order id can name a remote folder as it stands: not empty, not
    // "." or "..", no folder separator and no control character.
    bool hasPlainOrderId() const;
};
