/*
 * Shows the program's settings on five pages and moves them between the controls and an INI store.
 * The constructor builds the widgets, copies the store into them with load(), and connects the
 * change signals last. From then on the controls hold the pending edits: Ok and Apply run apply(),
 * which writes them to the store, saves the store to the settings file and updates the autostart
 * entry. The basket signals are the exception, as they go out while the user is still editing. The
 * connection check works from the store rather than from the controls.
 */
#include "settings/SettingsDialog.h"

#include "config/Language.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "io/Rounding.h"
#include "platform/AutostartEntry.h"
#include "grid/Grid.h"
#include "dialogs/MessageDialog.h"
#include "transfer/ConnectionCheck.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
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
// Language section of this dialog's texts; the button captions and the save error come from other
// sections.
const QString languageSection = QStringLiteral("frmSettings");
const QString captionColumn = QStringLiteral("caption");

// Radio buttons of one parent with the same tag form one group.
constexpr int personalGroup = 1;
// A different number from personalGroup keeps the packing choices apart from the personal ones
// even if they ever share a parent.
constexpr int zipGroup = 2;

// The spin box enforces these two limits, so a stored count outside them is shown as the nearest
// limit and written back that way by the next apply().
constexpr int minimumAttempts = 1;
constexpr int maximumAttempts = 16;
// Percent. At 80 blendValue() still gives 51 of 255, so the slider cannot make the basket
// invisible.
constexpr int maximumTransparency = 80;
// Counts characters, enough for 65535. It does not check that the text is a number.
constexpr int proxyPortLength = 5;

// Passing the page to the constructor installs the layout on it and gives the page ownership, so
// callers only add their controls.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    return layout;
}
}

// The order of the calls matters: buildFrame() creates the controls that the later steps use, and
// load() fills them before the change signals are connected, so opening the dialog does not
// announce stored values as user changes.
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
    // Kept in a member so that the file dialog can be replaced by another callable. It gets a
    // title and the current path, and returns an empty string when the user cancels.
    chooseCaFile = [this](const QString& title, const QString& current) {
        return QFileDialog::getOpenFileName(this, title, current,
            text("106.050", "Certificate files") + QStringLiteral(" (*.pem *.crt *.cer);;*"));
    };
    buildFrame();
    selectPage(0);
    load();
    // load() ran without the connections below, so the enabled states have to be set once by hand.
    updateEnabled();

    // These are the four boxes whose state updateEnabled() reads; a new dependency there needs its
    // box in this list too.
    for (GradientCheckBox* box : { m_attemptFtpCheck, m_useProxyCheck, m_showBasketCheck, m_basketAlphaCheck })
        connect(box, &GradientCheckBox::changed, this, &SettingsDialog::updateEnabled);
    // The three basket signals are sent at the moment of the change, before anything is written to
    // the store, so a receiver can show the effect while the dialog is open.
    connect(m_showBasketCheck, &GradientCheckBox::changed, this,
        [this] { Q_EMIT basketShownChanged(m_showBasketCheck->isChecked()); });
    connect(m_basketAlphaCheck, &GradientCheckBox::changed, this,
        [this] { Q_EMIT basketAlphaChanged(m_basketAlphaCheck->isChecked()); });
    connect(m_basketAlphaSlider, &QSlider::valueChanged, this,
        [this](int position) { Q_EMIT basketBlendChanged(blendValue(position)); });
    // apply() reports its own failures, and the dialog closes with accept() whatever it returns.
    connect(m_okButton, &GradientButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(m_cancelButton, &GradientButton::clicked, this, &QDialog::reject);
    connect(m_applyButton, &GradientButton::clicked, this, &SettingsDialog::apply);
    connect(m_checkConnectionButton, &GradientButton::clicked, this, &SettingsDialog::checkConnection);
}

// Turns a transparency in percent into an opacity from 0 to 255: 0 gives 255, 80 gives 255 - 204 =
// 51. Dividing by 100.0 keeps the fraction for the rounding: 1 percent is 2.55, rounded to 3,
// which gives 252; integer division would cut it to 2.
int SettingsDialog::blendValue(int percent)
{
    return 255 - static_cast<int>(roundHalfEven(percent * 255 / 100.0));
}

