#pragma once

#include "config/Language.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "order/OrderBasketView.h"
#include "order/OrderStatusList.h"
#include "platform/PowerOff.h"
#include "platform/SingleInstanceGuard.h"
#include "version/ProgramVersion.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QAbstractButton;
class BasketWindow;
class QFrame;
class QLabel;
class QTimer;
class InformationPage;
class OrdersManager;
class ProductsPage;
class OrderForm;
class UpdateWindow;
class UploadWindow;
class UploadQueue;
class Order;
class OrderRecovery;

// The main window of orderdesk: owns the process-wide objects (folders,
// settings store, language texts, the order), switches the three pages under
// its header, shows the connection state and rebuilds the order's views on
// every change. Every other window reaches the shared objects through it.
// Interface thread only.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Lumora ") + ProgramVersion::Text;

    struct Startup {
        QString appDir;
        // Picture paths of the command line.
        QStringList parameters;
        // The connection poll (the machine's real state by default).
        std::function<bool()> onlineProbe;
        // Opens a document with the desktop's default program.
        std::function<bool(const QUrl&)> openDocument;
        // What "shutdown after upload" of the upload window calls; nothing
        // happens when it is empty.
        PowerOff::Function powerOff;
        // Builds only what the first screen shows (settings, language, price
        // list, header, information page); the caller shows the window and
        // then calls completeStartup(). Otherwise the constructor does both.
        bool completeLater = false;
    };

    explicit MainWindow(Startup startup, QWidget* parent = nullptr);
    // The rest of the set-up: the designs and the web archives, the
    // connection state, the products page, the order form and the command
    // line's pictures. Once, after a construction
    // with completeLater.
    void completeStartup();
    // Saves the settings and removes the two web archives of the program
    // folder; a failure is shown as "Configuration save failed!", or only
    // logged when a termination signal ends the program. A normal end
    // removes the order's recovery file; a termination signal's end brings
    // it up to date, so that the next start offers the order again.
    ~MainWindow() override;

    Settings& settings() { return m_settings; }
    IniFile& ini() { return m_ini; }
    const Language& language() const { return m_language; }
    Order& order() { return *m_order; }
    qint32 mediaId() const { return m_mediaId; }
    bool isOnline() const { return m_isOnline; }
    const QString& orderName() const { return m_orderName; }
    void setOrderName(const QString& name);
    const QStringList& pendingFiles() const { return m_pendingFiles; }
    UploadQueue& uploadQueue() { return *m_uploadQueue; }
    UploadWindow* uploadWindow() const { return m_uploadWindow; }
    QAbstractButton* settingsButton() const { return m_settingsButton; }
    QAbstractButton* updateButton() const { return m_updateButton; }
    QString settingsFilePath() const;
    QString ordersListPath() const;

    QWidget* infoPage() const { return m_infoPage; }
    InformationPage* informant() const { return m_informant; }
    QWidget* ordersPage() const { return m_ordersPage; }
    ProductsPage* productsPage() const { return m_productsPage; }
    OrdersManager* ordersManager() const { return m_ordersManager; }
    QWidget* orderFormPage() const { return m_orderFormPage; }
    QWidget* activePage() const { return m_activePage; }
    QFrame* hider() const { return m_hiderFrame; }

    // Shows `page` in the client area and moves the marker under `tab`;
    // nothing happens when it is shown already.
    void showPage(QWidget* page, QWidget* tab);
    // Rebuilds the basket rows, the caption and the status list, then tells
    // the pages (orderViewsChanged).
    void refreshOrderViews();
    void refreshOrderStatus();
    const OrderBasketView& basketView() const { return m_basketView; }
    const OrderStatusList& orderStatus() const { return m_orderStatus; }
    // Reloads the price list, designs and the two web archives after an
    // update. Refused (false) while the order holds products, whose entries
    // point into the loaded list; the new files are then read at the next
    // start.
    bool reloadCatalogue();
    // Shows the lab's two web pages on the information page.
    void loadInformationPages();

    // Queues a packaged order folder for upload, or restarts the queue when
    // the folder is queued already. A folder that is not a packaged order
    // gets "errors"/"008" and nothing is queued.
    void uploadOrder(const QString& folder);
    bool isOrderQueued(const QString& folder) const;
    // Moves the folder's entry of orders.list from "PACKED" to "UPLOADED"
    // and tells the orders views (ordersListChanged). Called on the
    // interface thread once the worker has uploaded the order.
    void markOrderUploaded(const QString& folder);
    // The start-up update check: when online, the update window checks in
    // automatic mode and is shown only when something is new. Returns
    // whether it was shown.
    bool autoUpdateCheck();

    // A picture path from the command line or a later start: to the picture
    // browser when there is one, else kept in pendingFiles().
    void addFileFromParameter(const QString& path);
    void flushPendingFiles();
    // The hand-over of a later start (one path, or one path per line): the
    // pictures go to the basket, which the products page then shows.
    void receivePayload(const SingleInstanceGuard::Payload& payload);
    // Installed by the window that owns the picture browser.
    void setPictureBrowser(std::function<void(const QString&)> addPicture);
    // Saves the current order for the close query; false when it was not
    // saved (cancelled or failed). Installed by the orders manager.
    void setOrderSaver(std::function<bool()> saveOrder);
    // The orders manager's "new order" step (offers to save, then empties
    // the order); true when the order is empty afterwards.
    void setNewOrderStep(std::function<bool()> newOrder);
    // The orders manager's steps around an update: the open order is taken
    // out without a question, and put back once the update has ended.
    void setUpdateOrderSteps(std::function<void()> setAside, std::function<void()> takeBack);
    // Runs the installed "new order" step, or empties the order without one;
    // true when the order is empty afterwards.
    bool startNewOrder();
    OrderForm* orderForm() const { return m_orderForm; }

    void updateOnlineState();
    // The file the open order is autosaved to, a moment after each change.
    const OrderRecovery& recovery() const { return *m_recovery; }

