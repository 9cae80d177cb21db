/*
 * Edits the calendars of an order: one grid lists them, a second lists the pages of the selected
 * calendar, and a preview shows the selected page. m_calendar and m_page hold what is shown, and
 * row i of the page grid stands for page i of m_calendar. Selecting a calendar refills the page
 * grid and selects its first page, which in turn loads the tool box and the preview. Edits go to
 * the order's objects first; then rows are refreshed from them, and the preview is rebuilt when
 * its key m_shown no longer matches. The order reports back through onChange and onCleared.
 */
#include "editors/CalendarEditor.h"

#include "catalogue/AmountText.h"
#include "catalogue/CalendarDesign.h"
#include "catalogue/CalendarPageLayout.h"
#include "catalogue/CalendarType.h"
#include "catalogue/Effect.h"
#include "catalogue/PriceList.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "config/Language.h"
#include "editors/NewProductDialog.h"
#include "editors/TotalsBar.h"
#include "grid/Grid.h"
#include "grid/GridColumn.h"
#include "grid/GridRowColours.h"
#include "imaging/ImagePanel.h"
#include "io/Rounding.h"
#include "order/Calendar.h"
#include "order/CalendarPage.h"
#include "order/Order.h"
#include "order/Picture.h"
#include "order/PictureLoader.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column names. The grids are built with them, and captions, cell writes and edit checks find the
// columns by the same constants.
const QString Number = QStringLiteral("id");
const QString CalType = QStringLiteral("cal_type");
const QString Design = QStringLiteral("design");
const QString Price = QStringLiteral("price");
const QString Count = QStringLiteral("count");
const QString Sum = QStringLiteral("sum");
const QString Qual = QStringLiteral("qual");
const QString Month = QStringLiteral("month");
const QString FileName = QStringLiteral("filename");
const QString Res = QStringLiteral("res");
const QString Rotation = QStringLiteral("rotation");
const QString Extra = QStringLiteral("extra");
const QString Korr = QStringLiteral("korr");

// List positions 0..3 of the rotation drop-down; a stored rotation shows at
// CalendarPage::shownRotation(rotation).
const QStringList RotationTexts = {QStringLiteral("0"), QStringLiteral("+90"), QStringLiteral("-90"),
                                   QStringLiteral("180")};

// Passed to both calls that create the choice boxes, so that new, selected and all form one group.
constexpr int ChoiceGroup = 5;
// Upper limit of the Count column, used both for the column's maximum and for the check of typed
// text in onEditAccept.
constexpr int MaximumCopies = 9999;

// Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. The composite page takes whole
// units, the catalogue holds fractions.
int nearest(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

}

// initCatalogue() has to come last: it clears both grids and fills the effect menu, which exist
// only after createWidgets().
CalendarEditor::CalendarEditor(Order& order, const Language& language, QWidget* parent)
    : ProductEditor(order, language, parent)
{
    setObjectName(QStringLiteral("pCalendars"));
    createWidgets();
    connect(m_loader, &PictureLoader::displayImageReady, this, &CalendarEditor::displayImageReady);
    m_order.calendars().onChange = [this] { showTotals(); };
    m_order.calendars().onCleared = [this] { clearEditor(); };
    initCatalogue();
}

// Both callbacks capture this. The order is held by reference and can live on, so a later change
// would otherwise call into a destroyed editor.
CalendarEditor::~CalendarEditor()
{
    m_order.calendars().onChange = nullptr;
    m_order.calendars().onCleared = nullptr;
}

void CalendarEditor::createWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    createCalendarGrid();
    top->addWidget(m_grid, 1);
    auto* calendarButtons = new QVBoxLayout;
    m_newButton = newButton("bNewCalendar", QString(), this);
    m_copyButton = newButton("bCopyCalendar", QString(), this);
    m_deleteCalendarButton = newButton("bDelCalendar", QString(), this);
    for (GradientButton* button : {m_newButton, m_copyButton, m_deleteCalendarButton}) {
        button->setMinimumSize(120, 26);
        calendarButtons->addWidget(button);
    }
    calendarButtons->addStretch(1);
    top->addLayout(calendarButtons);
    layout->addLayout(top, 2);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pToolBar"));
    // The tool bar is built before the page grid. Its handlers use m_pages, but only when clicked,
    // and by then the grid exists.
    createToolBar(bar);
    layout->addWidget(bar);

    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    createPageGrid();
    left->addWidget(m_pages, 1);
    // Has to run before the next two lines, which put their buttons into m_totals.
    createTotals();
    m_addButton = m_totals->addButton("bAdd");
    m_deleteButton = m_totals->addButton("bDel");
    left->addWidget(m_totals);
    bottom->addLayout(left, 2);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbPage"));
    m_scroll->setAlignment(Qt::AlignCenter);
    // The view keeps the size that fitPreview() gives it and the scroll area centres it; a
    // resizable widget would be stretched to the viewport instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setMinimumWidth(220);
    // eventFilter() watches the viewport, not the scroll area, because the viewport's size is what
    // the page is fitted into.
    m_scroll->viewport()->installEventFilter(this);
    m_view = new CompositePage;
    m_view->setObjectName(QStringLiteral("ascp"));
    m_view->background()->setStretch(true);
    // The scroll area takes ownership of the view, which was created without a parent.
    m_scroll->setWidget(m_view);
    bottom->addWidget(m_scroll, 1);
    layout->addLayout(bottom, 3);

    connect(m_newButton, &QAbstractButton::clicked, this, &CalendarEditor::newCalendarFromDialog);
    connect(m_copyButton, &QAbstractButton::clicked, this, &CalendarEditor::copyRow);
    connect(m_deleteCalendarButton, &QAbstractButton::clicked, this, &CalendarEditor::deleteSelected);
    connect(m_addButton, &QAbstractButton::clicked, this, &CalendarEditor::addFromDialog);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &CalendarEditor::removePictures);
    // The place index of the drop is ignored: buildPreview() makes a single place, so the target
    // is the selected page row.
    connect(m_view, &CompositePage::picturesDropped, this,
            [this](int, const QStringList& files) { dropFiles(m_pages->selectedRow(), files); });
    connect(m_view, &CompositePage::dropRefused, this, [this](const QStringList& files) {
        showMessage(text("frmCalendar", "102.005", "Only picture files can be placed on a calendar page:") + u'\n'
                    + files.join(u'\n'));
    });
}

