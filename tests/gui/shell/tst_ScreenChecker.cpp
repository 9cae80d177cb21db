#include "DiscOrderFixture.h"
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ScreenChecker.h"
#include "TestSupport.h"

#include "config/Language.h"
#include "order/OrderList.h"
#include "shell/MainWindow.h"
#include "uikit/GradientButton.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "uikit/PageTab.h"
#include "wizard/DiscWizard.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Every window and dialog of orderdesk and vexoburner that a person reaches
// through the programs' own routes, looked at by the screen checker in
// Hungarian and in English, at the default size and at the smallest size
// the window allows.
//
// orderdesk: the main window's start page; the Products page with the
// photo prints, poster, calendar and album editors and the browser; the
// Order page; the settings dialog; the update window; the about box; the
// new album dialog.
// vexoburner: the disc wizard's order list and drive pages, and its disc
// image file dialog.
// Not yet covered: the upload window, the preview window, the basket
// window, the order summary and order-done dialogs, the message dialogs,
// the disc wizard's check and writing pages.
class tst_ScreenChecker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_app = m_root->filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(m_app);
        qputenv("HOME", m_root->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", m_root->filePath(QStringLiteral("home/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root->filePath(QStringLiteral("home/.config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root->filePath(QStringLiteral("etc/xdg")).toUtf8());
        QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("home/.local/share/Lumora 3"))));
        m_findings.clear();
    }

    void orderdeskWindows_data() { screens(); }
    void orderdeskWindows()
    {
        QFETCH(bool, inHungarian);
        QFETCH(bool, smallest);
        if (!inHungarian)
            QVERIFY(QDir(m_app + QStringLiteral("/languages")).removeRecursively());
        const ScreenChecker checker(inHungarian ? ScreenChecker::Screen::Hungarian : ScreenChecker::Screen::English);
        MainWindow::Startup startup;
        startup.appDir = m_app;
        startup.onlineProbe = [] { return false; };
        startup.openDocument = [](const QUrl&) { return true; };
        MainWindow main(startup);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (smallest)
            main.resize(main.minimumSize());

        clickNamed(main, "bInfo");
        look(checker, main, QStringLiteral("start page"));
        clickNamed(main, "bProducts");
        for (const char* page : {"oxpPhoto", "oxpPoster", "oxpCalendar", "oxpAlbum", "oxpBrowse", "oxpOrders"}) {
            clickTab(main, page);
            look(checker, main, QString::fromLatin1(page));
        }
        clickTab(main, "oxpAlbum");
        lookAtDialog(checker, main, "bNewAlbum", smallest);
        clickNamed(main, "bOrder");
        look(checker, main, QStringLiteral("order page"));
        lookAtDialog(checker, main, "bSettings", smallest);
        lookAtDialog(checker, main, "bUpdate", smallest);
        // The about box opens from the version text of the status bar.
        auto* version = main.findChild<QLabel*>(QStringLiteral("lVersion"));
        QVERIFY(version);
        ModalAnswer about(dialogLook(checker, smallest));
        QTest::mouseClick(version, Qt::LeftButton);
        QVERIFY2(about.answered(), "the about box did not open");
        QVERIFY2(m_findings.isEmpty(), qPrintable(QLatin1Char('\n') + m_findings.join(QLatin1Char('\n'))));
    }

    void discWizardWindows_data() { screens(); }
    void discWizardWindows()
    {
        QFETCH(bool, inHungarian);
        QFETCH(bool, smallest);
        Language language;
        if (inHungarian)
            QVERIFY(language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        const ScreenChecker checker(inHungarian ? ScreenChecker::Screen::Hungarian : ScreenChecker::Screen::English);
        const QString id = QStringLiteral("ABC-DEFG-HJK");
        const QString order = DiscOrderFixture::make(m_root->path(), id, 30000);
        QVERIFY(OrderList(m_root->filePath(QStringLiteral("orders.list")))
                    .setTitle(OrderList::Packed, order, QStringLiteral("Nyaralás [") + id + QLatin1Char(']')));
        DiscWizard::Start start;
        start.scanDrives = false;
        start.dataDir = m_root->path();
        {
            DiscWizard wizard(language, start);
            show(wizard, smallest);
            look(checker, wizard, QStringLiteral("order list"));
        }
        start.arguments = {order, id};
        DiscWizard wizard(language, start);
        show(wizard, smallest);
        look(checker, wizard, QStringLiteral("drive page"));
        lookAtDialog(checker, wizard, "bSaveImage", smallest);
        QVERIFY2(m_findings.isEmpty(), qPrintable(QLatin1Char('\n') + m_findings.join(QLatin1Char('\n'))));
    }

private:
    static void screens()
    {
        QTest::addColumn<bool>("inHungarian");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("Hungarian, default size") << true << false;
        QTest::newRow("Hungarian, smallest size") << true << true;
        QTest::newRow("English, default size") << false << false;
        QTest::newRow("English, smallest size") << false << true;
    }

    static void show(QWidget& window, bool smallest)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (smallest)
            window.resize(window.minimumSize());
    }

    void look(const ScreenChecker& checker, const QWidget& window, const QString& where)
    {
        QCoreApplication::processEvents();
        for (const QString& line : checker.check(&window)) {
            m_findings << where + QStringLiteral(": ") + line;
            qWarning("%s", qPrintable(m_findings.last()));
        }
    }

    // Looks at the next modal dialog, at its own or its smallest size, and
    // closes it.
    std::function<void(QWidget*)> dialogLook(const ScreenChecker& checker, bool smallest)
    {
        return [this, &checker, smallest](QWidget* dialog) {
            if (smallest)
                dialog->resize(1, 1);
            QCoreApplication::processEvents();
            look(checker, *dialog, QStringLiteral("dialog"));
            dialog->close();
        };
    }

    void lookAtDialog(const ScreenChecker& checker, QWidget& window, const char* button, bool smallest)
    {
        ModalAnswer answer(dialogLook(checker, smallest));
        clickNamed(window, button);
        QVERIFY2(answer.answered(), button);
    }

    static void clickNamed(QWidget& window, const char* name)
    {
        auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void clickTab(QWidget& window, const char* page)
    {
        auto* shown = window.findChild<Page*>(QString::fromLatin1(page));
        QVERIFY2(shown && shown->tab(), page);
        QTest::mouseClick(shown->tab(), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_app;
    QStringList m_findings;
};

LUMORA_GUI_TEST_MAIN(tst_ScreenChecker)
#include "tst_ScreenChecker.moc"
