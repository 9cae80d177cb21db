/*
 * Wraps a tree view, its row model, a delegate and a footer into one grid whose cells are
 * addressed by a column key (name or position) and a plain row number. Calls from the program go
 * to the model, and view settings are applied beside it; what the person does in the view comes
 * back as signals of the grid. Changes can be grouped between beginUpdate() and endUpdate(), after
 * which the kept sort order and the expanded branches are applied again. Text typed by the person
 * goes through acceptEdit(), while the setCell methods write without asking the edit hooks.
 */
#include "shell/TOxGrid.h"

#include "catalogue/AmountText.h"
#include "shell/TOxGridDelegate.h"
#include "shell/TOxGridFooter.h"
#include "shell/TOxGridModel.h"
#include "shell/TOxGridView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TOxGrid::TOxGrid(QWidget* parent)
    : QWidget(parent),
      m_model(new TOxGridModel(this)),
      m_view(new TOxGridView(*this))
{
    // The view gets its selection model from setModel(), so this has to come before the connection
    // to currentChanged further down.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TOxGridDelegate(*this));
    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setIndentation(0);
    m_view->setAllColumnsShowFocus(false);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setSortIndicatorShown(false);
    m_view->header()->setSectionsClickable(true);

    m_footer = new TOxGridFooter(*this, *m_view->header());
    m_footer->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    applySelectionMode();

    connect(m_model, &TOxGridModel::cellsChanged, m_footer, qOverload<>(&QWidget::update));
    // Sorting comes first because it can give rows new numbers; the expansion pass then works on
    // the final order.
    connect(m_model, &TOxGridModel::updateEnded, this, [this] {
        resortIfKept();
        syncExpansion();
    });
    // The footer is a separate widget below the view and does not scroll with it, so it has to be
    // repainted at the new offset.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &TOxGrid::headerClicked);
    // Records in the model what the person opens or closes. When expandRow() caused the change,
    // this writes the same state a second time, and the view sends no further signal for a state
    // it already has.
    connect(m_view, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { m_model->setExpanded(m_model->rowOfIndex(index), true); });
    connect(m_view, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { m_model->setExpanded(m_model->rowOfIndex(index), false); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The current cell becomes invalid when the selection is cleared; no cellSelected
                // is sent then.
                if (current.isValid())
                    Q_EMIT cellSelected(current.column(), m_model->rowOfIndex(current));
            });
    connect(m_view, &TOxGridView::painted, this, &TOxGrid::postDraw);
    connect(m_view, &TOxGridView::doubleClickedAt, this, &TOxGrid::cellDoubleClicked);
    connect(m_view, &TOxGridView::contextClickedAt, this, &TOxGrid::contextPopup);
    connect(m_view, &TOxGridView::droppedAt, this, &TOxGrid::dropped);
    connect(m_view, &TOxGridView::cellButtonClickedAt, this, &TOxGrid::cellButtonClicked);
    connect(m_view, &TOxGridView::rowMoveDropped, this, [this](int from, int to) {
        // A move the model refuses changes no selection and sends nothing. After a successful one
        // the selection is already on the new row when listeners hear of it.
        if (moveRow(from, to)) {
            setSelectedRow(to);
            Q_EMIT rowMoved(from, to);
        }
    });
}

TOxGrid::~TOxGrid() = default;

// --- columns ----------------------------------------------------------

TOxGridColumn& TOxGrid::addColumn(Kind kind, const QString& name, const QString& caption, int width)
{
    TOxGridColumn& column = m_model->addColumn(kind, name);
    column.caption = caption;
    column.width = width;
    // Set before the column is returned, so a caller can still switch typing back on through the
    // reference.
    if (kind == Kind::ComboBox)
        column.acceptsInput = false;
    // Replaces the flat look set in the constructor and draws the branches in this column, the
    // last one so far. A second Tree column would take the branches over from the first.
    if (kind == Kind::Tree) {
        m_view->setRootIsDecorated(true);
        m_view->setIndentation(14);
        m_view->setTreePosition(m_model->columnCountTotal() - 1);
    }
    applyColumn(m_model->columnCountTotal() - 1);
    // The column has been applied to the view already; a caller that changes its fields through
    // this reference needs refreshColumns() to make them show.
    return column;
}

