#pragma once

#include <QPointer>
#include <QTreeView>

class Grid;

// The item view inside a Grid: asks the grid before an edit starts,
// reports each repaint, drags rows, and passes drops, double clicks and
// context clicks to the grid by flat row and column.
class GridView : public QTreeView {
    Q_OBJECT

public:
    explicit GridView(Grid& grid);

    void setRowDragging(bool enabled) { m_rowDragging = enabled; }
    void setRowMoving(bool enabled) { m_rowMoving = enabled; }
    bool rowDragging() const { return m_rowDragging; }
    bool rowMoving() const { return m_rowMoving; }
    bool isEditing() const { return state() == EditingState; }
    // Commits and closes the open editor, if any; text the grid refuses is
    // dropped without a word (the program ends the edit, not the person).
    void finishEditing();

Q_SIGNALS:
    void painted();
    void doubleClickedAt(int column, int row);
    void contextClickedAt(const QPoint& globalPosition, int column, int row);
    void droppedAt(const QMimeData* mime, QObject* source, int column, int row);
    void rowMoveDropped(int from, int to);
    void cellButtonClickedAt(int column, int row);

protected Q_SLOTS:
    // An edit the grid refuses keeps its editor open with the typed text
    // and tells the person why, once the event that ended the edit is done.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int rowAtPoint(const QPoint& point) const;
    int columnAtPoint(const QPoint& point) const;
    bool acceptsDrop(QDropEvent* event) const;
    bool isOwnRowMove(const QMimeData* mime) const;
    QObject* dragSource(const QDropEvent* event) const;
    void tellRefusal(int result, const QString& typed);

    Grid& m_grid;
    bool m_rowDragging = false;
    bool m_rowMoving = false;
    // The editor kept open after a refused edit, while the message about
    // it is pending or shown.
    QPointer<QWidget> m_keptEditor;
    bool m_telling = false;
    bool m_committing = false;
};