void CalendarEditor::createToolBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);
    createChoices(bar, ChoiceGroup, "cbSelected");
    // The order matters: choose() compares the array index with int(choice), and choice() reads
    // box 1 as Selected and box 2 as All.
    m_choices[0] = m_newCheck;
    m_choices[1] = m_selectedCheck;
    m_choices[2] = newRadioBox("cbAll", bar, ChoiceGroup);
    for (int i = 0; i < 3; ++i) {
        row->addWidget(m_choices[i]);
        // Boxes 1 and 2 are connected here; for box 0 the matching switch is chooseNew().
        if (i > 0)
            connect(m_choices[i], &GradientCheckBox::clicked, this, [this, i] { choose(Choice(i)); });
    }
    row->addSpacing(8);
    m_correctionCheck = newCheckBox("cbCorrection", bar);
    row->addWidget(m_correctionCheck);
    m_effectLabel = new QLabel(bar);
    row->addWidget(m_effectLabel);
    m_effectText = new FramedText(bar);
    m_effectText->setObjectName(QStringLiteral("stEffect"));
    m_effectText->setMinimumWidth(89);
    row->addWidget(m_effectText);
    m_effectButton = newButton("bEffect", QStringLiteral("▼"), bar);
    row->addWidget(m_effectButton);
    row->addStretch(1);
    m_upButton = newButton("bPicUp", QStringLiteral("▲"), bar);
    m_rotateLeftButton = newButton("bRotateLeft", QStringLiteral("↺"), bar);
    m_rotateRightButton = newButton("bRotateRight", QStringLiteral("↻"), bar);
    m_downButton = newButton("bPicDown", QStringLiteral("▼"), bar);
    for (GradientButton* button : {m_effectButton, m_upButton, m_rotateLeftButton, m_rotateRightButton, m_downButton})
        button->setFixedSize(24, 24);
    // The effect button is missing from this second loop because it already sits next to the
    // effect text.
    for (GradientButton* button : {m_upButton, m_rotateLeftButton, m_rotateRightButton, m_downButton})
        row->addWidget(button);

    m_effectMenu = new QMenu(this);
    m_effectMenu->setObjectName(QStringLiteral("pmEffect"));
    m_effectMenu->setMinimumWidth(89);
    attachMenu(m_effectMenu, m_effectText, m_effectButton);
    connect(m_correctionCheck, &GradientCheckBox::clicked, this,
            [this] { applyCorrection(m_correctionCheck->isChecked()); });
    // On the first row the target is -1. afterPageRows() disables the button there, and
    // movePicture() also leaves when there is no page at the target. The same goes for the last
    // row and the down button.
    connect(m_upButton, &QAbstractButton::clicked, this,
            [this] { movePicture(m_pages->selectedRow(), m_pages->selectedRow() - 1); });
    connect(m_downButton, &QAbstractButton::clicked, this,
            [this] { movePicture(m_pages->selectedRow(), m_pages->selectedRow() + 1); });
    connect(m_rotateLeftButton, &QAbstractButton::clicked, this, [this] { rotate(false); });
    connect(m_rotateRightButton, &QAbstractButton::clicked, this, [this] { rotate(true); });
}

void CalendarEditor::createCalendarGrid()
{
    m_grid = newGrid("ngCalendars", false);
    m_grid->addColumn(Grid::Kind::Increment, Number, QString(), 30);
    m_grid->addColumn(Grid::Kind::Text, CalType, QString(), 150).autoWidth = true;
    GridColumn& design = m_grid->addColumn(Grid::Kind::ComboBox, Design, QString(), 130);
    design.editable = true;
    design.acceptsInput = false;
    m_grid->addColumn(Grid::Kind::Text, Price, QString(), 90).alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn& count = m_grid->addColumn(Grid::Kind::Number, Count, QString(), 70);
    count.editable = true;
    count.decimals = 0;
    count.minimum = 1;
    count.maximum = MaximumCopies;
    count.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->addColumn(Grid::Kind::Text, Sum, QString(), 100).alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->refreshColumns();
    GridRowColours::attachRowColouring(*m_grid);
    // Rows without a calendar object are not marked; the others are marked as long as finished()
    // is false.
    markUnfinishedRows([this](int row) {
        const Calendar* calendar = m_grid->rowObjectAs<Calendar>(row);
        return calendar && !calendar->finished();
    });
    // Decides whether an edited text may enter the grid. Everything but the Design column is read
    // as a copy count, so a further editable column needs a branch of its own.
    m_grid->onEditAccept = [this](int column, int, QString& value) {
        if (column == m_grid->columnIndex(Design))
            return m_grid->findColumn(Design)->items.contains(value);
        // " 12 " passes as 12, while an empty text, "3.5", "0" and "10000" are refused.
        // calendarEdited() relies on this and converts the text without checking again.
        bool whole = false;
        const int copies = value.trimmed().toInt(&whole);
        return whole && copies >= 1 && copies <= MaximumCopies;
    };
    connect(m_grid, &Grid::cellSelected, this, [this](int, int row) { selectCalendar(row); });
    connect(m_grid, &Grid::cellEdited, this, &CalendarEditor::calendarEdited);
    connect(m_grid, &Grid::postDraw, this, &CalendarEditor::afterRowsChange);
}

