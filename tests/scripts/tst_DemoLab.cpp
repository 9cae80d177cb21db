/*
 * Starts the demo lab script as a child process on a free local port and runs the program's own
 * connection check, update check and FTP client against it. initTestCase() prepares the server,
 * the program folder and the catalogue that the three tests share, and cleanupTestCase() ends the
 * server. The update test changes that shared state: it installs an album design and may reload
 * the catalogue.
 */
#include "TestSupport.h"
#include "catalogue/Endpoint.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceList.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "transfer/ConnectionCheck.h"
#include "transfer/FtpClient.h"
#include "transfer/UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The demo lab of scripts/run: the demo catalogue's endpoints answer the
// connection test, the update check finds what the lab offers, and uploads
// land in the lab's "incoming" folder.
class tst_DemoLab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Listening without naming a port lets the system pick a free one. The probe is closed
        // again so that the script can bind the same port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        m_lab = m_dir.filePath(QStringLiteral("lab"));
        QDir().mkpath(m_lab);
        m_server.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(LUMORA_SOURCE_DIR "/scripts/demo-lab.py"), QStringLiteral("--build"),
                QStringLiteral(LUMORA_BINARY_DIR), QStringLiteral("--lab"), m_lab, QStringLiteral("--port"),
                QString::number(m_port), QStringLiteral("--parent"), QString::number(QCoreApplication::applicationPid()),
                QStringLiteral("--ready"), m_lab + QStringLiteral("/ready") });
        QVERIFY(m_server.waitForStarted());
        // waitForStarted() shows only that Python runs. The script is taken as ready to answer
        // once the file named with --ready exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_lab + QStringLiteral("/ready")), 60000);

        m_app = m_dir.filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(m_app);
        QDir().mkpath(m_app + QStringLiteral("/UpdateTemp"));
        loadCatalogue();
    }

    void cleanupTestCase()
    {
        // The process has to be gone before m_dir is destroyed, because the lab folder it serves
        // lies in there.
        m_server.kill();
        m_server.waitForFinished();
    }

    void connectionTestPasses()
    {
        const ConnectionCheck check(*m_priceList.findUpdate(QStringLiteral("upload")), m_settings);
        const FtpFailure failure = check.run();
        QVERIFY2(!failure.isFailure(), qPrintable(failure.describe(m_language)));
    }

    void updateOffersTheNewDesignAndInstallsIt()
    {
        UpdateCheck check(m_app, m_priceList, m_settings, m_language);
        // A reload during the check has to go through loadCatalogue(), since the catalogue file
        // names port 2121 and the records would otherwise lose this test's port.
        check.onReloadCatalogue = [this] { loadCatalogue(); };
        check.checkForUpdates();
        QVERIFY(check.failures().empty());
        QStringList captions;
        for (const UpdateRow& row : check.rows())
            captions << row.caption;
        QCOMPARE(captions, (QStringList { QStringLiteral("Pricelist is up to date."),
                               QStringLiteral("Album design: Téli hangulat [1.0]") }));

        check.downloadUpdates();
        QVERIFY(QFile::exists(m_app + QStringLiteral("/albums/negyzet-tel.zqat")));
        check.checkForUpdates();
        // With the design's file in the program folder it is no longer offered, so one of the two
        // rows is left.
        QCOMPARE(check.rows().size(), size_t(1));
    }

    void uploadLandsInIncoming()
    {
        const Endpoint& upload = *m_priceList.findUpdate(QStringLiteral("upload"));
        FtpClient client;
        FtpEndpoint endpoint;
        endpoint.host = upload.host;
        endpoint.port = upload.port;
        endpoint.user = upload.user;
        endpoint.password = upload.password;
        client.setEndpoint(endpoint);
        const QString local = m_dir.filePath(QStringLiteral("order.txt"));
        TestSupport::writeFile(local, "an order");
        QVERIFY2(client.connectAndLogon(), qPrintable(client.lastError()));
        QVERIFY(client.makeDirectory(QStringLiteral("ABC-DEFG-HIJ")));
        QVERIFY(client.store(local, QStringLiteral("ABC-DEFG-HIJ/customer.data"), 0));
        // The published files are read-only.
        QVERIFY(!client.store(local, QStringLiteral("/lumora/lumora.zq3"), 0));
        client.quit();
        // The relative remote path ends up below "incoming", whereas the refused store named an
        // absolute path among the published files.
        QCOMPARE(TestSupport::readFile(m_lab + QStringLiteral("/incoming/ABC-DEFG-HIJ/customer.data")),
            QByteArray("an order"));
    }

private:
    // The demo catalogue as the program loads it, its endpoints moved to
    // this test's port.
    void loadCatalogue()
    {
        CatalogueLoader::load(m_priceList, m_app + QStringLiteral("/lumora.zq3"), m_app, {});
        for (const auto& record : m_priceList.updates) {
            // The comparison also shows that a reload replaced the old records: one left from an
            // earlier load would already carry m_port and fail here.
            QCOMPARE(record->port, 2121);
            record->port = m_port;
        }
    }

    // Declared first and so destroyed last, after the QProcess whose files it holds.
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_lab;
    QString m_app;
    int m_port = 0;
    PriceList m_priceList;
    IniFile m_settings;
    Language m_language;
};

QTEST_GUILESS_MAIN(tst_DemoLab)
#include "tst_DemoLab.moc"
