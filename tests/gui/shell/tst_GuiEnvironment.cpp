#include "GuiTestMain.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <unistd.h>

// The browser engine must start in this process set-up (offscreen, and as
// root in CI) or the information pages cannot be shown at all; its sandbox
// is switched off only for test programs run as root, never for a normal
// user and never by orderdesk itself.
class tst_GuiEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sandboxIsOffOnlyForTestsRunAsRoot_data()
    {
        QTest::addColumn<bool>("asRoot");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QByteArray>("report");

        QTest::newRow("orderdesk as root") << true << QStringLiteral("program")
                                           << QByteArrayLiteral("sandbox on, browser refused");
        QTest::newRow("test program as root") << true << QStringLiteral("tests")
                                              << QByteArrayLiteral("sandbox off, browser starts");
        QTest::newRow("orderdesk as a normal user") << false << QStringLiteral("program")
                                                    << QByteArrayLiteral("sandbox on, browser starts");
        QTest::newRow("test program as a normal user") << false << QStringLiteral("tests")
                                                       << QByteArrayLiteral("sandbox on, browser starts");
    }

    // The set-up in a child process of this program, with the sandbox
    // variable unset as in a fresh session; as root, the normal user's rows
    // run as "nobody" from a copy of this program it can read.
    void sandboxIsOffOnlyForTestsRunAsRoot()
    {
        QFETCH(bool, asRoot);
        QFETCH(QString, setUp);
        QFETCH(QByteArray, report);
        const bool root = geteuid() == 0;
        if (asRoot && !root)
            QSKIP("only a process run as root can start one as root");
        QStringList command {QCoreApplication::applicationFilePath(), QStringLiteral("--report-sandbox"), setUp};
        QTemporaryDir dir;
        if (root && !asRoot) {
            const QString copy = dir.filePath(QStringLiteral("tst_GuiEnvironment"));
            QVERIFY(QFile::copy(command[0], copy));
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
            command[0] = copy;
            command = QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups"), QStringLiteral("--")}
                + command;
            command.prepend(QStringLiteral("setpriv"));
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(command.takeFirst(), command);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), report);
    }

    void browserLoadsALocalPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>hello</body></html>");
        file.close();
        QWebEngineView view;
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
    }
};

// `--report-sandbox program|tests`: prepares this process as orderdesk or
// as a test program does and prints whether the browser sandbox is on and
// whether the browser may start, for sandboxIsOffOnlyForTestsRunAsRoot.
int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--report-sandbox") == 0) {
        if (std::strcmp(argv[2], "tests") == 0)
            GuiEnvironment::prepareForTests();
        else
            GuiEnvironment::prepare();
        std::printf("sandbox %s, browser %s\n", qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ? "off" : "on",
                    GuiEnvironment::browserCanStart() ? "starts" : "refused");
        return 0;
    }
    GuiEnvironment::prepareForTests();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_GuiEnvironment test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GuiEnvironment.moc"
