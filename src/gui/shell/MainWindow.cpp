/*
 * Runs the main window: a header with tabs over three stacked pages, a status bar, the single open
 * order and the helper windows around it. The constructor builds paths, settings, language, queue,
 * header, recovery, order and price list in that order, because each step reads what an earlier
 * one stored; completeStartup() then adds designs, online polling and the editor pages. A change
 * of the order enters through its onChange callback, which rebuilds the views and restarts the
 * autosave timer. Updates need an empty order, so the open one is set aside before and taken back
 * afterwards. Closing passes through closeEvent(), and the destructor tears the parts down in a
 * fixed order.
 */
#include "shell/MainWindow.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/SerialDate.h"
#include "catalogue/LocalizeFile.h"
#include "config/ScreenLanguage.h"
#include "config/SecretProtector.h"
#include "config/SettingsFile.h"
#include "config/SettingsSchema.h"
#include "order/Order.h"
#include "order/OrderData.h"
#include "order/OrderList.h"
#include "order/OrderRecovery.h"
#include "platform/HelpDocument.h"
#include "platform/OnlineState.h"
#include "platform/PartnerFile.h"
#include "platform/TerminationSignal.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadRequest.h"

#include "composite/FontList.h"
#include "settings/SettingsDialog.h"
#include "browser/BasketWindow.h"
#include "browser/PictureBrowser.h"
#include "shell/AboutDialog.h"
#include "editors/ProductsPage.h"
#include "order/OrdersManager.h"
#include "shell/InformationPage.h"
#include "dialogs/MessageDialog.h"
#include "order/OrderForm.h"
#include "upload/UploadWindow.h"
#include "uikit/GradientButton.h"
#include "update/UpdateWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Ten seconds between two probes of the connection; the probe runs on the window's own thread.
constexpr int onlinePollMs = 10000;
// The order is autosaved once it has rested this long after a change.
constexpr int autosaveDelayMs = 2000;
// The tabs are headerHeight - 8 = 36 pixels high below a top margin of 8, so they end exactly at
// the header's lower edge.
constexpr int headerHeight = 44;
constexpr int hiderHeight = 3;
// Both names are used twice: saveWebArchives() writes the files and saveOnExit() deletes them, so
// a change here moves both together.
const QString infoArchive = QStringLiteral("info.mht");
const QString priceArchive = QStringLiteral("pricelist.mht");

// The connection icon: a filled disc, green when online, grey when not.
QPixmap connectionIcon(bool online)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(online ? 0x1b5e20 : 0x616161), 1));
    painter.setBrush(QColor(online ? 0x43a047 : 0xbdbdbd));
    // The half-pixel rectangle puts the one-pixel outline exactly on pixel rows: it spans 2.5 to
    // 13.5, so the drawn disc covers 2 to 14 and leaves two clear pixels on each side.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return pixmap;
}

// The installed family that shows an album font, matched in any letter case.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening or
    // writing fails, or fewer bytes are written than given, commit() is not reached and a file
    // already at the path keeps its old content.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}

MainWindow::MainWindow(Startup startup, QWidget* parent)
    : QMainWindow(parent), m_startup(std::move(startup))
{
    // A caller may pass its own probe and document opener; the defaults are filled in here, so
    // later code can call both without testing them.
    if (!m_startup.onlineProbe)
        m_startup.onlineProbe = OnlineState::isOnline;
    if (!m_startup.openDocument)
        m_startup.openDocument = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName(QStringLiteral("frmLumora3Main"));
    QCoreApplication::setApplicationName(Title);

    // The settings file lies in the data folder found by loadPaths(), and the language file is
    // chosen by a value from the settings, so these three calls cannot change places.
    loadPaths(m_startup.appDir);
    loadSettings();
    loadLanguage();
    createUploadQueue();
    m_onlineTimer = new QTimer(this);
    m_onlineTimer->setInterval(onlinePollMs);
    connect(m_onlineTimer, &QTimer::timeout, this, &MainWindow::updateOnlineState);
    createHeader();
    createStatusBar();
    // The recovery timer has to exist before the order, whose onChange callback starts it.
    createRecovery();
    createOrder();
    // The designs and the web archives wait for completeStartup().
    loadPriceList();
    // Localizing works on the loaded price list, so it follows loadPriceList(); reloadCatalogue()
    // keeps the same sequence.
    LocalizeFile::apply(m_order->priceList(), m_settings.appDir());
    m_versionLabel->setText(Title);
    m_orderName = text("standards", "003", "noname");
    placeBasket();
    // Needs the header buttons, the basket window and the order's price list, all of which exist
    // by now.
    applyLanguage();
    createInformant();
    setMinimumSize(1020, 700);
    resize(1020, 700);
    showPage(m_infoPage, m_infoButton);
    // With completeLater set, the caller has to call completeStartup() itself; until then there is
    // no products page, no order form and no running connection poll.
    if (!m_startup.completeLater)
        completeStartup();
}

