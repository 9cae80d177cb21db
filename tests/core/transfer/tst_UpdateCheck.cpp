/*
 * Drives UpdateCheck through its two steps, checkForUpdates() and downloadUpdates(), against the
 * FTP server inside an UpdateLab, which also holds a program folder, a price list and settings.
 * Tests publish files and .md5 digests first, then create the check, set its callbacks and run it.
 * The first step fetches digests and lists into UpdateTemp and fills rows() and updateMask(); the
 * second acts on those rows. Because the first step writes to UpdateTemp, tests that demand an
 * unchanged folder during the download take their snapshot between the two steps.
 */
#include "transfer/UpdateCheck.h"

#include "TestSupport.h"
#include "TmpfsMount.h"
#include "UpdateLab.h"
#include "UploadFixture.h"
#include "catalogue/AlbumDesignFile.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "config/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The file names the server was asked for, in order (failed requests too).
QStringList retrievals(const FtpServer& server)
{
    // Worked examples: RETR /lumora/albums/album.ini is cut after its last slash and gives
    // album.ini. RETR lumora.zq3 has no slash, so lastIndexOf() returns -1, the whole line is
    // kept, and remove() takes off the command word.
    QStringList names;
    for (const QString& line : server.commands())
        if (line.startsWith(QStringLiteral("RETR ")))
            names << line.mid(line.lastIndexOf(QLatin1Char('/')) + 1).remove(QStringLiteral("RETR "));
    return names;
}

QStringList captions(const UpdateCheck& check)
{
    QStringList list;
    for (const UpdateRow& row : check.rows())
        list << row.caption;
    return list;
}

const QString PriceListUpToDate = QStringLiteral("Pricelist is up to date.");
const QString NewPriceList = QStringLiteral("New pricelist! Recommed to download");
const QString SoftwareOld = QStringLiteral("Software is old! Please download from site!");
const QString AlbumListRemote = QStringLiteral("/lumora/albums/album.ini");
const QString UpdateFailed = QStringLiteral("The update failed; nothing was changed.");
const QString PriceListRemote = QStringLiteral("/lumora/lumora.zq3");

QByteArray randomBytes(qsizetype size)
{
    // The fixed seed 7 gives the same bytes in every run, so a failure can be repeated. Every byte
    // is overwritten, which is why the array may start uninitialized.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A price list that reads well and differs from the installed one (another
// currency, and `document` as its price list page), published with its
// digest; returns its bytes.
QByteArray publishNewPriceList(UpdateLab& lab, const QByteArray& document = {})
{
    PriceList changed;
    changed.loadFromFile(lab.appFile(QStringLiteral("lumora.zq3")));
    changed.currency = QStringLiteral("EUR");
    if (!document.isEmpty())
        changed.priceListDocument = document;
    // The folder is created first because save() is given a path inside it. The digest is then
    // taken from the bytes read back from the server's tree, so it matches exactly what a download
    // delivers.
    QDir().mkpath(lab.server.pathOf(QStringLiteral("/lumora")));
    PriceListWriter::save(changed, lab.server.pathOf(PriceListRemote));
    const QByteArray bytes = TestSupport::readFile(lab.server.pathOf(PriceListRemote));
    lab.publish(PriceListRemote + QStringLiteral(".md5"), md5Line(bytes));
    return bytes;
}

// A new album design "fresh.zqat" in the album list; `design` is published
// as its file and `digest` as its digest file (nothing when null).
void publishNewDesign(UpdateLab& lab, const QByteArray& design, const QByteArray& digest)
{
    // The list entry names a known album type but the id 99, which the tests count on being absent
    // from the demo catalogue, so the design is offered as new. The digest test is isNull(), not
    // isEmpty(): QByteArray() publishes no digest file, while an empty but non-null array would
    // publish an empty one.
    const AlbumType& type = lab.firstAlbumType();
    lab.publish(QStringLiteral("/lumora/albums/fresh.zqat"), design);
    if (!digest.isNull())
        lab.publish(QStringLiteral("/lumora/albums/fresh.zqat.md5"), digest);
    lab.publishWithDigest(AlbumListRemote,
        "[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=" + QByteArray::number(type.id)
            + "\nid=99\nversion=7.1\nname=Fresh\nfilename=fresh.zqat\n");
}

QByteArray validDesign(const UpdateLab& lab)
{
    // Starts from an installed design, so the rest of the content is real catalogue data, and
    // changes only the id and the version text to the 99 and 7.1 that publishNewDesign() announces
    // in the list. The scratch file lies at the root of the server's tree, away from the album
    // folder.
    AlbumDesign design = *lab.firstAlbumType().designs.front();
    design.id = 99;
    design.text1 = QStringLiteral("7.1");
    const QString scratch = lab.server.pathOf(QStringLiteral("/scratch.zqat"));
    CatalogueFile::write(scratch, AlbumDesignFile::compose(design));
    return TestSupport::readFile(scratch);
}

}

