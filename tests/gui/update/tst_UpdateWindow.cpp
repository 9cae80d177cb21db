/*
 * Runs the update window against a local test server and a private program folder, both supplied
 * by UpdateLab, and checks what the user sees and what ends up on disk. A test first publishes
 * files and digests, then creates the window and either clicks the search and update buttons or
 * calls runAutomaticCheck(). The grid rows, the problem label and the button states give the
 * outcome. The click handlers finish their work before mouseClick() returns, so results are read
 * right after it; the automatic check blocks, so there a timer acts on the window from inside the
 * call.
 */
#include "update/UpdateWindow.h"

#include "GuiTestMain.h"
#include "UpdateLab.h"
#include "TmpfsMount.h"
#include "UploadFixture.h"
#include "grid/Grid.h"
#include "uikit/GradientButton.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <optional>

class tst_UpdateWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void window();
    void searchWithPriceListCurrent();
    void unreachableServerOffersRetry();
    void checkBoxEditableOnlyWhereAllowed();
    void automaticNothingNew_data();
    void automaticNothingNew();
    void automaticDownloadClosesWindow();
    void keptOrderCancelsTheUpdate();
    void failedUpdateSaysWhichFileAndWhy_data();
    void failedUpdateSaysWhichFileAndWhy();
};

void tst_UpdateWindow::window()
{
    // The lab is declared before the window in these tests, so it is destroyed after it and its
    // price list, settings and language outlive the window that was given them.
    UpdateLab lab;
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);

    QCOMPARE(form.size(), QSize(441, 229));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    // There is nothing to install before a search has found something, so the update button starts
    // disabled.
    QVERIFY(!form.updateButton()->isEnabled());
    QCOMPARE(form.searchButton()->text(), QStringLiteral("Search updates"));
    QCOMPARE(form.grid()->columnCount(), 6);
    QVERIFY(!form.automaticMode());
    QCOMPARE(form.check().currentRow(), -1);
}

void tst_UpdateWindow::searchWithPriceListCurrent()
{
    UpdateLab lab;
    // Removed so that the check below proves that a search started by the user creates the folder
    // again.
    QDir(lab.appFile(QStringLiteral("UpdateTemp"))).removeRecursively();
    // Publishing the digest of the installed list makes server and program agree, which gives the
    // "up to date" row with a progress of 100.
    lab.publishInstalledPriceListDigest();
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    form.show();

    QTest::mouseClick(form.searchButton(), Qt::LeftButton);

    QVERIFY(QFileInfo(lab.appFile(QStringLiteral("UpdateTemp"))).isDir());
    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("Pricelist is up to date."));
    QCOMPARE(form.grid()->cellNumber(QStringLiteral("progress"), 0), 100.0);
    QVERIFY(!form.updateButton()->isEnabled());
    // The window must be usable again once the search is over, with the activity panel hidden. The
    // gauge value above 0 shows that it moved meanwhile.
    QVERIFY(form.isEnabled());
    QVERIFY(form.activityPanel()->isHidden());
    QVERIFY(form.activityGauge()->value() > 0);
}

void tst_UpdateWindow::unreachableServerOffersRetry()
{
    UpdateLab lab;
    const int port = UploadFixture::closedPort();
    // The list holds pointers, so the port changes in the records themselves although the loop
    // variable is const.
    for (const auto& record : lab.priceList.updates)
        record->port = port;
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    form.show();

    QTest::mouseClick(form.searchButton(), Qt::LeftButton);

    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("The price list could not be checked."));
    QCOMPARE(form.grid()->cellNumber(QStringLiteral("progress"), 0), 0.0);
    QVERIFY(!form.updateButton()->isEnabled());
    QVERIFY(form.problemLabel()->isVisible());
    QCOMPARE(form.problemLabel()->text(),
        QStringLiteral("The server 127.0.0.1:%1 refused the connection.").arg(port));
    QCOMPARE(form.searchButton()->text(), QStringLiteral("Try again"));

    // The lab answers again: the next search shows the real state.
    lab.reload();
    lab.publishInstalledPriceListDigest();
    // The same window searches again, so it has to pick up the reloaded records and drop the
    // earlier error text and button caption.
    QTest::mouseClick(form.searchButton(), Qt::LeftButton);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("Pricelist is up to date."));
    QVERIFY(form.problemLabel()->isHidden());
    QCOMPARE(form.searchButton()->text(), QStringLiteral("Search updates"));
}

