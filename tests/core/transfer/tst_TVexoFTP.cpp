/*
 * Runs the upload queue TVexoFTPList against a local FtpServer and judges it by the state of the
 * queue entries, the files that arrived and the commands the server logged. A typical test writes
 * an order folder, calls connectTo(), adds the order, which also starts the worker thread, and
 * then blocks in waitForWorker(). Options of the server and limits of the queue have to be set
 * before the order is added, because the worker may be using them from then on. Faults such as a
 * cut transfer or a refused logon are switched on through FtpServer::Options.
 */
#include "FtpServer.h"
#include "TestSupport.h"
#include "UploadFixture.h"

#include "transfer/TVexoFTPList.h"
#include "transfer/UploadRequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using UploadState = TVexoFTPObj::UploadState;
Q_DECLARE_METATYPE(UploadState)

namespace {
const QString OrderId = QStringLiteral("AB3-4CDE-F5G");

// The address and logon come from the server itself, so the port it picked is the one used. The 50
// ms retry delay keeps tests with repeated attempts short; tests that need other limits set them
// after this call, which would overwrite them.
void connectTo(TVexoFTPList& queue, const FtpServer& server)
{
    TVexoFTPSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = server.port();
    settings.User = server.options().user;
    settings.Password = server.options().password;
    queue.setSettings(settings);
    queue.setRetryDelayMs(50);
    queue.setReplyTimeoutSeconds(5);
}

// Queues the packaged order in `folder`.
bool addOrder(TVexoFTPList& queue, const QString& folder)
{
    UploadRequest request;
    if (!request.Open(folder))
        return false;
    request.AddTo(queue);
    return true;
}

// Waits for the worker's end and for what it sent to the interface thread.
bool waitForWorker(TVexoFTPList& queue)
{
    QSignalSpy finished(&queue, &TVexoFTPList::workerFinished);
    if (queue.Working())
        return finished.wait(60000);
    // The worker is already gone, but signals it queued for this thread are delivered only when
    // events are processed. Without this call a handler such as the one in fullUpload() might not
    // have run yet.
    QCoreApplication::processEvents();
    return true;
}

// Index of the first received command line that equals `line`; -1 if none.
qsizetype indexOf(const QStringList& commands, const QString& line)
{
    return commands.indexOf(line);
}

// A failed check inside this helper returns only from the helper: the failure is recorded, but the
// calling test goes on. Only the listed names are looked at, so surplus files on the server go
// unnoticed.
void compareFolders(const QString& local, const QString& remote, const QStringList& names)
{
    for (const QString& name : names) {
        QVERIFY2(QFileInfo::exists(QDir(remote).filePath(name)), qPrintable(name));
        QCOMPARE(TestSupport::readFile(QDir(remote).filePath(name)), TestSupport::readFile(QDir(local).filePath(name)));
    }
}

const QStringList FourFiles { QStringLiteral("customer.data"), QStringLiteral("megrendeles.html"),
                              QStringLiteral("orders.data"), QStringLiteral("pictures.data") };
}

