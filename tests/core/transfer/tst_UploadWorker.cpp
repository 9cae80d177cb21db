/*
 * Runs the upload worker against a real FTP server process or thread held by UploadRig and
 * compares what arrives with the local order folder. A case sets the server's options, writes an
 * order, adds it to the queue, which starts the worker, and waits for the worker to end. It then
 * judges the entry's state, the files on the server and the commands the server received. The
 * options make the server cut, stall, refuse or stay silent at a chosen point, so that resuming,
 * retrying and giving up can be told apart. A folder named KESZ marks an order as complete and may
 * appear only after its last file.
 */
#include "TestSupport.h"
#include "UploadFixture.h"
#include "UploadRig.h"

#include "config/Language.h"
#include "transfer/UploadRequest.h"
#include "transfer/UploadStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

using UploadState = QueuedUpload::UploadState;
// Lets the enum be a column type in the data table of markerStep().
Q_DECLARE_METATYPE(UploadState)

namespace {
const QString OrderId = QStringLiteral("AB3-4CDE-F5G");

// Index of the first received command line that equals `line`; -1 if none.
qsizetype indexOf(const QStringList& commands, const QString& line)
{
    return commands.indexOf(line);
}

// A failed check in here leaves only this helper. The test function is marked as failed but goes
// on with its next line. Files on the server that are not in names go unnoticed.
void compareFolders(const QString& local, const QString& remote, const QStringList& names)
{
    for (const QString& name : names) {
        QVERIFY2(QFileInfo::exists(QDir(remote).filePath(name)), qPrintable(name));
        QCOMPARE(TestSupport::readFile(QDir(remote).filePath(name)), TestSupport::readFile(QDir(local).filePath(name)));
    }
}

// Every session of the server's log secured itself (AUTH TLS) before it
// sent the user name or the password.
bool everyLogonAfterAuth(const QString& log, QString& why)
{
    // Holds the sessions that have sent AUTH TLS so far. As the log is read from top to bottom, a
    // session that secures itself only after its USER line is caught.
    QSet<QString> secured;
    int logons = 0;
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(QStringLiteral("-[] <- "));
        const qsizetype command = line.indexOf(QStringLiteral(" <- "));
        if (command < 0)
            continue;
        // The text before "-[" tells the sessions apart, so an AUTH TLS in one connection does not
        // count for the next one after a reconnect.
        const QString session = line.left(line.indexOf(QStringLiteral("-[")));
        // 4 is the length of " <- ", the mark in front of a received command; what follows is the
        // bare command line.
        const QString sent = line.mid(command + 4);
        if (at >= 0 && sent == QStringLiteral("AUTH TLS"))
            secured.insert(session);
        if (sent.startsWith(QStringLiteral("USER ")) || sent.startsWith(QStringLiteral("PASS "))) {
            ++logons;
            if (!secured.contains(session)) {
                why = QStringLiteral("in clear: ") + line;
                return false;
            }
        }
    }
    // A log without any logon fails as well. Otherwise a run that never reached the server would
    // pass this check.
    why = QStringLiteral("no logon in the log");
    return logons > 0;
}

const QStringList FourFiles { QStringLiteral("customer.data"), QStringLiteral("megrendeles.html"),
                              QStringLiteral("orders.data"), QStringLiteral("pictures.data") };
}