// Second half of the start. Designs come before the pages that present them, and the recovery
// question comes last because a restored order is rebuilt in the products page.
void MainWindow::completeStartup()
{
    loadDesigns();
    // The connection poll may ask the network manager over D-Bus: it waits
    // until the window is on the screen.
    updateOnlineState();
    m_onlineTimer->start();
    createProductsPage();
    createOrderForm();
    // Each path goes straight to the picture browser if one is registered, otherwise it waits in
    // m_pendingFiles.
    for (const QString& path : m_startup.parameters)
        addFileFromParameter(path);
    if (!m_startup.parameters.isEmpty())
        showHandedPictures();
    offerRecovery();
}

// Pictures given on the command line wait in the picture basket: the
// products page shows them there, ready to be dragged onto an editor.
void MainWindow::showHandedPictures()
{
    // Without the orders manager there is no basket to show; this is the state before
    // completeStartup() has created it.
    if (!m_ordersManager)
        return;
    showPage(m_ordersPage, m_productsButton);
    m_ordersManager->showBasketPictures();
}

// A normal end removes the recovery file, since closeQuery() has already asked about unsaved work.
// An end from outside writes it once more if a change is pending or the order has content, because
// nobody was asked.
MainWindow::~MainWindow()
{
    // An empty order without a pending change leaves the file as it is (the
    // start-up question may still be open).
    if (!TerminationSignal::endRequested())
        m_recovery->remove();
    else if (m_autosaveTimer->isActive() || !m_order->isEmpty())
        writeRecovery();
    // The order form writes the customer data into the settings store.
    delete m_orderForm;
    // Has to run while m_basket still exists, because it stores the basket window's position.
    saveOnExit();
    // The editors detach from the order, which goes before the child widgets.
    delete m_ordersManager;
    // The window clears the queue, so it goes first; the queue then stops
    // and waits for its worker.
    delete m_uploadWindow;
    // The queue is released only after the upload window that was built with a reference to it.
    m_uploadQueue.reset();
}

// Restores the floating basket from the settings. The window has no parent, so the unique_ptr owns
// it. The stored position is applied before keepInWorkArea() so that the correction acts on it,
// and the window is shown last, when look and place are settled.
void MainWindow::placeBasket()
{
    using namespace SettingsSchema;
    m_basket = std::make_unique<BasketWindow>();
    m_basket->setAlphaBlend(readBool(m_ini, BasketAlpha));
    m_basket->setBlendValue(SettingsDialog::blendValue(readInteger(m_ini, BasketAlphaValue)));
    m_basket->setSnap(readBool(m_ini, BasketSnap));
    m_basket->move(readInteger(m_ini, BasketLeft), readInteger(m_ini, BasketTop));
    m_basket->keepInWorkArea();
    connect(m_basket.get(), &BasketWindow::fileDropped, this, &MainWindow::addFileFromParameter);
    connect(m_basket.get(), &BasketWindow::clearRequested, this, &MainWindow::clearBasket);
    m_basket->setVisible(readBool(m_ini, BasketShow));
}

void MainWindow::clearBasket()
{
    if (m_ordersManager)
        m_ordersManager->pictureBrowser()->clearBasket();
}

// The basket shows only while the main window is inactive and the setting allows it, so it serves
// as a drop target beside other programs. Activation can change before placeBasket() has run,
// hence the test of m_basket.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && m_basket)
        m_basket->setVisible(!isActiveWindow() && SettingsSchema::readBool(m_ini, SettingsSchema::BasketShow));
    QMainWindow::changeEvent(event);
}

// Section and key are read as Latin-1, the default text as UTF-8, so only the default may hold
// characters beyond ASCII in UTF-8 source.
QString MainWindow::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

void MainWindow::loadPaths(const QString& appDir)
{
    m_settings.loadPaths(appDir);
    const PartnerFile partner = PartnerFile::read();
    m_settings.setPartnerId(partner.partnerId);
    m_mediaId = partner.mediaId;
}

// A damaged settings file does not stop the start: the warning is logged and the program goes on
// with what load() left in m_ini.
void MainWindow::loadSettings()
{
    const SettingsFile::LoadResult loaded
        = SettingsFile::load(m_ini, settingsFilePath(), SecretProtector(), QDateTime::currentDateTime());
    if (loaded.status == SettingsFile::Status::Damaged)
        qWarning("orderdesk: %s", qPrintable(loaded.warning));
}

