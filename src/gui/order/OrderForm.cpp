/*
 * Lets the customer complete an order and package it, on five pages: basket, customer data,
 * transport, status and order folder. The main window owns the order and the settings; the grids
 * here show them, and accepted edits go straight into the order's Customer. Signals of the main
 * window refresh the basket, the transport fees and the status, and the status footer decides
 * whether the order button can be pressed. That button runs packageOrder(), which goes through
 * confirmation, folder choice, folder checks, the packager and the closing dialog, and stops at
 * the first step that is refused. The folder itself is kept in the order grid's cell, which the
 * form reads whenever it needs the path and saves when it is destroyed.
 */
#include "order/OrderForm.h"

#include "catalogue/AmountText.h"
#include "catalogue/PriceList.h"
#include "catalogue/Transport.h"
#include "config/Language.h"
#include "config/SettingsSchema.h"
#include "imaging/WinColor.h"
#include "io/Rounding.h"
#include "order/CustomerSettings.h"
#include "order/Order.h"
#include "order/OrderList.h"
#include "order/OrderPackager.h"
#include "order/PackagingCheck.h"
#include "order/Picture.h"
#include "order/TransportList.h"
#include "version/ProgramVersion.h"

#include "grid/Grid.h"
#include "grid/GridColumn.h"
#include "grid/GridView.h"
#include "order/MapPanel.h"
#include "order/OrderDoneDialog.h"
#include "order/OrderSummaryDialog.h"
#include "order/OrdersManager.h"
#include "order/StatusImages.h"
#include "order/TransportPanel.h"
#include "shell/MainWindow.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/ProgressDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr quint32 formColour = 14014643;
constexpr quint32 mapColour = 12773117;
constexpr quint32 regionColour = 4568313;
constexpr quint32 overColour = 12694411;
constexpr quint32 evenPanelColour = 16777215;
constexpr quint32 markedRegionColour = 13561855;
constexpr quint32 whiteColour = 16777215;
// Largest part of the transport page's height that the map may take, so that the transport list
// below keeps some room.
constexpr double mapShareOfPage = 0.6;
constexpr int keyColumnWidth = 100;
constexpr int keyValueRowHeight = 20;
// Height of the map panel until a map is loaded; fitMap() then replaces it.
constexpr int mapHeight = 104;
constexpr int statusImageWidth = 30;
// The grid's text margin on either side of a cell's text, in pixels.
constexpr int statusTextMargin = 4;
// The tab header of a page control.
constexpr int statusHeaderHeight = 30;
// The page's margins, the grid's frames and a scroll bar's width.
constexpr int statusFrame = 32;
// Progress steps added to one step for each picture: an order of 10 pictures gets a maximum of 14.
constexpr int packagingSteps = 4;
// The column names double as the keys by which cells are read and written, so all key and value
// grids must share them.
const QString keyColumn = QStringLiteral("key");
const QString valueColumn = QStringLiteral("value");

// Key labels of the personal grid rows, section "frmOrder".
struct RowLabel {
    const char* key;
    const char* defaultText;
};
// A row number of the personal grid is cast to CustomerFieldCheck::Field, so these labels, the
// values in showCustomer() and the enum must keep one order.
constexpr RowLabel personalLabels[] = {
    { "103.001", "Name" }, { "103.002", "E-mail" }, { "103.003", "Phone" }, { "103.004", "ZIP" },
    { "103.005", "City" }, { "103.006", "Street" }, { "103.007", "Credit id. " }, { "103.009", "Cuponcode " },
};
// Rows of the personal grid that the address grids take over, in their order.
const QList<int> addressRowsOfPersonal { 0, 3, 4, 5 };
// Field to check for each row of an address grid. It runs parallel to addressRowsOfPersonal: row 1
// is the ZIP code, which is row 3 of the personal grid.
constexpr CustomerFieldCheck::Field addressFields[] = {
    CustomerFieldCheck::Field::Name, CustomerFieldCheck::Field::ZipCode, CustomerFieldCheck::Field::City,
    CustomerFieldCheck::Field::Street,
};

// The background must be switched to auto fill, or a plain child widget would not paint its Window
// colour. Returns the same widget.
QWidget* filled(QWidget* widget, quint32 colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, WinColor::toColor(colour));
    widget->setPalette(palette);
    return widget;
}

// Hands back two objects: the control is returned for the form's layout, while the page comes out
// through the reference for the caller to fill.
PageControl* singlePage(const char* name, QWidget* parent, Page*& page)
{
    auto* control = new PageControl(parent);
    control->setObjectName(QLatin1String("pc") + QLatin1String(name));
    page = new Page(control);
    page->setObjectName(QLatin1String("oxp") + QLatin1String(name));
    page->setColor(WinColor::toColor(formColour));
    return control;
}

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    return layout;
}

// Maps address rows 0 to 3 to name, ZIP code, city and street; storeAddressRow() is the writing
// side and must use the same mapping. Any other row falls to the street.
QString addressValue(const Address& address, int row)
{
    switch (row) {
    case 0: return address.name();
    case 1: return address.zipCode();
    case 2: return address.city();
    default: return address.street();
    }
}

// Message texts use "\r" for their line breaks.
QString shown(QString text)
{
    // The text is taken by value, so the replacement changes a copy and not the caller's string.
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}

