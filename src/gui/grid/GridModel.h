#pragma once

#include "grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QVariant>

#include <memory>
#include <vector>

// The rows and columns of a Grid as a Qt item model. Rows form a tree
// (header rows with child rows) but are addressed, like the grid's callers
// address them, by one flat index: the position in depth-first order, which
// is the order in which the rows are shown when all of them are expanded.
// Between beginUpdate() and the matching endUpdate() changes are collected
// and the views get one model reset at the end.
class GridModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, FlatRowRole };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Columns.
    GridColumn& addColumn(GridColumn::Kind kind, const QString& name);
    int columnCountTotal() const { return static_cast<int>(m_columns.size()); }
    GridColumn& column(int index) { return *m_columns.at(static_cast<size_t>(index)); }
    const GridColumn& column(int index) const { return *m_columns.at(static_cast<size_t>(index)); }
    int columnIndex(const QString& name) const;   // -1 when unknown

    // Rows by flat index.
    int rowTotal() const;
    int addRow(int parentRow = -1);                // appended as last child; returns its index
    int insertRowBefore(int row);                  // a sibling before row; returns its index
    void deleteRow(int row);                       // with its children
    void clearRows();
    bool moveRow(int from, int to);                // between siblings of one parent
    int parentRow(int row) const;                  // -1 for top-level rows
    int level(int row) const;                      // 0 for top-level rows
    int childCount(int row) const;
    bool isExpanded(int row) const;
    void setExpanded(int row, bool expanded);
    void* rowObject(int row) const;
    void setRowObject(int row, void* object);
    int findRowByObject(const void* object) const; // -1 when no row holds it
    bool isValidRow(int row) const { return row >= 0 && row < rowTotal(); }

    // Cells; a cell never written holds its column's empty value.
    QVariant value(int column, int row) const;
    void setValue(int column, int row, const QVariant& value);
    double columnSum(int column) const;

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // Orders the rows (children within their parent) by a column; stable.
    void sortRows(int column, bool ascending);

    QModelIndex indexOfRow(int row, int column) const;
    int rowOfIndex(const QModelIndex& index) const;   // -1 for an invalid index

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void cellsChanged();      // any value, row or column change (footers follow it)
    void updateEnded();       // the outermost endUpdate() reset the views

private:
    struct Row {
        Row* parent = nullptr;
        std::vector<std::unique_ptr<Row>> children;
        std::vector<QVariant> cells;
        bool expanded = true;
        void* object = nullptr;
        int flatIndex = -1;
    };

    Row* rowAt(int row) const;
    QVariant cellValue(const Row* node, int column) const;
    Row* nodeOf(const QModelIndex& index) const;
    int positionInParent(const Row* row) const;
    // Inserts an empty row at `position` among parentNode's children;
    // returns its flat index.
    int insertChild(Row* parentNode, int position);
    QModelIndex indexOfNode(const Row* row, int column) const;
    void invalidateFlat();
    void rebuildFlat() const;
    void collect(Row* row) const;
    void sortChildren(Row* row, int column, bool ascending);
    bool lessThan(const Row* a, const Row* b, int column) const;
    void changed();

    std::vector<std::unique_ptr<GridColumn>> m_columns;
    std::unique_ptr<Row> m_root;
    mutable std::vector<Row*> m_flat;
    mutable bool m_flatValid = true;
    int m_updateDepth = 0;
};
