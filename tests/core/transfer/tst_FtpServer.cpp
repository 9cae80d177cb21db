/*
 * Talks to FtpServer through a plain QTcpSocket, without an FTP client, so a fault in the test
 * server shows up here and not as a puzzling upload or update failure. One test walks through
 * greeting and logon and then looks at the command log; the other uses the silent option.
 */
#include "FtpServer.h"

#include <QTcpSocket>
#include <QTest>

// The test server itself: it comes up on a free port, greets, logs the
// commands it receives, and its silent form never answers.
class tst_FtpServer : public QObject {
    Q_OBJECT

private:
    // Returns one whole line, or an empty array after 5 seconds without data, which then fails the
    // caller's startsWith().
    static QByteArray readReply(QTcpSocket& socket)
    {
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(5000))
                return {};
        }
        return socket.readLine();
    }

private Q_SLOTS:
    void greetsAndLogsCommands()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.port()));
        QVERIFY(socket.waitForConnected(5000));
        QVERIFY(readReply(socket).startsWith("220"));
        socket.write("USER lumora\r\n");
        QVERIFY(readReply(socket).startsWith("331"));
        socket.write("PASS s3cret-Pa55\r\n");
        QVERIFY(readReply(socket).startsWith("230"));
        QCOMPARE(server.commands().mid(0, 1), QStringList { QStringLiteral("USER lumora") });
        QCOMPARE(server.countCommand(QStringLiteral("PASS")), 1);
        QVERIFY(!server.logText().contains(QStringLiteral("s3cret")));
    }

    void silentServerNeverGreets()
    {
        FtpServer::Options options;
        options.silent = true;
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.port()));
        QVERIFY(socket.waitForConnected(5000));
        // Here the timeout is the success: the connection stands, yet nothing arrives within half
        // a second.
        QVERIFY(!socket.waitForReadyRead(500));
    }
};

QTEST_GUILESS_MAIN(tst_FtpServer)
#include "tst_FtpServer.moc"