class tst_UploadWorker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fullUpload_data()
    {
        QTest::addColumn<qint64>("htmlSize");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("four files") << qint64(700) << FourFiles;
        QTest::newRow("empty summary is not sent")
            << qint64(0)
            << QStringList { QStringLiteral("customer.data"), QStringLiteral("orders.data"), QStringLiteral("pictures.data") };
    }

    void fullUpload()
    {
        QFETCH(qint64, htmlSize);
        QFETCH(QStringList, sent);
        // The rig is made anew for each row, so no remote file or logged command of an earlier row
        // can affect the counts below.
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 300000, htmlSize);
        QStringList uploadedFolders;
        bool onInterfaceThread = false;
        // With this as the context object the lambda runs in the test's own thread, not in the
        // worker's, so the local variables it writes need no lock.
        connect(&rig.queue, &UploadQueue::orderUploaded, this, [&](const QString& uploaded) {
            uploadedFolders.append(uploaded);
            onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });

        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());

        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::Uploaded);
        QCOMPARE(uploadedFolders, QStringList { folder });
        QVERIFY(onInterfaceThread);
        const QString remote = rig.remoteOrder(OrderId);
        compareFolders(folder, remote, sent);
        // An empty summary must not even leave an empty file on the server.
        QCOMPARE(QFileInfo::exists(QDir(remote).filePath(QStringLiteral("megrendeles.html"))), htmlSize > 0);
        QVERIFY(QFileInfo(QDir(remote).filePath(QStringLiteral("KESZ"))).isDir());

        // The completion folder comes after the last file, in one session.
        const QStringList commands = rig.server.commands();
        const QString folderPath = QStringLiteral("/") + OrderId + QLatin1Char('/');
        // For this order the expected line is "MKD /AB3-4CDE-F5G/KESZ". A reader of the server can
        // take the folder as the sign that every file is there.
        const qsizetype marker = indexOf(commands, QStringLiteral("MKD ") + folderPath + QStringLiteral("KESZ"));
        QVERIFY(marker > 0);
        for (const QString& name : sent) {
            const qsizetype stored = indexOf(commands, QStringLiteral("STOR ") + folderPath + name);
            // A command that was never received has index -1 and fails the first half of the
            // condition.
            QVERIFY2(stored > 0 && stored < marker, qPrintable(name));
        }
        // One USER line means one logon, so all files and the marker went through the same
        // session.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), 1);
        // Only an offset above 0 counts as resuming; a REST 0 would be allowed in a fresh upload.
        QVERIFY(!commands.filter(QRegularExpression(QStringLiteral("^REST [1-9]"))).size());
        QCOMPARE(UploadQueue::orderPercent(*rig.queue.entries().first()), 100);
    }

    void resumeAfterCut()
    {
        FtpServer::Options options;
        // The data connection breaks after 1 MiB, well inside the 4 MiB pictures.data. The other
        // files are too small to matter here only as long as they stay below that limit.
        options.cutStoreAfter = 1 << 20;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 4 << 20);
        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());

        const UploadQueue::Entry entry = rig.queue.entries().first();
        QCOMPARE(entry->state.load(), UploadState::Uploaded);
        // A broken line is no refused connection.
        QCOMPARE(entry->failures.load(), 0);
        // 1 << 20 is 1048576: the second session must go on exactly where the server's copy ends.
        // A smaller offset would send bytes twice, a larger one would leave a gap.
        QVERIFY2(rig.server.commands().contains(QStringLiteral("REST %1").arg(1 << 20)), qPrintable(rig.server.logText()));
        // The first logon and the one after the cut.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), 2);
        compareFolders(folder, rig.remoteOrder(OrderId), FourFiles);
    }

    void trialsOverTls_data()
    {
        QTest::addColumn<int>("cuts");
        QTest::addColumn<QString>("hangOn");
        QTest::addColumn<bool>("restart");
        QTest::newRow("20 cuts") << 20 << QString() << false;
        // The number picks the occurrence of the command at which the server stalls: here the
        // third STOR, in the next row the fourth SIZE.
        QTest::newRow("stalled store") << 0 << QStringLiteral("STOR:3") << false;
        QTest::newRow("stalled size") << 0 << QStringLiteral("SIZE:4") << false;
        QTest::newRow("client restart") << 0 << QString() << true;
    }

    // Explicit TLS with a certificate the client is told to trust: broken,
    // stalled and restarted uploads end with the same files as in clear,
    // and no logon crosses before AUTH TLS.
    void trialsOverTls()
    {
        QFETCH(int, cuts);
        QFETCH(QString, hangOn);
        QFETCH(bool, restart);
        FtpServer::Options options;
        options.requireTls = qEnvironmentVariableIsEmpty("XPLAIN");
        if (cuts > 0) {
            // If every cut lets 64 KiB through, 20 cuts use up 1310720 bytes, less than the
            // 2097152 of pictures.data. So all of them can happen before the file is complete,
            // which the exact count further down relies on.
            options.cutStoreAfter = 64 * 1024;
            options.cuts = cuts;
        }
        options.hangOn = hangOn;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        // A stalled command ends only through this timeout, so a short one keeps the stalled rows
        // quick.
        rig.queue.setReplyTimeoutSeconds(1);
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 2 << 20);
        UploadQueue& queue = rig.queue;
        if (restart) {
            // The direct connection runs the stop on the emitting thread, in the middle of the
            // transfer. A queued call could arrive after the order is already done.
            connect(&queue, &UploadQueue::bytesSent, &queue, [&queue](qint64 bytes) {
                if (bytes > 0)
                    queue.stopWorker();
            }, Qt::DirectConnection);
        }
        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());
        if (restart) {
            // A stopped order is neither failed nor lost: it goes back to Waiting, and that is
            // what lets restartQueue() pick it up.
            QCOMPARE(queue.entries().first()->state.load(), UploadState::Waiting);
            // Has to come before the restart, or the first bytes sent would stop the worker again.
            disconnect(&queue, &UploadQueue::bytesSent, &queue, nullptr);
            queue.restartQueue();
            QVERIFY(rig.waitForWorker());
        }

        QVERIFY2(queue.entries().first()->state.load() == UploadState::Uploaded, qPrintable(rig.server.logText()));
        compareFolders(folder, rig.remoteOrder(OrderId), FourFiles);
        QVERIFY(QFileInfo(rig.remoteOrder(OrderId) + QStringLiteral("/KESZ")).isDir());
        // Proves that the broken connections really took place and the upload did not succeed
        // merely because nothing went wrong.
        if (cuts > 0)
            QCOMPARE(rig.server.logText().count(QStringLiteral("cut: data connection dropped")), cuts);
        QString why;
        QVERIFY2(everyLogonAfterAuth(rig.server.logText(), why), qPrintable(why));
    }

    void markerStep_data()
    {
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<UploadState>("state");
        // The second CWD enters the completion folder, the second MKD creates it.
        QTest::newRow("line breaks after the folder was made") << QStringLiteral("CWD:2") << UploadState::Uploaded;
        QTest::newRow("line breaks before the folder was made") << QStringLiteral("MKD:2") << UploadState::CheckFailed;
    }

    // The state depends on whether the marker folder exists when the line breaks. Once it was
    // made, the order counts as uploaded although the reply got lost; if it was not, the order
    // must not be reported as sent.
    void markerStep()
    {
        QFETCH(QString, dropOn);
        FtpServer::Options options;
        options.dropOn = dropOn;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        QVERIFY(rig.addOrder(rig.writeOrder(QStringLiteral("order"), OrderId)));
        QVERIFY(rig.waitForWorker());
        QTEST(rig.queue.entries().first()->state.load(), "state");
        // The second logon is the reconnect after the break.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), 2);
        // One STOR per file: the second session must not send any of the four files again.
        QCOMPARE(rig.server.countCommand(QStringLiteral("STOR")), 4);
    }

    void completeFileIsNotSentAgain()
    {
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 200000);
        const QString remote = rig.remoteOrder(OrderId);
        const QByteArray pictures = TestSupport::readFile(folder + QStringLiteral("/pictures.data"));
        // Puts a full copy of pictures.data on the server before the upload starts, as an earlier
        // run would have left it.
        TestSupport::writeFile(remote + QStringLiteral("/pictures.data"), pictures);
        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());

        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::Uploaded);
        // The transfer restarts at the file's own length, so no byte of it is left to send.
        QVERIFY(rig.server.commands().contains(QStringLiteral("REST %1").arg(pictures.size())));
        compareFolders(folder, remote, FourFiles);
    }

    void longerRemoteFileFailsTheCheck()
    {
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 1000);
        const QString remote = rig.remoteOrder(OrderId);
        // The server's copy is longer than the local orders.data. Resuming cannot mend that, as
        // appending never makes a file shorter.
        TestSupport::writeFile(remote + QStringLiteral("/orders.data"), UploadFixture::pattern(5000, 9));
        QSignalSpy uploaded(&rig.queue, &UploadQueue::orderUploaded);
        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());

        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::CheckFailed);
        QCOMPARE(uploaded.size(), 0);
        QVERIFY(!QFileInfo::exists(remote + QStringLiteral("/KESZ")));
        // pictures.data follows orders.data in the list, so a missing STOR for it shows that the
        // order stopped at the bad file. The two filters together keep lines that contain both
        // words.
        QVERIFY(rig.server.commands().filter(QStringLiteral("pictures.data")).filter(QStringLiteral("STOR")).isEmpty());
        // An order whose check failed still counts as unfinished.
        QVERIFY(rig.queue.hasUnfinished());
    }

    void refusedLogon_data()
    {
        QTest::addColumn<int>("retryLimit");
        QTest::addColumn<int>("attempts");
        // The limit counts the retries after the first try, so a limit of 3 gives 3 + 1 = 4
        // attempts and a limit of 0 gives one.
        QTest::newRow("retry limit 3") << 3 << 4;
        QTest::newRow("retry limit 0") << 0 << 1;
    }

    void refusedLogon()
    {
        QFETCH(int, retryLimit);
        QFETCH(int, attempts);
        FtpServer::Options options;
        options.refuseLogon = true;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        rig.queue.setRetryLimit(retryLimit);
        QVERIFY(rig.addOrder(rig.writeOrder(QStringLiteral("order"), OrderId)));
        QVERIFY(rig.waitForWorker());

        const UploadQueue::Entry entry = rig.queue.entries().first();
        QCOMPARE(entry->state.load(), UploadState::Failed);
        QCOMPARE(entry->failures.load(), attempts);
        // Every attempt reaches the server and sends its user name once, so the server's count
        // must agree with the entry's.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), attempts);
    }

    void silentServerCountsAsNoConnection()
    {
        FtpServer::Options options;
        options.silent = true;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        // The client notices a server that never answers only when this time runs out.
        rig.queue.setReplyTimeoutSeconds(1);
        rig.queue.setRetryLimit(0);
        QVERIFY(rig.addOrder(rig.writeOrder(QStringLiteral("order"), OrderId)));
        QVERIFY(rig.waitForWorker());
        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::Failed);
        // Silence is counted like a refused connection, unlike a line that breaks during a
        // transfer, which leaves the count at 0.
        QCOMPARE(rig.queue.entries().first()->failures.load(), 1);
    }

    void missingLocalFileFailsAndTheNextOrderGoesOn()
    {
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString broken = rig.writeOrder(QStringLiteral("broken"), QStringLiteral("AAA-AAAA-AAA"));
        const QString whole = rig.writeOrder(QStringLiteral("whole"), OrderId);
        // A missing file is no reason to try again. If the worker did retry, it would have to sit
        // through this one-minute delay.
        rig.queue.setRetryDelayMs(60000);
        UploadRequest request;
        // The request must be opened while orders.data still exists, so that its list names a file
        // the worker later cannot find.
        QVERIFY(request.open(broken));
        QVERIFY(QFile::remove(broken + QStringLiteral("/orders.data")));
        request.addTo(rig.queue);
        QVERIFY(rig.addOrder(whole));
        QVERIFY(rig.waitForWorker());

        const QList<UploadQueue::Entry> entries = rig.queue.entries();
        QCOMPARE(entries[0]->state.load(), UploadState::Failed);
        // The fault is local, so it does not count as a failed connection.
        QCOMPARE(entries[0]->failures.load(), 0);
        QCOMPARE(entries[1]->state.load(), UploadState::Uploaded);
        compareFolders(whole, rig.remoteOrder(OrderId), FourFiles);
        // The broken order must not look complete on the server.
        QVERIFY(!QFileInfo::exists(rig.server.pathOf(QStringLiteral("/AAA-AAAA-AAA/KESZ"))));
    }

    void cancelDuringTransferWaitsForRestart()
    {
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        // 8 MiB leave plenty to send after the first bytes trigger the stop.
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 8 << 20);
        UploadQueue& queue = rig.queue;
        // Runs on the worker thread: the stop lands inside the transfer.
        connect(&queue, &UploadQueue::bytesSent, &queue, [&queue](qint64 bytes) {
            if (bytes > 0)
                queue.stopWorker();
        }, Qt::DirectConnection);
        QVERIFY(rig.addOrder(folder));
        QVERIFY(rig.waitForWorker());

        const UploadQueue::Entry entry = queue.entries().first();
        QCOMPARE(entry->state.load(), UploadState::Waiting);
        QVERIFY(!QFileInfo::exists(rig.remoteOrder(OrderId) + QStringLiteral("/KESZ")));
        // The cancelled order stays in the queue and can be restarted.
        QCOMPARE(queue.waitingCount(), 1);

        disconnect(&queue, &UploadQueue::bytesSent, &queue, nullptr);
        queue.restartQueue();
        QVERIFY(rig.waitForWorker());
        QCOMPARE(entry->state.load(), UploadState::Uploaded);
        compareFolders(folder, rig.remoteOrder(OrderId), FourFiles);
    }

    void secondOrderJoinsTheRunningWorker()
    {
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        // The first order is made large so that the worker is still busy with it when the second
        // one is added.
        const QString first = rig.writeOrder(QStringLiteral("first"), QStringLiteral("AAA-AAAA-AAA"), 2 << 20);
        const QString second = rig.writeOrder(QStringLiteral("second"), OrderId);
        QSignalSpy finished(&rig.queue, &UploadQueue::workerFinished);
        QSignalSpy uploaded(&rig.queue, &UploadQueue::orderUploaded);
        QVERIFY(rig.addOrder(first));
        QVERIFY(rig.queue.working());
        QVERIFY(rig.addOrder(second));
        QVERIFY(finished.wait(60000));

        // One finish signal for two orders shows that the running worker took over the second
        // order and no other worker was started.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(uploaded.size(), 2);
        // Orders are sent in the order in which they were added.
        QCOMPARE(uploaded[0].first().toString(), first);
        QCOMPARE(uploaded[1].first().toString(), second);
        // Each order gets a logon of its own, even within one run of the worker.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), 2);
    }

    void orderIdThatLeavesItsFolderIsRefused_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("path") << QStringLiteral("../outside");
        // CR LF ends an FTP command line, so the rest of this id would reach the server as a
        // command of its own.
        QTest::newRow("command") << QStringLiteral("X\r\nDELE y");
        QTest::newRow("empty") << QString();
    }

    void orderIdThatLeavesItsFolderIsRefused()
    {
        QFETCH(QString, orderId);
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        // Goes straight to the queue and so past the id check of UploadRequest::open(). The worker
        // has to refuse the id itself.
        rig.queue.addOrder(orderId, QStringLiteral("/nowhere"), { QStringLiteral("customer.data=1") });
        QVERIFY(rig.waitForWorker());
        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::Failed);
        // The refusal comes before any logon, so the server never sees the id.
        QCOMPARE(rig.server.countCommand(QStringLiteral("USER")), 0);
    }

    // The lab's server goes away for good in the middle of a file: the order
    // waits for the network up to the queue's limit, then its tries count
    // again and it ends failed, never reported as sent.
    void networkAwayBeyondTheWaitLimitFails()
    {
        FtpServer::Options options;
        // Slows the server's reading, so that the 2 MiB file is still under way when the server is
        // stopped.
        options.readLimit = 256 * 1024;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        rig.queue.setRetryLimit(1);
        // Waits of at most 100 ms between tries and 1500 ms in total keep the network phase short,
        // yet long enough for the poll below to see it.
        rig.queue.setNetworkRetryMaxMs(100);
        rig.queue.setNetworkWaitLimitMs(1500);
        QSignalSpy uploaded(&rig.queue, &UploadQueue::orderUploaded);
        QVERIFY(rig.addOrder(rig.writeOrder(QStringLiteral("order"), OrderId, 2 << 20)));
        const QString pictures = rig.remoteOrder(OrderId) + QStringLiteral("/pictures.data");
        // Waits for the first bytes on the server. A stop before that would test a failed
        // connection, not a broken transfer.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pictures).size() > 0, 30000);

        rig.server.stop();
        const UploadQueue::Entry entry = rig.queue.entries().first();
        QTRY_VERIFY_WITH_TIMEOUT(entry->waitingForNetwork.load(), 10000);
        // While the order waits for the network, no try is counted against its limit.
        QCOMPARE(entry->failures.load(), 0);
        QVERIFY(rig.waitForWorker());

        QCOMPARE(entry->state.load(), UploadState::Failed);
        QVERIFY(!entry->waitingForNetwork.load());
        // After the wait limit the usual rule applies again: a retry limit of 1 gives 1 + 1 = 2
        // failed tries.
        QCOMPARE(entry->failures.load(), 2);
        QCOMPARE(uploaded.count(), 0);
        QVERIFY(!QFileInfo::exists(rig.remoteOrder(OrderId) + QStringLiteral("/KESZ")));
        Language hungarian;
        QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        // Takes the status from the live queue instead of hand-made entries, so the failure is
        // followed through to the text the user reads.
        QCOMPARE(UploadStatus::of(rig.queue, hungarian).caption, QStringLiteral("A feltöltés nem sikerült"));
    }
};

// Supplies the event loop that the waits and the signals from the worker thread need.
QTEST_GUILESS_MAIN(tst_UploadWorker)
#include "tst_UploadWorker.moc"