class tst_UpdateCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void priceListUpToDate();
    void upperCaseDigestOffered();
    void failedCheckSaysWhyAndChangesNothing_data();
    void failedCheckSaysWhyAndChangesNothing();
    void templateLists_data();
    void templateLists();
    void softwareVersion_data();
    void softwareVersion();
    void recordPathWithoutSlash();
    void newDesignInstalledAndReloaded();
    void hostileFileNameRefused_data();
    void hostileFileNameRefused();
    void priceListDownload_data();
    void priceListDownload();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void fullDiskSaysSo();
};

// When this fails, Qt Test runs no other test of the class, so a missing demo catalogue gives one
// clear message rather than a row of obscure failures.
void tst_UpdateCheck::initTestCase()
{
    QVERIFY2(QFile::exists(demoDir() + QStringLiteral("/lumora.zq3")), "the demo catalogue is built");
}

void tst_UpdateCheck::priceListUpToDate()
{
    UpdateLab lab;
    QVERIFY2(lab.server.isRunning(), qPrintable(lab.server.errorText()));
    // Publishing the digest of the installed file itself makes the price list current. Nothing
    // else is published, so the price list gives the only row.
    lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"),
        md5Line(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3")))));
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    check.checkForUpdates();

    QCOMPARE(check.updateMask(), 0);
    QCOMPARE(captions(check), QStringList { PriceListUpToDate });
    QCOMPARE(check.rows().front().progress, 100);
    QVERIFY(!check.rows().front().checked);
    QVERIFY(!check.rows().front().allowEdit);
    // Failed items leave no digest file behind.
    QCOMPARE(filesBelow(lab.appFile(QStringLiteral("UpdateTemp"))), QStringList { QStringLiteral("lumora.zq3.md5") });
}

// The digest belongs to the installed file and differs only in letter case. That difference is
// enough for the check to offer the price list as new; its row starts out ticked and closed to
// editing.
void tst_UpdateCheck::upperCaseDigestOffered()
{
    UpdateLab lab;
    lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"),
        md5Line(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3")))).toUpper());
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    check.checkForUpdates();

    QCOMPARE(check.updateMask(), int(UpdateCheck::PriceListBit));
    QCOMPARE(captions(check), QStringList { NewPriceList });
    const UpdateRow& row = check.rows().front();
    QVERIFY(row.checked);
    QVERIFY(!row.allowEdit);
    QCOMPARE(row.fileName, QStringLiteral("lumora.zq3"));
    QCOMPARE(row.ftpConn, QStringLiteral("pricelist"));
    QCOMPARE(row.progress, 0);
}

void tst_UpdateCheck::failedCheckSaysWhyAndChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("message"); // "%s": the address tried
    using Reason = FtpFailure::Reason;
    QTest::newRow("refused") << QStringLiteral("closed port") << int(Reason::Refused)
                             << QStringLiteral("The server %s refused the connection");
    QTest::newRow("timed out") << QStringLiteral("silent") << int(Reason::TimedOut)
                               << QStringLiteral("The server %s did not answer in time");
    QTest::newRow("no server record") << QStringLiteral("no record") << int(Reason::NoServer)
                                      << QStringLiteral("No update server is known: the price list is missing or names none");
    QTest::newRow("damaged digest") << QStringLiteral("damaged") << int(Reason::DamagedDigest)
                                    << QStringLiteral("The server %s published a damaged digest file");
}

void tst_UpdateCheck::failedCheckSaysWhyAndChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(int, reason);
    QFETCH(QString, message);
    UpdateLab lab;
    FtpServer::Options silentOptions;
    silentOptions.silent = true;
    // The second server is started only for the silent row and lives in an optional so that it
    // stays up until the test ends, beyond the block that creates it.
    std::optional<FtpServer> silent;
    int port = lab.server.port();
    if (fault == QLatin1String("silent")) {
        silent.emplace(silentOptions);
        QVERIFY2(silent->isRunning(), qPrintable(silent->errorText()));
        port = silent->port();
    } else if (fault == QLatin1String("closed port")) {
        port = UploadFixture::closedPort();
    } else if (fault == QLatin1String("no record")) {
        lab.priceList.updates.clear();
    } else {
        lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"), "<html>not found</html>\r\n");
    }
    // All records get the port under test, so no part of the check can reach another server by a
    // different record. In the row without records the loop does nothing.
    for (const auto& record : lab.priceList.updates)
        record->port = port;
    // A design list of an earlier check offers nothing while the server
    // cannot be asked.
    TestSupport::writeFile(lab.appFile(QStringLiteral("UpdateTemp/album.ini")),
        "[COMMON]\r\ntemplates=1\r\n[TEMPLATE1]\r\nalbumid=9999\r\nid=1\r\nname=Old\r\nfilename=old.zqat\r\n");
    // Taken after the old album.ini is in place: that file has to survive the failed check, and no
    // new file may appear.
    const QStringList filesBefore = filesBelow(lab.appDir.path());
    const QByteArray priceListBefore = TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3")));
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    check.client().setReplyTimeout(1);

    check.checkForUpdates();

    QCOMPARE(check.updateMask(), 0);
    QCOMPARE(captions(check), QStringList { QStringLiteral("The price list could not be checked.") });
    QCOMPARE(check.rows().front().progress, 0);
    QVERIFY(!check.rows().front().checked);
    QCOMPARE(check.failures().size(), size_t(1));
    QCOMPARE(int(check.failures().front().reason()), int(reason));
    QCOMPARE(check.failures().front().describe(lab.language),
        message.replace(QStringLiteral("%s"), QStringLiteral("127.0.0.1:%1").arg(port)));
    QCOMPARE(filesBelow(lab.appDir.path()), filesBefore);
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3"))), priceListBefore);
}

