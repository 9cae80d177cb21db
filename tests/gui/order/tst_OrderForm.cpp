/*
 * Runs the order form inside a real MainWindow, from typing customer data and choosing a transport
 * to packaging the order. init() gives each run a fresh home and program folder, create() builds
 * the window on them, and addPhoto(), fillPersonal() and chooseTransport() bring an order to the
 * point where it can be sent. The confirmOrder, chooseFolder and orderDone hooks stand in for the
 * dialogs of packaging, while ModalAnswer closes the message boxes that still appear. Such an
 * answer must be set up before the action that opens the box, because that action blocks until the
 * box is closed.
 */
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "TestSupport.h"
#include "catalogue/AmountText.h"
#include "catalogue/CalendarType.h"
#include "catalogue/SerialDate.h"
#include "codes/CouponCode.h"
#include "config/IniFile.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "grid/Grid.h"
#include "order/Order.h"
#include "io/Zlib.h"
#include "order/MapPanel.h"
#include "order/OrderForm.h"
#include "order/OrdersManager.h"
#include "order/OrderList.h"
#include "order/TransportPanel.h"
#include "shell/MainWindow.h"
#include "dialogs/MessageDialog.h"
#include "upload/UploadWindow.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

using Field = OrderForm::Field;

namespace {

// done() ends the dialog with the given result, so the blocked call that opened it returns and the
// test goes on.
std::function<void(QWidget*)> answerWith(int result)
{
    return [result](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->done(result); };
}

const QString statusText = QStringLiteral("nxcStatusText");

// Reads the rows only. The line that says the order is in order stands in the grid's footer and
// has to be read with footerText().
QStringList statusLines(const OrderForm& form)
{
    QStringList lines;
    for (int row = 0; row < form.statusGrid()->rowCount(); ++row)
        lines << form.statusGrid()->cellText(statusText, row);
    return lines;
}

}

