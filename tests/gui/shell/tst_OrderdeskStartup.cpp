#include "GuiTestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

// The real orderdesk started on a copy of the demo catalogue, with the
// user's folders in a temporary folder: it runs its whole start-up, takes a
// later start's pictures, and when asked to end from outside it saves its
// settings and removes the pages it wrote.
class tst_OrderdeskStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsTakesALaterStartAndEndsCleanly()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString app = root.filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(app);
        const QProcessEnvironment environment = userEnvironment(root);
        const QString settings = root.filePath(QStringLiteral("home/.local/share/Lumora 3/lumora.settings"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program(), { QStringLiteral("--app-dir"), app, QStringLiteral("/p/first.jpg") });
        QVERIFY(first.waitForStarted());
        QSignalSpy firstEnded(&first, &QProcess::finished);
        // The pages are written near the end of the main window's set-up.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(app + QStringLiteral("/info.mht")) || !firstEnded.isEmpty(), 60000);
        QVERIFY2(firstEnded.isEmpty(), first.readAllStandardError().constData());
        QVERIFY(!QFileInfo::exists(settings));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program(), { QStringLiteral("/p/second.jpg") });
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(firstEnded.isEmpty());

        first.terminate();
        QVERIFY(firstEnded.wait(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(QFileInfo(settings).size() > 0);
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/info.mht")));
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/pricelist.mht")));
    }

private:
    static QString program() { return QStringLiteral(LUMORA_BINARY_DIR "/src/apps/orderdesk/orderdesk"); }

    static QProcessEnvironment userEnvironment(const QTemporaryDir& root)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = root.filePath(QStringLiteral("home"));
        const QString runtime = root.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc/xdg")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
};

LUMORA_GUI_TEST_MAIN(tst_OrderdeskStartup)
#include "tst_OrderdeskStartup.moc"
