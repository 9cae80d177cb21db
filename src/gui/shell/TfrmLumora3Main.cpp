/*
 * Builds the order program's main window and ties the order, its price list, the upload queue, the
 * settings and the pages together. The constructor runs the start-up steps in sequence, since
 * paths lead to settings, settings to the language, and these to the queue, the order and the page
 * texts. Later, a change in the order arrives through OnChange, which rebuilds the basket and
 * status views and signals whoever shows them. Picture browsing, saving and starting a new order
 * are plugged in as callbacks, so the code checks that each is set before calling it. Closing
 * passes through closeQuery(), and the destructor then writes the settings and takes the upload
 * parts down.
 */
#include "shell/TfrmLumora3Main.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/SerialDate.h"
#include "config/LocalizeFile.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "order/TzqMainObj.h"
#include "order/TzqOrderList.h"
#include "platform/OnlineState.h"
#include "platform/PartnerFile.h"
#include "transfer/TVexoFTPList.h"
#include "transfer/UploadRequest.h"

#include "config/TfrmSettings.h"
#include "shell/TfrmAbout.h"
#include "shell/TfrmInformant.h"
#include "shell/TfrmMessage.h"
#include "transfer/TfrmUpload.h"
#include "uikit/TOxGDPButton.h"
#include "update/TfrmUpdate.h"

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

// Milliseconds between two online probes, so the icon and m_isOnline can lag about ten seconds
// behind the real state.
constexpr int onlinePollMs = 10000;
constexpr int headerHeight = 44;
constexpr int hiderHeight = 3;
// Both archives live for one session: loadCatalogue() writes them into the program folder and
// saveOnExit() removes them again.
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
    // The half-pixel origin centres the one-pixel outline on whole pixels. The disc spans 2.5 to
    // 13.5 both ways, so its centre is at 8, the middle of the 16-pixel icon.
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

// QSaveFile collects the bytes in a temporary file and replaces the target only in commit(), so a
// failed or short write leaves an earlier file as it was. Empty input still succeeds and produces
// an empty file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}

// The order of the steps matters. createStatusBar() must precede UpdateOnlineState(), which draws
// into iNetState; createOrder() must precede loadCatalogue(), which fills the order's price list;
// and createInformant() needs both the information page from createHeader() and the expiry date
// from the catalogue.
TfrmLumora3Main::TfrmLumora3Main(Startup startup, QWidget* parent)
    : QMainWindow(parent), m_startup(std::move(startup))
{
    // Callers may leave the probe and the document opener empty. They are filled in here, before
    // anything uses them, so later code calls both without a check.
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
    connect(tINet, &QTimer::timeout, this, &TfrmLumora3Main::UpdateOnlineState);
    createHeader();
    createStatusBar();
    UpdateOnlineState();
    tINet->start();
    createOrder();
    loadCatalogue();
    splash(text("loading", "002", "Pricelist file is loaded."));
    // The local adjustments go on top of the loaded price list, so they have to follow each load;
    // ReloadCatalogue() repeats the same pair of steps.
    LocalizeFile::apply(m_order->priceList(), m_settings.AppDir);
    lVersion->setText(Title);
    m_orderName = text("standards", "003", "noname");
    ApplyLanguage();
    createInformant();
    setMinimumSize(1020, 700);
    resize(1020, 700);
    ShowPage(m_infoPage, bInfo);
    // No picture browser can be set while the constructor runs, so these paths wait in
    // m_pendingFiles until FlushPendingFiles() is called.
    for (const QString& path : m_startup.parameters)
        AddFileFromParameter(path);
}

// Saving comes first because it may show an error message, which needs the window as parent and
// the language texts still in place.
TfrmLumora3Main::~TfrmLumora3Main()
{
    saveOnExit();
    // The window clears the queue, so it goes first; the queue then stops
    // and waits for its worker.
    delete m_uploadWindow;
    m_uploadQueue.reset();
}

void TfrmLumora3Main::splash(const QString& line) const
{
    if (m_startup.splashLine)
        m_startup.splashLine(line);
}