int TOxGrid::columnCount() const
{
    return m_model->columnCountTotal();
}

// Gives -1 for a position outside the columns. The methods that take a key test for a negative
// index and then do nothing or return an empty result.
int TOxGrid::columnIndex(const TOxGridColumnKey& column) const
{
    if (column.byName())
        return m_model->columnIndex(column.name());
    return column.position() >= 0 && column.position() < columnCount() ? column.position() : -1;
}

TOxGridColumn* TOxGrid::findColumn(const TOxGridColumnKey& column)
{
    const int index = columnIndex(column);
    return index < 0 ? nullptr : &m_model->column(index);
}

void TOxGrid::applyColumn(int index)
{
    const TOxGridColumn& column = m_model->column(index);
    QHeaderView* header = m_view->header();
    m_view->setColumnHidden(index, !column.visible);
    // autoWidth wins over fixedSize: a column with both set is stretched.
    header->setSectionResizeMode(index, column.autoWidth   ? QHeaderView::Stretch
                                        : column.fixedSize ? QHeaderView::Fixed
                                                           : QHeaderView::Interactive);
    // The header works out the width of a stretched section itself, so the stored width is applied
    // only to the other columns.
    if (!column.autoWidth)
        header->resizeSection(index, column.width);
    // The caption is a plain field of the column, so the header has to be told here that its text
    // may have changed.
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, index, index);
    m_footer->update();
}

void TOxGrid::refreshColumns()
{
    for (int index = 0; index < columnCount(); ++index)
        applyColumn(index);
    m_view->viewport()->update();
}

void TOxGrid::setColumnVisible(const TOxGridColumnKey& key, bool visible)
{
    if (TOxGridColumn* column = findColumn(key)) {
        column->visible = visible;
        applyColumn(columnIndex(key));
    }
}

void TOxGrid::setColumnWidth(const TOxGridColumnKey& key, int width)
{
    // For an autoWidth column the width is stored but has no effect until autoWidth is off and the
    // column is applied again.
    if (TOxGridColumn* column = findColumn(key)) {
        column->width = width;
        applyColumn(columnIndex(key));
    }
}

int TOxGrid::columnWidth(const TOxGridColumnKey& key) const
{
    const int index = columnIndex(key);
    // Reads the header's live size, which can differ from column.width once a section is stretched
    // or dragged by hand. A hidden column gives 0.
    return index < 0 ? 0 : m_view->header()->sectionSize(index);
}

void TOxGrid::setColumnCaption(const TOxGridColumnKey& key, const QString& caption)
{
    if (TOxGridColumn* column = findColumn(key)) {
        column->caption = caption;
        applyColumn(columnIndex(key));
    }
}

void TOxGrid::setFooterCaption(const TOxGridColumnKey& key, const QString& caption)
{
    if (TOxGridColumn* column = findColumn(key)) {
        column->footerCaption = caption;
        // A column without a footer starts showing the caption. One set to Sum stays Sum, so the
        // caption is stored but footerText() keeps returning the total.
        if (column->footerKind == TOxGridColumn::FooterKind::None)
            column->footerKind = TOxGridColumn::FooterKind::Caption;
        m_footer->update();
    }
}

void TOxGrid::setFooterImage(const TOxGridColumnKey& key, int image)
{
    if (TOxGridColumn* column = findColumn(key)) {
        column->footerImage = image;
        m_footer->update();
    }
}

QString TOxGrid::footerText(const TOxGridColumnKey& key) const
{
    const int index = columnIndex(key);
    if (index < 0)
        return QString();
    const TOxGridColumn& column = m_model->column(index);
    switch (column.footerKind) {
    case TOxGridColumn::FooterKind::Sum: {
        // The total is worked out on every call, so a changed cell needs only a repaint of the
        // footer. Number columns use their own number format, other kinds the amount format.
        const double sum = m_model->columnSum(index);
        return column.kind() == Kind::Number ? column.numberText(sum) : AmountNumber(sum);
    }
    case TOxGridColumn::FooterKind::Caption:
        return column.footerCaption;
    case TOxGridColumn::FooterKind::None:
        break;
    }
    return QString();
}

