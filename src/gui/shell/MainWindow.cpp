#include "shell/MainWindow.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/SerialDate.h"
#include "catalogue/LocalizeFile.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "order/Order.h"
#include "order/OrderList.h"
#include "platform/OnlineState.h"
#include "platform/PartnerFile.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadRequest.h"

#include "settings/SettingsDialog.h"
#include "shell/AboutDialog.h"
#include "shell/InformationPage.h"
#include "shell/MessageDialog.h"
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
#include <QFontDatabase>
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

constexpr int onlinePollMs = 10000;
constexpr int headerHeight = 44;
constexpr int hiderHeight = 3;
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
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return pixmap;
}

// The installed family that shows an album font, matched in any letter case.
QString installedFamily(const QString& fontName)
{
    for (const QString& family : QFontDatabase::families()) {
        if (family.compare(fontName, Qt::CaseInsensitive) == 0)
            return family;
    }
    return {};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}

MainWindow::MainWindow(Startup startup, QWidget* parent)
    : QMainWindow(parent), m_startup(std::move(startup))
{
    if (!m_startup.onlineProbe)
        m_startup.onlineProbe = OnlineState::isOnline;
    if (!m_startup.openDocument)
        m_startup.openDocument = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName(QStringLiteral("frmLumora3Main"));
    QCoreApplication::setApplicationName(Title);

    LoadPaths(m_startup.appDir);
    loadSettings();
    loadLanguage();
    createUploadQueue();
    tINet = new QTimer(this);
    tINet->setInterval(onlinePollMs);
    connect(tINet, &QTimer::timeout, this, &MainWindow::UpdateOnlineState);
    createHeader();
    createStatusBar();
    UpdateOnlineState();
    tINet->start();
    createOrder();
    loadCatalogue();
    splash(text("loading", "002", "Pricelist file is loaded."));
    LocalizeFile::apply(m_order->priceList(), m_settings.AppDir);
    lVersion->setText(Title);
    m_orderName = text("standards", "003", "noname");
    ApplyLanguage();
    createInformant();
    setMinimumSize(1020, 700);
    resize(1020, 700);
    ShowPage(m_infoPage, bInfo);
    for (const QString& path : m_startup.parameters)
        AddFileFromParameter(path);
}

MainWindow::~MainWindow()
{
    saveOnExit();
    // The window clears the queue, so it goes first; the queue then stops
    // and waits for its worker.
    delete m_uploadWindow;
    m_uploadQueue.reset();
}

void MainWindow::splash(const QString& line) const
{
    if (m_startup.splashLine)
        m_startup.splashLine(line);
}

QString MainWindow::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

void MainWindow::LoadPaths(const QString& appDir)
{
    m_settings.LoadPaths(appDir);
    const PartnerFile partner = PartnerFile::read();
    m_settings.PartnerId = partner.partnerId;
    m_mediaId = partner.mediaId;
}

void MainWindow::loadSettings()
{
    const QString path = settingsFilePath();
    // A damaged file leaves the store empty: start from the declared keys.
    if (!SettingsSchema::load(m_oxIni, path, SecretProtector()) && QFileInfo::exists(path)) {
        qWarning("orderdesk: %s cannot be read; starting with the default settings", qPrintable(path));
        SettingsSchema::declare(m_oxIni);
    }
    splash(QStringLiteral("Read program settings"));
}

void MainWindow::loadLanguage()
{
    m_language.load(Language::filePath(m_settings.AppDir, SettingsSchema::readString(m_oxIni, SettingsSchema::MainLanguage)));
    splash(text("loading", "001", "Language file is loaded."));
}

void MainWindow::createUploadQueue()
{
    m_uploadQueue = std::make_unique<UploadQueue>();
    m_uploadQueue->setMarkerName(m_settings.UploadMarker);
    connect(m_uploadQueue.get(), &UploadQueue::orderUploaded, this, &MainWindow::MarkOrderUploaded);
    PowerOff::Function powerOff = m_startup.powerOff ? m_startup.powerOff : [] {};
    m_uploadWindow = new UploadWindow(*m_uploadQueue, m_language, std::move(powerOff), this);
    m_uploadWindow->setWindowFlag(Qt::Window);
    // A visible upload window does not keep the program running once the
    // main window has closed.
    m_uploadWindow->setAttribute(Qt::WA_QuitOnClose, false);
}

QString MainWindow::settingsFilePath() const
{
    return QDir(m_settings.DataDir).filePath(QString::fromLatin1(SettingsSchema::fileName));
}