Q_SIGNALS:
    void orderViewsChanged();
    void orderStatusChanged();
    void ordersListChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The picture basket shows only while this window is not the active one.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHandedPictures();
    QString text(const char* section, const char* key, const char* defaultText) const;
    void loadPaths(const QString& appDir);
    void loadSettings();
    void loadLanguage();
    void createOrder();
    void createRecovery();
    // The price list, then the designs, pruning, effects and web archives.
    void loadCatalogue();
    void loadPriceList();
    void loadDesigns();
    void saveWebArchives() const;
    void createHeader();
    QAbstractButton* addHeaderButton(const char* name, int height, Qt::Alignment alignment);
    void createPages(QWidget* client);
    void createInformant();
    void createProductsPage();
    void createOrderForm();
    void applyInformantTexts();
    QWidget* addPage(const char* name, QWidget* client);
    void createStatusBar();
    void applyLanguage();
    void placeHider();
    void createUploadQueue();
    void placeBasket();
    void clearBasket();
    void showSettings();
    void showUpdate();
    void prepareUpdateWindow(UpdateWindow& form);
    // Tells the person (in front of `asker`) that the open order is closed
    // for the update and reopened after it, then sets it aside; false when
    // the person cancels, the order then stays.
    bool newOrderForUpdate(QWidget* asker);
    void reopenOrderAfterUpdate();
    bool stopUploadForClose();
    void showHelp();
    void showAbout();
    bool closeQuery();
    void saveOnExit();
    void writeRecovery();
    // After an abnormal end: asks whether the order of the recovery file is
    // restored as the open, unsaved order; else the file is removed.
    void offerRecovery();

    Startup m_startup;
    Settings m_settings;
    IniFile m_ini;
    Language m_language;
    std::unique_ptr<Order> m_order;
    std::unique_ptr<OrderRecovery> m_recovery;
    QTimer* m_autosaveTimer = nullptr;
    qint32 m_mediaId = 0;
    bool m_priceListInstalled = false;
    bool m_isOnline = false;
    QString m_orderName;
    QStringList m_pendingFiles;
    std::function<void(const QString&)> m_addPicture;
    std::function<bool()> m_saveOrder;
    std::function<bool()> m_newOrder;
    std::function<void()> m_setOrderAside;
    std::function<void()> m_takeOrderBack;
    // The order is set aside for an update: the recovery file keeps it.
    bool m_orderAside = false;
    std::unique_ptr<UploadQueue> m_uploadQueue;
    UploadWindow* m_uploadWindow = nullptr;
    // A window of its own on the desktop, not a child of this one.
    std::unique_ptr<BasketWindow> m_basket;
    OrderBasketView m_basketView;
    OrderStatusList m_orderStatus;

    QWidget* m_headerPanel = nullptr;
    QAbstractButton* m_infoButton = nullptr;
    QAbstractButton* m_productsButton = nullptr;
    QAbstractButton* m_orderButton = nullptr;
    QAbstractButton* m_settingsButton = nullptr;
    QAbstractButton* m_updateButton = nullptr;
    QAbstractButton* m_helpButton = nullptr;
    QFrame* m_hiderFrame = nullptr;
    QLabel* m_onlineIcon = nullptr;
    QLabel* m_versionLabel = nullptr;
    QTimer* m_onlineTimer = nullptr;
    QWidget* m_infoPage = nullptr;
    InformationPage* m_informant = nullptr;
    QWidget* m_ordersPage = nullptr;
    OrdersManager* m_ordersManager = nullptr;
    ProductsPage* m_productsPage = nullptr;
    QWidget* m_orderFormPage = nullptr;
    OrderForm* m_orderForm = nullptr;
    QPointer<QWidget> m_activePage;
    QPointer<QWidget> m_activeTab;
};
