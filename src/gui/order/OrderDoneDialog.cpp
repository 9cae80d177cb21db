/*
 * Shows the order id and folder of a finished package and turns the customer's next step into a
 * dialog result. The constructor builds the widgets in one column and wires four buttons: upload
 * accepts, close rejects, and the disc and copy buttons run their slots first. A copy that
 * succeeds ends in a rejection as well, so acceptance means upload and nothing else. Accepting and
 * rejecting both pass through done(), which stores the state of the check box before the dialog
 * ends.
 */
#include "order/OrderDoneDialog.h"

#include "config/IniFile.h"
#include "config/Language.h"
#include "config/SettingsSchema.h"
#include "imaging/WinColor.h"
#include "order/OrderFolderCopy.h"

#include "dialogs/MessageDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr quint32 formColour = 14014643;

// The field has no parent here; the layout it is added to hands it to the dialog, which then
// deletes it. Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* readOnly(const QString& value, const char* name)
{
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}

OrderDoneDialog::OrderDoneDialog(const QString& orderId, const QString& folder, const Language& language,
                                 IniFile& settings, const BurnerLauncher& burner, QWidget* parent)
    : QDialog(parent)
    , m_orderId(orderId)
    , m_folder(folder)
    , m_language(language)
    , m_settings(settings)
    , m_burner(burner)
{
    setObjectName(QStringLiteral("frmOrderDone"));
    setWindowTitle(QStringLiteral("Lumora"));
    setFixedSize(466, 342);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WinColor::toColor(formColour));
    setPalette(palette);
    // Set in the constructor as a plain member, so a caller can replace it before the dialog runs.
    // An empty result means that no folder was chosen.
    chooseFolder = [this](const QString& title) { return QFileDialog::getExistingDirectory(this, title); };

    auto* caption = new QLabel(text("frmDone", "107.001", "All is done!"));
    caption->setObjectName(QStringLiteral("pCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    caption->setFont(bold);
    auto* idLabel = new QLabel(text("frmDone", "107.002", "Your order id") + QStringLiteral("*:"));
    auto* info = new QLabel(text("frmDone", "107.003", "Next step:"));
    m_upload = addButton("bUpload", text("frmDone", "107.007", "Start upload now"));
    m_disc = addButton("bWriteToCD", text("frmDone", "107.008", "Write order to CD/DVD"));
    m_copy = addButton("bCopyTo", text("frmDone", "107.010", "Copy the order to"));
    m_close = addButton("bClose", text("frmDone", "107.009", "Nothing, close this window"));
    // Tested once, when the dialog opens.
    m_disc->setEnabled(m_burner.isInstalled());
    auto* pathLabel = new QLabel(text("frmDone", "107.005", "Saved order directory") + QLatin1Char(':'));
    auto* hint = new QLabel(QStringLiteral("*") + text("frmDone", "107.006", "Order id is inportant! Memorize it!"));
    hint->setObjectName(QStringLiteral("lHint"));
    m_newOrder = new GradientCheckBox(text("frmSettings", "106.042", "do not open new order"));
    m_newOrder->setObjectName(QStringLiteral("cbNewOrder"));
    m_newOrder->setFixedHeight(20);
    // The setting and the box have opposite senses: a stored true means a new order is opened,
    // which shows as an unticked box. done() turns the value round again when it writes.
    m_newOrder->setChecked(!SettingsSchema::readBool(settings, SettingsSchema::OrderNewOrder));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addWidget(idLabel);
    layout->addWidget(readOnly(orderId, "eOrderID"));
    layout->addWidget(info);
    for (GradientButton* button : { m_upload, m_disc, m_copy, m_close })
        layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addWidget(pathLabel);
    layout->addWidget(readOnly(QDir::toNativeSeparators(folder), "ePath"));
    layout->addWidget(hint);
    layout->addWidget(m_newOrder);

    m_upload->setDefault(true);
    connect(m_upload, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_disc, &QAbstractButton::clicked, this, &OrderDoneDialog::writeToDisc);
    connect(m_copy, &QAbstractButton::clicked, this, &OrderDoneDialog::copyOrder);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
}

// Section and key are read as Latin-1, the default text as UTF-8, so only the default may hold
// characters beyond Latin-1.
QString OrderDoneDialog::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Creates and sizes the button only; the constructor puts it into the layout, which gives it its
// parent.
GradientButton* OrderDoneDialog::addButton(const char* name, const QString& caption)
{
    auto* button = new GradientButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(320, 38);
    return button;
}

void OrderDoneDialog::writeToDisc()
{
    m_burner.run(QDir::toNativeSeparators(m_folder), m_orderId);
}

// A cancelled folder choice returns without a message and leaves the dialog open, so another step
// can still be picked.
void OrderDoneDialog::copyOrder()
{
    const QString destination = chooseFolder(text("frmDone", "107.011", "Please select destination:"));
    if (destination.isEmpty())
        return;
    if (!OrderFolderCopy::copy(m_folder, destination)) {
        MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), text("frmDone", "107.013", "Failed!"),
                           MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return;
    }
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), text("frmDone", "107.012", "Completed"),
                       MessageDialog::Icon::Information, MessageDialog::Buttons::Ok);
    // reject() and not accept(), because acceptance would make the caller start the upload.
    reject();
}

// The setting is written before the base class ends the dialog, so a caller that reads it right
// after exec() gets the new choice. OrderForm::afterPackaging depends on this order.
void OrderDoneDialog::done(int result)
{
    SettingsSchema::writeBool(m_settings, SettingsSchema::OrderNewOrder, !m_newOrder->isChecked());
    QDialog::done(result);
}
