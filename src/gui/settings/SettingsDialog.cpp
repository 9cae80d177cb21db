#include "settings/SettingsDialog.h"

#include "config/Language.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "io/Rounding.h"
#include "platform/AutostartEntry.h"
#include "grid/Grid.h"
#include "shell/MessageDialog.h"
#include "transfer/ConnectionCheck.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString languageSection = QStringLiteral("frmSettings");
const QString captionColumn = QStringLiteral("caption");

// Radio buttons of one parent with the same tag form one group.
constexpr int personalGroup = 1;
constexpr int zipGroup = 2;

constexpr int minimumAttempts = 1;
constexpr int maximumAttempts = 16;
constexpr int maximumTransparency = 80;
constexpr int proxyPortLength = 5;

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    return layout;
}
}

SettingsDialog::SettingsDialog(const Language& language, IniFile& store, const SecretProtector& protector,
    QString settingsPath, QString programPath, std::optional<Endpoint> upload, QWidget* parent)
    : QDialog(parent)
    , m_language(language)
    , m_store(store)
    , m_protector(protector)
    , m_settingsPath(std::move(settingsPath))
    , m_programPath(std::move(programPath))
    , m_upload(std::move(upload))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Lumora - Beállítások"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(562, 404);
    buildFrame();
    selectPage(0);
    load();
    updateEnabled();

    for (GradientCheckBox* box : { cbAttemptFTP, cbUseProxy, cbShowBasket, cbBasketAlpha })
        connect(box, &GradientCheckBox::changed, this, &SettingsDialog::updateEnabled);
    connect(cbShowBasket, &GradientCheckBox::changed, this,
        [this] { Q_EMIT basketShownChanged(cbShowBasket->isChecked()); });
    connect(cbBasketAlpha, &GradientCheckBox::changed, this,
        [this] { Q_EMIT basketAlphaChanged(cbBasketAlpha->isChecked()); });
    connect(tbBasketAlpha, &QSlider::valueChanged, this,
        [this](int position) { Q_EMIT basketBlendChanged(blendValue(position)); });
    connect(bOk, &GradientButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(bCancel, &GradientButton::clicked, this, &QDialog::reject);
    connect(bApply, &GradientButton::clicked, this, &SettingsDialog::apply);
    connect(bCheckConnection, &GradientButton::clicked, this, &SettingsDialog::checkConnection);
}

int SettingsDialog::blendValue(int percent)
{
    return 255 - static_cast<int>(RoundHalfEven(percent * 255 / 100.0));
}

