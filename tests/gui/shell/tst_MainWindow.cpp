/*
 * Drives a complete main window through its own methods, simulated clicks and close requests, then
 * checks what a customer would see on screen or find on disk. Before each test, init() builds a
 * fresh temporary tree and points HOME and the XDG variables into it, and create() starts a window
 * on that tree, so planted files, settings and the m_online value must be in place before the
 * start that is to see them. The window calls back into the fixture, where m_online answers its
 * connection probe and m_opened collects the documents it asks to open. A modal dialog blocks the
 * click or close that brings it up, so its ModalAnswer is set up first. Some work happens only
 * when the window is destroyed, which is why tests end its life on purpose with reset() or an
 * inner scope.
 */
#include "FtpServer.h"
#include "GuiTestMain.h"
#include "KeyTyping.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "TestSupport.h"
#include "UploadFixture.h"
#include "settings/SettingsDialog.h"
#include "catalogue/AmountText.h"
#include "catalogue/PriceList.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/SerialDate.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "grid/Grid.h"
#include "order/Order.h"
#include "order/Album.h"
#include "order/OrderForm.h"
#include "composite/CompositePage.h"
#include "editors/AlbumEditor.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/PosterEditor.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "uikit/PageTab.h"
#include "shell/MainWindow.h"
#include "browser/PictureBrowser.h"
#include "browser/PictureList.h"
#include "order/OrdersManager.h"
#include "order/OrderList.h"
#include "platform/TerminationSignal.h"
#include "shell/InformationPage.h"
#include "dialogs/MessageDialog.h"
#include "transfer/UploadQueue.h"
#include "upload/UploadWindow.h"
#include "uikit/GradientButton.h"
#include "update/UpdateWindow.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Ends the dialog with `result`, as the button of that result would.
std::function<void(QWidget*)> answerWith(int result)
{
    // The closure keeps its own copy of `result`, so it can run long after this function has
    // returned. The cast is used without a check, so it fits only modal windows that are a
    // QDialog.
    return [result](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->done(result); };
}

// Creates the missing parent folders first, because QFile::open() makes no directories. WriteOnly
// truncates, so a second call on the same path replaces the content, as helpButton() needs. A
// failed QVERIFY leaves only this helper: the test is marked as failed but its next lines still
// run.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Global because a Qt message handler is a plain function pointer and cannot capture anything. It
// outlives the single test, so it is cleared before each use.
QStringList g_warnings;
// The handler that was installed before keepWarnings(). It is taken from the return value of
// qInstallMessageHandler(), receives every forwarded message, and is put back by the test when the
// start is over.
QtMessageHandler g_nextHandler = nullptr;

// Keeps the warnings and passes every message on.
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
    g_nextHandler(type, context, message);
}

}