void MainWindow::loadLanguage()
{
    m_language.load(Language::filePath(m_settings.appDir(), SettingsSchema::readString(m_ini, SettingsSchema::MainLanguage)));
    // Dates, numbers and Qt's own dialogs go with the texts, not with the
    // system's settings.
    ScreenLanguage::apply(m_language);
}

// The queue is created first because the upload window keeps working on it by reference. Finished
// orders come back through orderUploaded and are marked in the orders list.
void MainWindow::createUploadQueue()
{
    m_uploadQueue = std::make_unique<UploadQueue>();
    m_uploadQueue->setMarkerName(m_settings.uploadMarker());
    connect(m_uploadQueue.get(), &UploadQueue::orderUploaded, this, &MainWindow::markOrderUploaded);
    // Without a power-off function from the caller an empty one is passed, so the upload window
    // has something callable in either case.
    PowerOff::Function powerOff = m_startup.powerOff ? m_startup.powerOff : [] {};
    m_uploadWindow = new UploadWindow(*m_uploadQueue, m_language, std::move(powerOff), this);
    // The main window stays the parent, but the flag makes this a separate top-level window
    // instead of a widget inside it.
    m_uploadWindow->setWindowFlag(Qt::Window);
    // A visible upload window does not keep the program running once the
    // main window has closed.
    m_uploadWindow->setAttribute(Qt::WA_QuitOnClose, false);
}

QString MainWindow::settingsFilePath() const
{
    return QDir(m_settings.dataDir()).filePath(QString::fromLatin1(SettingsSchema::fileName));
}

QString MainWindow::ordersListPath() const
{
    return QDir(m_settings.dataDir()).filePath(QStringLiteral("orders.list"));
}

void MainWindow::createOrder()
{
    m_order = std::make_unique<Order>();
    // Set before onChange is installed, so filling in the partner number cannot start an autosave
    // or refresh the views.
    m_order->customer().setPartnerId(m_settings.partnerId());
    m_order->onChange = [this] {
        refreshOrderViews();
        // Starting a running single-shot timer restarts it. With changes at 0 s and 1.5 s the
        // order is written at 3.5 s, not at 2 s.
        m_autosaveTimer->start();
    };
    m_order->fontList = FontList::installedFamily;
}

void MainWindow::createRecovery()
{
    m_recovery = std::make_unique<OrderRecovery>(m_settings.dataDir());
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(autosaveDelayMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &MainWindow::writeRecovery);
}

// Brings the recovery file in line with the order. It is called by the autosave timer and also
// directly, around an update and at the end of the program; a failure is only logged, so work is
// not interrupted.
void MainWindow::writeRecovery()
{
    // A direct call makes the pending autosave needless, so the timer is stopped first.
    m_autosaveTimer->stop();
    // The emptied order of an update would remove the file that keeps it.
    if (m_orderAside)
        return;
    AtomicFile::Failure failure;
    if (!m_recovery->update(*m_order, &failure))
        qWarning("orderdesk: %s", qPrintable(failure.text));
}

// Asks at the start whether to reopen the order found in the recovery file. It needs
// m_productsPage, so it runs after createProductsPage().
void MainWindow::offerRecovery()
{
    if (!m_recovery->exists())
        return;
    // Read before asking: the autosave may run while the question waits.
    OrderData recovered;
    QString error;
    const bool readable = m_recovery->read(recovered, &error);
    const int answer = MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
        text("frmMain", "000.030", "Restore the order you were working on?"), MessageDialog::Icon::Question,
        MessageDialog::Buttons::YesNo);
    // Recovered data is loaded only into an order that is still empty, so content added while the
    // question was open is not overwritten.
    if (answer == MessageDialog::ResultYes && readable && m_order->isEmpty())
        m_order->loadOrderData(recovered);
    else if (answer == MessageDialog::ResultYes)
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
            text("frmMain", "000.031", "The order could not be restored:") + QLatin1Char('\n') + error,
            MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
    // Still empty means the user declined or nothing could be loaded. The file is removed, so the
    // next start does not ask the same question again.
    if (m_order->isEmpty()) {
        m_recovery->remove();
        return;
    }
    m_productsPage->rebuildFromOrder();
}

void MainWindow::loadCatalogue()
{
    loadPriceList();
    loadDesigns();
}

// The price list belongs to the order, so createOrder() has to come first. The file name is
// appended without a separator, so appDir() must end with one. The result decides later whether
// the information page shows an expiry date.
void MainWindow::loadPriceList()
{
    m_priceListInstalled = m_order->priceList().loadFromFile(m_settings.appDir() + QStringLiteral("lumora.zq3"));
}