QString SettingsDialog::text(const char* key, const char* defaultText) const
{
    return m_language.text(languageSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

QString SettingsDialog::buttonText(const char* key, const char* defaultText) const
{
    return m_language.text(QStringLiteral("buttons"), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

void SettingsDialog::buildFrame()
{
    ngSelect = new Grid(this);
    ngSelect->setObjectName(QStringLiteral("ngSelect"));
    ngSelect->addColumn(Grid::Kind::Text, captionColumn).autoWidth = true;
    ngSelect->refreshColumns();
    ngSelect->setShowHeader(false);
    ngSelect->setShowFooter(false);
    ngSelect->setGridLines(false);
    ngSelect->setRowSelect(true);
    ngSelect->setRowHeight(20);
    ngSelect->setFixedWidth(140);

    pCaption = new QLabel(this);
    pCaption->setObjectName(QStringLiteral("pCaption"));
    pCaption->setFixedHeight(28);
    pCaption->setIndent(8);
    pCaption->setAutoFillBackground(true);
    pCaption->setBackgroundRole(QPalette::Dark);
    pCaption->setForegroundRole(QPalette::BrightText);
    QFont captionFont = pCaption->font();
    captionFont.setBold(true);
    pCaption->setFont(captionFont);

    m_pages = new QStackedWidget(this);
    const std::pair<const char*, const char*> rows[] = {
        { "106.001", "Default" }, { "106.002", "Personal" }, { "106.003", "Connection" },
        { "106.004", "Package" }, { "106.005", "Picture basket" } };
    for (const auto& [key, defaultText] : rows)
        ngSelect->setCellText(captionColumn, ngSelect->addRow(), text(key, defaultText));
    m_pages->addWidget(buildDefaultPage());
    m_pages->addWidget(buildPersonalPage());
    m_pages->addWidget(buildConnectionPage());
    m_pages->addWidget(buildOrderPage());
    m_pages->addWidget(buildBasketPage());
    connect(ngSelect, &Grid::cellSelected, this, [this](int, int row) { selectPage(row); });

    bOk = new GradientButton(buttonText("006", "Ok"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bCancel = new GradientButton(buttonText("007", "Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bApply = new GradientButton(buttonText("011", "Apply"), this);
    bApply->setObjectName(QStringLiteral("bApply"));

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(pCaption);
    right->addWidget(m_pages, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(ngSelect);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (GradientButton* button : { bOk, bCancel, bApply }) {
        button->setFixedSize(75, 25);
        buttons->addWidget(button);
    }
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(6, 6, 6, 6);
    frame->addLayout(top, 1);
    frame->addLayout(buttons);
}

QWidget* SettingsDialog::buildDefaultPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pDefault"));
    auto* layout = pageLayout(page);
    cbAutoStart = checkBox("cbAutoStart", text("106.008", "Autostart program on login"), page);
    cbAutoUpdate = checkBox("cbAutoUpdate",
        QStringLiteral("Lumora árlista automatikus frissítése a program indulásakor"), page);
    cbForceThumbnail = checkBox("cbForceThumbnail",
        text("106.009", "Force thumbnail from ervery pictures") + u'*', page);
    QLabel* force = label("lForce",
        u'*' + text("106.010", "It will be long time, if the picture not responding thumbnail"), page);
    force->setWordWrap(true);
    for (QWidget* control : std::initializer_list<QWidget*> { cbAutoStart, cbAutoUpdate, cbForceThumbnail, force })
        layout->addWidget(control);
    layout->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildPersonalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPersonal"));
    auto* layout = pageLayout(page);

    QGroupBox* save = groupBox("gbSavePersonal", text("106.021", "Saving personal datas"));
    auto* saveLayout = new QVBoxLayout(save);
    rbPersonalSave = radioButton("rbPersonalSave", text("106.022", "save datas on exit"), personalGroup, save);
    rbPersonalNoSave = radioButton("rbPersonalNoSave", text("106.023", "do not save on exit"), personalGroup, save);
    saveLayout->addWidget(rbPersonalSave);
    saveLayout->addWidget(rbPersonalNoSave);

    QGroupBox* reload = groupBox("gbReload", text("106.024", "Reload personal"));
    cbReadOnStart = checkBox("cbReadOnStart", text("106.025", "Realod datas on start"), reload);
    (new QVBoxLayout(reload))->addWidget(cbReadOnStart);

    QGroupBox* remove = groupBox("gbDelete", text("106.026", "Delete personal datas"));
    cbNewAddress = checkBox("cbNewAddress", text("106.027", "clear personal datas on new order"), remove);
    (new QVBoxLayout(remove))->addWidget(cbNewAddress);

    for (QGroupBox* group : { save, reload, remove })
        layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildConnectionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pConnection"));
    auto* layout = pageLayout(page);

    cbPassiveFTP = checkBox("cbPassiveFTP", text("106.028", "passive FTP"), page);
    bCheckConnection = new GradientButton(text("106.029", "Check connection"), page);
    bCheckConnection->setObjectName(QStringLiteral("bCheckConnection"));
    bCheckConnection->setFixedSize(150, 25);
    auto* passiveRow = new QHBoxLayout;
    passiveRow->addWidget(cbPassiveFTP, 1);
    passiveRow->addWidget(bCheckConnection);
    layout->addLayout(passiveRow);

    QGroupBox* attempt = groupBox("gbAttemp", text("106.030", "Attemp FTP uplaod"));
    cbAttemptFTP = checkBox("cbAttemptFTP", text("106.031", "Attemp upload when brake connection"), attempt);
    seAttempts = new QSpinBox(attempt);
    seAttempts->setObjectName(QStringLiteral("seAttempts"));
    seAttempts->setRange(minimumAttempts, maximumAttempts);
    auto* attemptsRow = new QHBoxLayout;
    attemptsRow->addWidget(label("lAttempts", text("106.032", "Try connect in"), attempt));
    attemptsRow->addWidget(seAttempts);
    attemptsRow->addWidget(label("lTimes", text("106.033", "times"), attempt));
    attemptsRow->addStretch(1);
    auto* attemptLayout = new QVBoxLayout(attempt);
    attemptLayout->addWidget(cbAttemptFTP);
    attemptLayout->addLayout(attemptsRow);
    layout->addWidget(attempt);

    cbUseProxy = checkBox("cbUseProxy", text("106.034", "Use proxy* (not reccomed)"), page);
    layout->addWidget(cbUseProxy);

    gbProxy = new QWidget(page);
    gbProxy->setObjectName(QStringLiteral("gbProxy"));
    edt_ftpproxy_server = lineEdit("edt_ftpproxy_server", gbProxy);
    edt_ftpproxy_port = lineEdit("edt_ftpproxy_port", gbProxy);
    edt_ftpproxy_port->setMaxLength(proxyPortLength);
    edt_ftpproxy_user = lineEdit("edt_ftpproxy_user", gbProxy);
    edt_ftpproxy_pass = lineEdit("edt_ftpproxy_pass", gbProxy);
    edt_ftpproxy_pass->setEchoMode(QLineEdit::Password);
    ftp_proxytype = new QComboBox(gbProxy);
    ftp_proxytype->setObjectName(QStringLiteral("ftp_proxytype"));
    ftp_proxytype->addItems({ QStringLiteral("USER SITE"), QStringLiteral("SITE"), QStringLiteral("OPEN"),
        QStringLiteral("USERPASS"), QStringLiteral("TRANSPARENT") });
    auto* proxyLayout = new QGridLayout(gbProxy);
    proxyLayout->setContentsMargins(0, 0, 0, 0);
    const std::tuple<const char*, const char*, const char*, QWidget*> proxyRows[] = {
        { "lHost", "106.035", "Proxy host", edt_ftpproxy_server },
        { "lPort", "106.036", "Proxy port", edt_ftpproxy_port },
        { "lUser", "106.037", "Proxy user", edt_ftpproxy_user },
        { "lPass", "106.038", "Proxy password", edt_ftpproxy_pass },
        { "lType", "106.039", "Proxy type", ftp_proxytype } };
    int row = 0;
    for (const auto& [name, key, defaultText, field] : proxyRows) {
        QLabel* caption = label(name, text(key, defaultText) + u':', gbProxy);
        proxyLayout->addWidget(caption, row, 0);
        proxyLayout->addWidget(field, row, 1);
        ++row;
        // The proxy type is kept as loaded but not offered.
        if (field == ftp_proxytype) {
            caption->hide();
            field->hide();
        }
    }
    layout->addWidget(gbProxy);
    QLabel* hint = label("lProxyHint",
        u'*' + text("106.040", "Ask your system administrator about your proxy settings."), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildOrderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pOrder"));
    auto* layout = pageLayout(page);

    QGroupBox* zip = groupBox("gbZip", text("106.011", "Pictures compressing"));
    rbZlibAlways = radioButton("rbZlibAlways", text("106.012", "always compress (default) (fast uploading)"), zipGroup, zip);
    rbZLibNever = radioButton("rbZLibNever", text("106.013", "never compress (fast packaging, slower uploading)"), zipGroup, zip);
    rbZlibAuto = radioButton("rbZlibAuto", text("106.014", "automatic"), zipGroup, zip);
    QLabel* zipWarning = label("lZipWarning",
        QStringLiteral("Figyelem! A tömörítés BMP és TIFF fájloknál a leghatékonyabb."), zip);
    zipWarning->setWordWrap(true);
    auto* zipLayout = new QVBoxLayout(zip);
    zipLayout->setContentsMargins(8, 2, 8, 2);
    zipLayout->setSpacing(2);
    for (QWidget* control : std::initializer_list<QWidget*> { rbZlibAlways, rbZLibNever, rbZlibAuto, zipWarning })
        zipLayout->addWidget(control);

    QGroupBox* save = groupBox("gbSave", text("106.015", "Saving order data"));
    cbSaveOrder = checkBox("cbSaveOrder", text("106.016", "Save to order directory"), save);
    QLabel* htmlWarning = label("lHTMLWarning",
        text("106.017", "In order directory created a order.html file width datas"), save);
    htmlWarning->setWordWrap(true);
    auto* saveLayout = new QVBoxLayout(save);
    saveLayout->setContentsMargins(8, 2, 8, 2);
    saveLayout->addWidget(cbSaveOrder);
    saveLayout->addWidget(htmlWarning);

    QGroupBox* after = groupBox("gbAfterMakePackage", text("106.041", "After packaging order"));
    cbDontOpenNewOrder = checkBox("cbDontOpenNewOrder", text("106.042", "do not open new order"), after);
    cbAskPath = checkBox("cbAskPath", text("106.043", "do not ask to save path"), after);
    cbAskBefore = checkBox("cbAskBefore", text("106.044", "do not show sum form"), after);
    auto* afterLayout = new QVBoxLayout(after);
    afterLayout->setContentsMargins(8, 2, 8, 2);
    afterLayout->setSpacing(2);
    for (GradientCheckBox* box : { cbDontOpenNewOrder, cbAskPath, cbAskBefore })
        afterLayout->addWidget(box);

    for (QGroupBox* group : { zip, save, after })
        layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget* SettingsDialog::buildBasketPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pBasket"));
    auto* layout = pageLayout(page);
    cbShowBasket = checkBox("cbShowBasket", text("106.018", "Showing picturebasket"), page);
    cbBasketAlpha = checkBox("cbBasketAlpha", text("106.019", "Alphablend"), page);
    tbBasketAlpha = new QSlider(Qt::Horizontal, page);
    tbBasketAlpha->setObjectName(QStringLiteral("tbBasketAlpha"));
    tbBasketAlpha->setRange(0, maximumTransparency);
    tbBasketAlpha->setTickPosition(QSlider::TicksBelow);
    tbBasketAlpha->setTickInterval(10);
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(new QLabel(QStringLiteral("0 %"), page));
    alphaRow->addWidget(tbBasketAlpha, 1);
    alphaRow->addWidget(new QLabel(QStringLiteral("80 %"), page));
    cbBasketSnap = checkBox("cbBasketSnap", text("106.020", "Enable snapping"), page);
    layout->addWidget(cbShowBasket);
    layout->addWidget(cbBasketAlpha);
    layout->addLayout(alphaRow);
    layout->addWidget(cbBasketSnap);
    layout->addStretch(1);
    return page;
}

GradientCheckBox* SettingsDialog::checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new GradientCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumHeight(20);
    return box;
}

GradientCheckBox* SettingsDialog::radioButton(const char* name, const QString& caption, int tag, QWidget* parent)
{
    GradientCheckBox* radio = checkBox(name, caption, parent);
    radio->setControlType(GradientCheckBox::RadioButton);
    radio->setTag(tag);
    return radio;
}

QGroupBox* SettingsDialog::groupBox(const char* name, const QString& title)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

QLabel* SettingsDialog::label(const char* name, const QString& caption, QWidget* parent)
{
    auto* control = new QLabel(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLineEdit* SettingsDialog::lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void SettingsDialog::selectPage(int row)
{
    if (row < 0 || row >= m_pages->count())
        return;
    if (ngSelect->selectedRow() != row)
        ngSelect->setSelectedRow(row);
    pCaption->setText(ngSelect->cellText(captionColumn, row));
    m_pages->setCurrentIndex(row);
}

void SettingsDialog::load()
{
    using namespace SettingsSchema;
    cbAutoStart->setChecked(readBool(m_store, MainAutostart));
    cbAutoUpdate->setChecked(readBool(m_store, UpdateAutoUpdate));
    cbForceThumbnail->setChecked(readBool(m_store, MainForceThumbs));

    (readBool(m_store, PersonalSave) ? rbPersonalSave : rbPersonalNoSave)->setChecked(true);
    cbReadOnStart->setChecked(readBool(m_store, PersonalRead));
    cbNewAddress->setChecked(readBool(m_store, PersonalClear));

    cbPassiveFTP->setChecked(readBool(m_store, ConnectionPassive));
    cbAttemptFTP->setChecked(readBool(m_store, UpdateAttemptFtp));
    seAttempts->setValue(readInteger(m_store, UpdateAttempts));
    cbUseProxy->setChecked(readBool(m_store, ConnectionUseProxy));
    edt_ftpproxy_server->setText(readString(m_store, ConnectionProxyServer));
    // The port is shown as stored, whatever its text.
    edt_ftpproxy_port->setText(m_store.readString(QString::fromLatin1(ConnectionProxyPort.section),
        QString::fromLatin1(ConnectionProxyPort.key), QString::number(ConnectionProxyPort.fallback)));
    edt_ftpproxy_user->setText(readString(m_store, ConnectionProxyUser));
    edt_ftpproxy_pass->setText(readProxyPassword(m_store, m_protector));
    ftp_proxytype->setCurrentIndex(readInteger(m_store, ConnectionProxyType));

    GradientCheckBox* const zipChoices[] = { rbZlibAlways, rbZLibNever, rbZlibAuto };
    const int zipType = readInteger(m_store, OrderZipType);
    if (zipType >= 0 && zipType < 3)
        zipChoices[zipType]->setChecked(true);
    cbSaveOrder->setChecked(readBool(m_store, OrderSaveHtml));
    cbDontOpenNewOrder->setChecked(!readBool(m_store, OrderNewOrder));
    cbAskPath->setChecked(!readBool(m_store, OrderAskPath));
    cbAskBefore->setChecked(!readBool(m_store, OrderAskBefore));

    cbShowBasket->setChecked(readBool(m_store, BasketShow));
    cbBasketAlpha->setChecked(readBool(m_store, BasketAlpha));
    tbBasketAlpha->setValue(readInteger(m_store, BasketAlphaValue));
    cbBasketSnap->setChecked(readBool(m_store, BasketSnap));
}

void SettingsDialog::updateEnabled()
{
    seAttempts->setEnabled(cbAttemptFTP->isChecked());
    gbProxy->setEnabled(cbUseProxy->isChecked());
    const bool shown = cbShowBasket->isChecked();
    cbBasketAlpha->setEnabled(shown);
    cbBasketSnap->setEnabled(shown);
    tbBasketAlpha->setEnabled(shown && cbBasketAlpha->isChecked());
}

bool SettingsDialog::apply()
{
    QStringList failures;
    if (!writeSettings())
        failures << QStringLiteral("The proxy password could not be protected; the one stored before is kept.");
    QString error;
    if (!m_store.saveXmlFile(m_settingsPath, false, &error))
        failures << error;
    AutostartEntry autostart;
    if (!autostart.update(SettingsSchema::readBool(m_store, SettingsSchema::MainAutostart), m_programPath))
        failures << autostart.lastError();
    if (failures.isEmpty())
        return true;
    showError(failures.join(u'\r'));
    return false;
}

bool SettingsDialog::writeSettings()
{
    using namespace SettingsSchema;
    writeBool(m_store, MainAutostart, cbAutoStart->isChecked());
    writeBool(m_store, MainForceThumbs, cbForceThumbnail->isChecked());
    Q_EMIT forceThumbnailsChanged(cbForceThumbnail->isChecked());
    writeBool(m_store, UpdateAutoUpdate, cbAutoUpdate->isChecked());
    writeBool(m_store, UpdateAttemptFtp, cbAttemptFTP->isChecked());
    writeInteger(m_store, UpdateAttempts, seAttempts->value());
    writeBool(m_store, PersonalSave, rbPersonalSave->isChecked());
    writeBool(m_store, PersonalClear, cbNewAddress->isChecked());
    writeBool(m_store, PersonalRead, cbReadOnStart->isChecked());
    writeBool(m_store, OrderSaveHtml, cbSaveOrder->isChecked());
    writeBool(m_store, OrderNewOrder, !cbDontOpenNewOrder->isChecked());
    writeBool(m_store, OrderAskPath, !cbAskPath->isChecked());
    writeBool(m_store, OrderAskBefore, !cbAskBefore->isChecked());
    const GradientCheckBox* const zipChoices[] = { rbZlibAlways, rbZLibNever, rbZlibAuto };
    for (int zipType = 0; zipType < 3; ++zipType) {
        if (zipChoices[zipType]->isChecked())
            writeInteger(m_store, OrderZipType, zipType);
    }

    writeBool(m_store, ConnectionPassive, cbPassiveFTP->isChecked());
    writeBool(m_store, ConnectionUseProxy, cbUseProxy->isChecked());
    writeString(m_store, ConnectionProxyUser, edt_ftpproxy_user->text());
    const bool passwordStored = writeProxyPassword(m_store, m_protector, edt_ftpproxy_pass->text());
    writeString(m_store, ConnectionProxyServer, edt_ftpproxy_server->text());
    writeText(m_store, ConnectionProxyPort, edt_ftpproxy_port->text());
    writeInteger(m_store, ConnectionProxyType, ftp_proxytype->currentIndex());

    writeBool(m_store, BasketShow, cbShowBasket->isChecked());
    writeBool(m_store, BasketAlpha, cbBasketAlpha->isChecked());
    writeInteger(m_store, BasketAlphaValue, tbBasketAlpha->value());
    writeBool(m_store, BasketSnap, cbBasketSnap->isChecked());
    return passwordStored;
}

void SettingsDialog::checkConnection()
{
    bool ok = false;
    if (m_upload) {
        // The settings are read here, on the thread that owns the store; the
        // network wait runs on its own thread so the window stays painted.
        const ConnectionCheck check(*m_upload, m_store);
        std::unique_ptr<QThread> worker(QThread::create([&check, &ok] { ok = check.run(); }));
        QEventLoop loop;
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        worker->start();
        loop.exec();
        worker->wait();
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    }
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
        ok ? text("106.006", "Connection is OK!") : text("106.007", "Connection is failed!"),
        ok ? MessageDialog::Icon::Information : MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
}

void SettingsDialog::showError(const QString& reason)
{
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
        m_language.text(QStringLiteral("errors"), QStringLiteral("001"),
            QStringLiteral("Configuration save failed! Message:"))
            + u'\r' + reason,
        MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
}