// One start of the main window in a folder of its own: a program folder
// copied from the demo catalogue, and the user's data, documents and
// configuration folders, all under one temporary folder.
class tst_MainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and before every data row, so no row sees
    // files of an earlier one. Assigning m_root destroys the previous QTemporaryDir and removes
    // its tree.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_app = m_root->filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(m_app);
        // The window also starts without a price list, as damagedInputsStillStart() shows, so a
        // failed copy would not stop a test. Checking here reports it at its cause.
        QVERIFY(QFileInfo::exists(m_app + QStringLiteral("/lumora.zq3")));
        // These are set before any window exists, so that the standard locations of user data and
        // configuration resolve inside the temporary tree and not in the account that runs the
        // tests. XDG_CONFIG_DIRS stands for the system-wide configuration, where partnerFile()
        // plants its file.
        qputenv("HOME", m_root->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", m_root->filePath(QStringLiteral("home/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root->filePath(QStringLiteral("home/.config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root->filePath(QStringLiteral("etc/xdg")).toUtf8());
        // Spells out the folder that the window is expected to work out from XDG_DATA_HOME;
        // firstStartDefaults() compares the two. It is not created here, so a test that plants
        // something in it must make the folder itself.
        m_data = m_root->filePath(QStringLiteral("home/.local/share/Lumora 3"));
        m_online = true;
        m_opened.clear();
    }

    void startsOnTheDemoCatalogue()
    {
        auto main = create();
        const PriceList& list = main->order().priceList();
        QVERIFY(!list.photoSizes.empty());
        QVERIFY(!list.albumTypes.empty());
        QCOMPARE(list.effects.size(), size_t(3));
        // Starting the window writes both documents of the price list into the program folder as
        // files. The comparison is by bytes, and the check for a non-empty document below keeps
        // two empty values from passing as equal.
        QCOMPARE(readAll(m_app + QStringLiteral("/info.mht")), list.infoDocument);
        QCOMPARE(readAll(m_app + QStringLiteral("/pricelist.mht")), list.priceListDocument);
        QVERIFY(!list.infoDocument.isEmpty());
        QCOMPARE(button(*main, "bInfo")->text(), QStringLiteral("Kezdőlap"));
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("lVersion"))->text(), QStringLiteral("Lumora 3.1.3"));
        QCOMPARE(main->activePage(), main->infoPage());
        QVERIFY(main->minimumSize().width() >= 1020 && main->minimumSize().height() >= 700);
        main->refreshOrderViews();
        // An empty order leaves the bare program name. With a product the order's name is added,
        // as in "Lumora - noname" in captionAndStatusFollowTheOrder().
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora"));
    }

    // Started by the program, the window holds only its first screen until
    // it has been painted: the price list's date, no designs, no pages
    // written, no products page or order form yet.
    void firstScreenComesBeforeTheRest()
    {
        MainWindow::Startup startup;
        startup.appDir = m_app;
        startup.parameters = { QStringLiteral("/p/first.jpg") };
        startup.onlineProbe = [this] { return m_online; };
        // Splits the start in two: the constructor prepares the first screen, and
        // completeStartup() does the rest. create() leaves this at its default and gets a fully
        // started window at once.
        startup.completeLater = true;
        MainWindow main(startup);
        const PriceList& list = main.order().priceList();
        QVERIFY(!list.infoDocument.isEmpty());
        QVERIFY(!main.findChild<QLabel*>(QStringLiteral("lExpireD"))->text().isEmpty());
        QVERIFY(list.effects.empty());
        QVERIFY(!QFileInfo::exists(m_app + QStringLiteral("/info.mht")));
        QVERIFY(!main.ordersManager());
        QVERIFY(!main.orderForm());
        // m_online is true here, yet the window still counts as offline: the probe's answer takes
        // effect only in the second half of the start.
        QVERIFY(!main.isOnline());
        QCOMPARE(main.activePage(), main.infoPage());

        main.completeStartup();
        // `list` was bound before completeStartup(), so the second half has to fill the same
        // PriceList object in place. Putting another object there would leave this reference, and
        // others like it, dangling.
        QCOMPARE(list.effects.size(), size_t(3));
        QCOMPARE(list.effects.front()->name, QStringLiteral("nincs"));
        QVERIFY(!list.albumTypes.empty());
        QCOMPARE(readAll(m_app + QStringLiteral("/info.mht")), list.infoDocument);
        QVERIFY(main.ordersManager());
        QVERIFY(main.orderForm());
        QVERIFY(main.isOnline());
    }

    void firstStartDefaults()
    {
        // Without a languages folder the window falls back to its built-in English texts, so
        // "Startpage" appears where the demo folder gives "Kezdőlap". Other tests remove the
        // folder for the same reason, to compare against English wording.
        QDir(m_app + QStringLiteral("/languages")).removeRecursively();
        auto main = create();
        QCOMPARE(button(*main, "bInfo")->text(), QStringLiteral("Startpage"));
        QCOMPARE(button(*main, "bHelp")->text(), QStringLiteral("Help"));
        QCOMPARE(main->orderName(), QStringLiteral("noname"));
        QVERIFY(SettingsSchema::readBool(main->ini(), SettingsSchema::UpdateAutoUpdate));
        QCOMPARE(main->settings().partnerId(), 0);
        QCOMPARE(main->mediaId(), 0);
        QCOMPARE(main->order().customer().partnerId(), 0);
        // No settings file or partner file exists yet, so these are the values of a first start.
        // The data folder did not exist either: init() only worked out its path, and the start has
        // to create it.
        QCOMPARE(main->settings().dataDir(), m_data);
        QVERIFY(QFileInfo(m_data).isDir());
        QCOMPARE(main->order().priceList().effects[1]->name, QStringLiteral("grayscale"));
    }

    void partnerFile_data()
    {
        // The media number follows the partner and not the number written in the file. PartnerID=5
        // with MediaID=1 gives 5 and 5, PartnerID=9 without MediaID gives 9 and 0, and MediaID=1
        // without a partner gives 0 and 0.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("partnerId");
        QTest::addColumn<int>("mediaId");
        QTest::newRow("media without partner") << QByteArray("[Lumora 3]\nMediaID=1\n") << 0 << 0;
        QTest::newRow("media and partner 5") << QByteArray("[Lumora 3]\nPartnerID=5\nMediaID=1\n") << 5 << 5;
        QTest::newRow("partner only") << QByteArray("[Lumora 3]\nPartnerID=9\n") << 9 << 0;
    }

    void partnerFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, partnerId);
        QFETCH(int, mediaId);
        // Planted below the folder named in XDG_CONFIG_DIRS, and before create(), since the
        // partner is settled during the start.
        write(m_root->filePath(QStringLiteral("etc/xdg/Lumora 3/partner.ini")), content);
        auto main = create();
        QCOMPARE(main->settings().partnerId(), partnerId);
        QCOMPARE(main->mediaId(), mediaId);
        QCOMPARE(main->order().customer().partnerId(), partnerId);
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file falls back to Hungarian") << QStringLiteral("missing.lang") << QStringLiteral("Kezdőlap");
        // This path does lead to an existing file, but one outside the languages folder. The
        // expected text is still the Hungarian one, so the setting must be refused and not
        // followed.
        QTest::newRow("a path is not a file name") << QStringLiteral("../english.lang") << QStringLiteral("Kezdőlap");
        QTest::newRow("existing file") << QStringLiteral("english.lang") << QStringLiteral("Home");
    }

    void languageChoice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        // Both files define the same key with different texts, so the button tells which file was
        // read. "Home" means the one inside the languages folder, and "Outside" would mean that
        // the "../" setting had escaped it.
        write(m_app + QStringLiteral("/languages/english.lang"), "[frmMain]\n000.001=Home\n");
        write(m_app + QStringLiteral("/english.lang"), "[frmMain]\n000.001=Outside\n");
        // The keys are declared before the value is written, and the store is saved before
        // create(), because the window picks its language while starting.
        IniFile ini;
        SettingsSchema::declare(ini);
        SettingsSchema::writeString(ini, SettingsSchema::MainLanguage, setting);
        writeSettings(ini);
        auto main = create();
        QCOMPARE(button(*main, "bInfo")->text(), expected);
    }

    void damagedInputsStillStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("damaged settings file") << QStringLiteral("settings");
        QTest::newRow("missing price list") << QStringLiteral("pricelist");
        QTest::newRow("damaged price list") << QStringLiteral("damaged pricelist");
        QTest::newRow("web archives cannot be written") << QStringLiteral("archives");
    }

    void damagedInputsStillStart()
    {
        QFETCH(QString, damage);
        // The XML breaks off inside an opening tag, as after an interrupted write.
        if (damage == QStringLiteral("settings"))
            write(m_data + QStringLiteral("/lumora.settings"), "<?xml version=\"1.0\"?><INI><Section");
        if (damage == QStringLiteral("pricelist"))
            QVERIFY(QFile::remove(m_app + QStringLiteral("/lumora.zq3")));
        // The file exists but holds 300 bytes of the letter x, so this row reaches the parsing of
        // the price list and not merely the check for its presence.
        if (damage == QStringLiteral("damaged pricelist"))
            write(m_app + QStringLiteral("/lumora.zq3"), QByteArray(300, 'x'));
        if (damage == QStringLiteral("archives")) {
            // A folder at the archive's path cannot be opened as a file for writing, and the entry
            // x inside keeps it from being removed as an empty folder. Both the writing at the
            // start and the removal at the end therefore fail.
            QVERIFY(QDir().mkpath(m_app + QStringLiteral("/info.mht/x")));
            QVERIFY(QDir().mkpath(m_app + QStringLiteral("/pricelist.mht/x")));
        }
        {
            // The window lives in its own block, so the check of the settings file after the block
            // sees what the destructor has left.
            auto main = create();
            QVERIFY(main->isVisible());
            main->refreshOrderViews();
            QCOMPARE(main->windowTitle(), QStringLiteral("Lumora"));
            if (damage == QStringLiteral("settings"))
                QVERIFY(SettingsSchema::readBool(main->ini(), SettingsSchema::UpdateAutoUpdate));
            // Set up before reset(), because the dialog appears while the window is being
            // destroyed and would block there. In the three rows other than "archives" no dialog
            // may come, and answered() has to stay false.
            ModalAnswer saveFailed(answerWith(MessageDialog::ResultOk), 3000);
            main.reset();
            // Only folders in place of the archives keep the exit from
            // cleaning up, and that is reported.
            QCOMPARE(saveFailed.answered(), damage == QStringLiteral("archives"));
        }
        // Holds for each row, the damaged settings file included: ending the program leaves a
        // settings file behind.
        QVERIFY(QFileInfo::exists(m_data + QStringLiteral("/lumora.settings")));
    }

    void damagedSettingsAreMovedAsideAndNamed()
    {
        const QByteArray damaged = "<?xml version=\"1.0\"?><INI><Section Name=\"SAVE\"><Key Name=\"path\" Value=\"/ho";
        write(m_data + QStringLiteral("/lumora.settings"), damaged);
        // The list is global and may hold warnings of an earlier run. The handler is swapped in
        // only around create(), so just the messages of the start are collected.
        g_warnings.clear();
        g_nextHandler = qInstallMessageHandler(keepWarnings);
        auto main = create();
        qInstallMessageHandler(g_nextHandler);
        const QStringList moved = QDir(m_data).entryList({ QStringLiteral("lumora.settings.damaged-*") }, QDir::Files);
        QCOMPARE(moved.size(), 1);
        const QString movedPath = m_data + QLatin1Char('/') + moved.first();
        // Exactly one warning must name the full path of the moved file, so that a user can find
        // the old settings again. None would hide the move, and two would report it twice.
        QCOMPARE(g_warnings.filter(movedPath).size(), 1);
        // Destroying the window saves the settings under the usual name. Afterwards the moved file
        // must still hold the damaged bytes unchanged, while a new file that loads stands at the
        // old path.
        main.reset();
        QCOMPARE(readAll(movedPath), damaged);
        IniFile saved;
        QVERIFY(saved.loadXmlFile(m_data + QStringLiteral("/lumora.settings")));
    }

    void unsavableSettingsAtTheEnd_data()
    {
        // The two flags are never true together. The third row starts as an ordinary close by the
        // user, and the signal arrives only while the failure dialog is open.
        QTest::addColumn<bool>("endBySignal");
        QTest::addColumn<bool>("signalDuringDialog");
        QTest::newRow("closed by the user") << false << false;
        QTest::newRow("ended by SIGTERM") << true << false;
        QTest::newRow("SIGTERM while the failure is shown") << false << true;
    }

    // A failed save is shown to a user who closed the window, and only
    // logged when the program is ended from outside, whose end never waits
    // for a dialog.
    void unsavableSettingsAtTheEnd()
    {
        QFETCH(bool, endBySignal);
        QFETCH(bool, signalDuringDialog);
        // Must exist before the first std::raise(): without an installed handler, SIGTERM ends the
        // test process itself. That is why isInstalled() is checked at once.
        TerminationSignal termination;
        QVERIFY(termination.isInstalled());
        auto main = create();
        // A folder in place of the file: no rename replaces it, even as root.
        QVERIFY(QDir().mkpath(m_data + QStringLiteral("/lumora.settings/kept")));
        // Ends the event loop with code 1 after ten seconds. If the close or the signal does not
        // end the program, the comparison of exec() with 0 fails instead of the test hanging.
        QTimer loopLimit;
        connect(&loopLimit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        loopLimit.start(10000);
        // Queued with a zero timer, because the loop is not running yet. The close or the signal
        // then takes place inside exec(), as in the real program.
        if (endBySignal)
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        else
            QTimer::singleShot(0, main.get(), &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        loopLimit.stop();

        // Qt Test fails a test whose announced message never comes, so this both silences the
        // warning and demands it. The path is escaped because its dots, among other characters,
        // have a meaning in a regular expression.
        if (endBySignal)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(
                                                   m_data + QStringLiteral("/lumora.settings: "))));
        // Raises the signal from inside the open dialog and does not close it. The end of the
        // program has to take the dialog down by itself.
        const std::function<void(QWidget*)> raiseSignal = [](QWidget*) { std::raise(SIGTERM); };
        ModalAnswer saveFailed(signalDuringDialog ? raiseSignal : answerWith(MessageDialog::ResultOk));
        // Ends a dialog that the end would otherwise wait on for ever.
        QTimer stuck;
        // A single-shot timer turns inactive once it fires, so isActive() after reset() proves
        // that the window ended without this rescue. Otherwise a hanging dialog would be closed
        // after ten seconds and the test would fail.
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(MessageDialog::ResultOk);
        });
        stuck.start(10000);
        main.reset();
        QVERIFY(stuck.isActive());
        // A dialog is expected in the two rows in which the user closes the window, and none when
        // the signal ended the program. The folder with its content must survive the failed save
        // in all three rows.
        QCOMPARE(saveFailed.answered(), !endBySignal);
        QVERIFY(QFileInfo(m_data + QStringLiteral("/lumora.settings/kept")).isDir());
        if (signalDuringDialog) {
            // exit() on the end path holds every later loop until the next exec.
            QTimer::singleShot(0, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
    }

    void informationPageShowsTheLabsPages()
    {
        auto main = create();
        InformationPage* informant = main->informant();
        QCOMPARE(informant->rootPanel()->parentWidget(), main->infoPage());
        // The web view is made only by loadInformationPages(), so the start itself does not pay
        // for it. Until then infoView() is null.
        QVERIFY(!informant->infoView());
        main->loadInformationPages();
        QVERIFY(informant->infoView());
        auto* view = qobject_cast<QWebEngineView*>(informant->infoView());
        QVERIFY(view);
        // loadFinished is delivered from the event loop, which does not run between the call that
        // starts loading and this line, so the spy cannot miss the signal.
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        // The browser shows its own copy of the lab's archive.
        QCOMPARE(view->url().fileName(), informant->infoUrl().fileName());
        QVERIFY(QFileInfo(informant->infoUrl().toLocalFile()).isFile());
    }

    void pageSwitchingMovesTheMarker()
    {
        auto main = create();
        // Begins with the products page because the information page is already active after the
        // start. This way each of the three clicks really changes the page.
        for (const char* name : { "bProducts", "bOrder", "bInfo" }) {
            QAbstractButton* tab = button(*main, name);
            QTest::mouseClick(tab, Qt::LeftButton);
            QWidget* expected = qstrcmp(name, "bProducts") == 0 ? main->ordersPage()
                : qstrcmp(name, "bOrder") == 0                ? main->orderFormPage()
                                                               : main->infoPage();
            QCOMPARE(main->activePage(), expected);
            QVERIFY(expected->isVisible());
            const int visiblePages = int(main->infoPage()->isVisible()) + int(main->ordersPage()->isVisible())
                + int(main->orderFormPage()->isVisible());
            // Adding up the three visibility flags catches both an old page left showing under the
            // new one and a window with no page at all.
            QCOMPARE(visiblePages, 1);
            const QFrame* hider = main->hider();
            // The marker is inset by 3 on the left and ends flush with the tab on the right. For a
            // tab at x 100 with width 120 it starts at 103 and is 117 wide, so both end at 220.
            // The position is mapped to the central widget because the tab may sit in a nested
            // parent.
            QCOMPARE(hider->x(), tab->mapTo(main->centralWidget(), QPoint(0, 0)).x() + 3);
            QCOMPARE(hider->width(), tab->width() - 3);
        }
        const QRect before = main->hider()->geometry();
        // The last click of the loop has left the information page active. Showing it again, even
        // with another tab's button, must leave the marker where it is.
        main->showPage(main->infoPage(), button(*main, "bOrder"));
        QCOMPARE(main->hider()->geometry(), before);
    }

    void closeQuery_data()
    {
        QTest::addColumn<bool>("withProduct");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("saver"); // -1 none, 0 fails, 1 saves
        QTest::addColumn<bool>("closes");
        // The answer is not used in this row, as an empty order raises no question. The last two
        // rows guard the order against loss: a failing saver and a missing saver both keep the
        // window open after "yes".
        QTest::newRow("empty order closes without asking") << false << 0 << -1 << true;
        QTest::newRow("no closes without saving") << true << int(MessageDialog::ResultNo) << 1 << true;
        QTest::newRow("cancel stays") << true << int(MessageDialog::ResultCancel) << 1 << false;
        QTest::newRow("yes saves and closes") << true << int(MessageDialog::ResultYes) << 1 << true;
        QTest::newRow("yes but saving fails stays") << true << int(MessageDialog::ResultYes) << 0 << false;
        QTest::newRow("yes without a way to save stays") << true << int(MessageDialog::ResultYes) << -1 << false;
    }

    void closeQuery()
    {
        QFETCH(bool, withProduct);
        QFETCH(int, answer);
        QFETCH(int, saver);
        QFETCH(bool, closes);
        auto main = create();
        int saves = 0;
        // The orders manager's saver is replaced: its name dialog is not the
        // point here.
        if (saver >= 0)
            main->setOrderSaver([&] {
                ++saves;
                return saver == 1;
            });
        else
            main->setOrderSaver({});
        if (withProduct)
            addPhoto(*main);
        // Created only when a question is expected, but it has to exist before close(), which
        // returns only after the dialog is answered.
        std::unique_ptr<ModalAnswer> question;
        if (withProduct)
            question = std::make_unique<ModalAnswer>(answerWith(answer));
        QCOMPARE(main->close(), closes);
        if (question) {
            QVERIFY(question->answered());
            QCOMPARE(question->title(), QStringLiteral("Lumora"));
            // Looked up through the window's own language, with the English text as the fallback,
            // so the check holds whatever language file is installed.
            const QString expected = main->language().text(QStringLiteral("frmOrderMain"), QStringLiteral("101.020"),
                                                            QStringLiteral("Do you want to Save?"));
            QVERIFY(question->texts().contains(expected));
        }
        // Counts attempts to save and not successes. "Yes" gives 1 with the saver that works and
        // also with the one that fails, while "no", "cancel", an empty order and a missing saver
        // give 0.
        QCOMPARE(saves, answer == MessageDialog::ResultYes && saver >= 0 ? 1 : 0);
    }

    void captionAndStatusFollowTheOrder()
    {
        QDir(m_app + QStringLiteral("/languages")).removeRecursively();
        // Set before create(), because the connection is probed during the start.
        m_online = false;
        auto main = create();
        main->refreshOrderViews();
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora"));
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("iNetState"))->toolTip(), QStringLiteral("Offline"));
        QVERIFY(hasStatus(*main, QStringLiteral("You are offline!")));
        QVERIFY(hasStatus(*main, QStringLiteral("Empty order!")));
        m_online = true;
        // Changing m_online alone tells the window nothing. This call makes it ask the probe again
        // and renew the icon's tooltip and the status lines.
        main->updateOnlineState();
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("iNetState"))->toolTip(), QStringLiteral("Online"));
        addPhoto(*main);
        // No refreshOrderViews() is called after the photo was added, so title, status and basket
        // must have followed the change of the order by themselves.
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora - noname"));
        QVERIFY(!hasStatus(*main, QStringLiteral("You are offline!")));
        QVERIFY(hasStatus(*main, QStringLiteral("Choose a transport mode!")));
        QCOMPARE(main->basketView().rows.size(), 1);
        QCOMPARE(main->basketView().rows[0].name, QStringLiteral("Photo"));
        main->order().clearOrder();
    }

    // A layout with more places, dropped on a finished album's page, leaves
    // the album unfinished: every total and status of the window follows.
    void layoutChangeReachesEveryTotal()
    {
        auto main = create();
        QTest::mouseClick(button(*main, "bProducts"), Qt::LeftButton);
        QTest::mouseClick(main->findChild<Page*>(QStringLiteral("oxpAlbum"))->tab(), Qt::LeftButton);
        AlbumEditor* editor = main->productsPage()->albumEditor();
        QTRY_VERIFY(editor->isVisible());
        Album* album = editor->addAlbum(0, 0);
        QVERIFY(album);
        const QString picture = ModelFixture::writePicture(m_root->filePath(QStringLiteral("album.jpg")), QSize(600, 600));
        // Builds a list that repeats the same picture path once for each page. That fills the
        // album, which is the finished state the rest of the test starts from.
        editor->addPictures(QStringList(album->pageCount(), picture));
        QVERIFY(album->finished());
        const QString currency = main->order().priceList().currency;
        const QString albumPrice = amountText(album->price(), currency);
        QCOMPARE(editor->totalPriceText(), albumPrice);
        QCOMPARE(basketPrice(*main->ordersManager()->basket(), QStringLiteral("Album")), album->price());
        QVERIFY(!hasStatus(*main, QStringLiteral("Vannak befejezetlen albumai!")));

        // The customer picks "Négy kép" and drops it on the shown page.
        auto* layouts = editor->findChild<QListWidget*>(QStringLiteral("lvPageTypes"));
        // value(0) gives null when no item matches, where first() would assert, so a missing
        // layout is reported by the QVERIFY below.
        QListWidgetItem* fourPictures = layouts->findItems(QStringLiteral("Négy kép"), Qt::MatchExactly).value(0);
        QVERIFY(fourPictures);
        QTest::mouseClick(layouts->viewport(), Qt::LeftButton, {}, layouts->visualItemRect(fourPictures).center());
        // Asks the list's own model for the data, so the drop carries the same payload as a drag
        // begun in this list. The caller owns the object that mimeData() returns, hence the
        // unique_ptr.
        std::unique_ptr<QMimeData> dragged(layouts->model()->mimeData({layouts->model()->index(layouts->row(fourPictures), 0)}));
        CompositePage* page = editor->compositePage();
        // Above the picture, in the page's margin, where the drop lands on
        // the widget that takes drops there, as in a real drag.
        const QPoint margin(page->width() / 2, 2);
        QWidget* target = dropTarget(*page, margin);
        QVERIFY(target);
        const QPoint at = target->mapFrom(page, margin);
        // The two events are sent straight to the target, without a drag of the windowing system.
        // The enter event has to come first, since a widget accepts a drag there before it
        // receives the drop, and the position must be in the target's own coordinates.
        QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        // The page now has four places and only one picture, which is what makes the album
        // unfinished again.
        QCOMPARE(page->picturePlaceCount(), 4);
        QVERIFY(!album->finished());

        QCOMPARE(editor->totalPriceText(), amountText(0, currency));
        QCOMPARE(editor->totalCountText(), QStringLiteral("0 db"));
        // Zero and not -1: the album keeps its header row in the basket and merely costs nothing
        // while unfinished. basketPrice() would return -1 if the row had vanished.
        QCOMPARE(basketPrice(*main->ordersManager()->basket(), QStringLiteral("Album")), 0.0);
        QCOMPARE(main->orderForm()->basketGrid()->cellText(QStringLiteral("price"), 0), amountText(0, currency));
        QCOMPARE(main->ordersManager()->basket()->footerText(QStringLiteral("price")),
                 amountText(main->order().grandTotal(), currency));
        const QStringList statusShown = gridTexts(*main->orderForm()->statusGrid(), QStringLiteral("nxcStatusText"));
        QVERIFY2(statusShown.contains(QStringLiteral("Vannak befejezetlen albumai!")), qPrintable(statusShown.join(u'|')));
        // The unfinished album no longer counts towards the order's total, so the warning about
        // the minimum order value has to appear as well.
        QVERIFY(statusShown.contains(QStringLiteral("Nem éri el a minimális rendelési értéket!")));
        main->order().clearOrder();
    }

    // On the Hungarian screen every amount, area and count of a poster and
    // a print reads one way wherever it shows: the decimal comma, digits
    // grouped by a no-break space, one blank before the unit.
    void numbersAreWrittenOneWay()
    {
        auto main = create();
        const QString picture = ModelFixture::writePicture(m_root->filePath(QStringLiteral("poster.jpg")), QSize(800, 533));
        QTest::mouseClick(button(*main, "bProducts"), Qt::LeftButton);
        main->productsPage()->posterEditor()->addFiles({picture});
        main->productsPage()->photoEditor()->addFiles({picture, picture});
        // One to three digits, then groups of a no-break space and three digits, an optional comma
        // part, one ordinary blank and a unit. "1500" with the no-break space after the 1 and "
        // Ft" behind it passes; "1500 Ft" without grouping and "1.5 m2" with a point do not.
        const QRegularExpression written(QStringLiteral("^-?\\d{1,3}(\u00a0\\d{3})*(,\\d+)? (Ft|db|m2)$"));
        // QVERIFY2 returns only from this lambda, so a wrong text does not stop the later checks.
        // The `where` label tells which place failed.
        const auto check = [&written](const QString& where, const QString& text) {
            QVERIFY2(written.match(text).hasMatch(), qPrintable(where + QStringLiteral(": ") + text));
        };
        ProductsPage* products = main->productsPage();
        Grid* posters = products->posterEditor()->grid();
        QCOMPARE(posters->rowCount(), 1);
        check(QStringLiteral("poster area"), posters->cellDisplayText(QStringLiteral("size"), 0));
        // The pattern lets the decimals be absent, so a separate check makes sure that the
        // poster's area really exercises the comma.
        QVERIFY(posters->cellDisplayText(QStringLiteral("size"), 0).contains(u','));
        check(QStringLiteral("poster price"), posters->cellDisplayText(QStringLiteral("price"), 0));
        check(QStringLiteral("poster count"), products->posterEditor()->totalCountText());
        check(QStringLiteral("poster total"), products->posterEditor()->totalPriceText());
        check(QStringLiteral("print price"), products->photoEditor()->grid()->cellDisplayText(QStringLiteral("price"), 0));
        Grid* basket = main->ordersManager()->basket();
        // The same picture was added twice as a print, and the basket shows this as a count of 2
        // in its first row.
        QCOMPARE(basket->cellDisplayText(QStringLiteral("count"), 0), QStringLiteral("2 db"));
        for (int row = 0; row < basket->rowCount(); ++row) {
            check(QStringLiteral("basket count"), basket->cellDisplayText(QStringLiteral("count"), row));
            check(QStringLiteral("basket price"), basket->cellDisplayText(QStringLiteral("price"), row));
        }
        check(QStringLiteral("basket total"), basket->footerText(QStringLiteral("price")));
        Grid* formBasket = main->orderForm()->basketGrid();
        for (int row = 0; row < formBasket->rowCount(); ++row)
            check(QStringLiteral("order form price"), formBasket->cellDisplayText(QStringLiteral("price"), row));
        main->order().clearOrder();
    }

    void reloadCatalogueOnlyWithoutProducts()
    {
        QDir(m_app + QStringLiteral("/languages")).removeRecursively();
        auto main = create();
        // The archive is deleted to serve as a trace. A refused reload must not bring it back, and
        // the reload after clearOrder() has to write it again.
        QFile::remove(m_app + QStringLiteral("/info.mht"));
        addPhoto(*main);
        QVERIFY(!main->reloadCatalogue());
        QVERIFY(!QFileInfo::exists(m_app + QStringLiteral("/info.mht")));
        main->order().clearOrder();
        QVERIFY(main->reloadCatalogue());
        QVERIFY(QFileInfo::exists(m_app + QStringLiteral("/info.mht")));
        QCOMPARE(main->order().priceList().effects.size(), size_t(3));
    }

    void destroySavesTheSettingsAndRemovesTheArchives()
    {
        {
            auto main = create();
            // The value holds a letter outside ASCII, so it also shows that the text survives
            // being saved to XML and loaded again.
            SettingsSchema::writeString(main->ini(), SettingsSchema::ConnectionProxyServer, QStringLiteral("proxy.példa"));
            QVERIFY(QFileInfo::exists(m_app + QStringLiteral("/info.mht")));
        }
        // The block above has ended the window's life, and its destructor has removed the archives
        // that the start had written and saved the settings.
        QVERIFY(!QFileInfo::exists(m_app + QStringLiteral("/info.mht")));
        QVERIFY(!QFileInfo::exists(m_app + QStringLiteral("/pricelist.mht")));
        IniFile saved;
        QVERIFY(saved.loadXmlFile(m_data + QStringLiteral("/lumora.settings")));
        QCOMPARE(SettingsSchema::readString(saved, SettingsSchema::ConnectionProxyServer), QStringLiteral("proxy.példa"));
        // The order form wrote its folder before the store was saved.
        QVERIFY(QFileInfo(SettingsSchema::readString(saved, SettingsSchema::SavePath)).isDir());
    }

    void helpButton()
    {
        QDir(m_app + QStringLiteral("/languages")).removeRecursively();
        // Starts from a program folder without a help file, so the first click has to warn and
        // must not ask for any document to be opened.
        QFile::remove(m_app + QStringLiteral("/lumora.chm"));
        auto main = create();
        {
            ModalAnswer warning(answerWith(MessageDialog::ResultOk));
            QTest::mouseClick(button(*main, "bHelp"), Qt::LeftButton);
            QVERIFY(warning.answered());
            QVERIFY(warning.texts().contains(QStringLiteral("Help file not exists! Please refresh!")));
        }
        QVERIFY(m_opened.isEmpty());
        write(m_app + QStringLiteral("/lumora.chm"), "help");
        QTest::mouseClick(button(*main, "bHelp"), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl> { QUrl::fromLocalFile(m_app + QStringLiteral("/lumora.chm")) });

        // An HTML manual under the help file's name opens as HTML.
        m_opened.clear();
        write(m_app + QStringLiteral("/lumora.chm"), "<!DOCTYPE html>\n<html><body>Súgó</body></html>\n");
        QTest::mouseClick(button(*main, "bHelp"), Qt::LeftButton);
        // The content decides, not the name: the same lumora.chm is opened in place when it is not
        // HTML, but as a copy with the ending .html when it is. The copy goes into the data folder
        // and must match the source byte for byte.
        const QString copy = m_data + QStringLiteral("/help.html");
        QCOMPARE(m_opened, QList<QUrl> { QUrl::fromLocalFile(copy) });
        QCOMPARE(TestSupport::readFile(copy), TestSupport::readFile(m_app + QStringLiteral("/lumora.chm")));
    }

    void versionLabelOpensTheAboutBox()
    {
        auto main = create();
        ModalAnswer about([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        QTest::mouseClick(main->findChild<QLabel*>(QStringLiteral("lVersion")), Qt::LeftButton);
        QVERIFY(about.answered());
        QVERIFY(about.texts().contains(QStringLiteral("Ver: 3.1.3")));
        // The demo folder's language is Hungarian: so is the whole box.
        QVERIFY2(about.texts().contains(QStringLiteral("Verzió: 3.1.3")), qPrintable(about.texts().join(u'|')));
        QVERIFY(about.texts().contains(QStringLiteral("Lumora 3 – fotórendelő program")));
    }

    void datesAndNumbersFollowTheLanguageFile()
    {
        auto main = create();
        QCOMPARE(QLocale().name(), QStringLiteral("hu_HU"));
        // The thousands are grouped with a no-break space, and an ordinary blank stands before the
        // currency.
        QCOMPARE(amountText(1500, QStringLiteral("Ft")), QStringLiteral("1\u00a0500 Ft"));
        // The expected text is built from the price list's own date, so the test does not depend
        // on a certain catalogue. Month and day are padded to two digits: 7 March 2031 would read
        // "2031. 03. 07."
        const QDate expiry = SerialDate::toDateTime(main->order().priceList().expiryDate).date();
        QCOMPARE(main->informant()->rootPanel()->findChild<QLabel*>(QStringLiteral("lExpireD"))->text(),
            QStringLiteral("%1. %2. %3.").arg(expiry.year()).arg(expiry.month(), 2, 10, QLatin1Char('0')).arg(expiry.day(), 2, 10, QLatin1Char('0')));
    }

    void missingPriceListSaysSoWithoutA1899Date()
    {
        QFile::remove(m_app + QStringLiteral("/lumora.zq3"));
        auto main = create();
        QWidget* panel = main->informant()->rootPanel();
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lExpire"))->text(), QStringLiteral("Nincs telepített árlista."));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("lExpireD"))->text().isEmpty());
        // Goes through every label of the window and not just the expiry label, because a missing
        // date could surface as a year in 1899 anywhere the price list is shown.
        for (const QLabel* label : main->findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(QStringLiteral("1899")), qPrintable(label->text()));
    }

    // The main window makes its language's locale the default one.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void uploadOrderSendsItAndMarksItUploaded()
    {
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        // Written before create(), so the window starts with the upload already pointing at the
        // local server.
        writeLocalize(server.port());
        const QString folder = UploadFixture::writeOrder(m_root->filePath(QStringLiteral("orders")),
                                                         QStringLiteral("order"), QStringLiteral("ABC-1234-XYZ"));
        // Opened on the file that the window is expected to use; the first comparison after
        // create() confirms that the paths agree. The title is stored so that the move from Packed
        // to Uploaded can be seen to keep it.
        OrderList list(m_data + QStringLiteral("/orders.list"));
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(list.setTitle(OrderList::Packed, folder, QStringLiteral("My order")));

        auto main = create();
        QCOMPARE(main->ordersListPath(), list.filePath());
        // Attached before uploadOrder(), so a quick upload cannot finish unnoticed. The signal
        // then marks the moment when the lists may be compared.
        QSignalSpy listChanged(main.get(), &MainWindow::ordersListChanged);
        main->uploadOrder(folder);
        QVERIFY(main->isOrderQueued(folder));
        QVERIFY(main->uploadWindow()->isVisible());
        QVERIFY(listChanged.wait(30000));

        QVERIFY(QFileInfo(server.pathOf(QStringLiteral("/ABC-1234-XYZ/KESZ"))).isDir());
        QCOMPARE(readAll(server.pathOf(QStringLiteral("/ABC-1234-XYZ/pictures.data"))),
                 readAll(folder + QStringLiteral("/pictures.data")));
        // This is the test's own OrderList, made before the window existed. It still has to report
        // the move, so its answers must come from the current file and not from what it read at
        // first.
        QVERIFY(!list.contains(OrderList::Packed, folder));
        QCOMPARE(list.title(OrderList::Uploaded, folder), QStringLiteral("My order"));
    }

    void uploadOfAFolderThatIsNoOrder()
    {
        auto main = create();
        const QString folder = m_root->filePath(QStringLiteral("not-an-order"));
        QVERIFY(QDir().mkpath(folder));
        // uploadOrder() reports the bad folder in a modal dialog and returns only when that is
        // closed, so the answer has to be waiting beforehand.
        ModalAnswer message(answerWith(MessageDialog::ResultOk));
        main->uploadOrder(folder);
        QVERIFY(message.answered());
        QVERIFY(message.texts().contains(main->language().text(
            QStringLiteral("errors"), QStringLiteral("008"),
            QStringLiteral("Not a valid order! Maybe it is created with an older program."))));
        // A refused folder must leave no trace: it is not marked as queued, and the queue holds no
        // entry for it.
        QVERIFY(!main->isOrderQueued(folder));
        QVERIFY(main->uploadQueue().entries().isEmpty());
    }

    void closeWhileUploading_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the program and the upload") << int(MessageDialog::ResultNo);
        QTest::newRow("yes stops the upload and closes") << int(MessageDialog::ResultYes);
    }

    void closeWhileUploading()
    {
        QFETCH(int, answer);
        // Listening without a port number lets the system choose a free one. Closing the socket
        // again leaves a port where nobody listens, so the connection fails and the order stays in
        // the queue.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int closedPort = probe.serverPort();
        probe.close();
        writeLocalize(closedPort);
        const QString folder = UploadFixture::writeOrder(m_root->filePath(QStringLiteral("orders")),
                                                         QStringLiteral("order"), QStringLiteral("ABC-1234-XYZ"));
        auto main = create();
        // The worker keeps waiting to try again until it is stopped.
        main->uploadQueue().setRetryDelayMs(600000);
        main->uploadOrder(folder);
        QVERIFY(main->uploadQueue().working());

        ModalAnswer question(answerWith(answer));
        // One flag describes the whole outcome. "Yes" closes the window, stops the worker and
        // drops the order from the queue; "no" refuses the close and leaves the other two as they
        // were.
        const bool yes = answer == MessageDialog::ResultYes;
        QCOMPARE(main->close(), yes);
        QVERIFY(question.answered());
        QVERIFY(question.texts().contains(main->language().text(QStringLiteral("frmMain"), QStringLiteral("000.009"),
                                                                 QStringLiteral("FTP is working! Cancel?"))));
        QCOMPARE(main->uploadQueue().working(), !yes);
        QCOMPARE(main->isOrderQueued(folder), !yes);
    }

    void settingsButtonOpensTheSettingsDialog()
    {
        auto main = create();
        QString opened;
        // Notes the class name first and then rejects the dialog, which lets the blocked click
        // return. A name is compared because the lambda receives only a plain QWidget.
        ModalAnswer dialog([&opened](QWidget* window) {
            opened = QString::fromLatin1(window->metaObject()->className());
            qobject_cast<QDialog*>(window)->reject();
        });
        QTest::mouseClick(main->settingsButton(), Qt::LeftButton);
        QVERIFY(dialog.answered());
        QCOMPARE(opened, QStringLiteral("SettingsDialog"));
    }

    void proxyPasswordSurvivesOkAndApply_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << u"bOk"_s;
        QTest::newRow("Apply") << u"bApply"_s;
    }

    // The dialog as the settings button opens it: a password typed on the
    // connection page is stored (protected) by OK or Apply.
    void proxyPasswordSurvivesOkAndApply()
    {
        // This local hides the fixture's button() function inside the test, so the buttons are
        // looked up with findChild() here.
        QFETCH(QString, button);
        auto main = create();
        const QString typed = u"titkos jelszó ő"_s;
        ModalAnswer dialog([&](QWidget* window) {
            // The connection page is the third entry of the selection list, counted from zero. The
            // page has to be open and the proxy switched on before the password field is visible
            // and enabled.
            clickRow(*window->findChild<Grid*>(u"ngSelect"_s), 2);
            QTest::mouseClick(window->findChild<QWidget*>(u"cbUseProxy"_s), Qt::LeftButton);
            auto* password = window->findChild<QLineEdit*>(u"edt_ftpproxy_pass"_s);
            QVERIFY(password->isVisible() && password->isEnabled());
            QTest::mouseClick(password, Qt::LeftButton);
            KeyTyping::typeText(password, typed);
            QTest::mouseClick(window->findChild<QWidget*>(button), Qt::LeftButton);
            // OK has closed the dialog by now, whereas Apply leaves it open. Cancel then ends it,
            // which also shows that a password stored by Apply is not undone by cancelling.
            if (window->isVisible())
                QTest::mouseClick(window->findChild<QWidget*>(u"bCancel"_s), Qt::LeftButton);
        });
        QTest::mouseClick(main->settingsButton(), Qt::LeftButton);
        QVERIFY(dialog.answered());
        QVERIFY(SettingsSchema::readBool(main->ini(), SettingsSchema::ConnectionUseProxy));
        // Read back through a SecretProtector, because the store keeps the protected form and not
        // the typed text. The blank and the accented letters have to survive the way there and
        // back.
        QCOMPARE(SettingsSchema::readProxyPassword(main->ini(), SecretProtector()), typed);
    }

    void updateButtonOpensTheUpdateWindow()
    {
        auto main = create();
        // Starts as true, so the test passes only if the lambda really met an UpdateWindow that
        // was not in automatic mode.
        bool automatic = true;
        ModalAnswer dialog([&automatic](QWidget* window) {
            auto* form = qobject_cast<UpdateWindow*>(window);
            automatic = !form || form->automaticMode();
            form->reject();
        });
        QTest::mouseClick(main->updateButton(), Qt::LeftButton);
        QVERIFY(dialog.answered());
        QVERIFY(!automatic);
    }

    void updateClosesAndReopensTheOrder_data()
    {
        // `answer` is the text on the button to be clicked and `caption` the line that the update
        // window shows afterwards, both in the demo folder's Hungarian.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("priceListGood");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cancel") << u"Mégse"_s << true << u"A frissítést megszakította; semmi sem változott."_s;
        QTest::newRow("ok, installed") << u"OK"_s << true << u"A frissítés sikerült!"_s;
        QTest::newRow("ok, failed") << u"OK"_s << false << u"Sikertelen frissítés, nincs változás."_s;
    }

    // The update needs the open order out of the way: it says so in front
    // of the update window, and the order comes back afterwards with the
    // same items, priced from the catalogue then in place. Cancelling the
    // question cancels the update.
    void updateClosesAndReopensTheOrder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, priceListGood);
        QFETCH(QString, caption);
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        auto main = create();
        // Changes the update sources in the window's price list in memory, so the search goes to
        // the local server. The file on disk stays as it was and can be compared later.
        for (const auto& record : main->order().priceList().updates) {
            record->host = u"127.0.0.1"_s;
            record->port = server.port();
            record->user = server.options().user;
            record->password = server.options().password;
        }
        // The lab doubles the price of the first photo size; a bad copy
        // does not match its digest.
        PriceList dearer;
        // Loaded separately from the disk, so doubling the price here does not touch the catalogue
        // the window is using. The first size is the one addPhoto() orders, so its price shows in
        // the order's total.
        QVERIFY(dearer.loadFromFile(m_app + u"/lumora.zq3"_s));
        const double newPrice = dearer.photoSizes.front()->unitPrice * 2;
        dearer.photoSizes.front()->unitPrice = newPrice;
        QDir().mkpath(server.pathOf(u"/lumora"_s));
        QVERIFY(PriceListWriter::save(dearer, server.pathOf(u"/lumora/lumora.zq3"_s)));
        // The digest must cover exactly the bytes that the server will send, so they are read back
        // from the published file.
        const QByteArray published = readAll(server.pathOf(u"/lumora/lumora.zq3"_s));
        // Writes the hex digest followed by two blanks, a name and a line end. In the bad case it
        // is the digest of other bytes, so the download itself succeeds and only the comparison
        // fails.
        write(server.pathOf(u"/lumora/lumora.zq3.md5"_s),
              QCryptographicHash::hash(priceListGood ? published : QByteArray("another file"), QCryptographicHash::Md5).toHex()
                  + "  file\r\n");
        addPhoto(*main);
        // Saved before the update as a record of the items, to be compared with a second save
        // afterwards.
        const QString before = m_root->filePath(u"before.zqs"_s);
        QVERIFY(main->order().saveOrder(before, false));
        const double totalBefore = main->order().itemsTotal();
        const QByteArray priceListBefore = readAll(m_app + u"/lumora.zq3"_s);

        bool questionOverUpdate = false;
        QStringList told;
        QString shown;
        // Two modal windows are nested here. The handler for the question is made inside the
        // handler for the update window, just before the click that raises the question, since
        // that click returns only when the question is answered.
        ModalAnswer update([&](QWidget* window) {
            auto* form = qobject_cast<UpdateWindow*>(window);
            QTest::mouseClick(form->searchButton(), Qt::LeftButton);
            // The search must have found something to install before the update button can be
            // used.
            QVERIFY(form->updateButton()->isEnabled());
            ModalAnswer question([&](QWidget* dialog) {
                questionOverUpdate = qobject_cast<UpdateWindow*>(dialog->parentWidget()) != nullptr;
                // The texts are gathered while the question is open. Label and parent belong to
                // the dialog, so they are copied out and checked only after everything has closed.
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    told << label->text();
                QTest::mouseClick(ModalAnswer::findButton(dialog, answer), Qt::LeftButton);
            });
            QTest::mouseClick(form->updateButton(), Qt::LeftButton);
            QVERIFY(question.answered());
            // Read before the window is closed, as its grid may not be there afterwards.
            shown = form->grid()->cellText(u"caption"_s, 0);
            QTest::mouseClick(form->findChild<QAbstractButton*>(u"bClose"_s), Qt::LeftButton);
        });
        QTest::mouseClick(main->updateButton(), Qt::LeftButton);
        QVERIFY(update.answered());

        QVERIFY(questionOverUpdate);
        QVERIFY2(told.contains(u"A frissítéshez a program bezárja a nyitott megrendelést, és a frissítés végeztével újra megnyitja."_s),
                 qPrintable(told.join(u" | "_s)));
        QCOMPARE(shown, caption);
        // True in only one of the three rows. Cancelling and a wrong digest must both leave the
        // price list file byte for byte as it was.
        const bool installed = answer == u"OK"_s && priceListGood;
        QCOMPARE(readAll(m_app + u"/lumora.zq3"_s), installed ? published : priceListBefore);
        // The same items, priced anew.
        const QString after = m_root->filePath(u"after.zqs"_s);
        QVERIFY(main->order().saveOrder(after, false));
        // The two saved orders must be identical even when the price has doubled in between, so
        // the comparison covers the items, while the price is checked through the catalogue and
        // the total below.
        QCOMPARE(readAll(after), readAll(before));
        QCOMPARE(main->order().priceList().photoSizes.front()->unitPrice == newPrice, installed);
        if (installed)
            QVERIFY(main->order().itemsTotal() > totalBefore);
        else
            QCOMPARE(main->order().itemsTotal(), totalBefore);
    }

    void startUpUpdateCheckNeedsTheConnection()
    {
        // Set before create(), so the window is offline from its first probe and autoUpdateCheck()
        // has to decline.
        m_online = false;
        auto main = create();
        QVERIFY(!main->autoUpdateCheck());
        QVERIFY(!main->isOnline());
    }

    void parametersReachThePictureBasket()
    {
        QTemporaryDir pictures;
        QStringList files;
        for (const char* name : { "one.jpg", "two.jpg", "3 á.jpg", "4.jpg" }) {
            files << pictures.filePath(QString::fromUtf8(name));
            // The content is no real image. Only the paths count here;
            // parametersShowInTheBasketWithThumbnails() uses pictures that can be drawn.
            write(files.last(), "picture");
        }
        auto main = create({ files[0] });
        main->receivePayload(SingleInstanceGuard::makePayload({ files[1] }));
        // gone.jpg is never written, and the expected list lacks it, so paths without a file must
        // be dropped. The other files keep their order across the start parameter and the two
        // payloads.
        main->receivePayload(SingleInstanceGuard::makePayload({ files[2], files[3], pictures.filePath(u"gone.jpg"_s) }));
        QCOMPARE(main->ordersManager()->pictureBrowser()->basketFiles(), files);
        QVERIFY(main->pendingFiles().isEmpty());
    }

    // Pictures given on the command line, or handed over by a later start,
    // are shown where the customer looks: the products page opens at the
    // picture basket, with every thumbnail drawn.
    void parametersShowInTheBasketWithThumbnails()
    {
        QTemporaryDir pictures;
        QStringList files;
        for (const char* name : { "tó.png", "hegy.jpg", "később.png" }) {
            files << pictures.filePath(QString::fromUtf8(name));
            QImage image(QSize(120, 80), QImage::Format_RGB32);
            image.fill(QColor(40, 120, 200));
            QVERIFY(image.save(files.last()));
        }
        auto main = create({ files[0], files[1] });
        PictureBrowser* browser = main->ordersManager()->pictureBrowser();
        // Listing the folder runs in the background, so the row count can be relied on only after
        // isListing() has turned false.
        const auto waitListed = [browser] {
            return QTest::qWaitFor([browser] { return !browser->isListing(); }, 20000);
        };
        QCOMPARE(main->activePage(), main->ordersPage());
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->source(), PictureBrowser::Source::Basket);
        QVERIFY(waitListed());
        // Counts the rows whose icon is no longer the placeholder, by comparing cache keys and not
        // pixels. Thumbnails arrive after the listing, one by one, hence the QTRY comparisons on
        // the result.
        const auto drawn = [browser] {
            int count = 0;
            for (int row = 0; row < browser->pictureList()->count(); ++row)
                if (browser->pictureList()->item(row)->icon().cacheKey() != PictureBrowser::placeholder().cacheKey())
                    ++count;
            return count;
        };
        QTRY_COMPARE(drawn(), 2);
        // Handed over while the customer looks at another page.
        QTest::mouseClick(button(*main, "bInfo"), Qt::LeftButton);
        QCOMPARE(main->activePage(), main->infoPage());
        main->receivePayload(SingleInstanceGuard::makePayload({ files[2] }));
        QCOMPARE(main->activePage(), main->ordersPage());
        QVERIFY(browser->isVisible());
        QVERIFY(waitListed());
        QCOMPARE(browser->pictureList()->count(), 3);
        QTRY_COMPARE(drawn(), 3);
    }

    void parametersWaitForThePictureBrowser()
    {
        auto main = create();
        // An empty function takes the receiver away, so files that arrive now have nowhere to go
        // and must wait in pendingFiles().
        main->setPictureBrowser({});
        main->receivePayload(SingleInstanceGuard::makePayload({ QStringLiteral("/p/one.jpg") }));
        main->receivePayload(
            SingleInstanceGuard::makePayload({ QStringLiteral("/p/3.jpg"), QStringLiteral("/p/4.jpg") }));
        const QStringList expected { u"/p/one.jpg"_s, u"/p/3.jpg"_s, u"/p/4.jpg"_s };
        QCOMPARE(main->pendingFiles(), expected);
        // Flushing without a receiver must not lose anything: the list stays complete and in its
        // order.
        main->flushPendingFiles();
        QCOMPARE(main->pendingFiles(), expected);

        QStringList browser;
        main->setPictureBrowser([&](const QString& path) { browser << path; });
        // With a receiver in place the waiting files are delivered in the order of their arrival
        // and the list is emptied. A file added after that goes straight through.
        main->flushPendingFiles();
        QCOMPARE(browser, expected);
        QVERIFY(main->pendingFiles().isEmpty());
        main->addFileFromParameter(QStringLiteral("/p/6.jpg"));
        QCOMPARE(browser.last(), QStringLiteral("/p/6.jpg"));
    }

