/*
 * Drives the disc wizard's window as a user would, with clicks on named child widgets, and checks
 * captions, grids, status texts and the files written. A run passes through choosing orders, the
 * drive, the check of the disc and the writing; orders given on the command line skip the first
 * step, and saving an image leads from the drive step straight to writing. Drives are stdio:
 * files, so no recorder is needed. A click that opens a modal dialog does not return until the
 * dialog is closed, so a ModalAnswer must be set up before it. Long writes are awaited by polling
 * the labels and buttons.
 */
#include "wizard/DiscWizard.h"

#include "DamagedOrderFolder.h"
#include "DiscOrderFixture.h"
#include "DiscReadBack.h"
#include "GridTouch.h"
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ScreenChecker.h"
#include "TmpfsMount.h"

#include "config/Language.h"
#include "grid/Grid.h"
#include "order/OrderList.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Serve both as order ids and as the names of the folders the fixture creates, so a folder's path
// can be built from the id alone.
const QString FirstId = QStringLiteral("ABC-DEFG-HJK");
const QString SecondId = QStringLiteral("MNP-QRST-VWX");

// Reads the shipped file from the source tree, so the Hungarian texts expected below are the ones
// in hungarian.lang. Tests keep the returned object in a local declared before the wizard, so it
// outlives the window that uses it.
Language hungarian()
{
    Language language;
    language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang"));
    return language;
}

// Finds a descendant at any depth by object name and type. A wrong name or a wrong type both give
// null, which ends the whole test program through qFatal, so callers may use the result without a
// check.
template <class T> T* child(QWidget& wizard, const char* name)
{
    T* found = wizard.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QString labelText(QWidget& wizard, const char* name)
{
    return child<QLabel>(wizard, name)->text();
}

// Returns only after the handlers of the click have run. If one of them opens a modal dialog, that
// includes the whole life of the dialog.
void click(QWidget& wizard, const char* name)
{
    QTest::mouseClick(child<GradientButton>(wizard, name), Qt::LeftButton);
}

// Saves what the window shows when LUMORA_SCREENSHOT_DIR names a folder.
void shot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Lets pending layout and paint events run first; without this the picture could show the
    // state before the last click.
    QCoreApplication::processEvents();
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Clicks `button` of the next message box, after a screenshot of it.
ModalAnswer* answer(const QString& button, const QString& shotName)
{
    // The caller owns the returned object and keeps it in a unique_ptr until the click is done.
    // Both strings are captured by value because the function runs later, after the references
    // passed to answer() may have become invalid.
    return new ModalAnswer([button, shotName](QWidget* dialog) {
        shot(dialog, shotName);
        QTest::mouseClick(ModalAnswer::findButton(dialog, button), Qt::LeftButton);
    });
}

// Clicks "Save as disc image...", pastes `path` into the file dialog's name
// field and presses Enter, as a person saves the image. Pasting, not typing:
// each typed letter lets the dialog's completer open its pop-up, which then
// takes the keys.
void saveImageAs(QWidget& wizard, const QString& path)
{
    // Has to exist before the click on bSaveImage further down, since that click stays inside the
    // dialog until this function has closed it.
    ModalAnswer typed([path](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTest::mouseClick(name, Qt::LeftButton);
        // Selects the name the dialog proposes, so the pasted path replaces it and is not added to
        // it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(path);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        // Even pasted text can open the completer's list. While it is up it would take the Return
        // key, so it is closed first.
        if (name->completer() && name->completer()->popup()->isVisible())
            QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
        QTest::keyClick(name, Qt::Key_Return);
        // A dialog that kept its name would leave the test waiting for ever.
        if (dialog->isVisible())
            dialog->close();
    });
    click(wizard, "bSaveImage");
    // Fails if no dialog came up at all, which would otherwise show only later as a confusing
    // status text.
    QVERIFY(typed.answered());
}

// Unticks "Verify after writing" with a click on its box.
void untickVerify(QWidget& wizard)
{
    // A click toggles the box, so the state is checked before and after: a box that began unticked
    // would end up ticked.
    auto* verify = child<GradientCheckBox>(wizard, "cbVerify");
    QVERIFY(verify->isChecked());
    // QTest clicks the centre of a widget unless told otherwise. Six pixels from the left edge, at
    // half height, the click lands on the box itself.
    QTest::mouseClick(verify, Qt::LeftButton, {}, QPoint(6, verify->height() / 2));
    QVERIFY(!verify->isChecked());
}

// An empty drive means a computer without a recorder: the list of drives is left as it is and the
// scan is off. With the scan off, a real drive in the machine running the tests can neither appear
// in the list nor be written to.
DiscWizard::Start startWith(const QStringList& arguments, const QString& drive, const QString& dataDir = {})
{
    DiscWizard::Start start;
    start.arguments = arguments;
    if (!drive.isEmpty())
        start.drives = { drive };
    start.scanDrives = false;
    start.dataDir = dataDir;
    return start;
}
}

