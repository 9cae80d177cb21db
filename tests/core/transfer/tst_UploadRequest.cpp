/*
 * Tests the way from an order folder on disk to an entry in the upload queue. The first cases open
 * a folder with UploadRequest and check the file list it yields or the error code it stops with.
 * The later ones hand the endpoint and the ini settings to an UploadQueue, check the connection
 * settings it ends up with, and let one upload run until it fails. Each case works in its own
 * temporary directory, so the cases share no files and can run alone or in any order.
 */
#include "TestSupport.h"
#include "UploadFixture.h"

#include "catalogue/Endpoint.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "order/OrderFolder.h"
#include "transfer/FtpClient.h"
#include "transfer/FtpLogon.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadRequest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString OrderId = QStringLiteral("AB3-4CDE-F5G");

Endpoint uploadEndpoint()
{
    Endpoint endpoint;
    endpoint.name = QStringLiteral("upload");
    endpoint.host = QStringLiteral("ftp.lab.example");
    endpoint.remotePath = QStringLiteral("/incoming");
    endpoint.user = QStringLiteral("shop");
    endpoint.password = QStringLiteral("pw");
    // Not the standard FTP port 21, so a port that gets lost on the way to the queue shows up in
    // the comparison.
    endpoint.port = 2121;
    return endpoint;
}
}

