#include "platform/BurnerLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A stand-in vexoburner that records each argument it got on a line of its own.
static void writeRecorder(const QString& appDir)
{
    QFile script(QDir(appDir).filePath(QStringLiteral("vexoburner")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n: > \"$(dirname \"$0\")/arguments.txt\"\n"
                 "for word in \"$@\"; do printf '%s\\n' \"$word\" >> \"$(dirname \"$0\")/arguments.txt\"; done\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
}

static QStringList recordedArguments(const QString& appDir)
{
    QFile file(QDir(appDir).filePath(QStringLiteral("arguments.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("<not run>") };
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

class tst_BurnerLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offeredOnlyWhenTheProgramCanRun()
    {
        QTemporaryDir appDir;
        const BurnerLauncher launcher(appDir.path());
        QVERIFY(!launcher.isInstalled());
        QVERIFY(!launcher.run());
        QFile plain(launcher.programPath());
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!launcher.isInstalled());
    }

    void folderAndIdAreTwoArgumentsWhateverTheyHold()
    {
        QTemporaryDir appDir;
        writeRecorder(appDir.path());
        const BurnerLauncher launcher(appDir.path());
        QVERIFY(launcher.isInstalled());
        const QString folder = QStringLiteral("/home/anna/My \"orders\"; $(touch x) & more");
        QVERIFY(launcher.run(folder, QStringLiteral("ABC-DEFG-HJK")));
        QCOMPARE(recordedArguments(appDir.path()), QStringList({ folder, QStringLiteral("ABC-DEFG-HJK") }));
        QVERIFY(!QFile::exists(QDir(appDir.path()).filePath(QStringLiteral("x"))));
    }

    void withoutAnOrderNoArguments()
    {
        QTemporaryDir appDir;
        writeRecorder(appDir.path());
        QVERIFY(BurnerLauncher(appDir.path()).run());
        QCOMPARE(recordedArguments(appDir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_BurnerLauncher)
#include "tst_BurnerLauncher.moc"