// --- options ----------------------------------------------------------

void TOxGrid::setShowHeader(bool show)
{
    m_view->setHeaderHidden(!show);
}

void TOxGrid::setShowFooter(bool show)
{
    m_footer->setVisible(show);
}

void TOxGrid::setGridLines(bool show)
{
    m_gridLines = show;
    // The cells are painted on the viewport; an update of the view widget itself would not redraw
    // them.
    m_view->viewport()->update();
}

void TOxGrid::applySelectionMode()
{
    // Both modes are set again together from the two flags, so setRowSelect() and setMultiSelect()
    // can be called in either order.
    m_view->setSelectionBehavior(m_rowSelect ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
    m_view->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
}

void TOxGrid::setRowSelect(bool wholeRow)
{
    m_rowSelect = wholeRow;
    applySelectionMode();
}

void TOxGrid::setMultiSelect(bool several)
{
    m_multiSelect = several;
    applySelectionMode();
}

void TOxGrid::setColumnMoving(bool movable)
{
    m_view->header()->setSectionsMovable(movable);
}

void TOxGrid::setRowMoving(bool movable)
{
    m_view->setRowMoving(movable);
    // Row moving and row dragging share the view's one drag switch, so turning one off must not
    // stop the other. With dragging on, setRowMoving(false) gives false || true, and drags still
    // start.
    m_view->setDragEnabled(movable || m_view->rowDragging());
}

void TOxGrid::setRowDragging(bool draggable)
{
    m_view->setRowDragging(draggable);
    m_view->setDragEnabled(draggable || m_view->rowMoving());
}

void TOxGrid::setHideFocus(bool hide)
{
    m_hideFocus = hide;
    m_view->viewport()->update();
}

void TOxGrid::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    m_view->viewport()->update();
}

void TOxGrid::setMarkSortedColumn(bool mark)
{
    m_markSorted = mark;
    // Without a sorted column there is nothing to point at, so the arrow stays hidden until
    // sortByColumn() has run.
    m_view->header()->setSortIndicatorShown(mark && m_sortColumn >= 0);
}

void TOxGrid::setRowHeight(int pixels)
{
    m_rowHeight = std::max(0, pixels);
    // With uniform row heights the view measures one row and reuses the result, so a new height
    // needs a fresh layout and not just a repaint.
    m_view->doItemsLayout();
}

void TOxGrid::setGridColour(const QColor& colour)
{
    m_gridColour = colour;
    m_view->viewport()->update();
}

// --- rows -------------------------------------------------------------

int TOxGrid::addRow()
{
    // -1 as the parent makes a top-level row.
    return m_model->addRow(-1);
}

int TOxGrid::addChildRow(int parentRow)
{
    if (!m_model->isValidRow(parentRow))
        return -1;
    const int row = m_model->addRow(parentRow);
    // Matters for the first child: expandRow() on a row without children reaches only the model,
    // and this call then opens the row in the view.
    syncExpansion(parentRow);
    return row;
}

int TOxGrid::insertRow(int beforeRow)
{
    return m_model->insertRowBefore(beforeRow);
}

void TOxGrid::deleteRow(int row)
{
    m_model->deleteRow(row);
}

void TOxGrid::clearRows()
{
    m_model->clearRows();
}

bool TOxGrid::moveRow(int from, int to)
{
    return m_model->moveRow(from, to);
}

void TOxGrid::setRowCount(int count)
{
    // A negative count empties the grid.
    count = std::max(0, count);
    beginUpdate();
    // Works from the end so the remaining rows keep their numbers: going from 5 rows to 3 deletes
    // row 4, then row 3. Missing rows are added at the top level. The surrounding update lets
    // sorting and expansion run once for the whole change.
    while (rowCount() > count)
        deleteRow(rowCount() - 1);
    while (rowCount() < count)
        addRow();
    endUpdate();
}

int TOxGrid::rowCount() const
{
    return m_model->rowTotal();
}

