#include "FtpServer.h"
#include "UploadFixture.h"

#include "catalogue/TzqUpdate.h"
#include "config/SettingsSchema.h"
#include "config/TOxINI.h"
#include "transfer/ConnectionCheck.h"

#include <QDir>
#include <QTest>

namespace {
TzqUpdate uploadRecord(const FtpEndpoint& endpoint, const QString& path)
{
    TzqUpdate record;
    record.name = QStringLiteral("upload");
    record.host = endpoint.host;
    record.port = endpoint.port;
    record.user = endpoint.user;
    record.password = endpoint.password;
    record.remotePath = path;
    return record;
}

TOxINI declaredSettings()
{
    TOxINI settings;
    Settings::declare(settings);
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
        TOxINI settings = declaredSettings();
        Settings::writeBool(settings, Settings::ConnectionUseProxy, true);
        Settings::writeString(settings, Settings::ConnectionProxyServer, QStringLiteral("127.0.0.1"));
        Settings::writeText(settings, Settings::ConnectionProxyPort, QString::number(server.port()));
        const ConnectionCheck check(uploadRecord(real, QStringLiteral("orders")), settings);
        QVERIFY(check.run());
        QVERIFY(server.commands().contains(QStringLiteral("USER lumora@lab.example")));
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionCheck)
#include "tst_ConnectionCheck.moc"
