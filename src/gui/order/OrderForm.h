#pragma once

#include "order/CustomerFieldCheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class Address;
class Grid;
class GradientButton;
class GradientCheckBox;
class MapPanel;
class OrderStatusList;
class MainWindow;
class PageControl;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TransportPanel;

// The order page: customer, delivery and invoice data, codes, the order
// folder, the transport choice, a read-only basket and the status list, and
// the "Order" button that packages the order. Every accepted value goes
// straight into the order's customer. Lives in the main window's order page
// from start-up to exit; interface thread only.
class OrderForm : public QWidget {
    Q_OBJECT

public:
    // The personal grid's rows (CustomerFieldCheck::Field in grid order).
    using Field = CustomerFieldCheck::Field;
    enum OrderRow { FolderRow = 0, TransportRow = 1 };

    explicit OrderForm(MainWindow& main, QWidget* parent = nullptr);
    // Saves the customer data into the settings store.
    ~OrderForm() override;

    // Dialogs of the packaging run; each has a default that shows the real one.
    // The folder chooser: a chosen folder, or empty.
    std::function<QString(const QString& title, const QString& start)> chooseFolder;
    // The order summary before packaging; true goes on.
    std::function<bool()> confirmOrder;
    // The order-done dialog after packaging; true starts the upload.
    std::function<bool(const QString& orderId, const QString& folder)> orderDone;

    // After a catalogue reload: the map marks and the full transport list
    // of the new price list.
    void refreshCatalogue();
    // Refills the transport list for a map region (-1: every region).
    void fillTransports(qint32 region);
    // Chooses a transport of the price list for the order.
    void chooseTransport(qint32 id);
    // The packaging run of the "Order" button.
    void packageOrder();

    // Stores a typed value into the field, after its checks; false (with
    // the warnings shown) when it is refused.
    bool enterPersonal(Field field, const QString& value);
    // Takes a typed order folder; asks before creating a missing one.
    bool enterFolder(const QString& folder);
    QString orderFolder() const;
    // Shows the customer's data, the invoice wish and the chosen transport
    // again after the order changed them (a new order).
    void showCustomer();

    Grid* personalGrid() const { return m_personalGrid; }
    Grid* deliveryGrid() const { return m_deliveryGrid; }
    Grid* invoiceGrid() const { return m_invoiceGrid; }
    Grid* orderGrid() const { return m_orderGrid; }
    Grid* statusGrid() const { return m_statusGrid; }
    Grid* basketGrid() const { return m_basketGrid; }
    GradientCheckBox* billBox() const { return m_billBox; }
    GradientButton* orderButton() const { return m_orderButton; }
    const QList<TransportPanel*>& transportPanels() const { return m_panels; }
    QLabel* regionName() const { return m_regionName; }
    MapPanel* mapPanel() const { return m_mapPanel; }
    QLabel* mapError() const { return m_mapError; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(const char* section, const char* key, const char* defaultText) const;
    QWidget* createBasketPage();
    QWidget* createCustomerPage();
    QWidget* createTransportPage();
    QWidget* createStatusPage();
    QWidget* createOrderPage();
    Grid* createKeyValueGrid(const char* name, int rows);
    void applyLanguage();
    void loadCustomer();
    void fillAddressGrid(Grid* grid, const Address& address);
    void storeAddressRow(Address& address, int row, const QString& value);
    void copyAddress(Grid* from, const QList<int>& rows, Grid* to, Address& target);
    void setBill(bool on);
    TransportPanel* addTransportPanel(const class Transport& transport, const QString& title, const QString& price);
    void colourMap();
    void fitMap();
    void refreshBasket();
    void refreshTransportPrices();
    void fitStatusList(const OrderStatusList& status);
    void refreshStatus();
    bool prepareFolder(QString& folder);
    bool runPackager(const QString& folder, QString& packedFolder);
    QString savedOrderName() const;
    int askForMedium(int pictureIndex);
    void afterPackaging(const QString& folder);
    void warn(const QString& message, bool error = false);
    // Runs a grid's accept check: the reasons of a refusal go to the grid's
    // own message, other warnings show after the edit, so that no message
    // box opens while the grid commits.
    bool acceptLater(Grid& grid, const std::function<bool()>& check);

    MainWindow& m_main;
    bool m_warnLater = false;
    QStringList m_heldWarnings;
    PageControl* m_customerControl = nullptr;
    Grid* m_basketGrid = nullptr;
    Grid* m_personalGrid = nullptr;
    Grid* m_deliveryGrid = nullptr;
    Grid* m_invoiceGrid = nullptr;
    Grid* m_orderGrid = nullptr;
    Grid* m_statusGrid = nullptr;
    QWidget* m_statusControl = nullptr;
    QLabel* m_personalLabel = nullptr;
    QLabel* m_deliveryLabel = nullptr;
    QLabel* m_invoiceLabel = nullptr;
    QLabel* m_orderLabel = nullptr;
    GradientButton* m_copyToDelivery = nullptr;
    GradientButton* m_copyToInvoice = nullptr;
    GradientCheckBox* m_billBox = nullptr;
    QWidget* m_billPanel = nullptr;
    GradientButton* m_orderButton = nullptr;
    GradientButton* m_fullListButton = nullptr;
    MapPanel* m_mapPanel = nullptr;
    QWidget* m_transportPage = nullptr;
    QLabel* m_regionName = nullptr;
    // Shown while the map file is refused.
    QLabel* m_mapError = nullptr;
    QScrollArea* m_transportScroll = nullptr;
    QWidget* m_transportList = nullptr;
    QList<TransportPanel*> m_panels;
    QList<class Page*> m_pages;
};
