/*
 * Checks how FtpLogon::endpoint() merges an endpoint record with the CONNECTION settings into the
 * host, port, user and TLS options of the logon. Each test runs once per row of its _data()
 * function: the row gives setting values as text, the body writes the non-empty ones into a
 * freshly declared IniFile, and the merged result is compared with the row. An empty string in a
 * row therefore means that the key is never written, not that it is written empty.
 */
#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "transfer/FtpLogon.h"

#include <QTest>

// The logon of an FTP endpoint record under the user's connection settings.
class tst_FtpLogon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endpoint_data()
    {
        QTest::addColumn<QString>("passive");
        QTest::addColumn<QString>("useProxy");
        QTest::addColumn<QString>("proxyPort");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("expectPassive");
        QTest::newRow("defaults") << QString() << QString() << QString()
                                  << QStringLiteral("ftp.lab.example") << 2121 << QStringLiteral("order") << true;
        QTest::newRow("active") << QStringLiteral("False") << QStringLiteral("False") << QString()
                                << QStringLiteral("ftp.lab.example") << 2121 << QStringLiteral("order") << false;
        QTest::newRow("proxy") << QStringLiteral("True") << QStringLiteral("True") << QStringLiteral("8021")
                               << QStringLiteral("proxy.local") << 8021 << QStringLiteral("order@ftp.lab.example") << true;
        // The text abc gives no port number, so 21 is expected, not the record's 2121, which
        // belongs to the server behind the proxy.
        QTest::newRow("proxy port unreadable") << QStringLiteral("True") << QStringLiteral("True") << QStringLiteral("abc")
                                               << QStringLiteral("proxy.local") << 21 << QStringLiteral("order@ftp.lab.example") << true;
    }

    void endpoint()
    {
        QFETCH(QString, passive);
        QFETCH(QString, useProxy);
        QFETCH(QString, proxyPort);
        Endpoint record;
        record.name = QStringLiteral("upload");
        record.host = QStringLiteral("ftp.lab.example");
        record.port = 2121;
        record.user = QStringLiteral("order");
        record.password = QStringLiteral("pw");
        record.remotePath = QStringLiteral("/incoming/");
        IniFile settings;
        SettingsSchema::declare(settings);
        if (!passive.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("passive"), passive);
        if (!useProxy.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("useproxy"), useProxy);
        if (!proxyPort.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyport"), proxyPort);
        // Both proxy values are written in every row, so the rows without a proxy also show that
        // they have no effect while useproxy is off. The name someone turns up in no expected
        // user.
        settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyserver"), QStringLiteral("proxy.local"));
        settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyuser"), QStringLiteral("someone"));

        const FtpEndpoint endpoint = FtpLogon::endpoint(record, settings);
        QTEST(endpoint.host, "host");
        QTEST(endpoint.port, "port");
        QTEST(endpoint.user, "user");
        QCOMPARE(endpoint.password, QStringLiteral("pw"));
        QTEST(endpoint.passive, "expectPassive");
    }

    void tls_data()
    {
        QTest::addColumn<QString>("requireTls");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("useProxy");
        QTest::addColumn<bool>("expectTls");
        QTest::newRow("defaults: TLS when offered, the system's CAs") << QString() << QString() << QString() << false;
        QTest::newRow("required, the lab's CA") << QStringLiteral("True") << QStringLiteral("/etc/lab/ca.pem")
                                                << QString() << true;
        // The proxy must not weaken the TLS demand: the same two settings have to come out as in
        // the row without it.
        QTest::newRow("required through a proxy") << QStringLiteral("True") << QStringLiteral("/etc/lab/ca.pem")
                                                  << QStringLiteral("True") << true;
    }

    void tls()
    {
        QFETCH(QString, requireTls);
        QFETCH(QString, caFile);
        QFETCH(QString, useProxy);
        Endpoint record;
        record.host = QStringLiteral("ftp.lab.example");
        IniFile settings;
        SettingsSchema::declare(settings);
        if (!requireTls.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("requiretls"), requireTls);
        if (!caFile.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("cafile"), caFile);
        if (!useProxy.isEmpty())
            settings.writeString(QStringLiteral("CONNECTION"), QStringLiteral("useproxy"), useProxy);

        const FtpEndpoint endpoint = FtpLogon::endpoint(record, settings);
        QTEST(endpoint.requireTls, "expectTls");
        // With no CA file set, an empty path is expected here.
        QCOMPARE(endpoint.caFile, caFile);
    }
};

QTEST_GUILESS_MAIN(tst_FtpLogon)
#include "tst_FtpLogon.moc"