// The key is plain Latin-1, while the default text is read as UTF-8 and may hold accented letters.
// The default goes along with each lookup, so callers always name both.
QString SettingsDialog::text(const char* key, const char* defaultText) const
{
    return m_language.text(languageSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Same as text(), but from the "buttons" section, whose keys are short numbers such as "006"
// without the "106." prefix.
QString SettingsDialog::buttonText(const char* key, const char* defaultText) const
{
    return m_language.text(QStringLiteral("buttons"), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Builds the page list, the caption bar, the page stack and the button row. Row n of the list and
// page n of the stack belong together, since selectPage() uses one number for both.
void SettingsDialog::buildFrame()
{
    m_selectionGrid = new Grid(this);
    m_selectionGrid->setObjectName(QStringLiteral("ngSelect"));
    m_selectionGrid->addColumn(Grid::Kind::Text, captionColumn).autoWidth = true;
    m_selectionGrid->refreshColumns();
    m_selectionGrid->setShowHeader(false);
    m_selectionGrid->setShowFooter(false);
    m_selectionGrid->setGridLines(false);
    m_selectionGrid->setRowSelect(true);
    m_selectionGrid->setRowHeight(20);
    m_selectionGrid->setFixedWidth(140);

    m_captionBar = new QLabel(this);
    m_captionBar->setObjectName(QStringLiteral("pCaption"));
    m_captionBar->setFixedHeight(28);
    m_captionBar->setIndent(8);
    // A label does not paint its own background by default; without this the Dark role set next
    // would have no visible effect.
    m_captionBar->setAutoFillBackground(true);
    m_captionBar->setBackgroundRole(QPalette::Dark);
    m_captionBar->setForegroundRole(QPalette::BrightText);
    // Works on a copy of the label's font, so size and family stay as they were and only the
    // weight changes.
    QFont captionFont = m_captionBar->font();
    captionFont.setBold(true);
    m_captionBar->setFont(captionFont);

    m_pages = new QStackedWidget(this);
    // The order is the page order. A new row needs its page added at the same position below.
    const std::pair<const char*, const char*> rows[] = {
        { "106.001", "Default" }, { "106.002", "Personal" }, { "106.003", "Connection" },
        { "106.004", "Package" }, { "106.005", "Picture basket" } };
    // addRow() supplies the row number that the text is then written to. The caption bar later
    // reads its heading from this same cell.
    for (const auto& [key, defaultText] : rows)
        m_selectionGrid->setCellText(captionColumn, m_selectionGrid->addRow(), text(key, defaultText));
    // The pages come without a parent; the stack takes ownership of them here. Indexes run from 0
    // for Default to 4 for Picture basket, with the order page at 3 under the title "Package".
    m_pages->addWidget(buildDefaultPage());
    m_pages->addWidget(buildPersonalPage());
    m_pages->addWidget(buildConnectionPage());
    m_pages->addWidget(buildOrderPage());
    m_pages->addWidget(buildBasketPage());
    // The first argument is ignored because the list has a single column.
    connect(m_selectionGrid, &Grid::cellSelected, this, [this](int, int row) { selectPage(row); });

    m_okButton = new GradientButton(buttonText("006", "Ok"), this);
    m_okButton->setObjectName(QStringLiteral("bOk"));
    m_cancelButton = new GradientButton(buttonText("007", "Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("bCancel"));
    m_applyButton = new GradientButton(buttonText("011", "Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("bApply"));

    // The inner layouts are created without a parent and get their owner from addLayout(); the
    // buttons already belong to the dialog.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_captionBar);
    right->addWidget(m_pages, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_selectionGrid);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (GradientButton* button : { m_okButton, m_cancelButton, m_applyButton }) {
        button->setFixedSize(75, 25);
        buttons->addWidget(button);
    }
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(6, 6, 6, 6);
    frame->addLayout(top, 1);
    frame->addLayout(buttons);
}

// Returns a page without a parent, as the other page builders do; the caller must hand it to the
// stack, which then owns it.
QWidget* SettingsDialog::buildDefaultPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pDefault"));
    auto* layout = pageLayout(page);
    m_autoStartCheck = checkBox("cbAutoStart", text("106.008", "Autostart program on login"), page);
    m_autoUpdateCheck = checkBox("cbAutoUpdate",
        QStringLiteral("Lumora árlista automatikus frissítése a program indulásakor"), page);
    // The asterisk points to the note below, which begins with the same sign.
    m_forceThumbnailCheck = checkBox("cbForceThumbnail",
        text("106.009", "Force thumbnail from ervery pictures") + u'*', page);
    QLabel* force = label("lForce",
        u'*' + text("106.010", "It will be long time, if the picture not responding thumbnail"), page);
    force->setWordWrap(true);
    // The element type is spelled out because the list mixes check boxes and a label, from which
    // no common pointer type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*> { m_autoStartCheck, m_autoUpdateCheck, m_forceThumbnailCheck, force })
        layout->addWidget(control);
    // The stretch takes the spare height, so the controls stay together at the top of the page.
    layout->addStretch(1);
    return page;
}

// The two save choices share a parent and a tag and so exclude each other. One boolean stands
// behind them: load() checks one or the other, and writeSettings() looks at the "save" button
// alone.
QWidget* SettingsDialog::buildPersonalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPersonal"));
    auto* layout = pageLayout(page);

    QGroupBox* save = groupBox("gbSavePersonal", text("106.021", "Saving personal datas"));
    auto* saveLayout = new QVBoxLayout(save);
    m_personalSaveRadio = radioButton("rbPersonalSave", text("106.022", "save datas on exit"), personalGroup, save);
    m_personalNoSaveRadio = radioButton("rbPersonalNoSave", text("106.023", "do not save on exit"), personalGroup, save);
    saveLayout->addWidget(m_personalSaveRadio);
    saveLayout->addWidget(m_personalNoSaveRadio);

    QGroupBox* reload = groupBox("gbReload", text("106.024", "Reload personal"));
    m_readOnStartCheck = checkBox("cbReadOnStart", text("106.025", "Realod datas on start"), reload);
    (new QVBoxLayout(reload))->addWidget(m_readOnStartCheck);

    QGroupBox* remove = groupBox("gbDelete", text("106.026", "Delete personal datas"));
    m_newAddressCheck = checkBox("cbNewAddress", text("106.027", "clear personal datas on new order"), remove);
    (new QVBoxLayout(remove))->addWidget(m_newAddressCheck);

    // The group boxes were made without a parent; adding them to the page's layout gives them the
    // page as owner.
    for (QGroupBox* group : { save, reload, remove })
        layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// Besides building the fields, this connects the browse button. The check button is connected in
// the constructor with the other dialog buttons.
QWidget* SettingsDialog::buildConnectionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pConnection"));
    auto* layout = pageLayout(page);

    m_passiveFtpCheck = checkBox("cbPassiveFTP", text("106.028", "passive FTP"), page);
    m_checkConnectionButton = new GradientButton(text("106.029", "Check connection"), page);
    m_checkConnectionButton->setObjectName(QStringLiteral("bCheckConnection"));
    m_checkConnectionButton->setFixedSize(150, 25);
    auto* passiveRow = new QHBoxLayout;
    passiveRow->addWidget(m_passiveFtpCheck, 1);
    passiveRow->addWidget(m_checkConnectionButton);
    layout->addLayout(passiveRow);

    m_requireTlsCheck = checkBox("cbRequireTLS", text("106.046", "Require a secure connection (TLS)"), page);
    layout->addWidget(m_requireTlsCheck);
    m_caFileEdit = lineEdit("edtCaFile", page);
    m_caFileButton = new GradientButton(text("106.048", "Browse..."), page);
    m_caFileButton->setObjectName(QStringLiteral("bCaFile"));
    m_caFileButton->setFixedHeight(22);
    // The width follows the translated caption, so a longer word than the default is not cut off.
    m_caFileButton->setMinimumWidth(m_caFileButton->sizeHint().width());
    auto* caFileRow = new QHBoxLayout;
    caFileRow->addWidget(label("lCaFile", text("106.047", "Certificate authorities (PEM file)") + u':', page));
    caFileRow->addWidget(m_caFileEdit, 1);
    caFileRow->addWidget(m_caFileButton);
    layout->addLayout(caFileRow);
    connect(m_caFileButton, &GradientButton::clicked, this, &SettingsDialog::browseCaFile);

    QGroupBox* attempt = groupBox("gbAttemp", text("106.030", "Attemp FTP uplaod"));
    m_attemptFtpCheck = checkBox("cbAttemptFTP", text("106.031", "Attemp upload when brake connection"), attempt);
    m_attemptsSpin = new QSpinBox(attempt);
    m_attemptsSpin->setObjectName(QStringLiteral("seAttempts"));
    // The range also applies to setValue(): a stored 50 appears as 16 and a stored 0 as 1.
    m_attemptsSpin->setRange(minimumAttempts, maximumAttempts);
    auto* attemptsRow = new QHBoxLayout;
    attemptsRow->addWidget(label("lAttempts", text("106.032", "Try connect in"), attempt));
    attemptsRow->addWidget(m_attemptsSpin);
    attemptsRow->addWidget(label("lTimes", text("106.033", "times"), attempt));
    attemptsRow->addStretch(1);
    auto* attemptLayout = new QVBoxLayout(attempt);
    attemptLayout->addWidget(m_attemptFtpCheck);
    attemptLayout->addLayout(attemptsRow);
    layout->addWidget(attempt);

    m_useProxyCheck = checkBox("cbUseProxy", text("106.034", "Use proxy* (not reccomed)"), page);
    layout->addWidget(m_useProxyCheck);

    // A plain container without a frame. updateEnabled() switches this one widget, and Qt passes
    // the state on to the captions and fields inside it.
    m_proxyGroup = new QWidget(page);
    m_proxyGroup->setObjectName(QStringLiteral("gbProxy"));
    m_proxyServerEdit = lineEdit("edt_ftpproxy_server", m_proxyGroup);
    m_proxyPortEdit = lineEdit("edt_ftpproxy_port", m_proxyGroup);
    m_proxyPortEdit->setMaxLength(proxyPortLength);
    m_proxyUserEdit = lineEdit("edt_ftpproxy_user", m_proxyGroup);
    m_proxyPasswordEdit = lineEdit("edt_ftpproxy_pass", m_proxyGroup);
    m_proxyPasswordEdit->setEchoMode(QLineEdit::Password);
    m_proxyTypeCombo = new QComboBox(m_proxyGroup);
    m_proxyTypeCombo->setObjectName(QStringLiteral("ftp_proxytype"));
    // The position in this list is the stored value, 0 for "USER SITE" up to 4 for "TRANSPARENT".
    // Reordering or inserting entries would change the meaning of settings already saved.
    m_proxyTypeCombo->addItems({ QStringLiteral("USER SITE"), QStringLiteral("SITE"), QStringLiteral("OPEN"),
        QStringLiteral("USERPASS"), QStringLiteral("TRANSPARENT") });
    auto* proxyLayout = new QGridLayout(m_proxyGroup);
    proxyLayout->setContentsMargins(0, 0, 0, 0);
    // Each entry holds the caption's object name, its language key, its default text and the field
    // beside it; the position gives the grid row.
    const std::tuple<const char*, const char*, const char*, QWidget*> proxyRows[] = {
        { "lHost", "106.035", "Proxy host", m_proxyServerEdit },
        { "lPort", "106.036", "Proxy port", m_proxyPortEdit },
        { "lUser", "106.037", "Proxy user", m_proxyUserEdit },
        { "lPass", "106.038", "Proxy password", m_proxyPasswordEdit },
        { "lType", "106.039", "Proxy type", m_proxyTypeCombo } };
    int row = 0;
    for (const auto& [name, key, defaultText, field] : proxyRows) {
        QLabel* caption = label(name, text(key, defaultText) + u':', m_proxyGroup);
        proxyLayout->addWidget(caption, row, 0);
        proxyLayout->addWidget(field, row, 1);
        ++row;
        // The proxy type is kept as loaded but not offered.
        if (field == m_proxyTypeCombo) {
            // Both are hidden explicitly, so they stay hidden when the page is shown. The combo
            // box still exists and carries the loaded index through to writeSettings().
            caption->hide();
            field->hide();
        }
    }
    layout->addWidget(m_proxyGroup);
    // Explains the asterisk in the caption of the proxy check box.
    QLabel* hint = label("lProxyHint",
        u'*' + text("106.040", "Ask your system administrator about your proxy settings."), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(1);
    return page;
}

// Builds the page listed as "Package": compression, saving of order data, and what happens after
// packing.
QWidget* SettingsDialog::buildOrderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pOrder"));
    auto* layout = pageLayout(page);

    QGroupBox* zip = groupBox("gbZip", text("106.011", "Pictures compressing"));
    // The three choices stand for the stored values 0, 1 and 2 in this order, through the arrays
    // in load() and writeSettings().
    m_zlibAlwaysRadio = radioButton("rbZlibAlways", text("106.012", "always compress (fast uploading)"), zipGroup, zip);
    m_zlibNeverRadio = radioButton("rbZLibNever", text("106.013", "never compress (fast packaging, slower uploading)"), zipGroup, zip);
    m_zlibAutoRadio = radioButton("rbZlibAuto", text("106.014", "automatic (default)"), zipGroup, zip);
    QLabel* zipWarning = label("lZipWarning",
        QStringLiteral("Figyelem! A tömörítés BMP és TIFF fájloknál a leghatékonyabb."), zip);
    zipWarning->setWordWrap(true);
    auto* zipLayout = new QVBoxLayout(zip);
    zipLayout->setContentsMargins(8, 2, 8, 2);
    zipLayout->setSpacing(2);
    for (QWidget* control : std::initializer_list<QWidget*> { m_zlibAlwaysRadio, m_zlibNeverRadio, m_zlibAutoRadio, zipWarning })
        zipLayout->addWidget(control);

    QGroupBox* save = groupBox("gbSave", text("106.015", "Saving order data"));
    m_saveOrderCheck = checkBox("cbSaveOrder", text("106.016", "Save to order directory"), save);
    QLabel* htmlWarning = label("lHTMLWarning",
        text("106.017", "In order directory created a order.html file width datas"), save);
    htmlWarning->setWordWrap(true);
    auto* saveLayout = new QVBoxLayout(save);
    saveLayout->setContentsMargins(8, 2, 8, 2);
    saveLayout->addWidget(m_saveOrderCheck);
    saveLayout->addWidget(htmlWarning);

    // These three captions say "do not", while the store keeps the positive setting, so load() and
    // writeSettings() both negate. A checked "do not ask to save path" is stored as OrderAskPath =
    // false.
    QGroupBox* after = groupBox("gbAfterMakePackage", text("106.041", "After packaging order"));
    m_dontOpenNewOrderCheck = checkBox("cbDontOpenNewOrder", text("106.042", "do not open new order"), after);
    m_askPathCheck = checkBox("cbAskPath", text("106.043", "do not ask to save path"), after);
    m_askBeforeCheck = checkBox("cbAskBefore", text("106.044", "do not show sum form"), after);
    auto* afterLayout = new QVBoxLayout(after);
    afterLayout->setContentsMargins(8, 2, 8, 2);
    afterLayout->setSpacing(2);
    for (GradientCheckBox* box : { m_dontOpenNewOrderCheck, m_askPathCheck, m_askBeforeCheck })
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
    m_showBasketCheck = checkBox("cbShowBasket", text("106.018", "Showing picturebasket"), page);
    m_basketAlphaCheck = checkBox("cbBasketAlpha", text("106.019", "Alphablend"), page);
    m_basketAlphaSlider = new QSlider(Qt::Horizontal, page);
    m_basketAlphaSlider->setObjectName(QStringLiteral("tbBasketAlpha"));
    // The slider works in percent of transparency, and that percent is what gets stored;
    // blendValue() is applied just for the signal. The "0 %" and "80 %" labels beside it are fixed
    // texts and must be changed together with this range.
    m_basketAlphaSlider->setRange(0, maximumTransparency);
    m_basketAlphaSlider->setTickPosition(QSlider::TicksBelow);
    m_basketAlphaSlider->setTickInterval(10);
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(new QLabel(QStringLiteral("0 %"), page));
    alphaRow->addWidget(m_basketAlphaSlider, 1);
    alphaRow->addWidget(new QLabel(QStringLiteral("80 %"), page));
    m_basketSnapCheck = checkBox("cbBasketSnap", text("106.020", "Enable snapping"), page);
    layout->addWidget(m_showBasketCheck);
    layout->addWidget(m_basketAlphaCheck);
    layout->addLayout(alphaRow);
    layout->addWidget(m_basketSnapCheck);
    layout->addStretch(1);
    return page;
}

// The name becomes the object name, not visible text; the caption is expected to be translated
// already.
GradientCheckBox* SettingsDialog::checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new GradientCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumHeight(20);
    return box;
}

// A radio button here is a check box with another control type, so isChecked() and setChecked()
// work the same for both. Buttons meant to exclude each other need the same parent and the same
// tag.
GradientCheckBox* SettingsDialog::radioButton(const char* name, const QString& caption, int tag, QWidget* parent)
{
    GradientCheckBox* radio = checkBox(name, caption, parent);
    radio->setControlType(GradientCheckBox::RadioButton);
    radio->setTag(tag);
    return radio;
}

// Created without a parent, unlike the other helpers' controls, so the caller must add it to a
// page's layout to give it an owner.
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

// Changes the text field alone; the path reaches the store with the next apply().
void SettingsDialog::browseCaFile()
{
    const QString chosen = chooseCaFile(text("106.049", "Choose the certificate authorities file"), m_caFileEdit->text());
    // An empty answer means the user cancelled, and the path already in the field stays.
    if (!chosen.isEmpty())
        m_caFileEdit->setText(QDir::toNativeSeparators(chosen));
}

// Serves both the constructor and the list's selection signal, and keeps list, caption bar and
// page stack on the same row.
void SettingsDialog::selectPage(int row)
{
    // Covers a row of -1 as well as one past the last page; the current page then stays as it is.
    if (row < 0 || row >= m_pages->count())
        return;
    // When the user clicked the row, the list has already moved and is left alone. This also ends
    // the round trip if setting the row reports a selection again.
    if (m_selectionGrid->selectedRow() != row)
        m_selectionGrid->setSelectedRow(row);
    m_captionBar->setText(m_selectionGrid->cellText(captionColumn, row));
    m_pages->setCurrentIndex(row);
}

// Copies the store into the controls and changes nothing in the store. It must mirror
// writeSettings(): the same entries, the same negations and the same order of the compression
// choices.
void SettingsDialog::load()
{
    using namespace SettingsSchema;
    m_autoStartCheck->setChecked(readBool(m_store, MainAutostart));
    m_autoUpdateCheck->setChecked(readBool(m_store, UpdateAutoUpdate));
    m_forceThumbnailCheck->setChecked(readBool(m_store, MainForceThumbs));

    (readBool(m_store, PersonalSave) ? m_personalSaveRadio : m_personalNoSaveRadio)->setChecked(true);
    m_readOnStartCheck->setChecked(readBool(m_store, PersonalRead));
    m_newAddressCheck->setChecked(readBool(m_store, PersonalClear));

    m_passiveFtpCheck->setChecked(readBool(m_store, ConnectionPassive));
    m_attemptFtpCheck->setChecked(readBool(m_store, UpdateAttemptFtp));
    // The spin box pulls a value outside 1 to 16 to the nearer limit.
    m_attemptsSpin->setValue(readInteger(m_store, UpdateAttempts));
    m_requireTlsCheck->setChecked(readBool(m_store, ConnectionRequireTls));
    m_caFileEdit->setText(readString(m_store, ConnectionCaFile));
    m_useProxyCheck->setChecked(readBool(m_store, ConnectionUseProxy));
    m_proxyServerEdit->setText(readString(m_store, ConnectionProxyServer));
    // The port is shown as stored, whatever its text.
    m_proxyPortEdit->setText(m_store.readString(QString::fromLatin1(ConnectionProxyPort.section),
        QString::fromLatin1(ConnectionProxyPort.key), QString::number(ConnectionProxyPort.fallback)));
    m_proxyUserEdit->setText(readString(m_store, ConnectionProxyUser));
    // Reading needs the protector, just as writing does in writeSettings(). The field shows the
    // characters masked.
    m_proxyPasswordEdit->setText(readProxyPassword(m_store, m_protector));
    m_proxyTypeCombo->setCurrentIndex(readInteger(m_store, ConnectionProxyType));

    GradientCheckBox* const zipChoices[] = { m_zlibAlwaysRadio, m_zlibNeverRadio, m_zlibAutoRadio };
    const int zipType = readInteger(m_store, OrderZipType);
    // A number outside 0 to 2 selects nothing here. While no choice is selected, writeSettings()
    // leaves the stored number alone too.
    if (zipType >= 0 && zipType < 3)
        zipChoices[zipType]->setChecked(true);
    m_saveOrderCheck->setChecked(readBool(m_store, OrderSaveHtml));
    // The store says whether to do it, the box says not to, hence the negation here and in the
    // next two lines.
    m_dontOpenNewOrderCheck->setChecked(!readBool(m_store, OrderNewOrder));
    m_askPathCheck->setChecked(!readBool(m_store, OrderAskPath));
    m_askBeforeCheck->setChecked(!readBool(m_store, OrderAskBefore));

    m_showBasketCheck->setChecked(readBool(m_store, BasketShow));
    m_basketAlphaCheck->setChecked(readBool(m_store, BasketAlpha));
    // A percentage above 80 moves the slider to its end at 80.
    m_basketAlphaSlider->setValue(readInteger(m_store, BasketAlphaValue));
    m_basketSnapCheck->setChecked(readBool(m_store, BasketSnap));
}

// Changes which controls can be used, not their values: disabled fields keep their content, and
// writeSettings() still stores it.
void SettingsDialog::updateEnabled()
{
    m_attemptsSpin->setEnabled(m_attemptFtpCheck->isChecked());
    m_proxyGroup->setEnabled(m_useProxyCheck->isChecked());
    const bool shown = m_showBasketCheck->isChecked();
    m_basketAlphaCheck->setEnabled(shown);
    m_basketSnapCheck->setEnabled(shown);
    // The slider needs both boxes: with the basket shown but blending off it stays disabled.
    m_basketAlphaSlider->setEnabled(shown && m_basketAlphaCheck->isChecked());
}

// Runs three steps in a fixed order: controls to store, store to file, autostart entry. A failed
// step does not stop the next one; the messages are collected and shown together, and the result
// is true when there are none.
bool SettingsDialog::apply()
{
    QStringList failures;
    // False means that the password alone was not stored; the other settings have been written and
    // are still saved below.
    if (!writeSettings())
        failures << QStringLiteral("The proxy password could not be protected; the one stored before is kept.");
    QString error;
    if (!m_store.saveXmlFile(m_settingsPath, false, &error))
        failures << error;
    AutostartEntry autostart;
    // Reads the flag back from the store, so writeSettings() must have run before.
    if (!autostart.update(SettingsSchema::readBool(m_store, SettingsSchema::MainAutostart), m_programPath))
        failures << autostart.lastError();
    if (failures.isEmpty())
        return true;
    showError(failures.join(u'\r'));
    return false;
}

// Copies the controls into the store and returns whether the password could be stored. Saving the
// file is left to apply().
bool SettingsDialog::writeSettings()
{
    using namespace SettingsSchema;
    writeBool(m_store, MainAutostart, m_autoStartCheck->isChecked());
    writeBool(m_store, MainForceThumbs, m_forceThumbnailCheck->isChecked());
    // Sent on each apply, whether or not the box was changed, and before the file is saved.
    Q_EMIT forceThumbnailsChanged(m_forceThumbnailCheck->isChecked());
    writeBool(m_store, UpdateAutoUpdate, m_autoUpdateCheck->isChecked());
    writeBool(m_store, UpdateAttemptFtp, m_attemptFtpCheck->isChecked());
    writeInteger(m_store, UpdateAttempts, m_attemptsSpin->value());
    writeBool(m_store, PersonalSave, m_personalSaveRadio->isChecked());
    writeBool(m_store, PersonalClear, m_newAddressCheck->isChecked());
    writeBool(m_store, PersonalRead, m_readOnStartCheck->isChecked());
    writeBool(m_store, OrderSaveHtml, m_saveOrderCheck->isChecked());
    // The opposite of the box, as in load(): checked "do not open new order" stores false.
    writeBool(m_store, OrderNewOrder, !m_dontOpenNewOrderCheck->isChecked());
    writeBool(m_store, OrderAskPath, !m_askPathCheck->isChecked());
    writeBool(m_store, OrderAskBefore, !m_askBeforeCheck->isChecked());
    const GradientCheckBox* const zipChoices[] = { m_zlibAlwaysRadio, m_zlibNeverRadio, m_zlibAutoRadio };
    // The index of the checked button is the stored value, so "automatic" writes 2. With none
    // checked nothing is written.
    for (int zipType = 0; zipType < 3; ++zipType) {
        if (zipChoices[zipType]->isChecked())
            writeInteger(m_store, OrderZipType, zipType);
    }

    writeBool(m_store, ConnectionPassive, m_passiveFtpCheck->isChecked());
    writeBool(m_store, ConnectionRequireTls, m_requireTlsCheck->isChecked());
    // Blanks around a typed or pasted path are dropped; the other text fields are stored as
    // entered.
    writeString(m_store, ConnectionCaFile, m_caFileEdit->text().trimmed());
    writeBool(m_store, ConnectionUseProxy, m_useProxyCheck->isChecked());
    writeString(m_store, ConnectionProxyUser, m_proxyUserEdit->text());
    // The result is kept until the end so that a password that cannot be protected does not keep
    // the remaining settings from being written.
    const bool passwordStored = writeProxyPassword(m_store, m_protector, m_proxyPasswordEdit->text());
    writeString(m_store, ConnectionProxyServer, m_proxyServerEdit->text());
    // Passed on as text without conversion to a number, matching load(), which also reads the port
    // as text.
    writeText(m_store, ConnectionProxyPort, m_proxyPortEdit->text());
    writeInteger(m_store, ConnectionProxyType, m_proxyTypeCombo->currentIndex());

    writeBool(m_store, BasketShow, m_showBasketCheck->isChecked());
    writeBool(m_store, BasketAlpha, m_basketAlphaCheck->isChecked());
    // The slider's percent, not the 0 to 255 value sent with basketBlendChanged().
    writeInteger(m_store, BasketAlphaValue, m_basketAlphaSlider->value());
    writeBool(m_store, BasketSnap, m_basketSnapCheck->isChecked());
    return passwordStored;
}

// Tries the upload server on a worker thread and shows the outcome. The check is built from the
// store, so edits that have not been applied yet do not take part.
void SettingsDialog::checkConnection()
{
    // Without an upload record there is nothing to reach.
    FtpFailure failure(QString(), 0, FtpFailure::Reason::HostNotFound);
    if (m_upload) {
        // The settings are read here, on the thread that owns the store; the
        // network wait runs on its own thread so the window stays painted.
        const ConnectionCheck check(*m_upload, m_store);
        // The lambda holds references to two local variables, so the thread must have ended before
        // this block is left. QThread::create() hands over ownership, which the unique_ptr takes.
        std::unique_ptr<QThread> worker(QThread::create([&check, &failure] { failure = check.run(); }));
        QEventLoop loop;
        // Connected before start() so the end of the thread cannot be missed. The signal comes
        // from the worker thread and is therefore queued to the loop's thread: even a check that
        // ends at once stops the loop after exec() has begun.
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        // The local event loop still delivers input; disabling the dialog keeps its buttons from
        // starting a second check or writing to the store meanwhile.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        worker->start();
        loop.exec();
        // finished() is emitted shortly before the thread has really ended, and destroying a
        // running QThread aborts the program. Waiting also makes sure the result is completely
        // written before it is read below.
        worker->wait();
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    }
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), connectionMessage(failure),
        failure.isFailure() ? MessageDialog::Icon::Error : MessageDialog::Icon::Information,
        MessageDialog::Buttons::Ok);
}

// Gives one of three texts: success, the bare failure line when no host is known, or that line
// followed by the described reason on a new line.
QString SettingsDialog::connectionMessage(const FtpFailure& failure) const
{
    if (!failure.isFailure())
        return text("106.006", "Connection is OK!");
    // This is the case without an upload record, where checkConnection() passes on its initial
    // value with an empty host.
    if (failure.host().isEmpty())
        return text("106.007", "Connection is failed!");
    return text("106.007", "Connection is failed!") + QLatin1Char('\n') + failure.describe(m_language)
        + QLatin1Char('.');
}

// The reason may hold several messages; apply() joins them with the same carriage return that
// separates them from the heading here.
void SettingsDialog::showError(const QString& reason)
{
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"),
        m_language.text(QStringLiteral("errors"), QStringLiteral("001"),
            QStringLiteral("Configuration save failed! Message:"))
            + u'\r' + reason,
        MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
}