void tst_UpdateCheck::templateLists_data()
{
    QTest::addColumn<bool>("typeKnown");
    QTest::addColumn<int>("mask");

    QTest::newRow("all current") << true << 0;
    QTest::newRow("type missing from the price list") << false << int(UpdateCheck::AlbumBit);
}

// The list describes the first installed design with its own id and version, so with the right
// type there is nothing to offer. The album id 9999 names a type the price list lacks, and the
// same entry then becomes a row and sets AlbumBit.
void tst_UpdateCheck::templateLists()
{
    QFETCH(bool, typeKnown);
    QFETCH(int, mask);

    UpdateLab lab;
    const AlbumType& type = lab.firstAlbumType();
    const AlbumDesign& design = *type.designs.front();
    const QByteArray list = "[COMMON]\r\ntemplates=1\r\n[TEMPLATE1]\r\nalbumid="
        + QByteArray::number(typeKnown ? type.id : 9999) + "\r\nid=" + QByteArray::number(design.id)
        + "\r\nversion=" + design.text1.toLatin1() + "\r\nname=Leaves\r\nfilename=leaves.zqat\r\n";
    lab.publishWithDigest(AlbumListRemote, list);
    lab.publishWithDigest(QStringLiteral("/lumora/calendars/calendar.ini"), "[COMMON]\r\ntemplates=0\r\n");
    lab.publishInstalledPriceListDigest();
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    check.checkForUpdates();

    QCOMPARE(check.updateMask(), mask);
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("UpdateTemp/album.ini"))), list);
    QStringList expected { PriceListUpToDate };
    if (mask)
        expected << QStringLiteral("Album design: Leaves [") + design.text1 + QLatin1Char(']');
    QCOMPARE(captions(check), expected);

    // A second check finds the list unchanged and does not fetch it again;
    // the rows still come from it.
    const qsizetype fetches = retrievals(lab.server).size();
    // The log keeps growing over both checks; mid(fetches) looks only at the requests of the
    // second one. The digest is fetched again and, being unchanged, spares the list itself.
    check.checkForUpdates();
    QCOMPARE(captions(check), expected);
    QVERIFY(!retrievals(lab.server).mid(fetches).contains(QStringLiteral("album.ini")));
    QVERIFY(retrievals(lab.server).mid(fetches).contains(QStringLiteral("album.ini.md5")));
}