// Completes the price list that loadPriceList() has read. The effect names are handed over already
// translated, because a reload does not pass through applyLanguage(). The web archives are written
// at the end from the same price list.
void MainWindow::loadDesigns()
{
    CatalogueLoader::EffectNames names;
    names.none = text("effects", "001", "none");
    names.grayscale = text("effects", "002", "grayscale");
    names.sepia = text("effects", "003", "sepia");
    CatalogueLoader::completeLoad(m_order->priceList(), m_settings.appDir(), names);
    saveWebArchives();
}

// The two archives lie in the program folder only while the program runs: each load of the designs
// writes them again and saveOnExit() removes them.
void MainWindow::saveWebArchives() const
{
    // The information page shows what it finds; a folder that cannot be
    // written leaves the pages missing, nothing else.
    writeFile(m_settings.appDir() + priceArchive, m_order->priceList().priceListDocument);
    writeFile(m_settings.appDir() + infoArchive, m_order->priceList().infoDocument);
}

// Builds the header, the client area with the pages and the marker under the active tab. Texts are
// left to applyLanguage().
void MainWindow::createHeader()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerPanel = new QWidget(central);
    m_headerPanel->setObjectName(QStringLiteral("pHeader"));
    m_headerPanel->setFixedHeight(headerHeight);
    m_headerPanel->setAutoFillBackground(true);
    QPalette headerPalette = m_headerPanel->palette();
    headerPalette.setColor(QPalette::Window, QColor(0x2f, 0x4f, 0x7f));
    m_headerPanel->setPalette(headerPalette);
    auto* buttons = new QHBoxLayout(m_headerPanel);
    buttons->setContentsMargins(8, 8, 8, 0);
    // The page tabs reach down to the page, so the marker joins the active
    // one to it; the command buttons sit in the middle of the header.
    m_infoButton = addHeaderButton("bInfo", headerHeight - 8, Qt::AlignBottom);
    m_productsButton = addHeaderButton("bProducts", headerHeight - 8, Qt::AlignBottom);
    m_orderButton = addHeaderButton("bOrder", headerHeight - 8, Qt::AlignBottom);
    buttons->addStretch(1);
    m_settingsButton = addHeaderButton("bSettings", 28, Qt::AlignVCenter);
    m_updateButton = addHeaderButton("bUpdate", 28, Qt::AlignVCenter);
    m_helpButton = addHeaderButton("bHelp", 28, Qt::AlignVCenter);
    // The window watches the tabs for moves and size changes, so that the marker follows its tab;
    // see eventFilter().
    for (QAbstractButton* tab : { m_infoButton, m_productsButton, m_orderButton })
        tab->installEventFilter(this);
    layout->addWidget(m_headerPanel);

    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("pClient"));
    layout->addWidget(client, 1);
    createPages(client);
    setCentralWidget(central);

    // The marker is a child of the central widget, not of the header, because it reaches one pixel
    // beyond the header onto the page. It is raised above both.
    m_hiderFrame = new QFrame(central);
    m_hiderFrame->setObjectName(QStringLiteral("sHider"));
    m_hiderFrame->setAutoFillBackground(true);
    m_hiderFrame->setFrameShape(QFrame::NoFrame);
    m_hiderFrame->raise();

    connect(m_infoButton, &QAbstractButton::clicked, this, [this] { showPage(m_infoPage, m_infoButton); });
    connect(m_productsButton, &QAbstractButton::clicked, this, [this] { showPage(m_ordersPage, m_productsButton); });
    connect(m_orderButton, &QAbstractButton::clicked, this, [this] { showPage(m_orderFormPage, m_orderButton); });
    connect(m_settingsButton, &QAbstractButton::clicked, this, &MainWindow::showSettings);
    connect(m_updateButton, &QAbstractButton::clicked, this, &MainWindow::showUpdate);
    connect(m_helpButton, &QAbstractButton::clicked, this, &MainWindow::showHelp);
}

// Adds a button to the header's row, so the panel's layout has to exist. Without keyboard focus, a
// click on a tab or command does not take the focus from the page's input field.
QAbstractButton* MainWindow::addHeaderButton(const char* name, int height, Qt::Alignment alignment)
{
    auto* button = new GradientButton(m_headerPanel);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(110, height);
    button->setFocusPolicy(Qt::NoFocus);
    m_headerPanel->layout()->addWidget(button);
    // The alignment can only be set for a widget already in the layout, so it follows addWidget().
    m_headerPanel->layout()->setAlignment(button, alignment);
    return button;
}

void MainWindow::createPages(QWidget* client)
{
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_infoPage = addPage("pInformant", client);
    m_ordersPage = addPage("pOrderMain", client);
    m_orderFormPage = addPage("pOrder", client);
}

