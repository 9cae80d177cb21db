/*
 * Runs a connection check against a local FTP server and judges it from both sides: by the
 * FtpFailure that run() returns and by the commands the server logged. Each test starts a server,
 * creates the folder to be reached, turns an endpoint into a catalogue record and pairs it with
 * declared settings. A failure is provoked by one change, made either in the server's options
 * before it starts or in the endpoint or path before the record is built.
 */
#include "FtpServer.h"
#include "UploadFixture.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "transfer/ConnectionCheck.h"

#include <QDir>
#include <QTest>

namespace {
// Carries over only the address, the logon and the folder; whatever else the endpoint holds does
// not reach the check through the record.
Endpoint uploadRecord(const FtpEndpoint& endpoint, const QString& path)
{
    Endpoint record;
    record.name = QStringLiteral("upload");
    record.host = endpoint.host;
    record.port = endpoint.port;
    record.user = endpoint.user;
    record.password = endpoint.password;
    record.remotePath = path;
    return record;
}

// Nothing is written after the declaration, so a check runs on the schema's own values until a
// test overrides one in its copy.
IniFile declaredSettings()
{
    IniFile settings;
    SettingsSchema::declare(settings);
    return settings;
}
}

class tst_ConnectionCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderReachedIsSuccess_data()
    {
        QTest::addColumn<QString>("path");
        // Both spellings must end in the same "CWD /orders": the relative one starts at the root,
        // and the absolute one loses its trailing slash.
        QTest::newRow("relative") << QStringLiteral("orders");
        QTest::newRow("absolute") << QStringLiteral("/orders/");
    }

    void folderReachedIsSuccess()
    {
        QFETCH(QString, path);
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        const ConnectionCheck check(uploadRecord(server.endpoint(), path), declaredSettings());
        QVERIFY(!check.run().isFailure());
        QVERIFY(server.commands().contains(QStringLiteral("CWD /orders")));
        QCOMPARE(server.countCommand(QStringLiteral("QUIT")), 1);
    }

    void failureNamesAddressAndReason_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message"); // "%s": the address tried
        using Reason = FtpFailure::Reason;
        QTest::newRow("closed port") << QStringLiteral("port") << int(Reason::Refused)
                                     << QStringLiteral("The server %s refused the connection");
        QTest::newRow("silent server") << QStringLiteral("silent") << int(Reason::TimedOut)
                                       << QStringLiteral("The server %s did not answer in time");
        QTest::newRow("wrong password") << QStringLiteral("password") << int(Reason::LogonRefused)
                                        << QStringLiteral("The server %s refused the user name or password");
        QTest::newRow("untrusted TLS") << QStringLiteral("tls") << int(Reason::TlsRefused)
                                       << QStringLiteral("The secure connection (TLS) to %s failed");
        QTest::newRow("missing folder") << QStringLiteral("folder") << int(Reason::FolderMissing)
                                        << QStringLiteral("The folder does not exist on the server %s");
    }

    void failureNamesAddressAndReason()
    {
        QFETCH(QString, fault);
        QFETCH(int, reason);
        QFETCH(QString, message);
        FtpServer::Options options;
        options.silent = fault == QLatin1String("silent");
        options.tls = fault == QLatin1String("tls");
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        FtpEndpoint endpoint = server.endpoint();
        QString path = QStringLiteral("orders");
        // The "silent" and "tls" faults already sit in the server's options, so they match no
        // branch here and keep a valid password, folder and port.
        if (fault == QLatin1String("password"))
            endpoint.password += u'x';
        else if (fault == QLatin1String("folder"))
            path = QStringLiteral("missing");
        else if (fault == QLatin1String("port"))
            endpoint.port = UploadFixture::closedPort();
        ConnectionCheck check(uploadRecord(endpoint, path), declaredSettings());
        // Bounds the wait in the "silent server" row; it has to be set before run().
        check.setReplyTimeout(1);
        const FtpFailure failure = check.run();
        QCOMPARE(int(failure.reason()), reason);
        // The expected text takes endpoint.port, not the server's port, because the two differ in
        // the "closed port" row and the message must name the address that was tried.
        QCOMPARE(failure.describe(Language()),
            message.replace(QStringLiteral("%s"), QStringLiteral("127.0.0.1:%1").arg(endpoint.port)));
        // A missing folder is only noticed once the logon has succeeded, so there is a session to
        // end, and QUIT is due although the check fails.
        if (fault == QLatin1String("folder"))
            QCOMPARE(server.countCommand(QStringLiteral("QUIT")), 1);
    }

    void storedProxySettingsTakePart()
    {
        FtpServer::Options options;
        // The local server plays the proxy here, so the account it accepts is the combined name a
        // client sends to a proxy: user, "@", real host.
        options.user = QStringLiteral("lumora@lab.example");
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        FtpEndpoint real = server.endpoint(false);
        // The record names the final destination only. The local server's address appears nowhere
        // but in the proxy settings below, so success means that the check connected through them.
        real.host = QStringLiteral("lab.example");
        real.port = 21;
        real.user = QStringLiteral("lumora");
        IniFile settings = declaredSettings();
        SettingsSchema::writeBool(settings, SettingsSchema::ConnectionUseProxy, true);
        SettingsSchema::writeString(settings, SettingsSchema::ConnectionProxyServer, QStringLiteral("127.0.0.1"));
        SettingsSchema::writeText(settings, SettingsSchema::ConnectionProxyPort, QString::number(server.port()));
        const ConnectionCheck check(uploadRecord(real, QStringLiteral("orders")), settings);
        QVERIFY(!check.run().isFailure());
        // "lumora" and "lab.example" are joined for the proxy; the destination's port 21 leaves no
        // trace in the name.
        QVERIFY(server.commands().contains(QStringLiteral("USER lumora@lab.example")));
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionCheck)
#include "tst_ConnectionCheck.moc"
