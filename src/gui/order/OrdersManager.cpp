/*
 * Runs the page where orders are started, saved, imported, loaded, uploaded, burned and deleted,
 * next to the product editors and a small basket. The tree lists the stored orders by kind; each
 * leaf carries its key and kind, and the menu and double-click steps read these back. StoredOrders
 * and OrderList do the storing, while this class asks the questions, shows errors and rebuilds the
 * tree afterwards. Loading first goes through newOrder(), so that the current order can be saved
 * or the load called off. Slow reading runs on a worker thread behind runShowingProgress(). The
 * main window reaches the save, new-order and set-aside steps through callbacks registered in the
 * constructor.
 */
#include "order/OrdersManager.h"

#include "browser/PictureBrowser.h"
#include "config/Language.h"
#include "config/SettingsSchema.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "order/DroppedProductsDialog.h"
#include "order/Order.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"
#include "order/OrderFolderCheck.h"
#include "order/OrderForm.h"
#include "order/PictureRelinker.h"
#include "shell/MainWindow.h"
#include "dialogs/ProgressDialog.h"
#include "dialogs/QuestionDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

namespace {
constexpr int LeftPanelWidth = 250;
constexpr int BasketHeight = 210;
constexpr int ButtonHeight = 26;

// One top-level branch of the tree: key and english go to text() for its caption, kind selects the
// list section that fills it, and childIcon is shared by its leaves.
struct TreeRoot {
    const char* key;
    const char* english;
    StoredOrders::Kind kind;
    QStyle::StandardPixmap rootIcon;
    QStyle::StandardPixmap childIcon;
};

// The three roots in the order the tree shows them.
const TreeRoot Roots[] = {
    {"101.007", "Uploaded", StoredOrders::Kind::Uploaded, QStyle::SP_DriveNetIcon, QStyle::SP_DialogApplyButton},
    {"101.008", "Package", StoredOrders::Kind::Packed, QStyle::SP_DirClosedIcon, QStyle::SP_FileDialogDetailedView},
    {"101.009", "Saved", StoredOrders::Kind::Saved, QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon},
};

// Whatever is neither Yes nor No counts as Cancel, so an unexpected dialog result never discards
// an order.
StoredOrders::Answer answerOf(int result)
{
    if (result == MessageDialog::ResultYes)
        return StoredOrders::Answer::Yes;
    if (result == MessageDialog::ResultNo)
        return StoredOrders::Answer::No;
    return StoredOrders::Answer::Cancel;
}
}