private:
    // Starts the window on the tree from init(). Both callbacks capture the fixture, which
    // outlives the returned window. The caller owns the window, so reset() or the end of a scope
    // runs the destructor with its saving and cleaning up.
    std::unique_ptr<MainWindow> create(const QStringList& parameters = {})
    {
        MainWindow::Startup startup;
        startup.appDir = m_app;
        startup.parameters = parameters;
        startup.onlineProbe = [this] { return m_online; };
        // Only records the address and reports success, so no outside program is launched by a
        // test.
        startup.openDocument = [this](const QUrl& url) {
            m_opened << url;
            return true;
        };
        auto main = std::make_unique<MainWindow>(startup);
        main->show();
        // Only a warning, because QVERIFY contains a bare return and cannot be used in a function
        // that returns a value.
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("main window not exposed");
        return main;
    }

    // Points the upload at a local FTP server through lumora.localize.
    void writeLocalize(int port)
    {
        // Default options carry the same user and password that a default-made FtpServer expects,
        // so the file and the server agree without passing them around.
        const FtpServer::Options logon;
        write(m_app + QStringLiteral("/lumora.localize"),
              "[FTP]\nhost=127.0.0.1\nport=" + QByteArray::number(port) + "\nuser=" + logon.user.toUtf8()
                  + "\npass=" + logon.password.toUtf8() + "\npath=/\n");
    }

    // Has to run before create(), since the window reads its settings while starting. The data
    // folder is made here because init() leaves it out.
    void writeSettings(const IniFile& ini)
    {
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(ini.saveXmlFile(m_data + QStringLiteral("/lumora.settings")));
    }

    // Orders a print in the first photo size, so the price list must hold at least one. The
    // picture is written to the same path on each call.
    void addPhoto(MainWindow& main)
    {
        const QString picture = ModelFixture::writePicture(m_root->filePath(QStringLiteral("photo.jpg")), QSize(600, 400));
        PriceList& list = main.order().priceList();
        QVERIFY(main.order().addPhoto(picture, list.photoSizes.front().get(), true, false, 2, nullptr));
    }

    // Clicks the middle of the grid row, as a person picks it.
    static void clickRow(Grid& grid, int row)
    {
        // Searches downwards pixel by pixel, so the first hit is the row's top edge, and half a
        // row height further down lies its middle. With rows 20 high below a header of 24, row 2
        // is found at y 64 and clicked at y 74. The click goes to the child widget at that point,
        // in that child's coordinates.
        for (int y = 0; y < grid.height(); ++y) {
            const QPoint point(grid.width() / 2, y);
            if (grid.rowAt(point) != row)
                continue;
            QWidget* target = grid.childAt(point + QPoint(0, grid.rowHeight() / 2));
            QVERIFY(target);
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, point + QPoint(0, grid.rowHeight() / 2)));
            QCOMPARE(grid.selectedRow(), row);
            return;
        }
        QFAIL("row not shown");
    }

    // Finds by object name and not by the visible text, so it works in every language. The result
    // is null when there is no such button.
    static QAbstractButton* button(const MainWindow& main, const char* name)
    {
        return main.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Returns a marker instead of nothing for a file that cannot be opened, so a missing file is
    // not mistaken for an empty one.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The widget under `point` of `top` that takes drops, as Qt picks it
    // for a drag: the deepest child there, or its nearest parent that
    // accepts drops.
    static QWidget* dropTarget(QWidget& top, const QPoint& point)
    {
        // childAt() gives null where no child lies under the point; then `top` itself is the
        // candidate.
        QWidget* widget = top.childAt(point);
        if (!widget)
            widget = &top;
        // May run out of parents, and the result is then null, so callers check it.
        while (widget && !widget->acceptDrops())
            widget = widget->parentWidget();
        return widget;
    }

    // The price of the basket's header row named `name`; -1 without one.
    static double basketPrice(const Grid& basket, const QString& name)
    {
        for (int row = 0; row < basket.rowCount(); ++row) {
            // Only rows without a parent are headers. The check on the parent keeps an item below
            // a header from being taken when its product cell holds the same text.
            if (basket.parentRow(row) < 0 && basket.cellText(QStringLiteral("product"), row) == name)
                return basket.cellNumber(QStringLiteral("price"), row);
        }
        return -1;
    }

    // Keeps one entry per row in the order of the grid, empty cells included.
    static QStringList gridTexts(const Grid& grid, const QString& column)
    {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << grid.cellText(column, row);
        return texts;
    }

    // Asks the window's list of status lines and not the grid that shows them, and needs the whole
    // text to match.
    static bool hasStatus(const MainWindow& main, const QString& text)
    {
        for (const OrderStatusList::Line& line : main.orderStatus().lines) {
            if (line.text == text)
                return true;
        }
        return false;
    }

    // Held by pointer so that init() can replace it; the tree on disk lives exactly as long as
    // this object.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_app;
    QString m_data;
    // Read by the probe at the moment of each call, so a test may change it while a window is
    // running, and the next probe sees the new value.
    bool m_online = true;
    // Filled by the openDocument callback in the order of the requests. Tests that check a second
    // request clear it in between.
    QList<QUrl> m_opened;
};

// The class is declared with Q_OBJECT inside a .cpp file, so the code that moc generates for it
// has to be included here, after the full class definition.
LUMORA_GUI_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
