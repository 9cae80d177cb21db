#pragma once

#include "order/OrderData.h"
#include "order/OrderList.h"
#include "order/OrderLoader.h"
#include "order/StoredOrders.h"
#include "platform/BurnerLauncher.h"
#include "dialogs/MessageDialog.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

class Grid;
class Language;
class PictureBrowser;
class PictureRelinker;
class MainWindow;
class PageControl;
class ProductsPage;
class Page;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The products page of the main window: the user's orders (uploaded,
// packaged and saved, from orders.list) with the buttons that start, save,
// load, import and write orders, the basket of the order below them, and
// the product editors on the right. Interface thread only.
class OrdersManager : public QWidget {
    Q_OBJECT

public:
    // Child data roles of the tree's order entries.
    enum Role { KeyRole = Qt::UserRole + 1, KindRole };

    explicit OrdersManager(MainWindow& main, QWidget* parent = nullptr);

    ProductsPage* productsPage() const { return m_products; }
    PictureBrowser* pictureBrowser() const { return m_browser; }
    // Brings the browser's page to the front, listing the basket.
    void showBasketPictures();
    QTreeWidget* tree() const { return m_tree; }
    QMenu* treeMenu() const { return m_menu; }
    Grid* basket() const { return m_basket; }
    StoredOrders& storedOrders() { return m_stored; }
    // The saved file of the order on screen; empty until saved or loaded.
    const QString& savedFile() const { return m_stored.savedFile(); }

    // The folder chooser of the import; a QFileDialog unless replaced.
    std::function<QString()> chooseImportFolder;
    // The folder chooser for pictures a saved order misses.
    std::function<QString()> chooseRelinkFolder;
    // Shows what a load left out (DroppedProductsDialog unless replaced).
    std::function<void(const QStringList& lines)> showDroppedList;

    // Removes stale entries of orders.list and shows the rest.
    void rebuildTree();
    // The buttons.
    bool newOrder();
    bool saveOrder();
    bool saveOrderAs();
    void importOrder();
    void startBurner();
    // Prepares the menu for a right click on `item`; false when no menu
    // opens (not the selected node, or a root).
    bool prepareMenu(QTreeWidgetItem* item);
    // The menu commands and the double-click, on the remembered node.
    void loadNode();
    void uploadNode();
    void burnNode();
    void deleteNode();
    void activateNode(QTreeWidgetItem* item);

private:
    QString text(const char* section, const char* key, const char* english) const;
    int ask(const QString& text, MessageDialog::Icon icon, MessageDialog::Buttons buttons) const;
    QWidget* createLeftPanel();
    QWidget* createOrdersPage(PageControl* pages);
    QWidget* createBrowserPage(PageControl* pages);
    QWidget* createBasketPanel();
    QAbstractButton* addButton(QWidget* page, const char* name, const QString& caption);
    void createMenu();
    void showMenu(const QPoint& position);
    QTreeWidgetItem* rememberedNode() const;
    // Offers to keep the current order, then loads the saved order `key`.
    // Pictures not found are first looked for in a folder the customer
    // names; what still cannot be loaded is shown afterwards.
    void loadSaved(const QString& key, const QString& title);
    void relinkMissing(const QString& key, OrderData& saved);
    bool searchShowingProgress(PictureRelinker& relinker, const QString& folder, const QStringList& missing);
    // Runs `step` on a thread of its own while the window stays responsive
    // and the progress dialog shows `caption` and `detail`; its Cancel
    // raises the flag `step` is given. The step's result.
    bool runShowingProgress(const QString& caption, const QString& detail,
                            const std::function<bool(const std::atomic_bool& stop)>& step);
    void showDropped(const QList<OrderLoader::Drop>& dropped);
    // Around an update: the open order leaves the views and the model, and
    // comes back priced from the new catalogue.
    void setOrderAside();
    void takeOrderBack();
    bool deleteFolderNode(StoredOrders::Kind kind, const QString& folder);
    void refreshBasket();
    QWidget* dialogOwner() const;

    MainWindow& m_main;
    const Language& m_language;
    OrderList m_list;
    StoredOrders m_stored;
    std::optional<StoredOrders::AsideOrder> m_aside;
    BurnerLauncher m_burner;
    ProductsPage* m_products = nullptr;
    PictureBrowser* m_browser = nullptr;
    PageControl* m_leftPages = nullptr;
    Page* m_browserPage = nullptr;
    QTreeWidget* m_tree = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_uploadAction = nullptr;
    QAction* m_loadAction = nullptr;
    QAction* m_burnAction = nullptr;
    QAction* m_lineAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAbstractButton* m_burnerButton = nullptr;
    QAbstractButton* m_newButton = nullptr;
    QAbstractButton* m_saveButton = nullptr;
    QAbstractButton* m_saveAsButton = nullptr;
    Grid* m_basket = nullptr;
    QTreeWidgetItem* m_menuNode = nullptr;
};
