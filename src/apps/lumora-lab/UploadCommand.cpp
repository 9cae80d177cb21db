/*
 * Uploads a single packaged order from the shell and waits until the transfer is over. The
 * arguments and the password file become UploadSettings, the folder is opened as an UploadRequest,
 * and the request is put into an UploadQueue. The queue's signals then drive the progress lines,
 * the note in the user's order list and the end of the local event loop. After that loop the
 * queue's one entry supplies the JSON and the exit code.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabOutput.h"

#include "order/OrderList.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadRequest.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace {
QString stateName(QueuedUpload::UploadState state)
{
    // There is no default label, so a compiler that checks switches can point out a new state. The
    // empty string after the switch is for values outside the enumeration.
    switch (state) {
    case QueuedUpload::UploadState::Waiting:
        return QStringLiteral("Waiting");
    case QueuedUpload::UploadState::Uploaded:
        return QStringLiteral("Uploaded");
    case QueuedUpload::UploadState::Failed:
        return QStringLiteral("Failed");
    case QueuedUpload::UploadState::Uploading:
        return QStringLiteral("Uploading");
    case QueuedUpload::UploadState::CheckFailed:
        return QStringLiteral("CheckFailed");
    }
    return {};
}

// The first line of the file, without its line break.
bool readPassword(const QString& path, QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 4096 bytes are read. Only line-break characters are cut from the end, so "abc \r\n"
    // gives "abc " with its space. An empty file gives an empty password and still counts as read.
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    password = QString::fromUtf8(line);
    return true;
}

// Both limits are inclusive. `value` is written even when the result is false: "70000" as a port
// leaves 70000 there and "abc" leaves 0, so use it only after true.
bool parseNumber(const QString& text, int minimum, int maximum, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= minimum && value <= maximum;
}

// Records the order as uploaded in this user's orders.list when it was
// packaged here.
void markUploaded(const QString& folder)
{
    const QString listPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3/orders.list");
    // An order that is not in the Packed part of the list, or a user without a list file, is
    // passed over silently; the upload result does not depend on this note.
    OrderList list(listPath);
    if (QFileInfo::exists(listPath) && list.contains(OrderList::Packed, folder))
        list.markUploaded(folder);
}

void printProgress(int percent)
{
    std::fprintf(stderr, "progress: %d%%\n", percent);
    std::fflush(stderr);
}
}

// Sends one packaged order through the same queue and worker as orderdesk;
// progress lines go to standard error, the final state as JSON to standard
// output. Exit 0 only when the order was uploaded.
int runOrderUpload(const QStringList& words)
{
    LabArguments args(QStringLiteral("order upload"), words);
    const QString host = args.requiredOption(QStringLiteral("--host"), QStringLiteral("H"));
    const QString portText = args.option(QStringLiteral("--port"), QStringLiteral("21"));
    const QString user = args.requiredOption(QStringLiteral("--user"), QStringLiteral("U"));
    const QString passwordFile = args.requiredOption(QStringLiteral("--password-file"), QStringLiteral("F"));
    const QString attemptsText = args.option(QStringLiteral("--attempts"), QStringLiteral("3"));
    const bool active = args.flag(QStringLiteral("--active"));
    const QStringList operands = args.operands({ QStringLiteral("FOLDER") });
    if (!args.ok())
        return args.usageError();
    if (const int missing = LabOutput::failWhenMissing(operands.first()))
        return missing;
    if (const int missing = LabOutput::failWhenMissing(passwordFile))
        return missing;
    int port = 0;
    int attempts = 0;
    if (!parseNumber(portText, 1, 65535, port))
        return LabOutput::fail(QStringLiteral("%1: not a port").arg(portText));
    if (!parseNumber(attemptsText, 0, 1000, attempts))
        return LabOutput::fail(QStringLiteral("%1: not a number of attempts").arg(attemptsText));
    UploadSettings settings;
    if (!readPassword(passwordFile, settings.password))
        return LabOutput::fail(QStringLiteral("%1: cannot read the password file").arg(passwordFile));
    settings.host = host;
    settings.port = port;
    settings.user = user;
    // The command-line flag asks for active mode while the setting stores passive mode, hence the
    // negation; passive is the default.
    settings.passive = !active;

    // Made absolute and cleaned so that one folder has one spelling: "./out/7/" run from /srv
    // becomes "/srv/out/7". The list lookup in markUploaded() compares folder names.
    const QString folder = QDir::cleanPath(QFileInfo(operands.first()).absoluteFilePath());
    UploadRequest request;
    if (!request.open(folder))
        return LabOutput::fail(QStringLiteral("%1: not a valid order (%2)").arg(folder).arg(request.errorCode()));

    UploadQueue queue;
    queue.setSettings(settings);
    queue.setRetryLimit(attempts);
    // No real percentage is -1, so the first refresh prints a line even at 0; later refreshes
    // print only when the number has changed.
    int shownPercent = -1;
    QObject::connect(&queue, &UploadQueue::refreshRequested, &queue, [&queue, &shownPercent] {
        const int percent = queue.averagePercent();
        if (percent != shownPercent)
            printProgress(shownPercent = percent);
    });
    QObject::connect(&queue, &UploadQueue::orderUploaded, &queue, markUploaded);
    QEventLoop loop;
    // All connections are made before the request enters the queue, so no signal of the transfer
    // can be missed. Without this one loop.exec() would not return.
    QObject::connect(&queue, &UploadQueue::workerFinished, &loop, &QEventLoop::quit);
    request.addTo(queue);
    // The end of the worker arrives as a queued signal: always waited for.
    loop.exec();

    const UploadQueue::Entry entry = queue.entries().first();
    // Read once, so that the printed state and the exit code cannot disagree.
    const QueuedUpload::UploadState state = entry->state;
    LabOutput::printJson(QJsonObject{{QStringLiteral("folder"), folder},
                                     {QStringLiteral("order_id"), entry->orderId},
                                     {QStringLiteral("state"), stateName(state)},
                                     {QStringLiteral("failures"), entry->failures.load()},
                                     {QStringLiteral("percent"), UploadQueue::orderPercent(*entry)}});
    return state == QueuedUpload::UploadState::Uploaded ? 0 : 1;
}
