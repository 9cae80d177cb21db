/*
 * Checks when BurnerLauncher offers the external writer and which arguments the writer gets. The
 * first test points PATH at an empty folder; the others use BurnerStub, which stands in for the
 * writer and reports the arguments it was started with.
 */
#include "platform/BurnerLauncher.h"

#include "BurnerStub.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_BurnerLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offeredOnlyWhenTheProgramCanRun()
    {
        QTemporaryDir appDir;
        QTemporaryDir bin;
        const QByteArray oldPath = qgetenv("PATH");
        // With PATH and the program folder both empty, a writer installed on the test machine
        // cannot influence the result.
        qputenv("PATH", QFile::encodeName(bin.path()));
        const BurnerLauncher launcher(appDir.path());
        const bool foundWithout = launcher.isInstalled();
        const bool ranWithout = launcher.run();
        QFile plain(QDir(bin.path()).filePath(QStringLiteral("vexoburner")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The name is right but the execute permission is missing, so the file must not count as
        // installed.
        QVERIFY(plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const bool foundPlain = launcher.isInstalled();
        // The answers are only stored up to here, so a wrong one cannot end the test before PATH
        // is restored.
        qputenv("PATH", oldPath);
        QVERIFY(!foundWithout);
        QVERIFY(!ranWithout);
        QVERIFY(!foundPlain);
    }

    // The program folder is not where the executables are (an installed
    // orderdesk, or the demo folder of scripts/run): the writer on PATH is
    // found and learns the program folder.
    void writerOnPathGetsTheProgramFolder()
    {
        QTemporaryDir appDir;
        BurnerStub stub;
        QVERIFY(stub.isReady());
        const BurnerLauncher launcher(appDir.path());
        QVERIFY(launcher.isInstalled());
        QVERIFY(launcher.run());
        QCOMPARE(stub.arguments(), QStringList({ QStringLiteral("--app-dir"), appDir.path() }));
    }

    void folderAndIdAreTwoArgumentsWhateverTheyHold()
    {
        QTemporaryDir appDir;
        BurnerStub stub;
        QVERIFY(stub.isReady());
        const BurnerLauncher launcher(appDir.path());
        const QString folder = QStringLiteral("/home/anna/My \"orders\"; $(touch x) & more");
        QVERIFY(launcher.run(folder, QStringLiteral("ABC-DEFG-HJK")));
        QCOMPARE(stub.arguments(), QStringList({ QStringLiteral("--app-dir"), appDir.path(), folder,
                                                 QStringLiteral("ABC-DEFG-HJK") }));
        // A shell would have run the "touch x" inside the folder name and left this file behind.
        QVERIFY(!QFile::exists(QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(tst_BurnerLauncher)
#include "tst_BurnerLauncher.moc"