// The default text travels with each lookup and is read as UTF-8, while section and key are plain
// Latin-1 identifiers.
QString TfrmLumora3Main::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Besides the folders this reads the partner file once. The partner id goes on to the order in
// createOrder(), and the media id waits for prepareUpdateWindow().
void TfrmLumora3Main::LoadPaths(const QString& appDir)
{
    m_settings.LoadPaths(appDir);
    const PartnerFile partner = PartnerFile::read();
    m_settings.PartnerId = partner.partnerId;
    m_mediaId = partner.mediaId;
}

void TfrmLumora3Main::loadSettings()
{
    const QString path = settingsFilePath();
    // A damaged file leaves the store empty: start from the declared keys.
    if (!Settings::load(m_oxIni, path, SecretProtector()) && QFileInfo::exists(path)) {
        qWarning("orderdesk: %s cannot be read; starting with the default settings", qPrintable(path));
        Settings::declare(m_oxIni);
    }
    splash(QStringLiteral("Read program settings"));
}

// Must run after loadSettings(), because the MainLanguage setting picks the file. Every text()
// call before this point would miss the chosen language.
void TfrmLumora3Main::loadLanguage()
{
    m_language.load(Language::filePath(m_settings.AppDir, Settings::readString(m_oxIni, Settings::MainLanguage)));
    splash(text("loading", "001", "Language file is loaded."));
}

void TfrmLumora3Main::createUploadQueue()
{
    m_uploadQueue = std::make_unique<TVexoFTPList>();
    m_uploadQueue->setMarkerName(m_settings.UploadMarker);
    connect(m_uploadQueue.get(), &TVexoFTPList::orderUploaded, this, &TfrmLumora3Main::MarkOrderUploaded);
    // Without a power-off function from the start-up data an empty one is passed, so the upload
    // window has something to call and the computer stays on.
    PowerOff::Function powerOff = m_startup.powerOff ? m_startup.powerOff : [] {};
    m_uploadWindow = new TfrmUpload(*m_uploadQueue, m_language, std::move(powerOff), this);
    // The window has a parent, which ties its lifetime to the main window; this flag still makes
    // it a top-level window instead of an area inside the main one.
    m_uploadWindow->setWindowFlag(Qt::Window);
    // A visible upload window does not keep the program running once the
    // main window has closed.
    m_uploadWindow->setAttribute(Qt::WA_QuitOnClose, false);
}

QString TfrmLumora3Main::settingsFilePath() const
{
    return QDir(m_settings.DataDir).filePath(QString::fromLatin1(Settings::fileName));
}

QString TfrmLumora3Main::ordersListPath() const
{
    return QDir(m_settings.DataDir).filePath(QStringLiteral("orders.list"));
}

// The order owns the price list that most other parts read, so it must exist before
// loadCatalogue(), ApplyLanguage() or createInformant() runs.
void TfrmLumora3Main::createOrder()
{
    m_order = std::make_unique<TzqMainObj>();
    m_order->customer().setPartnerId(m_settings.PartnerId);
    // Every change the order reports leads to a full rebuild of the views, so code that edits the
    // order need not refresh them itself.
    m_order->OnChange = [this] { RefreshOrderViews(); };
    m_order->FontList = installedFamily;
}

// Used at start-up and again by ReloadCatalogue(). The effect names are looked up at each call, so
// the language must already be loaded.
void TfrmLumora3Main::loadCatalogue()
{
    CatalogueLoader::EffectNames names;
    names.none = text("effects", "001", "none");
    names.grayscale = text("effects", "002", "grayscale");
    names.sepia = text("effects", "003", "sepia");
    // File names are appended to AppDir directly, here and for the archives and the help file, so
    // AppDir must end with a separator. DataDir goes through QDir, which adds one where needed.
    CatalogueLoader::load(m_order->priceList(), m_settings.AppDir + QStringLiteral("lumora.zq3"),
                          m_settings.AppDir, names);
    saveWebArchives();
}

void TfrmLumora3Main::saveWebArchives() const
{
    // The information page shows what it finds; a folder that cannot be
    // written leaves the pages missing, nothing else.
    writeFile(m_settings.AppDir + priceArchive, m_order->priceList().priceListDocument);
    writeFile(m_settings.AppDir + infoArchive, m_order->priceList().infoDocument);
}