// The pages are created first, because the later steps write into their grids. The captions
// follow, since fillTransports() takes the heading of the full list from the caption of the full
// list button.
OrderForm::OrderForm(MainWindow& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("frmOrder"));
    filled(this, formColour);
    // The three hooks hold the form's modal questions, so each can be replaced without touching
    // the packaging steps. An empty folder stands for a cancelled choice.
    chooseFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start);
    };
    confirmOrder = [this] {
        OrderSummaryDialog summary(m_main.order(), m_main.language(), m_main.ini(), window());
        return summary.exec() == QDialog::Accepted;
    };
    // True means that the upload is to start now; every other way of closing the dialog gives
    // false.
    orderDone = [this](const QString& orderId, const QString& folder) {
        OrderDoneDialog done(orderId, folder, m_main.language(), m_main.ini(),
                             BurnerLauncher(m_main.settings().appDir()), window());
        return done.exec() == QDialog::Accepted;
    };

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The status list spans the two left columns below the basket and the
    // customer, so that its lines show whole; the order page sits below the
    // transports.
    layout->addWidget(createBasketPage(), 0, 0);
    layout->addWidget(createCustomerPage(), 0, 1);
    layout->addWidget(createTransportPage(), 0, 2);
    layout->addWidget(createStatusPage(), 1, 0, 1, 2);
    layout->addWidget(createOrderPage(), 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 4);
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 1);

    applyLanguage();
    colourMap();
    fillTransports(TransportList::AllRegions);
    loadCustomer();
    connect(&m_main, &MainWindow::orderViewsChanged, this, &OrderForm::refreshBasket);
    connect(&m_main, &MainWindow::orderViewsChanged, this, &OrderForm::refreshTransportPrices);
    connect(&m_main, &MainWindow::orderStatusChanged, this, &OrderForm::refreshStatus);
    // The signals report later changes only, so the first contents are drawn by hand.
    refreshBasket();
    refreshStatus();
}

// Editing ends before anything is saved, because orderFolder() reads the grid's cell. The grids
// still exist at this point, as child widgets are deleted after this body; the main window must
// outlive the form.
OrderForm::~OrderForm()
{
    for (Grid* grid : { m_personalGrid, m_deliveryGrid, m_invoiceGrid, m_orderGrid })
        grid->endEditing();
    CustomerSettings::save(m_main.ini(), m_main.order().customer(), orderFolder());
}

QString OrderForm::text(const char* section, const char* key, const char* defaultText) const
{
    return m_main.language().text(QString::fromLatin1(section), QString::fromLatin1(key),
                                  QString::fromUtf8(defaultText));
}

// Builds a two-column grid without a header: a fixed label column and an editable value column
// that takes the remaining width. The height is fixed to the rows, so 8 rows give 8 * 20 + 4 = 164
// pixels. The grid gets its parent when the caller adds it to a layout.
Grid* OrderForm::createKeyValueGrid(const char* name, int rows)
{
    auto* grid = new Grid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setShowHeader(false);
    GridColumn& key = grid->addColumn(GridColumn::Kind::Text, keyColumn, QString(), keyColumnWidth);
    key.fixedSize = true;
    key.colour = WinColor::toColor(formColour);
    GridColumn& value = grid->addColumn(GridColumn::Kind::Text, valueColumn);
    value.editable = true;
    value.autoWidth = true;
    grid->setMessageTexts(m_main.language(), QStringLiteral("Lumora"));
    // Comes after the column fields have been set through the returned references, so the grid
    // takes them up.
    grid->refreshColumns();
    grid->setRowCount(rows);
    grid->setRowHeight(keyValueRowHeight);
    grid->setFixedHeight(rows * keyValueRowHeight + 4);
    return grid;
}

// Product is a tree column, because refreshBasket() puts child rows under each header row. The
// footer holds the sum label below the products and the total below the prices.
QWidget* OrderForm::createBasketPage()
{
    Page* page = nullptr;
    PageControl* control = singlePage("Basket", this, page);
    m_pages << page;
    m_basketGrid = new Grid;
    m_basketGrid->setObjectName(QStringLiteral("ngBasket"));
    GridColumn& product = m_basketGrid->addColumn(GridColumn::Kind::Tree, QStringLiteral("product"), QString(), 150);
    product.autoWidth = true;
    product.footerKind = GridColumn::FooterKind::Caption;
    m_basketGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("count"), QString(), 40);
    GridColumn& price = m_basketGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("price"), QString(), 75);
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    price.footerKind = GridColumn::FooterKind::Caption;
    m_basketGrid->setShowHeader(false);
    m_basketGrid->setShowFooter(true);
    m_basketGrid->refreshColumns();
    pageLayout(page)->addWidget(m_basketGrid);
    return control;
}