// text() is already called in the initializer list and reads m_language, and m_stored takes
// m_list. Both members must therefore be declared before m_stored in the class.
OrdersManager::OrdersManager(MainWindow& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_language(main.language())
    , m_list(main.ordersListPath())
    , m_stored(main.order(), m_list, text("standards", "003", "noname"))
    , m_burner(main.settings().appDir())
{
    setObjectName(QStringLiteral("pOrderMain"));
    m_products = new ProductsPage(main.order(), m_language, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(createLeftPanel());
    layout->addWidget(m_products, 1);
    createMenu();
    // The folder choosers and the dropped list are replaceable functions, and the callers test
    // them before the call. The choosers return an empty string when the user cancels, which the
    // callers take as "stop".
    chooseImportFolder = [this] {
        return QFileDialog::getExistingDirectory(this, text("frmOrderMain", "101.026", "Select external order directory!"));
    };
    chooseRelinkFolder = [this] {
        return QFileDialog::getExistingDirectory(this, text("frmOrderMain", "101.033", "Select the folder of the moved pictures!"));
    };
    showDroppedList = [this](const QStringList& lines) { DroppedProductsDialog(lines, m_language, window()).exec(); };
    connect(&main, &MainWindow::ordersListChanged, this, &OrdersManager::rebuildTree);
    connect(&main, &MainWindow::orderViewsChanged, this, &OrdersManager::refreshBasket);
    // These callbacks capture this, so they may be called only while this page exists. The first
    // two pass on a bool that tells the main window whether the step went through.
    main.setOrderSaver([this] { return saveOrder(); });
    main.setNewOrderStep([this] { return newOrder(); });
    main.setUpdateOrderSteps([this] { setOrderAside(); }, [this] { takeOrderBack(); });
    // The signals connected above report later changes only, so the tree and the basket get their
    // first contents here.
    rebuildTree();
    refreshBasket();
}

QString OrdersManager::text(const char* section, const char* key, const char* english) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
}

QWidget* OrdersManager::dialogOwner() const
{
    // A window in front that asks for the step (the update window's new
    // order) owns the dialogs, so that they open in front of it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : window();
}

int OrdersManager::ask(const QString& message, MessageDialog::Icon icon, MessageDialog::Buttons buttons) const
{
    return MessageDialog::ask(dialogOwner(), m_language, QStringLiteral("Lumora"), message, icon, buttons);
}

QWidget* OrdersManager::createLeftPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pLeft"));
    panel->setFixedWidth(LeftPanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* pages = new PageControl(panel);
    pages->setObjectName(QStringLiteral("pcMain"));
    // Both create functions return a QWidget pointer but build a Page, which is what makes the
    // static_cast valid. A change of the widget they return must change this cast too.
    auto* orders = static_cast<Page*>(createOrdersPage(pages));
    m_leftPages = pages;
    m_browserPage = static_cast<Page*>(createBrowserPage(pages));
    // The orders page is made active again after the browser page was added, so the panel opens
    // with the orders.
    pages->setActivePage(orders);
    layout->addWidget(pages, 1);
    layout->addWidget(createBasketPanel());
    return panel;
}

// The page must already have its layout, since the button is added through page->layout(). Buttons
// therefore appear in the order of the calls.
QAbstractButton* OrdersManager::addButton(QWidget* page, const char* name, const QString& caption)
{
    auto* button = new GradientButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(ButtonHeight);
    page->layout()->addWidget(button);
    return button;
}

QWidget* OrdersManager::createOrdersPage(PageControl* pages)
{
    auto* page = new Page(pages, text("frmOrderMain", "101.001", "Orders"));
    page->setObjectName(QStringLiteral("oxpOrders"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // This button and the two save buttons are kept in members because refreshBasket() disables
    // them while the order is empty.
    m_newButton = addButton(page, "bNewOrder", text("frmOrderMain", "101.003", "New order"));
    connect(m_newButton, &QAbstractButton::clicked, this, [this] { newOrder(); });
    m_saveButton = addButton(page, "bSaveOrder", text("frmOrderMain", "101.004", "Save order"));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveOrder(); });
    m_saveAsButton = addButton(page, "bSaveAs", text("frmOrderMain", "101.029", "Save as..."));
    connect(m_saveAsButton, &QAbstractButton::clicked, this, [this] { saveOrderAs(); });
    connect(addButton(page, "bLoadOrder", text("frmOrderMain", "101.005", "Import order")),
            &QAbstractButton::clicked, this, &OrdersManager::importOrder);
    m_burnerButton = addButton(page, "bStartBurner", text("frmOrderMain", "101.027", "Start CD burner"));
    m_burnerButton->setEnabled(m_burner.isInstalled());
    connect(m_burnerButton, &QAbstractButton::clicked, this, &OrdersManager::startBurner);
    auto* label = new QLabel(text("frmOrderMain", "101.006", "Your orders"), page);
    label->setObjectName(QStringLiteral("lStoredOrders"));
    layout->addWidget(label);
    m_tree = new QTreeWidget(page);
    m_tree->setObjectName(QStringLiteral("tvOrders"));
    m_tree->setHeaderHidden(true);
    // Without this policy the tree would not emit customContextMenuRequested, and showMenu() would
    // never run.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double-click is taken by activateNode(), so it must not fold the branch as well.
    m_tree->setExpandsOnDoubleClick(false);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &OrdersManager::showMenu);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { activateNode(item); });
    layout->addWidget(m_tree, 1);
    pages->setActivePage(page);
    return page;
}