class tst_UploadRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileList_data()
    {
        QTest::addColumn<qint64>("htmlSize");
        QTest::addColumn<QStringList>("names");
        const QString customer = QStringLiteral("customer.data");
        const QString html = QStringLiteral("megrendeles.html");
        const QString orders = QStringLiteral("orders.data");
        const QString pictures = QStringLiteral("pictures.data");
        QTest::newRow("with summary") << qint64(321) << QStringList { customer, html, orders, pictures };
        // An empty summary is left out of the list just like an absent one, so the rows for 0 and
        // -1 expect the same three names.
        QTest::newRow("empty summary") << qint64(0) << QStringList { customer, orders, pictures };
        QTest::newRow("no summary") << qint64(-1) << QStringList { customer, orders, pictures };
    }

    void fileList()
    {
        QFETCH(qint64, htmlSize);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // 4567 becomes the size of pictures.data, which the last check of this case looks for as a
        // fixed text.
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("o"), OrderId, 4567, htmlSize);
        UploadRequest request;
        QVERIFY(request.open(folder));
        QCOMPARE(request.orderId(), OrderId);
        QCOMPARE(request.folder(), folder);
        QStringList expected;
        // A list entry has the form name=size, for instance pictures.data=4567. The sizes are read
        // from disk here, since the fixture decides how long the other files become. The
        // comparison also fixes the order of the entries.
        for (const QString& name : names)
            expected.append(name + QLatin1Char('=') + QString::number(QFileInfo(folder + QLatin1Char('/') + name).size()));
        QCOMPARE(request.files(), expected);
        QVERIFY(request.files().contains(QStringLiteral("pictures.data=4567")));
    }

    void invalidFolder_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::newRow("no folder") << QStringLiteral("folder") << int(OrderFolder::FolderMissing);
        QTest::newRow("no pictures.data") << QStringLiteral("pictures.data") << int(OrderFolder::PicturesFileMissing);
        QTest::newRow("damaged customer.data") << QStringLiteral("customer.data") << int(OrderFolder::InvalidCustomerFile);
        QTest::newRow("order id with a path") << QStringLiteral("id") << int(OrderFolder::InvalidCustomerFile);
    }

    void invalidFolder()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        // Here the folder itself is whole and only the id in it is bad. It has to be refused
        // because the id becomes part of the path on the server.
        const QString id = damage == QStringLiteral("id") ? QStringLiteral("../../etc") : OrderId;
        QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("o"), id);
        if (damage == QStringLiteral("folder"))
            folder += QStringLiteral("-gone");
        else if (damage == QStringLiteral("pictures.data"))
            QVERIFY(QFile::remove(folder + QStringLiteral("/pictures.data")));
        else if (damage == QStringLiteral("customer.data"))
            TestSupport::writeFile(folder + QStringLiteral("/customer.data"), "not a zlib stream");
        UploadRequest request;
        QVERIFY(!request.open(folder));
        // The request must report which check failed, as a missing folder, a missing file and an
        // unreadable one have separate codes, while a bad id shares the code of a damaged customer
        // file.
        QTEST(int(request.errorCode()), "code");
        QVERIFY(request.files().isEmpty());
    }

    void uploadOrder()
    {
        QTemporaryDir dir;
        const QString folder = UploadFixture::writeOrder(dir.path(), QStringLiteral("o"), OrderId);
        // The key file lies in the temporary directory, so the test touches no key outside it.
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        IniFile ini;
        Endpoint endpoint = uploadEndpoint();
        // Nothing listens there: every attempt fails at once.
        endpoint.host = QStringLiteral("127.0.0.1");
        endpoint.port = 1;
        // With attempts switched off the retry limit becomes 0, which leaves one try per run. The
        // exact failure count at the end depends on this.
        ini.writeBool(QStringLiteral("UPDATE"), QStringLiteral("attemptftp"), false);
        UploadQueue queue;
        // The spy has to exist before the first upload starts, because the worker can fail and
        // finish very soon.
        QSignalSpy finished(&queue, &UploadQueue::workerFinished);

        // The parent directory contains an order folder but is none itself. The call must then
        // leave the queue untouched.
        QCOMPARE(UploadRequest::uploadOrder(queue, dir.path(), endpoint, ini, protector),
                 UploadRequest::Outcome::Invalid);
        QVERIFY(queue.entries().isEmpty());
        QCOMPARE(UploadRequest::uploadOrder(queue, folder, endpoint, ini, protector), UploadRequest::Outcome::Queued);
        QCOMPARE(queue.settings().host, QStringLiteral("127.0.0.1"));
        QCOMPARE(queue.retryLimit(), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(queue.entries().first()->state.load(), QueuedUpload::UploadState::Failed);

        // A queued folder restarts the queue instead of a second entry.
        QCOMPARE(UploadRequest::uploadOrder(queue, folder, endpoint, ini, protector),
                 UploadRequest::Outcome::Restarted);
        QCOMPARE(queue.entries().size(), 1);
        QVERIFY(finished.wait(10000));
        // Still 1 after two failed runs: a restart counts from zero again. If the count carried
        // over, it would be 2 here.
        QCOMPARE(queue.entries().first()->failures.load(), 1);
    }

    void configureUpload_data()
    {
        QTest::addColumn<bool>("useProxy");
        QTest::addColumn<QString>("attemptFtp");
        QTest::addColumn<QString>("attempts");
        QTest::addColumn<int>("retryLimit");
        // Empty texts mean that the key is not written at all, so this row and the proxy row show
        // the built-in limit of 3.
        QTest::newRow("defaults") << false << QString() << QString() << 3;
        QTest::newRow("five attempts") << false << QStringLiteral("True") << QStringLiteral("5") << 5;
        // The switch outranks the number: 5 attempts are configured, yet the limit is 0.
        QTest::newRow("attempts switched off") << false << QStringLiteral("False") << QStringLiteral("5") << 0;
        QTest::newRow("proxy") << true << QString() << QString() << 3;
    }

    void configureUpload()
    {
        QFETCH(bool, useProxy);
        QFETCH(QString, attemptFtp);
        QFETCH(QString, attempts);
        QTemporaryDir dir;
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        IniFile ini;
        if (!attemptFtp.isEmpty())
            ini.writeString(QStringLiteral("UPDATE"), QStringLiteral("attemptftp"), attemptFtp);
        if (!attempts.isEmpty())
            ini.writeString(QStringLiteral("UPDATE"), QStringLiteral("attempts"), attempts);
        ini.writeBool(QStringLiteral("CONNECTION"), QStringLiteral("passive"), false);
        ini.writeBool(QStringLiteral("CONNECTION"), QStringLiteral("useproxy"), useProxy);
        // The proxy keys are written in every row. With useproxy off they must be ignored, which
        // the checks below see as an empty host, port 21 and an empty password.
        ini.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyserver"), QStringLiteral("proxy.local"));
        ini.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyport"), QStringLiteral("8021"));
        ini.writeString(QStringLiteral("CONNECTION"), QStringLiteral("proxyuser"), QStringLiteral("puser"));
        // The proxy password is stored through the protector, so configureUpload() needs the same
        // protector to get "ppass" back.
        QVERIFY(SettingsSchema::writeProxyPassword(ini, protector, QStringLiteral("ppass")));

        UploadQueue queue;
        UploadRequest::configureUpload(queue, uploadEndpoint(), ini, protector);
        const UploadSettings settings = queue.settings();
        QCOMPARE(settings.host, QStringLiteral("ftp.lab.example"));
        QCOMPARE(settings.port, 2121);
        QCOMPARE(settings.user, QStringLiteral("shop"));
        QCOMPARE(settings.password, QStringLiteral("pw"));
        QCOMPARE(settings.passive, false);
        QCOMPARE(settings.useProxy, useProxy);
        QCOMPARE(settings.proxyHost, useProxy ? QStringLiteral("proxy.local") : QString());
        QCOMPARE(settings.proxyPort, useProxy ? 8021 : 21);
        QCOMPARE(settings.proxyPassword, useProxy ? QStringLiteral("ppass") : QString());
        QCOMPARE(settings.proxyType, -1);
        QTEST(int(queue.retryLimit()), "retryLimit");
        // The endpoint's path /incoming is not passed on to the queue.
        QVERIFY(queue.remotePath().isEmpty());

        const FtpEndpoint endpoint = FtpLogon::endpoint(settings);
        QCOMPARE(endpoint.host, useProxy ? QStringLiteral("proxy.local") : QStringLiteral("ftp.lab.example"));
        QCOMPARE(endpoint.port, useProxy ? 8021 : 2121);
        QCOMPARE(endpoint.user, useProxy ? QStringLiteral("shop@ftp.lab.example") : QStringLiteral("shop"));
        QCOMPARE(endpoint.password, QStringLiteral("pw"));
        QCOMPARE(endpoint.passive, false);
    }
};

// A QCoreApplication without a GUI is enough, but it is needed: waiting for the worker's signal
// runs an event loop.
QTEST_GUILESS_MAIN(tst_UploadRequest)
#include "tst_UploadRequest.moc"