void tst_UpdateWindow::checkBoxEditableOnlyWhereAllowed()
{
    UpdateLab lab;
    lab.publishInstalledPriceListDigest();
    lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    form.show();
    form.checkForUpdates();
    Grid& grid = *form.grid();
    const int check = grid.columnIndex(QStringLiteral("check"));

    QCOMPARE(grid.rowCount(), 2);
    // Row 0 is the price list, which is current and so offers nothing to select. Row 1 is the new
    // help file, which may be deselected.
    QVERIFY(!grid.canEdit(check, 0));
    QVERIFY(grid.canEdit(check, 1));
    QVERIFY(form.updateButton()->isEnabled());

    QVERIFY(grid.acceptEdit(check, 1, QStringLiteral("false")));
    // repaint() paints at once instead of in a later event loop pass, and the button is read only
    // after that. With its only selectable row deselected, it has to be disabled.
    grid.repaint();
    QVERIFY(!form.updateButton()->isEnabled());
}

void tst_UpdateWindow::automaticNothingNew_data()
{
    QTest::addColumn<bool>("tempFolder");

    QTest::newRow("price list current") << true;
    QTest::newRow("no UpdateTemp folder") << false;
}

void tst_UpdateWindow::automaticNothingNew()
{
    QFETCH(bool, tempFolder);

    UpdateLab lab;
    if (tempFolder) {
        lab.publishInstalledPriceListDigest();
    } else {
        // Everything is new, but the start-up check has nowhere to put it.
        QDir(lab.appFile(QStringLiteral("UpdateTemp"))).removeRecursively();
        // A made-up digest that differs from the installed list's, so the price list would count
        // as new if the check got that far.
        lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"), QByteArray(32, 'f'));
        lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
    }
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    bool shown = false;
    QTimer poll;
    // The timer runs whenever the check processes events. It notes the visible window before
    // closing it, since close() hides it, and the closing keeps a window that appears by mistake
    // from blocking the test.
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        shown = shown || form.isVisible();
        form.close();
    });
    poll.start(10);

    QCOMPARE(form.runAutomaticCheck(), false);
    QVERIFY(form.automaticMode());
    QCOMPARE(form.check().updateMask(), 0);
    QVERIFY(!shown);
    // A missing UpdateTemp must still be missing afterwards: the automatic check does not create
    // it, unlike the search button.
    QCOMPARE(QFileInfo::exists(lab.appFile(QStringLiteral("UpdateTemp"))), tempFolder);
}

void tst_UpdateWindow::automaticDownloadClosesWindow()
{
    UpdateLab lab;
    lab.publishInstalledPriceListDigest();
    lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    int reloads = 0;
    QObject::connect(&form, &UpdateWindow::catalogueReloadRequested, [&reloads] { ++reloads; });
    // The check processes events before the window shows: act once it does.
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        // A click on a disabled window would be lost, so the timer keeps waiting until the window
        // is both visible and enabled.
        if (!form.isVisible() || !form.isEnabled())
            return;
        // Stopped before the click, because a further tick while the update processes events would
        // click a second time.
        poll.stop();
        shown = true;
        QTest::mouseClick(form.updateButton(), Qt::LeftButton);
    });
    poll.start(10);

    // Returns only after the window has closed, so the download, the installation and the reload
    // request can all be checked directly below.
    QVERIFY(form.runAutomaticCheck());

    QVERIFY(shown);
    // Nothing in the test closes the window; after a successful update in automatic mode it does
    // so itself.
    QVERIFY(!form.isVisible());
    QCOMPARE(TestSupport::readFile(lab.appFile(QStringLiteral("lumora.chm"))), QByteArray("new help"));
    QCOMPARE(reloads, 1);
    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("Update is ok!"));
}