// The page is hidden explicitly before it joins the layout; otherwise it would appear together
// with its parent and all three pages would share the client area.
QWidget* MainWindow::addPage(const char* name, QWidget* client)
{
    auto* page = new QWidget(client);
    page->setObjectName(QString::fromLatin1(name));
    page->hide();
    client->layout()->addWidget(page);
    return page;
}

// The layout takes over the root panel by re-parenting it into the information page. The remaining
// InformationPage widget is hidden, as it would otherwise lie as an empty child over the main
// window.
void MainWindow::createInformant()
{
    // Only its panel is used: it fills the information page.
    m_informant = new InformationPage(m_language, m_settings.appDir(), this);
    m_informant->hide();
    auto* layout = new QVBoxLayout(m_infoPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_informant->rootPanel());
    applyInformantTexts();
}

// The orders manager with the product editors.
void MainWindow::createProductsPage()
{
    m_ordersManager = new OrdersManager(*this, m_ordersPage);
    m_productsPage = m_ordersManager->productsPage();
    auto* layout = new QVBoxLayout(m_ordersPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ordersManager);
}

void MainWindow::createOrderForm()
{
    m_orderForm = new OrderForm(*this, m_orderFormPage);
    auto* layout = new QVBoxLayout(m_orderFormPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_orderForm);
}

void MainWindow::applyInformantTexts()
{
    // Without a price list there is no expiry date to show (its serial 0
    // would read as 30 December 1899).
    m_informant->setPriceListInstalled(m_priceListInstalled);
    // The stored serial is turned into a date only when a price list was loaded; otherwise an
    // invalid QDate is passed.
    m_informant->applyTexts(m_priceListInstalled ? SerialDate::toDateTime(m_order->priceList().expiryDate).date()
                                                 : QDate());
}

// Loading is a step of its own because the constructor creates the page before the archives are
// written. They come from loadDesigns(), so this call belongs after completeStartup().
void MainWindow::loadInformationPages()
{
    m_informant->loadPages();
}

void MainWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    m_onlineIcon = new QLabel(bar);
    m_onlineIcon->setObjectName(QStringLiteral("iNetState"));
    m_versionLabel = new QLabel(bar);
    m_versionLabel->setObjectName(QStringLiteral("lVersion"));
    m_versionLabel->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so the click that opens the about box is caught in
    // eventFilter().
    m_versionLabel->installEventFilter(this);
    bar->addWidget(m_onlineIcon);
    bar->addPermanentWidget(m_versionLabel);
    bar->setSizeGripEnabled(true);
}

void MainWindow::applyLanguage()
{
    m_infoButton->setText(text("frmMain", "000.001", "Startpage"));
    m_productsButton->setText(text("frmMain", "000.002", "Products"));
    m_orderButton->setText(text("frmMain", "000.003", "Order"));
    m_settingsButton->setText(text("frmMain", "000.004", "Settings"));
    m_updateButton->setText(text("frmMain", "000.005", "Update"));
    m_helpButton->setText(text("frmMain", "000.006", "Help"));
    m_basket->setClearText(text("frmMain", "000.010", "Clear picture basket"));
    auto& effects = m_order->priceList().effects;
    const char* keys[] = { "001", "002", "003" };
    const char* defaults[] = { "none", "grayscale", "sepia" };
    // Names are assigned by position, so the first three effects must be none, grayscale and sepia
    // in this order. A price list with fewer effects ends the loop early, and an empty one is left
    // alone.
    for (size_t i = 0; i < effects.size() && i < 3; ++i)
        effects[i]->name = text("effects", keys[i], defaults[i]);
}

void MainWindow::setOrderName(const QString& name)
{
    m_orderName = name;
    refreshOrderViews();
    // A save or a load may leave nothing to recover.
    m_autosaveTimer->start();
}

// Switches the visible page. A null page or the one already shown changes nothing.
void MainWindow::showPage(QWidget* page, QWidget* tab)
{
    if (!page || page == m_activePage)
        return;
    // The new page is shown before the old one is hidden, so the client area is not empty in
    // between.
    page->show();
    page->raise();
    if (m_activePage)
        m_activePage->hide();
    m_activePage = page;
    m_activeTab = tab;
    placeHider();
}

