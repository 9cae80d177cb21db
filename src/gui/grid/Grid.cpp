/*
 * Ties a row-and-column model, a tree view and a footer together behind one interface that speaks
 * of flat row numbers and of columns given by name or position. Cell, row and sort calls go to the
 * model, selection and painting options to the view, and column settings are stored in the model's
 * columns and then copied to the header by applyColumn(). The view's signals come back here and
 * leave again as the grid's own signals or as changes to the model. User input goes through
 * tryEdit(), which checks it before it is stored, while the setCell functions skip those checks.
 */
#include "grid/Grid.h"

#include "catalogue/AmountText.h"
#include "config/Language.h"
#include "io/DecimalText.h"
#include "grid/GridDelegate.h"
#include "grid/GridFooter.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "dialogs/MessageDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Grid::Grid(QWidget* parent)
    : QWidget(parent),
      m_model(new GridModel(this)),
      m_view(new GridView(*this))
{
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(*this));
    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setIndentation(0);
    m_view->setAllColumnsShowFocus(false);
    // As in a spreadsheet: typing on a selected cell starts its editor with
    // the first key in place of the cell's text; a double click or F2 edits
    // the text. A click on a selected cell only selects: Qt would open its
    // editor a double-click time later and drop the keys typed before.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setSortIndicatorShown(false);
    m_view->header()->setSectionsClickable(true);

    m_footer = new GridFooter(*this, *m_view->header());
    m_footer->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    applySelectionMode();

    connect(m_model, &GridModel::cellsChanged, m_footer, qOverload<>(&QWidget::update));
    // Sorting comes first because it can change which row number belongs to which row. The
    // expansion is then copied for all rows, since syncExpansion(row) does nothing while an update
    // is running.
    connect(m_model, &GridModel::updateEnded, this, [this] {
        resortIfKept();
        syncExpansion();
    });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &Grid::headerClicked);
    // Opening or closing a branch in the view is written back to the model, so the model's flag
    // stays the one to copy from at the next syncExpansion().
    connect(m_view, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { m_model->setExpanded(m_model->rowOfIndex(index), true); });
    connect(m_view, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { m_model->setExpanded(m_model->rowOfIndex(index), false); });
    // The view gets its selection model from setModel(), so this connection has to come after that
    // call and would be lost if another model were set.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The current index becomes invalid when the selection is cleared; there is no
                // cell to report then.
                if (current.isValid())
                    Q_EMIT cellSelected(current.column(), m_model->rowOfIndex(current));
            });
    connect(m_view, &GridView::painted, this, &Grid::postDraw);
    connect(m_view, &GridView::doubleClickedAt, this, &Grid::cellDoubleClicked);
    connect(m_view, &GridView::contextClickedAt, this, &Grid::contextPopup);
    connect(m_view, &GridView::droppedAt, this, &Grid::dropped);
    connect(m_view, &GridView::cellButtonClickedAt, this, &Grid::cellButtonClicked);
    // The moved row is selected and reported only if the model accepted the move.
    connect(m_view, &GridView::rowMoveDropped, this, [this](int from, int to) {
        if (moveRow(from, to)) {
            setSelectedRow(to);
            Q_EMIT rowMoved(from, to);
        }
    });
}

Grid::~Grid() = default;

// --- columns ----------------------------------------------------------

GridColumn& Grid::addColumn(Kind kind, const QString& name, const QString& caption, int width)
{
    GridColumn& column = m_model->addColumn(kind, name);
    column.caption = caption;
    column.width = width;
    if (kind == Kind::ComboBox)
        column.acceptsInput = false;
    // The new column is the last one, so its index is the count minus 1. A second tree column
    // would take the branch lines over from the first.
    if (kind == Kind::Tree) {
        m_view->setRootIsDecorated(true);
        m_view->setIndentation(14);
        m_view->setTreePosition(m_model->columnCountTotal() - 1);
    }
    applyColumn(m_model->columnCountTotal() - 1);
    // The caller may go on changing the column through this reference, but applyColumn() has
    // already run, so later changes to visibility, sizing or width need refreshColumns() to reach
    // the header.
    return column;
}

int Grid::columnCount() const
{
    return m_model->columnCountTotal();
}