void TfrmLumora3Main::createHeader()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pHeader = new QWidget(central);
    pHeader->setObjectName(QStringLiteral("pHeader"));
    pHeader->setFixedHeight(headerHeight);
    pHeader->setAutoFillBackground(true);
    // Only the window colour of a copied palette changes; together with the background fill
    // switched on above, it paints the whole header strip.
    QPalette headerPalette = pHeader->palette();
    headerPalette.setColor(QPalette::Window, QColor(0x2f, 0x4f, 0x7f));
    pHeader->setPalette(headerPalette);
    auto* buttons = new QHBoxLayout(pHeader);
    // The top margin of 8 and the tab height of 44 - 8 = 36 fill the 44-pixel header exactly, and
    // the zero bottom margin lets the tabs touch the page.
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
    // The filter lets eventFilter() see when the layout moves or resizes a tab, which is when the
    // marker has to follow.
    for (QAbstractButton* tab : { bInfo, bProducts, bOrder })
        tab->installEventFilter(this);
    layout->addWidget(pHeader);

    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("pClient"));
    layout->addWidget(client, 1);
    createPages(client);
    setCentralWidget(central);

    // The marker belongs to no layout, so placeHider() sets its geometry by hand. It is raised
    // because it overlaps both the header and the page area.
    sHider = new QFrame(central);
    sHider->setObjectName(QStringLiteral("sHider"));
    sHider->setAutoFillBackground(true);
    sHider->setFrameShape(QFrame::NoFrame);
    sHider->raise();

    connect(bInfo, &QAbstractButton::clicked, this, [this] { ShowPage(m_infoPage, bInfo); });
    connect(bProducts, &QAbstractButton::clicked, this, [this] { ShowPage(m_ordersPage, bProducts); });
    connect(bOrder, &QAbstractButton::clicked, this, [this] { ShowPage(m_orderFormPage, bOrder); });
    connect(bSettings, &QAbstractButton::clicked, this, &TfrmLumora3Main::showSettings);
    connect(bUpdate, &QAbstractButton::clicked, this, &TfrmLumora3Main::showUpdate);
    connect(bHelp, &QAbstractButton::clicked, this, &TfrmLumora3Main::showHelp);
}

// The button joins the layout of pHeader, so that layout must be installed before the first call.
// Buttons appear from left to right in the order of the calls.
QAbstractButton* TfrmLumora3Main::addHeaderButton(const char* name, int height, Qt::Alignment alignment)
{
    auto* button = new TOxGDPButton(pHeader);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(110, height);
    // A click on a header button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    pHeader->layout()->addWidget(button);
    pHeader->layout()->setAlignment(button, alignment);
    return button;
}

// All pages share one layout and start hidden. ShowPage() keeps one of them visible, and that one
// then gets the whole client area.
void TfrmLumora3Main::createPages(QWidget* client)
{
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_infoPage = addPage("pInformant", client);
    m_ordersPage = addPage("pOrderMain", client);
    m_orderFormPage = addPage("pOrder", client);
}

QWidget* TfrmLumora3Main::addPage(const char* name, QWidget* client)
{
    auto* page = new QWidget(client);
    page->setObjectName(QString::fromLatin1(name));
    page->hide();
    client->layout()->addWidget(page);
    return page;
}

void TfrmLumora3Main::createInformant()
{
    // Only its panel is used: it fills the information page.
    m_informant = new TfrmInformant(m_language, m_settings.AppDir, this);
    m_informant->hide();
    auto* layout = new QVBoxLayout(m_infoPage);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the panel to this layout moves it under the information page. The form itself stays
    // hidden but is kept, because its methods still load and translate the panel.
    layout->addWidget(m_informant->rootPanel());
    applyInformantTexts();
}

// The expiry date is stored as a serial number and only its date part is shown, so this must run
// again whenever a new price list is loaded.
void TfrmLumora3Main::applyInformantTexts()
{
    m_informant->applyTexts(SerialDate::toDateTime(m_order->priceList().expiryDate).date());
}

void TfrmLumora3Main::LoadInformationPages()
{
    m_informant->loadPages();
}