// Moves the marker to the lower edge of the active tab and gives it the page's background colour,
// so that tab and page look joined.
void MainWindow::placeHider()
{
    if (!m_activeTab || !m_hiderFrame)
        return;
    const QPoint topLeft = m_activeTab->mapTo(centralWidget(), QPoint(0, 0));
    // Example: the first tab lies at x = 8 and is 110 wide, so the marker starts at 11 and is 107
    // wide. Its top is 44 - 3 + 1 = 42 and it covers rows 42 to 44, the last two of the header and
    // the first of the page.
    m_hiderFrame->setGeometry(topLeft.x() + 3, m_headerPanel->height() - hiderHeight + 1, m_activeTab->width() - 3, hiderHeight);
    QPalette palette = m_hiderFrame->palette();
    palette.setColor(QPalette::Window, m_activePage->palette().color(QPalette::Window));
    m_hiderFrame->setPalette(palette);
    m_hiderFrame->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeHider();
}

// Rebuilds what is derived from the order. The basket view is stored before the signal goes out,
// so that receivers read the new state.
void MainWindow::refreshOrderViews()
{
    m_basketView = OrderBasketView::build(*m_order, m_language);
    setWindowTitle(OrderBasketView::caption(*m_order, m_orderName));
    Q_EMIT orderViewsChanged();
    refreshOrderStatus();
}

// The status depends on the connection as well as on the order; it uses the result of the last
// probe instead of starting a new one.
void MainWindow::refreshOrderStatus()
{
    m_orderStatus = OrderStatusList::build(*m_order, m_language, m_isOnline, QDateTime::currentDateTime());
    Q_EMIT orderStatusChanged();
}

// Loads the catalogue again after an update. It refuses while the order has content, because the
// price list being replaced is part of that order. The archives are rewritten within
// loadCatalogue(), so the information pages are reloaded only after it.
bool MainWindow::reloadCatalogue()
{
    if (!m_order->isEmpty())
        return false;
    loadCatalogue();
    LocalizeFile::apply(m_order->priceList(), m_settings.appDir());
    m_productsPage->initCatalogue();
    m_informant->reloadPages();
    applyInformantTexts();
    m_orderForm->refreshCatalogue();
    refreshOrderViews();
    return true;
}

void MainWindow::uploadOrder(const QString& folder)
{
    // A price list may have no entry for the upload; an empty endpoint is then passed and
    // UploadRequest decides the outcome.
    const Endpoint* endpoint = m_order->priceList().findUpdate(QStringLiteral("upload"));
    const UploadRequest::Outcome outcome = UploadRequest::uploadOrder(
        *m_uploadQueue, folder, endpoint ? *endpoint : Endpoint {}, m_ini, SecretProtector());
    if (outcome == UploadRequest::Outcome::Invalid) {
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                         text("errors", "008", "Not a valid order! Maybe it is created with an older program."),
                         MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return;
    }
    // Asked for by the customer: the upload window comes to the front.
    m_uploadWindow->show();
    m_uploadWindow->raise();
    m_uploadWindow->activateWindow();
}

bool MainWindow::isOrderQueued(const QString& folder) const
{
    return m_uploadQueue->isOrderQueued(folder);
}

// Runs when the queue reports an uploaded order. The list is opened afresh from its file, and only
// an order still listed as packed is marked. The signal goes out in either case, so views read the
// list again.
void MainWindow::markOrderUploaded(const QString& folder)
{
    OrderList list(ordersListPath());
    if (list.contains(OrderList::Packed, folder))
        list.markUploaded(folder);
    Q_EMIT ordersListChanged();
}

void MainWindow::showSettings()
{
    // The wait cursor covers only the construction of the dialog. Override cursors are stacked, so
    // each set needs its restore before exec() hands control to the user.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Endpoint* upload = m_order->priceList().findUpdate(QStringLiteral("upload"));
    SettingsDialog dialog(m_language, m_ini, SecretProtector(), settingsFilePath(),
                        QCoreApplication::applicationFilePath(),
                        upload ? std::optional<Endpoint>(*upload) : std::nullopt, this);
    QApplication::restoreOverrideCursor();
    // Changes to the basket and the thumbnails take effect while the dialog is still open.
    connect(&dialog, &SettingsDialog::basketShownChanged, m_basket.get(), &QWidget::setVisible);
    connect(&dialog, &SettingsDialog::basketAlphaChanged, m_basket.get(), &BasketWindow::setAlphaBlend);
    connect(&dialog, &SettingsDialog::basketBlendChanged, m_basket.get(), &BasketWindow::setBlendValue);
    connect(&dialog, &SettingsDialog::forceThumbnailsChanged, m_ordersManager->pictureBrowser(),
            &PictureBrowser::setForceThumbnail);
    dialog.exec();
    // Snapping has no signal connected above, so it is read back from the settings once the dialog
    // has closed.
    m_basket->setSnap(SettingsSchema::readBool(m_ini, SettingsSchema::BasketSnap));
}