QString MainWindow::ordersListPath() const
{
    return QDir(m_settings.DataDir).filePath(QStringLiteral("orders.list"));
}

void MainWindow::createOrder()
{
    m_order = std::make_unique<Order>();
    m_order->customer().setPartnerId(m_settings.PartnerId);
    m_order->OnChange = [this] { RefreshOrderViews(); };
    m_order->FontList = installedFamily;
}

void MainWindow::loadCatalogue()
{
    CatalogueLoader::EffectNames names;
    names.none = text("effects", "001", "none");
    names.grayscale = text("effects", "002", "grayscale");
    names.sepia = text("effects", "003", "sepia");
    CatalogueLoader::load(m_order->priceList(), m_settings.AppDir + QStringLiteral("lumora.zq3"),
                          m_settings.AppDir, names);
    saveWebArchives();
}

void MainWindow::saveWebArchives() const
{
    // The information page shows what it finds; a folder that cannot be
    // written leaves the pages missing, nothing else.
    writeFile(m_settings.AppDir + priceArchive, m_order->priceList().priceListDocument);
    writeFile(m_settings.AppDir + infoArchive, m_order->priceList().infoDocument);
}

void MainWindow::createHeader()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pHeader = new QWidget(central);
    pHeader->setObjectName(QStringLiteral("pHeader"));
    pHeader->setFixedHeight(headerHeight);
    pHeader->setAutoFillBackground(true);
    QPalette headerPalette = pHeader->palette();
    headerPalette.setColor(QPalette::Window, QColor(0x2f, 0x4f, 0x7f));
    pHeader->setPalette(headerPalette);
    auto* buttons = new QHBoxLayout(pHeader);
    buttons->setContentsMargins(8, 8, 8, 0);
    // The page tabs reach down to the page, so the marker joins the active
    // one to it; the command buttons sit in the middle of the header.
    bInfo = addHeaderButton("bInfo", headerHeight - 8, Qt::AlignBottom);
    bProducts = addHeaderButton("bProducts", headerHeight - 8, Qt::AlignBottom);
    bOrder = addHeaderButton("bOrder", headerHeight - 8, Qt::AlignBottom);
    buttons->addStretch(1);
    bSettings = addHeaderButton("bSettings", 28, Qt::AlignVCenter);
    bUpdate = addHeaderButton("bUpdate", 28, Qt::AlignVCenter);
    bHelp = addHeaderButton("bHelp", 28, Qt::AlignVCenter);
    for (QAbstractButton* tab : { bInfo, bProducts, bOrder })
        tab->installEventFilter(this);
    layout->addWidget(pHeader);

    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("pClient"));
    layout->addWidget(client, 1);
    createPages(client);
    setCentralWidget(central);

    sHider = new QFrame(central);
    sHider->setObjectName(QStringLiteral("sHider"));
    sHider->setAutoFillBackground(true);
    sHider->setFrameShape(QFrame::NoFrame);
    sHider->raise();

    connect(bInfo, &QAbstractButton::clicked, this, [this] { ShowPage(m_infoPage, bInfo); });
    connect(bProducts, &QAbstractButton::clicked, this, [this] { ShowPage(m_ordersPage, bProducts); });
    connect(bOrder, &QAbstractButton::clicked, this, [this] { ShowPage(m_orderFormPage, bOrder); });
    connect(bSettings, &QAbstractButton::clicked, this, &MainWindow::showSettings);
    connect(bUpdate, &QAbstractButton::clicked, this, &MainWindow::showUpdate);
    connect(bHelp, &QAbstractButton::clicked, this, &MainWindow::showHelp);
}

QAbstractButton* MainWindow::addHeaderButton(const char* name, int height, Qt::Alignment alignment)
{
    auto* button = new GradientButton(pHeader);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(110, height);
    button->setFocusPolicy(Qt::NoFocus);
    pHeader->layout()->addWidget(button);
    pHeader->layout()->setAlignment(button, alignment);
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

QWidget* MainWindow::addPage(const char* name, QWidget* client)
{
    auto* page = new QWidget(client);
    page->setObjectName(QString::fromLatin1(name));
    page->hide();
    client->layout()->addWidget(page);
    return page;
}

void MainWindow::createInformant()
{
    // Only its panel is used: it fills the information page.
    m_informant = new InformationPage(m_language, m_settings.AppDir, this);
    m_informant->hide();
    auto* layout = new QVBoxLayout(m_infoPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_informant->rootPanel());
    applyInformantTexts();
}

void MainWindow::applyInformantTexts()
{
    m_informant->applyTexts(SerialDate::toDateTime(m_order->priceList().expiryDate).date());
}

void MainWindow::LoadInformationPages()
{
    m_informant->loadPages();
}

void MainWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    iNetState = new QLabel(bar);
    iNetState->setObjectName(QStringLiteral("iNetState"));
    lVersion = new QLabel(bar);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lVersion->setCursor(Qt::PointingHandCursor);
    lVersion->installEventFilter(this);
    bar->addWidget(iNetState);
    bar->addPermanentWidget(lVersion);
    bar->setSizeGripEnabled(true);
}