void CalendarEditor::createPageGrid()
{
    m_pages = newGrid("ngCalendarPages", true);
    m_pages->setRowDragging(true);
    addQualityColumn(*m_pages);
    m_pages->addColumn(Grid::Kind::Text, Month, QString(), 80);
    m_pages->addColumn(Grid::Kind::Text, FileName, QString(), 120).autoWidth = true;
    m_pages->addColumn(Grid::Kind::Text, Res, QString(), 84);
    GridColumn& rotation = m_pages->addColumn(Grid::Kind::ComboBox, Rotation, QString(), 56);
    rotation.editable = true;
    rotation.acceptsInput = false;
    rotation.items = RotationTexts;
    GridColumn& extra = m_pages->addColumn(Grid::Kind::ComboBox, Extra, QString(), 64);
    extra.editable = true;
    extra.acceptsInput = false;
    m_pages->addColumn(Grid::Kind::CheckBox, Korr, QString(), 50).editable = true;
    m_pages->refreshColumns();
    GridRowColours::attachRowColouring(*m_pages);
    GridRowColours::attachSelectedFont(*m_pages);
    // A page without a picture has nothing to edit, so its cells stay closed. acceptPageEdit()
    // tests the same condition once more when the edit ends.
    m_pages->onBeforeEdit = [this](int, int row) {
        const CalendarPage* page = m_calendar ? m_calendar->pages(row) : nullptr;
        return page && page->picture();
    };
    m_pages->onEditAccept = [this](int column, int row, QString& value) { return acceptPageEdit(column, row, value); };
    // Two kinds of drag arrive here. Rows dragged within this grid need a picture on the first
    // dragged row, as that is what moves; a drag from elsewhere needs at least one path. Without a
    // calendar or below the rows nothing is taken.
    m_pages->onDragOver = [this](const QMimeData* mime, QObject* source, int, int row) {
        if (!m_calendar || row < 0)
            return false;
        if (source == m_pages) {
            const QList<int> rows = Grid::draggedRows(mime);
            const CalendarPage* page = rows.isEmpty() ? nullptr : m_calendar->pages(rows.first());
            return page && page->picture();
        }
        return !draggedPaths().isEmpty();
    };
    readDragsOnEntry(*m_pages);
    connect(m_pages, &Grid::dropped, this,
            [this](const QMimeData* mime, QObject* source, int, int row) { gridDropped(mime, source, row); });
    connect(m_pages, &Grid::cellSelected, this, [this](int, int row) { selectPage(row); });
    connect(m_pages, &Grid::cellEdited, this, &CalendarEditor::pageEdited);
    // The row is read back from the page, so the cells show what was stored rather than what was
    // typed. The tool box follows only when a single page is selected and the box stands on
    // selected, since m_selectedProps describes one page.
    connect(m_pages, &Grid::afterEdit, this, [this](int, int row) {
        refreshPageRow(row);
        if (m_pages->selectedCount() == 1 && choice() == Choice::Selected)
            showSettings(m_selectedProps);
    });
    connect(m_pages, &Grid::postDraw, this, &CalendarEditor::afterPageRows);
}

void CalendarEditor::applyLanguage()
{
    m_newButton->setText(text("frmCalendar", "102.001", "New calendar"));
    m_copyButton->setText(text("frmCalendar", "102.002", "Copy calendar"));
    m_deleteCalendarButton->setText(text("frmCalendar", "102.003", "Delete calendar"));
    m_grid->setColumnCaption(Number, QString());
    m_grid->setColumnCaption(CalType, text("grids", "014", "Calendar type"));
    m_grid->setColumnCaption(Design, text("grids", "015", "Design"));
    m_grid->setColumnCaption(Price, text("grids", "009", "Price"));
    m_grid->setColumnCaption(Count, text("grids", "021", "Count"));
    m_grid->setColumnCaption(Sum, text("standards", "001", "Sum price"));
    m_grid->findColumn(Count)->textAfter = u' ' + text("standards", "002", "pcs");
    m_pages->setColumnCaption(Month, text("grids", "016", "Page name"));
    m_pages->setColumnCaption(FileName, text("grids", "002", "File"));
    m_pages->setColumnCaption(Res, text("grids", "003", "Resolution"));
    m_pages->setColumnCaption(Rotation, text("grids", "017", "Rotation"));
    m_pages->setColumnCaption(Extra, text("grids", "005", "Effect"));
    m_pages->setColumnCaption(Korr, text("grids", "007", "Correction"));
    // Comes after the captions are set, because the widths depend on the texts of the new
    // language.
    for (Grid* grid : {m_grid, m_pages}) {
        grid->widenToCaptions();
        grid->refreshColumns();
    }
    m_choices[0]->setText(text("standards", "008", "new"));
    m_choices[1]->setText(text("standards", "009", "selected"));
    m_choices[2]->setText(text("standards", "010", "all"));
    m_correctionCheck->setText(text("standards", "012", "Correction"));
    m_effectLabel->setText(text("standards", "016", "effect") + u':');
    m_addButton->setText(text("buttons", "001", "Add"));
    m_deleteButton->setText(text("buttons", "002", "Delete"));
    applyTotalsLanguage();
}

// --- catalogue, rows and totals ------------------------------------------------

void CalendarEditor::initCatalogue()
{
    const PriceList& list = m_order.priceList();
    // The order is emptied before its price list is reloaded: no row may
    // keep a calendar of the old list, no cached image an old design.
    clearEditor();
    m_designImages.clear();
    // The column's items must keep the order of list.effects: pageEdited() takes the position of a
    // name in the items as the index into the effects.
    m_pages->findColumn(Extra)->items
        = fillMenu(m_effectMenu, list.effects, [this](Effect* effect) { applyEffect(effect); });
    // An empty effect list gives a null effect, which the other methods take as no effect.
    // m_selectedProps needs no start value here, as selectPage() fills it from the page.
    Effect* first = list.effects.empty() ? nullptr : list.effects.front().get();
    m_newProps = CalendarSettings {true, first};
    m_allProps = CalendarSettings {true, first};
    showCatalogue();
}