QWidget* OrderForm::createCustomerPage()
{
    Page* page = nullptr;
    PageControl* control = singlePage("Customer", this, page);
    m_customerControl = control;
    m_pages << page;
    QVBoxLayout* layout = pageLayout(page);

    m_personalLabel = new QLabel;
    m_personalGrid = createKeyValueGrid("ngPersonal", 8);
    m_deliveryLabel = new QLabel;
    m_deliveryGrid = createKeyValueGrid("ngTransport", 4);
    m_copyToDelivery = new GradientButton(QStringLiteral("v"));
    m_copyToDelivery->setObjectName(QStringLiteral("bCopyToTransport"));
    m_billBox = new GradientCheckBox;
    m_billBox->setObjectName(QStringLiteral("cbAFA"));
    m_billPanel = new QWidget;
    m_billPanel->setObjectName(QStringLiteral("pBill"));
    m_invoiceLabel = new QLabel;
    m_invoiceGrid = createKeyValueGrid("ngBill", 4);
    m_copyToInvoice = new GradientButton(QStringLiteral("v"));
    m_copyToInvoice->setObjectName(QStringLiteral("bCopyToBill"));

    // Puts a bold label and, if there is one, a small copy button on one line. The personal block
    // passes null, as nothing is copied into it.
    const auto labelRow = [](QLabel* label, GradientButton* copy) {
        auto* row = new QHBoxLayout;
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        row->addWidget(label, 1);
        if (copy) {
            copy->setFixedSize(22, 18);
            row->addWidget(copy);
        }
        return row;
    };
    layout->addLayout(labelRow(m_personalLabel, nullptr));
    layout->addWidget(m_personalGrid);
    layout->addLayout(labelRow(m_deliveryLabel, m_copyToDelivery));
    layout->addWidget(m_deliveryGrid);
    m_billBox->setFixedHeight(20);
    layout->addWidget(m_billBox);
    auto* billLayout = new QVBoxLayout(m_billPanel);
    billLayout->setContentsMargins(0, 0, 0, 0);
    billLayout->setSpacing(3);
    billLayout->addLayout(labelRow(m_invoiceLabel, m_copyToInvoice));
    billLayout->addWidget(m_invoiceGrid);
    layout->addWidget(m_billPanel);
    layout->addStretch(1);
    // Hidden until showCustomer() or setBill() finds that a bill is wanted.
    m_billPanel->hide();

    // The row number is the field itself here. Running the check inside acceptLater() keeps
    // message boxes from opening while the cell editor is still active.
    m_personalGrid->onEditAccept = [this](int, int row, QString& value) {
        return acceptLater(*m_personalGrid, [&] { return enterPersonal(static_cast<Field>(row), value); });
    };
    // Both address grids share one handler; the captured grid tells which address is written. The
    // check runs first, and only a refused value goes through acceptLater(), whose lambda reports
    // the messages and returns false.
    for (Grid* grid : { m_deliveryGrid, m_invoiceGrid }) {
        grid->onEditAccept = [this, grid](int, int row, QString& value) {
            const CustomerFieldCheck::Result result = CustomerFieldCheck::check(addressFields[row], value, {});
            if (!result.accepted) {
                return acceptLater(*grid, [&] {
                    for (const CustomerFieldCheck::Message& message : result.warnings)
                        warn(CustomerFieldCheck::text(message, addressFields[row], m_main.language(),
                                                      result.foreignCharacter));
                    return false;
                });
            }
            Customer& customer = m_main.order().customer();
            storeAddressRow(grid == m_deliveryGrid ? customer.transportAddress() : customer.billAddress(), row, value);
            return true;
        };
    }
    // Copies run downwards: personal to delivery here, delivery to invoice below. The second one
    // therefore takes what the delivery grid holds at that moment, not the personal data.
    connect(m_copyToDelivery, &QAbstractButton::clicked, this, [this] {
        copyAddress(m_personalGrid, addressRowsOfPersonal, m_deliveryGrid, m_main.order().customer().transportAddress());
    });
    connect(m_copyToInvoice, &QAbstractButton::clicked, this, [this] {
        copyAddress(m_deliveryGrid, { 0, 1, 2, 3 }, m_invoiceGrid, m_main.order().customer().billAddress());
    });
    connect(m_billBox, &GradientCheckBox::changed, this, [this] { setBill(m_billBox->isChecked()); });
    return control;
}

QWidget* OrderForm::createTransportPage()
{
    Page* page = nullptr;
    PageControl* control = singlePage("Transport", this, page);
    m_pages << page;
    QVBoxLayout* layout = pageLayout(page);
    layout->setSpacing(0);

    m_transportPage = page;
    // The map's height depends on the size of this page, so its resize events are watched in
    // eventFilter().
    page->installEventFilter(this);
    m_mapPanel = new MapPanel;
    filled(m_mapPanel, mapColour);
    m_mapPanel->setFixedHeight(mapHeight);
    m_mapPanel->setProportional(true);
    auto* mapLayout = new QVBoxLayout(m_mapPanel);
    mapLayout->setContentsMargins(2, 2, 2, 2);
    m_mapError = new QLabel;
    m_mapError->setObjectName(QStringLiteral("lMapError"));
    m_mapError->setWordWrap(true);
    m_mapError->hide();
    mapLayout->addWidget(m_mapError);
    mapLayout->addStretch(1);
    // The map is read off this thread: a damaged file cannot hold the window.
    connect(m_mapPanel, &MapPanel::mapLoaded, this, [this] {
        m_mapPanel->setDefaultMouseOverColor(overColour);
        m_mapError->hide();
        // The constructor colours the map too, but the regions may not have been loaded by then,
        // so the marks and the height are set again once they are there.
        colourMap();
        fitMap();
    });
    connect(m_mapPanel, &MapPanel::mapRefused, this, [this] { m_mapError->show(); });
    // Loading starts only after both handlers are connected, so neither outcome can be missed.
    m_mapPanel->startLoading(m_main.settings().appDir() + QStringLiteral("hungary.map"), true);
    m_fullListButton = new GradientButton;
    m_fullListButton->setObjectName(QStringLiteral("bFullList"));
    m_fullListButton->setFixedHeight(22);
    mapLayout->addWidget(m_fullListButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_fullListButton, &QAbstractButton::clicked, this, [this] { fillTransports(TransportList::AllRegions); });
    // A click on a region narrows the list to that region; the full list button is the way back.
    connect(m_mapPanel, &MapPanel::mapClicked, this, [this](MapRegion* region) { fillTransports(region->regionId()); });
    layout->addWidget(m_mapPanel);

    m_regionName = new QLabel;
    m_regionName->setObjectName(QStringLiteral("pRegionName"));
    filled(m_regionName, regionColour);
    m_regionName->setFixedHeight(18);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    m_regionName->setFont(font);
    QPalette palette = m_regionName->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_regionName->setPalette(palette);
    m_regionName->setIndent(4);
    layout->addWidget(m_regionName);

    m_transportScroll = new QScrollArea;
    m_transportScroll->setObjectName(QStringLiteral("sbTransport"));
    m_transportScroll->setWidgetResizable(true);
    m_transportList = new QWidget;
    auto* listLayout = new QVBoxLayout(m_transportList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // This stretch stays the last item and keeps the panels at the top. fillTransports() inserts
    // its panels before it.
    listLayout->addStretch(1);
    m_transportScroll->setWidget(m_transportList);
    layout->addWidget(m_transportScroll, 1);
    return control;
}

QWidget* OrderForm::createStatusPage()
{
    Page* page = nullptr;
    PageControl* control = singlePage("Status", this, page);
    m_statusControl = control;
    m_pages << page;
    m_statusGrid = new Grid;
    m_statusGrid->setObjectName(QStringLiteral("ngStatus"));
    m_statusGrid->setShowHeader(false);
    m_statusGrid->setShowFooter(true);
    GridColumn& image = m_statusGrid->addColumn(GridColumn::Kind::Image, QStringLiteral("nxcStatus"), QString(),
                                                statusImageWidth);
    image.images = StatusImages::all();
    image.fixedSize = true;
    image.footerKind = GridColumn::FooterKind::Caption;
    image.footerImageOnly = true;
    GridColumn& textColumn = m_statusGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("nxcStatusText"));
    textColumn.autoWidth = true;
    textColumn.footerKind = GridColumn::FooterKind::Caption;
    m_statusGrid->refreshColumns();
    // Starting values only: the constructor ends with refreshStatus(), which overwrites the
    // footer.
    m_statusGrid->setFooterImage(QStringLiteral("nxcStatus"), 0);
    m_statusGrid->setFooterCaption(QStringLiteral("nxcStatusText"), QStringLiteral("A megrendelés összeállítható"));
    pageLayout(page)->addWidget(m_statusGrid);
    return control;
}

