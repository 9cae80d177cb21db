/*
 * Runs `lumora-lab order upload` against an FTP server and checks the exit code, the JSON on
 * standard output, the files that arrived and the FTP commands the server saw. Each test builds
 * its own UploadRig, makes sure the server is up, has an order folder written, puts the password
 * in a file and gets its command line from uploadArgs. No state passes between the tests, so their
 * order does not matter.
 */
#include "TestSupport.h"
#include "UploadRig.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/types.h>

namespace {
// One id serves three ends: writeOrder gets it, remoteOrder finds the folder on the server by it,
// and the program has to report it as order_id.
const QString OrderId = QStringLiteral("AB3-4CDE-F5G");

// How long a test keeps the client stopped, in ms: short by default; what
// is tested does not depend on the length (LUMORA_TEST_SUSPEND_MS=300000 is
// the five minutes of a real suspend).
int suspendMs()
{
    // ok is false for a variable that is unset or not a number. Together with the test for a
    // positive value, "abc", "0" and "-5" all lead to 3000, while "5000" gives 5000.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LUMORA_TEST_SUSPEND_MS", &ok);
    return ok && ms > 0 ? ms : 3000;
}
}

class tst_LabUpload : public QObject {
    Q_OBJECT

    QStringList uploadArgs(const FtpServer& server, const QString& folder, const QString& passwordFile)
    {
        // Callers append further options to the returned list. refusesBadInput replaces the item
        // right after "--port", so an option and its value must stay neighbours.
        return { QStringLiteral("order"), QStringLiteral("upload"), folder,
                 QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                 QStringLiteral("--port"), QString::number(server.port()),
                 QStringLiteral("--user"), server.options().user,
                 QStringLiteral("--password-file"), passwordFile };
    }

private Q_SLOTS:
    void uploadsTheOrder_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("passive") << false;
        QTest::newRow("active") << true;
    }

    void uploadsTheOrder()
    {
        QFETCH(bool, active);
        UploadRig rig;
        const FtpServer& server = rig.server;
        // Checked first so that a server that did not start reports its own error, not a puzzling
        // upload failure.
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 300000);
        const QString passwordFile = rig.dir.filePath(QStringLiteral("password"));
        // This password file ends in a newline, while the one in the suspend test does not; the
        // logon has to work with both.
        TestSupport::writeFile(passwordFile, server.options().password.toUtf8() + "\n");
        QStringList args = uploadArgs(server, folder, passwordFile);
        if (active)
            args << QStringLiteral("--active");

        const TestSupport::LabResult result = TestSupport::runLab(args);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // Standard output must be JSON from end to end, since fromJson rejects other text around
        // it. Progress therefore belongs on standard error.
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        QCOMPARE(json.value(QStringLiteral("state")).toString(), QStringLiteral("Uploaded"));
        QCOMPARE(json.value(QStringLiteral("order_id")).toString(), OrderId);
        QCOMPARE(json.value(QStringLiteral("percent")).toInt(), 100);
        QVERIFY(result.err.contains("progress: "));
        // The password was handed over in a file and must not turn up among the progress lines.
        QVERIFY(!result.err.contains(server.options().password.toUtf8()));
        const QString remote = rig.remoteOrder(OrderId);
        QCOMPARE(TestSupport::readFile(remote + QStringLiteral("/pictures.data")),
                 TestSupport::readFile(folder + QStringLiteral("/pictures.data")));
        QVERIFY(QFileInfo(remote + QStringLiteral("/KESZ")).isDir());
        // With PORT or EPRT the client names the address the server connects to; with PASV or EPSV
        // the server names one for the client. Either command of a pair will do, so their counts
        // are added.
        const qsizetype activeCommands = server.countCommand(QStringLiteral("PORT")) + server.countCommand(QStringLiteral("EPRT"));
        const qsizetype passiveCommands = server.countCommand(QStringLiteral("PASV")) + server.countCommand(QStringLiteral("EPSV"));
        // Comparing both counts with the flag also proves the absence of the other mode: with
        // --active there must be no passive command, and the reverse.
        QCOMPARE(activeCommands > 0, active);
        QCOMPARE(passiveCommands > 0, !active);
    }

    void suspendedClientResumesFromTheServersSize_data()
    {
        QTest::addColumn<bool>("networkLate");
        QTest::newRow("network there at the wake") << false;
        QTest::newRow("network back after the wake") << true;
    }

    // A machine suspended in the middle of a file: the client stands still
    // (SIGSTOP) while the server drops its idle connections, or while the
    // network is gone with the sleeping machine and comes back only a while
    // after the wake (SIGCONT). With no connection failure tolerated, the
    // order still ends uploaded, resumed from the server's size.
    void suspendedClientResumesFromTheServersSize()
    {
        QFETCH(bool, networkLate);
        FtpServer::Options options;
        options.readLimit = 128 * 1024;
        // One second is below the default stop of 3000 ms, so the server gives up on the stopped
        // client meanwhile. If the stop is set shorter, the wait for "timed out" below makes up
        // for it.
        options.idleTimeoutSeconds = 1;
        UploadRig rig(options);
        FtpServer& server = rig.server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        // 1 << 20 is 1048576, eight times the 131072 bytes on the server at which the client is
        // stopped.
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId, 1 << 20);
        const QString passwordFile = rig.dir.filePath(QStringLiteral("password"));
        TestSupport::writeFile(passwordFile, server.options().password.toUtf8());
        // Started directly and not through runLab, because the test needs the process id and has
        // to act while the client is still running.
        QProcess lab;
        lab.start(QStringLiteral(LUMORA_LAB),
                  uploadArgs(server, folder, passwordFile) << QStringLiteral("--attempts") << QStringLiteral("0"));
        QVERIFY(lab.waitForStarted());
        const QString pictures = rig.remoteOrder(OrderId) + QStringLiteral("/pictures.data");
        // QFileInfo caches the size it has read, so each poll builds a new one. Bytes must be on
        // the server before the stop, or there would be nothing to resume from.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pictures).size() >= 128 * 1024, 30000);

        const auto pid = pid_t(lab.processId());
        // SIGSTOP cannot be caught, so the client gets no chance to close its connections or to
        // note the pause.
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        if (networkLate)
            server.stop();
        // Read after server.stop(), so in the late case this is the size the client has to resume
        // from. While the server keeps running, bytes still in the socket can make the file grow
        // past it.
        const qint64 kept = QFileInfo(pictures).size();
        QTest::qWait(suspendMs());
        // What the stopped client's socket still held has reached the
        // server before it finds the line idle.
        if (!networkLate)
            QTRY_VERIFY_WITH_TIMEOUT(server.logText().contains(QStringLiteral("timed out")), 30000);
        QCOMPARE(::kill(pid, SIGCONT), 0);
        if (networkLate) {
            // Longer than the client's pause before its next try.
            QTest::qWait(4000);
            // The client was told its port once, at the start, so the server has to come back on
            // the same one.
            QVERIFY2(server.startAgain(), qPrintable(server.errorText()));
        }
        // waitForFinished returns false for a process that has already ended, which can happen
        // during the waits above, so the state is asked first.
        QVERIFY(lab.state() == QProcess::NotRunning || lab.waitForFinished(60000));

        const QByteArray err = lab.readAllStandardError();
        QVERIFY2(lab.exitCode() == 0, err.constData());
        const QJsonObject json = QJsonDocument::fromJson(lab.readAllStandardOutput()).object();
        QCOMPARE(json.value(QStringLiteral("state")).toString(), QStringLiteral("Uploaded"));
        // Whole files are compared, because a resume at a wrong offset would show as a gap or a
        // repeated stretch.
        for (const QString& name : { QStringLiteral("customer.data"), QStringLiteral("megrendeles.html"),
                 QStringLiteral("orders.data"), QStringLiteral("pictures.data") })
            QCOMPARE(TestSupport::readFile(rig.remoteOrder(OrderId) + QLatin1Char('/') + name),
                     TestSupport::readFile(folder + QLatin1Char('/') + name));
        // REST sets the byte at which the next transfer begins. The pattern leaves out "REST 0",
        // which is a start from the beginning; "REST 131072" counts.
        const QStringList resumed = server.commands().filter(QRegularExpression(QStringLiteral("^REST [1-9]")));
        QVERIFY2(!resumed.isEmpty(), qPrintable(server.logText()));
        // The exact offset is checked in the late case alone, where the stopped server fixed the
        // size: with 131072 bytes kept, "REST 131072" must appear.
        if (networkLate)
            QVERIFY2(resumed.contains(QStringLiteral("REST %1").arg(kept)), qPrintable(server.logText()));
    }

    void refusedLogonEndsFailed()
    {
        FtpServer::Options options;
        options.refuseLogon = true;
        UploadRig rig(options);
        const FtpServer& server = rig.server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        const QString folder = rig.writeOrder(QStringLiteral("order"), OrderId);
        const QString passwordFile = rig.dir.filePath(QStringLiteral("password"));
        TestSupport::writeFile(passwordFile, "wrong");
        const TestSupport::LabResult result =
            TestSupport::runLab(uploadArgs(server, folder, passwordFile) << QStringLiteral("--attempts") << QStringLiteral("0"));
        QCOMPARE(result.exitCode, 1);
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        QCOMPARE(json.value(QStringLiteral("state")).toString(), QStringLiteral("Failed"));
        QCOMPARE(json.value(QStringLiteral("failures")).toInt(), 1);
        // A single USER command shows that a refused logon is final and is not tried again.
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 1);
    }

    void refusesBadInput_data()
    {
        // The word picks the one input that is spoiled. The others stay valid, so the refusal can
        // only come from that one.
        QTest::addColumn<QString>("problem");
        QTest::newRow("not an order folder") << QStringLiteral("folder");
        QTest::newRow("no password file") << QStringLiteral("password");
        QTest::newRow("bad port") << QStringLiteral("port");
    }

    void refusesBadInput()
    {
        QFETCH(QString, problem);
        UploadRig rig;
        const FtpServer& server = rig.server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QString folder = rig.writeOrder(QStringLiteral("order"), OrderId);
        QString passwordFile = rig.dir.filePath(QStringLiteral("password"));
        TestSupport::writeFile(passwordFile, server.options().password.toUtf8());
        // The parent folder exists and can be read but is not an order, so this tests more than a
        // missing path.
        if (problem == QStringLiteral("folder"))
            folder = rig.dir.path();
        if (problem == QStringLiteral("password"))
            passwordFile += QStringLiteral("-missing");
        QStringList args = uploadArgs(server, folder, passwordFile);
        // 99999 is beyond 65535, the highest TCP port.
        if (problem == QStringLiteral("port"))
            args[args.indexOf(QStringLiteral("--port")) + 1] = QStringLiteral("99999");
        const TestSupport::LabResult result = TestSupport::runLab(args);
        // Any failing code will do here; what counts is that there is a message and no logon.
        QVERIFY(result.exitCode != 0);
        QVERIFY(!result.err.isEmpty());
        // The server is up and would have noted a USER command, so zero means the input was
        // refused before any logon.
        QCOMPARE(server.countCommand(QStringLiteral("USER")), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LabUpload)
#include "tst_LabUpload.moc"