class tst_DiscWizard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersComeFromThePackedList()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), FirstId, 100);
        const QString second = DiscOrderFixture::make(dir.path(), SecondId, 100);
        OrderList list(dir.filePath(QStringLiteral("orders.list")));
        QVERIFY(list.setTitle(OrderList::Packed, first, QStringLiteral("Nyaralás [") + FirstId + QLatin1Char(']')));
        // This folder does not exist, so the entry is left out of the grid. Together with the one
        // under Uploaded, which is not read either, that makes four list entries but only two
        // rows.
        QVERIFY(list.setTitle(OrderList::Packed, dir.filePath(QStringLiteral("gone")), QStringLiteral("gone")));
        QVERIFY(list.setTitle(OrderList::Packed, second, SecondId));
        QVERIFY(list.setTitle(OrderList::Uploaded, dir.filePath(QStringLiteral("sent")), QStringLiteral("sent")));
        // A default Language without a loaded file gives the English texts.
        const Language english;
        DiscWizard wizard(english, startWith({}, QString(), dir.path()));
        wizard.show();
        QCOMPARE(wizard.step(), DiscWizard::Step::SelectOrders);
        // The first caption is Hungarian even with the English language. The English text appears
        // when the step is entered again, as the last comparison of this test shows.
        QCOMPARE(wizard.captionText(), QStringLiteral("Válassza ki a megrendeléseket:"));
        Grid* orders = child<Grid>(wizard, "ngOrders");
        Grid* toDisc = child<Grid>(wizard, "ngToCD");
        QCOMPARE(orders->rowCount(), 2);
        // Columns come first in cellText: 0 is the title, 1 the folder and 2 the id. The title
        // contains the id in brackets, but the third column shows the bare id.
        QCOMPARE(orders->cellText(0, 0), QStringLiteral("Nyaralás [") + FirstId + QLatin1Char(']'));
        QCOMPARE(orders->cellText(1, 0), first);
        QCOMPARE(orders->cellText(2, 0), FirstId);
        QVERIFY(!child<GradientButton>(wizard, "bStartWizard")->isEnabled());
        QVERIFY(!child<GradientButton>(wizard, "bDelOne")->isEnabled());
        shot(&wizard, QStringLiteral("en-1-orders"));

        click(wizard, "bAddOne");   // nothing selected: nothing moves
        QCOMPARE(toDisc->rowCount(), 0);
        orders->setSelectedRow(1);
        click(wizard, "bAddOne");
        QCOMPARE(toDisc->rowCount(), 1);
        QCOMPARE(toDisc->cellText(2, 0), SecondId);
        QVERIFY(child<GradientButton>(wizard, "bStartWizard")->isEnabled());
        // One order was moved before, so this adds the remaining one to it. The left grid is then
        // empty, and the buttons that would move from it must be disabled.
        click(wizard, "bAddAll");
        QCOMPARE(orders->rowCount(), 0);
        QCOMPARE(toDisc->rowCount(), 2);
        QVERIFY(!child<GradientButton>(wizard, "bAddOne")->isEnabled());
        QVERIFY(!child<GradientButton>(wizard, "bAddAll")->isEnabled());
        click(wizard, "bDelAll");
        QCOMPARE(toDisc->rowCount(), 0);
        QCOMPARE(orders->rowCount(), 2);
        orders->setSelectedRow(0);
        // The signal is emitted directly instead of simulating two clicks. Its effect is that of
        // bAddOne for the row: the order moves to the disc grid.
        Q_EMIT orders->cellDoubleClicked(0, 0);
        QCOMPARE(toDisc->rowCount(), 1);
        click(wizard, "bAddAll");
        // false sorts downwards, so "Nyaralás [...]" comes ahead of "MNP-...". The id column has
        // to move along with the title, or the wrong order would be written.
        toDisc->sortByColumn(0, false);
        QCOMPARE(toDisc->cellText(2, 0), FirstId);   // "Nyaralás [...]" after "MNP-..."
        QCOMPARE(toDisc->cellText(2, 1), SecondId);
        shot(&wizard, QStringLiteral("en-2-orders-moved"));

        click(wizard, "bStartWizard");
        QCOMPARE(wizard.step(), DiscWizard::Step::Drive);
        QCOMPARE(wizard.captionText(), QStringLiteral("Select drive!"));
        QVERIFY(!child<QWidget>(wizard, "pBottomMain")->isVisible());
        QVERIFY(!child<GradientButton>(wizard, "bNext")->isEnabled());   // no recorder
        shot(&wizard, QStringLiteral("en-3-no-recorder"));
        // This is the way back from the drive step. As the orders came from the list, it leads to
        // their selection; with orders from the command line it ends the program instead.
        click(wizard, "bCancel");
        QCOMPARE(wizard.step(), DiscWizard::Step::SelectOrders);
        QCOMPARE(wizard.captionText(), QStringLiteral("Please select orders:"));
    }

    // The pointer resting over the empty area of either order grid asks
    // for a tool tip of no row: nothing shows and the wizard stays.
    void restingOverTheEmptyGridsShowsNothing()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), FirstId, 100);
        OrderList list(dir.filePath(QStringLiteral("orders.list")));
        QVERIFY(list.setTitle(OrderList::Packed, first, FirstId));
        const Language language = hungarian();
        DiscWizard wizard(language, startWith({}, QString(), dir.path()));
        wizard.show();
        // The left grid has one row with empty space below it and the right grid has none, so both
        // a partly filled and an entirely empty grid are covered. The count must be above 0, or
        // the pointer never rested anywhere and nothing was tested.
        for (const char* name : {"ngOrders", "ngToCD"})
            QVERIFY2(GridTouch::restOverEmptyArea(*child<Grid>(wizard, name)) > 0, name);
        QVERIFY(wizard.isVisible());
        QCOMPARE(child<Grid>(wizard, "ngOrders")->rowCount(), 1);
    }

    // `count` says how many of three fixed arguments are passed. An order needs a folder and an
    // id, so a single argument is not enough and the wizard starts with the selection.
    void commandLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withOrder");
        QTest::newRow("one argument counts as none") << 1 << false;
        QTest::newRow("folder and id") << 2 << true;
        QTest::newRow("a third argument is ignored") << 3 << true;
    }

    void commandLine()
    {
        QFETCH(int, count);
        QFETCH(bool, withOrder);
        // mid(0, count) keeps the first arguments: 1 gives just the folder, 2 the folder and the
        // id, 3 all of them.
        const QStringList arguments = QStringList({ QStringLiteral("/orders/x"), FirstId, QStringLiteral("more") }).mid(0, count);
        const Language english;
        DiscWizard wizard(english, startWith(arguments, QStringLiteral("stdio:/dev/null")));
        wizard.show();
        // The folder /orders/x need not exist, because showing the drive step does not look into
        // it.
        QCOMPARE(wizard.step(), withOrder ? DiscWizard::Step::Drive : DiscWizard::Step::SelectOrders);
        if (!withOrder) {
            QCOMPARE(wizard.windowTitle(), QStringLiteral("Lumora - CDBurner v1.0"));
            return;
        }
        // The window title joins folder and id with an asterisk, where a start without an order
        // shows the program's name.
        QCOMPARE(wizard.windowTitle(), QStringLiteral("/orders/x*") + FirstId);
        Grid* toDisc = child<Grid>(wizard, "ngToCD");
        QCOMPARE(toDisc->rowCount(), 1);
        // An order from the command line has no entry in orders.list and so no title of its own;
        // this fixed text takes the title's place.
        QCOMPARE(toDisc->cellText(0, 0), QStringLiteral("from lumora"));
        QVERIFY(child<GradientButton>(wizard, "bNext")->isEnabled());
        // The spy has to be in place before the click, since finished is emitted while the click
        // is handled.
        QSignalSpy finished(&wizard, &DiscWizard::finished);
        click(wizard, "bCancel");   // "Back" ends the program
        QCOMPARE(finished.size(), 1);
        QVERIFY(!wizard.isVisible());
    }

    void burnsTwoOrdersInHungarian()
    {
        QTemporaryDir dir;
        DiscOrderFixture::make(dir.path(), FirstId, 200000);
        DiscOrderFixture::make(dir.path(), SecondId, 50000);
        OrderList list(dir.filePath(QStringLiteral("orders.list")));
        list.setTitle(OrderList::Packed, dir.filePath(FirstId), FirstId);
        list.setTitle(OrderList::Packed, dir.filePath(SecondId), SecondId);
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        const Language language = hungarian();
        DiscWizard wizard(language, startWith({}, QStringLiteral("stdio:") + image, dir.path()));
        wizard.show();
        QCOMPARE(child<GradientButton>(wizard, "bStartWizard")->text(), QStringLiteral("Írás"));
        shot(&wizard, QStringLiteral("hu-1-orders"));
        click(wizard, "bAddAll");
        shot(&wizard, QStringLiteral("hu-2-orders-moved"));
        click(wizard, "bStartWizard");
        QCOMPARE(wizard.captionText(), QStringLiteral("Válasszon meghajtót!"));
        // Only the drive handed to startWith is listed, as the scan is off.
        QCOMPARE(child<QListWidget>(wizard, "lvDrives")->count(), 1);
        shot(&wizard, QStringLiteral("hu-3-drive"));

        // The check of the disc runs within this click, so its outcome can be compared right away
        // without waiting.
        click(wizard, "bNext");
        QCOMPARE(wizard.step(), DiscWizard::Step::Check);
        QCOMPARE(wizard.captionText(), QStringLiteral("Lemez ellenőrzése"));
        Grid* checks = child<Grid>(wizard, "ngStep2");
        // Row 0 names the chosen drive: the address it was opened with, then the name the emulated
        // drive reports for itself.
        QCOMPARE(checks->cellText(1, 0), QStringLiteral("Kiválasztott CD-író :stdio:") + image + QStringLiteral(" - YOYODYNE WARP DRIVE"));
        // Image 2 in the first column marks a check that passed; a stopped one shows image 3, as
        // in noMediumAsksForADisc.
        QCOMPARE(checks->cellImage(0, 1), 2);
        QCOMPARE(labelText(wizard, "stStep2"), QStringLiteral("Az írás indításához kattintson az „Írás” gombra."));
        QVERIFY(child<GradientButton>(wizard, "bBurn")->isEnabled());
        QVERIFY(!child<GradientCheckBox>(wizard, "cbEjectCD")->isChecked());
        QVERIFY(child<GradientCheckBox>(wizard, "cbVerify")->isChecked());
        shot(&wizard, QStringLiteral("hu-4-check"));

        click(wizard, "bBurn");
        // The step changes within the click while the writing has only begun. What depends on its
        // end has to be polled, which also keeps the event loop running for the write.
        QCOMPARE(wizard.step(), DiscWizard::Step::Writing);
        QCOMPARE(wizard.captionText(), QStringLiteral("Adatok írása CD-re..."));
        QTRY_VERIFY_WITH_TIMEOUT(child<GradientButton>(wizard, "bFinish")->isEnabled(), 60000);
        QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("Az írás sikeresen befejeződött!"));
        const QString info = labelText(wizard, "BurningInfo");
        // Compared at both ends only, because the drive's address in between contains the path of
        // the temporary directory, which differs from run to run.
        QVERIFY2(info.startsWith(QStringLiteral("CD írása...\nEszköz :stdio:")), qPrintable(info));
        QVERIFY2(info.endsWith(QStringLiteral("\nAdatmennyiség: ") + QString::number(wizard.totalBytes()) + QStringLiteral(" byte")),
                 qPrintable(info));
        auto* gauge = child<QProgressBar>(wizard, "gprogress");
        // The bar must stand at its end after a successful write. A total that counts other bytes
        // than the progress does would leave it short.
        QCOMPARE(gauge->value(), gauge->maximum());
        shot(&wizard, QStringLiteral("hu-5-written"));

        QCOMPARE(DiscReadBack::extract(image, dir.filePath(QStringLiteral("out")), true),
                 DiscOrderFixture::discFiles({ FirstId, SecondId }));
        QSignalSpy finished(&wizard, &DiscWizard::finished);
        click(wizard, "bFinish");
        QCOMPARE(finished.size(), 1);
    }

    // The second order goes onto a disc that holds the first one: the check
    // passes and the written disc holds both.
    void secondOrderKeepsTheFirstOnTheDisc()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), FirstId, 5000);
        const QString second = DiscOrderFixture::make(dir.path(), SecondId, 150000);
        const QString drive = QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.iso"));
        const Language language = hungarian();
        // Each pass builds a new wizard, like starting the program once per order. The first one
        // is destroyed at the end of its pass, before the second opens the same image file.
        for (const auto& [folder, id] : { std::pair(first, FirstId), std::pair(second, SecondId) }) {
            DiscWizard wizard(language, startWith({ folder, id }, drive));
            wizard.show();
            // No ModalAnswer is prepared, because a disc that still has room must pass without a
            // question. An unexpected message box would hold the test here.
            click(wizard, "bNext");
            QVERIFY(child<GradientButton>(wizard, "bBurn")->isEnabled());
            QCOMPARE(labelText(wizard, "stStep2"), QStringLiteral("Az írás indításához kattintson az „Írás” gombra."));
            click(wizard, "bBurn");
            QTRY_VERIFY_WITH_TIMEOUT(child<GradientButton>(wizard, "bFinish")->isEnabled(), 60000);
            QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("Az írás sikeresen befejeződött!"));
        }
        const QString out = dir.filePath(QStringLiteral("out"));
        // mid(6) cuts off the six characters of "stdio:" and leaves the path of the image file.
        const QStringList files = DiscReadBack::extract(drive.mid(6), out, true);
        QCOMPARE(files, DiscOrderFixture::discFiles({ FirstId, SecondId }));
        for (const QString& file : files)
            QVERIFY2(DiscReadBack::sameBytes(dir.filePath(file), QDir(out).filePath(file)), qPrintable(file));
    }

    // A stopped write on a medium that already holds orders leaves them
    // there, and the window says so rather than calling the disc unusable.
    void cancelledSecondWriteKeepsTheFirstOrder()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), FirstId, 5000);
        // 1 GiB, so the write is still going on when the stop button is pressed. A small order
        // could be finished by then, and nothing would be cancelled.
        const QString second = DiscOrderFixture::make(dir.path(), SecondId, qint64(1) << 30, true);
        const QString drive = QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.iso"));
        const Language language = hungarian();
        {
            // The block ends this wizard's life before the next one opens the same drive. The
            // write inside puts the first order on the disc, on which the text expected after the
            // cancel depends.
            DiscWizard wizard(language, startWith({ first, FirstId }, drive));
            wizard.show();
            click(wizard, "bNext");
            click(wizard, "bBurn");
            QTRY_VERIFY_WITH_TIMEOUT(child<GradientButton>(wizard, "bFinish")->isEnabled(), 60000);
        }
        DiscWizard wizard(language, startWith({ second, SecondId }, drive));
        wizard.show();
        click(wizard, "bNext");
        untickVerify(wizard);
        click(wizard, "bBurn");
        // Waits until the status line reports the writing of the track. Stopping earlier would
        // test a cancel before any data went to the disc.
        QTRY_VERIFY_WITH_TIMEOUT(labelText(wizard, "lStatusLine").startsWith(QStringLiteral("Sáv (1/1) írás")), 30000);
        QTest::mouseClick(child<GradientButton>(wizard, "bStop"), Qt::LeftButton);
        // The text differs from the one after a cancelled first write, which calls the disc
        // unusable. Here orders were on the medium before, and the user must learn that they are
        // still there.
        QTRY_COMPARE_WITH_TIMEOUT(labelText(wizard, "lStatusLine"),
                                  QStringLiteral("Az írás megszakadt. A korábban írt megrendelések megmaradtak a lemezen."),
                                  30000);
        const QString out = dir.filePath(QStringLiteral("out"));
        const QStringList files = DiscReadBack::extract(drive.mid(6), out, true);
        // Reads the image to confirm what the window said: only the first order's files are found,
        // and nothing of the stopped one.
        QCOMPARE(files, DiscOrderFixture::discFiles({ FirstId }));
    }

    void noMediumAsksForADisc()
    {
        const Language language = hungarian();
        // stdio: without a path opens as a recorder that holds no disc. The order's folder is made
        // up, as the missing disc stops the check before anything is written.
        DiscWizard wizard(language, startWith({ QStringLiteral("/orders/x"), FirstId }, QStringLiteral("stdio:")));
        wizard.show();
        // Made before the click on bNext, which returns only when the message box has been
        // answered. The Hungarian label "Mégse" refuses to insert a disc.
        std::unique_ptr<ModalAnswer> insert(answer(QStringLiteral("Mégse"), QStringLiteral("hu-6-insert-disc")));
        click(wizard, "bNext");
        QVERIFY(insert->answered());
        QCOMPARE(insert->title(), QStringLiteral("VexoBurner"));
        QVERIFY2(insert->texts().join(QLatin1Char('|')).contains(
                     QStringLiteral("Kérjük, helyezzen be egy CD-t. Támogatott lemezek:\n\n- üres, írható\n- nem lezárt, írható\n"
                                    "- üres, újraírható\n\nA folytatáshoz")),
                 qPrintable(insert->texts().join(QLatin1Char('|'))));
        // Image 3 marks the stopped check, where a passed one has image 2. Writing must then stay
        // disabled, so going back is the way on.
        QCOMPARE(child<Grid>(wizard, "ngStep2")->cellImage(0, 1), 3);
        QCOMPARE(labelText(wizard, "stStep2"),
                 QStringLiteral("A folyamatot a felhasználó megszakította. Kérjük, kattintson a „Vissza” gombra"));
        QVERIFY(!child<GradientButton>(wizard, "bBurn")->isEnabled());
        shot(&wizard, QStringLiteral("hu-7-check-stopped"));
        click(wizard, "bBack");
        QCOMPARE(wizard.step(), DiscWizard::Step::Drive);
    }

    void tooSmallDiscStopsTheCheck()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cd")));
        // 4 MiB stand for the whole disc, while the order's pictures alone take 6 MiB. The disc is
        // blank, so there is nothing to erase and the only way out is a larger one.
        TmpfsMount cd(dir.filePath(QStringLiteral("cd")), 4 * 1024 * 1024);
        if (!cd.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 6 * 1024 * 1024, true);
        const Language english;
        DiscWizard wizard(english, startWith({ order, FirstId }, QStringLiteral("stdio:") + cd.folder() + QStringLiteral("/disc.iso")));
        wizard.show();
        std::unique_ptr<ModalAnswer> tooSmall(answer(QStringLiteral("Mégse"), QStringLiteral("en-4-too-small")));
        click(wizard, "bNext");
        QVERIFY(tooSmall->answered());
        QVERIFY(tooSmall->texts().contains(QStringLiteral("The CD has not enough capacity. Please insert a bigger one!")));
        QCOMPARE(labelText(wizard, "stStep2"), QStringLiteral("The process is terminated by the user. Please click \"Back\""));
        // The total includes the order's other files, so it must be greater than the 6 MiB of
        // pictures.
        QVERIFY(wizard.totalBytes() > 6 * 1024 * 1024);
        QVERIFY(!child<GradientButton>(wizard, "bBurn")->isEnabled());
        // QFileInfo reports 0 for an absent file as well, so both no file and an empty one are
        // accepted; what matters is that no data was written.
        QCOMPARE(QFileInfo(cd.folder() + QStringLiteral("/disc.iso")).size(), 0);
    }

    void missingOrderFileIsReported()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 1000);
        QVERIFY(QFile::remove(order + QStringLiteral("/orders.data")));
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        const Language english;
        DiscWizard wizard(english, startWith({ order, FirstId }, QStringLiteral("stdio:") + image));
        wizard.show();
        click(wizard, "bNext");
        QVERIFY(child<GradientButton>(wizard, "bBurn")->isEnabled());   // only existing files are counted
        // Set up only after the check has passed, because the box belongs to the click on bBurn.
        // The missing file is noticed when the write starts, not when the sizes are added up.
        std::unique_ptr<ModalAnswer> missing(answer(QStringLiteral("OK"), QStringLiteral("en-5-missing-file")));
        click(wizard, "bBurn");
        QVERIFY(missing->answered());
        QVERIFY2(missing->texts().contains(QStringLiteral("An order file is missing: ") + order + QStringLiteral("/orders.data")),
                 qPrintable(missing->texts().join(QLatin1Char('|'))));
        QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("Writing failed."));
        // After a failure the wizard stays on the writing page and offers the way back, so that
        // the user can put the folder right and try again.
        QVERIFY(child<GradientButton>(wizard, "bBackWriting")->isVisible());
        QVERIFY(!QFileInfo::exists(image));
        shot(&wizard, QStringLiteral("en-6-missing-file"));
    }

    // A folder that "order verify" would refuse is named, and neither the
    // disc nor the image gets anything.
    void damagedOrderIsNotWritten_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("image");
        QTest::newRow("disc, wrong MD5") << QStringLiteral("md5") << false;
        QTest::newRow("disc, truncated pictures.data") << QStringLiteral("truncated") << false;
        QTest::newRow("image, wrong MD5") << QStringLiteral("md5") << true;
    }

    void damagedOrderIsNotWritten()
    {
        QFETCH(QString, damage);
        QFETCH(bool, image);
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 20000);
        // The fixture makes an intact folder first, and this spoils one thing in it, so the
        // refusal can only come from that damage.
        QVERIFY(DamagedOrderFolder::damage(order, damage));
        const QString target = dir.filePath(QStringLiteral("disc.iso"));
        const Language language = hungarian();
        // Saving an image needs no recorder, so those rows start without a drive.
        DiscWizard wizard(language, startWith({ order, FirstId }, image ? QString() : QStringLiteral("stdio:") + target));
        wizard.show();
        std::unique_ptr<ModalAnswer> refused(answer(QStringLiteral("OK"), QStringLiteral("hu-13-damaged-order")));
        // Both ways must end in the same message box, which is why the answer is prepared once,
        // ahead of the branch.
        if (image) {
            // The name the file dialog returns (the dialog is the platform's).
            wizard.saveImage(target);
        } else {
            click(wizard, "bNext");
            // The disc check looks at sizes and free space only, so a damaged order still passes
            // it and is refused when the write begins.
            QVERIFY(child<GradientButton>(wizard, "bBurn")->isEnabled());
            click(wizard, "bBurn");
        }
        QVERIFY(refused->answered());
        QVERIFY2(refused->texts().contains(QStringLiteral("A megrendelés mappája sérült, ezért a program semmit sem írt ki: ") + order),
                 qPrintable(refused->texts().join(QLatin1Char('|'))));
        QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("Az írás nem sikerült."));
        QVERIFY(child<GradientButton>(wizard, "bBackWriting")->isVisible());
        // Size 0 also stands for a file that does not exist, which lets one comparison serve both
        // the disc and the image.
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    void cancelWhileWritingLeavesTheWizardUsable()
    {
        QTemporaryDir dir;
        // 1 GiB keeps the first write running until the stop button is clicked. The same order is
        // written in full further down, hence the longer limit of 120 seconds there.
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, qint64(1) << 30, true);
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        const Language language = hungarian();
        DiscWizard wizard(language, startWith({ order, FirstId }, QStringLiteral("stdio:") + image));
        wizard.show();
        click(wizard, "bNext");
        untickVerify(wizard);
        click(wizard, "bBurn");
        auto* stop = child<GradientButton>(wizard, "bStop");
        QCOMPARE(stop->text(), QStringLiteral("Mégse"));
        // The click on bStop must come after the track has begun, since only then has the disc
        // been touched and the text about an unusable disc applies.
        QTRY_VERIFY_WITH_TIMEOUT(labelText(wizard, "lStatusLine").startsWith(QStringLiteral("Sáv (1/1) írás")), 30000);
        shot(&wizard, QStringLiteral("hu-8-writing"));
        QTest::mouseClick(stop, Qt::LeftButton);
        // Cancelling is not immediate, so the final text is polled. No order was on this medium
        // before, so nothing on it is worth keeping.
        QTRY_COMPARE_WITH_TIMEOUT(labelText(wizard, "lStatusLine"), QStringLiteral("Az írás megszakadt. A lemez használhatatlan."), 30000);
        shot(&wizard, QStringLiteral("hu-9-cancelled"));

        // Going back happens one step at a time, from writing to the check and from there to the
        // drives. The next click on bNext then opens the drive again and repeats the check, which
        // must accept the medium despite the cancelled write.
        click(wizard, "bBackWriting");
        QCOMPARE(wizard.step(), DiscWizard::Step::Check);
        QCOMPARE(wizard.captionText(), QStringLiteral("Lemez ellenőrzése"));
        click(wizard, "bBack");
        QCOMPARE(wizard.captionText(), QStringLiteral("Válasszon meghajtót!"));
        click(wizard, "bNext");
        QVERIFY(child<GradientButton>(wizard, "bBurn")->isEnabled());
        click(wizard, "bBurn");
        // bStop has to be gone as well, so the wait cannot end on an enabled bFinish while the
        // second write is still running.
        QTRY_VERIFY_WITH_TIMEOUT(child<GradientButton>(wizard, "bFinish")->isEnabled() && !child<GradientButton>(wizard, "bStop")->isVisible(), 120000);
        QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("Az írás sikeresen befejeződött!"));
    }

    // The folder chosen for the disc image cannot take it.
    void imageTooLargeForTheFolderSaysWhy()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stick")));
        // 1 MiB of space against 3 MiB of pictures, so the refusal must come before any byte is
        // written.
        TmpfsMount stick(dir.filePath(QStringLiteral("stick")), 1024 * 1024);
        if (!stick.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 3 * 1024 * 1024, true);
        const Language language = hungarian();
        DiscWizard wizard(language, startWith({ order, FirstId }, QString()));
        wizard.show();
        const QString image = stick.folder() + QStringLiteral("/orders.iso");
        saveImageAs(wizard, image);
        QCOMPARE(wizard.step(), DiscWizard::Step::Writing);
        // Read without waiting, because the refusal comes back while the dialog's click is still
        // being handled. The numbers in the text depend on the image size and the file system, so
        // only the words around them are compared.
        const QString status = labelText(wizard, "lStatusLine");
        QVERIFY2(status.startsWith(QStringLiteral("Nincs elég szabad hely a lemezkép számára: ")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral(" bájt szükséges, de csak ")), qPrintable(status));
        QVERIFY(!QFileInfo::exists(image));
        shot(&wizard, QStringLiteral("hu-12-image-no-space"));
        click(wizard, "bBackWriting");
        // Back leads to the drive step and not to the disc check, because an image is started from
        // there and no disc was ever checked.
        QCOMPARE(wizard.step(), DiscWizard::Step::Drive);
        QCOMPARE(wizard.captionText(), QStringLiteral("Válasszon meghajtót!"));
    }

    // The disc image's file dialog is Qt's own and speaks the wizard's
    // language, whatever language the screen spoke before.
    void imageDialogSpeaksTheWizardsLanguage_data()
    {
        QTest::addColumn<bool>("inHungarian");
        QTest::addColumn<QString>("cancel");
        // The rows run in this order within one process, and that is the point: each one meets the
        // translation left by the row before. The third has the same data as the first but follows
        // an English dialog, so moving or removing a row changes what is tested.
        QTest::newRow("Hungarian") << true << QStringLiteral("Mégse");
        QTest::newRow("English after Hungarian") << false << QStringLiteral("Cancel");
        QTest::newRow("Hungarian after English") << true << QStringLiteral("Mégse");
    }
    void imageDialogSpeaksTheWizardsLanguage()
    {
        QFETCH(bool, inHungarian);
        QFETCH(QString, cancel);
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 30000);
        const Language language = inHungarian ? hungarian() : Language();
        DiscWizard wizard(language, startWith({ order, FirstId }, QString()));
        wizard.show();
        QStringList shown;
        // The texts have to be collected while the dialog is open, as it may be gone once the
        // click returns.
        ModalAnswer answer([&shown, cancel](QWidget* dialog) {
            shown = ScreenChecker::shownTexts(dialog);
            QAbstractButton* button = ModalAnswer::findButton(dialog, cancel);
            // A dialog in the wrong language has no button with this label. It is closed anyway so
            // that the test does not hang, and the comparison of the shown texts then fails with
            // the list of what was there.
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                dialog->close();
        });
        click(wizard, "bSaveImage");
        QVERIFY(answer.answered());
        QVERIFY2(shown.contains(cancel), qPrintable(shown.join(u'|')));
        const ScreenChecker checker(inHungarian ? ScreenChecker::Screen::Hungarian : ScreenChecker::Screen::English);
        // A correct cancel button alone is not enough: any other text of the dialog could still be
        // in the wrong language.
        for (const QString& text : shown)
            QVERIFY2(!checker.isForeign(text), qPrintable(text));
    }

    void savesADiscImageWithoutARecorder()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), FirstId, 30000);
        const Language language = hungarian();
        DiscWizard wizard(language, startWith({ order, FirstId }, QString()));
        wizard.show();
        // Without a recorder the step still opens, says that none was found and blocks bNext, but
        // saving an image stays possible.
        QCOMPARE(child<QListWidget>(wizard, "lvDrives")->count(), 0);
        QVERIFY(!child<GradientButton>(wizard, "bNext")->isEnabled());
        QVERIFY(labelText(wizard, "stStep1").startsWith(QStringLiteral("Nem található CD/DVD-író.")));
        QVERIFY(child<GradientButton>(wizard, "bSaveImage")->isEnabled());
        shot(&wizard, QStringLiteral("hu-10-no-recorder"));
        const QString image = dir.filePath(QStringLiteral("orders.iso"));
        saveImageAs(wizard, image);
        // The image is written in the event loop after the dialog has closed, so the end is polled
        // as it is for a disc.
        QTRY_VERIFY_WITH_TIMEOUT(child<GradientButton>(wizard, "bFinish")->isEnabled(), 60000);
        QCOMPARE(labelText(wizard, "lStatusLine"), QStringLiteral("A lemezkép elkészült: ") + image);
        shot(&wizard, QStringLiteral("hu-11-image-saved"));
        // Saving from the wizard has to give the same files as writing to a disc, so the result is
        // read back with the same helper.
        QCOMPARE(DiscReadBack::extract(image, dir.filePath(QStringLiteral("out")), true), DiscOrderFixture::discFiles({ FirstId }));
    }
};

LUMORA_GUI_TEST_MAIN(tst_DiscWizard)
#include "tst_DiscWizard.moc"