// The order grid has two rows, the folder and the transport mode. The first can be typed or
// chosen, the second changes only through the transport panels.
QWidget* OrderForm::createOrderPage()
{
    Page* page = nullptr;
    PageControl* control = singlePage("Order", this, page);
    m_pages << page;
    QVBoxLayout* layout = pageLayout(page);
    m_orderLabel = new QLabel;
    QFont bold = m_orderLabel->font();
    bold.setBold(true);
    m_orderLabel->setFont(bold);
    m_orderGrid = createKeyValueGrid("ngOrder", 2);
    m_orderGrid->findColumn(valueColumn)->cellButton = true;
    m_orderGrid->refreshColumns();
    // The transport name comes from chooseTransport(), which sets the customer's transport index
    // along with it. Typing into the cell would separate the two.
    m_orderGrid->onBeforeEdit = [](int, int row) { return row != TransportRow; };
    m_orderGrid->onEditAccept = [this](int, int row, QString& value) {
        return row != FolderRow || enterFolder(value);
    };
    connect(m_orderGrid, &Grid::cellButtonClicked, this, [this](int, int row) {
        // The column's button belongs to both rows, so the transport row is filtered out here.
        // While a cell is being edited the button does nothing, which keeps the chosen folder from
        // competing with the text in the editor.
        if (row != FolderRow || m_orderGrid->isEditing())
            return;
        const QString folder = chooseFolder(text("frmOrder", "103.015", "Select a folder for order!"), orderFolder());
        if (!folder.isEmpty())
            m_orderGrid->setCellText(valueColumn, FolderRow, QDir::toNativeSeparators(folder));
    });
    m_orderButton = new GradientButton;
    m_orderButton->setObjectName(QStringLiteral("bOrder"));
    m_orderButton->setFixedHeight(30);
    connect(m_orderButton, &QAbstractButton::clicked, this, &OrderForm::packageOrder);
    layout->addWidget(m_orderLabel);
    layout->addWidget(m_orderGrid);
    layout->addStretch(1);
    layout->addWidget(m_orderButton);
    return control;
}

// Sets all captions and then measures them, since the label columns and the full list button take
// their widths from the translated texts.
void OrderForm::applyLanguage()
{
    // In the order in which the constructor creates the pages, because m_pages is matched by
    // index. A new page needs an entry at the same position, or the loop reads past the end.
    const char* pageKeys[][2] = { { "103.016", "Product in basket" }, { "103.017", "Customer datas" },
                                  { "103.018", "Transport" }, { "103.019", "Status" }, { "103.020", "Order" } };
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setCaption(text("frmOrder", pageKeys[i][0], pageKeys[i][1]));

    // Starts at the default of 100 pixels, which is thus the least width. Each label adds 12
    // pixels: one of 95 pixels widens the column to 107, one of 80 leaves it at 100.
    int widest = keyColumnWidth;
    const QFontMetrics metrics = m_personalGrid->fontMetrics();
    for (int row = 0; row < 8; ++row) {
        const QString label = text("frmOrder", personalLabels[row].key, personalLabels[row].defaultText) + QLatin1Char(':');
        m_personalGrid->setCellText(keyColumn, row, label);
        widest = std::max(widest, metrics.horizontalAdvance(label) + 12);
    }
    // The address labels are copied from the personal grid, so the loop above must have filled
    // that grid already.
    for (Grid* grid : { m_deliveryGrid, m_invoiceGrid }) {
        for (int row = 0; row < 4; ++row)
            grid->setCellText(keyColumn, row, m_personalGrid->cellText(keyColumn, addressRowsOfPersonal[row]));
    }
    m_orderGrid->setCellText(keyColumn, FolderRow, text("frmOrder", "103.013", "Folder to package") + QLatin1Char(':'));
    m_orderGrid->setCellText(keyColumn, TransportRow, text("frmOrder", "103.014", "Transport mode") + QLatin1Char(':'));
    for (int row = 0; row < 2; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_orderGrid->cellText(keyColumn, row)) + 12);
    // The key columns share one width, wide enough for the longest label.
    for (Grid* grid : { m_personalGrid, m_deliveryGrid, m_invoiceGrid, m_orderGrid })
        grid->setColumnWidth(keyColumn, widest);

    m_personalLabel->setText(text("frmOrder", "103.023", "Personal"));
    m_deliveryLabel->setText(text("frmOrder", "103.022", "Transport"));
    m_invoiceLabel->setText(text("frmOrder", "103.021", "Bill"));
    m_orderLabel->setText(text("frmOrder", "103.012", "Order"));
    m_billBox->setText(text("frmOrder", "103.008", "Bill"));
    m_orderButton->setText(text("frmOrderMain", "101.011", "Order"));
    m_fullListButton->setText(text("frmOrder", "103.025", "Full list"));
    m_mapError->setText(text("frmOrder", "103.050", "The map of regions (hungary.map) cannot be read. Choose from the full list."));
    // Measured after the text is set, with 24 pixels added around it.
    m_fullListButton->setFixedWidth(m_fullListButton->fontMetrics().horizontalAdvance(m_fullListButton->text()) + 24);
    m_basketGrid->setFooterCaption(QStringLiteral("product"), text("standards", "001", "Sum") + QLatin1Char(':'));
}