// Connects an update window to the order: it asks for an empty order, requests the reload and
// reports its end. Both ways of updating call this before they run the window.
void MainWindow::prepareUpdateWindow(UpdateWindow& form)
{
    form.check().setMediaId(m_mediaId);
    // The callback refers to the form itself so that the question appears above it. It is stored
    // in that same form and therefore does not outlive the reference.
    form.onNewOrder = [this, &form] { return newOrderForUpdate(&form); };
    connect(&form, &UpdateWindow::catalogueReloadRequested, this, &MainWindow::reloadCatalogue);
    connect(&form, &UpdateWindow::updateEnded, this, &MainWindow::reopenOrderAfterUpdate);
}

// A registered step decides whether a new order may begin, and its answer is passed on. Without
// one the order is emptied at once, with no question.
bool MainWindow::startNewOrder()
{
    if (m_newOrder)
        return m_newOrder();
    m_order->clearOrder();
    return true;
}

// Empties the order for an update and returns true only if it is empty afterwards. An order with
// content needs the registered step and the user's consent; without either the order stays open.
bool MainWindow::newOrderForUpdate(QWidget* asker)
{
    if (m_order->isEmpty())
        return true;
    if (!m_setOrderAside)
        return false;
    const int answer = MessageDialog::ask(asker, m_language, QStringLiteral("Lumora"),
        text("frmMain", "000.040", "The open order is closed for the update and opened again when the update has ended."),
        MessageDialog::Icon::Information, MessageDialog::Buttons::OkCancel);
    if (answer != MessageDialog::ResultOk)
        return false;
    // Unsaved changes reach the recovery file before the order leaves, so
    // that it survives an end of the program during the update.
    writeRecovery();
    // Set after the recovery file is written but before the order is emptied: emptying starts the
    // autosave timer, and writeRecovery() then has to leave the file alone.
    m_orderAside = true;
    m_setOrderAside();
    // Lets events already queued by the closing order run before its state is tested.
    QCoreApplication::processEvents();
    return m_order->isEmpty();
}

// Does nothing if no order was set aside, so it may follow every update.
void MainWindow::reopenOrderAfterUpdate()
{
    if (!m_orderAside)
        return;
    // Cleared first, because writeRecovery() below returns without writing while the flag is set.
    // m_takeOrderBack needs no test: the flag is set only when the set-aside step exists, and both
    // are registered in one call.
    m_orderAside = false;
    m_takeOrderBack();
    writeRecovery();
}

void MainWindow::showUpdate()
{
    UpdateWindow form(m_settings.appDir(), m_order->priceList(), m_ini, m_language, this);
    prepareUpdateWindow(form);
    form.exec();
}

// Probes the connection at once instead of relying on the last poll, which may be ten seconds old.
// Offline it returns false without creating an update window.
bool MainWindow::autoUpdateCheck()
{
    updateOnlineState();
    if (!m_isOnline)
        return false;
    UpdateWindow form(m_settings.appDir(), m_order->priceList(), m_ini, m_language, this);
    prepareUpdateWindow(form);
    return form.runAutomaticCheck();
}

void MainWindow::addFileFromParameter(const QString& path)
{
    if (m_addPicture)
        m_addPicture(path);
    else
        m_pendingFiles.append(path);
}

void MainWindow::flushPendingFiles()
{
    if (!m_addPicture)
        return;
    // The waiting list is moved out before the loop, so that it is empty at once and a change to
    // it during delivery does not disturb the iteration.
    const QStringList files = std::exchange(m_pendingFiles, {});
    for (const QString& path : files)
        m_addPicture(path);
}

// Takes files handed over by another start of the program. The window comes forward only if the
// payload held at least one path.
void MainWindow::receivePayload(const SingleInstanceGuard::Payload& payload)
{
    bool received = false;
    SingleInstanceGuard::receive(payload, [this, &received](const QString& path) {
        addFileFromParameter(path);
        received = true;
    });
    if (!received)
        return;
    showHandedPictures();
    raise();
    activateWindow();
}

// Registering does not deliver the files that are already waiting; flushPendingFiles() has to be
// called for that.
void MainWindow::setPictureBrowser(std::function<void(const QString&)> addPicture)
{
    m_addPicture = std::move(addPicture);
}

// The function has to return true only after a successful save, since closeQuery() closes the
// window on that answer.
void MainWindow::setOrderSaver(std::function<bool()> saveOrder)
{
    m_saveOrder = std::move(saveOrder);
}

void MainWindow::setNewOrderStep(std::function<bool()> newOrder)
{
    m_newOrder = std::move(newOrder);
}

void MainWindow::setUpdateOrderSteps(std::function<void()> setAside, std::function<void()> takeBack)
{
    m_setOrderAside = std::move(setAside);
    m_takeOrderBack = std::move(takeBack);
}

