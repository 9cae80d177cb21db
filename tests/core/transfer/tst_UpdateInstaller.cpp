/*
 * Checks how update files are named, placed and installed. The first two tests are table-driven
 * and cover the string rules: which names are plain, and which path below the application folder a
 * record and a name lead to. The other two work on real files: they write new files to the paths
 * tempFile gives, call installAll with pairs of source and target, and then compare contents and
 * the complete file listing.
 */
#include "transfer/UpdateInstaller.h"

#include "TestSupport.h"
#include "UpdateLab.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class tst_UpdateInstaller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plainFileName_data();
    void plainFileName();
    void targetOf_data();
    void targetOf();
    void installedByRename();
    void failedRenamePutsEverythingBack();
};

void tst_UpdateInstaller::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("design") << QStringLiteral("leaves.zqat") << true;
    // Only the exact names "." and ".." are refused for their dots; a longer name may begin with
    // them.
    QTest::newRow("leading dots") << QStringLiteral("..leaves.zqat") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("parent") << QStringLiteral("../x.zqat") << false;
    QTest::newRow("sub-folder") << QStringLiteral("a/b.zqat") << false;
    // A backslash is refused like a slash, even where the file system would take it as an ordinary
    // character.
    QTest::newRow("backslash") << QStringLiteral("..\\x.zqat") << false;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x.zqat") << false;
}

void tst_UpdateInstaller::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(UpdateInstaller::isPlainFileName(name), plain);
}

void tst_UpdateInstaller::targetOf_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target"); // empty: never installed

    QTest::newRow("price list") << QStringLiteral("pricelist") << QStringLiteral("lumora.zq3") << QStringLiteral("lumora.zq3");
    QTest::newRow("help") << QStringLiteral("help") << QStringLiteral("lumora.chm") << QStringLiteral("lumora.chm");
    QTest::newRow("album design") << QStringLiteral("album") << QStringLiteral("leaves.zqat") << QStringLiteral("albums/leaves.zqat");
    // The extension is matched without regard to case, but the target keeps the spelling of the
    // name.
    QTest::newRow("calendar design, upper case") << QStringLiteral("calendar") << QStringLiteral("SEA.ZQCT")
                                                 << QStringLiteral("calendars/SEA.ZQCT");
    // The record and the name must fit together: a .zq3 file under another name is refused for the
    // price list, and the next row refuses a .zqct file for the album record.
    QTest::newRow("price list under another name") << QStringLiteral("pricelist") << QStringLiteral("other.zq3") << QString();
    QTest::newRow("album list names a calendar") << QStringLiteral("album") << QStringLiteral("sea.zqct") << QString();
    QTest::newRow("other file") << QStringLiteral("album") << QStringLiteral("readme.txt") << QString();
    QTest::newRow("parent folder") << QStringLiteral("album") << QStringLiteral("../x.zqat") << QString();
}

void tst_UpdateInstaller::targetOf()
{
    QFETCH(QString, record);
    QFETCH(QString, name);
    QFETCH(QString, target);

    // The paths are only put together as text, so /app need not exist.
    const UpdateInstaller installer(QStringLiteral("/app"));
    QCOMPARE(installer.targetOf(record, name), target.isEmpty() ? QString() : QStringLiteral("/app/") + target);
}

// Put beside the target and renamed over it: a second link to the old file
// still holds the old bytes, so the file was never rewritten in place.
void tst_UpdateInstaller::installedByRename()
{
    QTemporaryDir appDir;
    const UpdateInstaller installer(appDir.path());
    const QString installed = appDir.filePath(QStringLiteral("lumora.zq3"));
    const QString link = appDir.filePath(QStringLiteral("old-link"));
    TestSupport::writeFile(installed, "old price list");
    // The leading colons are needed because the local variable link hides the function of that
    // name. Zero means the hard link was made.
    QCOMPARE(::link(QFile::encodeName(installed).constData(), QFile::encodeName(link).constData()), 0);
    TestSupport::writeFile(installer.tempFile(QStringLiteral("lumora.zq3")), "new price list");
    TestSupport::writeFile(installer.tempFile(QStringLiteral("new.zqat")), "new design");

    // The test creates no albums folder, so the second pair also shows that a missing target
    // folder is made.
    QVERIFY(installer.installAll({ { installer.tempFile(QStringLiteral("lumora.zq3")), installed },
        { installer.tempFile(QStringLiteral("new.zqat")), appDir.filePath(QStringLiteral("albums/new.zqat")) } }));

    QCOMPARE(TestSupport::readFile(installed), QByteArray("new price list"));
    QCOMPARE(TestSupport::readFile(link), QByteArray("old price list"));
    QCOMPARE(TestSupport::readFile(appDir.filePath(QStringLiteral("albums/new.zqat"))), QByteArray("new design"));
    // The listing holds no UpdateTemp entry and no backup, so both temporary files were moved and
    // nothing was left behind.
    QCOMPARE(filesBelow(appDir.path()),
        QStringList({ QStringLiteral("albums/new.zqat"), QStringLiteral("lumora.zq3"), QStringLiteral("old-link") }));
}

// The second file cannot replace its target (a folder stands there): the
// price list already renamed is put back and nothing else remains.
void tst_UpdateInstaller::failedRenamePutsEverythingBack()
{
    QTemporaryDir appDir;
    const UpdateInstaller installer(appDir.path());
    const QString installed = appDir.filePath(QStringLiteral("lumora.zq3"));
    TestSupport::writeFile(installed, "old price list");
    // The file inside makes busy.zqat a folder that is not empty, and a file cannot be renamed
    // over that.
    TestSupport::writeFile(appDir.filePath(QStringLiteral("albums/busy.zqat/inside")), "a folder");
    TestSupport::writeFile(installer.tempFile(QStringLiteral("lumora.zq3")), "new price list");
    TestSupport::writeFile(installer.tempFile(QStringLiteral("busy.zqat")), "new design");
    // Taken after the temporary files were written, so the listing includes both of them below
    // UpdateTemp.
    const QStringList before = filesBelow(appDir.path());
    QString failed;

    // The order matters: the price list comes first, so it has already been replaced when the
    // second pair fails and there is something to put back.
    QVERIFY(!installer.installAll({ { installer.tempFile(QStringLiteral("lumora.zq3")), installed },
        { installer.tempFile(QStringLiteral("busy.zqat")), appDir.filePath(QStringLiteral("albums/busy.zqat")) } },
        &failed));

    // The failure is reported as the bare file name, without its folder.
    QCOMPARE(failed, QStringLiteral("busy.zqat"));
    QCOMPARE(TestSupport::readFile(installed), QByteArray("old price list"));
    QStringList expected = before;
    // The temporary files are gone after a failure too, so a new attempt has to write them again
    // before it calls installAll.
    expected.removeAll(QStringLiteral("UpdateTemp/lumora.zq3"));
    expected.removeAll(QStringLiteral("UpdateTemp/busy.zqat"));
    QCOMPARE(filesBelow(appDir.path()), expected);
}

QTEST_GUILESS_MAIN(tst_UpdateInstaller)
#include "tst_UpdateInstaller.moc"
