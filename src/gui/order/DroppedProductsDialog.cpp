/*
 * Builds the whole dialog in its constructor: a wrapping caption, a list with one item per line
 * and an OK button that accepts. The lines are copied into the list items, so the caller's string
 * list is not needed afterwards.
 */
#include "order/DroppedProductsDialog.h"

#include "config/Language.h"
#include "imaging/WinColor.h"
#include "uikit/GradientButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// The colour of the program's message boxes.
constexpr int DialogColour = 14014643;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 26;
}

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
// title alone, so OK or the Escape key ends the dialog.
DroppedProductsDialog::DroppedProductsDialog(const QStringList& lines, const Language& language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDropped"));
    setWindowTitle(QStringLiteral("Lumora"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WinColor::toColor(DialogColour));
    setPalette(colours);
    setMinimumSize(420, 240);
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(language.text(QStringLiteral("frmOrderMain"), QStringLiteral("101.034"),
                                             QStringLiteral("These products of the saved order could not be loaded:")),
                               this);
    caption->setObjectName(QStringLiteral("lDropped"));
    caption->setWordWrap(true);
    layout->addWidget(caption);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbDropped"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // A long path scrolls; its tooltip shows the whole line.
    for (const QString& line : lines)
        (new QListWidgetItem(line, m_list))->setToolTip(line);
    // Stretch 1 gives the list the extra height when the dialog grows.
    layout->addWidget(m_list, 1);
    auto* ok = new GradientButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setFixedSize(ButtonWidth, ButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    // Created without a parent; addLayout() below hands it to the outer layout, which then owns
    // it.
    auto* buttons = new QHBoxLayout;
    // The stretch takes the free width and pushes the button to the right.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}