void TfrmLumora3Main::createStatusBar()
{
    QStatusBar* bar = statusBar();
    iNetState = new QLabel(bar);
    iNetState->setObjectName(QStringLiteral("iNetState"));
    lVersion = new QLabel(bar);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lVersion->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release that opens
    // the about window.
    lVersion->installEventFilter(this);
    bar->addWidget(iNetState);
    bar->addPermanentWidget(lVersion);
    bar->setSizeGripEnabled(true);
}

void TfrmLumora3Main::ApplyLanguage()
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
    // Names are assigned by position: the first effect is "none", the second "grayscale", the
    // third "sepia". With two effects only two names are set, and from the fourth on an effect
    // keeps its own name.
    for (size_t i = 0; i < effects.size() && i < 3; ++i)
        effects[i]->name = text("effects", keys[i], defaults[i]);
}

void TfrmLumora3Main::setOrderName(const QString& name)
{
    m_orderName = name;
    RefreshOrderViews();
}

void TfrmLumora3Main::ShowPage(QWidget* page, QWidget* tab)
{
    if (!page || page == m_activePage)
        return;
    // The new page is shown before the old one is hidden, so the client area does not pass through
    // an empty state.
    page->show();
    page->raise();
    if (m_activePage)
        m_activePage->hide();
    // Page and tab are stored together and before placeHider(), which takes the position from the
    // tab and the colour from the page.
    m_activePage = page;
    m_activeTab = tab;
    placeHider();
}

void TfrmLumora3Main::placeHider()
{
    // Resize events can arrive before the first page is chosen, when there is no tab to mark yet.
    if (!m_activeTab || !sHider)
        return;
    const QPoint topLeft = m_activeTab->mapTo(centralWidget(), QPoint(0, 0));
    // With a 44-pixel header the marker starts at 44 - 3 + 1 = 42 and covers rows 42 to 44, one
    // row past the header, which hides the seam. A tab at x 8 and 110 wide gives x 11 and width
    // 107, so both end at the same right edge.
    sHider->setGeometry(topLeft.x() + 3, pHeader->height() - hiderHeight + 1, m_activeTab->width() - 3, hiderHeight);
    QPalette palette = sHider->palette();
    palette.setColor(QPalette::Window, m_activePage->palette().color(QPalette::Window));
    sHider->setPalette(palette);
    sHider->raise();
}

void TfrmLumora3Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeHider();
}

// The basket view is rebuilt before the signal goes out, so receivers that read it find the new
// state. The status list follows with a signal of its own.
void TfrmLumora3Main::RefreshOrderViews()
{
    m_basketView = OrderBasketView::build(*m_order, m_language);
    setWindowTitle(OrderBasketView::caption(*m_order, m_orderName));
    Q_EMIT orderViewsChanged();
    RefreshOrderStatus();
}

// The result is a snapshot, built from the order, the last probe stored in m_isOnline and the
// current time. It can be refreshed without rebuilding the basket.
void TfrmLumora3Main::RefreshOrderStatus()
{
    m_orderStatus = OrderStatusList::build(*m_order, m_language, m_isOnline, QDateTime::currentDateTime());
    Q_EMIT orderStatusChanged();
}

bool TfrmLumora3Main::ReloadCatalogue()
{
    // The price list sits inside the order, so it is replaced only while the order is empty. False
    // tells the caller that nothing was reloaded.
    if (!m_order->IsEmpty())
        return false;
    loadCatalogue();
    LocalizeFile::apply(m_order->priceList(), m_settings.AppDir);
    // The pages are read again only after loadCatalogue() has written the new archives; the other
    // way round they would show the old content.
    m_informant->reloadPages();
    applyInformantTexts();
    RefreshOrderViews();
    return true;
}

void TfrmLumora3Main::UploadOrder(const QString& folder)
{
    // The price list names the upload target. If it has no "upload" entry, an empty TzqUpdate is
    // passed on and the outcome decides what happens.
    const TzqUpdate* endpoint = m_order->priceList().FindUpdate(QStringLiteral("upload"));
    const UploadRequest::Outcome outcome = UploadRequest::UploadOrder(
        *m_uploadQueue, folder, endpoint ? *endpoint : TzqUpdate {}, m_oxIni, SecretProtector());
    // Only an invalid order is reported here; other outcomes return without a message.
    if (outcome == UploadRequest::Outcome::Invalid)
        TfrmMessage::ask(this, m_language, QStringLiteral("Lumora"),
                         text("errors", "008", "Not a valid order! Maybe it is created with an older program."),
                         TfrmMessage::Icon::Error, TfrmMessage::Buttons::Ok);
}