void TOxGrid::beginUpdate()
{
    // Updates can be nested; only the outermost call stops painting. The test has to come before
    // the model counts this update.
    if (!m_model->isUpdating())
        m_view->setUpdatesEnabled(false);
    m_model->beginUpdate();
}

void TOxGrid::endUpdate()
{
    m_model->endUpdate();
    // Painting resumes only when the model reports that no outer update is left, so each
    // beginUpdate() needs its endUpdate(), on early returns too.
    if (!m_model->isUpdating())
        m_view->setUpdatesEnabled(true);
}

bool TOxGrid::isUpdating() const
{
    return m_model->isUpdating();
}

int TOxGrid::parentRow(int row) const
{
    return m_model->parentRow(row);
}

int TOxGrid::childCount(int row) const
{
    return m_model->childCount(row);
}

int TOxGrid::level(int row) const
{
    return m_model->level(row);
}

void TOxGrid::expandRow(int row)
{
    m_model->setExpanded(row, true);
    syncExpansion(row);
}

void TOxGrid::collapseRow(int row)
{
    m_model->setExpanded(row, false);
    syncExpansion(row);
}

bool TOxGrid::isExpanded(int row) const
{
    return m_model->isExpanded(row);
}

void TOxGrid::syncExpansion(int row)
{
    // During an update the view is left alone, since the end of the update syncs every row. A row
    // without children has nothing to open; its state stays in the model until a child is added.
    if (m_model->isUpdating() || m_model->childCount(row) == 0)
        return;
    m_view->setExpanded(m_model->indexOfRow(row, 0), m_model->isExpanded(row));
}

void TOxGrid::syncExpansion()
{
    for (int row = 0; row < rowCount(); ++row)
        syncExpansion(row);
}

void TOxGrid::setRowObject(int row, void* object)
{
    m_model->setRowObject(row, object);
}

void* TOxGrid::rowObject(int row) const
{
    return m_model->rowObject(row);
}

int TOxGrid::findRowByObject(const void* object) const
{
    return m_model->findRowByObject(object);
}

// --- selection --------------------------------------------------------

QModelIndex TOxGrid::indexOf(int column, int row) const
{
    return m_model->indexOfRow(row, column);
}

int TOxGrid::selectedRow() const
{
    // This is the current cell's row, not the set of selected rows: setRowSelected() does not
    // change it, and with several rows selected it still names one. It is -1 without a current
    // cell.
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? m_model->rowOfIndex(current) : -1;
}

int TOxGrid::selectedColumn() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TOxGrid::setSelectedRow(int row)
{
    // Keeps the current column. Without a current cell selectedColumn() is -1, which becomes
    // column 0.
    selectCell(std::max(0, selectedColumn()), row);
}

void TOxGrid::selectCell(const TOxGridColumnKey& key, int row)
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return;
    const QModelIndex index = indexOf(column, row);
    // Replaces the earlier selection, also in multi-select mode; setRowSelected() is the way to
    // add a row to it.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (m_rowSelect)
        flags |= QItemSelectionModel::Rows;
    // Moving the current cell sends cellSelected just as a click does, so a slot that calls
    // selectCell() can trigger itself again.
    m_view->selectionModel()->setCurrentIndex(index, flags);
    m_view->scrollTo(index);
}

bool TOxGrid::isRowSelected(int row) const
{
    if (!m_model->isValidRow(row))
        return false;
    const QModelIndex index = indexOf(0, row);
    const QItemSelectionModel* selection = m_view->selectionModel();
    // index.row() counts among the rows of the same parent and is not the grid's row number, so
    // the parent has to go with it.
    if (selection->isRowSelected(index.row(), index.parent()))
        return true;
    // When single cells are selectable, one selected cell is enough for the row to count as
    // selected.
    for (int column = 0; column < columnCount(); ++column)
        if (selection->isSelected(indexOf(column, row)))
            return true;
    return false;
}

void TOxGrid::setRowSelected(int row, bool selected)
{
    if (!m_model->isValidRow(row))
        return;
    const QItemSelection rowSelection(indexOf(0, row), indexOf(columnCount() - 1, row));
    // Adds or removes just this row and leaves the other selected rows and the current cell as
    // they are. The selection mode limits what the person can select, not this direct call.
    m_view->selectionModel()->select(rowSelection, selected ? QItemSelectionModel::Select
                                                            : QItemSelectionModel::Deselect);
}