// Builds the calendar rows anew from the order. The editor is cleared first, as appendRow() would
// otherwise add to rows that are still there. An order without calendars ends with an empty grid
// and the state set by afterRowsChange().
void CalendarEditor::rebuildFromOrder()
{
    clearEditor();
    const Calendars& calendars = m_order.calendars();
    m_grid->beginUpdate();
    for (int i = 0; i < calendars.count(); ++i)
        appendRow(calendars.items(i));
    m_grid->endUpdate();
    if (m_grid->rowCount() > 0)
        selectRow(0);
    afterRowsChange();
    showTotals();
}

// Forgets what is shown but leaves the order alone. The pointers are dropped before the rows are
// cleared, so a handler that runs during the clearing finds no calendar. The default key in
// m_shown makes the next preview a full rebuild.
void CalendarEditor::clearEditor()
{
    m_calendar = nullptr;
    m_page = nullptr;
    m_shown = {};
    m_view->clearPlaces();
    m_view->setBackgroundImage(QImage());
    m_pages->clearRows();
    m_grid->clearRows();
    afterRowsChange();
}

// Rewrites all rows, because onChange does not say which calendar changed. It must therefore not
// change the order itself, or it could call itself again through that callback.
void CalendarEditor::showTotals()
{
    const Calendars& calendars = m_order.calendars();
    for (int row = 0; row < m_grid->rowCount(); ++row)
        refreshRow(row);
    m_grid->update();
    showSums(calendars.finishedCopies(), calendars.totalPrice());
}

QWidget* CalendarEditor::previewBox() const
{
    return m_scroll;
}

// Price comes from the calendar type, Sum from the calendar itself. A row without a calendar or a
// type keeps its cells.
void CalendarEditor::refreshRow(int row)
{
    const Calendar* calendar = m_grid->rowObjectAs<Calendar>(row);
    if (!calendar || !calendar->calendarType())
        return;
    const QString& currency = m_order.priceList().currency;
    m_grid->setCellText(CalType, row, calendar->calendarType()->name);
    m_grid->setCellText(Design, row, calendar->calendarDesign() ? calendar->calendarDesign()->name : QString());
    m_grid->setCellText(Price, row, amountText(calendar->calendarType()->price, currency));
    m_grid->setCellNumber(Count, row, calendar->copies());
    m_grid->setCellText(Sum, row, amountText(calendar->price(), currency));
}

void CalendarEditor::refreshPageRow(int row)
{
    const CalendarPage* page = m_calendar ? m_calendar->pages(row) : nullptr;
    if (!page)
        return;
    const CalendarType* type = m_calendar->calendarType();
    const auto index = static_cast<size_t>(row);
    // The row is also the index into the type's pages. A calendar with more pages than its type
    // describes gets an empty name there instead of a read past the end.
    m_pages->setCellText(Month, row, index < type->pages.size() ? type->pages[index]->name : QString());
    const QStringList& effects = m_pages->findColumn(Extra)->items;
    if (const Picture* picture = page->picture()) {
        m_pages->setCellImage(Qual, row, qualityImage(*picture, page->quality()));
        m_pages->setCellText(FileName, row, picture->name());
        m_pages->setCellText(Res, row, picture->sizeText());
        // A page without an effect shows the first entry of the effect list.
        m_pages->setCellText(Extra, row, page->effect() ? page->effect()->name : effects.value(0));
        m_pages->setCellBool(Korr, row, page->correction());
        // The texts are not in the order of the stored numbers, so shownRotation() first turns the
        // stored rotation into a list position. An unknown position gives an empty text.
        m_pages->setCellText(Rotation, row, RotationTexts.value(CalendarPage::shownRotation(page->rotation())));
    } else {
        // An empty page is written out in full, since the row may still hold the values of a
        // picture that was removed or moved away.
        m_pages->setCellImage(Qual, row, -1);
        m_pages->setCellText(FileName, row, QString());
        m_pages->setCellText(Res, row, QString());
        m_pages->setCellText(Extra, row, effects.value(0));
        m_pages->setCellBool(Korr, row, false);
        m_pages->setCellText(Rotation, row, RotationTexts.first());
    }
}

void CalendarEditor::fillPageRows()
{
    m_pages->beginUpdate();
    for (int row = 0; row < m_pages->rowCount(); ++row)
        refreshPageRow(row);
    m_pages->endUpdate();
}

// Brings buttons, preview box and choice in line with the number of calendars. It is called
// directly and also after the grid's postDraw signal, so running it repeatedly must give the same
// result.
void CalendarEditor::afterRowsChange()
{
    const bool rows = m_grid->rowCount() > 0;
    m_newButton->setEnabled(!m_order.priceList().calendarTypes.empty());
    m_copyButton->setEnabled(rows);
    m_deleteCalendarButton->setEnabled(rows);
    m_scroll->setVisible(rows);
    if (!rows) {
        m_calendar = nullptr;
        m_page = nullptr;
        m_shown = {};
        m_pages->clearRows();
        // Without calendars there is nothing selected to act on, so the tool box falls back to
        // new. The test keeps repeated calls from setting the boxes and settings again.
        if (choice() != Choice::New)
            choose(Choice::New);
    }
    afterPageRows();
}