// Returns -1 for a position outside the columns. With 5 columns, positions 0 to 4 are passed
// through and 5 gives -1.
int Grid::columnIndex(const GridColumnKey& column) const
{
    if (column.byName())
        return m_model->columnIndex(column.name());
    return column.position() >= 0 && column.position() < columnCount() ? column.position() : -1;
}

GridColumn* Grid::findColumn(const GridColumnKey& column)
{
    const int index = columnIndex(column);
    return index < 0 ? nullptr : &m_model->column(index);
}

// Copies the visibility, sizing and width of one column to the header. autoWidth wins over
// fixedSize when both are set.
void Grid::applyColumn(int index)
{
    const GridColumn& column = m_model->column(index);
    QHeaderView* header = m_view->header();
    m_view->setColumnHidden(index, !column.visible);
    header->setSectionResizeMode(index, column.autoWidth   ? QHeaderView::Stretch
                                        : column.fixedSize ? QHeaderView::Fixed
                                                           : QHeaderView::Interactive);
    // A stretched section gets its size from the free space, so the stored width is left out.
    if (!column.autoWidth)
        header->resizeSection(index, column.width);
    // Makes the header read the caption again; nothing else here tells it that the text has
    // changed.
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, index, index);
    m_footer->update();
}

void Grid::refreshColumns()
{
    for (int index = 0; index < columnCount(); ++index)
        applyColumn(index);
    m_view->viewport()->update();
}

void Grid::setColumnVisible(const GridColumnKey& key, bool visible)
{
    if (GridColumn* column = findColumn(key)) {
        column->visible = visible;
        applyColumn(columnIndex(key));
    }
}

void Grid::setColumnWidth(const GridColumnKey& key, int width)
{
    if (GridColumn* column = findColumn(key)) {
        column->width = width;
        applyColumn(columnIndex(key));
    }
}

void Grid::setColumnCaption(const GridColumnKey& key, const QString& caption)
{
    if (GridColumn* column = findColumn(key)) {
        column->caption = caption;
        applyColumn(columnIndex(key));
    }
}

// Only ever widens. If a caption measures 70 pixels, 82 are needed: a column of 60 grows to 82,
// one of 100 stays, and stretched columns are skipped.
void Grid::widenToCaptions()
{
    constexpr int HeaderPadding = 12;
    const QFontMetrics metrics(m_view->header()->font());
    for (int index = 0; index < columnCount(); ++index) {
        GridColumn& column = m_model->column(index);
        const int needed = metrics.horizontalAdvance(column.caption) + HeaderPadding;
        if (!column.autoWidth && column.width < needed) {
            column.width = needed;
            applyColumn(index);
        }
    }
}

void Grid::setFooterCaption(const GridColumnKey& key, const QString& caption)
{
    if (GridColumn* column = findColumn(key)) {
        column->footerCaption = caption;
        // A column that already shows a sum keeps showing it; the caption is stored but
        // footerText() does not return it.
        if (column->footerKind == GridColumn::FooterKind::None)
            column->footerKind = GridColumn::FooterKind::Caption;
        m_footer->update();
    }
}

void Grid::setFooterImage(const GridColumnKey& key, int image)
{
    if (GridColumn* column = findColumn(key)) {
        column->footerImage = image;
        m_footer->update();
    }
}

QString Grid::footerText(const GridColumnKey& key) const
{
    const int index = columnIndex(key);
    if (index < 0)
        return QString();
    const GridColumn& column = m_model->column(index);
    switch (column.footerKind) {
    case GridColumn::FooterKind::Sum: {
        const double sum = m_model->columnSum(index);
        // A Number column formats its sum by its own rules, like its cells; sums of other kinds
        // are written as amounts.
        return column.kind() == Kind::Number ? column.numberText(sum) : amountNumber(sum);
    }
    case GridColumn::FooterKind::Caption:
        return column.footerCaption;
    case GridColumn::FooterKind::None:
        break;
    }
    return QString();
}

// --- options ----------------------------------------------------------

void Grid::setShowHeader(bool show)
{
    m_view->setHeaderHidden(!show);
}

void Grid::setShowFooter(bool show)
{
    m_footer->setVisible(show);
}

void Grid::setGridLines(bool show)
{
    m_gridLines = show;
    m_view->viewport()->update();
}