void tst_UpdateCheck::softwareVersion_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<qint32>("mediaId");
    QTest::addColumn<bool>("old");

    QTest::newRow("this release") << QByteArray("313") << 0 << false;
    QTest::newRow("newer release") << QByteArray("314") << 0 << true;
    // With medium id 77 the notice is withheld: 314 is newer than 313 in both rows, but only the
    // one with id 0 reports old software.
    QTest::newRow("newer release, partner medium") << QByteArray("314") << 77 << false;
    QTest::newRow("no version") << QByteArray() << 0 << false;
}

void tst_UpdateCheck::softwareVersion()
{
    QFETCH(QByteArray, version);
    QFETCH(qint32, mediaId);
    QFETCH(bool, old);

    UpdateLab lab;
    const QByteArray software = version.isEmpty() ? QByteArray("[SOFTWARE]\r\n")
                                                  : "[SOFTWARE]\r\nversion=" + version + "\r\n";
    lab.publishWithDigest(QStringLiteral("/software.ini"), software);
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    check.setMediaId(mediaId);

    check.checkForUpdates();

    // SoftwareBit is expected in all four rows, also where no notice is shown. The notice itself
    // depends on the version and the medium id.
    QCOMPARE(check.updateMask(), int(UpdateCheck::SoftwareBit));
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("UpdateTemp/software.ini"))), software);
    QCOMPARE(captions(check).contains(SoftwareOld), old);
    if (old) {
        QVERIFY(!check.rows().front().checked);
        QVERIFY(!check.rows().front().allowEdit);
    }
}

// A remote path without a slash still leads to its digest file, so the check reports a new price
// list. The row's file name, however, comes out empty, and the download step then neither requests
// lumora.zq3 nor touches the installed file.
void tst_UpdateCheck::recordPathWithoutSlash()
{
    UpdateLab lab;
    lab.priceList.findUpdate(QStringLiteral("pricelist"))->remotePath = QStringLiteral("lumora.zq3");
    lab.publishWithDigest(QStringLiteral("/lumora.zq3"), "a newer price list");
    const QByteArray installed = TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3")));
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    check.checkForUpdates();
    QCOMPARE(check.updateMask(), int(UpdateCheck::PriceListBit));
    QCOMPARE(check.rows().front().fileName, QString());
    check.downloadUpdates();

    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3"))), installed);
    QVERIFY(retrievals(lab.server).contains(QStringLiteral("lumora.zq3.md5")));
    QVERIFY(!retrievals(lab.server).contains(QStringLiteral("lumora.zq3")));
}

