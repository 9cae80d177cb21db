#include "FtpServer.h"
#include "UploadFixture.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "transfer/ConnectionCheck.h"

#include <QDir>
#include <QTest>

namespace {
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
        QVERIFY(check.run());
        QVERIFY(server.commands().contains(QStringLiteral("CWD /orders")));
        QCOMPARE(server.countCommand(QStringLiteral("QUIT")), 1);
    }

    void everyFailureIsFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("wrong password") << QStringLiteral("password");
        QTest::newRow("missing folder") << QStringLiteral("folder");
        QTest::newRow("closed port") << QStringLiteral("port");
    }

    void everyFailureIsFailure()
    {
        QFETCH(QString, fault);
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        FtpEndpoint endpoint = server.endpoint();
        QString path = QStringLiteral("orders");
        if (fault == QLatin1String("password"))
            endpoint.password += u'x';
        else if (fault == QLatin1String("folder"))
            path = QStringLiteral("missing");
        else
            endpoint.port = UploadFixture::closedPort();
        const ConnectionCheck check(uploadRecord(endpoint, path), declaredSettings());
        QVERIFY(!check.run());
        if (fault == QLatin1String("folder"))
            QCOMPARE(server.countCommand(QStringLiteral("QUIT")), 1);
    }

    void storedProxySettingsTakePart()
    {
        FtpServer::Options options;
        options.user = QStringLiteral("lumora@lab.example");
        FtpServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        FtpEndpoint real = server.endpoint(false);
        real.host = QStringLiteral("lab.example");
        real.port = 21;
        real.user = QStringLiteral("lumora");
        IniFile settings = declaredSettings();
        SettingsSchema::writeBool(settings, SettingsSchema::ConnectionUseProxy, true);
        SettingsSchema::writeString(settings, SettingsSchema::ConnectionProxyServer, QStringLiteral("127.0.0.1"));
        SettingsSchema::writeText(settings, SettingsSchema::ConnectionProxyPort, QString::number(server.port()));
        const ConnectionCheck check(uploadRecord(real, QStringLiteral("orders")), settings);
        QVERIFY(check.run());
        QVERIFY(server.commands().contains(QStringLiteral("USER lumora@lab.example")));
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionCheck)
#include "tst_ConnectionCheck.moc"