void Grid::applySelectionMode()
{
    // Both settings are applied together from the stored flags, so setRowSelect() and
    // setMultiSelect() can be called in either order.
    m_view->setSelectionBehavior(m_rowSelect ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
    m_view->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
}

void Grid::setRowSelect(bool wholeRow)
{
    m_rowSelect = wholeRow;
    applySelectionMode();
}

void Grid::setMultiSelect(bool several)
{
    m_multiSelect = several;
    applySelectionMode();
}

void Grid::setColumnMoving(bool movable)
{
    m_view->header()->setSectionsMovable(movable);
}

void Grid::setRowMoving(bool movable)
{
    m_view->setRowMoving(movable);
    // Moving rows and dragging them out share the view's one drag switch, so turning one off must
    // leave the switch on while the other is in use.
    m_view->setDragEnabled(movable || m_view->rowDragging());
}

void Grid::setRowDragging(bool draggable)
{
    m_view->setRowDragging(draggable);
    m_view->setDragEnabled(draggable || m_view->rowMoving());
}

void Grid::setHideFocus(bool hide)
{
    m_hideFocus = hide;
    m_view->viewport()->update();
}

void Grid::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    m_view->viewport()->update();
}

void Grid::setRowHeight(int pixels)
{
    // Negative heights become 0. A new layout is needed rather than a repaint, because the view
    // works out row positions from the height.
    m_rowHeight = std::max(0, pixels);
    m_view->doItemsLayout();
}

// --- rows -------------------------------------------------------------

int Grid::addRow()
{
    return m_model->addRow(-1);
}

int Grid::addChildRow(int parentRow)
{
    if (!m_model->isValidRow(parentRow))
        return -1;
    const int row = m_model->addRow(parentRow);
    // The parent may have had no children until now, and syncExpansion() skips childless rows, so
    // a flag set earlier is only shown from here on.
    syncExpansion(parentRow);
    return row;
}

int Grid::insertRow(int beforeRow)
{
    return m_model->insertRowBefore(beforeRow);
}

void Grid::deleteRow(int row)
{
    m_model->deleteRow(row);
}

void Grid::clearRows()
{
    m_model->clearRows();
}

bool Grid::moveRow(int from, int to)
{
    return m_model->moveRow(from, to);
}

void Grid::setRowCount(int count)
{
    count = std::max(0, count);
    beginUpdate();
    // Rows go from the end, so the numbers of the remaining ones do not shift. Missing rows are
    // added at the top level.
    while (rowCount() > count)
        deleteRow(rowCount() - 1);
    while (rowCount() < count)
        addRow();
    endUpdate();
}

int Grid::rowCount() const
{
    return m_model->rowTotal();
}

void Grid::beginUpdate()
{
    // Only a call that finds no update running switches painting off; an inner beginUpdate()
    // leaves it as it is.
    if (!m_model->isUpdating())
        m_view->setUpdatesEnabled(false);
    m_model->beginUpdate();
}

void Grid::endUpdate()
{
    m_model->endUpdate();
    // Asked after the model's own endUpdate(), so painting stays off for as long as the model
    // still reports an update.
    if (!m_model->isUpdating())
        m_view->setUpdatesEnabled(true);
}

bool Grid::isUpdating() const
{
    return m_model->isUpdating();
}

int Grid::parentRow(int row) const
{
    return m_model->parentRow(row);
}

int Grid::childCount(int row) const
{
    return m_model->childCount(row);
}

int Grid::level(int row) const
{
    return m_model->level(row);
}

// The flag is set in the model first and then shown. During an update only the flag changes, and
// the view follows when updateEnded arrives.
void Grid::expandRow(int row)
{
    m_model->setExpanded(row, true);
    syncExpansion(row);
}

void Grid::collapseRow(int row)
{
    m_model->setExpanded(row, false);
    syncExpansion(row);
}

bool Grid::isExpanded(int row) const
{
    return m_model->isExpanded(row);
}

void Grid::syncExpansion(int row)
{
    if (m_model->isUpdating() || m_model->childCount(row) == 0)
        return;
    m_view->setExpanded(m_model->indexOfRow(row, 0), m_model->isExpanded(row));
}

void Grid::syncExpansion()
{
    for (int row = 0; row < rowCount(); ++row)
        syncExpansion(row);
}

void Grid::setRowObject(int row, void* object)
{
    m_model->setRowObject(row, object);
}

void* Grid::rowObject(int row) const
{
    return m_model->rowObject(row);
}

int Grid::findRowByObject(const void* object) const
{
    return m_model->findRowByObject(object);
}