// Sets the controls that depend on the focused page. Call it after any change to the selection, to
// a page's picture or to the number of rows; several methods here end with it for that reason.
void CalendarEditor::afterPageRows()
{
    const bool preview = m_grid->rowCount() > 0;
    for (QWidget* control : std::initializer_list<QWidget*> {m_choices[1], m_choices[2]})
        control->setEnabled(preview);
    const int focused = m_pages->selectedRow();
    // focused can be a row without a page; page is then null and the buttons below that need a
    // page are disabled.
    const CalendarPage* page = m_calendar ? m_calendar->pages(focused) : nullptr;
    const bool rows = m_pages->rowCount() > 0;
    m_addButton->setEnabled(rows && m_calendar && !m_calendar->finished());
    m_deleteButton->setEnabled(rows && page && page->picture());
    // Moving and rotating act on one page, so they are off when several rows are selected, even if
    // the focused one has a picture.
    const bool movable = preview && page && page->picture() && m_pages->selectedCount() == 1;
    m_upButton->setEnabled(movable && focused > 0);
    // With 13 rows the last is 12, and 12 < 12 fails, so its picture cannot go further down.
    m_downButton->setEnabled(movable && focused < m_pages->rowCount() - 1);
    m_rotateLeftButton->setEnabled(movable);
    m_rotateRightButton->setEnabled(movable);
}

// Calls selectCalendar() itself instead of relying on the grid's cellSelected signal. Should that
// signal come as well, the second call finds the calendar already shown and returns.
void CalendarEditor::selectRow(int row)
{
    m_grid->setSelectedRow(row);
    selectCalendar(row);
}

void CalendarEditor::refreshCalendar()
{
    showTotals();
    afterPageRows();
}

// --- adding, copying, deleting calendars ---------------------------------------

void CalendarEditor::newCalendarFromDialog()
{
    if (m_order.priceList().calendarTypes.empty())
        return;
    NewProductDialog dialog(m_order.priceList(), m_language, this);
    dialog.prepareCalendar();
    if (dialog.exec() == QDialog::Accepted)
        addCalendar(dialog.calendarTypeIndex(), dialog.calendarDesignIndex());
}

// Adds one copy of a calendar and selects its row. Both indexes count from 0, the second within
// the designs of the chosen type; an index out of range gives nullptr and leaves the order
// unchanged.
Calendar* CalendarEditor::addCalendar(int typeIndex, int designIndex)
{
    const PriceList& list = m_order.priceList();
    if (typeIndex < 0 || typeIndex >= int(list.calendarTypes.size()))
        return nullptr;
    CalendarType* type = list.calendarTypes[static_cast<size_t>(typeIndex)].get();
    if (designIndex < 0 || designIndex >= int(type->designs.size()))
        return nullptr;
    Calendar* calendar = m_order.addCalendar(type, type->designs[static_cast<size_t>(designIndex)].get(), 1);
    // The grid row will hold this pointer, so the calendar must really be in the order's list
    // before a row is made for it.
    if (!calendar || m_order.calendars().indexOf(calendar) < 0)
        return nullptr;
    selectRow(appendRow(calendar));
    afterRowsChange();
    return calendar;
}

// Copies the selected calendar with its type, design, number of copies and pictures. Pages are
// matched by index, which works because both calendars have the same type; empty pages are skipped
// and stay empty in the copy.
void CalendarEditor::copyRow()
{
    const Calendar* source = m_calendar;
    if (!source)
        return;
    Calendars& calendars = m_order.calendars();
    calendars.beginBatch();
    Calendar* calendar = m_order.addCalendar(source->calendarType(), source->calendarDesign(), source->copies());
    // If the calendar could not be added, the loop does not run at all. The batch is still closed
    // below before the method returns.
    for (int i = 0; calendar && i < source->pageCount(); ++i) {
        const CalendarPage* page = source->pages(i);
        if (page->picture())
            m_order.setCalendarPicture(calendar, i, page->fileName(), page->correction(), page->effect(),
                                       page->rotation());
    }
    calendars.endBatch();
    if (!calendar)
        return;
    selectRow(appendRow(calendar));
    afterRowsChange();
}

// Deletes the shown calendar after a confirmation. References to it are dropped in the editor and
// in the grid before the order removes it, so that nothing reached by the order's callbacks meets
// a calendar that is gone.
void CalendarEditor::deleteSelected()
{
    Calendar* calendar = m_calendar;
    if (!calendar)
        return;
    if (!confirm(text("frmCalendar", "102.004", "Are you sure to delete the selected calendar?")))
        return;
    m_deleteCalendarButton->setEnabled(false);
    // Looked up while the row still exists; it decides further down which row is selected next.
    const int row = m_grid->findRowByObject(calendar);
    m_calendar = nullptr;
    m_page = nullptr;
    m_shown = {};
    m_view->clearPlaces();
    m_pages->clearRows();
    m_grid->deleteRow(row);
    m_order.calendars().remove(calendar);
    // The row that moves up takes over the selection. After deleting row 2 of 3 two rows are left,
    // and min(2, 1) selects row 1.
    if (m_grid->rowCount() > 0)
        selectRow(std::min(row, m_grid->rowCount() - 1));
    afterRowsChange();
    showTotals();
}

// --- selection ---------------------------------------------------------------

void CalendarEditor::selectCalendar(int row)
{
    Calendar* calendar = m_grid->rowObjectAs<Calendar>(row);
    // Selecting the same calendar again keeps the page selection and saves the refill.
    if (!calendar || calendar == m_calendar)
        return;
    m_calendar = calendar;
    // The old page belongs to the previous calendar and must not be used while the rows are
    // exchanged.
    m_page = nullptr;
    m_pages->clearRows();
    m_pages->setRowCount(calendar->pageCount());
    fillPageRows();
    QStringList designs;
    for (const auto& design : calendar->calendarType()->designs)
        designs << design->name;
    // The item list belongs to the column, not to a cell, so it is replaced for each selected
    // calendar. Its order is that of the type's designs, which calendarEdited() needs to find the
    // design by position.
    m_grid->findColumn(Design)->items = designs;
    if (calendar->pageCount() > 0) {
        m_pages->setSelectedRow(0);
        selectPage(0);
    }
    afterPageRows();
}

