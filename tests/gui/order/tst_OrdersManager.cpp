/*
 * Tests the order tree, saving, loading, importing, deleting and burning against a temporary
 * program folder that init() renews before each test. A test that needs listed orders packages
 * them and writes the list first, then calls create(), because the window reads that state while
 * it is built. Actions that raise modal dialogs block until these close, so a DialogScript or
 * ModalAnswer is set up before the action. The helpers at the end of the class either change the
 * order model directly or work the editors by mouse, depending on whether the test is about the
 * editor's own reactions.
 */
#include "BurnerStub.h"
#include "DamagedOrderFolder.h"
#include "GridTouch.h"
#include "GuiTestMain.h"
#include "KeyTyping.h"
#include "ModelFixture.h"
#include "ScreenChecker.h"
#include "TestSupport.h"
#include "catalogue/AmountText.h"
#include "catalogue/CalendarType.h"
#include "catalogue/PriceList.h"
#include "catalogue/Transport.h"
#include "codes/CreditAccount.h"
#include "editors/AlbumEditor.h"
#include "editors/CalendarEditor.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "order/Album.h"
#include "order/Albums.h"
#include "order/Calendar.h"
#include "order/Customer.h"
#include "order/Order.h"
#include "order/OrderForm.h"
#include "order/OrderList.h"
#include "order/OrderPackager.h"
#include "order/Picture.h"
#include "order/OrdersManager.h"
#include "shell/MainWindow.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/QuestionDialog.h"
#include "uikit/GradientCheckBox.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "uikit/PageTab.h"
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {
// Answers the modal dialogs that come up, one step per dialog in turn, and
// keeps the label texts each showed. Dialogs beyond the steps are rejected.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QDialog*)>;

    // Polling starts at once and goes on for the life of the object. The timer also fires inside
    // the event loop of a modal dialog, which is how a step gets to run while the tested call is
    // still waiting. Tests put scripts into blocks of their own so that a finished script does not
    // answer the dialogs of the next part.
    explicit DialogScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }

    // Makes a step that ends the dialog with the given code and touches none of its controls. The
    // code is captured by value because the step runs after this function has returned.
    static Step done(int result)
    {
        return [result](QDialog* dialog) { dialog->done(result); };
    }
    // Makes a step for a dialog that holds a line edit: the text is set in one go and the dialog
    // ends through done(), so neither key presses nor a click on the OK button take part.
    static Step type(const QString& value)
    {
        return [value](QDialog* dialog) {
            dialog->findChild<QLineEdit*>()->setText(value);
            dialog->done(QuestionDialog::ResultOk);
        };
    }

    // Dialogs beyond the steps count as well. With two steps and three dialogs this gives 3, so
    // comparing it with the number of steps also catches a dialog that was not expected.
    int handled() const { return m_handled; }
    QStringList texts() const { return m_texts; }

private:
    void poll()
    {
        // Each step ends its dialog with done(), which hides it at once, so a
        // visible dialog is always one not answered yet.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The texts are collected before the step runs, because the step hides the dialog and its
        // labels would then no longer count as visible.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                m_texts << label->text();
        }
        if (m_handled < m_steps.size())
            m_steps[m_handled](dialog);
        else
            dialog->reject();
        ++m_handled;
    }

    QList<Step> m_steps;
    QTimer m_timer;
    int m_handled = 0;
    QStringList m_texts;
};
}

