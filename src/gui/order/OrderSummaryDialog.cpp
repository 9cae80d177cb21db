/*
 * Builds the whole dialog in its constructor: the widgets come first, then both grids are filled
 * once from the order, which is not kept afterwards. The basket rows come from OrderBasketView,
 * and the status rows from OrderPreflight followed by OrderStatusList. Both buttons end in done(),
 * where the state of the check box goes into the settings. The language and the settings are held
 * by reference, so both must outlive the dialog.
 */
#include "order/OrderSummaryDialog.h"

#include "catalogue/AmountText.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "config/SettingsSchema.h"
#include "imaging/WinColor.h"
#include "order/Order.h"
#include "order/OrderBasketView.h"
#include "order/OrderPreflight.h"
#include "order/OrderStatusList.h"

#include "grid/Grid.h"
#include "order/StatusImages.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr quint32 formColour = 14014643;

// Puts content into a page control with a single page, so that it gets the framed caption. The
// name yields two object names: "Basket" gives "pcBasket" for the control and "oxpBasket" for the
// page. The control has no parent here; the caller's layout has to take it over, as the page's
// layout takes over content.
PageControl* onePage(const char* name, const QString& caption, QWidget* content)
{
    auto* control = new PageControl;
    control->setObjectName(QLatin1String("pc") + QLatin1String(name));
    auto* page = new Page(control, caption);
    page->setObjectName(QLatin1String("oxp") + QLatin1String(name));
    page->setColor(WinColor::toColor(formColour));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return control;
}

}

OrderSummaryDialog::OrderSummaryDialog(const Order& order, const Language& language, IniFile& settings,
                                       QWidget* parent)
    : QDialog(parent), m_language(language), m_settings(settings)
{
    setObjectName(QStringLiteral("frmSumOrder"));
    setWindowTitle(QStringLiteral("Lumora"));
    setFixedSize(637, 449);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WinColor::toColor(formColour));
    setPalette(palette);

    auto* caption = new QLabel(text("frmOrder", "103.039", "Please watch the order"));
    caption->setObjectName(QStringLiteral("pCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    caption->setFont(bold);

    m_basketGrid = new Grid;
    m_basketGrid->setObjectName(QStringLiteral("ngBasket"));
    GridColumn& product = m_basketGrid->addColumn(GridColumn::Kind::Tree, QStringLiteral("product"), QString(), 250);
    product.autoWidth = true;
    m_basketGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("count"), QString(), 70);
    GridColumn& price = m_basketGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("price"), QString(), 110);
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The footer cell shows a ready text: fillBasket() puts the view's total there, and the grid
    // sums nothing up itself.
    price.footerKind = GridColumn::FooterKind::Caption;
    m_basketGrid->setShowHeader(false);
    m_basketGrid->setShowFooter(true);
    m_basketGrid->refreshColumns();

    m_statusGrid = new Grid;
    m_statusGrid->setObjectName(QStringLiteral("ngStatus"));
    m_statusGrid->setShowHeader(false);
    GridColumn& image = m_statusGrid->addColumn(GridColumn::Kind::Image, QStringLiteral("nxcStatus"), QString(), 30);
    image.images = StatusImages::all();
    GridColumn& status = m_statusGrid->addColumn(GridColumn::Kind::Text, QStringLiteral("nxcStatusText"));
    status.autoWidth = true;
    m_statusGrid->refreshColumns();

    m_askBefore = new GradientCheckBox(text("standards", "018", "do not show this dialog again"));
    m_askBefore->setObjectName(QStringLiteral("cbAskBefore"));
    m_askBefore->setFixedHeight(20);
    auto* back = new GradientButton(text("frmOrder", "103.041", "Back to products"));
    back->setObjectName(QStringLiteral("bBack"));
    auto* next = new GradientButton(text("frmOrder", "103.040", "Continue ordering"));
    next->setObjectName(QStringLiteral("bNext"));
    // A button is 150 pixels wide unless its translated text needs more: a text of 100 pixels
    // stays at 150 (100 + 30 is less), one of 140 gives 170.
    for (GradientButton* button : { back, next })
        button->setFixedSize(std::max(150, button->fontMetrics().horizontalAdvance(button->text()) + 30), 30);
    next->setDefault(true);
    connect(back, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(next, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_askBefore, 1);
    buttons->addWidget(back);
    buttons->addWidget(next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(onePage("Basket", text("frmOrder", "103.016", "Product in basket"), m_basketGrid), 3);
    layout->addWidget(onePage("Status", text("frmOrder", "103.019", "Status"), m_statusGrid), 2);
    layout->addLayout(buttons);

    // Filling comes last because cells are addressed by column name, so the columns have to exist
    // already.
    fillBasket(order);
    fillStatus(order);
}

// Section and key are plain ASCII, whereas the default text is read as UTF-8 and may hold accented
// letters.
QString OrderSummaryDialog::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Each row of the view becomes a top row of the tree and its children become child rows below it.
// The price column is a text column here, so amountText() joins amount and currency before the
// cell is set.
void OrderSummaryDialog::fillBasket(const Order& order)
{
    const OrderBasketView view = OrderBasketView::build(order, m_language);
    const QString currency = order.priceList().currency;
    const auto put = [this, &currency](int row, const OrderBasketView::Row& line) {
        m_basketGrid->setCellText(QStringLiteral("product"), row, line.name);
        m_basketGrid->setCellText(QStringLiteral("count"), row, line.count);
        m_basketGrid->setCellText(QStringLiteral("price"), row, amountText(line.price, currency));
    };
    m_basketGrid->beginUpdate();
    for (const OrderBasketView::Row& header : view.rows) {
        const int row = m_basketGrid->addRow();
        put(row, header);
        for (const OrderBasketView::Row& child : header.children)
            put(m_basketGrid->addChildRow(row), child);
        // Expanded here so that the products under a header can be seen without a click.
        m_basketGrid->expandRow(row);
    }
    m_basketGrid->setFooterCaption(QStringLiteral("price"), view.footer);
    m_basketGrid->endUpdate();
}

// The preflight findings go in before the general hints, so what the check found stands at the top
// of the list.
void OrderSummaryDialog::fillStatus(const Order& order)
{
    m_statusGrid->beginUpdate();
    for (const OrderPreflight::Finding& finding : OrderPreflight::check(order)) {
        const int row = m_statusGrid->addRow();
        m_statusGrid->setCellImage(QStringLiteral("nxcStatus"), row, OrderPreflight::icon(finding));
        m_statusGrid->setCellText(QStringLiteral("nxcStatusText"), row, OrderPreflight::text(finding, m_language));
    }
    for (const OrderStatusList::Line& line : OrderStatusList::summary(order, m_language)) {
        const int row = m_statusGrid->addRow();
        m_statusGrid->setCellImage(QStringLiteral("nxcStatus"), row, line.icon);
        m_statusGrid->setCellText(QStringLiteral("nxcStatusText"), row, line.text);
    }
    m_statusGrid->endUpdate();
}

// accept(), reject(), the Escape key and the window's close button all arrive here, so the setting
// is written once, whichever way the dialog ends. The box is worded negatively and the setting
// positively, hence the negation: a ticked box stores false, an empty one true.
void OrderSummaryDialog::done(int result)
{
    SettingsSchema::writeBool(m_settings, SettingsSchema::OrderAskBefore, !m_askBefore->isChecked());
    QDialog::done(result);
}