// Reads the stored customer into the order first, then shows it. The folder is set apart from the
// customer, from the settings with the documents folder and a translated folder name as further
// inputs.
void OrderForm::loadCustomer()
{
    Customer& customer = m_main.order().customer();
    CustomerSettings::load(m_main.ini(), customer);
    showCustomer();
    m_orderGrid->setCellText(valueColumn, FolderRow,
                             QDir::toNativeSeparators(CustomerSettings::orderFolder(
                                 m_main.ini(), m_main.settings().documentsDir(),
                                 text("standards", "017", "Lumora orders"))));
}

// Brings the grids, the bill box and the transport name in line with the order's Customer. Open
// editors are closed first, so that none stays open over a cell that is being rewritten.
void OrderForm::showCustomer()
{
    for (Grid* grid : { m_personalGrid, m_deliveryGrid, m_invoiceGrid })
        grid->endEditing();
    const Customer& customer = m_main.order().customer();
    // Listed in the order of the grid rows, which is also that of the Field values.
    const QString personal[] = { customer.address().name(), customer.email(), customer.phone(),
                                 customer.address().zipCode(), customer.address().city(),
                                 customer.address().street(), customer.creditID(), customer.couponCode() };
    for (int row = 0; row < 8; ++row)
        m_personalGrid->setCellText(valueColumn, row, personal[row]);
    fillAddressGrid(m_deliveryGrid, customer.transportAddress());
    fillAddressGrid(m_invoiceGrid, customer.billAddress());
    m_billBox->setChecked(customer.needBill());
    m_billPanel->setVisible(customer.needBill());
    // The customer holds only the transport's id, so the name is looked up in the current price
    // list. An id that is not found there leaves the cell empty.
    const Transport* transport = m_main.order().priceList().findTransport(customer.transportIndex());
    m_orderGrid->setCellText(valueColumn, TransportRow, transport ? transport->name : QString());
}

void OrderForm::fillAddressGrid(Grid* grid, const Address& address)
{
    for (int row = 0; row < 4; ++row)
        grid->setCellText(valueColumn, row, addressValue(address, row));
}

void OrderForm::storeAddressRow(Address& address, int row, const QString& value)
{
    switch (row) {
    case 0: address.setName(value); break;
    case 1: address.setZipCode(value); break;
    case 2: address.setCity(value); break;
    default: address.setStreet(value); break;
    }
}

// Writes each value to the target cell and to the target address together, so the grid and the
// order agree. The list gives the source row for each target row: from the personal grid, target
// row 1 reads row 3, the ZIP code.
void OrderForm::copyAddress(Grid* from, const QList<int>& rows, Grid* to, Address& target)
{
    for (int row = 0; row < 4; ++row) {
        const QString value = from->cellText(valueColumn, rows[row]);
        to->setCellText(valueColumn, row, value);
        storeAddressRow(target, row, value);
    }
}

// Switching the bill off hides the invoice address but does not clear it, so it is there again
// when the box is ticked once more.
void OrderForm::setBill(bool on)
{
    m_billPanel->setVisible(on);
    m_main.order().customer().setNeedBill(on);
}

// Warnings are reported before the verdict is looked at, since an accepted value can carry them
// too. A refused value leaves the customer unchanged. It runs inside acceptLater(), so warn()
// collects the messages here instead of showing them.
bool OrderForm::enterPersonal(Field field, const QString& value)
{
    const CustomerFieldCheck::Result result = CustomerFieldCheck::check(field, value, QDateTime::currentDateTime());
    for (const CustomerFieldCheck::Message& message : result.warnings)
        warn(CustomerFieldCheck::text(message, field, m_main.language(), result.foreignCharacter));
    if (!result.accepted)
        return false;
    Customer& customer = m_main.order().customer();
    switch (field) {
    case Field::Name: customer.address().setName(value); break;
    case Field::Email: customer.setEmail(value); break;
    case Field::Phone: customer.setPhone(value); break;
    case Field::ZipCode: customer.address().setZipCode(value); break;
    case Field::City: customer.address().setCity(value); break;
    case Field::Street: customer.address().setStreet(value); break;
    case Field::CreditId: customer.setCreditID(value); break;
    case Field::CouponCode: customer.setCouponCode(value); break;
    }
    m_personalGrid->setCellText(valueColumn, static_cast<int>(field), value);
    return true;
}