// The orders manager through the real main window and real files.
class tst_OrdersManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. Assigning the
    // new directory destroys the old QTemporaryDir, which removes its files, so no order list or
    // saved order carries over.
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
        // This is the XDG_DATA_HOME set above plus the program's folder name, and it has to match
        // the place where the program looks. It is created here because tests write orders.list
        // into it before any window exists.
        m_data = m_root->filePath(QStringLiteral("home/.local/share/Lumora 3"));
        QVERIFY(QDir().mkpath(m_data));
    }

    void treeShowsTheListAndFollowsAnUpload()
    {
        const QString packed = packagedFolder();
        const QString uploaded = packagedFolder();
        OrderList list(listPath());
        QVERIFY(list.setTitle(OrderList::Packed, packed, QStringLiteral("csomag")));
        QVERIFY(list.setTitle(OrderList::Packed, uploaded, QStringLiteral("elküldött")));
        // The folder of this entry was not created. Building the window drops the entry, and the
        // contains() check below sees that through the OrderList made earlier, so the removal
        // reaches the list file and not just the tree.
        QVERIFY(list.setTitle(OrderList::Packed, m_root->filePath(QStringLiteral("gone")), QStringLiteral("x")));
        auto main = create();
        QTreeWidget* tree = main->ordersManager()->tree();
        // The tests in this class address the roots by index: 0 holds uploaded orders, 1 packed
        // ones and 2 saved ones.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Feltöltött"));
        QCOMPARE(titles(tree, 1), (QStringList {QStringLiteral("csomag"), QStringLiteral("elküldött")}));
        QVERIFY(!list.contains(OrderList::Packed, m_root->filePath(QStringLiteral("gone"))));
        // The entry moves from the packed root to the uploaded one and keeps its title. The tree
        // pointer taken before the call stays in use, so the window updates the same tree.
        main->markOrderUploaded(uploaded);
        QCOMPARE(titles(tree, 0), QStringList {QStringLiteral("elküldött")});
        QCOMPARE(titles(tree, 1), QStringList {QStringLiteral("csomag")});
    }

    void menuOpensOnTheSelectedNodeOnly_data()
    {
        // The number is the index of a top-level node, and the names are the object names of the
        // actions expected to be visible, in menu order.
        QTest::addColumn<int>("root");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("uploaded") << 0 << QStringList {QStringLiteral("pmiDel")};
        QTest::newRow("packed") << 1 << QStringList {QStringLiteral("pmiUpload"), QStringLiteral("pmiBurn"), QStringLiteral("pmiDel")};
        QTest::newRow("saved") << 2 << QStringList {QStringLiteral("pmiLoad"), QStringLiteral("pmiDel")};
    }

    void menuOpensOnTheSelectedNodeOnly()
    {
        QFETCH(int, root);
        QFETCH(QStringList, actions);
        OrderList list(listPath());
        QVERIFY(list.setTitle(OrderList::Uploaded, packagedFolder(), QStringLiteral("u")));
        QVERIFY(list.setTitle(OrderList::Packed, packagedFolder(), QStringLiteral("p")));
        // A saved order is listed by a file name inside the data folder, while the packed ones are
        // listed by their full folder path. An empty file is enough here, since the test does not
        // load it.
        QFile saved(m_data + QStringLiteral("/{S}.zqs"));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.close();
        QVERIFY(list.setTitle(OrderList::Saved, QStringLiteral("{S}.zqs"), QStringLiteral("s")));
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        QTreeWidgetItem* node = manager->tree()->topLevelItem(root)->child(0);
        // The menu is refused as long as the node is not the current item, and accepted once it
        // is. A root is refused even when it is current, as the end of the test shows.
        QVERIFY(!manager->prepareMenu(node));
        manager->tree()->setCurrentItem(node);
        QVERIFY(manager->prepareMenu(node));
        QStringList visible;
        // One menu serves the three kinds of order and hides what does not apply, so hidden
        // actions and separators are left out before the comparison.
        for (QAction* action : manager->treeMenu()->actions()) {
            if (action->isVisible() && !action->isSeparator())
                visible << action->objectName();
        }
        QCOMPARE(visible, actions);
        manager->tree()->setCurrentItem(manager->tree()->topLevelItem(root));
        QVERIFY(!manager->prepareMenu(manager->tree()->topLevelItem(root)));
    }

    void firstSaveAsksANameRefusesTakenOnesAndInforms()
    {
        auto main = create();
        addPhoto(*main);
        OrdersManager* manager = main->ordersManager();
        {
            // A first save raises two dialogs: the question for the name, then an information that
            // is closed with 1.
            DialogScript script({DialogScript::type(QStringLiteral("Nyár")), DialogScript::done(1)});
            QVERIFY(manager->saveOrder());
            QCOMPARE(script.handled(), 2);
        }
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora - Nyár"));
        QCOMPARE(titles(manager->tree(), 2), QStringList {QStringLiteral("Nyár")});
        {
            // Taken, then empty, then another case of the same name.
            DialogScript script({DialogScript::type(QStringLiteral("Nyár")), DialogScript::done(1),
                                 DialogScript::type(QString()), DialogScript::type(QStringLiteral("nyár"))});
            // Four dialogs come up in turn: the name question gets "Nyár", the refusal is closed,
            // the repeated question gets an empty name, and the next one gets "nyár". The empty
            // name brings the question back without a message between. The last name passes
            // because names are compared with case, and no information follows as it did after the
            // first save.
            QVERIFY(manager->saveOrderAs());
            QCOMPARE(script.handled(), 4);
            QVERIFY(script.texts().contains(QStringLiteral("Már létezik ilyen nevű megrendelés!")));
        }
        QCOMPARE(titles(manager->tree(), 2), (QStringList {QStringLiteral("Nyár"), QStringLiteral("nyár")}));
        // Saved already: no dialog at all.
        DialogScript none({});
        QVERIFY(manager->saveOrder());
        QCOMPARE(none.handled(), 0);
    }

    void cancelledFirstSaveStillInforms()
    {
        auto main = create();
        addPhoto(*main);
        DialogScript script({DialogScript::done(QuestionDialog::ResultCancel), DialogScript::done(1)});
        // Cancelling the name makes saveOrder() return false, yet the information dialog still
        // follows, hence two handled dialogs. The order keeps its contents.
        QVERIFY(!main->ordersManager()->saveOrder());
        QCOMPARE(script.handled(), 2);
        QVERIFY(!main->order().isEmpty());
    }

    void newOrderOnAnEmptyOrderAsksNothing()
    {
        auto main = create();
        DialogScript none({});
        // Returns true although nothing had to be cleared: the result tells that the new order
        // went ahead, not that something was thrown away.
        QVERIFY(main->ordersManager()->newOrder());
        QCOMPARE(none.handled(), 0);
    }

    // New, Save and Save as follow whether the order holds anything; "New
    // order" empties every editor: its totals, the album editor's page, mode
    // and buttons.
    void newOrderEmptiesEveryEditor()
    {
        auto main = create();
        const QList<QAbstractButton*> orderButtons = managerButtons(*main);
        for (QAbstractButton* button : orderButtons)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        ProductsPage* products = main->productsPage();
        const QList<ProductEditor*> editors { products->photoEditor(), products->calendarEditor(), products->albumEditor() };
        // The totals of the empty editors are recorded as count and price joined by a bar, and
        // compared again at the end. The test thus does not depend on how an empty total is
        // worded.
        QStringList emptyTotals;
        for (const ProductEditor* editor : editors)
            emptyTotals << editor->totalCountText() + u'|' + editor->totalPriceText();

        addPhotoByHand(*main);
        for (QAbstractButton* button : orderButtons)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        AlbumEditor* albums = products->albumEditor();
        addProductByHand(albums, "bNewAlbum");
        addProductByHand(products->calendarEditor(), "bNewCalendar");
        QCOMPARE(main->order().albums().count(), 1);
        QCOMPARE(main->order().calendars().count(), 1);
        // Adding the calendar left the calendar tab in front, so the album tab is brought back
        // before its controls are clicked.
        showEditorTab(albums);
        clickIn(albums, "cbAll");
        QVERIFY(child<GradientCheckBox>(albums, "cbAll")->isChecked());
        QVERIFY(child<QAbstractButton>(albums, "bAddPicture")->isEnabled());
        // Makes sure the photo totals really changed. Otherwise the comparison after the new order
        // could pass without anything having been reset.
        QVERIFY(editors[0]->totalCountText() + u'|' + editors[0]->totalPriceText() != emptyTotals[0]);

        {
            // The button at index 0 is bNewOrder. Answering "Nem" declines saving, and the order
            // is emptied all the same.
            ModalAnswer no(QStringLiteral("Nem"));
            QTest::mouseClick(orderButtons[0], Qt::LeftButton);
            QVERIFY(no.answered());
        }
        QVERIFY(main->order().isEmpty());
        for (int i = 0; i < editors.size(); ++i)
            QCOMPARE(editors[i]->totalCountText() + u'|' + editors[i]->totalPriceText(), emptyTotals[i]);
        QVERIFY(child<GradientCheckBox>(albums, "cbNew")->isChecked());
        QVERIFY(!child<GradientCheckBox>(albums, "cbAll")->isChecked());
        QVERIFY(!child<QAbstractButton>(albums, "bAddPicture")->isEnabled());
        QVERIFY(!child<QAbstractButton>(albums, "bAdd")->isEnabled());
        for (QAbstractButton* button : orderButtons)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora"));
    }

    // Saved with the Save button and unchanged since: neither closing nor a
    // new order asks again; a change asks again.
    void savedOrderIsNotAskedAbout()
    {
        auto main = create();
        addPhotoByHand(*main);
        QAbstractButton* save = managerButtons(*main)[1];
        {
            // Declared outside the handler so that the second answer outlives it. The handler
            // creates it before clicking OK, because the information dialog that follows the name
            // has to find an answer already waiting.
            std::unique_ptr<ModalAnswer> informed;
            ModalAnswer name([&informed](QWidget* dialog) {
                KeyTyping::typeText(dialog->findChild<QLineEdit*>(), QStringLiteral("Őszi képek"));
                informed = std::make_unique<ModalAnswer>(QStringLiteral("OK"));
                QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("bOK")), Qt::LeftButton);
            });
            QTest::mouseClick(save, Qt::LeftButton);
            QVERIFY(name.answered());
            QVERIFY(informed && informed->answered());
        }
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora - Őszi képek"));
        {
            // Prepared so that a question would be answered if one came; that it stays unanswered
            // shows that close() asked nothing.
            ModalAnswer none(QStringLiteral("Igen"), 500);
            QVERIFY(main->close());
            QVERIFY(!none.answered());
        }
        // The successful close() hid the window, so it is shown again before the next photo is
        // added by mouse. That photo changes the saved order, and "Mégse" on the question then
        // makes close() return false.
        main->show();
        addPhotoByHand(*main);
        ModalAnswer asked(QStringLiteral("Mégse"));
        QVERIFY(!main->close());
        QVERIFY(asked.answered());
        QVERIFY(asked.texts().contains(QStringLiteral("Menti a megrendelést?")));
    }

    void newOrderClearsTheFormAsSet_data()
    {
        QTest::addColumn<bool>("clearPersonal");
        QTest::addColumn<bool>("returnableCredit");
        QTest::newRow("keep personal, plain credit") << false << false;
        QTest::newRow("keep personal, R- credit") << false << true;
        QTest::newRow("clear personal, plain credit") << true << false;
        QTest::newRow("clear personal, R- credit") << true << true;
    }

    void newOrderClearsTheFormAsSet()
    {
        QFETCH(bool, clearPersonal);
        QFETCH(bool, returnableCredit);
        auto main = create();
        // Written before newOrder() runs, as this is the setting that decides whether the personal
        // data is cleared or kept.
        main->ini().writeBool(QStringLiteral("PERSONAL"), QStringLiteral("clear"), clearPersonal);
        addPhoto(*main);
        OrderForm* form = main->orderForm();
        QVERIFY(form->enterPersonal(OrderForm::Field::Name, QStringLiteral("Kiss Éva")));
        QVERIFY(form->enterPersonal(OrderForm::Field::Phone, QStringLiteral("0612345678")));
        Customer& customer = main->order().customer();
        // City, billing data, credit and coupon are written straight into the customer, unlike the
        // name and phone above, which go through the form. The form does not take part in these
        // writes, so showCustomer() has to bring it up to date before the fields can be checked
        // for clearing.
        customer.transportAddress().setCity(QStringLiteral("Pécs"));
        customer.setNeedBill(true);
        customer.billAddress().setName(QStringLiteral("Kft."));
        const QString credit = makeCreditAccount(5, returnableCredit);
        customer.setCreditID(credit);
        customer.setCouponCode(QStringLiteral("ABCD"));
        form->showCustomer();
        form->chooseTransport(main->order().priceList().transports.front()->id);
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            QVERIFY(main->ordersManager()->newOrder());
        }
        // The numeric value of a Field serves as the row in the personal grid, so the enumerators
        // and the grid rows have to keep the same order.
        const auto personalRow = [form](OrderForm::Field field) {
            return form->personalGrid()->cellText(QStringLiteral("value"), int(field));
        };
        // Transport and coupon are expected to be gone in all four data rows, whatever the setting
        // for personal data says.
        QCOMPARE(form->orderGrid()->cellText(QStringLiteral("value"), OrderForm::TransportRow), QString());
        QCOMPARE(customer.transportIndex(), -1);
        QCOMPARE(personalRow(OrderForm::Field::CouponCode), QString());
        QCOMPARE(customer.couponCode(), QString());
        // The credit depends on its kind and not on clearPersonal: a returnable one is dropped,
        // while a plain one stays in both the grid and the customer.
        const QString creditLeft = returnableCredit ? QString() : credit;
        QCOMPARE(personalRow(OrderForm::Field::CreditId), creditLeft);
        QCOMPARE(customer.creditID(), creditLeft);
        const QString name = clearPersonal ? QString() : QStringLiteral("Kiss Éva");
        QCOMPARE(personalRow(OrderForm::Field::Name), name);
        QCOMPARE(customer.address().name(), name);
        QCOMPARE(personalRow(OrderForm::Field::Phone), clearPersonal ? QString() : QStringLiteral("0612345678"));
        // Row 2 of the delivery grid shows the city and row 0 of the invoice grid the name,
        // matching the two address fields filled in above.
        QCOMPARE(form->deliveryGrid()->cellText(QStringLiteral("value"), 2),
                 clearPersonal ? QString() : QStringLiteral("Pécs"));
        QCOMPARE(form->invoiceGrid()->cellText(QStringLiteral("value"), 0),
                 clearPersonal ? QString() : QStringLiteral("Kft."));
        QCOMPARE(customer.needBill(), !clearPersonal);
        QCOMPARE(form->billBox()->isChecked(), !clearPersonal);
    }

    void saveThenLoadByDoubleClick()
    {
        auto main = create();
        addPhoto(*main);
        OrdersManager* manager = main->ordersManager();
        {
            DialogScript script({DialogScript::type(QStringLiteral("Első")), DialogScript::done(1)});
            QVERIFY(manager->saveOrder());
        }
        {
            // Saved as it stands: nothing to ask.
            DialogScript none({});
            QVERIFY(manager->newOrder());
            QCOMPARE(none.handled(), 0);
        }
        QVERIFY(main->order().isEmpty());
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora"));
        // The activation is called directly and not by mouse. The quantity of 2 checked below is
        // the one addPhoto() gave the photo, so it shows that the saved file was read back.
        manager->activateNode(manager->tree()->topLevelItem(2)->child(0));
        QCOMPARE(main->order().photos().count(), 1);
        QCOMPARE(main->order().photos().items(0)->quantity(), 2);
        QCOMPARE(main->windowTitle(), QStringLiteral("Lumora - Első"));
        QVERIFY(manager->basket()->rowCount() >= 2);
        QVERIFY(manager->basket()->cellDisplayText(QStringLiteral("price"), 0)
                    .endsWith(main->order().priceList().currency));
    }

    // The basket counts and prices only what is ordered (an unfinished
    // calendar is not) and shows the grand total in its footer.
    void basketCountsFinishedItemsAndShowsTheTotal()
    {
        auto main = create();
        addPhoto(*main);
        Order& order = main->order();
        CalendarType* type = order.priceList().calendarTypes.front().get();
        Calendar* calendar = order.addCalendar(type, type->designs.front().get(), 3);
        Grid* basket = main->ordersManager()->basket();
        const QString currency = order.priceList().currency;
        // Three copies were ordered, but without pictures the count text begins with 0. After the
        // loop has put a picture on each page, it begins with 3.
        QVERIFY(basketRow(*basket, QStringLiteral("Naptár")).startsWith(u'0'));
        QCOMPARE(basket->footerText(QStringLiteral("price")), amountText(order.grandTotal(), currency));
        const QString picture = ModelFixture::writePicture(m_root->filePath(QStringLiteral("month.jpg")), QSize(900, 600));
        for (int page = 0; page < calendar->pageCount(); ++page)
            QVERIFY(order.setCalendarPicture(calendar, page, picture, true, nullptr, 0));
        QVERIFY(basketRow(*basket, QStringLiteral("Naptár")).startsWith(u'3'));
        QCOMPARE(basket->footerText(QStringLiteral("price")), amountText(order.grandTotal(), currency));
        // Without this, the two footer checks above would also pass for a total that stayed at
        // zero.
        QVERIFY(order.grandTotal() > 0);
        main->order().clearOrder();
    }

    // Pictures moved after saving are found in the folder the customer
    // names, and the order packages exactly as before the move.
    void relinkedOrderPackagesAsBefore()
    {
        auto main = create();
        const QString pictures = m_root->filePath(QStringLiteral("képek"));
        QVERIFY(QDir().mkpath(pictures));
        PriceList& list = main->order().priceList();
        for (const QString& name : {QStringLiteral("a kép.jpg"), QStringLiteral("b.jpg")}) {
            const QString path = ModelFixture::writePicture(pictures + u'/' + name, QSize(600, 400));
            QVERIFY(main->order().addPhoto(path, list.photoSizes.front().get(), true, false, 2, nullptr));
        }
        OrdersManager* manager = main->ordersManager();
        {
            DialogScript script({DialogScript::type(QStringLiteral("Kártya")), DialogScript::done(1)});
            QVERIFY(manager->saveOrder());
        }
        // Packaged while the pictures are still in their first place, as the reference for the
        // comparison at the end of the test.
        const QMap<QString, QByteArray> before = packageFiles(main->order(), QStringLiteral("before"));
        {
            // The number of handled dialogs is not checked here, so the test holds whether or not
            // newOrder() asks after the packaging. If it does ask, saving is declined.
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            QVERIFY(manager->newOrder());
        }
        const QString card = m_root->filePath(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(card + QStringLiteral("/DCIM")));
        // The folder moves and is renamed, while the file names stay. "képek/a kép.jpg" becomes
        // "card/DCIM/100LUMO/a kép.jpg", and since the hook below names just "card", the search
        // has to go down two levels.
        QVERIFY(QDir().rename(pictures, card + QStringLiteral("/DCIM/100LUMO")));
        // This hook and the next one replace the choice of a folder and the display of dropped
        // lines. What remains for the script is the one question whether to search, and its text
        // has to contain 2, the number of pictures moved.
        manager->chooseRelinkFolder = [card] { return card; };
        QStringList shown;
        manager->showDroppedList = [&shown](const QStringList& lines) { shown = lines; };
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultYes)});
            manager->activateNode(manager->tree()->topLevelItem(2)->child(0));
            QCOMPARE(script.handled(), 1);
            QVERIFY(script.texts().join(u' ').contains(QStringLiteral("2")));
        }
        QCOMPARE(shown, QStringList());
        QCOMPARE(main->order().photos().count(), 2);
        QCOMPARE(main->order().pictures().item(0)->fileName(), card + QStringLiteral("/DCIM/100LUMO/a kép.jpg"));
        QCOMPARE(packageFiles(main->order(), QStringLiteral("after")), before);
    }

    // A picture not found and a product the price list no longer offers are
    // listed after the load; the rest of the order loads.
    void loadListsWhatItLeftOut()
    {
        auto main = create();
        addPhoto(*main);
        const QString lost = ModelFixture::writePicture(m_root->filePath(QStringLiteral("elveszett.jpg")), QSize(300, 200));
        PriceList& list = main->order().priceList();
        QVERIFY(main->order().addPhoto(lost, list.photoSizes.front().get(), true, false, 1, nullptr));
        OrdersManager* manager = main->ordersManager();
        {
            DialogScript script({DialogScript::type(QStringLiteral("Hiányos")), DialogScript::done(1)});
            QVERIFY(manager->saveOrder());
        }
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            QVERIFY(manager->newOrder());
        }
        // Removed after saving, so the saved order still refers to it. The picture from addPhoto()
        // stays on disk, which is why one photo of the two loads and one line is listed.
        QVERIFY(QFile::remove(lost));
        QStringList shown;
        manager->showDroppedList = [&shown](const QStringList& lines) { shown = lines; };
        {
            // The search is declined: the picture stays missing.
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            manager->activateNode(manager->tree()->topLevelItem(2)->child(0));
            QCOMPARE(script.handled(), 1);
        }
        QCOMPARE(main->order().photos().count(), 1);
        QCOMPARE(shown.size(), 1);
        // The line has to name the path in the notation of the platform, and the next check wants
        // the reason as well.
        QVERIFY2(shown.front().contains(QDir::toNativeSeparators(lost)), qPrintable(shown.front()));
        QVERIFY2(shown.front().contains(QStringLiteral("nem található")), qPrintable(shown.front()));
    }

    // A saved order's albums come back into the album editor; a new order
    // empties it.
    void savedAlbumReturnsIntoTheEditor()
    {
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        AlbumEditor* editor = manager->productsPage()->albumEditor();
        QVERIFY(!main->order().priceList().albumTypes.empty());
        Album* album = editor->addAlbum(0, 0);
        QVERIFY(album);
        // Copied now, because newOrder() empties the order that the album belongs to and the
        // pointer is not used after that.
        const int pages = album->pageCount();
        {
            DialogScript script({DialogScript::type(QStringLiteral("Album")), DialogScript::done(1)});
            QVERIFY(manager->saveOrder());
        }
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            QVERIFY(manager->newOrder());
        }
        QCOMPARE(editor->grid()->rowCount(), 0);
        QCOMPARE(editor->pageList()->count(), 0);
        QVERIFY(!editor->shownAlbum());
        manager->activateNode(manager->tree()->topLevelItem(2)->child(0));
        QCOMPARE(main->order().albums().count(), 1);
        QCOMPARE(editor->grid()->rowCount(), 1);
        // The editor shows the very object held by the order and not a copy, so edits made after
        // loading reach the order.
        QCOMPARE(editor->shownAlbum(), main->order().albums().items(0));
        QCOMPARE(editor->pageList()->count(), pages);
        QVERIFY(editor->shownPage());
    }

    void deleteAsksFirstAndRemovesTheRightEntry()
    {
        const QString first = packagedFolder();
        const QString second = packagedFolder();
        OrderList list(listPath());
        QVERIFY(list.setTitle(OrderList::Packed, first, QStringLiteral("első")));
        QVERIFY(list.setTitle(OrderList::Packed, second, QStringLiteral("második")));
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        // The second of two entries is picked on purpose: a deletion that went by the first entry
        // would remove the wrong folder. deleteNode() takes no argument, so the node is made
        // current and the menu is prepared for it first.
        QTreeWidgetItem* node = manager->tree()->topLevelItem(1)->child(1);
        manager->tree()->setCurrentItem(node);
        QVERIFY(manager->prepareMenu(node));
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultNo)});
            manager->deleteNode();
            QCOMPARE(script.handled(), 1);
        }
        QVERIFY(QFileInfo::exists(second));
        QCOMPARE(titles(manager->tree(), 1).size(), 2);
        {
            DialogScript script({DialogScript::done(MessageDialog::ResultYes)});
            manager->deleteNode();
            QCOMPARE(script.handled(), 1);
        }
        // Deleting takes the order's folder off the disk together with its tree entry, and leaves
        // the neighbour's folder alone.
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(titles(manager->tree(), 1), QStringList {QStringLiteral("első")});
    }

    // The pointer resting below the basket's rows asks for a tool tip of no
    // row: nothing shows and the order stays.
    void restingBelowTheBasketShowsNothing()
    {
        auto main = create();
        addPhoto(*main);
        Grid* basket = main->ordersManager()->basket();
        // There have to be rows for the pointer to rest below; an empty basket would not test the
        // case.
        QVERIFY(basket->rowCount() > 0);
        QVERIFY(GridTouch::restOverEmptyArea(*basket) > 0);
        QCOMPARE(main->order().photos().count(), 1);
    }

    void importChecksTheWholeFolderFirst_data()
    {
        // An empty damage stands for the good folder, whose message goes unused because that row
        // ends before the text is checked.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Érvénytelen megrendelés! Lehet, hogy egy régebbi programmal készült.");
        QTest::newRow("good") << QString() << QString();
        QTest::newRow("missing file") << QStringLiteral("missing") << invalid;
        QTest::newRow("wrong MD5") << QStringLiteral("md5") << invalid;
        QTest::newRow("wrong picture count") << QStringLiteral("count") << invalid;
        QTest::newRow("path leaving the folder") << QStringLiteral("escape") << invalid;
        QTest::newRow("link to a file outside")
            << QStringLiteral("link")
            << QStringLiteral("A megrendelés mappájában saját fájl helyett hivatkozás van: pictures.data. "
                              "Magát a mappát másolja át, ne a fájljaira mutató hivatkozásokat!");
    }

    // A damaged folder is refused with the error text before the name is
    // asked, and neither it nor orders.list changes.
    void importChecksTheWholeFolderFirst()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString folder = packagedFolder();
        QVERIFY(DamagedOrderFolder::damage(folder, damage));
        // Taken after the damage and before the import, so a difference at the end can come only
        // from the import.
        const QMap<QString, QByteArray> before = DamagedOrderFolder::files(folder);
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        manager->chooseImportFolder = [folder] { return folder; };
        // Both cases expect exactly one dialog: the name question for a good folder and the error
        // message for a damaged one. A count of 1 on a damaged folder therefore shows that the
        // name was not asked.
        DialogScript script({damage.isEmpty() ? DialogScript::type(QStringLiteral("Anyától")) : DialogScript::done(1)});
        clickImport(*main);
        QCOMPARE(script.handled(), 1);
        if (damage.isEmpty()) {
            // The entry's title is the typed name followed by the folder's name in brackets; for a
            // folder named ABC-DEFG-HJK it would be "Anyától [ABC-DEFG-HJK]".
            QCOMPARE(titles(manager->tree(), 1),
                     QStringList {QStringLiteral("Anyától [%1]").arg(QFileInfo(folder).fileName())});
            return;
        }
        QVERIFY(titles(manager->tree(), 1).isEmpty());
        QVERIFY2(script.texts().contains(message), qPrintable(script.texts().join(u'|')));
        QCOMPARE(DamagedOrderFolder::files(folder), before);
        QVERIFY(OrderList(listPath()).entries(OrderList::Packed).isEmpty());
    }

    // The import's folder dialog is Qt's own; on the Hungarian screen its
    // buttons and labels are Qt's Hungarian texts, none English.
    void importFolderDialogSpeaksHungarian()
    {
        auto main = create();
        QStringList shown;
        ModalAnswer answer([&shown](QWidget* dialog) {
            shown = ScreenChecker::shownTexts(dialog);
            // If the Hungarian button is not found, the dialog is closed instead. The import can
            // then return, and the test fails at the check of the texts rather than hanging in an
            // open dialog.
            QAbstractButton* cancel = ModalAnswer::findButton(dialog, QStringLiteral("Mégse"));
            if (cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                dialog->close();
        });
        clickImport(*main);
        QVERIFY(answer.answered());
        QVERIFY2(shown.contains(QStringLiteral("Mégse")), qPrintable(shown.join(u'|')));
        const ScreenChecker hungarian(ScreenChecker::Screen::Hungarian);
        for (const QString& text : shown)
            QVERIFY2(!hungarian.isForeign(text), qPrintable(text));
    }

    // A pictures.data that inflates to 128 MiB is read off the window's
    // thread: while the progress dialog says the folder is being checked, a
    // timer of the window still fires; then the error is shown.
    void importOfABigFolderKeepsTheWindowResponsive()
    {
        const QString folder = packagedFolder();
        QVERIFY(DamagedOrderFolder::damage(folder, QStringLiteral("inflating")));
        auto main = create();
        main->ordersManager()->chooseImportFolder = [folder] { return folder; };
        bool reactedWhileChecking = false;
        QTimer tick;
        // The slot runs on the window's thread. It can see the visible label only if that thread
        // handles events during the check, so a check that blocked it would leave the flag false.
        // The captured flag and window are declared before the timer and so outlive it.
        connect(&tick, &QTimer::timeout, [&] {
            for (const QLabel* label : main->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == QStringLiteral("A megrendelés mappájának ellenőrzése..."))
                    reactedWhileChecking = true;
            }
        });
        tick.start(1);
        DialogScript script({DialogScript::done(1)});
        clickImport(*main);
        QVERIFY(reactedWhileChecking);
        QCOMPARE(script.handled(), 1);
        QVERIFY(script.texts().contains(QStringLiteral("Érvénytelen megrendelés! Lehet, hogy egy régebbi programmal készült.")));
        QVERIFY(OrderList(listPath()).entries(OrderList::Packed).isEmpty());
    }

    // A copy of an order listed already is refused with the order id and
    // listed once.
    void importRefusesAnOrderListedAlready()
    {
        const QString folder = packagedFolder();
        const QString copy = m_root->filePath(QStringLiteral("másolat"));
        QVERIFY(QDir().mkpath(copy));
        // The copy has the same files under a folder named "másolat". Its path and folder name
        // differ from the listed order, so the refusal that quotes the first order's id has to
        // come from what the files contain.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(folder).filePath(name), QDir(copy).filePath(name)));
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        manager->chooseImportFolder = [folder] { return folder; };
        {
            DialogScript script({DialogScript::type(QStringLiteral("Anyától"))});
            clickImport(*main);
            QCOMPARE(script.handled(), 1);
        }
        manager->chooseImportFolder = [copy] { return copy; };
        DialogScript script({DialogScript::done(1)});
        clickImport(*main);
        QCOMPARE(script.handled(), 1);
        const QString id = QFileInfo(folder).fileName();
        QVERIFY2(script.texts().contains(QStringLiteral("Ez a megrendelés már szerepel a listában: %1").arg(id)),
                 qPrintable(script.texts().join(u'|')));
        QCOMPARE(titles(manager->tree(), 1), QStringList {QStringLiteral("Anyától [%1]").arg(id)});
    }

    void burnerStartsWithTheOrderWhenInstalled()
    {
        const QString folder = packagedFolder();
        OrderList list(listPath());
        QVERIFY(list.setTitle(OrderList::Packed, folder, QStringLiteral("p")));
        {
            // PATH leads to an empty folder while the window is built, and is restored directly
            // afterwards. The button is still disabled then, so whether a burner is available is
            // settled while create() runs.
            QTemporaryDir emptyBin;
            const QByteArray oldPath = qgetenv("PATH");
            qputenv("PATH", QFile::encodeName(emptyBin.path()));
            auto main = create();
            qputenv("PATH", oldPath);
            QVERIFY(!main->findChild<QAbstractButton*>(QStringLiteral("bStartBurner"))->isEnabled());
        }
        // Installed elsewhere than the program folder: found on PATH.
        BurnerStub stub;
        QVERIFY(stub.isReady());
        auto main = create();
        OrdersManager* manager = main->ordersManager();
        auto* start = main->findChild<QAbstractButton*>(QStringLiteral("bStartBurner"));
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(stub.arguments(), QStringList({ QStringLiteral("--app-dir"), m_app + u'/' }));
        QTreeWidgetItem* node = manager->tree()->topLevelItem(1)->child(0);
        manager->tree()->setCurrentItem(node);
        QVERIFY(manager->prepareMenu(node));
        // A plain start passes two arguments, while burning a node adds the order folder and its
        // name. The second check expects four and not six, so the stub reports the latest start
        // and does not add them up.
        manager->burnNode();
        QCOMPARE(stub.arguments(),
                 QStringList({ QStringLiteral("--app-dir"), m_app + u'/', folder, QFileInfo(folder).fileName() }));
    }