void MainWindow::updateOnlineState()
{
    m_isOnline = m_startup.onlineProbe();
    m_onlineIcon->setPixmap(connectionIcon(m_isOnline));
    m_onlineIcon->setToolTip(m_isOnline ? text("frmMain", "000.007", "Online") : text("frmMain", "000.008", "Offline"));
}

// Opens the help document through the configured opener; if the file is missing from the program
// folder, a message says so.
void MainWindow::showHelp()
{
    const QString help = m_settings.appDir() + QStringLiteral("lumora.chm");
    if (QFileInfo(help).isFile()) {
        m_startup.openDocument(QUrl::fromLocalFile(HelpDocument::openablePath(help, m_settings.dataDir())));
        return;
    }
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                     text("errors", "002", "Help file not exists! Please refresh!"), MessageDialog::Icon::Warning,
                     MessageDialog::Buttons::Ok);
}

void MainWindow::showAbout()
{
    AboutDialog about(m_language, this);
    about.setVersion(QStringLiteral("Ver: ") + ProgramVersion::Text,
        text("frmMain", "000.013", "Version:") + QLatin1Char(' ') + ProgramVersion::Text);
    about.exec();
}

// Events are only observed here and then passed on to the base class, so labels and tabs still
// handle them as usual.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_versionLabel && event->type() == QEvent::MouseButtonRelease)
        showAbout();
    // The header lays its tabs out after the page was chosen.
    if (watched == m_activeTab && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeHider();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ended from outside, nobody may be there to answer: the order stays
    // in its recovery file.
    if (TerminationSignal::endRequested() || closeQuery())
        event->accept();
    else
        event->ignore();
}

// Asks whether to break off a running upload. Any answer but Yes leaves the upload running and
// returns false, which keeps the window open.
bool MainWindow::stopUploadForClose()
{
    const int answer = MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmMain", "000.009", "FTP is working! Cancel?"),
                                        MessageDialog::Icon::Warning, MessageDialog::Buttons::YesNo);
    if (answer != MessageDialog::ResultYes)
        return false;
    // The worker's last calls are queued onto this thread, so keep it
    // serving them until the worker has ended.
    m_uploadQueue->stopWorker();
    // Polls every 10 ms while events are being handled; the pause keeps the wait from using a
    // whole processor core. The queue is cleared only after the worker has ended.
    while (m_uploadQueue->working()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    m_uploadQueue->clearQueue();
    return true;
}

// Decides whether the window may close. The upload is settled first, then the order; an empty
// order or one without unsaved changes needs no question. Cancel returns false, and so does Yes
// when no saver is registered.
bool MainWindow::closeQuery()
{
    if (m_uploadQueue->working() && !stopUploadForClose())
        return false;
    if (m_order->isEmpty() || !m_order->hasUnsavedChanges())
        return true;
    const int answer = MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmOrderMain", "101.020", "Do you want to Save?"),
                                        MessageDialog::Icon::Question, MessageDialog::Buttons::YesNoCancel);
    if (answer == MessageDialog::ResultNo)
        return true;
    // Closing after Yes would lose an order that could not be saved.
    return answer == MessageDialog::ResultYes && m_saveOrder && m_saveOrder();
}

// Stores the basket position and the settings, then removes the two archives from the program
// folder. A failure in one step does not stop the others, and a single message at the end reports
// the last one.
void MainWindow::saveOnExit()
{
    SettingsSchema::writeInteger(m_ini, SettingsSchema::BasketTop, m_basket->y());
    SettingsSchema::writeInteger(m_ini, SettingsSchema::BasketLeft, m_basket->x());
    QString error;
    bool saved = m_ini.saveXmlFile(settingsFilePath(), false, &error);
    if (!saved)
        error = settingsFilePath() + QStringLiteral(": ") + error;
    for (const QString& name : { infoArchive, priceArchive }) {
        QFile archive(m_settings.appDir() + name);
        // An archive that does not exist counts as removed; only an existing file that cannot be
        // deleted is reported.
        if (archive.exists() && !archive.remove()) {
            saved = false;
            error = archive.fileName() + QStringLiteral(": ") + archive.errorString();
        }
    }
    if (saved)
        return;
    const QString message = text("errors", "001", "Configuration save failed! Message:") + QLatin1Char('\n') + error;
    // Ended from outside (log-out, kill): nobody may be there to close a
    // dialog, and the end must not wait for one.
    if (TerminationSignal::endRequested())
        qWarning("orderdesk: %s", qPrintable(message));
    else
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), message, MessageDialog::Icon::Error,
                           MessageDialog::Buttons::Ok);
}
