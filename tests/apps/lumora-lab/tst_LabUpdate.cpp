/*
 * Runs the update commands of lumora-lab against an FTP server and compares the program folder
 * before and after. Each test builds its own UpdateLab, which supplies both server and folder,
 * publishes what the case needs, and reads the JSON the command prints. The moment of the "before"
 * snapshot matters: it comes right before the command under test, which in install() means after a
 * check that has already changed the folder.
 */
#include "TestSupport.h"
#include "UpdateLab.h"
#include "UploadFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

// "lumora-lab update check / install" against a real lab server that the
// demo catalogue's records are pointed at by --host and --port.
class tst_LabUpdate : public QObject {
    Q_OBJECT

    static FtpServer::Options demoAccount()
    {
        // The logon the demo catalogue's records carry.
        FtpServer::Options options;
        // runUpdate passes no user or password, so the server has to accept the logon the program
        // finds by itself.
        options.user = QStringLiteral("demo");
        options.password = QStringLiteral("demo");
        return options;
    }

    // The port is a parameter of its own, not taken from the lab's server, so that
    // unreachableServerFails can aim the same command at a closed port.
    static TestSupport::LabResult runUpdate(const QString& command, const UpdateLab& lab, int port)
    {
        return TestSupport::runLab({ QStringLiteral("update"), command, QStringLiteral("--app-dir"), lab.appDir.path(),
            QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port) });
    }

    // Gives 2000 bytes that cannot be read as a price list. The fixed seed makes them the same on
    // each call, so a failure can be repeated.
    static QByteArray noise()
    {
        QByteArray bytes(2000, Qt::Uninitialized);
        QRandomGenerator generator(11);
        // bounded(256) yields 0 to 255, the bound itself excluded. Where char is signed, 200 is
        // stored as -56, which is the same byte.
        for (char& byte : bytes)
            byte = static_cast<char>(generator.bounded(256));
        return bytes;
    }

private Q_SLOTS:
    void checkPrintsWhatIsOffered()
    {
        UpdateLab lab(demoAccount());
        lab.publishInstalledPriceListDigest();
        lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
        // Maps paths relative to the program folder to file contents, so one comparison covers
        // added, removed and changed files.
        const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

        const TestSupport::LabResult result = runUpdate(QStringLiteral("check"), lab, lab.server.port());

        QVERIFY2(result.exitCode == 0, result.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
        // One row for the price list, which has nothing new, and one for the help, which is
        // offered.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject().value(QStringLiteral("caption")).toString(), QStringLiteral("Pricelist is up to date."));
        QCOMPARE(rows.at(1).toObject().value(QStringLiteral("file_name")).toString(), QStringLiteral("lumora.chm"));
        QVERIFY(rows.at(1).toObject().value(QStringLiteral("offered")).toBool());
        // Only the digests landed, in UpdateTemp.
        QMap<QString, QByteArray> after = folderBytes(lab.appDir.path());
        // remove() returns how many entries it took out, so a digest that did not land gives 0 and
        // fails here. With both gone the rest must equal the earlier folder, which also shows that
        // a check does not put the new help itself there.
        QVERIFY(after.remove(QStringLiteral("UpdateTemp/lumora.zq3.md5")));
        QVERIFY(after.remove(QStringLiteral("UpdateTemp/lumora.chm.md5")));
        QCOMPARE(after, before);
    }

    void unreachableServerFails()
    {
        UpdateLab lab(demoAccount());
        const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

        // The lab's own server is running but is not the one addressed; the closed port makes the
        // connection fail at once.
        const TestSupport::LabResult result = runUpdate(QStringLiteral("install"), lab, UploadFixture::closedPort());

        QCOMPARE(result.exitCode, 1);
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        QCOMPARE(json.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
        // An empty list fails here too: first() then gives an undefined value, whose text is "".
        QVERIFY(json.value(QStringLiteral("failures")).toArray().first().toString().contains(QStringLiteral("refused")));
        // Not even a digest may be left behind, unlike after a check that reached its server.
        QCOMPARE(folderBytes(lab.appDir.path()), before);
    }

    void install_data()
    {
        // The two flags choose how the price list is published. With priceListReadable set,
        // digestMatches is not looked at; otherwise the list is noise, with its own digest or with
        // that of other content. The two failing rows thus stop at different points: at the
        // digest, or later at reading the list.
        QTest::addColumn<bool>("priceListReadable");
        QTest::addColumn<bool>("digestMatches");
        QTest::addColumn<QString>("reason"); // empty: installed

        QTest::newRow("new help") << true << true << QString();
        QTest::newRow("random price list, digest of something else") << false << false
                                                                      << QStringLiteral("does not match the digest");
        QTest::newRow("price list matching its digest, unreadable") << false << true
                                                                     << QStringLiteral("damaged and cannot be read");
    }

    // Either everything offered is installed, or exit 1 names the file and
    // the program folder is as the check left it.
    void install()
    {
        QFETCH(bool, priceListReadable);
        QFETCH(bool, digestMatches);
        QFETCH(QString, reason);

        UpdateLab lab(demoAccount());
        // The help is sound in each row, so in the failing rows it shows that one bad file keeps
        // the good one from being installed as well.
        lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
        if (priceListReadable)
            lab.publishInstalledPriceListDigest();
        else if (digestMatches)
            lab.publishWithDigest(QStringLiteral("/lumora/lumora.zq3"), noise());
        else {
            lab.publish(QStringLiteral("/lumora/lumora.zq3"), noise());
            // The digest is well formed but belongs to other content, so it is the comparison that
            // has to fail.
            lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"), md5Line("another file"));
        }
        // A check leaves digest files in UpdateTemp, as checkPrintsWhatIsOffered shows. A snapshot
        // taken before it would differ by those files.
        QCOMPARE(runUpdate(QStringLiteral("check"), lab, lab.server.port()).exitCode, 0);
        const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

        const TestSupport::LabResult result = runUpdate(QStringLiteral("install"), lab, lab.server.port());

        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        if (reason.isEmpty()) {
            QVERIFY2(result.exitCode == 0, result.out.constData());
            // The price list is not named here, since its published digest gave no reason to fetch
            // it.
            QCOMPARE(json.value(QStringLiteral("installed")).toArray(), QJsonArray { QStringLiteral("lumora.chm") });
            QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.chm"))), QByteArray("new help"));
            return;
        }
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(json.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
        QCOMPARE(json.value(QStringLiteral("failed_file")).toString(), QStringLiteral("lumora.zq3"));
        QVERIFY2(json.value(QStringLiteral("reason")).toString().contains(reason), result.out.constData());
        // Covers lumora.chm too: although offered and intact, it must not have reached the program
        // folder.
        QCOMPARE(folderBytes(lab.appDir.path()), before);
    }
};

QTEST_GUILESS_MAIN(tst_LabUpdate)
#include "tst_LabUpdate.moc"