// --- selection --------------------------------------------------------

QModelIndex Grid::indexOf(int column, int row) const
{
    return m_model->indexOfRow(row, column);
}

// This is the row of the current cell, not of the selection: setRowSelected() can select other
// rows without changing it. Returns -1 if there is no current cell.
int Grid::selectedRow() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? m_model->rowOfIndex(current) : -1;
}

int Grid::selectedColumn() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void Grid::setSelectedRow(int row)
{
    // Keeps the current column, or takes column 0 if there is none, since selectedColumn() is -1
    // then.
    selectCell(std::max(0, selectedColumn()), row);
}

void Grid::selectCell(const GridColumnKey& key, int row)
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return;
    const QModelIndex index = indexOf(column, row);
    // The previous selection is replaced even in multi-select mode. An unknown column or row
    // returned above and left it untouched.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (m_rowSelect)
        flags |= QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(index, flags);
    m_view->scrollTo(index);
}

bool Grid::isRowSelected(int row) const
{
    if (!m_model->isValidRow(row))
        return false;
    const QModelIndex index = indexOf(0, row);
    const QItemSelectionModel* selection = m_view->selectionModel();
    if (selection->isRowSelected(index.row(), index.parent()))
        return true;
    // With cell selection a single selected cell is enough to count its row as selected, although
    // the whole-row test above fails.
    for (int column = 0; column < columnCount(); ++column)
        if (selection->isSelected(indexOf(column, row)))
            return true;
    return false;
}

void Grid::setRowSelected(int row, bool selected)
{
    if (!m_model->isValidRow(row))
        return;
    // The range runs from the first to the last column of one row, and Select or Deselect touches
    // only that range, so other selected rows stay selected.
    const QItemSelection rowSelection(indexOf(0, row), indexOf(columnCount() - 1, row));
    m_view->selectionModel()->select(rowSelection, selected ? QItemSelectionModel::Select
                                                            : QItemSelectionModel::Deselect);
}

QList<int> Grid::selectedRows() const
{
    // The result is in ascending row order, whatever order the user selected in. Every row is
    // tested, so selectedCount() costs as much as the full list.
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows.append(row);
    return rows;
}

int Grid::selectedCount() const
{
    return static_cast<int>(selectedRows().size());
}

void Grid::clearSelection()
{
    // clear() also drops the current cell, which clearSelection() of the selection model would
    // keep, so selectedRow() returns -1 afterwards.
    m_view->selectionModel()->clear();
}

int Grid::rowAt(const QPoint& point) const
{
    // The point is in the grid's coordinates, but indexAt() expects the viewport's, which start
    // below the header. With a 24-pixel header and no frame, y = 30 becomes 6.
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFrom(this, point));
    return index.isValid() ? m_model->rowOfIndex(index) : -1;
}

// --- cells ------------------------------------------------------------

QVariant Grid::cellValue(const GridColumnKey& column, int row) const
{
    return m_model->value(columnIndex(column), row);
}

void Grid::setCellValue(const GridColumnKey& column, int row, const QVariant& value)
{
    m_model->setValue(columnIndex(column), row, value);
}

QString Grid::cellText(const GridColumnKey& key, int row) const
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return QString();
    const QVariant value = m_model->value(column, row);
    switch (m_model->column(column).kind()) {
    case Kind::Number:
    case Kind::Progress:
        // Plain number text with up to 15 significant digits, independent of the column's display
        // format. At this precision 0.1 + 0.2 reads "0.3". An empty cell gives "0".
        return QString::number(value.toDouble(), 'g', 15);
    case Kind::CheckBox:
    case Kind::Image:
    case Kind::Graphic:
        return m_model->column(column).displayText(value);
    case Kind::Text:
    case Kind::ComboBox:
    case Kind::Tree:
    case Kind::Increment:
        break;
    }
    return value.toString();
}

// Text that the column cannot convert leaves the cell as it was, without any report to the caller.
// None of the user-edit checks or signals of tryEdit() apply here.
void Grid::setCellText(const GridColumnKey& key, int row, const QString& text)
{
    const int column = columnIndex(key);
    if (column < 0)
        return;
    QVariant value;
    if (m_model->column(column).kind() == Kind::ComboBox)
        value = text;   // a program may show any text; only the user's choice is limited
    else if (!m_model->column(column).valueFromText(text, value))
        return;
    m_model->setValue(column, row, value);
}

