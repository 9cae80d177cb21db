#include "transfer/UpdateInstaller.h"

#include "TestSupport.h"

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
    void design_data();
    void design();
    void priceListReplacedByRename();
    void nothingDownloadedKeepsInstalled();
};

void tst_UpdateInstaller::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("design") << QStringLiteral("leaves.zqat") << true;
    QTest::newRow("leading dots") << QStringLiteral("..leaves.zqat") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("parent") << QStringLiteral("../x.zqat") << false;
    QTest::newRow("sub-folder") << QStringLiteral("a/b.zqat") << false;
    QTest::newRow("backslash") << QStringLiteral("..\\x.zqat") << false;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x.zqat") << false;
}

void tst_UpdateInstaller::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(UpdateInstaller::isPlainFileName(name), plain);
}

void tst_UpdateInstaller::design_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // empty: stays in UpdateTemp

    QTest::newRow("album design") << QStringLiteral("leaves.zqat") << QStringLiteral("albums");
    QTest::newRow("calendar design, upper case") << QStringLiteral("SEA.ZQCT") << QStringLiteral("calendars");
    QTest::newRow("other file") << QStringLiteral("readme.txt") << QString();
    QTest::newRow("target folder missing") << QStringLiteral("x.zqct") << QString();
}

void tst_UpdateInstaller::design()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);

    QTemporaryDir appDir;
    const UpdateInstaller installer(appDir.path());
    QDir(appDir.path()).mkpath(QStringLiteral("albums"));
    if (QTest::currentDataTag() != QByteArray("target folder missing"))
        QDir(appDir.path()).mkpath(QStringLiteral("calendars"));
    TestSupport::writeFile(appDir.filePath(QStringLiteral("albums/leaves.zqat")), "old");
    TestSupport::writeFile(installer.tempFile(name), "new design");

    QCOMPARE(installer.installDesign(name), !folder.isEmpty());

    if (folder.isEmpty()) {
        QCOMPARE(TestSupport::readFile(installer.tempFile(name)), QByteArray("new design"));
    } else {
        QCOMPARE(TestSupport::readFile(appDir.filePath(folder + QLatin1Char('/') + name)), QByteArray("new design"));
        QVERIFY(!QFile::exists(installer.tempFile(name)));
    }
}

// Written beside the target and renamed over it: a second link to the old
// file still holds the old bytes, so the file was never rewritten in place.
void tst_UpdateInstaller::priceListReplacedByRename()
{
    QTemporaryDir appDir;
    const UpdateInstaller installer(appDir.path());
    const QString installed = appDir.filePath(QStringLiteral("lumora.zq3"));
    const QString link = appDir.filePath(QStringLiteral("old-link"));
    TestSupport::writeFile(installed, "old price list");
    QCOMPARE(::link(QFile::encodeName(installed).constData(), QFile::encodeName(link).constData()), 0);
    TestSupport::writeFile(installer.tempFile(QStringLiteral("lumora.zq3")), "new price list");

    QVERIFY(installer.installPriceList());

    QCOMPARE(TestSupport::readFile(installed), QByteArray("new price list"));
    QCOMPARE(TestSupport::readFile(link), QByteArray("old price list"));
    QVERIFY(!QFile::exists(installer.tempFile(QStringLiteral("lumora.zq3"))));
    QCOMPARE(QDir(appDir.path()).entryList(QDir::Files),
        QStringList({ QStringLiteral("lumora.zq3"), QStringLiteral("old-link") }));
}

void tst_UpdateInstaller::nothingDownloadedKeepsInstalled()
{
    QTemporaryDir appDir;
    const UpdateInstaller installer(appDir.path());
    TestSupport::writeFile(appDir.filePath(QStringLiteral("lumora.zq3")), "old price list");
    TestSupport::writeFile(appDir.filePath(QStringLiteral("lumora.chm")), "old help");
    QDir(appDir.path()).mkpath(QStringLiteral("UpdateTemp"));

    QVERIFY(!installer.installPriceList());
    QVERIFY(!installer.installHelp());

    QCOMPARE(TestSupport::readFile(appDir.filePath(QStringLiteral("lumora.zq3"))), QByteArray("old price list"));
    QCOMPARE(TestSupport::readFile(appDir.filePath(QStringLiteral("lumora.chm"))), QByteArray("old help"));
}

QTEST_GUILESS_MAIN(tst_UpdateInstaller)
#include "tst_UpdateInstaller.moc"