void tst_UpdateCheck::newDesignInstalledAndReloaded()
{
    UpdateLab lab;
    AlbumType& type = lab.firstAlbumType();
    AlbumDesign design = *type.designs.front();
    design.id = 99;
    design.text1 = QStringLiteral("7.1");
    QDir().mkpath(lab.server.pathOf(QStringLiteral("/lumora/albums")));
    QVERIFY(CatalogueFile::write(lab.server.pathOf(QStringLiteral("/lumora/albums/fresh.zqat")),
        AlbumDesignFile::compose(design)));
    const QByteArray designBytes = TestSupport::readFile(lab.server.pathOf(QStringLiteral("/lumora/albums/fresh.zqat")));
    lab.publishWithDigest(QStringLiteral("/lumora/albums/fresh.zqat"), designBytes);
    lab.publishWithDigest(AlbumListRemote,
        "[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=" + QByteArray::number(type.id)
            + "\nid=99\nversion=7.1\nname=Fresh\nfilename=fresh.zqat\n");
    lab.publishInstalledPriceListDigest();
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    check.onReloadCatalogue = [&lab] { lab.reload(); };
    QList<int> started;
    check.onRowStarted = [&started, &check](int row) {
        started << row;
        QCOMPARE(check.currentRow(), row);
    };

    check.checkForUpdates();
    QCOMPARE(check.updateMask(), int(UpdateCheck::AlbumBit));
    QCOMPARE(captions(check), (QStringList { PriceListUpToDate, QStringLiteral("Album design: Fresh [7.1]") }));
    check.downloadUpdates();

    // Row 0 is the price list that is up to date and is passed over, so only row 1, the design, is
    // started.
    QCOMPARE(started, QList<int> { 1 });
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("albums/fresh.zqat"))), designBytes);
    QVERIFY(!QFile::exists(lab.appFile(QStringLiteral("UpdateTemp/fresh.zqat"))));
    QCOMPARE(lab.reloads, 1);
    QVERIFY(lab.firstAlbumType().findDesign(99)->id == 99);
    QCOMPARE(lab.firstAlbumType().findDesign(99)->text1, QStringLiteral("7.1"));
    QCOMPARE(captions(check), QStringList { QStringLiteral("Update is ok!") });
    QCOMPARE(check.rows().front().progress, 100);
    QCOMPARE(check.currentRow(), -1);

    // The reloaded catalogue holds the design in the listed version.
    check.checkForUpdates();
    QCOMPARE(check.updateMask(), 0);
}

void tst_UpdateCheck::hostileFileNameRefused_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("parent folder") << QStringLiteral("../x.zqat");
    QTest::newRow("sub-folder") << QStringLiteral("a/b.zqat");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x.zqat");
}

void tst_UpdateCheck::hostileFileNameRefused()
{
    QFETCH(QString, fileName);

    UpdateLab lab;
    // The first two hostile names lead to files that exist: /lumora/albums/ followed by ../x.zqat
    // is /lumora/x.zqat. A request for them could succeed, so only the refusal of the name keeps
    // them out.
    lab.publish(QStringLiteral("/lumora/x.zqat"), "hostile");
    lab.publish(QStringLiteral("/lumora/albums/a/b.zqat"), "hostile");
    // Both entries use the unknown type 9999 and are offered. With the price list row, which is
    // there although no digest was published, that makes 1 + 2 = 3 rows.
    lab.publishWithDigest(AlbumListRemote,
        "[COMMON]\ntemplates=2\n[TEMPLATE1]\nalbumid=9999\nid=1\nfilename=" + fileName.toLatin1()
            + "\n[TEMPLATE2]\nalbumid=9999\nid=2\nfilename=good.zqat\n");
    lab.publishWithDigest(QStringLiteral("/lumora/albums/good.zqat"), "good");
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    check.checkForUpdates();
    QCOMPARE(check.rows().size(), size_t(3));
    // Since good.zqat comes later in the list, the unchanged folder also shows that one bad name
    // stops the whole run, including the good entry.
    const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());
    check.downloadUpdates();

    // The run fails at the hostile name, before anything is fetched.
    QVERIFY(check.updateFailed());
    QCOMPARE(check.failedFile(), fileName);
    QCOMPARE(folderBytes(lab.appDir.path()), before);
    const QStringList fetched = retrievals(lab.server);
    QVERIFY(!fetched.contains(QStringLiteral("x.zqat")));
    QVERIFY(!fetched.contains(QStringLiteral("b.zqat")));
}

void tst_UpdateCheck::priceListDownload_data()
{
    QTest::addColumn<bool>("published");
    QTest::addColumn<bool>("orderEmpty");
    QTest::addColumn<bool>("installed");

    // The price list is installed only when the file is on the server and the order was emptied;
    // either condition alone leaves everything as it was.
    QTest::newRow("order empty") << true << true << true;
    QTest::newRow("order kept") << true << false << false;
    QTest::newRow("file missing on the server") << false << true << false;
}