// An existing directory passes without a question. Otherwise the customer is asked, and a No or a
// failed creation refuses the entry. mkpath also creates missing parent folders.
bool OrderForm::enterFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const int answer = MessageDialog::ask(window(), m_main.language(), QStringLiteral("Lumora"),
                                          text("frmOrder", "103.024", "Nonexisting folder! Create?"),
                                          MessageDialog::Icon::Question, MessageDialog::Buttons::YesNo);
    if (answer != MessageDialog::ResultYes)
        return false;
    if (!QDir().mkpath(folder)) {
        warn(text("errors", "003", "Unable to create!"), true);
        return false;
    }
    return true;
}

// The cell shows native separators while the rest of the code uses forward slashes; on Windows,
// C:\Orders comes back as C:/Orders.
QString OrderForm::orderFolder() const
{
    return QDir::fromNativeSeparators(m_orderGrid->cellText(valueColumn, FolderRow));
}

// Rebuilds the list for one region, or for all of them with AllRegions. The old panels are deleted
// at once, which also takes them out of the layout, so the new ones can be inserted from index 0.
void OrderForm::fillTransports(qint32 region)
{
    qDeleteAll(m_panels);
    m_panels.clear();
    const QList<TransportList::Entry> entries = TransportList::build(m_main.order(), region, m_main.mediaId());
    auto* layout = static_cast<QVBoxLayout*>(m_transportList->layout());
    for (const TransportList::Entry& entry : entries) {
        TransportPanel* panel = addTransportPanel(*entry.transport, entry.title, entry.price);
        // The size is read before the panel is appended, so it is the index of the new panel: 0
        // gets the even colour, 1 the form colour, and so on. The same number places it in the
        // layout, ahead of the stretch.
        panel->setDefaultColor(m_panels.size() % 2 == 1 ? WinColor::toColor(formColour)
                                                        : WinColor::toColor(evenPanelColour));
        layout->insertWidget(static_cast<int>(m_panels.size()), panel);
        m_panels << panel;
    }
    // The lookup can give null, for instance while no map is loaded; the heading is then empty.
    const MapRegion* shown = region == TransportList::AllRegions ? nullptr : m_mapPanel->regionById(region);
    m_regionName->setText(region == TransportList::AllRegions ? m_fullListButton->text()
                                                              : shown ? shown->name() : QString());
}

// The marks and the panels both come from the price list, so both are renewed. A region chosen
// earlier is dropped in favour of the full list.
void OrderForm::refreshCatalogue()
{
    colourMap();
    fillTransports(TransportList::AllRegions);
}

// Marks the regions that can be chosen for transport. Marks from an earlier call are turned white
// first; regions in other colours keep theirs.
void OrderForm::colourMap()
{
    for (int i = 0; i < m_mapPanel->regionCount(); ++i) {
        if (m_mapPanel->region(i)->regionColor() == markedRegionColour)
            m_mapPanel->region(i)->setRegionColor(whiteColour);
    }
    const auto mark = [this](qint32 id) {
        if (MapRegion* region = m_mapPanel->regionById(id))
            region->setRegionColor(markedRegionColour);
    };
    // With a medium id above zero the price list is not consulted and region 2 alone is marked.
    // Otherwise each transport marks its own region, and those with a region of zero or less mark
    // none.
    if (m_main.mediaId() > 0) {
        mark(2);
    } else {
        for (const auto& transport : m_main.order().priceList().transports) {
            if (transport->mapRegion > 0)
                mark(transport->mapRegion);
        }
    }
    // New region colours show only when the panel is painted again.
    m_mapPanel->update();
}

// Keeps the map's proportions across the page width, up to 60 percent of the page height. The 8
// pixels are the page's left and right margins. A map of 600 by 400 on a page of 308 by 300 would
// be 200 high by its width, but is held to 180.
void OrderForm::fitMap()
{
    const QSize original = m_mapPanel->originalSize();
    // Without a loaded map there is no width to divide by, and the starting height stays.
    if (original.width() <= 0)
        return;
    const int byWidth = static_cast<int>(roundHalfEven(double(original.height()) / original.width() * (m_transportPage->width() - 8)));
    m_mapPanel->setFixedHeight(std::min(byWidth, static_cast<int>(mapShareOfPage * m_transportPage->height())));
}

bool OrderForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_transportPage && event->type() == QEvent::Resize)
        fitMap();
    // The event is only observed: the base class result is passed on, so the page still handles
    // its own resize.
    return QWidget::eventFilter(watched, event);
}

TransportPanel* OrderForm::addTransportPanel(const Transport& transport, const QString& title, const QString& price)
{
    auto* panel = new TransportPanel(m_transportList);
    panel->setTitle(title);
    panel->setAddress(transport.detailLine1);
    panel->setPhone(transport.detailLine2);
    panel->setEmail(transport.email);
    panel->setWebText(transport.linkText);
    panel->setWebAddress(transport.linkTarget);
    panel->setPrice(price);
    panel->setTransportId(transport.id);
    panel->setOverColor(WinColor::toColor(overColour));
    panel->setColoring(true);
    panel->setCaptions(text("frmOrder", "103.026", "Adderss") + QLatin1Char(':'),
                       text("frmOrder", "103.027", "Phone") + QLatin1Char(':'),
                       text("frmOrder", "103.028", "E-mail") + QLatin1Char(':'),
                       text("frmOrder", "103.029", "Web") + QLatin1Char(':'));
    panel->setLinkHints(text("frmOrder", "103.030", "Send e-mail"), text("frmOrder", "103.031", "Show webpage"));
    panel->setSubject(text("frmOrder", "103.010", "Lumora email"));
    // The id is copied for the connection, so a later click does not depend on the Transport
    // object still existing; chooseTransport() looks it up afresh.
    const qint32 id = transport.id;
    connect(panel, &TransportPanel::chosen, this, [this, id] { chooseTransport(id); });
    return panel;
}

