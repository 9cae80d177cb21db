/*
 * Drives the FTP client through logon, folder commands, uploads, downloads, resumed transfers and
 * broken connections. Results are judged from both sides: the client's return values, lastError()
 * and isConnected(), and the server's command log and files. The usual order is setEndpoint(),
 * connectAndLogon(), folder commands, size() for the resume position, binary(), then store() or
 * retrieve(). Server faults are chosen in FtpServer::Options before the server is constructed. The
 * tests share only m_dir, which holds the local files.
 */
#include "FtpServer.h"
#include "TestSupport.h"
#include "TmpfsMount.h"
#include "transfer/FtpClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// The FTP client against a real pyftpdlib server on 127.0.0.1.
class tst_FtpClient : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files from one test or data row are still present in
    // the next.
    QTemporaryDir m_dir;

    // The size doubles as the seed, so one size always gives the same bytes and a failure can be
    // repeated. Varied content makes a lost, repeated or shifted block show up when files are
    // compared.
    static QByteArray randomBytes(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(static_cast<quint32>(size));
        // Fills every byte of the uninitialized array with a value from 0 to 255. Line breaks and
        // zero bytes can therefore occur, which a text-mode transfer could damage.
        for (char& byte : bytes)
            byte = static_cast<char>(generator.bounded(256));
        return bytes;
    }

    QString localFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        TestSupport::writeFile(path, bytes);
        return path;
    }

    // Returns the failure instead of asserting it, because a QVERIFY inside a helper would leave
    // only the helper and let the calling test run on.
    static bool logon(FtpClient& client, const FtpServer& server, bool passive = true)
    {
        client.setEndpoint(server.endpoint(passive));
        return client.connectAndLogon();
    }

    // The index of `line` in the server's command log after `from`, or -1.
    static qsizetype indexOf(const QStringList& commands, const QString& line, qsizetype from = 0)
    {
        for (qsizetype i = from; i < commands.size(); ++i) {
            if (commands.at(i) == line)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    // If this fails, QTest runs none of the tests, all of which could otherwise stumble over a
    // missing folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void logon_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("expected");
        // An empty password stands for the right one: the test then leaves the endpoint's own
        // password in place.
        QTest::newRow("accepted") << QString() << false << true;
        QTest::newRow("wrong password") << QStringLiteral("Wrong-Secret-77") << false << false;
        QTest::newRow("server refuses every logon") << QString() << true << false;
    }

    void logon()
    {
        QFETCH(QString, password);
        QFETCH(bool, refuse);
        QFETCH(bool, expected);
        FtpServer::Options options;
        options.refuseLogon = refuse;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        FtpEndpoint endpoint = server.endpoint();
        if (!password.isEmpty())
            endpoint.password = password;
        FtpClient client;
        client.setEndpoint(endpoint);
        QCOMPARE(client.connectAndLogon(), expected);
        QCOMPARE(client.isConnected(), expected);
        if (!expected) {
            QVERIFY(!client.lastError().isEmpty());
            // Looks for the password that was really used, which is "Wrong-Secret-77" in the
            // second row, so the error text can be shown or logged without giving it away.
            QVERIFY(!client.lastError().contains(endpoint.password));
        }
    }

    // A server that offers TLS gets it before the password is sent, and a
    // certificate nobody vouches for ends the logon.
    void untrustedTlsServerNeverSeesThePassword()
    {
        FtpServer::Options options;
        options.tls = true;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        FtpClient client;
        client.setEndpoint(server.endpoint());
        QVERIFY(!client.connectAndLogon());
        QVERIFY(!client.isConnected());
        // The text has to mention the certificate, otherwise a logon that failed for some other
        // reason would pass as well.
        QVERIFY2(client.lastError().contains(QStringLiteral("certificate")), qPrintable(client.lastError()));
        QCOMPARE(server.countCommand(QStringLiteral("AUTH")), 1);
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 0);
        QCOMPARE(server.countCommand(QStringLiteral("PASS")), 0);
    }

    void unsafeHostIsRefusedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("host");
        // In a URL a slash ends the host and an "@" ends the user part, so these values would
        // point somewhere other than they seem to. The line break in the last row would start a
        // second FTP command.
        QTest::newRow("path") << QStringLiteral("127.0.0.1/x");
        QTest::newRow("user part") << QStringLiteral("evil@127.0.0.1");
        QTest::newRow("empty") << QString();
        QTest::newRow("line break") << QStringLiteral("127.0.0.1\r\nUSER x");
    }

    void unsafeHostIsRefusedBeforeConnecting()
    {
        QFETCH(QString, host);
        FtpServer server;
        FtpEndpoint endpoint = server.endpoint();
        endpoint.host = host;
        FtpClient client;
        client.setEndpoint(endpoint);
        QVERIFY(!client.connectAndLogon());
        QVERIFY(client.lastError().contains(QStringLiteral("host")));
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 0);
    }

    void makeDirectoryNewAndExisting()
    {
        FtpServer server;
        FtpClient client;
        QVERIFY(logon(client, server));
        QVERIFY(client.makeDirectory(QStringLiteral("/ABC-1234-XYZ")));
        QVERIFY(QFileInfo(server.pathOf(QStringLiteral("ABC-1234-XYZ"))).isDir());
        // The server rejects the second MKD, but that is a failed command and not a lost session.
        // An upload into an existing order folder depends on being able to carry on from here.
        QVERIFY(!client.makeDirectory(QStringLiteral("/ABC-1234-XYZ")));
        QVERIFY(client.isConnected());
        QVERIFY(client.changeDirectory(QStringLiteral("/ABC-1234-XYZ")));
        // A relative name is created inside the current directory, so this one ends up as
        // ABC-1234-XYZ/KESZ.
        QVERIFY(client.makeDirectory(QStringLiteral("KESZ")));
        QVERIFY(QFileInfo(server.pathOf(QStringLiteral("ABC-1234-XYZ/KESZ"))).isDir());
        // A single USER shows that the rejected MKD was not answered by a silent new logon.
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 1);
    }

    void changeDirectoryToMissingFolderFails()
    {
        FtpServer server;
        FtpClient client;
        QVERIFY(logon(client, server));
        QVERIFY(!client.changeDirectory(QStringLiteral("/missing")));
        QVERIFY(client.isConnected());
        QCOMPARE(client.currentDirectory(), QStringLiteral("/"));
        // The relative name checks the directory from the server's side: "there" must appear in
        // the root, which is where the client still claims to be after the refused change.
        QVERIFY(client.makeDirectory(QStringLiteral("there")));
        QVERIFY(QFileInfo(server.pathOf(QStringLiteral("there"))).isDir());
    }

    void sizeOfMissingAndPresentFile()
    {
        FtpServer server;
        TestSupport::writeFile(server.pathOf(QStringLiteral("present.data")), randomBytes(12345));
        FtpClient client;
        QVERIFY(logon(client, server));
        // A missing file counts as 0 bytes, which suits a resume position. As 0 can also mean that
        // the command failed, callers need isConnected() to tell a missing file from a lost
        // session.
        QCOMPARE(client.size(QStringLiteral("missing.data")), 0);
        QVERIFY(client.isConnected());
        QCOMPARE(client.size(QStringLiteral("present.data")), 12345);
    }

    void namesWithLineBreaksAreNeverSent()
    {
        FtpServer server;
        FtpClient client;
        QVERIFY(logon(client, server));
        // Sent as it stands, this name would end the MKD at the line break and make the server
        // read "DELE x" as a command of its own. The next two calls cover a lone line feed and a
        // lone carriage return.
        QVERIFY(!client.makeDirectory(QStringLiteral("a\r\nDELE x")));
        QVERIFY(!client.changeDirectory(QStringLiteral("b\nc")));
        // size() has no separate failure value, so a refused name gives the same 0 as a missing
        // file.
        QCOMPARE(client.size(QStringLiteral("c\rd")), 0);
        QVERIFY(client.isConnected());
        QCOMPARE(server.countCommand(QStringLiteral("MKD")), 0);
        QCOMPARE(server.countCommand(QStringLiteral("DELE")), 0);
    }

    void storeAndRetrieve_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::addColumn<QString>("dataCommand");
        // With EPSV the client opens the data connection to the server; with EPRT the server
        // connects back to the client.
        QTest::newRow("passive") << true << QStringLiteral("EPSV");
        QTest::newRow("active") << false << QStringLiteral("EPRT");
    }

    void storeAndRetrieve()
    {
        QFETCH(bool, passive);
        QFETCH(QString, dataCommand);
        FtpServer server;
        // This makes 3145745 bytes, an odd number, so a transfer in blocks of any even size ends
        // with a partly filled block.
        const QByteArray bytes = randomBytes(3 * 1024 * 1024 + 17);
        const QString local = localFile(QStringLiteral("pictures.data"), bytes);
        FtpClient client;
        qint64 lastProgress = -1;
        client.onProgress = [&](qint64 count, bool&) { lastProgress = count; };
        QVERIFY(logon(client, server, passive));
        QVERIFY(client.makeDirectory(QStringLiteral("/ORDER")));
        QVERIFY(client.changeDirectory(QStringLiteral("/ORDER")));
        QVERIFY(client.binary());
        QVERIFY2(client.store(local, QStringLiteral("pictures.data"), 0), qPrintable(client.lastError()));
        // Progress is a position in the file, so the last report of a complete transfer equals the
        // file size.
        QCOMPARE(lastProgress, bytes.size());
        QCOMPARE(TestSupport::readFile(server.pathOf(QStringLiteral("ORDER/pictures.data"))), bytes);
        QCOMPARE(client.size(QStringLiteral("pictures.data")), bytes.size());

        const QString back = m_dir.filePath(QStringLiteral("back.data"));
        QVERIFY2(client.retrieve(QStringLiteral("pictures.data"), back), qPrintable(client.lastError()));
        QCOMPARE(lastProgress, bytes.size());
        QCOMPARE(TestSupport::readFile(back), bytes);
        // The upload and the download each need a data connection of their own, hence at least
        // two; further ones are allowed.
        QVERIFY(server.countCommand(dataCommand) >= 2);
        // A transfer from the start may send "REST 0" or no REST at all. A REST with any other
        // offset would make the two counts differ.
        QCOMPARE(server.countCommand(QStringLiteral("REST")), server.countCommand(QStringLiteral("REST 0")));
    }

    void storeResumesAtPosition_data()
    {
        QTest::addColumn<int>("onServer");
        QTest::newRow("part of the file") << 100000;
        // Here the resume position equals the file size of 250000, so no bytes are left to send,
        // and store() must still succeed.
        QTest::newRow("whole file already there") << 250000;
    }

    void storeResumesAtPosition()
    {
        QFETCH(int, onServer);
        FtpServer server;
        const QByteArray bytes = randomBytes(250000);
        const QString local = localFile(QStringLiteral("orders.data"), bytes);
        TestSupport::writeFile(server.pathOf(QStringLiteral("orders.data")), bytes.left(onServer));
        FtpClient client;
        qint64 firstProgress = -1;
        client.onProgress = [&](qint64 count, bool&) {
            // Keeps only the first report; -1 marks that none has arrived yet.
            if (firstProgress < 0)
                firstProgress = count;
        };
        QVERIFY(logon(client, server));
        const qint64 resumeAt = client.size(QStringLiteral("orders.data"));
        QCOMPARE(resumeAt, onServer);
        QVERIFY2(client.store(local, QStringLiteral("orders.data"), resumeAt), qPrintable(client.lastError()));
        // Progress counts from the start of the file, not of the transfer: resuming at 100000 must
        // report 100000 first, not 0.
        QCOMPARE(firstProgress, resumeAt);
        QCOMPARE(TestSupport::readFile(server.pathOf(QStringLiteral("orders.data"))), bytes);
        const QStringList commands = server.commands();
        const qsizetype rest = indexOf(commands, QStringLiteral("REST %1").arg(resumeAt));
        QVERIFY(rest >= 0);
        // REST applies to the transfer command that follows it, so finding both is not enough:
        // STOR has to come later in the log. It carries the full path although store() was given a
        // bare name.
        QVERIFY(indexOf(commands, QStringLiteral("STOR /orders.data"), rest) > rest);
    }

    void storeRefusesResumeOutsideTheFile()
    {
        FtpServer server;
        const QString local = localFile(QStringLiteral("small.data"), randomBytes(10));
        FtpClient client;
        QVERIFY(logon(client, server));
        // The file has 10 bytes, so positions 0 to 10 are valid and 11 is the first one beyond its
        // end.
        QVERIFY(!client.store(local, QStringLiteral("small.data"), 11));
        QVERIFY(!client.store(local, QStringLiteral("small.data"), -1));
        QVERIFY(!client.store(m_dir.filePath(QStringLiteral("absent")), QStringLiteral("x"), 0));
        // All three calls are turned down before anything is sent, so the session stays usable and
        // the log holds no STOR.
        QVERIFY(client.isConnected());
        QCOMPARE(server.countCommand(QStringLiteral("STOR")), 0);
    }

    void resumeAfterCutInMidFile()
    {
        FtpServer::Options options;
        // The server drops the connection after 1 MiB of the 4 MiB file.
        options.cutStoreAfter = 1024 * 1024;
        FtpServer server(options);
        const QByteArray bytes = randomBytes(4 * 1024 * 1024);
        const QString local = localFile(QStringLiteral("cut.data"), bytes);
        FtpClient client;
        QVERIFY(logon(client, server));
        QVERIFY(!client.store(local, QStringLiteral("cut.data"), 0));
        QVERIFY(!client.isConnected());
        QVERIFY(!client.lastError().contains(options.password));

        // No second setEndpoint() is needed: the client keeps its endpoint when the session is
        // lost.
        QVERIFY(client.connectAndLogon());
        const qint64 kept = client.size(QStringLiteral("cut.data"));
        // What arrived before the cut stays on the server, 1048576 bytes exactly, so the second
        // store() has the remaining 3145728 to send.
        QCOMPARE(kept, options.cutStoreAfter);
        QVERIFY2(client.store(local, QStringLiteral("cut.data"), kept), qPrintable(client.lastError()));
        QCOMPARE(TestSupport::readFile(server.pathOf(QStringLiteral("cut.data"))), bytes);
    }

    void retrieveOfMissingFileLeavesLocalFileAlone()
    {
        FtpServer server;
        const QString local = localFile(QStringLiteral("keep.txt"), "previous");
        FtpClient client;
        QVERIFY(logon(client, server));
        QVERIFY(!client.retrieve(QStringLiteral("missing.txt"), local));
        // The local file must not be emptied before the server has agreed to send something.
        QCOMPARE(TestSupport::readFile(local), QByteArray("previous"));
        // The remote name must not turn up as a local file either; only the path passed in may be
        // written.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.txt"))));
    }

    // A download beyond the caller's limit, or onto a full disk, is cut off
    // and says which it was; the local file keeps what it held.
    void retrieveBeyondLimitOrDisk_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("diskBytes"); // 0: the test's own folder
        QTest::addColumn<int>("failure");

        // The file on the server has 524288 bytes. The first row allows 65536 of them; the second
        // passes -1 for no limit, so that only the 131072-byte disk can stop the download.
        QTest::newRow("over the limit") << qint64(64 << 10) << qint64(0) << int(FtpClient::Failure::TooLarge);
        QTest::newRow("full disk") << qint64(-1) << qint64(128 << 10) << int(FtpClient::Failure::DiskFull);
    }

    void retrieveBeyondLimitOrDisk()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, diskBytes);
        QFETCH(int, failure);

        FtpServer server;
        TestSupport::writeFile(server.pathOf(QStringLiteral("/big.bin")), randomBytes(512 << 10));
        QString folder = m_dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(folder);
        // Stays empty in the row without a disk size, so that row needs no root rights. Otherwise
        // the tmpfs lasts until the test returns.
        std::optional<TmpfsMount> disk;
        if (diskBytes > 0) {
            disk.emplace(folder, diskBytes);
            if (!disk->isMounted())
                QSKIP("mounting a small tmpfs needs root");
        }
        const QString local = folder + QStringLiteral("/big.bin");
        // Has to follow the mount: a file written to the folder earlier would be hidden beneath
        // the tmpfs.
        TestSupport::writeFile(local, "previous");
        FtpClient client;
        QVERIFY(logon(client, server));

        QVERIFY(!client.retrieve(QStringLiteral("big.bin"), local, limit));

        QCOMPARE(int(client.lastFailure()), failure);
        QCOMPARE(TestSupport::readFile(local), QByteArray("previous"));
    }

    void abortFromProgressStopsTheTransfer_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("store") << true;
        QTest::newRow("retrieve") << false;
    }

    void abortFromProgressStopsTheTransfer()
    {
        QFETCH(bool, upload);
        FtpServer server;
        // Large enough that plenty is still outstanding when the first progress report asks for
        // the abort.
        const QByteArray bytes = randomBytes(32 * 1024 * 1024);
        const QString local = localFile(QStringLiteral("big.data"), bytes);
        TestSupport::writeFile(server.pathOf(QStringLiteral("big.data")), bytes);
        FtpClient client;
        // A report of 0 lets the transfer go on, so the abort strikes only after some bytes have
        // moved.
        client.onProgress = [](qint64 count, bool& abort) { abort = count > 0; };
        QVERIFY(logon(client, server));
        const QString target = m_dir.filePath(QStringLiteral("big.back"));
        const bool done = upload ? client.store(local, QStringLiteral("up.data"), 0)
                                 : client.retrieve(QStringLiteral("big.data"), target);
        QVERIFY(!done);
        QVERIFY(!client.lastError().isEmpty());
        // An aborted upload may leave a partial file on the server, as long as it is shorter than
        // the original. An aborted download must leave no file at the target.
        if (upload)
            QVERIFY(QFileInfo(server.pathOf(QStringLiteral("up.data"))).size() < bytes.size());
        else
            QVERIFY(!QFile::exists(target));
    }

    void closedPortFails()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // The system picked a free port for the probe. Once the probe is closed nothing listens
        // there, so the connection attempt is refused at once.
        const int port = probe.serverPort();
        probe.close();
        FtpClient client;
        FtpEndpoint endpoint;
        endpoint.host = QStringLiteral("127.0.0.1");
        endpoint.port = port;
        endpoint.user = QStringLiteral("u");
        endpoint.password = QStringLiteral("p");
        client.setEndpoint(endpoint);
        QVERIFY(!client.connectAndLogon());
        QVERIFY(!client.isConnected());
        QVERIFY(!client.lastError().isEmpty());
    }

    // The reply timeout bounds every wait; a generous bound proves that the
    // short timeout set here was used rather than the 15 s default.
    void silentServerFailsAfterReplyTimeout_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("hangOn");
        // A silent server never greets; the other rows behave normally until the named command
        // arrives and then leave it unanswered.
        QTest::newRow("no greeting") << true << QString();
        QTest::newRow("no reply to PASS") << false << QStringLiteral("PASS");
        QTest::newRow("no reply to MKD") << false << QStringLiteral("MKD");
        QTest::newRow("no reply to STOR") << false << QStringLiteral("STOR");
    }

    void silentServerFailsAfterReplyTimeout()
    {
        QFETCH(bool, silent);
        QFETCH(QString, hangOn);
        FtpServer::Options options;
        options.silent = silent;
        options.hangOn = hangOn;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        FtpClient client;
        client.setReplyTimeout(2);
        client.setEndpoint(server.endpoint());
        QElapsedTimer clock;
        clock.start();
        const QString local = localFile(QStringLiteral("hang.data"), randomBytes(1000));
        // The chain stops at the first failure, so each row hangs in one known call: the first two
        // in connectAndLogon(), MKD in makeDirectory() and STOR in store().
        const bool ok = client.connectAndLogon() && client.makeDirectory(QStringLiteral("/x"))
            && client.store(local, QStringLiteral("/x/hang.data"), 0);
        QVERIFY(!ok);
        QVERIFY(!client.isConnected());
        QVERIFY(clock.elapsed() < 12000);
    }

    void oneLogonForAWholeSession()
    {
        FtpServer server;
        const QString local = localFile(QStringLiteral("customer.data"), randomBytes(5000));
        FtpClient client;
        QVERIFY(logon(client, server));
        QVERIFY(client.makeDirectory(QStringLiteral("/ORDER")));
        QVERIFY(client.changeDirectory(QStringLiteral("/ORDER")));
        // Each round repeats what an upload does for one file: ask for the size, which is 0 for a
        // new name, set binary mode, store, and confirm the size.
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("file%1.data").arg(i);
            QCOMPARE(client.size(name), 0);
            QVERIFY(client.binary());
            QVERIFY(client.store(local, name, 0));
            QCOMPARE(client.size(name), 5000);
        }
        QVERIFY(client.makeDirectory(QStringLiteral("KESZ")));
        QVERIFY(client.changeDirectory(QStringLiteral("KESZ")));
        client.quit();
        QVERIFY(!client.isConnected());
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 1);
        QCOMPARE(server.countCommand(QStringLiteral("QUIT")), 1);
        // Exactly the two changeDirectory() calls: the size queries and transfers in between must
        // not change directory on their own.
        QCOMPARE(server.countCommand(QStringLiteral("CWD")), 2);
    }

    void operationsWithoutSessionFail()
    {
        FtpClient client;
        QVERIFY(!client.makeDirectory(QStringLiteral("/x")));
        QCOMPARE(client.size(QStringLiteral("x")), 0);
        QVERIFY(!client.binary());
        QVERIFY(client.lastError().contains(QStringLiteral("not connected")));
        // There is no result to check; the call just has to return without a session.
        client.quit();
    }

    // A connection that breaks at any step of an order upload ends that step
    // with a failure and no session; a new logon then completes the upload.
    void brokenConnectionAtEachStep_data()
    {
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<int>("failingStep");
        // failingStep is an index into the steps array of the test below. Step 4, binary(), has no
        // row.
        QTest::newRow("logon") << QStringLiteral("PASS") << 0;
        QTest::newRow("MKD") << QStringLiteral("MKD") << 1;
        QTest::newRow("CWD") << QStringLiteral("CWD") << 2;
        QTest::newRow("SIZE before STOR") << QStringLiteral("SIZE") << 3;
        QTest::newRow("STOR") << QStringLiteral("STOR") << 5;
        // "SIZE:2" breaks the connection at the second SIZE. The first one, in step 3, still gets
        // its answer.
        QTest::newRow("SIZE after STOR") << QStringLiteral("SIZE:2") << 6;
    }

    void brokenConnectionAtEachStep()
    {
        QFETCH(QString, dropOn);
        QFETCH(int, failingStep);
        FtpServer::Options options;
        options.dropOn = dropOn;
        FtpServer server(options);
        const QByteArray bytes = randomBytes(200000);
        const QString local = localFile(QStringLiteral("step.data"), bytes);
        FtpClient client;
        client.setReplyTimeout(5);
        client.setEndpoint(server.endpoint());
        const QString name = QStringLiteral("step.data");
        qint64 resumeAt = 0;
        // The steps are run twice and share resumeAt. MKD may fail while the session lives,
        // because in the second run the folder can already exist from the first.
        const std::function<bool()> steps[] = {
            [&] { return client.connectAndLogon(); },
            [&] { return client.makeDirectory(QStringLiteral("/ORDER")) || client.isConnected(); },
            [&] { return client.changeDirectory(QStringLiteral("/ORDER")); },
            [&] {
                // A return of 0 fits both a new file and a broken connection, so the session
                // decides whether the step succeeded. In the second run this picks up what is
                // already stored: after the "SIZE:2" row that is the whole 200000 bytes.
                resumeAt = client.size(name);
                return client.isConnected();
            },
            [&] { return client.binary(); },
            [&] { return client.store(local, name, resumeAt); },
            [&] { return client.size(name) == bytes.size(); },
        };
        int failedAt = -1;
        // Stops at the first failing step; failedAt would stay -1 if the break went unnoticed.
        for (int step = 0; step < int(std::size(steps)) && failedAt < 0; ++step) {
            if (!steps[step]())
                failedAt = step;
        }
        QCOMPARE(failedAt, failingStep);
        QVERIFY(!client.isConnected());
        QVERIFY(!client.lastError().contains(options.password));
        // Starts again from the logon with the same client and server, and every step must now
        // succeed, whichever one broke before.
        for (int step = 0; step < int(std::size(steps)); ++step)
            QVERIFY2(steps[step](), qPrintable(QStringLiteral("step %1: ").arg(step) + client.lastError()));
        // The file must be whole and free of repeated bytes, whether it was stored afresh or
        // resumed.
        QCOMPARE(TestSupport::readFile(server.pathOf(QStringLiteral("ORDER/step.data"))), bytes);
    }
};

QTEST_GUILESS_MAIN(tst_FtpClient)
#include "tst_FtpClient.moc"