void tst_UpdateCheck::priceListDownload()
{
    QFETCH(bool, published);
    QFETCH(bool, orderEmpty);
    QFETCH(bool, installed);

    UpdateLab lab;
    const QByteArray oldBytes = TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3")));
    const QString currency = lab.priceList.currency;
    // The price list in memory is switched to EUR just long enough to save a differing file, then
    // set back. It holds the old currency when the check starts, so finding EUR at the end proves
    // that the catalogue was reloaded from the new file.
    lab.priceList.currency = QStringLiteral("EUR");
    const QString remote = QStringLiteral("/lumora/lumora.zq3");
    QDir().mkpath(lab.server.pathOf(QStringLiteral("/lumora")));
    QVERIFY(PriceListWriter::save(lab.priceList, lab.server.pathOf(remote)));
    lab.priceList.currency = currency;
    const QByteArray newBytes = TestSupport::readFile(lab.server.pathOf(remote));
    lab.publish(remote + QStringLiteral(".md5"), md5Line(newBytes));
    // The digest stays published, so the check still offers the update and the failure comes only
    // with the download.
    if (!published)
        QFile::remove(lab.server.pathOf(remote));
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    int asked = 0;
    // The answer decides whether the update may go on: true stands for an emptied order, false
    // keeps the order and cancels the update. The question comes exactly once in each row.
    check.onNewOrder = [&asked, orderEmpty] {
        ++asked;
        return orderEmpty;
    };
    check.onReloadCatalogue = [&lab] { lab.reload(); };

    check.checkForUpdates();
    QCOMPARE(captions(check), QStringList { NewPriceList });
    check.downloadUpdates();

    QCOMPARE(asked, 1);
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.zq3"))), installed ? newBytes : oldBytes);
    QCOMPARE(lab.reloads, installed ? 1 : 0);
    QCOMPARE(lab.priceList.currency == QStringLiteral("EUR"), installed);
    // A kept order cancels the update before anything is downloaded; a
    // failed download leaves nothing either.
    QVERIFY(!QFile::exists(lab.appFile(QStringLiteral("UpdateTemp/lumora.zq3"))));
    QCOMPARE(check.rows().front().progress, installed ? 100 : 0);
    // A cancelled update is not a failed one: in the row where the order is kept, updateFailed()
    // stays false although nothing was installed.
    QCOMPARE(check.updateFailed(), orderEmpty && !installed);
    if (!orderEmpty)
        QCOMPARE(captions(check), QStringList { QStringLiteral("The update was cancelled; nothing was changed.") });
    else if (!installed)
        QCOMPARE(captions(check), QStringList { UpdateFailed });
}

void tst_UpdateCheck::badFileChangesNothing_data()
{
    QTest::addColumn<QString>("failedFile");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("cutAfter");

    const QString priceList = QStringLiteral("lumora.zq3");
    const QString design = QStringLiteral("fresh.zqat");
    const QString mismatch = QStringLiteral("does not match the digest the lab published");
    const QString damaged = QStringLiteral("is damaged and cannot be read");
    const QString tooLarge = QStringLiteral("sent a file larger than allowed");
    // In the last column -1 means that the server does not cut; only one row breaks a download,
    // after 4096 bytes.
    QTest::newRow("random price list, digest of something else") << priceList << mismatch << qint64(-1);
    QTest::newRow("price list matching its digest, unreadable") << priceList << damaged << qint64(-1);
    QTest::newRow("design digest over the cap") << design << tooLarge << qint64(-1);
    QTest::newRow("design without a digest") << design << QStringLiteral("does not exist on the server") << qint64(-1);
    QTest::newRow("design cut midway") << design << QStringLiteral("broke") << qint64(4096);
    QTest::newRow("design larger than allowed") << design << tooLarge << qint64(-1);
    QTest::newRow("design that is no design") << design << damaged << qint64(-1);
}