bool TfrmLumora3Main::IsOrderQueued(const QString& folder) const
{
    return m_uploadQueue->IsOrderQueued(folder);
}

// Called through the queue's orderUploaded signal. The list is opened from its file for this one
// change, and only a folder listed as packed is marked. The signal goes out in either case, so
// views reread the list.
void TfrmLumora3Main::MarkOrderUploaded(const QString& folder)
{
    TzqOrderList list(ordersListPath());
    if (list.contains(TzqOrderList::Packed, folder))
        list.markUploaded(folder);
    Q_EMIT ordersListChanged();
}

void TfrmLumora3Main::showSettings()
{
    // The wait cursor covers only the building of the dialog. It must be restored before exec(),
    // or it would stay for as long as the dialog is open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TzqUpdate* upload = m_order->priceList().FindUpdate(QStringLiteral("upload"));
    TfrmSettings dialog(m_language, m_oxIni, SecretProtector(), settingsFilePath(),
                        QCoreApplication::applicationFilePath(),
                        upload ? std::optional<TzqUpdate>(*upload) : std::nullopt, this);
    QApplication::restoreOverrideCursor();
    dialog.exec();
}

// Shared by the manual and the automatic check, so both windows get the same media id and
// callbacks. The callbacks capture this window, which outlives the forms because both are local
// variables of its methods.
void TfrmLumora3Main::prepareUpdateWindow(TfrmUpdate& form)
{
    form.check().setMediaId(m_mediaId);
    form.onNewOrder = [this] { return newOrderForUpdate(); };
    form.onReloadCatalogue = [this] { ReloadCatalogue(); };
}

// The answer comes from the order itself, not from what the new-order step returns: if the user
// keeps the order, it is still not empty and the result is false. With an empty order the step is
// skipped.
bool TfrmLumora3Main::newOrderForUpdate()
{
    if (!m_order->IsEmpty() && m_newOrder)
        m_newOrder();
    QCoreApplication::processEvents();
    return m_order->IsEmpty();
}

void TfrmLumora3Main::showUpdate()
{
    TfrmUpdate form(m_settings.AppDir, m_order->priceList(), m_oxIni, m_language, this);
    prepareUpdateWindow(form);
    form.exec();
}

bool TfrmLumora3Main::AutoUpdateCheck()
{
    // Probes again instead of relying on the last poll, which may be up to ten seconds old. When
    // offline, no update window is created.
    UpdateOnlineState();
    if (!m_isOnline)
        return false;
    TfrmUpdate form(m_settings.AppDir, m_order->priceList(), m_oxIni, m_language, this);
    prepareUpdateWindow(form);
    return form.runAutomaticCheck();
}

void TfrmLumora3Main::AddFileFromParameter(const QString& path)
{
    if (m_addPicture)
        m_addPicture(path);
    else
        m_pendingFiles.append(path);
}

void TfrmLumora3Main::FlushPendingFiles()
{
    if (!m_addPicture)
        return;
    // The list is emptied before the first call, so a nested flush finds nothing and no picture is
    // added twice.
    const QStringList files = std::exchange(m_pendingFiles, {});
    for (const QString& path : files)
        m_addPicture(path);
}

// Paths handed over by another program start take the same way as command-line parameters,
// including the wait for a picture browser.
void TfrmLumora3Main::receivePayload(const SingleInstanceGuard::Payload& payload)
{
    SingleInstanceGuard::Receive(payload, [this](const QString& path) { AddFileFromParameter(path); });
}

// Setting the browser does not deliver waiting files; FlushPendingFiles() has to be called
// afterwards.
void TfrmLumora3Main::setPictureBrowser(std::function<void(const QString&)> addPicture)
{
    m_addPicture = std::move(addPicture);
}

void TfrmLumora3Main::setOrderSaver(std::function<bool()> saveOrder)
{
    m_saveOrder = std::move(saveOrder);
}

void TfrmLumora3Main::setNewOrderStep(std::function<bool()> newOrder)
{
    m_newOrder = std::move(newOrder);
}