void MainWindow::ApplyLanguage()
{
    bInfo->setText(text("frmMain", "000.001", "Startpage"));
    bProducts->setText(text("frmMain", "000.002", "Products"));
    bOrder->setText(text("frmMain", "000.003", "Order"));
    bSettings->setText(text("frmMain", "000.004", "Settings"));
    bUpdate->setText(text("frmMain", "000.005", "Update"));
    bHelp->setText(text("frmMain", "000.006", "Help"));
    auto& effects = m_order->priceList().effects;
    const char* keys[] = { "001", "002", "003" };
    const char* defaults[] = { "none", "grayscale", "sepia" };
    for (size_t i = 0; i < effects.size() && i < 3; ++i)
        effects[i]->name = text("effects", keys[i], defaults[i]);
}

void MainWindow::setOrderName(const QString& name)
{
    m_orderName = name;
    RefreshOrderViews();
}

void MainWindow::ShowPage(QWidget* page, QWidget* tab)
{
    if (!page || page == m_activePage)
        return;
    page->show();
    page->raise();
    if (m_activePage)
        m_activePage->hide();
    m_activePage = page;
    m_activeTab = tab;
    placeHider();
}

void MainWindow::placeHider()
{
    if (!m_activeTab || !sHider)
        return;
    const QPoint topLeft = m_activeTab->mapTo(centralWidget(), QPoint(0, 0));
    sHider->setGeometry(topLeft.x() + 3, pHeader->height() - hiderHeight + 1, m_activeTab->width() - 3, hiderHeight);
    QPalette palette = sHider->palette();
    palette.setColor(QPalette::Window, m_activePage->palette().color(QPalette::Window));
    sHider->setPalette(palette);
    sHider->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeHider();
}

void MainWindow::RefreshOrderViews()
{
    m_basketView = OrderBasketView::build(*m_order, m_language);
    setWindowTitle(OrderBasketView::caption(*m_order, m_orderName));
    Q_EMIT orderViewsChanged();
    RefreshOrderStatus();
}

void MainWindow::RefreshOrderStatus()
{
    m_orderStatus = OrderStatusList::build(*m_order, m_language, m_isOnline, QDateTime::currentDateTime());
    Q_EMIT orderStatusChanged();
}

bool MainWindow::ReloadCatalogue()
{
    if (!m_order->IsEmpty())
        return false;
    loadCatalogue();
    LocalizeFile::apply(m_order->priceList(), m_settings.AppDir);
    m_informant->reloadPages();
    applyInformantTexts();
    RefreshOrderViews();
    return true;
}

void MainWindow::UploadOrder(const QString& folder)
{
    const Endpoint* endpoint = m_order->priceList().FindUpdate(QStringLiteral("upload"));
    const UploadRequest::Outcome outcome = UploadRequest::UploadOrder(
        *m_uploadQueue, folder, endpoint ? *endpoint : Endpoint {}, m_oxIni, SecretProtector());
    if (outcome == UploadRequest::Outcome::Invalid)
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                         text("errors", "008", "Not a valid order! Maybe it is created with an older program."),
                         MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
}

bool MainWindow::IsOrderQueued(const QString& folder) const
{
    return m_uploadQueue->IsOrderQueued(folder);
}

void MainWindow::MarkOrderUploaded(const QString& folder)
{
    OrderList list(ordersListPath());
    if (list.contains(OrderList::Packed, folder))
        list.markUploaded(folder);
    Q_EMIT ordersListChanged();
}

void MainWindow::showSettings()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Endpoint* upload = m_order->priceList().FindUpdate(QStringLiteral("upload"));
    SettingsDialog dialog(m_language, m_oxIni, SecretProtector(), settingsFilePath(),
                        QCoreApplication::applicationFilePath(),
                        upload ? std::optional<Endpoint>(*upload) : std::nullopt, this);
    QApplication::restoreOverrideCursor();
    dialog.exec();
}