// The order form inside the real main window on the demo catalogue, in a
// temporary home of its own.
class tst_OrderForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and each of its data rows. Assigning a new
    // folder deletes the previous one, so no settings or orders carry over.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_app = m_root->filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(m_app);
        // The variables must be set before create() builds the window, so that paths derived from
        // them lie in the temporary folder and not in the real home.
        qputenv("HOME", m_root->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", m_root->filePath(QStringLiteral("home/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_root->filePath(QStringLiteral("home/.config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root->filePath(QStringLiteral("etc/xdg")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", m_root->filePath(QStringLiteral("home/Documents")).toUtf8());
    }

    void transportListOfTheDemo()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        const QList<TransportPanel*>& panels = form.transportPanels();
        QCOMPARE(panels.size(), 8);
        QCOMPARE(panels.front()->transportId(), 1);
        QCOMPARE(form.regionName()->text(), QStringLiteral("Teljes lista"));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        MapPanel* map = form.mapPanel();
        // The map is read in the background, and until it has arrived there is no region to click.
        QTRY_VERIFY(!map->isLoading());
        QCOMPARE(map->regionCount(), 20);
        // The click below needs a map that the layout has given real space.
        QVERIFY(map->height() > 50);
        QTest::mouseClick(map, Qt::LeftButton, {}, map->toPanel(map->regionById(4)->data().namePosition));
        QCOMPARE(form.regionName()->text(), QStringLiteral("Hajdú-Bihar"));
        // The list is fetched again after the click, because choosing a region changes which
        // panels there are.
        QList<qint32> ids;
        for (const TransportPanel* panel : form.transportPanels())
            ids << panel->transportId();
        // The order of the panels counts too: 2, 8, 5 is not sorted by id.
        QCOMPARE(ids, (QList<qint32> { 2, 8, 5 }));
    }

    // A damaged map of a few kB that declares 100,000 points is read off
    // the window's thread and refused: the map area says so in the
    // customer's language, and the full list of transports still works.
    void damagedMapIsRefusedAndSaidSo()
    {
        QString text = QStringLiteral("[COMMON]\nOriginalSize=10,10\n[a]\nmouseevents=1\n");
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral("1,1\n");
        // Replaces the demo map before the window exists, since the form starts reading it on its
        // own.
        TestSupport::writeFile(m_app + QStringLiteral("/hungary.map"), Zlib::deflate(text.toLatin1()));
        auto main = create();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        OrderForm& form = *main->orderForm();
        QTRY_VERIFY(!form.mapPanel()->isLoading());
        QVERIFY(form.mapError()->isVisible());
        QCOMPARE(form.mapError()->text(),
                 QStringLiteral("A szállítási térkép (hungary.map) nem olvasható. Válasszon a teljes listából!"));
        QCOMPARE(form.mapPanel()->regionCount(), 0);
        // Found by object name, so renaming the button in the form breaks this test.
        auto* fullList = form.findChild<QAbstractButton*>(QStringLiteral("bFullList"));
        QTest::mouseClick(fullList, Qt::LeftButton);
        QCOMPARE(form.regionName()->text(), QStringLiteral("Teljes lista"));
        QCOMPARE(form.transportPanels().size(), 8);
    }

    void refusedValuesAreNotStored()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        {
            // The scope ends this answer before the next one is set up.
            ModalAnswer warning(answerWith(MessageDialog::ResultOk));
            QVERIFY(!form.enterPersonal(Field::Email, QStringLiteral("a@b.c")));
            QVERIFY(warning.answered());
        }
        QVERIFY(main->order().customer().email().isEmpty());
        // Two addresses joined by a semicolon are taken, while a single letter after the last dot
        // was refused above.
        QVERIFY(form.enterPersonal(Field::Email, QStringLiteral("a@b.cd;e@f.gh")));
        QCOMPARE(main->order().customer().email(), QStringLiteral("a@b.cd;e@f.gh"));
        {
            ModalAnswer warning(answerWith(MessageDialog::ResultOk));
            QVERIFY(!form.enterPersonal(Field::ZipCode, QStringLiteral("123456")));
            QVERIFY(warning.answered());
        }
        // No ModalAnswer waits here: a wrong coupon is refused through the return value, and a
        // modal message would leave the call hanging.
        QVERIFY(!form.enterPersonal(Field::CouponCode, QStringLiteral("AAAA-AAAA-AAAA-AAAA")));
        QVERIFY(main->order().customer().couponCode().isEmpty());
    }

    // Walks the order through its states: empty, lacking a delivery address, complete, and
    // incomplete again once a bill is asked for. The button must follow each change at once,
    // without an event loop in between.
    void statusDecidesTheButton()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        QVERIFY(!form.orderButton()->isEnabled());
        QVERIFY(statusLines(form).contains(QStringLiteral("Üres megrendelés!")));
        addPhoto(*main);
        fillPersonal(form);
        form.chooseTransport(2);
        QCOMPARE(form.orderGrid()->cellText(QStringLiteral("value"), OrderForm::TransportRow),
                 QStringLiteral("Futárszolgálat házhoz szállítással"));
        // The personal address alone is not enough for a courier; the delivery address is kept
        // separately and is still empty.
        QVERIFY(statusLines(form).contains(QStringLiteral("Töltse ki a szállítási adatokat!")));
        QVERIFY(!form.orderButton()->isEnabled());
        form.findChild<QAbstractButton*>(QStringLiteral("bCopyToTransport"))->click();
        QCOMPARE(main->order().customer().transportAddress().city(), QStringLiteral("Pécs"));
        QVERIFY(form.orderButton()->isEnabled());
        QCOMPARE(form.statusGrid()->footerText(statusText), QStringLiteral("A megrendelés rendben van"));

        // Asking for a bill adds a third address to fill in, which takes the finished order back
        // to incomplete.
        form.billBox()->setChecked(true);
        QVERIFY(main->order().customer().needBill());
        QVERIFY(statusLines(form).contains(QStringLiteral("Töltse ki a számlázási adatokat!")));
        QVERIFY(!form.orderButton()->isEnabled());
    }

    void foreignLettersAreRefusedWhereTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // An empty value marks text that must be accepted.
        QTest::addColumn<QString>("named");
        // Both ø and 李 are outside windows-1250; the message is expected to name the first one.
        QTest::newRow("Danish and Chinese") << QStringLiteral("øl 李") << QStringLiteral("ø");
        QTest::newRow("Chinese") << QStringLiteral("Li 李") << QStringLiteral("李");
        QTest::newRow("Hungarian") << QStringLiteral("Kőszegi Örs") << QString();
    }

    // A letter that windows-1250 cannot hold is refused as it is typed, with
    // a message that names it; Hungarian letters are taken.
    void foreignLettersAreRefusedWhereTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        auto main = create();
        main->resize(1020, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        OrderForm& form = *main->orderForm();
        // The answer is needed in two of the three cases and has to outlive the branch that
        // creates it, hence the optional.
        std::optional<ModalAnswer> warning;
        if (!named.isEmpty())
            warning.emplace(answerWith(MessageDialog::ResultOk));
        typeIntoCell(*form.personalGrid(), int(Field::Name), typed);
        if (named.isEmpty()) {
            // The value reaches the order through the event loop, so it is polled for and not
            // compared at once.
            QTRY_COMPARE(main->order().customer().address().name(), typed);
            return;
        }
        QTRY_VERIFY(warning->answered());
        // Looks for the letter inside its quotation marks, so that the same letter elsewhere in
        // the message does not count.
        QVERIFY2(warning->texts().join(u' ').contains(QStringLiteral("„%1”").arg(named)),
                 qPrintable(warning->texts().join(u' ')));
        // Neither the order nor the cell may keep the refused text.
        QVERIFY(main->order().customer().address().name().isEmpty());
        QVERIFY(form.personalGrid()->cellText(QStringLiteral("value"), int(Field::Name)).isEmpty());
    }

    // A coupon issued to run out today is taken all day, and its bonus is
    // reported.
    void couponOnItsLastDayIsTaken()
    {
        CouponCode coupon;
        coupon.value = 12;
        // A null QTime means midnight, so the expiry is the very start of today. Comparing it with
        // the current time would call the coupon expired; it has to be compared by day.
        coupon.expiry = SerialDate::fromDateTime(QDateTime(QDate::currentDate(), QTime()));
        const QString code = makeCoupon(coupon);
        auto main = create();
        main->resize(1020, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        addPhoto(*main);
        OrderForm& form = *main->orderForm();
        typeIntoCell(*form.personalGrid(), int(Field::CouponCode), code);
        QTRY_COMPARE(main->order().customer().couponCode(), code);
        QVERIFY(statusLines(form).contains(QStringLiteral("A kupon érvényes. A kedvezmény mértéke (százalék): 12,00")));
    }

    // The pick-up fee follows the order: the transport list, the basket and
    // the order form's total say the same after the order grew.
    void pickUpFeeIsTheSameEverywhere()
    {
        auto main = create();
        main->resize(1020, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        OrderForm& form = *main->orderForm();
        Order& order = main->order();
        // The panels were built while the order was empty, so the price label is right only if it
        // is refreshed when the hundred copies come in.
        addPhoto(*main, 100);
        TransportPanel* pickUp = form.transportPanels().front();
        QCOMPARE(pickUp->transportId(), 1);
        QTest::mouseClick(pickUp, Qt::LeftButton, {}, QPoint(pickUp->width() / 2, 12));
        QCOMPARE(order.customer().transportIndex(), 1);
        const QString currency = order.priceList().currency;
        // The order's own price is the reference that the panel's label and the basket are
        // compared with.
        const QString fee = amountText(order.transportPrice(), currency);
        QCOMPARE(pickUp->findChild<QLabel*>(QStringLiteral("lPrice"))->text(), fee);
        Grid* basket = form.basketGrid();
        // The transport is expected in the last row but one of the basket.
        const int transportRow = basket->rowCount() - 2;
        QCOMPARE(basket->cellText(QStringLiteral("price"), transportRow), fee);
        // orderTotal() leaves the transport out, so the footer must be the sum of the two.
        QCOMPARE(basket->footerText(QStringLiteral("price")), amountText(order.orderTotal() + order.transportPrice(), currency));
    }

    // At the smallest window every line of the status list shows whole: the
    // coupon's bonus and the minimum price warning too.
    void statusLinesFitTheSmallestWindow()
    {
        CouponCode coupon;
        coupon.value = 12;
        // Thirty days ahead, so the coupon is valid whatever the time of day.
        coupon.expiry = SerialDate::fromDateTime(QDateTime(QDate::currentDate().addDays(30), QTime()));
        auto main = create(false);
        main->resize(1020, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        // Qt enlarges a window that is asked to be smaller than its minimum. Without this check
        // the lines could be measured in a roomier window than intended.
        QCOMPARE(main->size(), QSize(1020, 700));
        Order& order = main->order();
        addPhoto(*main);
        CalendarType* type = order.priceList().calendarTypes.front().get();
        order.addCalendar(type, type->designs.front().get(), 1);
        OrderForm& form = *main->orderForm();
        typeIntoCell(*form.personalGrid(), int(Field::CouponCode), makeCoupon(coupon));
        Grid* status = form.statusGrid();
        // The coupon is handled after the typing, so the list is polled until its lines are there.
        // Fewer than six would not put the space to the test.
        QTRY_VERIFY(statusLines(form).size() >= 6);
        QVERIFY(statusLines(form).contains(QStringLiteral("Nem éri el a minimális rendelési értéket!")));
        // Gives pending layout work time to finish, as the rectangles below come from the laid out
        // view.
        QTest::qWait(50);
        const QFontMetrics metrics(status->view()->font());
        const QRect viewport = status->view()->viewport()->rect();
        for (int row = 0; row < status->rowCount(); ++row) {
            const QString line = status->cellText(statusText, row);
            const QRect cell = status->view()->visualRect(status->model()->indexOfRow(row, 1));
            // The whole cell must lie in the viewport, so a line that needs scrolling to be seen
            // fails.
            QVERIFY2(viewport.contains(cell), qPrintable(line));
            // Six pixels are kept for the cell's margins: a text 300 pixels wide needs a cell of
            // at least 306.
            QVERIFY2(metrics.horizontalAdvance(line) + 6 <= cell.width(), qPrintable(line));
        }
    }

    // A picture file cut short decodes half grey: the status list names it.
    void damagedPictureIsNamedInTheStatusList()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        const QString whole = ModelFixture::writePicture(m_root->filePath(QStringLiteral("whole.jpg")), QSize(600, 400));
        const QByteArray bytes = TestSupport::readFile(whole);
        const QString cut = m_root->filePath(QStringLiteral("félbevágott.jpg"));
        // Keeps the first six tenths: of 50,000 bytes the first 30,000 remain, with the header
        // intact and the rest of the picture gone.
        TestSupport::writeFile(cut, bytes.left(bytes.size() * 6 / 10));
        PriceList& list = main->order().priceList();
        QVERIFY(main->order().addPhoto(whole, list.photoSizes.front().get(), true, false, 1, nullptr));
        const QString damaged = QStringLiteral("Sérült képfájl, a hiányzó része szürkén jelenne meg a nyomaton! ");
        // The undamaged picture goes in first, to show that the warning is not raised for just any
        // photo.
        for (const QString& line : statusLines(form))
            QVERIFY(!line.startsWith(damaged));
        // The damaged file is still accepted into the order; it is the status list that tells the
        // customer.
        QVERIFY(main->order().addPhoto(cut, list.photoSizes.front().get(), true, false, 1, nullptr));
        QVERIFY(statusLines(form).contains(damaged + QStringLiteral("félbevágott.jpg")));
    }

    // The first window is destroyed at the end of its scope, so the second one can know the data
    // only from disk. Both use the same home, because init() does not run in between.
    void customerDataSurviveARestart()
    {
        {
            auto main = create();
            fillPersonal(*main->orderForm());
            // An empty coupon is a valid entry, unlike a wrong one.
            QVERIFY(main->orderForm()->enterPersonal(Field::CouponCode, QString()));
        }
        auto main = create();
        QCOMPARE(main->order().customer().address().street(), QStringLiteral("Király utca 1"));
        QCOMPARE(main->orderForm()->personalGrid()->cellText(QStringLiteral("value"), int(Field::Phone)),
                 QStringLiteral("+36 72 123 4567"));
        QVERIFY(QFileInfo(main->orderForm()->orderFolder()).isDir());
    }

    void packagesIntoTheChosenFolder()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        addPhoto(*main);
        fillPersonal(form);
        form.chooseTransport(1);
        QVERIFY(form.orderButton()->isEnabled());
        // Neither of the two folder levels exists yet; packaging has to create them.
        const QString parent = m_root->filePath(QStringLiteral("orders/new"));
        int summaries = 0;
        // Counts its calls and agrees each time, so that the test can tell that the summary was
        // asked for exactly once.
        form.confirmOrder = [&summaries] { return ++summaries > 0; };
        form.chooseFolder = [&parent](const QString&, const QString&) { return parent; };
        QString doneId;
        QString doneFolder;
        // Returning false means that no upload was asked for. The id and folder are kept, as this
        // hook is where the test learns them.
        form.orderDone = [&](const QString& id, const QString& folder) {
            doneId = id;
            doneFolder = folder;
            return false;
        };
        // The new order that follows packaging first offers to save this one.
        ModalAnswer saveQuestion(answerWith(MessageDialog::ResultNo));
        // The click runs the whole packaging, hooks and question included, before it returns, so
        // the results can be checked right away.
        form.orderButton()->click();

        QVERIFY(saveQuestion.answered());
        QCOMPARE(summaries, 1);
        QCOMPARE(doneId.size(), 12);
        // The package gets a folder named after the order's id inside the chosen one.
        QCOMPARE(doneFolder, parent + QLatin1Char('/') + doneId);
        for (const char* name : { "pictures.data", "orders.data", "customer.data", "megrendeles.html" })
            QVERIFY2(QFileInfo::exists(doneFolder + QLatin1Char('/') + QLatin1String(name)), name);
        OrderList list(main->ordersListPath());
        QVERIFY(list.contains(OrderList::Packed, doneFolder));
        QVERIFY(main->order().isEmpty());
        // The form remembers the chosen parent and not the package's folder, so the next order is
        // put beside this one.
        QCOMPARE(form.orderFolder(), parent);
    }

    // The upload asked for in the order-done dialog starts once the new
    // order's question is answered, with the upload window in front.
    void askedUploadComesToTheFront()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        addPhoto(*main);
        fillPersonal(form);
        form.chooseTransport(1);
        const QString parent = m_root->filePath(QStringLiteral("orders"));
        form.confirmOrder = [] { return true; };
        form.chooseFolder = [&parent](const QString&, const QString&) { return parent; };
        // Returning true is what asks for the upload.
        form.orderDone = [](const QString&, const QString&) { return true; };
        // The question is answered by the text "Nem" here and not by a result code.
        ModalAnswer saveQuestion(QStringLiteral("Nem"));
        QTest::mouseClick(form.orderButton(), Qt::LeftButton);
        QVERIFY(saveQuestion.answered());
        QVERIFY(main->uploadWindow()->isVisible());
        // The window system activates a window in its own time, so the active window is polled.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main->uploadWindow()));
    }

    void packagedTitleNamesTheSavedOrder_data()
    {
        QTest::addColumn<QString>("savedName");
        QTest::newRow("never saved") << QString();
        QTest::newRow("saved as") << QStringLiteral("Nyári képek");
    }

    // orders.list titles a package by the saved order's name and its id,
    // or by the id alone.
    void packagedTitleNamesTheSavedOrder()
    {
        QFETCH(QString, savedName);
        auto main = create();
        OrderForm& form = *main->orderForm();
        addPhoto(*main);
        fillPersonal(form);
        form.chooseTransport(1);
        if (!savedName.isEmpty()) {
            // Saving stores the order under the name, and setOrderName() tells the window that the
            // current order bears it; the title is built from that.
            QVERIFY(main->ordersManager()->storedOrders().saveAs(savedName));
            main->setOrderName(savedName);
        }
        const QString parent = m_root->filePath(QStringLiteral("orders"));
        form.confirmOrder = [] { return true; };
        form.chooseFolder = [&parent](const QString&, const QString&) { return parent; };
        QString doneId;
        QString doneFolder;
        form.orderDone = [&](const QString& id, const QString& folder) {
            doneId = id;
            doneFolder = folder;
            return false;
        };
        ModalAnswer saveQuestion(answerWith(MessageDialog::ResultNo));
        form.orderButton()->click();
        QVERIFY(!doneId.isEmpty());
        // A new OrderList reads the file, so the title checked is the one that was written to
        // disk.
        const QString title = OrderList(main->ordersListPath()).title(OrderList::Packed, doneFolder);
        // A saved order gives "Nyári képek [id]", an unsaved one the bare id.
        QCOMPARE(title, savedName.isEmpty() ? doneId : savedName + QStringLiteral(" [") + doneId + u']');
    }

    void catalogueReloadRefreshesMapAndTransports()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        // Narrows the list to the three transports of region 4, so that the reload has something
        // to undo.
        form.fillTransports(4);
        QCOMPARE(form.transportPanels().size(), 3);
        MapPanel* map = form.mapPanel();
        QTRY_VERIFY(!map->isLoading());
        QList<MapRegion*> marked;
        for (int i = 0; i < map->regionCount(); ++i) {
            if (map->region(i)->regionColor() == 13561855)
                marked << map->region(i);
        }
        QVERIFY(!marked.isEmpty());
        // Overwrites the colour by hand, so that finding it again below proves the reload coloured
        // the regions anew.
        for (MapRegion* region : marked)
            region->setRegionColor(16777215);
        QVERIFY(main->reloadCatalogue());
        QCOMPARE(form.transportPanels().size(), 8);
        QCOMPARE(form.regionName()->text(), QStringLiteral("Teljes lista"));
        // These pointers were taken before the reload, so it must recolour the existing regions;
        // replacing them would leave the pointers dangling.
        for (MapRegion* region : marked)
            QCOMPARE(region->regionColor(), quint32(13561855));
    }

    void packagingFailureIsShown()
    {
        auto main = create();
        OrderForm& form = *main->orderForm();
        addPhoto(*main);
        fillPersonal(form);
        form.chooseTransport(1);
        // The picture is in the order already, so the order still looks complete and the failure
        // comes when packaging needs the file.
        QFile::remove(m_picture);
        const QString parent = m_root->filePath(QStringLiteral("orders"));
        form.chooseFolder = [&parent](const QString&, const QString&) { return parent; };
        form.confirmOrder = [] { return true; };
        bool done = false;
        // The assignment is also the return value. The hook must not run at all after a failure,
        // which done shows.
        form.orderDone = [&done](const QString&, const QString&) { return done = true; };
        ModalAnswer failure(answerWith(MessageDialog::ResultOk));
        form.orderButton()->click();
        QVERIFY(failure.answered());
        QVERIFY(failure.texts().join(QLatin1Char(' ')).contains(QStringLiteral("A csomagolás nem sikerült!")));
        QVERIFY(!done);
        // A failed attempt must not leave a half-written package folder behind, nor an entry in
        // the list of packed orders.
        QVERIFY(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(OrderList(main->ordersListPath()).entries(OrderList::Packed).isEmpty());
    }

    void packagingOntoAFullFileSystem()
    {
        const QString mountPoint = m_root->filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        QProcess mount;
        // The volume holds 256 x 1024 = 262,144 bytes, less than the 300,000 used for the padding
        // below. Mounting usually needs special rights.
        mount.start(QStringLiteral("mount"), { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                               QStringLiteral("size=256k"), QStringLiteral("tmpfs"), mountPoint });
        // waitForFinished() also gives false if mount could not be started, so the test is skipped
        // then too.
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            QSKIP("no small file system can be mounted here");
        auto main = create();
        OrderForm& form = *main->orderForm();
        addPhoto(*main);
        // More than the volume holds, less than it holds with the form's allowance.
        QVERIFY(TestSupport::padWithNoise(m_picture, 300000));
        fillPersonal(form);
        form.chooseTransport(1);
        form.chooseFolder = [&mountPoint](const QString&, const QString&) { return mountPoint; };
        form.confirmOrder = [] { return true; };
        bool done = false;
        form.orderDone = [&done](const QString&, const QString&) { return done = true; };
        ModalAnswer failure(answerWith(MessageDialog::ResultOk));
        form.orderButton()->click();
        // The listing is taken while the volume is still mounted, and hidden entries are included
        // so that temporary files show up as well.
        const QStringList left = QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Unmounted before the outcome is checked, because a failing check returns and would leave
        // the volume mounted.
        QProcess::execute(QStringLiteral("umount"), { mountPoint });
        QVERIFY(failure.answered());
        QVERIFY2(failure.texts().join(QLatin1Char(' ')).contains(QStringLiteral("Nincs elég szabad hely!")),
                 qPrintable(failure.texts().join(QLatin1Char('|'))));
        QVERIFY(!done);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
        QVERIFY(OrderList(main->ordersListPath()).entries(OrderList::Packed).isEmpty());
    }

private:
    // Builds the window on the form's page but does not show it; tests that click or measure call
    // show() themselves. The two hooks keep the test off the network probe and stop it from
    // opening documents in other programs.
    std::unique_ptr<MainWindow> create(bool online = true)
    {
        MainWindow::Startup startup;
        startup.appDir = m_app;
        startup.onlineProbe = [online] { return online; };
        startup.openDocument = [](const QUrl&) { return true; };
        auto main = std::make_unique<MainWindow>(startup);
        main->showPage(main->orderFormPage(), nullptr);
        return main;
    }

    void addPhoto(MainWindow& main, int copies = 2)
    {
        // The same file is written again on each call. Its path is kept in m_picture for the tests
        // that delete or enlarge the picture afterwards.
        m_picture = ModelFixture::writePicture(m_root->filePath(QStringLiteral("photo.jpg")), QSize(600, 400));
        PriceList& list = main.order().priceList();
        QVERIFY(main.order().addPhoto(m_picture, list.photoSizes.front().get(), true, false, copies, nullptr));
    }

    // Clicks the value cell of `row`, opens its editor with F2 and types
    // `text` key by key (every letter, also those beyond Latin-1), then
    // Return.
    static void typeIntoCell(Grid& grid, int row, const QString& text)
    {
        const QRect cell = grid.view()->visualRect(grid.model()->indexOfRow(row, grid.columnIndex(QStringLiteral("value"))));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(grid.view(), Qt::Key_F2);
        // The editor is a child of the view and exists only once F2 has opened it.
        auto* editor = grid.view()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selects what the cell already held, so that the first typed letter replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A letter outside the basic plane takes two UTF-16 units, which must travel in one
            // event. For such a pair length is 2 and i moves on by one more than usual; 李 is a
            // single unit.
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
        // The text must be complete before Return hands it over. A failed check returns from this
        // helper alone, so the calling test goes on and may report follow-up failures.
        QCOMPARE(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Each value must pass the form's checks, as no ModalAnswer is set up for a warning. The
    // delivery and billing addresses stay empty, which statusDecidesTheButton() relies on.
    static void fillPersonal(OrderForm& form)
    {
        QVERIFY(form.enterPersonal(Field::Name, QStringLiteral("Kiss Anna")));
        QVERIFY(form.enterPersonal(Field::Email, QStringLiteral("anna@example.com")));
        QVERIFY(form.enterPersonal(Field::Phone, QStringLiteral("+36 72 123 4567")));
        QVERIFY(form.enterPersonal(Field::ZipCode, QStringLiteral("7621")));
        QVERIFY(form.enterPersonal(Field::City, QStringLiteral("Pécs")));
        QVERIFY(form.enterPersonal(Field::Street, QStringLiteral("Király utca 1")));
    }

    // Owns the temporary folder that holds the program folder, the home, the pictures and the
    // packages of the current test.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_app;
    QString m_picture;
};

LUMORA_GUI_TEST_MAIN(tst_OrderForm)
#include "tst_OrderForm.moc"