void TfrmLumora3Main::UpdateOnlineState()
{
    // The probe runs directly on the interface thread, from the timer as well as on request, so a
    // slow probe holds up the window.
    m_isOnline = m_startup.onlineProbe();
    iNetState->setPixmap(connectionIcon(m_isOnline));
    iNetState->setToolTip(m_isOnline ? text("frmMain", "000.007", "Online") : text("frmMain", "000.008", "Offline"));
}

void TfrmLumora3Main::showHelp()
{
    const QString help = m_settings.AppDir + QStringLiteral("lumora.chm");
    // A missing file and a folder of that name both lead to the warning below.
    if (QFileInfo(help).isFile()) {
        m_startup.openDocument(QUrl::fromLocalFile(help));
        return;
    }
    TfrmMessage::ask(this, m_language, QStringLiteral("Lumora"),
                     text("errors", "002", "Help file not exists! Please refresh!"), TfrmMessage::Icon::Warning,
                     TfrmMessage::Buttons::Ok);
}

void TfrmLumora3Main::showAbout()
{
    TfrmAbout about(this);
    about.setVersion(QStringLiteral("Ver: ") + Version, QStringLiteral("Version: ") + Version);
    about.exec();
}

// Events are observed but not consumed: each one goes on to the base class, so labels and tabs
// behave as usual. Movements of inactive tabs are ignored, as the marker depends only on the
// active one.
bool TfrmLumora3Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lVersion && event->type() == QEvent::MouseButtonRelease)
        showAbout();
    // The header lays its tabs out after the page was chosen.
    if (watched == m_activeTab && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeHider();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmLumora3Main::closeEvent(QCloseEvent* event)
{
    if (closeQuery())
        event->accept();
    else
        event->ignore();
}

// Returns true once the worker has ended and the queue is empty. Any answer but Yes returns false
// and leaves the upload running.
bool TfrmLumora3Main::stopUploadForClose()
{
    const int answer = TfrmMessage::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmMain", "000.009", "FTP is working! Cancel?"),
                                        TfrmMessage::Icon::Warning, TfrmMessage::Buttons::YesNo);
    if (answer != TfrmMessage::ResultYes)
        return false;
    // The worker's last calls are queued onto this thread, so keep it
    // serving them until the worker has ended.
    m_uploadQueue->StopWorker();
    while (m_uploadQueue->Working()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    // The queue is cleared only after the loop has seen the worker stop, so no entry is removed
    // while it is still working.
    m_uploadQueue->ClearQueue();
    return true;
}

// True lets the window close. The upload is settled before the order, so refusing to cancel the
// upload skips the question about saving.
bool TfrmLumora3Main::closeQuery()
{
    if (m_uploadQueue->Working() && !stopUploadForClose())
        return false;
    if (m_order->IsEmpty())
        return true;
    const int answer = TfrmMessage::ask(this, m_language, QStringLiteral("Lumora"),
                                        text("frmOrderMain", "101.020", "Do you want to Save?"),
                                        TfrmMessage::Icon::Question, TfrmMessage::Buttons::YesNoCancel);
    if (answer == TfrmMessage::ResultNo)
        return true;
    // Closing after Yes would lose an order that could not be saved.
    return answer == TfrmMessage::ResultYes && m_saveOrder && m_saveOrder();
}

// Every step is tried even if an earlier one fails. Only one message appears, with the error of
// the last failure: if both the settings and an archive fail, it shows the archive's.
void TfrmLumora3Main::saveOnExit()
{
    QString error;
    bool saved = m_oxIni.saveXmlFile(settingsFilePath(), false, &error);
    for (const QString& name : { infoArchive, priceArchive }) {
        QFile archive(m_settings.AppDir + name);
        // An archive that is already gone counts as success.
        if (archive.exists() && !archive.remove()) {
            saved = false;
            error = archive.fileName() + QStringLiteral(": ") + archive.errorString();
        }
    }
    if (!saved)
        TfrmMessage::ask(this, m_language, QStringLiteral("Lumora"),
                         text("errors", "001", "Configuration save failed! Message:") + QLatin1Char('\n') + error,
                         TfrmMessage::Icon::Error, TfrmMessage::Buttons::Ok);
}