QList<int> TOxGrid::selectedRows() const
{
    QList<int> rows;
    // Goes through the rows in order, so the result is ascending and includes selected rows hidden
    // in collapsed branches. The cost grows with rows times columns, and selectedCount() pays it
    // as well.
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows.append(row);
    return rows;
}

int TOxGrid::selectedCount() const
{
    return static_cast<int>(selectedRows().size());
}

void TOxGrid::clearSelection()
{
    // clear() drops the current cell along with the selection, so selectedRow() is -1 afterwards.
    m_view->selectionModel()->clear();
}

void TOxGrid::scrollToRow(int row)
{
    if (m_model->isValidRow(row))
        m_view->scrollTo(indexOf(0, row));
}

int TOxGrid::rowAt(const QPoint& point) const
{
    // The point is relative to the grid; the mapping takes off the header and frame above the
    // cells. Empty space below the last row gives -1.
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFrom(this, point));
    return index.isValid() ? m_model->rowOfIndex(index) : -1;
}

int TOxGrid::columnAt(const QPoint& point) const
{
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFrom(this, point));
    return index.isValid() ? index.column() : -1;
}

// --- cells ------------------------------------------------------------

QVariant TOxGrid::cellValue(const TOxGridColumnKey& column, int row) const
{
    return m_model->value(columnIndex(column), row);
}

void TOxGrid::setCellValue(const TOxGridColumnKey& column, int row, const QVariant& value)
{
    m_model->setValue(columnIndex(column), row, value);
}