QString Grid::cellDisplayText(const GridColumnKey& key, int row) const
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return QString();
    return m_model->column(column).displayText(m_model->value(column, row));
}

double Grid::cellNumber(const GridColumnKey& column, int row) const
{
    return cellValue(column, row).toDouble();
}

void Grid::setCellNumber(const GridColumnKey& column, int row, double number)
{
    setCellValue(column, row, number);
}

bool Grid::cellBool(const GridColumnKey& column, int row) const
{
    return cellValue(column, row).toBool();
}

void Grid::setCellBool(const GridColumnKey& column, int row, bool flag)
{
    setCellValue(column, row, flag);
}

int Grid::cellImage(const GridColumnKey& column, int row) const
{
    // An empty cell must give -1, because toInt() would turn it into 0, a valid image number.
    const QVariant value = cellValue(column, row);
    return value.isValid() ? value.toInt() : -1;
}

void Grid::setCellImage(const GridColumnKey& column, int row, int image)
{
    setCellValue(column, row, image);
}

void Grid::setCellPixmap(const GridColumnKey& column, int row, const QPixmap& pixmap)
{
    setCellValue(column, row, pixmap);
}

// --- sorting ----------------------------------------------------------

void Grid::sortByColumn(const GridColumnKey& key, bool ascending)
{
    const int column = columnIndex(key);
    if (column < 0)
        return;
    // The column and direction are remembered so that resortIfKept() can restore the order after
    // each update.
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_model->sortRows(column, ascending);
    QHeaderView* header = m_view->header();
    header->setSortIndicatorShown(m_markSorted);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void Grid::headerClicked(int section)
{
    const GridColumn& column = m_model->column(section);
    if (!column.clickable || column.sortKind == GridColumn::SortKind::None)
        return;
    // Clicking the sorted column flips the direction, and any other column starts ascending.
    // Clicks on columns 2, 2, 3, 2 sort ascending, descending, ascending, ascending.
    const bool ascending = section == m_sortColumn ? !m_sortAscending : true;
    sortByColumn(section, ascending);
}

void Grid::resortIfKept()
{
    if (m_sortColumn >= 0)
        m_model->sortRows(m_sortColumn, m_sortAscending);
}

// --- editing ----------------------------------------------------------

bool Grid::canEdit(int column, int row) const
{
    if (column < 0 || column >= columnCount() || !m_model->isValidRow(row))
        return false;
    if (!m_model->column(column).editable)
        return false;
    // The callback is asked last, so it only sees existing cells of editable columns. Without a
    // callback such cells can be edited.
    return !onBeforeEdit || onBeforeEdit(column, row);
}

// Checks run from the cell to the value: may it be edited, is it a number, is it whole, does
// onEditAccept agree, can the column convert it. The first failure returns its own result and
// nothing is stored.
Grid::EditResult Grid::tryEdit(int column, int row, const QString& text)
{
    if (!canEdit(column, row))
        return EditResult::NotEditable;
    QString accepted = text;
    const GridColumn& edited = m_model->column(column);
    if (edited.kind() == Kind::Number) {
        const std::optional<double> number = readDecimal(text);
        if (!number)
            return EditResult::NotANumber;
        // Tested on the typed value before clamping: with 0 decimals "2.5" is refused even if the
        // range would have turned it into a whole number.
        if (edited.decimals == 0 && *number != std::floor(*number))
            return EditResult::NotWhole;
        // A number outside the range is moved to the nearest limit, not refused. With limits 1 and
        // 999, typing 1200 goes on as "999", and that is the text onEditAccept and cellEdited
        // receive.
        accepted = QString::number(std::clamp(*number, edited.minimum, edited.maximum), 'g', 15);
    }
    // Cleared before the callback so that a reason left from an earlier refusal is not shown for
    // this one. A reason present afterwards selects RefusedWithReason.
    m_refusalReason.clear();
    if (onEditAccept && !onEditAccept(column, row, accepted))
        return m_refusalReason.isEmpty() ? EditResult::Refused : EditResult::RefusedWithReason;
    QVariant value;
    if (!edited.valueFromText(accepted, value))
        return EditResult::Refused;
    // Stored before the signals go out, so their handlers already read the new value from the
    // grid. cellEdited is sent before afterEdit.
    m_model->setValue(column, row, value);
    Q_EMIT cellEdited(column, row, accepted);
    Q_EMIT afterEdit(column, row);
    return EditResult::Stored;
}

bool Grid::acceptEdit(int column, int row, const QString& text)
{
    return tryEdit(column, row, text) == EditResult::Stored;
}

void Grid::setMessageTexts(const Language& language, const QString& title)
{
    // Only the address is kept, so the language object must live as long as the grid can still
    // show messages.
    m_language = &language;
    m_messageTitle = title;
}

void Grid::tellRefusal(EditResult result, const QString& typed)
{
    // Stands in when setMessageTexts() was not called, so a refusal can be reported without a
    // configured language.
    const Language english;
    const Language& language = m_language ? *m_language : english;
    QString message;
    switch (result) {
    case EditResult::NotANumber:
        message = language.text(QStringLiteral("grids"), QStringLiteral("030"), QStringLiteral("This is not a number: %s"));
        break;
    case EditResult::NotWhole:
        message = language.text(QStringLiteral("grids"), QStringLiteral("032"),
                                QStringLiteral("This is not a whole number: %s"));
        break;
    case EditResult::Refused:
        message = language.text(QStringLiteral("grids"), QStringLiteral("031"),
                                QStringLiteral("This value is not allowed here: %s"));
        break;
    case EditResult::RefusedWithReason:
        message = m_refusalReason;
        break;
    // A stored edit needs no message, and a cell that cannot be edited is passed over silently.
    case EditResult::Stored:
    case EditResult::NotEditable:
        return;
    }
    const QString title = m_messageTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : m_messageTitle;
    // The placeholder is replaced in every message, including a reason from the callback, which
    // may therefore contain %s too. Typing " 12x " gives "This is not a number: 12x".
    MessageDialog::ask(window(), language, title, message.replace(QStringLiteral("%s"), typed.trimmed()),
                       MessageDialog::Icon::Warning, MessageDialog::Buttons::Ok);
}

void Grid::endEditing()
{
    m_view->finishEditing();
}

bool Grid::isEditing() const
{
    return m_view->isEditing();
}

// --- drag and drop ----------------------------------------------------

QString Grid::rowsMimeType()
{
    return QStringLiteral("application/x-lumora-grid-rows");
}

// The payload is "<grid identity>:<row>,<row>,...". The identity only tells
// drags of this grid from others; it is never used as a pointer.
QMimeData* Grid::rowsMimeData(const QList<int>& rows) const
{
    // For a grid whose address is 4096, rows 2 and 5 become "4096:2,5".
    QByteArray payload = QByteArray::number(reinterpret_cast<quintptr>(this)) + ':';
    for (int i = 0; i < rows.size(); ++i)
        payload += (i == 0 ? QByteArray() : QByteArray(",")) + QByteArray::number(rows.at(i));
    auto* mime = new QMimeData;
    mime->setData(rowsMimeType(), payload);
    return mime;
}

bool Grid::isOwnDrag(const QMimeData* mime) const
{
    if (mime == nullptr || !mime->hasFormat(rowsMimeType()))
        return false;
    // split() returns at least one part even for empty data, so constFirst() has something to
    // read.
    const QByteArray identity = mime->data(rowsMimeType()).split(':').constFirst();
    return identity == QByteArray::number(reinterpret_cast<quintptr>(this));
}

// Does not look at the identity, so a caller that needs rows of this grid must ask isOwnDrag() as
// well. The numbers belong to the grid the drag came from and are not compared with any row count.
QList<int> Grid::draggedRows(const QMimeData* mime)
{
    QList<int> rows;
    if (mime == nullptr || !mime->hasFormat(rowsMimeType()))
        return rows;
    const QByteArray payload = mime->data(rowsMimeType());
    const qsizetype colon = payload.indexOf(':');
    if (colon < 0)
        return rows;
    const QList<QByteArray> parts = payload.mid(colon + 1).split(',');
    for (const QByteArray& part : parts) {
        bool ok = false;
        const int row = part.toInt(&ok);
        // Parts that are not numbers or are negative are skipped: "4096:2,x,-1,5" gives 2 and 5. A
        // drag without rows has one empty part after the colon, which fails toInt() and leaves the
        // list empty.
        if (ok && row >= 0)
            rows.append(row);
    }
    return rows;
}
