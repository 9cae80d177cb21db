#pragma once

#include "grid/GridColumn.h"
#include "grid/GridColumnKey.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QModelIndex>
#include <QPixmap>
#include <QWidget>

#include <functional>

class Language;
class QMimeData;
class QPainter;
class GridFooter;
class GridModel;
class GridView;

// The table of every window: typed columns addressed by name or position,
// rows (flat, or header rows with child rows under a tree column), footers
// with captions or live column sums, and the grid's events as signals or, where
// the handler answers something, as std::function hooks.
//
// Rows are addressed by a flat index: depth-first order over all rows,
// collapsed children included. Cell accessors take an unknown column or row
// silently (reads give an empty value). Everything runs on the GUI thread.
class Grid : public QWidget {
    Q_OBJECT

public:
    using Kind = GridColumn::Kind;

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // --- columns --------------------------------------------------------
    // The column is configured through the returned reference; call
    // refreshColumns() after changing a column that is already shown.
    GridColumn& addColumn(Kind kind, const QString& name, const QString& caption = QString(),
                             int width = 80);
    int columnCount() const;
    int columnIndex(const GridColumnKey& column) const;   // -1 when unknown
    GridColumn* findColumn(const GridColumnKey& column);
    void refreshColumns();
    void setColumnVisible(const GridColumnKey& column, bool visible);
    void setColumnWidth(const GridColumnKey& column, int width);
    void setColumnCaption(const GridColumnKey& column, const QString& caption);
    // Widens every column whose header caption would be cut to the
    // caption's width (captions change with the language).
    void widenToCaptions();
    void setFooterCaption(const GridColumnKey& column, const QString& caption);
    void setFooterImage(const GridColumnKey& column, int image);
    // What the footer of a column shows: its caption, or its sum as the
    // column shows numbers.
    QString footerText(const GridColumnKey& column) const;

    // --- options --------------------------------------------------------
    void setShowHeader(bool show);
    void setShowFooter(bool show);
    void setGridLines(bool show);
    bool gridLines() const { return m_gridLines; }
    void setRowSelect(bool wholeRow);
    void setMultiSelect(bool several);
    void setColumnMoving(bool movable);
    void setRowMoving(bool movable);      // dragging a row moves it and emits rowMoved
    void setRowDragging(bool draggable);  // rows can be dragged; a drop is reported, not done
    void setHideFocus(bool hide);
    bool hideFocus() const { return m_hideFocus; }
    void setHideSelection(bool hide);     // the cell colouring hook shows the selection
    bool hideSelection() const { return m_hideSelection; }
    void setRowHeight(int pixels);        // 0: from the font
    int rowHeight() const { return m_rowHeight; }
    QColor gridColour() const { return m_gridColour; }

    // --- rows -----------------------------------------------------------
    int addRow();
    int addChildRow(int parentRow);       // -1 when parentRow does not exist
    int insertRow(int beforeRow);         // -1 when beforeRow does not exist
    void deleteRow(int row);
    void clearRows();
    bool moveRow(int from, int to);       // siblings only
    void setRowCount(int count);          // adds or removes rows at the end
    int rowCount() const;
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    int parentRow(int row) const;
    int childCount(int row) const;
    int level(int row) const;
    void expandRow(int row);
    void collapseRow(int row);
    bool isExpanded(int row) const;

    // The object a caller binds to a row (not owned).
    void setRowObject(int row, void* object);
    void* rowObject(int row) const;
    template <class T> T* rowObjectAs(int row) const { return static_cast<T*>(rowObject(row)); }
    int findRowByObject(const void* object) const;

    // --- selection ------------------------------------------------------
    int selectedRow() const;              // the focused row, -1 without one
    int selectedColumn() const;
    void setSelectedRow(int row);         // selects only this row and scrolls to it
    void selectCell(const GridColumnKey& column, int row);
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    QList<int> selectedRows() const;      // ascending
    int selectedCount() const;
    void clearSelection();
    // Row and column under a point of the grid widget; -1 when none.
    int rowAt(const QPoint& point) const;

    // --- cells ----------------------------------------------------------
    QVariant cellValue(const GridColumnKey& column, int row) const;
    void setCellValue(const GridColumnKey& column, int row, const QVariant& value);
    // The text as stored (numbers without their unit text). Setting a text that
    // does not read as the column's kind leaves the cell as it was.
    QString cellText(const GridColumnKey& column, int row) const;
    void setCellText(const GridColumnKey& column, int row, const QString& text);
    // The text as the cell shows it (numbers formatted, with their unit text).
    QString cellDisplayText(const GridColumnKey& column, int row) const;
    double cellNumber(const GridColumnKey& column, int row) const;
    void setCellNumber(const GridColumnKey& column, int row, double number);
    bool cellBool(const GridColumnKey& column, int row) const;
    void setCellBool(const GridColumnKey& column, int row, bool flag);
    int cellImage(const GridColumnKey& column, int row) const;
    void setCellImage(const GridColumnKey& column, int row, int image);
    void setCellPixmap(const GridColumnKey& column, int row, const QPixmap& pixmap);