QWidget* OrdersManager::createBrowserPage(PageControl* pages)
{
    auto* page = new Page(pages, text("frmOrderMain", "101.002", "Browser"));
    page->setObjectName(QStringLiteral("oxpBrowse"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_browser = new PictureBrowser(page);
    m_browser->setFileSystemCaption(text("frmOrderMain", "101.012", "File system"));
    m_browser->setBasketCaption(text("frmOrderMain", "101.013", "File in basket"));
    m_browser->setPictureCaption(text("frmOrderMain", "101.014", "Photos"));
    m_browser->setSelectAllCaption(text("frmOrderMain", "101.038", "Select all"));
    m_browser->setMultiSelect(true);
    m_browser->setForceThumbnail(SettingsSchema::readBool(m_main.ini(), SettingsSchema::MainForceThumbs));
    m_browser->enableAutoRefresh();
    layout->addWidget(m_browser);
    // The pictures are read again each time the page comes up, as files may have changed while it
    // was hidden.
    connect(page, &Page::shown, m_browser, &PictureBrowser::refresh);
    m_main.setPictureBrowser([this](const QString& path) { m_browser->addToBasket(path); });
    return page;
}

// The source is switched before the page comes up, so that the refresh tied to Page::shown already
// works on the basket.
void OrdersManager::showBasketPictures()
{
    m_browser->setSource(PictureBrowser::Source::Basket);
    m_leftPages->setActivePage(m_browserPage);
}

QWidget* OrdersManager::createBasketPanel()
{
    auto* pages = new PageControl(this);
    pages->setObjectName(QStringLiteral("pcBasket"));
    pages->setFixedHeight(BasketHeight);
    auto* page = new Page(pages, text("frmOrderMain", "101.010", "Basket"));
    page->setObjectName(QStringLiteral("oxpBasket"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_basket = new Grid(page);
    m_basket->setObjectName(QStringLiteral("nxBasket"));
    GridColumn& product = m_basket->addColumn(Grid::Kind::Tree, QStringLiteral("product"), {}, 110);
    product.autoWidth = true;
    product.footerKind = GridColumn::FooterKind::Caption;
    m_basket->addColumn(Grid::Kind::Text, QStringLiteral("count"), {}, 50);
    // A number column: refreshBasket() hands over the bare price and sets the currency as the
    // column's textAfter, so the cells keep a numeric value.
    GridColumn& price = m_basket->addColumn(Grid::Kind::Number, QStringLiteral("price"), {}, 70);
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    price.footerKind = GridColumn::FooterKind::Caption;
    m_basket->setShowHeader(false);
    m_basket->setShowFooter(true);
    // The caption stays the same for the life of the grid; only the total in the price footer
    // changes, in refreshBasket().
    m_basket->setFooterCaption(QStringLiteral("product"), text("standards", "001", "Sum") + QLatin1Char(':'));
    m_basket->setRowSelect(true);
    layout->addWidget(m_basket, 1);
    auto* toOrder = new GradientButton(text("frmOrderMain", "101.011", "To order"), page);
    toOrder->setObjectName(QStringLiteral("bBasketOrder"));
    toOrder->setToolTip(QStringLiteral("Ugyanez a kép más paraméterekkel"));
    toOrder->setFixedHeight(ButtonHeight);
    connect(toOrder, &QAbstractButton::clicked, this, [this] {
        // The order button is looked up by object name at the click, so this page needs no pointer
        // to it and nothing happens if there is none. Because click() is used, a disabled order
        // button stays without effect.
        if (auto* orderButton = m_main.findChild<QAbstractButton*>(QStringLiteral("bOrder")))
            orderButton->click();
    });
    layout->addWidget(toOrder);
    return pages;
}

void OrdersManager::createMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmOrders"));
    // Takes a member function pointer so that each entry is named, translated and connected in one
    // call. The returned action is kept because prepareMenu() shows and hides entries by kind.
    const auto add = [this](const char* name, const char* key, const char* english, void (OrdersManager::*slot)()) {
        QAction* action = m_menu->addAction(text("frmOrderMain", key, english));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_uploadAction = add("pmiUpload", "101.017", "Upload", &OrdersManager::uploadNode);
    m_loadAction = add("pmiLoad", "101.018", "Load", &OrdersManager::loadNode);
    m_burnAction = add("pmiBurn", "101.028", "Burn to CD", &OrdersManager::burnNode);
    m_lineAction = m_menu->addSeparator();
    m_lineAction->setObjectName(QStringLiteral("pmiLine"));
    m_deleteAction = add("pmiDel", "101.019", "Delete", &OrdersManager::deleteNode);
}

// Fills the tree afresh from the list after prune(). clear() deletes the items, so m_menuNode is
// reset first; otherwise it would point to a deleted item. For the same reason no caller may use a
// node pointer after this call.
void OrdersManager::rebuildTree()
{
    m_list.prune();
    m_menuNode = nullptr;
    m_tree->clear();
    for (const TreeRoot& kindRoot : Roots) {
        // Constructed with the tree as parent, the item adds itself as a top-level branch. It gets
        // no key or kind; code elsewhere tells a branch from an order by its missing parent().
        auto* root = new QTreeWidgetItem(m_tree, {text("frmOrderMain", kindRoot.key, kindRoot.english)});
        root->setIcon(0, style()->standardIcon(kindRoot.rootIcon));
        for (const OrderList::Entry& entry : m_list.entries(StoredOrders::sectionOf(kindRoot.kind))) {
            auto* child = new QTreeWidgetItem(root, {entry.title});
            child->setIcon(0, style()->standardIcon(kindRoot.childIcon));
            // The key identifies the stored order in all later steps: for a saved order it leads
            // to the file through savedOrderPath(), for a packed or uploaded one it is the folder.
            // The title is only what the user sees.
            child->setData(0, KeyRole, entry.key);
            child->setData(0, KindRole, int(kindRoot.kind));
            child->setToolTip(0, entry.key);
        }
    }
    m_tree->expandAll();
}

// Sets up the shared menu for the item and returns whether it should open. All entries are first
// put back to a known state, because the previous call may have hidden some for another kind.
bool OrdersManager::prepareMenu(QTreeWidgetItem* item)
{
    m_loadAction->setVisible(true);
    m_uploadAction->setVisible(true);
    m_lineAction->setVisible(true);
    m_burnAction->setVisible(false);
    // A click on the empty area gives no item, and an item that is not the current one is refused,
    // as rememberedNode() would reject it later anyway.
    if (!item || item != m_tree->currentItem())
        return false;
    m_menuNode = item;
    if (!item->parent())
        return false;
    // What remains visible: load and delete for a saved order; upload, burn and delete for a
    // packed one; only delete for an uploaded one, without the separator line.
    switch (StoredOrders::Kind(item->data(0, KindRole).toInt())) {
    case StoredOrders::Kind::Saved:
        m_uploadAction->setVisible(false);
        break;
    case StoredOrders::Kind::Packed:
        m_loadAction->setVisible(false);
        m_burnAction->setVisible(true);
        m_burnAction->setEnabled(m_burner.isInstalled());
        break;
    case StoredOrders::Kind::Uploaded:
        m_uploadAction->setVisible(false);
        m_loadAction->setVisible(false);
        m_lineAction->setVisible(false);
        break;
    }
    return true;
}

void OrdersManager::showMenu(const QPoint& position)
{
    // The position is in viewport coordinates, which itemAt() expects, and has to be mapped from
    // the viewport for the popup. popup() returns at once, so the chosen action runs later and
    // fetches its node through rememberedNode().
    if (prepareMenu(m_tree->itemAt(position)))
        m_menu->popup(m_tree->viewport()->mapToGlobal(position));
}

// Returns the order the menu was opened for, or null if the selection has moved since, the tree
// was rebuilt or the node is a branch. The pointer is compared with the current item before it is
// dereferenced.
QTreeWidgetItem* OrdersManager::rememberedNode() const
{
    if (!m_menuNode || m_menuNode != m_tree->currentItem() || !m_menuNode->parent())
        return nullptr;
    return m_menuNode;
}

// Double-click does the main action of each kind: a saved order is loaded, a packed one uploaded,
// and an uploaded one has none. Branches are ignored.
void OrdersManager::activateNode(QTreeWidgetItem* item)
{
    if (!item || !item->parent())
        return;
    m_menuNode = item;
    const QString key = item->data(0, KeyRole).toString();
    switch (StoredOrders::Kind(item->data(0, KindRole).toInt())) {
    case StoredOrders::Kind::Saved:
        loadSaved(item->data(0, KeyRole).toString(), item->text(0));
        break;
    case StoredOrders::Kind::Packed:
        // An order already in the queue goes to uploadOrder() without the question, because the ||
        // stops at the first true part. Otherwise only Yes starts the upload.
        if (m_main.isOrderQueued(key)
            || ask(text("frmOrderMain", "101.025", "Do you want to uplode?"), MessageDialog::Icon::Question,
                   MessageDialog::Buttons::YesNo)
                == MessageDialog::ResultYes)
            m_main.uploadOrder(key);
        break;
    case StoredOrders::Kind::Uploaded:
        break;
    }
}

// Returns true when the caller may go on with a fresh order, false when the user cancelled or the
// step failed. An empty order needs no question and is left as it is. Without unsaved changes the
// answer is preset to No, so startNewOrder() is told not to save.
bool OrdersManager::newOrder()
{
    Order& order = m_main.order();
    if (order.isEmpty())
        return true;
    // An order saved as it stands is not asked about again.
    const int answer = order.hasUnsavedChanges()
        ? ask(text("frmOrderMain", "101.020", "Do you want to Save?"), MessageDialog::Icon::Question,
              MessageDialog::Buttons::YesNoCancel)
        : MessageDialog::ResultNo;
    const bool clearPersonal = SettingsSchema::readBool(m_main.ini(), SettingsSchema::PersonalClear);
    // The save and clear steps are passed as functions, so StoredOrders decides whether and when
    // they run, depending on the answer.
    if (!m_stored.startNewOrder(answerOf(answer), [this] { return saveOrder(); },
                                [this] { m_products->clearEditors(); },
                                clearPersonal ? StoredOrders::PersonalData::Clear : StoredOrders::PersonalData::Keep))
        return false;
    // The form shows copies of the customer's data in its grids, so it has to reread them whether
    // or not the personal data was cleared. It may not exist, hence the test.
    if (OrderForm* form = m_main.orderForm())
        form->showCustomer();
    m_main.setOrderName(m_stored.orderName());
    return true;
}

// An order that has a file is written there again without a dialog. One without a file goes
// through saveOrderAs(), and the result of that call is returned after the hint. The result
// matters: newOrder() passes this function to startNewOrder() as its save step.
bool OrdersManager::saveOrder()
{
    if (m_main.order().isEmpty())
        return false;
    if (!m_stored.savedFile().isEmpty()) {
        QString error;
        if (m_stored.save(&error))
            return true;
        ask(error, MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return false;
    }
    const bool saved = saveOrderAs();
    ask(text("frmOrderMain", "101.031", "Saving only save the path of the file! Do not move the original files or load fail!"),
        MessageDialog::Icon::Information, MessageDialog::Buttons::Ok);
    return saved;
}

// Asks until a usable name is entered: an empty name brings the dialog up again, and a taken one
// is reported and cleared first. Cancelling and a failed write both leave the loop with false;
// only a completed save returns true.
bool OrdersManager::saveOrderAs()
{
    if (m_main.order().isEmpty())
        return false;
    QuestionDialog dialog(dialogOwner());
    dialog.setPrompt(text("frmOrderMain", "101.016", "Saved order name:"));
    for (;;) {
        if (dialog.exec() != QuestionDialog::ResultOk)
            return false;
        const QString name = dialog.value();
        if (name.isEmpty())
            continue;
        if (m_stored.isTitleTaken(name)) {
            ask(text("frmOrderMain", "101.030", "Existing order name!"), MessageDialog::Icon::Information,
                MessageDialog::Buttons::Ok);
            dialog.setValue({});
            continue;
        }
        QString error;
        if (!m_stored.saveAs(name, &error)) {
            ask(error, MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
            return false;
        }
        // The title and the tree are updated only after the write succeeded, so a failed save does
        // not show up as a stored order.
        m_main.setOrderName(m_stored.orderName());
        rebuildTree();
        return true;
    }
}

// Checks come in a fixed order: the folder's contents, then whether the order is already listed,
// then the name. Nothing is added to the list before the user has seen the result of the checks.
void OrdersManager::importOrder()
{
    const QString folder = chooseImportFolder ? chooseImportFolder() : QString();
    if (folder.isEmpty())
        return;
    // The whole folder is checked, digests and pictures included, so that a
    // damaged copy is refused here and not at the lab; off this thread, as
    // a large pictures.data takes seconds to read.
    OrderFolderCheck check(folder);
    const bool completed = runShowingProgress(text("frmOrderMain", "101.052", "Checking the order folder..."),
                                              QDir::toNativeSeparators(folder), [&check](const std::atomic_bool& stop) {
                                                  // A cancelled check returns false here, so its
                                                  // half-finished result is never evaluated below. The
                                                  // lambda may refer to the local check object because
                                                  // runShowingProgress() returns only after the worker
                                                  // has ended.
                                                  check.run(&stop);
                                                  return !stop;
                                              });
    if (!completed)
        return;
    // Links are singled out before the general refusal, because the user can repair this case and
    // the message names the entry concerned.
    if (check.failedCheck() == OrderFolderCheck::Check::Links) {
        ask(text("frmOrderMain", "101.051",
                 "The order folder holds a link instead of its own file: %1. Copy the folder itself, not links to its files!")
                .arg(OrderFolderCheck::linkInside(folder)),
            MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return;
    }
    if (check.failedCheck() != OrderFolderCheck::Check::None) {
        ask(text("errors", "008", "Not a valid order! Maybe it is created whit an older program."),
            MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return;
    }
    // Both the order id and the folder are passed on to find an entry that is already there; the
    // id comes from the check just completed.
    if (m_stored.isListed(check.orderId(), folder)) {
        ask(text("frmOrderMain", "101.050", "This order is already in the list: %1").arg(check.orderId()),
            MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return;
    }
    QuestionDialog dialog(dialogOwner());
    dialog.setPrompt(text("frmOrderMain", "101.016", "Order name:"));
    dialog.exec();
    if (!m_stored.importFolder(check, dialog.value()))
        ask(text("errors", "008", "Not a valid order! Maybe it is created whit an older program."),
            MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
    // The tree is rebuilt after a refused import too, so it always shows what the list now holds.
    rebuildTree();
}

void OrdersManager::startBurner()
{
    m_burner.run();
}

// The kind is tested again here, because loadSaved() reads the key as that of a saved order and a
// folder key has no place there.
void OrdersManager::loadNode()
{
    QTreeWidgetItem* node = rememberedNode();
    if (node && StoredOrders::Kind(node->data(0, KindRole).toInt()) == StoredOrders::Kind::Saved)
        loadSaved(node->data(0, KeyRole).toString(), node->text(0));
}

// Loads a saved order in steps: put the current order away, read the file, repair picture paths,
// fill the order, rebuild the editors. The order must be empty after newOrder(), or the loaded
// products would be mixed with the old ones.
void OrdersManager::loadSaved(const QString& key, const QString& title)
{
    if (!newOrder() || !m_main.order().isEmpty())
        return;
    const QString path = m_list.savedOrderPath(key);
    if (path.isEmpty())
        return;
    // A saved order of many lines takes a while to inflate and parse: it is
    // read on a thread of its own while the window stays responsive.
    OrderData saved;
    QList<OrderLoader::Drop> dropped;
    // The worker writes into saved, and this thread touches it only after the call has returned.
    // If reading fails or returns false, the order stays empty.
    if (!runShowingProgress(text("frmOrderMain", "101.053", "Reading the saved order..."), title,
                            [&](const std::atomic_bool&) { return OrderDataFile::load(path, saved); }))
        return;
    // Paths are corrected in the data that was read, before the order is built from it, so load()
    // already sees the new places.
    relinkMissing(key, saved);
    if (!m_stored.load(key, title, saved, &dropped))
        return;
    // newOrder() may have cleared the editors, and the order was filled without them, so they are
    // built again from its contents.
    m_products->rebuildFromOrder();
    m_main.setOrderName(m_stored.orderName());
    showDropped(dropped);
}

// First half of a pair with takeOrderBack(): the order moves into m_aside and the window continues
// with another one. The editors are cleared through the callback, as they belong to the order
// being put away.
void OrdersManager::setOrderAside()
{
    m_aside = m_stored.setAside([this] { m_products->clearEditors(); });
    m_main.setOrderName(m_stored.orderName());
}

// Without an order set aside this does nothing. m_aside is reset right after use, so a second call
// cannot bring the same order back again. Products that could not be restored are reported last,
// once the editors, form and title show the order again.
void OrdersManager::takeOrderBack()
{
    if (!m_aside)
        return;
    const QList<OrderLoader::Drop> dropped = m_stored.takeBack(*m_aside);
    m_aside.reset();
    m_products->rebuildFromOrder();
    if (OrderForm* form = m_main.orderForm())
        form->showCustomer();
    m_main.setOrderName(m_stored.orderName());
    showDropped(dropped);
}

// Repairing is optional: on No, an empty folder choice or a search that returns false, saved stays
// unchanged and loading goes on with the old paths. If nothing is missing, the || ends the
// condition before the question is asked.
void OrdersManager::relinkMissing(const QString& key, OrderData& saved)
{
    const QStringList missing = PictureRelinker::missingPaths(saved);
    if (missing.isEmpty()
        || ask(text("frmOrderMain", "101.032", "%1 pictures of the order were not found where they were saved. "
                                               "Do you want to look for them in a folder?")
                   .arg(missing.size()),
               MessageDialog::Icon::Question, MessageDialog::Buttons::YesNo)
            != MessageDialog::ResultYes)
        return;
    const QString folder = chooseRelinkFolder ? chooseRelinkFolder() : QString();
    if (folder.isEmpty())
        return;
    // The relinker is given the path of the saved order's file, and it keeps what search() found
    // until relink() writes it into saved. The two calls therefore have to use the same object.
    PictureRelinker relinker(m_list.savedOrderPath(key));
    if (searchShowingProgress(relinker, folder, missing))
        relinker.relink(saved);
}

// A search of a large tree takes minutes: it runs on a thread of its own
// while the dialog stays painted and its Cancel ends the search.
bool OrdersManager::searchShowingProgress(PictureRelinker& relinker, const QString& folder,
                                          const QStringList& missing)
{
    return runShowingProgress(text("frmOrderMain", "101.039", "Looking for the pictures..."), QDir::toNativeSeparators(folder),
                              [&](const std::atomic_bool& stop) { return relinker.search(folder, missing, &stop); });
}

// Runs step on a worker thread while a local event loop keeps this one painting, and returns the
// step's result once the thread has ended. The step may use the caller's locals by reference but
// must not touch widgets. It has to look at stop itself, since cancelling only sets that flag.
bool OrdersManager::runShowingProgress(const QString& caption, const QString& detail,
                                       const std::function<bool(const std::atomic_bool& stop)>& step)
{
    std::atomic_bool stop = false;
    // A plain bool is enough: the worker writes it, and this thread reads it only after wait() has
    // returned.
    bool finished = false;
    const std::unique_ptr<QThread> worker(QThread::create([&] { finished = step(stop); }));
    ProgressDialog progress(this, m_language);
    progress.setCaption(caption);
    progress.setMaxValue(0);
    progress.setText(QString(), detail);
    QEventLoop loop;
    // Connected before the start, so the signal cannot be missed. It is emitted in the worker and
    // queued for this thread, so even a step that ends before loop.exec() still ends the loop.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    // Looks at the dialog 20 times a second, so a cancel reaches the worker after about 50 ms.
    // "stop ||" keeps the flag set once it was true.
    connect(&poll, &QTimer::timeout, &loop, [&] { stop = stop || progress.isCancelled(); });
    poll.start(50);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress.show();
    worker->start();
    loop.exec();
    // finished is emitted shortly before the thread has really ended. Waiting here ensures that
    // the QThread is not destroyed while still running.
    worker->wait();
    // Each setOverrideCursor() needs its restore, as Qt stacks them; an early return in between
    // would leave the wait cursor on for the whole application.
    QApplication::restoreOverrideCursor();
    return finished;
}

// Turns each dropped product into a translated line and shows the list; when nothing was dropped,
// no dialog opens.
void OrdersManager::showDropped(const QList<OrderLoader::Drop>& dropped)
{
    if (dropped.isEmpty())
        return;
    QStringList lines;
    for (const OrderLoader::Drop& drop : dropped)
        lines << OrderLoader::text(drop, m_language);
    if (showDroppedList)
        showDroppedList(lines);
}

// Choosing the menu entry is the decision itself, so there is no further question as there is for
// the double-click.
void OrdersManager::uploadNode()
{
    if (QTreeWidgetItem* node = rememberedNode())
        m_main.uploadOrder(node->data(0, KeyRole).toString());
}

void OrdersManager::burnNode()
{
    QTreeWidgetItem* node = rememberedNode();
    if (!node)
        return;
    const QString folder = node->data(0, KeyRole).toString();
    // The folder is checked again before burning, since it may have been changed or removed since
    // it was listed. readCustomerFile() also supplies the order id that the burner gets along with
    // the folder.
    OrderFolder check;
    if (!check.checkFolder(folder) || !check.readCustomerFile(folder))
        return;
    m_burner.run(folder, check.customer().orderID());
}

void OrdersManager::deleteNode()
{
    QTreeWidgetItem* node = rememberedNode();
    if (!node)
        return;
    // Key and kind are copied out of the node before any question opens. The message box runs an
    // event loop in which ordersListChanged can rebuild the tree and delete the node.
    const QString key = node->data(0, KeyRole).toString();
    const auto kind = StoredOrders::Kind(node->data(0, KindRole).toInt());
    if (kind == StoredOrders::Kind::Saved) {
        if (ask(text("frmOrderMain", "101.021", "Are you sure?"), MessageDialog::Icon::Question,
                MessageDialog::Buttons::YesNo)
            == MessageDialog::ResultYes)
            m_stored.removeSaved(key);
    } else if (!deleteFolderNode(kind, key))
        return;
    rebuildTree();
}

// Returns whether the tree should be rebuilt, not whether the folder is gone: false if the order
// is queued or the user declines, true after an attempt, even one that failed. A packed order
// waiting for upload is refused first, because the upload still needs its folder.
bool OrdersManager::deleteFolderNode(StoredOrders::Kind kind, const QString& folder)
{
    if (kind == StoredOrders::Kind::Packed && m_main.isOrderQueued(folder)) {
        ask(text("frmOrderMain", "101.022", "Orders is waiting for upload!"), MessageDialog::Icon::Warning,
            MessageDialog::Buttons::Ok);
        return false;
    }
    // The English defaults are the same, but the keys differ, so a translation can word the two
    // questions differently.
    const QString question = kind == StoredOrders::Kind::Packed ? text("frmOrderMain", "101.023", "Are you sure?")
                                                                : text("frmOrderMain", "101.024", "Are you sure?");
    if (ask(question, MessageDialog::Icon::Question, MessageDialog::Buttons::YesNo) != MessageDialog::ResultYes)
        return false;
    if (!m_stored.removeFolder(kind, folder))
        ask(text("errors", "007", "Can not delete folder!"), MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
    return true;
}

// Rebuilds the small basket from the main window's view each time orderViewsChanged arrives. Rows
// are always cleared and added anew, so nothing from an earlier state remains.
void OrdersManager::refreshBasket()
{
    // An empty order has nothing to save or to start afresh.
    const bool hasProducts = !m_main.order().isEmpty();
    for (QAbstractButton* button : { m_newButton, m_saveButton, m_saveAsButton })
        button->setEnabled(hasProducts);
    const OrderBasketView& view = m_main.basketView();
    const QString currency = m_main.order().priceList().currency;
    // The currency comes from the current price list and can change with it, so the suffix is set
    // at each refresh: with the currency "EUR" the space makes it " EUR" after the number.
    m_basket->findColumn(QStringLiteral("price"))->textAfter = u' ' + currency;
    m_basket->beginUpdate();
    m_basket->clearRows();
    const auto fill = [this](int row, const OrderBasketView::Row& line) {
        m_basket->setCellText(QStringLiteral("product"), row, line.name);
        m_basket->setCellText(QStringLiteral("count"), row, line.count);
        m_basket->setCellNumber(QStringLiteral("price"), row, line.price);
    };
    // Top rows hold the headers and child rows their products. Each header is expanded again
    // because its row is new and no earlier state carries over.
    for (const OrderBasketView::Row& header : view.rows) {
        const int row = m_basket->addRow();
        fill(row, header);
        for (const OrderBasketView::Row& child : header.children)
            fill(m_basket->addChildRow(row), child);
        m_basket->expandRow(row);
    }
    m_basket->setFooterCaption(QStringLiteral("price"), view.footer);
    m_basket->endUpdate();
}
