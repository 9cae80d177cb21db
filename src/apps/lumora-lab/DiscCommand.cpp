/*
 * Reports the medium of a drive, and writes order folders to a disc or into an image file. The
 * recorder and the image writer work with signals, so write and iso connect to them, start the job
 * and wait in a local event loop until the finishing signal has stored its result and quit the
 * loop. Progress goes to standard error, and a JSON object is printed only after success. A job
 * can fail at two points, on starting and on finishing, and both end in failWith.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "backend/DiscImageWriter.h"
#include "backend/DiscLayout.h"
#include "backend/Recorder.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

// The order of the tests matters: the other fields count only with a medium present, and a blank
// medium is reported as "blank" even when it is also writable.
QString stateOf(const MediumStatus& status)
{
    if (!status.present)
        return QStringLiteral("none");
    if (status.blank)
        return QStringLiteral("blank");
    return status.writable ? QStringLiteral("appendable") : QStringLiteral("closed");
}

// `status` is passed in rather than asked for again, so all medium fields of the object come from
// one reading.
QJsonObject statusJson(Recorder& recorder, const MediumStatus& status)
{
    return QJsonObject {
        { QStringLiteral("drive"), recorder.drive().address },
        { QStringLiteral("vendor"), recorder.drive().vendor },
        { QStringLiteral("product"), recorder.drive().product },
        { QStringLiteral("present"), status.present },
        { QStringLiteral("state"), stateOf(status) },
        { QStringLiteral("orders"), QJsonArray::fromStringList(recorder.discFolders(status)) },
        { QStringLiteral("blank"), status.blank },
        { QStringLiteral("rewritable"), status.rewritable },
        { QStringLiteral("writable"), status.writable },
        { QStringLiteral("next_writable_address"), status.nextWritableAddress },
        { QStringLiteral("free_blocks"), status.freeBlocks },
        { QStringLiteral("free_bytes"), status.freeBytes() },
        { QStringLiteral("capacity_bytes"), status.capacityBytes() },
        { QStringLiteral("profile"), status.profile },
        { QStringLiteral("profile_name"), status.profileName },
    };
}

// The orders of FOLDER ID pairs.
DiscLayout layoutOf(const QStringList& pairs)
{
    DiscLayout layout;
    // Takes two words at a time: for "a 1 b 2" the orders are folder a with ID 1 and folder b with
    // ID 2. The bound i + 1 keeps pairs[i + 1] in range, and an empty list gives an empty layout.
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        const QString folder = QFileInfo(pairs[i]).absoluteFilePath();
        layout.addOrder(DiscOrder(pairs[i + 1], folder, pairs[i + 1]));
    }
    return layout;
}

// The IDs come in the order the layout holds them.
QJsonArray orderIds(const DiscLayout& layout)
{
    QJsonArray ids;
    for (const DiscOrder& order : layout.orders())
        ids.append(order.id());
    return ids;
}

// Standard error keeps these lines out of what a script reads from standard output; the flush
// shows each line at once.
void printProgress(const char* what, qint64 done, qint64 total)
{
    std::fprintf(stderr, "%s: %lld/%lld\n", what, static_cast<long long>(done), static_cast<long long>(total));
    std::fflush(stderr);
}

// A result may carry no message; the user still gets a line then.
int failWith(const RecorderResult& result)
{
    return LabOutput::fail(result.message.isEmpty() ? QStringLiteral("failed") : result.message);
}

int status(const QStringList& words)
{
    LabArguments args(QStringLiteral("disc status"), words);
    const QString drive = args.requiredOption(QStringLiteral("--drive"), QStringLiteral("DRIVE"));
    args.operands({});
    if (!args.ok())
        return args.usageError();
    Recorder recorder;
    if (!recorder.open(drive))
        return LabOutput::fail(recorder.errorText());
    // A drive without a medium is no failure: the JSON then says present false and state "none",
    // and the exit code is 0.
    const MediumStatus medium = recorder.mediumStatus();
    LabOutput::printJson(statusJson(recorder, medium));
    return 0;
}

int write(const QStringList& words)
{
    LabArguments args(QStringLiteral("disc write"), words);
    const QString drive = args.requiredOption(QStringLiteral("--drive"), QStringLiteral("DRIVE"));
    const bool verify = args.flag(QStringLiteral("--verify"));
    // This runs before ok() is tested. That does no harm, because operandPairs returns an empty
    // list on a problem and the empty layout is then dropped.
    const DiscLayout layout = layoutOf(args.operandPairs(QStringLiteral("FOLDER"), QStringLiteral("ID")));
    if (!args.ok())
        return args.usageError();
    Recorder recorder;
    if (!recorder.open(drive))
        return LabOutput::fail(recorder.errorText());
    const MediumStatus before = recorder.mediumStatus();
    const qint64 total = layout.totalBytes();
    // Compared before anything is written, so orders that are too large do not cost a disc. Orders
    // that fill the free space exactly pass. Without a medium the free space says nothing, and
    // startWrite gets to decide.
    if (before.present && total > before.freeBytes())
        return LabOutput::fail(QStringLiteral("The orders need %1 bytes, but the medium has only %2 bytes free.")
                                   .arg(total)
                                   .arg(before.freeBytes()));
    QEventLoop loop;
    RecorderResult result;
    int shownPercent = -1;
    QObject::connect(&recorder, &Recorder::blockProgress, [&shownPercent](qint64 done, qint64 all) {
        // Percent in whole numbers, with 0 for an unknown total so that nothing is divided by
        // zero.
        const int percent = all > 0 ? int(done * 100 / all) : 0;
        // A line is printed only when the tens change: going from 19 to 20 percent prints one,
        // going from 20 to 29 prints none.
        if (percent / 10 != shownPercent / 10)
            printProgress("blocks", done, all);
        shownPercent = percent;
    });
    QObject::connect(&recorder, &Recorder::verifying, [] { std::fprintf(stderr, "verifying\n"); });
    // With the loop as context object the handler runs in the loop's thread, and the connection
    // ends with the loop. The result is copied before quit(), because the code after exec() reads
    // it.
    QObject::connect(&recorder, &Recorder::writeFinished, &loop, [&](const RecorderResult& end) {
        result = end;
        loop.quit();
    });
    // Started only after the signals are connected, so that none is missed. If the start is
    // refused, the loop must not be entered: only writeFinished ends it.
    const RecorderResult started = recorder.startWrite(layout, { verify, false });
    if (!started.ok())
        return failWith(started);
    loop.exec();
    if (!result.ok())
        return failWith(result);
    // The byte count is the one computed from the layout before writing.
    LabOutput::printJson(QJsonObject {
        { QStringLiteral("drive"), drive },
        { QStringLiteral("orders"), orderIds(layout) },
        { QStringLiteral("data_bytes"), total },
        { QStringLiteral("verified"), verify },
    });
    return 0;
}

int iso(const QStringList& words)
{
    LabArguments args(QStringLiteral("disc iso"), words);
    const QString output = args.requiredOption(QStringLiteral("-o"), QStringLiteral("FILE.iso"));
    const bool verify = args.flag(QStringLiteral("--verify"));
    const DiscLayout layout = layoutOf(args.operandPairs(QStringLiteral("FOLDER"), QStringLiteral("ID")));
    if (!args.ok())
        return args.usageError();
    DiscImageWriter writer;
    QEventLoop loop;
    RecorderResult result;
    // The same pattern as in write(): connect first, then start, then wait, with the outcome
    // handed over through `result`.
    QObject::connect(&writer, &DiscImageWriter::finished, &loop, [&](const RecorderResult& end) {
        result = end;
        loop.quit();
    });
    const RecorderResult started = writer.start(layout, output, verify);
    if (!started.ok())
        return failWith(started);
    loop.exec();
    if (!result.ok())
        return failWith(result);
    // imageBytes() is asked after the writer has finished. The image path is made absolute, so the
    // output can be used from another working directory.
    LabOutput::printJson(QJsonObject {
        { QStringLiteral("image"), QFileInfo(output).absoluteFilePath() },
        { QStringLiteral("orders"), orderIds(layout) },
        { QStringLiteral("image_bytes"), writer.imageBytes() },
        { QStringLiteral("verified"), verify },
    });
    return 0;
}
}

// Writes order folders onto a disc or into a disc image with the same
// backend as vexoburner, and reports a drive's medium.
int runDiscCommand(const QStringList& args)
{
    // An empty word, when nothing follows "disc", falls through to unknownCommand.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("status"))
        return status(rest);
    if (command == QLatin1String("write"))
        return write(rest);
    if (command == QLatin1String("iso"))
        return iso(rest);
    return LabHelp::unknownCommand(QStringLiteral("disc"), command);
}
