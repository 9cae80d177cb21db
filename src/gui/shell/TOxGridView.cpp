/*
 * Turns mouse, drag and paint events of a grid's inner tree view into signals and callbacks that
 * speak in column and row numbers, with -1 for a point outside the cells. Editing and drop
 * decisions are left to the grid: canEdit may veto an editor, and onDragOver judges drags other
 * than the grid's own row moves. A drag starts in startDrag, is judged at each position by
 * acceptsDrop, and is judged again in dropEvent before a signal hands the drop on.
 */
#include "shell/TOxGridView.h"

#include "shell/TOxGrid.h"
#include "shell/TOxGridDelegate.h"
#include "shell/TOxGridModel.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

TOxGridView::TOxGridView(TOxGrid& grid)
    : QTreeView(&grid), m_grid(grid)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

int TOxGridView::rowAtPoint(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? m_grid.model()->rowOfIndex(index) : -1;
}

int TOxGridView::columnAtPoint(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.column() : -1;
}

// The grid's veto comes before the base class can open an editor; an invalid index goes straight
// to the base class.
bool TOxGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && !m_grid.canEdit(index.column(), m_grid.model()->rowOfIndex(index)))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void TOxGridView::finishEditing()
{
    auto* delegate = qobject_cast<TOxGridDelegate*>(itemDelegate());
    QWidget* editor = delegate == nullptr ? nullptr : delegate->openEditor();
    if (editor == nullptr)
        return;
    // Committing has to come first, while the editor still holds the typed value; NoHint keeps
    // another cell from opening.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TOxGridView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    Q_EMIT painted();
}

// The indent before a tree cell takes the cell's colour, so that a coloured
// row (and a coloured selection) spans the whole row.
void TOxGridView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (m_grid.onCellColouring) {
        const bool selected = selectionModel()->isSelected(index);
        const QColor colour = m_grid.onCellColouring(index.column(), m_grid.model()->rowOfIndex(index), selected);
        if (colour.isValid())
            painter->fillRect(rect, colour);
    }
    QTreeView::drawBranches(painter, rect, index);
}

void TOxGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QPoint point = event->position().toPoint();
    Q_EMIT doubleClickedAt(columnAtPoint(point), rowAtPoint(point));
}

void TOxGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    // A left release on the cell's button area is reported as a button click and does not reach
    // the base class.
    if (event->button() == Qt::LeftButton && index.isValid()
        && m_grid.model()->column(index.column()).cellButton
        && TOxGridDelegate::buttonRect(visualRect(index)).contains(point)) {
        event->accept();
        Q_EMIT cellButtonClickedAt(index.column(), m_grid.model()->rowOfIndex(index));
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TOxGridView::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextClickedAt(event->globalPos(), columnAtPoint(event->pos()), rowAtPoint(event->pos()));
    event->accept();
}

// Replaces the base version, which would remove the dragged rows from the model after a move; here
// the rows stay until a receiver of the drop acts.
void TOxGridView::startDrag(Qt::DropActions supportedActions)
{
    if (!m_rowDragging && !m_rowMoving)
        return;
    const QList<int> rows = m_grid.selectedRows();
    if (rows.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(m_grid.rowsMimeData(rows));
    drag->exec(supportedActions & Qt::MoveAction ? Qt::MoveAction : supportedActions);
}

// A drag from a grid names the grid as its source, not the grid's inner view.
QObject* TOxGridView::dragSource(const QDropEvent* event) const
{
    if (m_grid.isOwnDrag(event->mimeData()))
        return &m_grid;
    QObject* source = event->source();
    // The constructor makes the grid the view's parent, so parent() leads from another grid's view
    // to that grid.
    if (qobject_cast<TOxGridView*>(source) != nullptr)
        return source->parent();
    return source;
}

// The check for an empty list also lets dropEvent take the first dragged row without looking
// again.
bool TOxGridView::isOwnRowMove(const QMimeData* mime) const
{
    return m_rowMoving && m_grid.isOwnDrag(mime) && !TOxGrid::draggedRows(mime).isEmpty();
}

bool TOxGridView::acceptsDrop(QDropEvent* event) const
{
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    // A row move needs a row under the pointer, so empty space refuses it. Other drags need
    // onDragOver to be set and to agree.
    if (isOwnRowMove(event->mimeData()))
        return row >= 0;
    return m_grid.onDragOver
           && m_grid.onDragOver(event->mimeData(), dragSource(event), columnAtPoint(point), row);
}

void TOxGridView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is taken in on entry; whether it may drop is decided per position.
    event->acceptProposedAction();
}

void TOxGridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOxGridView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void TOxGridView::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    event->acceptProposedAction();
    if (isOwnRowMove(event->mimeData())) {
        // Just the first dragged row is reported, with the row under the pointer as its target,
        // even when several were selected.
        Q_EMIT rowMoveDropped(TOxGrid::draggedRows(event->mimeData()).constFirst(), row);
        return;
    }
    Q_EMIT droppedAt(event->mimeData(), dragSource(event), columnAtPoint(point), row);
}