// Updates the shown name and the customer's index together. An id that is no longer in the price
// list changes neither.
void OrderForm::chooseTransport(qint32 id)
{
    const Transport* transport = m_main.order().priceList().findTransport(id);
    if (!transport)
        return;
    m_orderGrid->setCellText(valueColumn, TransportRow, transport->name);
    m_main.order().customer().setTransportIndex(id);
}

// The fees follow the order total, which every change of the order may move.
void OrderForm::refreshTransportPrices()
{
    const Order& order = m_main.order();
    // Prices are changed in the existing panels instead of rebuilding the list, so the chosen
    // region and the panels stay. A panel whose transport is no longer found keeps its last price.
    for (TransportPanel* panel : std::as_const(m_panels)) {
        if (const Transport* transport = order.priceList().findTransport(panel->transportId()))
            panel->setPrice(TransportList::priceText(order, *transport));
    }
}

// Redraws the basket from the main window's prepared view, between beginUpdate() and endUpdate()
// so that the grid treats it as one change. Nothing is calculated here but the text of each price.
void OrderForm::refreshBasket()
{
    const OrderBasketView& view = m_main.basketView();
    const QString currency = m_main.order().priceList().currency;
    m_basketGrid->beginUpdate();
    m_basketGrid->clearRows();
    const auto put = [this, &currency](int row, const OrderBasketView::Row& line) {
        m_basketGrid->setCellText(QStringLiteral("product"), row, line.name);
        m_basketGrid->setCellText(QStringLiteral("count"), row, line.count);
        m_basketGrid->setCellText(QStringLiteral("price"), row, amountText(line.price, currency));
    };
    for (const OrderBasketView::Row& header : view.rows) {
        const int row = m_basketGrid->addRow();
        put(row, header);
        for (const OrderBasketView::Row& child : header.children)
            put(m_basketGrid->addChildRow(row), child);
        // Expanded after its children have been added, so each product group shows open after
        // every refresh.
        m_basketGrid->expandRow(row);
    }
    m_basketGrid->setFooterCaption(QStringLiteral("price"), view.footer);
    m_basketGrid->endUpdate();
}

void OrderForm::refreshStatus()
{
    const OrderStatusList& status = m_main.orderStatus();
    m_statusGrid->beginUpdate();
    m_statusGrid->clearRows();
    for (const OrderStatusList::Line& line : status.lines) {
        const int row = m_statusGrid->addRow();
        m_statusGrid->setCellImage(QStringLiteral("nxcStatus"), row, line.icon);
        m_statusGrid->setCellText(QStringLiteral("nxcStatusText"), row, line.text);
    }
    m_statusGrid->setFooterImage(QStringLiteral("nxcStatus"), status.footer.icon);
    m_statusGrid->setFooterCaption(QStringLiteral("nxcStatusText"), status.footer.text);
    m_statusGrid->endUpdate();
    fitStatusList(status);
    // The single gate in front of packageOrder(), which does not look at the status itself.
    m_orderButton->setEnabled(status.footer.icon == OrderStatusList::Ok);
}

// The status page takes the width of its longest line and the height of
// all its lines (the form's layout gives it at least that), so no line is
// cut, whatever the language and the window's size.
void OrderForm::fitStatusList(const OrderStatusList& status)
{
    // Measured with the font of the view that paints the lines, not with the form's own.
    const QFontMetrics metrics(m_statusGrid->view()->font());
    int widest = metrics.horizontalAdvance(status.footer.text);
    for (const OrderStatusList::Line& line : status.lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.text));
    // Image column, longest text, a margin on both sides and the frame: a text of 200 pixels gives
    // 30 + 200 + 8 + 32 = 270.
    m_statusControl->setMinimumWidth(statusImageWidth + widest + 2 * statusTextMargin + statusFrame);
    // The font height plus 4 is the lower limit, so the footer has room even when there is no line
    // to measure.
    const int rowHeight = std::max(m_statusGrid->view()->sizeHintForRow(0), metrics.height() + 4);
    const int rows = static_cast<int>(status.lines.size()) + 1; // and the footer
    // Three lines make four rows with the footer; at 20 pixels each that is 30 + 80 + 32 = 142.
    // The minimum is set anew on each refresh, so it also shrinks with the list.
    m_statusControl->setMinimumHeight(statusHeaderHeight + rows * rowHeight + statusFrame);
}

// Runs a check while warn() only collects messages, then delivers them according to the verdict.
// For a refused value the grid gets the text through refuseWith(). For an accepted one the message
// is queued and appears after control is back in the event loop, when the edit is over. A refusal
// without messages just returns false.
bool OrderForm::acceptLater(Grid& grid, const std::function<bool()>& check)
{
    m_heldWarnings.clear();
    m_warnLater = true;
    const bool accepted = check();
    m_warnLater = false;
    // Takes the messages out and leaves the member empty, so the queued call works on its own copy
    // and the next check starts clean.
    const QStringList warnings = std::exchange(m_heldWarnings, {});
    if (!accepted && !warnings.isEmpty())
        grid.refuseWith(shown(warnings.join(u'\n')));
    else if (!warnings.isEmpty())
        QMetaObject::invokeMethod(this, [this, warnings] { warn(warnings.join(u'\n')); }, Qt::QueuedConnection);
    return accepted;
}

// Held messages keep their text but not the error flag, so those shown later by acceptLater() come
// with the warning icon. The line breaks are converted on showing, not on holding.
void OrderForm::warn(const QString& message, bool error)
{
    if (m_warnLater) {
        m_heldWarnings.append(message);
        return;
    }
    MessageDialog::ask(window(), m_main.language(), QStringLiteral("Lumora"), shown(message),
                       error ? MessageDialog::Icon::Error : MessageDialog::Icon::Warning, MessageDialog::Buttons::Ok);
}