void MainWindow::prepareUpdateWindow(UpdateWindow& form)
{
    form.check().setMediaId(m_mediaId);
    form.onNewOrder = [this] { return newOrderForUpdate(); };
    form.onReloadCatalogue = [this] { ReloadCatalogue(); };
}

bool MainWindow::newOrderForUpdate()
{
    if (!m_order->IsEmpty() && m_newOrder)
        m_newOrder();
    QCoreApplication::processEvents();
    return m_order->IsEmpty();
}

void MainWindow::showUpdate()
{
    UpdateWindow form(m_settings.AppDir, m_order->priceList(), m_oxIni, m_language, this);
    prepareUpdateWindow(form);
    form.exec();
}

bool MainWindow::AutoUpdateCheck()
{
    UpdateOnlineState();
    if (!m_isOnline)
        return false;
    UpdateWindow form(m_settings.AppDir, m_order->priceList(), m_oxIni, m_language, this);
    prepareUpdateWindow(form);
    return form.runAutomaticCheck();
}

void MainWindow::AddFileFromParameter(const QString& path)
{
    if (m_addPicture)
        m_addPicture(path);
    else
        m_pendingFiles.append(path);
}

void MainWindow::FlushPendingFiles()
{
    if (!m_addPicture)
        return;
    const QStringList files = std::exchange(m_pendingFiles, {});
    for (const QString& path : files)
        m_addPicture(path);
}

void MainWindow::receivePayload(const SingleInstanceGuard::Payload& payload)
{
    SingleInstanceGuard::Receive(payload, [this](const QString& path) { AddFileFromParameter(path); });
}

void MainWindow::setPictureBrowser(std::function<void(const QString&)> addPicture)
{
    m_addPicture = std::move(addPicture);
}

void MainWindow::setOrderSaver(std::function<bool()> saveOrder)
{
    m_saveOrder = std::move(saveOrder);
}

void MainWindow::setNewOrderStep(std::function<bool()> newOrder)
{
    m_newOrder = std::move(newOrder);
}

void MainWindow::UpdateOnlineState()
{
    m_isOnline = m_startup.onlineProbe();
    iNetState->setPixmap(connectionIcon(m_isOnline));
    iNetState->setToolTip(m_isOnline ? text("frmMain", "000.007", "Online") : text("frmMain", "000.008", "Offline"));
}

void MainWindow::showHelp()
{
    const QString help = m_settings.AppDir + QStringLiteral("lumora.chm");
    if (QFileInfo(help).isFile()) {
        m_startup.openDocument(QUrl::fromLocalFile(help));
        return;
    }
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                     text("errors", "002", "Help file not exists! Please refresh!"), MessageDialog::Icon::Warning,
                     MessageDialog::Buttons::Ok);
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.setVersion(QStringLiteral("Ver: ") + Version, QStringLiteral("Version: ") + Version);
    about.exec();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lVersion && event->type() == QEvent::MouseButtonRelease)
        showAbout();
    // The header lays its tabs out after the page was chosen.
    if (watched == m_activeTab && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeHider();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closeQuery())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::stopUploadForClose()
{
    const int answer = MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmMain", "000.009", "FTP is working! Cancel?"),
                                        MessageDialog::Icon::Warning, MessageDialog::Buttons::YesNo);
    if (answer != MessageDialog::ResultYes)
        return false;
    // The worker's last calls are queued onto this thread, so keep it
    // serving them until the worker has ended.
    m_uploadQueue->StopWorker();
    while (m_uploadQueue->Working()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    m_uploadQueue->ClearQueue();
    return true;
}

bool MainWindow::closeQuery()
{
    if (m_uploadQueue->Working() && !stopUploadForClose())
        return false;
    if (m_order->IsEmpty())
        return true;
    const int answer = MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmOrderMain", "101.020", "Do you want to Save?"),
                                        MessageDialog::Icon::Question, MessageDialog::Buttons::YesNoCancel);
    if (answer == MessageDialog::ResultNo)
        return true;
    // Closing after Yes would lose an order that could not be saved.
    return answer == MessageDialog::ResultYes && m_saveOrder && m_saveOrder();
}

void MainWindow::saveOnExit()
{
    QString error;
    bool saved = m_oxIni.saveXmlFile(settingsFilePath(), false, &error);
    for (const QString& name : { infoArchive, priceArchive }) {
        QFile archive(m_settings.AppDir + name);
        if (archive.exists() && !archive.remove()) {
            saved = false;
            error = archive.fileName() + QStringLiteral(": ") + archive.errorString();
        }
    }
    if (!saved)
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
                         text("errors", "001", "Configuration save failed! Message:") + QLatin1Char('\n') + error,
                         MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
}
