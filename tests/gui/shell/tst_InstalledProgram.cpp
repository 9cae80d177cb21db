#include "GuiTestMain.h"
#include "TestSupport.h"
#include "config/ProgramFolder.h"
#include "catalogue/PriceList.h"
#include "order/Order.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

// An installed orderdesk started without a program folder (a menu entry,
// autostart): it works in the user's own program folder, filled from the
// catalogue installed with it.
class tst_InstalledProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_home = m_root->filePath(QStringLiteral("home"));
        qputenv("HOME", m_home.toUtf8());
        qputenv("XDG_DATA_HOME", (m_home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root->filePath(QStringLiteral("etc/xdg")).toUtf8());
        m_userFolder = m_home + QStringLiteral("/.local/share/Lumora 3/program/");
    }

    // The window of such a start speaks the catalogue's language and shows
    // the lab's pages, not the notice of a missing price list.
    void windowOnTheShippedCatalogue()
    {
        const QString prefix = m_root->filePath(QStringLiteral("usr"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        TestSupport::makeDemoProgramFolder(prefix + QStringLiteral("/share/lumora/demo"));
        const QString appDir = ProgramFolder::choose(prefix + QStringLiteral("/bin"));
        QCOMPARE(appDir, m_userFolder);
        MainWindow::Startup startup;
        startup.appDir = appDir;
        startup.onlineProbe = [] { return false; };
        startup.openDocument = [](const QUrl&) { return true; };
        MainWindow main(startup);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.findChild<QAbstractButton*>(QStringLiteral("bInfo"))->text(), QStringLiteral("Kezdőlap"));
        QVERIFY(!main.order().priceList().photoSizes.empty());
        QVERIFY(main.findChildren<QLabel*>(QStringLiteral("lNotice")).isEmpty());
        QVERIFY(QFileInfo::exists(m_userFolder + QStringLiteral("pricelist.mht")));

        // What an update installed there stays at the next start.
        QFile priceList(m_userFolder + QStringLiteral("lumora.zq3"));
        QVERIFY(priceList.open(QIODevice::Append));
        priceList.write("update");
        priceList.close();
        const qint64 updatedSize = QFileInfo(priceList).size();
        QCOMPARE(ProgramFolder::choose(prefix + QStringLiteral("/bin")), m_userFolder);
        QCOMPARE(QFileInfo(priceList).size(), updatedSize);
    }

    // The real installation: `cmake --install`, then orderdesk without
    // arguments; it fills the user's folder and writes the lab's pages
    // from the price list there, and ends quietly on SIGTERM.
    void installedOrderdeskStartsWithoutArguments()
    {
        const QString prefix = m_root->filePath(QStringLiteral("prefix"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral("cmake"), { QStringLiteral("--install"), QStringLiteral(LUMORA_BINARY_DIR),
                                                 QStringLiteral("--prefix"), prefix });
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LUMORA_APP_DIR"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root->path());
        QProcess orderdesk;
        orderdesk.setProcessEnvironment(environment);
        orderdesk.setProcessChannelMode(QProcess::ForwardedChannels);
        orderdesk.start(prefix + QStringLiteral("/bin/orderdesk"), QStringList());
        QVERIFY(orderdesk.waitForStarted());
        const bool pagesWritten = QTest::qWaitFor(
            [this] { return QFileInfo(m_userFolder + QStringLiteral("pricelist.mht")).size() > 0; }, 60000);
        ::kill(pid_t(orderdesk.processId()), SIGTERM);
        QVERIFY(orderdesk.waitForFinished(30000));
        QVERIFY(pagesWritten);
        QCOMPARE(orderdesk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orderdesk.exitCode(), 0);
        QVERIFY(QFileInfo(m_userFolder + QStringLiteral("languages/hungarian.lang")).isFile());
        QVERIFY(QFileInfo(m_userFolder + QStringLiteral("lumora.zq3")).isFile());
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_home;
    QString m_userFolder;
};

LUMORA_GUI_TEST_MAIN(tst_InstalledProgram)
#include "tst_InstalledProgram.moc"