    // --- sorting --------------------------------------------------------
    // Sorts now and keeps the column sorted: the rows are sorted again at the
    // end of every beginUpdate()/endUpdate() bracket.
    void sortByColumn(const GridColumnKey& column, bool ascending = true);
    int sortedColumn() const { return m_sortColumn; }
    bool sortedAscending() const { return m_sortAscending; }

    // --- editing --------------------------------------------------------
    // Whether the user may edit the cell now: the column is editable and the
    // before-edit hook, when set, agrees.
    bool canEdit(int column, int row) const;
    enum class EditResult { Stored, NotEditable, NotANumber, NotWhole, Refused, RefusedWithReason };
    // The chain of a user's edit: before edit; a number column reads the
    // text with a decimal comma or point (a column without decimals takes
    // whole numbers only) and passes it on in the plain form ("75.5");
    // accept (may refuse or change the text); the text must read as the
    // column's kind; store, cellEdited, afterEdit.
    EditResult tryEdit(int column, int row, const QString& text);
    // Whether tryEdit stored the value.
    bool acceptEdit(int column, int row, const QString& text);
    // Tells the user in a message box why the typed text was refused.
    void tellRefusal(EditResult result, const QString& typed);
    // Called by an accept hook that refuses: the grid's message then gives
    // this reason in place of its general one.
    void refuseWith(const QString& reason) { m_refusalReason = reason; }
    // The texts and title of the grid's messages (the language must outlive
    // the grid); until set, the built-in English texts.
    void setMessageTexts(const Language& language, const QString& title);
    void endEditing();
    bool isEditing() const;

    // --- hooks (set by the window; unset hooks change nothing) ----------
    std::function<bool(int column, int row)> onBeforeEdit;
    std::function<bool(int column, int row, QString& value)> onEditAccept;
    // Background of a cell; an invalid colour leaves the default.
    std::function<QColor(int column, int row, bool selected)> onCellColouring;
    std::function<void(int column, int row, bool selected, QFont& font, QColor& textColour)> onCellFormatting;
    // Drawn over the cell after the grid drew it.
    std::function<void(QPainter& painter, const QRect& rect, int column, int row)> onDrawCell;
    // A drag came in (source: the dragging widget, or null): the place to
    // read what it carries once, as onDragOver is asked at every position.
    std::function<void(const QMimeData* mime, QObject* source)> onDragEnter;
    // Whether a drag may drop here (source: the dragging widget, or null).
    std::function<bool(const QMimeData* mime, QObject* source, int column, int row)> onDragOver;

    // The data of a drag of rows out of this grid, and what other grids and
    // windows read of it: the rows (empty for any other drag) and whether the
    // drag started in this grid.
    QMimeData* rowsMimeData(const QList<int>& rows) const;
    static QList<int> draggedRows(const QMimeData* mime);
    bool isOwnDrag(const QMimeData* mime) const;
    static QString rowsMimeType();

    GridView* view() const { return m_view; }
    GridModel* model() const { return m_model; }

Q_SIGNALS:
    void cellSelected(int column, int row);
    void cellDoubleClicked(int column, int row);   // -1, -1 off the rows
    void cellEdited(int column, int row, const QString& value);
    void afterEdit(int column, int row);
    void dropped(const QMimeData* mime, QObject* source, int column, int row);
    void rowMoved(int from, int to);
    void contextPopup(const QPoint& globalPosition, int column, int row);
    void cellButtonClicked(int column, int row);   // the button of a column with cellButton
    void postDraw();

private:
    void applyColumn(int column);
    void applySelectionMode();
    void syncExpansion();
    void syncExpansion(int row);
    void headerClicked(int section);
    void resortIfKept();
    QModelIndex indexOf(int column, int row) const;

    GridModel* m_model;
    GridView* m_view;
    GridFooter* m_footer;
    bool m_gridLines = true;
    bool m_rowSelect = false;
    bool m_multiSelect = false;
    bool m_hideFocus = false;
    bool m_hideSelection = false;
    bool m_markSorted = true;
    int m_rowHeight = 0;
    QColor m_gridColour;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    const Language* m_language = nullptr;
    QString m_messageTitle;
    QString m_refusalReason;
};
