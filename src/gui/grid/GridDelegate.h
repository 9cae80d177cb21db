#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class Grid;
class GridColumn;

// Paints and edits the cells of a Grid by their column's kind, applying
// the grid's colouring, formatting and drawing hooks. Edits end in
// Grid::acceptEdit, never in the model directly.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(Grid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Where a cell of a column with cellButton draws its button.
    static QRect buttonRect(const QRect& cell);
    // The editor open right now, or null, and the cell it edits.
    QWidget* openEditor() const { return m_openEditor; }
    QModelIndex openIndex() const { return m_openIndex; }
    // What the person has typed or chosen in an editor of this delegate.
    static QString editorText(const QWidget* editor);
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintBackground(QPainter& painter, const QRect& rect, const QColor& colour) const;
    void paintText(QPainter& painter, const QRect& rect, const GridColumn& column,
                   const QString& text, const QFont& font, const QColor& colour) const;
    void paintCheckBox(QPainter& painter, const QStyleOptionViewItem& option, bool checked) const;
    void paintProgress(QPainter& painter, const QRect& rect, const GridColumn& column,
                       double value, const QFont& font, const QColor& textColour) const;
    void paintPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap) const;
    void paintGridLines(QPainter& painter, const QRect& rect) const;
    void paintButton(QPainter& painter, const QRect& cell) const;
    QWidget* newEditor(QWidget* parent, const QModelIndex& index) const;
    bool toggleCheckBox(const QModelIndex& index) const;

    Grid& m_grid;
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};