private:
    // Owns the folder that holds the program, home, pictures and packages of the current test;
    // replacing or destroying it deletes them.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_app;
    QString m_data;
    // Numbers the pictures of packagedFolder() so that several orders in one test get files of
    // their own, "kép 1.jpg", "kép 2.jpg" and so on. init() does not reset it, which does no harm
    // because the folder is new.
    int m_packages = 0;

    QString listPath() const { return m_data + QStringLiteral("/orders.list"); }

    // Clicks "Import order" as a person does; returns when the import ended.
    static void clickImport(MainWindow& main)
    {
        auto* button = main.findChild<QAbstractButton*>(QStringLiteral("bLoadOrder"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Külső megrendelés betöltése"));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Builds the window on the prepared program folder and opens the orders page; the caller owns
    // it. The probe reports no connection, and requests to open a document are swallowed, so no
    // outside viewer starts. Entries that the tree should show have to be in the list file before
    // this call.
    std::unique_ptr<MainWindow> create()
    {
        MainWindow::Startup startup;
        startup.appDir = m_app;
        startup.onlineProbe = [] { return false; };
        startup.openDocument = [](const QUrl&) { return true; };
        auto main = std::make_unique<MainWindow>(startup);
        main->show();
        main->showPage(main->ordersPage(), nullptr);
        return main;
    }

    // Packages a one-photo order that has its own Order and price list, independent of any window.
    // Returns the finished folder below "orders", or an empty string if packaging fails. The order
    // is not entered in orders.list; tests that need it there do so themselves.
    QString packagedFolder()
    {
        Order order;
        ModelFixture::addPhotoSize(order.priceList(), 1, 35);
        const QString picture = ModelFixture::writePicture(
            m_root->filePath(QStringLiteral("kép %1.jpg").arg(++m_packages)), QSize(300, 200));
        order.addPhoto(picture, order.priceList().photoSizes.front().get(), true, false, 1, nullptr);
        OrderPackager packager(order);
        if (!packager.package(m_root->filePath(QStringLiteral("orders"))))
            return {};
        return packager.folder();
    }

    // The three data files of the order packaged under a fixed order id.
    QMap<QString, QByteArray> packageFiles(Order& order, const QString& parent)
    {
        OrderPackager packager(order);
        // The id is fixed so that two packages of the same order can be compared byte by byte; a
        // new id for each would make them differ. Callers pass different parents to keep the two
        // equally named folders apart.
        packager.newOrderId = [] { return QStringLiteral("ABC-DEFG-HJK"); };
        if (!packager.package(m_root->filePath(parent)))
            return {};
        return DamagedOrderFolder::files(packager.folder());
    }

    // Puts a photo with quantity 2 straight into the order, past the editor and its file dialog.
    // Tests that look at the quantity after loading rely on that 2.
    void addPhoto(MainWindow& main)
    {
        const QString picture =
            ModelFixture::writePicture(m_root->filePath(QStringLiteral("photo.jpg")), QSize(600, 400));
        PriceList& list = main.order().priceList();
        QVERIFY(main.order().addPhoto(picture, list.photoSizes.front().get(), true, false, 2, nullptr));
    }

    // The count text of the basket's header row named `name`.
    static QString basketRow(const Grid& basket, const QString& name)
    {
        // A negative parent row marks a header row, so an item below it with the same product text
        // is passed over. The fallback text begins with no digit, so the callers' startsWith()
        // checks fail on a missing row.
        for (int row = 0; row < basket.rowCount(); ++row) {
            if (basket.parentRow(row) < 0 && basket.cellText(QStringLiteral("product"), row) == name)
                return basket.cellText(QStringLiteral("count"), row);
        }
        return QStringLiteral("<no row>");
    }

    static QList<QAbstractButton*> managerButtons(const MainWindow& main)
    {
        // Callers pick the buttons by position: 0 is new order, 1 is save and 2 is save as. Keep
        // this order when adding one.
        QList<QAbstractButton*> buttons;
        for (const char* name : { "bNewOrder", "bSaveOrder", "bSaveAs" })
            buttons << main.ordersManager()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return buttons;
    }

    template <class T> static T* child(QWidget* parent, const char* name)
    {
        // Ends the whole test program if the child is missing, so callers can use the result
        // without a check of their own.
        auto* found = parent->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    static void clickIn(QWidget* parent, const char* name)
    {
        QWidget* control = child<QWidget>(parent, name);
        // Clicks 6 pixels from the left edge at half height, where QTest would otherwise take the
        // centre. The lookup goes by QWidget, so check boxes and buttons can both be clicked this
        // way.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }

    // Clicks the editor's tab on the products page.
    static void showEditorTab(QWidget* editor)
    {
        // Walks up from the editor, itself included, to the nearest Page and clicks that page's
        // tab. The wait covers a page change that is not finished when the click returns; clicks
        // on the editor's controls depend on it being visible.
        for (QWidget* up = editor; up; up = up->parentWidget()) {
            if (auto* page = qobject_cast<Page*>(up)) {
                QTest::mouseClick(page->tab(), Qt::LeftButton);
                QTRY_VERIFY(editor->isVisible());
                return;
            }
        }
        QFAIL("the editor is on no page");
    }

    // A photo through the photo editor's Add button (its file dialog
    // answered with one picture).
    void addPhotoByHand(MainWindow& main)
    {
        const QString picture =
            ModelFixture::writePicture(m_root->filePath(QStringLiteral("kép.jpg")), QSize(600, 400));
        PhotoPrintsEditor* editor = main.productsPage()->photoEditor();
        showEditorTab(editor);
        // Replaces the file dialog for as long as this editor lives, so a later click on its Add
        // button gets the same path unless the hook is set again. The path is captured by value
        // because the hook outlives this call.
        editor->openDialog = [picture] { return QStringList { picture }; };
        // Read before the click, since the test may already hold photos; the retrying comparison
        // allows for a photo that arrives after the click has returned.
        const int before = main.order().photos().count();
        clickIn(editor, "bAdd");
        QTRY_COMPARE(main.order().photos().count(), before + 1);
    }

    // An album or calendar through the editor's "new" button and the OK of
    // its dialog.
    static void addProductByHand(QWidget* editor, const char* newButton)
    {
        showEditorTab(editor);
        // Waits for the dialog that the click below opens; that click does not return before the
        // dialog has been closed.
        ModalAnswer ok([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("bOk")), Qt::LeftButton);
        });
        clickIn(editor, newButton);
        QVERIFY(ok.answered());
    }

    // Gives the titles of the nodes under one root in tree order, so comparing the result checks
    // the order of the entries as well as their names.
    static QStringList titles(QTreeWidget* tree, int root)
    {
        QStringList result;
        QTreeWidgetItem* item = tree->topLevelItem(root);
        for (int i = 0; i < item->childCount(); ++i)
            result << item->child(i)->text(0);
        return result;
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in a source file and
// not in a header, and moc's code needs that definition in view.
LUMORA_GUI_TEST_MAIN(tst_OrdersManager)
#include "tst_OrdersManager.moc"