// Every bad file ends the whole update as failed, naming the file and the
// reason: the program folder stays byte for byte as the check left it, and
// the catalogue is not reloaded. Where the bad file is a design, a good new
// price list comes first and is not installed either.
void tst_UpdateCheck::badFileChangesNothing()
{
    QFETCH(QString, failedFile);
    QFETCH(QString, reason);
    QFETCH(qint64, cutAfter);

    FtpServer::Options options;
    options.cutRetrieveAfter = cutAfter;
    UpdateLab lab(options);
    // The row's name selects what is published, so the names are part of the test's logic: a
    // renamed row would quietly fall into another branch, and a new one needs its own.
    const QByteArray tag = QTest::currentDataTag();
    const QByteArray noise = randomBytes(2000);
    // The two price list rows separate the checks: random bytes with a foreign digest fail the
    // comparison, while the same bytes with their own digest pass it and are found unreadable only
    // afterwards.
    if (tag.startsWith("random price list")) {
        lab.publish(PriceListRemote, noise);
        lab.publish(PriceListRemote + QStringLiteral(".md5"), md5Line("another file"));
    } else if (tag.startsWith("price list matching")) {
        lab.publishWithDigest(PriceListRemote, noise);
    } else if (tag == "design cut midway") {
        // The price list is current, so the design is the only download.
        lab.publishInstalledPriceListDigest();
        // The digest belongs to the whole design, so the broken transfer is the only fault in this
        // row.
        publishNewDesign(lab, validDesign(lab), md5Line(validDesign(lab)));
    } else {
        publishNewPriceList(lab);
        // DigestLimit + 1 is the smallest size over the cap. In the last branch the design starts
        // empty and gets its excessive size below; its wrong digest does not matter, because the
        // size is refused before the file is requested.
        if (tag == "design digest over the cap")
            publishNewDesign(lab, validDesign(lab), QByteArray(UpdateCheck::DigestLimit + 1, 'a'));
        else if (tag == "design without a digest")
            publishNewDesign(lab, validDesign(lab), QByteArray());
        else if (tag == "design that is no design")
            publishNewDesign(lab, noise, md5Line(noise));
        else
            publishNewDesign(lab, QByteArray(), md5Line("whatever"));
    }
    if (tag == "design larger than allowed") {
        // Sparse: the server reports the size without the disk holding it.
        QFile file(lab.server.pathOf(QStringLiteral("/lumora/albums/fresh.zqat")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(UpdateCheck::DownloadLimit + 1));
    }
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    check.onReloadCatalogue = [&lab] { lab.reload(); };
    int ended = 0;
    check.onUpdateEnded = [&ended] { ++ended; };
    check.checkForUpdates();
    const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

    check.downloadUpdates();

    QVERIFY(check.updateFailed());
    QCOMPARE(check.failedFile(), failedFile);
    QVERIFY2(check.failureText().startsWith(failedFile + QStringLiteral(": ")), qPrintable(check.failureText()));
    QVERIFY2(check.failureText().contains(reason), qPrintable(check.failureText()));
    QCOMPARE(captions(check), QStringList { UpdateFailed });
    QCOMPARE(folderBytes(lab.appDir.path()), before);
    QCOMPARE(lab.reloads, 0);
    QCOMPARE(ended, 1);
    // The size is known before the transfer, so a file over DownloadLimit must be refused without
    // any RETR for it.
    if (tag == "design larger than allowed")
        QVERIFY(!retrievals(lab.server).contains(QStringLiteral("fresh.zqat")));
}

// A download the disk cannot hold is refused before it starts and is told
// as a full disk, not as a broken connection.
void tst_UpdateCheck::fullDiskSaysSo()
{
    UpdateLab lab;
    // The small disk holds 256 << 10 = 262144 bytes and is mounted on UpdateTemp alone, so it does
    // not limit the rest of the program folder. It has to be in place before the check starts,
    // because that is when the digest is written there.
    TmpfsMount disk(lab.appFile(QStringLiteral("UpdateTemp")), 256 << 10);
    if (!disk.isMounted())
        QSKIP("mounting a small tmpfs needs root");
    // A document of 400 << 10 = 409600 random bytes cannot be packed into 262144, so the new price
    // list is sure not to fit, while its small digest file does.
    publishNewPriceList(lab, randomBytes(400 << 10));
    UpdateCheck check(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    check.checkForUpdates();
    QCOMPARE(captions(check), QStringList { NewPriceList });
    const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

    check.downloadUpdates();

    QVERIFY(check.updateFailed());
    QCOMPARE(check.failureText(), QStringLiteral("lumora.zq3: The disk is full: there is no room for what the server %1 sends")
                                      .arg(FtpFailure(QStringLiteral("127.0.0.1"), lab.server.port(), {}).address()));
    QCOMPARE(folderBytes(lab.appDir.path()), before);
}

QTEST_GUILESS_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