// Makes a page the current one: the choice goes to selected, the tool box shows the page's
// settings and the preview follows. Selecting the same row again repeats all of it, which callers
// use after changing the page's picture.
void CalendarEditor::selectPage(int row)
{
    CalendarPage* page = m_calendar ? m_calendar->pages(row) : nullptr;
    if (!page)
        return;
    // No calendar can be deleted while its page is being loaded. Button and wait cursor are both
    // restored at the end, so a return added in between would have to restore them too.
    m_deleteCalendarButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < 3; ++i)
        m_choices[i]->setChecked(i == int(Choice::Selected));
    m_page = page;
    // A copy of the page's values; changing it does not change the page. applyEffect() and
    // applyCorrection() write to both.
    m_selectedProps = CalendarSettings {page->correction(), page->effect()};
    showSettings(m_selectedProps);
    showPreview();
    afterPageRows();
    QApplication::restoreOverrideCursor();
    m_deleteCalendarButton->setEnabled(m_grid->rowCount() > 0);
}

// --- the page preview -----------------------------------------------------------

void CalendarEditor::showPreview()
{
    if (!m_calendar || !m_page)
        return;
    // Holds what decides the look of the picture place. Correction is absent because
    // buildPreview() does not read it. The design is absent too, so calendarEdited() resets
    // m_shown when it changes.
    const PreviewKey key {m_calendar, m_page->layout(), m_page->picture(), m_page->rotation(), m_page->effectId()};
    if (!(key == m_shown))
        buildPreview(m_page);
    // Set on every call, even without a rebuild; the decoded images come from the cache in
    // designImage().
    m_view->setBackgroundImage(pageBackground(m_page));
}

// One picture place in the design's frame for the picture's orientation,
// showing the display image (or the thumbnail until the display image is
// decoded) with the page's rotation and effect.
void CalendarEditor::buildPreview(CalendarPage* page)
{
    ++m_previewBuilds;
    // Page size and zoom are set only when the calendar differs from the one in m_shown. Resetting
    // m_shown to {} thus forces both, while {m_shown.calendar} rebuilds the place and keeps the
    // zoom.
    const bool newCalendar = m_shown.calendar != m_calendar;
    const CalendarType* type = m_calendar->calendarType();
    const CalendarDesign* design = m_calendar->calendarDesign();
    m_view->beginUpdate();
    m_view->clearPlaces();
    if (newCalendar)
        m_view->setPageAspect(PageAspect(nearest(type->pageWidth), nearest(type->pageHeight)));
    const QRectF frame = page->window();
    const QRect area(nearest(frame.left()), nearest(frame.top()), nearest(frame.width()), nearest(frame.height()));
    PagePlace* place = m_view->addPicturePlace();
    place->setArea(area);
    ImagePanel* panel = place->panel();
    panel->beginUpdate();
    panel->setAspectRatio(area.width(), area.height());
    panel->setStretch(true);
    // Mode 1 and mode 0 set the panel explicitly. With another mode, or without a design, the
    // panel keeps its own defaults.
    if (design && design->fitMode == 1) {
        panel->setProportional(1);
    } else if (design && design->fitMode == 0) {
        panel->setProportional(2);
        panel->setFillType(2);
    }
    panel->setPosition(design ? design->picturePosition : 5);
    // The panel starts unturned and gets the page's rotation only after the image is set.
    // AlbumPageView::showPicture() keeps the same order.
    panel->setRotation(0);
    Picture* picture = page->picture();
    QImage image = picture ? picture->cachedDisplayImage() : QImage();
    // The request is made only when no display image is cached. Its answer arrives in
    // displayImageReady(), and until then the thumbnail, if there is one, fills the place.
    if (picture && image.isNull()) {
        image = picture->cachedThumbnail();
        m_loader->requestDisplayImage(picture);
    }
    if (!image.isNull()) {
        panel->setImage(image);
        panel->setRotation(page->rotation());
        panel->setEffect(page->effectId());
    }
    panel->endUpdate();
    m_view->relayout();
    m_view->endUpdate();
    m_view->refreshBorders();
    // Comes after the update is closed, when the view has the new page aspect that fitPreview()
    // reads.
    if (newCalendar)
        fitPreview();
    // Records what was just drawn, so that showPreview() can skip the rebuild as long as the page
    // keeps these values.
    m_shown = PreviewKey {m_calendar, page->layout(), picture, page->rotation(), page->effectId()};
    // A thumbnail stands in: the display image redraws it when it arrives.
    if (picture && picture->cachedDisplayImage().isNull())
        m_shown.picture = nullptr;
}

// A wide page goes by the box's width first, a square one by its height.
void CalendarEditor::fitPreview()
{
    // Without a calendar no page is shown, so a resize of the box has nothing to fit.
    if (m_calendar)
        m_view->fitInto(m_scroll->viewport()->size(), m_view->pageAspect().height() < m_view->pageAspect().width());
}

// Decodes each design image once and keeps it. Null results are kept as well, so a design without
// the wanted image is not asked again. The key holds the design's address, which is why
// initCatalogue() empties the cache when the price list changes.
QImage CalendarEditor::designImage(const CalendarDesign* design, int which)
{
    if (!design)
        return {};
    const auto key = qMakePair(design, which);
    auto found = m_designImages.constFind(key);
    if (found != m_designImages.constEnd())
        return *found;
    const QImage image = design->image(CalendarDesign::Image(which));
    m_designImages.insert(key, image);
    return image;
}

// As CalendarPage::background() chooses, from the decoded images kept here.
QImage CalendarEditor::pageBackground(const CalendarPage* page)
{
    const Calendar* calendar = page->owner();
    const bool wide = page->landscape();
    // Only the first page can be a cover, and only if its layout says so; a first page with an
    // ordinary layout gets the normal page image.
    const bool cover = calendar->indexOf(page) == 0 && page->layout() && page->layout()->cover;
    if (cover)
        return designImage(calendar->calendarDesign(), wide ? CalendarDesign::CoverLandscape : CalendarDesign::CoverPortrait);
    return designImage(calendar->calendarDesign(), wide ? CalendarDesign::PageLandscape : CalendarDesign::PagePortrait);
}