// Runs the whole packaging sequence. Up to the folder checks nothing has been packaged, so a
// cancelled question simply returns.
void OrderForm::packageOrder()
{
    IniFile& settings = m_main.ini();
    // The summary is opened only if the setting asks for it; with the setting off, packaging goes
    // ahead without a question.
    if (SettingsSchema::readBool(settings, SettingsSchema::OrderAskBefore) && !confirmOrder())
        return;
    QString folder = orderFolder();
    if (SettingsSchema::readBool(settings, SettingsSchema::OrderAskPath)) {
        folder = chooseFolder(text("frmOrder", "103.015", "Select a folder for order!"), folder);
        if (folder.isEmpty())
            return;
        // The chosen folder also goes into the cell, so it is the starting point of the next order
        // and is saved with the customer when the form closes.
        m_orderGrid->setCellText(valueColumn, FolderRow, QDir::toNativeSeparators(folder));
    }
    if (!prepareFolder(folder))
        return;
    Order& order = m_main.order();
    // Settled before the packager runs, as the packager works from the order. The choice depends
    // on the zip type setting, the pictures and the order's present value.
    order.setCompressPictures(OrderPackager::compressPicturesFor(
        SettingsSchema::readInteger(settings, SettingsSchema::OrderZipType, SettingsSchema::OrderZipTypePackagingFallback), order.pictures(),
        order.compressPictures()));
    QString packed;
    if (runPackager(folder, packed))
        afterPackaging(packed);
    else
        warn(PackagingCheck::failureText(order, m_main.language()), true);
}

// The result of mkpath is not needed: the test after it covers a failed creation as well as a
// plain file of that name. The space is checked last, once the folder is known to exist.
bool OrderForm::prepareFolder(QString& folder)
{
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        warn(text("frmOrder", "103.034", "Output directory not exsist!"), true);
        return false;
    }
    if (!PackagingCheck::enoughSpaceFor(m_main.order(), folder)) {
        warn(text("errors", "009", "Not enough space!"), true);
        return false;
    }
    return true;
}

// Packages into the folder and reports through packedFolder where the package went. The return
// value tells whether the run succeeded.
bool OrderForm::runPackager(const QString& folder, QString& packedFolder)
{
    Order& order = m_main.order();
    ProgressDialog progress(window(), m_main.language());
    progress.setCaption(text("frmOrder", "103.032", "Packaging order"));
    // One step for each picture plus the fixed ones; the progress callback below adds one at a
    // time.
    progress.setMaxValue(order.pictures().count() + packagingSteps);
    progress.setProgress(0);
    progress.show();
    progress.setText(QString(), text("frmOrder", "103.033", "Please wait..."));
    // The main window takes no input during the run, so the order cannot be edited meanwhile. The
    // progress dialog has this form's window as its parent and is therefore enabled explicitly.
    m_main.setEnabled(false);
    progress.setEnabled(true);
    order.onProgress = [&progress] {
        progress.setProgress(progress.progress() + 1);
        progress.setText(QString(), QString());
    };
    order.onMediaRequest = [this](int index) { return askForMedium(index); };
    OrderList list(m_main.ordersListPath());
    OrderPackager packager(order);
    const bool done = packager.packageAndRecord(folder, ProgramVersion::Text, savedOrderName(), list);
    // Both callbacks must be removed before returning: the order outlives this call, while the
    // progress dialog captured by reference does not.
    order.onProgress = nullptr;
    order.onMediaRequest = nullptr;
    m_main.setEnabled(true);
    progress.hide();
    packedFolder = packager.folder();
    // Depends on a package folder having been set and not on the result, so the views of the order
    // list are also told after a run that failed later on.
    if (!packedFolder.isEmpty())
        Q_EMIT m_main.ordersListChanged();
    return done;
}

// The name of a saved or loaded order, which titles its package; empty
// for an order never saved.
QString OrderForm::savedOrderName() const
{
    const OrdersManager* manager = m_main.ordersManager();
    // A missing manager counts the same as an order never saved.
    if (!manager || manager->savedFile().isEmpty())
        return {};
    return m_main.orderName();
}

// Called by the order during packaging when a picture's medium is needed. The answer goes back as
// a dialog result; an index outside the pictures gives Cancel without asking.
int OrderForm::askForMedium(int pictureIndex)
{
    const Pictures& pictures = m_main.order().pictures();
    const Picture* picture = pictureIndex >= 0 && pictureIndex < pictures.count() ? pictures.item(pictureIndex) : nullptr;
    if (!picture)
        return MessageDialog::ResultCancel;
    const QString prompt = OrderPackager::mediumPrompt(picture->driveType(), picture->volumeLabel(),
                                                      picture->volumeSerial());
    return MessageDialog::ask(window(), m_main.language(), QStringLiteral("Lumora"), shown(prompt),
                              MessageDialog::Icon::Question, MessageDialog::Buttons::OkCancel);
}

// The order id is read before a new order can replace it. The setting is read only after the
// dialog has closed, because the dialog writes it on closing.
void OrderForm::afterPackaging(const QString& folder)
{
    Order& order = m_main.order();
    const bool upload = orderDone(order.customer().orderID(), folder);
    if (SettingsSchema::readBool(m_main.ini(), SettingsSchema::OrderNewOrder))
        m_main.startNewOrder();
    // The coupon code is cleared in the customer and in the grid, whether or not a new order was
    // started, so it is not carried into the next package.
    order.customer().setCouponCode(QString());
    m_personalGrid->setCellText(valueColumn, static_cast<int>(Field::CouponCode), QString());
    // Last, so that the upload window comes up in front of this one once
    // the questions are answered.
    if (upload)
        m_main.uploadOrder(folder);
}