class tst_TVexoFTP : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fullUpload_data()
    {
        QTest::addColumn<qint64>("htmlSize");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("four files") << qint64(700) << FourFiles;
        // A summary of 0 bytes is left out of the upload, so only three files are expected on the
        // server, yet the order still has to count as complete.
        QTest::newRow("empty summary is not sent")
            << qint64(0)
            << QStringList { QStringLiteral("customer.data"), QStringLiteral("orders.data"), QStringLiteral("pictures.data") };
    }

    void fullUpload()
    {
        QFETCH(qint64, htmlSize);
        QFETCH(QStringList, sent);
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId, 300000, htmlSize);
        TVexoFTPList queue;
        connectTo(queue, server);
        QStringList uploadedFolders;
        bool onInterfaceThread = false;
        // With this as the context object, the handler is queued to the thread the test object
        // lives in when the worker emits the signal. The handler notes its own thread, because the
        // check has to be made while it runs.
        connect(&queue, &TVexoFTPList::orderUploaded, this, [&](const QString& uploaded) {
            uploadedFolders.append(uploaded);
            onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });

        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        QCOMPARE(queue.Entries().first()->State.load(), UploadState::Uploaded);
        QCOMPARE(uploadedFolders, QStringList { folder });
        QVERIFY(onInterfaceThread);
        const QString remote = server.pathOf(QStringLiteral("/") + OrderId);
        compareFolders(folder, remote, sent);
        QCOMPARE(QFileInfo::exists(QDir(remote).filePath(QStringLiteral("megrendeles.html"))), htmlSize > 0);
        QVERIFY(QFileInfo(QDir(remote).filePath(QStringLiteral("KESZ"))).isDir());

        // The completion folder comes after the last file, in one session.
        const QStringList commands = server.commands();
        const QString folderPath = QStringLiteral("/") + OrderId + QLatin1Char('/');
        // The log position stands for time: for customer.data, STOR /AB3-4CDE-F5G/customer.data
        // must have a smaller index than MKD /AB3-4CDE-F5G/KESZ. A command that was never received
        // has index -1 and fails the same checks.
        const qsizetype marker = indexOf(commands, QStringLiteral("MKD ") + folderPath + QStringLiteral("KESZ"));
        QVERIFY(marker > 0);
        for (const QString& name : sent) {
            const qsizetype stored = indexOf(commands, QStringLiteral("STOR ") + folderPath + name);
            QVERIFY2(stored > 0 && stored < marker, qPrintable(name));
        }
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 1);
        // A fresh upload must not resume: REST 0 is tolerated here, REST with an offset above zero
        // is not.
        QVERIFY(!commands.filter(QRegularExpression(QStringLiteral("^REST [1-9]"))).size());
        QCOMPARE(TVexoFTPList::OrderPercent(*queue.Entries().first()), 100);
    }

    void resumeAfterCut()
    {
        FtpServer::Options options;
        // The server breaks the line after 1 << 20 = 1048576 stored bytes. The worker must log on
        // again and continue from there, hence the expected REST 1048576 and the second USER.
        options.cutStoreAfter = 1 << 20;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId, 4 << 20);
        TVexoFTPList queue;
        connectTo(queue, server);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        const TVexoFTPList::Entry entry = queue.Entries().first();
        QCOMPARE(entry->State.load(), UploadState::Uploaded);
        // A broken line is no refused connection.
        QCOMPARE(entry->Failures.load(), 0);
        QVERIFY2(server.commands().contains(QStringLiteral("REST %1").arg(1 << 20)), qPrintable(server.logText()));
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 2);
        compareFolders(folder, server.pathOf(QStringLiteral("/") + OrderId), FourFiles);
    }

    void markerStep_data()
    {
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<UploadState>("state");
        // The second CWD enters the completion folder, the second MKD creates it.
        QTest::newRow("line breaks after the folder was made") << QStringLiteral("CWD:2") << UploadState::Uploaded;
        QTest::newRow("line breaks before the folder was made") << QStringLiteral("MKD:2") << UploadState::CheckFailed;
    }

    // The files are all stored before the break, so the new session must settle only whether the
    // completion folder exists. It logs on a second time, but the count of STOR stays at four.
    void markerStep()
    {
        QFETCH(QString, dropOn);
        FtpServer::Options options;
        options.dropOn = dropOn;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId);
        TVexoFTPList queue;
        connectTo(queue, server);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));
        QTEST(queue.Entries().first()->State.load(), "state");
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 2);
        QCOMPARE(server.countCommand(QStringLiteral("STOR")), 4);
    }

    void completeFileIsNotSentAgain()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId, 200000);
        const QString remote = server.pathOf(QStringLiteral("/") + OrderId);
        const QByteArray pictures = TestSupport::readFile(folder + QStringLiteral("/pictures.data"));
        TestSupport::writeFile(remote + QStringLiteral("/pictures.data"), pictures);
        TVexoFTPList queue;
        connectTo(queue, server);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        QCOMPARE(queue.Entries().first()->State.load(), UploadState::Uploaded);
        // The remote file already has its full length, so the transfer resumes at its end: the
        // offset in REST equals the file size and no byte is left to send.
        QVERIFY(server.commands().contains(QStringLiteral("REST %1").arg(pictures.size())));
        compareFolders(folder, remote, FourFiles);
    }

    // A remote file longer than the local one cannot be completed by resuming. The order stops
    // there: pictures.data, which would follow orders.data, is not stored, the completion folder
    // is not made, and orderUploaded is not emitted.
    void longerRemoteFileFailsTheCheck()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId, 1000);
        const QString remote = server.pathOf(QStringLiteral("/") + OrderId);
        TestSupport::writeFile(remote + QStringLiteral("/orders.data"), UploadFixture::pattern(5000, 9));
        TVexoFTPList queue;
        connectTo(queue, server);
        QSignalSpy uploaded(&queue, &TVexoFTPList::orderUploaded);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        QCOMPARE(queue.Entries().first()->State.load(), UploadState::CheckFailed);
        QCOMPARE(uploaded.size(), 0);
        QVERIFY(!QFileInfo::exists(remote + QStringLiteral("/KESZ")));
        QVERIFY(server.commands().filter(QStringLiteral("pictures.data")).filter(QStringLiteral("STOR")).isEmpty());
        QVERIFY(queue.HasUnfinished());
    }

    void refusedLogon_data()
    {
        QTest::addColumn<int>("retryLimit");
        QTest::addColumn<int>("attempts");
        // The first attempt is not counted as a retry, so a limit of 3 gives 3 + 1 = 4 logons and
        // a limit of 0 gives exactly one.
        QTest::newRow("retry limit 3") << 3 << 4;
        QTest::newRow("retry limit 0") << 0 << 1;
    }

    void refusedLogon()
    {
        QFETCH(int, retryLimit);
        QFETCH(int, attempts);
        FtpServer::Options options;
        options.refuseLogon = true;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId);
        TVexoFTPList queue;
        connectTo(queue, server);
        queue.setRetryLimit(retryLimit);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        const TVexoFTPList::Entry entry = queue.Entries().first();
        QCOMPARE(entry->State.load(), UploadState::Failed);
        QCOMPARE(entry->Failures.load(), attempts);
        QCOMPARE(server.countCommand(QStringLiteral("USER")), attempts);
    }

    void silentServerCountsAsNoConnection()
    {
        FtpServer::Options options;
        options.silent = true;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId);
        TVexoFTPList queue;
        connectTo(queue, server);
        // One second replaces the 5 from connectTo(), and without retries the test ends after a
        // single unanswered connection. That silence is counted as a failure, unlike the cut line
        // in resumeAfterCut().
        queue.setReplyTimeoutSeconds(1);
        queue.setRetryLimit(0);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));
        QCOMPARE(queue.Entries().first()->State.load(), UploadState::Failed);
        QCOMPARE(queue.Entries().first()->Failures.load(), 1);
    }

    void missingLocalFileFailsAndTheNextOrderGoesOn()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString broken = UploadFixture::writeOrder(dir.path(), QStringLiteral("broken"), QStringLiteral("AAA-AAAA-AAA"));
        const QString whole = UploadFixture::writeOrder(dir.path(), QStringLiteral("whole"), OrderId);
        TVexoFTPList queue;
        connectTo(queue, server);
        // A missing local file must not lead to a retry: one pause of 60000 ms would by itself use
        // up the time waitForWorker() allows.
        queue.setRetryDelayMs(60000);
        UploadRequest request;
        QVERIFY(request.Open(broken));
        // The order of steps matters: Open() still finds the folder whole, and the file vanishes
        // before AddTo() starts the worker, so the loss is met during the upload.
        QVERIFY(QFile::remove(broken + QStringLiteral("/orders.data")));
        request.AddTo(queue);
        QVERIFY(addOrder(queue, whole));
        QVERIFY(waitForWorker(queue));

        const QList<TVexoFTPList::Entry> entries = queue.Entries();
        QCOMPARE(entries[0]->State.load(), UploadState::Failed);
        QCOMPARE(entries[0]->Failures.load(), 0);
        QCOMPARE(entries[1]->State.load(), UploadState::Uploaded);
        compareFolders(whole, server.pathOf(QStringLiteral("/") + OrderId), FourFiles);
        QVERIFY(!QFileInfo::exists(server.pathOf(QStringLiteral("/AAA-AAAA-AAA/KESZ"))));
    }

    void cancelDuringTransferWaitsForRestart()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("order"), OrderId, 8 << 20);
        TVexoFTPList queue;
        connectTo(queue, server);
        // Runs on the worker thread: the stop lands inside the transfer.
        connect(&queue, &TVexoFTPList::bytesSent, &queue, [&queue](qint64 bytes) {
            if (bytes > 0)
                queue.StopWorker();
        }, Qt::DirectConnection);
        QVERIFY(addOrder(queue, folder));
        QVERIFY(waitForWorker(queue));

        const TVexoFTPList::Entry entry = queue.Entries().first();
        QCOMPARE(entry->State.load(), UploadState::Waiting);
        QVERIFY(!QFileInfo::exists(server.pathOf(QStringLiteral("/") + OrderId + QStringLiteral("/KESZ"))));
        // A cancelled order is neither failed nor uploaded; it goes back to waiting and stays in
        // the queue for RestartQueue().
        QCOMPARE(queue.WaitingCount(), 1);

        // Without this the handler would stop the worker again at the first bytes of the second
        // run.
        disconnect(&queue, &TVexoFTPList::bytesSent, &queue, nullptr);
        queue.RestartQueue();
        QVERIFY(waitForWorker(queue));
        QCOMPARE(entry->State.load(), UploadState::Uploaded);
        compareFolders(folder, server.pathOf(QStringLiteral("/") + OrderId), FourFiles);
    }

    void secondOrderJoinsTheRunningWorker()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTemporaryDir dir;
        const QString first = UploadFixture::writeOrder(dir.path(), QStringLiteral("first"), QStringLiteral("AAA-AAAA-AAA"), 2 << 20);
        const QString second = UploadFixture::writeOrder(dir.path(), QStringLiteral("second"), OrderId);
        TVexoFTPList queue;
        connectTo(queue, server);
        QSignalSpy finished(&queue, &TVexoFTPList::workerFinished);
        QSignalSpy uploaded(&queue, &TVexoFTPList::orderUploaded);
        QVERIFY(addOrder(queue, first));
        QVERIFY(queue.Working());
        QVERIFY(addOrder(queue, second));
        QVERIFY(finished.wait(60000));

        // One end of the worker for two uploads shows that the second order was taken over by the
        // running worker. The two USER commands show that each order still gets its own session.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(uploaded.size(), 2);
        QCOMPARE(uploaded[0].first().toString(), first);
        QCOMPARE(uploaded[1].first().toString(), second);
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 2);
    }

    // In the third row the line break would end the FTP command and make DELE y a command of its
    // own. An empty id would turn the order folder into the root.
    void orderIdThatLeavesItsFolderIsRefused_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("path") << QStringLiteral("../outside");
        QTest::newRow("command") << QStringLiteral("X\r\nDELE y");
        QTest::newRow("empty") << QString();
    }

    void orderIdThatLeavesItsFolderIsRefused()
    {
        QFETCH(QString, orderId);
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        TVexoFTPList queue;
        connectTo(queue, server);
        // AddOrder() is called directly, so the id reaches the queue without UploadRequest having
        // read it from a folder. The refusal must come before any connection, hence no USER at the
        // server.
        queue.AddOrder(orderId, QStringLiteral("/nowhere"), { QStringLiteral("customer.data=1") });
        QVERIFY(waitForWorker(queue));
        QCOMPARE(queue.Entries().first()->State.load(), UploadState::Failed);
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 0);
    }
};

QTEST_GUILESS_MAIN(tst_TVexoFTP)
#include "tst_TVexoFTP.moc"