// A picture that could not be decoded (or is gone) stays as it was shown;
// asking again would only fail again.
void CalendarEditor::displayImageReady(Picture* picture)
{
    // Signals for pictures other than the shown one are ignored; buildPreview() looks in the
    // picture's cache again when their page is selected.
    if (!m_page || m_page->picture() != picture || picture->cachedDisplayImage().isNull())
        return;
    m_shown = {m_shown.calendar};
    showPreview();
}

// The resize is only observed: the event still goes on to the base class, whose answer is
// returned.
bool CalendarEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitPreview();
    return ProductEditor::eventFilter(watched, event);
}

// --- pictures onto pages -------------------------------------------------------

void CalendarEditor::gridDropped(const QMimeData* mime, QObject* source, int row)
{
    // Rows dragged within the grid move one picture, that of the first dragged row. Other drops
    // are treated as files.
    if (source == m_pages) {
        const QList<int> rows = Grid::draggedRows(mime);
        if (!rows.isEmpty())
            movePicture(rows.first(), row);
        return;
    }
    const QStringList paths = draggedPaths();
    dropFiles(row, paths);
}

// Puts dropped files onto pages. One file goes to the given row and replaces a picture already
// there; several files ignore the row and fill the empty pages from the top.
bool CalendarEditor::dropFiles(int row, const QStringList& files)
{
    if (!m_calendar || !m_calendar->pages(row) || files.isEmpty())
        return false;
    const QStringList refused = refusedFiles(files);
    // One refused file stops the whole drop, so the calendar is either left untouched or only
    // given accepted files.
    if (!refused.isEmpty()) {
        showMessage(text("frmCalendar", "102.005", "Only picture files can be placed on a calendar page:") + u'\n'
                    + refused.join(u'\n'));
        return false;
    }
    if (files.size() == 1) {
        m_order.setCalendarPicture(m_calendar, row, files.first(), m_newProps.correction, m_newProps.effect, 0);
        refreshPageRow(row);
        // The key is reset because a replaced picture has to be drawn anew even if the rest of the
        // page looks the same to showPreview().
        m_shown = {m_shown.calendar};
    } else {
        fillEmptyPages(files);
    }
    refreshCalendar();
    m_page = nullptr;
    selectPage(m_pages->selectedRow());
    return true;
}

// Places the files on the empty pages in page order and returns how many were placed. Files left
// over when the pages run out are ignored, and occupied pages are not touched.
int CalendarEditor::fillEmptyPages(const QStringList& files)
{
    if (!m_calendar)
        return 0;
    Calendars& calendars = m_order.calendars();
    calendars.beginBatch();
    int next = 0;
    int placed = 0;
    for (int i = 0; i < m_calendar->pageCount() && next < files.size(); ++i) {
        if (m_calendar->pages(i)->picture())
            continue;
        // A file that cannot be placed is skipped and the next one is tried on the same page. With
        // pages 0 and 2 empty and files a, b, c, where b fails, a goes to page 0, c to page 2, and
        // the result is 2.
        while (next < files.size()) {
            if (m_order.setCalendarPicture(m_calendar, i, files[next++], m_newProps.correction, m_newProps.effect, 0)) {
                refreshPageRow(i);
                ++placed;
                break;
            }
        }
    }
    calendars.endBatch();
    m_shown = {m_shown.calendar};
    return placed;
}

void CalendarEditor::addFiles(const QStringList& paths)
{
    if (!m_calendar)
        return;
    // Unlike dropFiles(), no message is shown here: what supportedPictures() leaves out is passed
    // over silently.
    fillEmptyPages(supportedPictures(paths));
    refreshCalendar();
    m_page = nullptr;
    selectPage(m_pages->selectedRow());
}

// Empties the selected pages that have a picture; the pages themselves stay in the calendar. The
// batch spans the loop, and the preview and totals are renewed once after it.
void CalendarEditor::removePictures()
{
    if (!m_calendar)
        return;
    QList<int> rows = m_pages->selectedRows();
    std::reverse(rows.begin(), rows.end());
    Calendars& calendars = m_order.calendars();
    calendars.beginBatch();
    for (int row : rows) {
        if (CalendarPage* page = m_calendar->pages(row); page && page->picture()) {
            page->clearPicture();
            refreshPageRow(row);
        }
    }
    calendars.endBatch();
    m_shown = {m_shown.calendar};
    m_page = nullptr;
    selectPage(m_pages->selectedRow());
    refreshCalendar();
}

// Moves a picture to another page of the same calendar. Equal rows, rows without a page and an
// empty source page are ignored, so callers may pass a target just outside the range.
void CalendarEditor::movePicture(int from, int to)
{
    if (!m_calendar || from == to || !m_calendar->pages(from) || !m_calendar->pages(to)
        || !m_calendar->pages(from)->picture())
        return;
    m_calendar->movePage(from, to);
    // All rows are refilled, because a move can affect more pages than the two named.
    fillPageRows();
    m_page = nullptr;
    m_pages->setSelectedRow(to);
    selectPage(to);
}

// Turns the shown page's picture by one step, +1 to the right and -1 to the left. From 0 a left
// turn hands -1 to setRotation(). The rotation is part of the preview key, so showPreview()
// redraws.
void CalendarEditor::rotate(bool right)
{
    if (!m_page || !m_page->picture())
        return;
    m_page->setRotation(m_page->rotation() + (right ? 1 : -1));
    refreshPageRow(m_calendar->indexOf(m_page));
    showPreview();
}

// --- the tool box ------------------------------------------------------------------