QString TOxGrid::cellText(const TOxGridColumnKey& key, int row) const
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return QString();
    const QVariant value = m_model->value(column, row);
    switch (m_model->column(column).kind()) {
    case Kind::Number:
    case Kind::Progress:
        // Gives the bare value with up to 15 significant digits and without the column's format;
        // cellDisplayText() has the formatted one. An empty cell reads as "0", and 1e15 comes out
        // as "1e+15".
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

void TOxGrid::setCellText(const TOxGridColumnKey& key, int row, const QString& text)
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

QString TOxGrid::cellDisplayText(const TOxGridColumnKey& key, int row) const
{
    const int column = columnIndex(key);
    if (column < 0 || !m_model->isValidRow(row))
        return QString();
    return m_model->column(column).displayText(m_model->value(column, row));
}

double TOxGrid::cellNumber(const TOxGridColumnKey& column, int row) const
{
    return cellValue(column, row).toDouble();
}

void TOxGrid::setCellNumber(const TOxGridColumnKey& column, int row, double number)
{
    setCellValue(column, row, number);
}

bool TOxGrid::cellBool(const TOxGridColumnKey& column, int row) const
{
    return cellValue(column, row).toBool();
}

void TOxGrid::setCellBool(const TOxGridColumnKey& column, int row, bool flag)
{
    setCellValue(column, row, flag);
}

int TOxGrid::cellImage(const TOxGridColumnKey& column, int row) const
{
    const QVariant value = cellValue(column, row);
    // An empty cell would convert to 0, which is a usable image index, so it is reported as -1.
    return value.isValid() ? value.toInt() : -1;
}

void TOxGrid::setCellImage(const TOxGridColumnKey& column, int row, int image)
{
    setCellValue(column, row, image);
}

void TOxGrid::setCellPixmap(const TOxGridColumnKey& column, int row, const QPixmap& pixmap)
{
    setCellValue(column, row, pixmap);
}

// --- sorting ----------------------------------------------------------

void TOxGrid::sortByColumn(const TOxGridColumnKey& key, bool ascending)
{
    const int column = columnIndex(key);
    if (column < 0)
        return;
    // Column and direction are kept so that resortIfKept() can repeat the sort after later
    // updates, whether or not the header shows an arrow.
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_model->sortRows(column, ascending);
    QHeaderView* header = m_view->header();
    header->setSortIndicatorShown(m_markSorted);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TOxGrid::headerClicked(int section)
{
    const TOxGridColumn& column = m_model->column(section);
    // Limits only clicks on the header; the program can still sort such a column through
    // sortByColumn().
    if (!column.clickable || column.sortKind == TOxGridColumn::SortKind::None)
        return;
    // A first click on column 2 sorts ascending, a second one descending, and a click on column 0
    // after that starts ascending again.
    const bool ascending = section == m_sortColumn ? !m_sortAscending : true;
    sortByColumn(section, ascending);
}

void TOxGrid::resortIfKept()
{
    // Rows may change places here, so row numbers a caller noted before endUpdate() may stand for
    // other rows afterwards.
    if (m_sortColumn >= 0)
        m_model->sortRows(m_sortColumn, m_sortAscending);
}

// --- editing ----------------------------------------------------------

bool TOxGrid::canEdit(int column, int row) const
{
    if (column < 0 || column >= columnCount() || !m_model->isValidRow(row))
        return false;
    if (!m_model->column(column).editable)
        return false;
    // Asked last, so the hook gets only existing cells of editable columns. Without a hook the
    // edit is allowed. acceptEdit() asks again, so a hook must cope with several calls for one
    // edit.
    return !onBeforeEdit || onBeforeEdit(column, row);
}

bool TOxGrid::acceptEdit(int column, int row, const QString& text)
{
    // Checked again because the rows or the hook's answer may have changed since the editor was
    // opened.
    if (!canEdit(column, row))
        return false;
    // The hook works on a copy and may alter it; the altered text is what gets converted, stored
    // and reported.
    QString accepted = text;
    if (onEditAccept && !onEditAccept(column, row, accepted))
        return false;
    QVariant value;
    // A refusal by the hook or a failed conversion returns before anything is stored or signalled,
    // so the old value stays.
    if (!m_model->column(column).valueFromText(accepted, value))
        return false;
    // Stored before the signals go out, so slots that read the cell already find the new value.
    m_model->setValue(column, row, value);
    Q_EMIT cellEdited(column, row, accepted);
    Q_EMIT afterEdit(column, row);
    return true;
}

void TOxGrid::endEditing()
{
    m_view->finishEditing();
}

bool TOxGrid::isEditing() const
{
    return m_view->isEditing();
}

// --- drag and drop ----------------------------------------------------

QString TOxGrid::rowsMimeType()
{
    return QStringLiteral("application/x-lumora-grid-rows");
}

// The payload is "<grid identity>:<row>,<row>,...". The identity only tells
// drags of this grid from others; it is never used as a pointer.
QMimeData* TOxGrid::rowsMimeData(const QList<int>& rows) const
{
    QByteArray payload = QByteArray::number(reinterpret_cast<quintptr>(this)) + ':';
    // Commas go only between numbers: a grid with identity 1000 and rows 2 and 5 gives "1000:2,5".
    for (int i = 0; i < rows.size(); ++i)
        payload += (i == 0 ? QByteArray() : QByteArray(",")) + QByteArray::number(rows.at(i));
    // Has no parent, so the caller owns it until it is handed on, for instance to a QDrag.
    auto* mime = new QMimeData;
    mime->setData(rowsMimeType(), payload);
    return mime;
}

bool TOxGrid::isOwnDrag(const QMimeData* mime) const
{
    if (mime == nullptr || !mime->hasFormat(rowsMimeType()))
        return false;
    // split() returns at least one part even for an empty payload, so constFirst() has an element
    // to return.
    const QByteArray identity = mime->data(rowsMimeType()).split(':').constFirst();
    return identity == QByteArray::number(reinterpret_cast<quintptr>(this));
}

// Reads the rows from a drag of any grid, so a caller that treats its own rows differently has to
// ask isOwnDrag() first. The numbers belong to the source grid and are not compared with the row
// count here.
QList<int> TOxGrid::draggedRows(const QMimeData* mime)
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
        // Parts that are not numbers and negative ones are skipped: "1000:2,x,-1,5" gives 2 and 5.
        // An empty list after the colon yields one empty part, which fails to convert, so the
        // result is empty.
        if (ok && row >= 0)
            rows.append(row);
    }
    return rows;
}