// The save question of the order step was cancelled: the window says the
// update was cancelled, and nothing is downloaded, installed or reloaded.
void tst_UpdateWindow::keptOrderCancelsTheUpdate()
{
    UpdateLab lab;
    lab.publishInstalledPriceListDigest();
    lab.publishWithDigest(QStringLiteral("/lumora/lumora.chm"), "new help");
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    int asked = 0;
    // Returning false stands for the user keeping the open order, which must stop the update
    // before any download.
    form.onNewOrder = [&asked] {
        ++asked;
        return false;
    };
    int reloads = 0;
    QObject::connect(&form, &UpdateWindow::catalogueReloadRequested, [&reloads] { ++reloads; });
    form.show();
    QTest::mouseClick(form.searchButton(), Qt::LeftButton);
    QVERIFY(form.updateButton()->isEnabled());

    QTest::mouseClick(form.updateButton(), Qt::LeftButton);

    QCOMPARE(asked, 1);
    QCOMPARE(reloads, 0);
    QVERIFY(!QFileInfo::exists(lab.appFile(QStringLiteral("lumora.chm"))));
    // The file must be missing from UpdateTemp as well, which shows that the download did not
    // start, not merely that the installation was left out.
    QVERIFY(!QFileInfo::exists(lab.appFile(QStringLiteral("UpdateTemp/lumora.chm"))));
    // The result replaces the earlier list of files, so a single row remains.
    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0),
             QStringLiteral("The update was cancelled; nothing was changed."));
    QVERIFY(form.isVisible());
}

void tst_UpdateWindow::failedUpdateSaysWhichFileAndWhy_data()
{
    QTest::addColumn<qint64>("diskBytes"); // 0: no small disk
    QTest::addColumn<QString>("reason");

    QTest::newRow("random price list") << qint64(0) << QStringLiteral("a fájl nem egyezik a labor által közzétett ellenőrzőösszeggel");
    // 256 << 10 is 262144 bytes. The test serves twice that, 524288 bytes, so the download cannot
    // fit on the disk.
    QTest::newRow("full disk") << qint64(256 << 10) << QStringLiteral("Megtelt a lemez: nincs hely annak, amit a kiszolgáló (%1) küld");
}

// The lab serves a price list that must not be installed: the window says
// the update failed, names the file and the reason in Hungarian, and the
// program folder is byte for byte as the check left it.
void tst_UpdateWindow::failedUpdateSaysWhichFileAndWhy()
{
    QFETCH(qint64, diskBytes);
    QFETCH(QString, reason);

    UpdateLab lab;
    // The window receives the language on construction, so the translation is loaded before that.
    QVERIFY(lab.language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
    std::optional<TmpfsMount> disk;
    QByteArray served(diskBytes > 0 ? 2 * diskBytes : 2000, 'x');
    if (diskBytes > 0) {
        // Only UpdateTemp becomes the small disk; the rest of the program folder keeps its normal
        // space.
        disk.emplace(lab.appFile(QStringLiteral("UpdateTemp")), diskBytes);
        if (!disk->isMounted())
            QSKIP("mounting a small tmpfs needs root");
        // The digest matches the served bytes, so lack of space is the only cause of failure in
        // this row.
        lab.publishWithDigest(QStringLiteral("/lumora/lumora.zq3"), served);
    } else {
        lab.publish(QStringLiteral("/lumora/lumora.zq3"), served);
        // The digest belongs to other content, so the download completes and is then refused.
        lab.publish(QStringLiteral("/lumora/lumora.zq3.md5"), md5Line("another file"));
    }
    UpdateWindow form(lab.appDir.path(), lab.priceList, lab.settings, lab.language);
    int reloads = 0;
    QObject::connect(&form, &UpdateWindow::catalogueReloadRequested, [&reloads] { ++reloads; });
    form.show();
    QTest::mouseClick(form.searchButton(), Qt::LeftButton);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("Új árlista érhető el! Letöltése ajánlott"));
    // Taken after the search, which may itself write to the folder, so the comparison at the end
    // covers the update alone.
    const QMap<QString, QByteArray> before = folderBytes(lab.appDir.path());

    QTest::mouseClick(form.updateButton(), Qt::LeftButton);

    QCOMPARE(form.grid()->rowCount(), 1);
    QCOMPARE(form.grid()->cellText(QStringLiteral("caption"), 0), QStringLiteral("Sikertelen frissítés, nincs változás."));
    QVERIFY(form.problemLabel()->isVisible());
    const QString address = QStringLiteral("127.0.0.1:%1").arg(lab.server.port());
    // The label holds the file name, the reason and a full stop. Only the disk row has a %1 for
    // the server address; arg() leaves the other text unchanged.
    QCOMPARE(form.problemLabel()->text(), QStringLiteral("lumora.zq3: ") + reason.arg(address) + QLatin1Char('.'));
    QCOMPARE(folderBytes(lab.appDir.path()), before);
    QCOMPARE(reloads, 0);
}

LUMORA_GUI_TEST_MAIN(tst_UpdateWindow)
#include "tst_UpdateWindow.moc"