CalendarEditor::Choice CalendarEditor::choice() const
{
    if (m_choices[1]->isChecked())
        return Choice::Selected;
    // New is also the answer when no box is checked.
    return m_choices[2]->isChecked() ? Choice::All : Choice::New;
}

const CalendarSettings& CalendarEditor::settings(Choice choice) const
{
    if (choice == Choice::Selected)
        return m_selectedProps;
    return choice == Choice::All ? m_allProps : m_newProps;
}

// Writable counterpart of settings() for the checked choice. Both must map the choices alike, or
// the tool box would show one set and change another.
CalendarSettings& CalendarEditor::current()
{
    const Choice target = choice();
    if (target == Choice::Selected)
        return m_selectedProps;
    return target == Choice::All ? m_allProps : m_newProps;
}

void CalendarEditor::chooseNew()
{
    choose(Choice::New);
}

// Switches the tool box and shows the settings stored for that choice. No page is changed by this;
// that takes a change of effect or correction.
void CalendarEditor::choose(Choice choice)
{
    for (int i = 0; i < 3; ++i)
        m_choices[i]->setChecked(i == int(choice));
    showSettings(settings(choice));
}

void CalendarEditor::showSettings(const CalendarSettings& settings)
{
    m_correctionCheck->setChecked(settings.correction);
    const QStringList& effects = m_pages->findColumn(Extra)->items;
    // No effect is shown as the first entry of the list, as in the page grid.
    m_effectText->setText(settings.effect ? settings.effect->name : effects.value(0));
}

// The pages the checked choice acts on: the selected pages, or every page
// of the shown calendar; only pages with a picture.
void CalendarEditor::forTargets(const std::function<void(CalendarPage&)>& apply)
{
    if (!m_calendar)
        return;
    const Choice target = choice();
    // New concerns pictures still to be added, so existing pages are left alone.
    if (target == Choice::New)
        return;
    QList<int> rows;
    if (target == Choice::Selected) {
        rows = m_pages->selectedRows();
    } else {
        for (int i = 0; i < m_calendar->pageCount(); ++i)
            rows << i;
    }
    Calendars& calendars = m_order.calendars();
    calendars.beginBatch();
    for (int row : rows) {
        if (CalendarPage* page = m_calendar->pages(row); page && page->picture()) {
            apply(*page);
            refreshPageRow(row);
        }
    }
    calendars.endBatch();
    // Redraws only if the shown page changed in a way the preview key covers, such as its effect.
    showPreview();
}

// Stores the effect for the checked choice, then gives it to the pages that choice covers. With
// new checked only m_newProps changes, and dropFiles() and fillEmptyPages() use it for the next
// pictures.
void CalendarEditor::applyEffect(Effect* effect)
{
    m_effectText->setText(effect ? effect->name : QString());
    current().effect = effect;
    forTargets([effect](CalendarPage& page) { page.setEffect(effect); });
}

// Works like applyEffect(). The box is set here too, so the method can be called with a value that
// did not come from a click.
void CalendarEditor::applyCorrection(bool correction)
{
    m_correctionCheck->setChecked(correction);
    current().correction = correction;
    forTargets([correction](CalendarPage& page) { page.setCorrection(correction); });
}

// --- editing in the grids ------------------------------------------------------------

bool CalendarEditor::acceptPageEdit(int column, int row, QString& value)
{
    const CalendarPage* page = m_calendar ? m_calendar->pages(row) : nullptr;
    if (!page || !page->picture())
        return false;
    // The text must be one of the column's items. pageEdited() depends on this, as it uses the
    // position of the text as an index without testing for -1.
    if (column == m_pages->columnIndex(Rotation) || column == m_pages->columnIndex(Extra))
        return m_pages->findColumn(column)->items.contains(value);
    return true;
}

void CalendarEditor::pageEdited(int column, int row, const QString& value)
{
    CalendarPage* page = m_calendar ? m_calendar->pages(row) : nullptr;
    if (!page)
        return;
    if (column == m_pages->columnIndex(Korr)) {
        // The check box state is read from the cell, not from value. The setting goes to
        // m_selectedProps too, so that the tool box can show it after the edit.
        m_selectedProps.correction = m_pages->cellBool(Korr, row);
        page->setCorrection(m_selectedProps.correction);
    } else if (column == m_pages->columnIndex(Rotation)) {
        // shownRotation() serves here in the other direction, from list position to stored
        // rotation. This works only as long as applying it twice gives the starting number.
        page->setRotation(CalendarPage::shownRotation(static_cast<qint32>(RotationTexts.indexOf(value))));
    } else if (column == m_pages->columnIndex(Extra)) {
        const auto index = m_pages->findColumn(Extra)->items.indexOf(value);
        m_selectedProps.effect = m_order.priceList().effects[static_cast<size_t>(index)].get();
        page->setEffect(m_selectedProps.effect);
    }
    // A page can be edited without being the shown one; the preview then stays as it is.
    if (page == m_page)
        showPreview();
}

void CalendarEditor::calendarEdited(int column, int row, const QString& value)
{
    Calendar* calendar = m_grid->rowObjectAs<Calendar>(row);
    if (!calendar)
        return;
    if (column == m_grid->columnIndex(Design)) {
        const auto index = m_grid->findColumn(Design)->items.indexOf(value);
        const auto& designs = calendar->calendarType()->designs;
        // The index is -1 for an unknown name; the design is then left unchanged.
        if (index >= 0 && index < qsizetype(designs.size()))
            calendar->setDesign(designs[static_cast<size_t>(index)].get());
        // The preview key does not contain the design, so it is emptied to force a rebuild with
        // the new design's frame and fit mode.
        m_shown = {};
        showPreview();
    } else if (column == m_grid->columnIndex(Count)) {
        calendar->setCopies(value.trimmed().toInt());
    }
    refreshRow(row);
}
