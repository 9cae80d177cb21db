#include "grid/GridView.h"

#include "grid/Grid.h"
#include "grid/GridDelegate.h"
#include "grid/GridModel.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

GridView::GridView(Grid& grid)
    : QTreeView(&grid), m_grid(grid)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

int GridView::rowAtPoint(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? m_grid.model()->rowOfIndex(index) : -1;
}

int GridView::columnAtPoint(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.column() : -1;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && !m_grid.canEdit(index.column(), m_grid.model()->rowOfIndex(index)))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void GridView::finishEditing()
{
    auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
    QWidget* editor = delegate == nullptr ? nullptr : delegate->openEditor();
    if (editor == nullptr)
        return;
    const QModelIndex index = delegate->openIndex();
    if (index.isValid()) {
        m_keptEditor = editor;
        m_committing = true;
        m_grid.tryEdit(index.column(), m_grid.model()->rowOfIndex(index), GridDelegate::editorText(editor));
        m_committing = false;
    }
    m_keptEditor = nullptr;
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::commitData(QWidget* editor)
{
    auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
    if (delegate == nullptr || editor != delegate->openEditor()) {
        QTreeView::commitData(editor);
        return;
    }
    // The focus leaving for a message box commits again: nothing new. The
    // box may be the grid's own, or one that an accept check shows while
    // the first commit is still running.
    if ((m_telling && editor == m_keptEditor) || m_committing)
        return;
    const QModelIndex index = delegate->openIndex();
    if (!index.isValid())
        return;
    const QString typed = GridDelegate::editorText(editor);
    // Kept while the edit runs: a message box shown by an accept check takes
    // the focus, and the close that follows must not delete the editor whose
    // commit is still on the stack.
    m_keptEditor = editor;
    m_committing = true;
    const Grid::EditResult result = m_grid.tryEdit(index.column(), m_grid.model()->rowOfIndex(index), typed);
    m_committing = false;
    if (result == Grid::EditResult::Stored || result == Grid::EditResult::NotEditable) {
        m_keptEditor = nullptr;
        return;
    }
    m_telling = true;
    QMetaObject::invokeMethod(this, [this, result, typed] { tellRefusal(static_cast<int>(result), typed); },
                              Qt::QueuedConnection);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_keptEditor && hint != QAbstractItemDelegate::RevertModelCache)
        return;
    if (editor == m_keptEditor)
        m_keptEditor = nullptr;
    QTreeView::closeEditor(editor, hint);
}

// After the message the kept editor's cell is the current one again (a
// click elsewhere moved it) and the editor has the focus, its text as typed.
void GridView::tellRefusal(int result, const QString& typed)
{
    m_grid.tellRefusal(static_cast<Grid::EditResult>(result), typed);
    m_telling = false;
    if (m_keptEditor.isNull())
        return;
    auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
    const QModelIndex index = delegate == nullptr ? QModelIndex() : delegate->openIndex();
    if (index.isValid() && currentIndex() != index)
        m_grid.selectCell(index.column(), m_grid.model()->rowOfIndex(index));
    m_keptEditor->window()->activateWindow();
    m_keptEditor->setFocus(Qt::OtherFocusReason);
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    Q_EMIT painted();
}

// The indent before a tree cell takes the cell's colour, so that a coloured
// row (and a coloured selection) spans the whole row.
void GridView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (m_grid.onCellColouring) {
        const bool selected = selectionModel()->isSelected(index);
        const QColor colour = m_grid.onCellColouring(index.column(), m_grid.model()->rowOfIndex(index), selected);
        if (colour.isValid())
            painter->fillRect(rect, colour);
    }
    QTreeView::drawBranches(painter, rect, index);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QPoint point = event->position().toPoint();
    Q_EMIT doubleClickedAt(columnAtPoint(point), rowAtPoint(point));
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (event->button() == Qt::LeftButton && index.isValid()
        && m_grid.model()->column(index.column()).cellButton
        && GridDelegate::buttonRect(visualRect(index)).contains(point)) {
        event->accept();
        Q_EMIT cellButtonClickedAt(index.column(), m_grid.model()->rowOfIndex(index));
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextClickedAt(event->globalPos(), columnAtPoint(event->pos()), rowAtPoint(event->pos()));
    event->accept();
}

void GridView::startDrag(Qt::DropActions supportedActions)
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
QObject* GridView::dragSource(const QDropEvent* event) const
{
    if (m_grid.isOwnDrag(event->mimeData()))
        return &m_grid;
    QObject* source = event->source();
    if (qobject_cast<GridView*>(source) != nullptr)
        return source->parent();
    return source;
}

bool GridView::isOwnRowMove(const QMimeData* mime) const
{
    return m_rowMoving && m_grid.isOwnDrag(mime) && !Grid::draggedRows(mime).isEmpty();
}

bool GridView::acceptsDrop(QDropEvent* event) const
{
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    if (isOwnRowMove(event->mimeData()))
        return row >= 0;
    return m_grid.onDragOver
           && m_grid.onDragOver(event->mimeData(), dragSource(event), columnAtPoint(point), row);
}

void GridView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is taken in on entry; whether it may drop is decided per position.
    if (m_grid.onDragEnter)
        m_grid.onDragEnter(event->mimeData(), dragSource(event));
    event->acceptProposedAction();
}

void GridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void GridView::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    event->acceptProposedAction();
    if (isOwnRowMove(event->mimeData())) {
        Q_EMIT rowMoveDropped(Grid::draggedRows(event->mimeData()).constFirst(), row);
        return;
    }
    Q_EMIT droppedAt(event->mimeData(), dragSource(event), columnAtPoint(point), row);
}
