/*
 * Holds a grid's cells as a tree of rows and serves them to Qt views, while callers address rows
 * by one flat number counted depth first through the tree. The flat numbers are a cache:
 * structural changes mark it stale and the next lookup rebuilds it, so a flat number stays good
 * only until rows are added, removed, moved or sorted. Changes outside an update bracket announce
 * themselves with the matching begin and end signals; between beginUpdate and endUpdate they stay
 * silent under one model reset. Model indexes carry a pointer to the row node, which survives
 * moving and sorting but not deletion.
 */
#include "shell/TOxGridModel.h"

#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

TOxGridModel::TOxGridModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Row>())
{
}

TOxGridModel::~TOxGridModel() = default;

// The new column goes last and existing rows are left alone: their cell lists may be shorter than
// the column count, and cellValue fills the gap with the column's empty value.
TOxGridColumn& TOxGridModel::addColumn(TOxGridColumn::Kind kind, const QString& name)
{
    const int position = columnCountTotal();
    if (!isUpdating())
        beginInsertColumns(QModelIndex(), position, position);
    m_columns.push_back(std::make_unique<TOxGridColumn>(kind, name));
    if (!isUpdating())
        endInsertColumns();
    changed();
    return *m_columns.back();
}

int TOxGridModel::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

int TOxGridModel::treeColumn() const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->kind() == TOxGridColumn::Kind::Tree)
            return static_cast<int>(i);
    return -1;
}

// --- flat index ---------------------------------------------------------

void TOxGridModel::invalidateFlat()
{
    // m_flat keeps its old pointers, perhaps to deleted rows, until the next rebuildFlat, so
    // nothing may read it directly before that call.
    m_flatValid = false;
}

// Numbers each row before its children, so a subtree fills one unbroken run. With A holding B and
// C, followed by D, the numbers are A 0, B 1, C 2, D 3.
void TOxGridModel::collect(Row* row) const
{
    for (auto& child : row->children) {
        child->flatIndex = static_cast<int>(m_flat.size());
        m_flat.push_back(child.get());
        collect(child.get());
    }
}

void TOxGridModel::rebuildFlat() const
{
    if (m_flatValid)
        return;
    m_flat.clear();
    collect(m_root.get());
    m_flatValid = true;
}

int TOxGridModel::rowTotal() const
{
    rebuildFlat();
    return static_cast<int>(m_flat.size());
}

TOxGridModel::Row* TOxGridModel::rowAt(int row) const
{
    if (!isValidRow(row))
        return nullptr;
    return m_flat[static_cast<size_t>(row)];
}

int TOxGridModel::positionInParent(const Row* row) const
{
    const auto& siblings = row->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == row)
            return static_cast<int>(i);
    return -1;
}

int TOxGridModel::lastDescendantIndex(const Row* row) const
{
    while (!row->children.empty())
        row = row->children.back().get();
    rebuildFlat();
    return row->flatIndex;
}

// --- rows ---------------------------------------------------------------

int TOxGridModel::addRow(int parentRow)
{
    Row* parentNode = parentRow < 0 ? m_root.get() : rowAt(parentRow);
    if (parentNode == nullptr)
        return -1;
    return insertChild(parentNode, static_cast<int>(parentNode->children.size()));
}

int TOxGridModel::insertRowBefore(int row)
{
    // The number one past the end is accepted and appends at top level, so inserting before row 0
    // works on an empty grid.
    if (row == rowTotal())
        return addRow(-1);
    Row* before = rowAt(row);
    if (before == nullptr)
        return -1;
    return insertChild(before->parent, positionInParent(before));
}

int TOxGridModel::insertChild(Row* parentNode, int position)
{
    if (!isUpdating())
        beginInsertRows(indexOfNode(parentNode, 0), position, position);
    auto row = std::make_unique<Row>();
    row->parent = parentNode;
    Row* added = row.get();
    parentNode->children.insert(parentNode->children.begin() + position, std::move(row));
    // Marked stale before endInsertRows, because views called back from there may ask for flat
    // numbers at once.
    invalidateFlat();
    if (!isUpdating())
        endInsertRows();
    changed();
    // The new number is known only after recounting: appended under row 2 that already has three
    // descendants, the row becomes 6.
    rebuildFlat();
    return added->flatIndex;
}

void TOxGridModel::deleteRow(int row)
{
    Row* node = rowAt(row);
    if (node == nullptr)
        return;
    Row* parentNode = node->parent;
    const int position = positionInParent(node);
    if (!isUpdating())
        beginRemoveRows(indexOfNode(parentNode, 0), position, position);
    // Erasing the owning pointer destroys the row and its whole subtree, so pointers and plain
    // model indexes to any of them are dead from here.
    parentNode->children.erase(parentNode->children.begin() + position);
    invalidateFlat();
    if (!isUpdating())
        endRemoveRows();
    changed();
}

void TOxGridModel::clearRows()
{
    if (!isUpdating())
        beginResetModel();
    m_root->children.clear();
    invalidateFlat();
    if (!isUpdating())
        endResetModel();
    changed();
}

// Moves a row with its subtree to the place of a sibling; rows with different parents are refused.
// The rows in between shift by one towards the gap.
bool TOxGridModel::moveRow(int from, int to)
{
    Row* moving = rowAt(from);
    Row* target = rowAt(to);
    if (moving == nullptr || target == nullptr || moving->parent != target->parent)
        return false;
    if (moving == target)
        return true;
    Row* parentNode = moving->parent;
    const int source = positionInParent(moving);
    const int destination = positionInParent(target);
    if (!isUpdating()) {
        const QModelIndex parentIndex = indexOfNode(parentNode, 0);
        // Qt wants the position before which the row lands, counted before the move. Taking child
        // 1 to place 3 therefore passes 4, while taking 3 to place 1 passes 1.
        beginMoveRows(parentIndex, source, source, parentIndex,
                      destination > source ? destination + 1 : destination);
    }
    auto& siblings = parentNode->children;
    // Rotation shifts the owning pointers without touching the rows. With A B C D, moving 1 to 3
    // gives A C D B and moving 3 to 1 gives A D B C.
    if (destination > source)
        std::rotate(siblings.begin() + source, siblings.begin() + source + 1,
                    siblings.begin() + destination + 1);
    else
        std::rotate(siblings.begin() + destination, siblings.begin() + source,
                    siblings.begin() + source + 1);
    invalidateFlat();
    if (!isUpdating())
        endMoveRows();
    changed();
    return true;
}

int TOxGridModel::parentRow(int row) const
{
    const Row* node = rowAt(row);
    if (node == nullptr || node->parent == m_root.get())
        return -1;
    return node->parent->flatIndex;
}

int TOxGridModel::level(int row) const
{
    int depth = 0;
    for (const Row* node = rowAt(row); node != nullptr && node->parent != m_root.get(); node = node->parent)
        ++depth;
    return depth;
}

int TOxGridModel::childCount(int row) const
{
    const Row* node = rowAt(row);
    return node == nullptr ? 0 : static_cast<int>(node->children.size());
}

bool TOxGridModel::isExpanded(int row) const
{
    const Row* node = rowAt(row);
    return node != nullptr && node->expanded;
}

void TOxGridModel::setExpanded(int row, bool expanded)
{
    if (Row* node = rowAt(row))
        node->expanded = expanded;
}

void* TOxGridModel::rowObject(int row) const
{
    const Row* node = rowAt(row);
    return node == nullptr ? nullptr : node->object;
}

void TOxGridModel::setRowObject(int row, void* object)
{
    if (Row* node = rowAt(row))
        node->object = object;
}

int TOxGridModel::findRowByObject(const void* object) const
{
    if (object == nullptr)
        return -1;
    rebuildFlat();
    for (const Row* node : m_flat)
        if (node->object == object)
            return node->flatIndex;
    return -1;
}

// --- cells --------------------------------------------------------------

QVariant TOxGridModel::value(int column, int row) const
{
    const Row* node = rowAt(row);
    if (node == nullptr || column < 0 || column >= columnCountTotal())
        return QVariant();
    // Increment cells are computed from the flat number: row 0 gives 1, and counting runs on
    // through nested rows.
    if (m_columns[static_cast<size_t>(column)]->kind() == TOxGridColumn::Kind::Increment)
        return row + 1;
    return cellValue(node, column);
}

// Takes a column already checked by the caller. A cell past the end of the row's list or holding
// an invalid QVariant reads as the column's empty value, so storing an invalid QVariant clears a
// cell outside Progress columns.
QVariant TOxGridModel::cellValue(const Row* node, int column) const
{
    const auto at = static_cast<size_t>(column);
    if (at < node->cells.size() && node->cells[at].isValid())
        return node->cells[at];
    return m_columns[at]->emptyValue();
}

void TOxGridModel::setValue(int column, int row, const QVariant& value)
{
    Row* node = rowAt(row);
    if (node == nullptr || column < 0 || column >= columnCountTotal())
        return;
    const auto at = static_cast<size_t>(column);
    if (node->cells.size() <= at)
        node->cells.resize(at + 1);
    const TOxGridColumn& target = *m_columns[at];
    node->cells[at] = target.kind() == TOxGridColumn::Kind::Progress
                          ? QVariant(target.clampProgress(value.toDouble()))
                          : value;
    if (!isUpdating()) {
        const QModelIndex changedIndex = indexOfNode(node, column);
        Q_EMIT dataChanged(changedIndex, changedIndex);
    }
    changed();
}

// Sums over rows at every level, collapsed ones included. Values that do not convert to a number
// add 0, and a column out of range gives 0.
double TOxGridModel::columnSum(int column) const
{
    double sum = 0.0;
    const int total = rowTotal();
    for (int row = 0; row < total; ++row)
        sum += value(column, row).toDouble();
    return sum;
}

// --- update brackets ----------------------------------------------------

void TOxGridModel::beginUpdate()
{
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void TOxGridModel::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // The depth is already zero here, so slots run by these signals see a finished update;
    // cellsChanged makes up for those held back inside the bracket.
    endResetModel();
    Q_EMIT cellsChanged();
    Q_EMIT updateEnded();
}

void TOxGridModel::changed()
{
    if (!isUpdating())
        Q_EMIT cellsChanged();
}

// --- sorting ------------------------------------------------------------

static double leadingNumber(const QString& text)
{
    // Leading blanks are skipped, and a comma or point counts as the decimal sign: "12,5 kg" gives
    // 12.5. Text that does not start with a number gives 0.0 and sorts among the zeros.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    return match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool TOxGridModel::lessThan(const Row* a, const Row* b, int column) const
{
    const TOxGridColumn& key = *m_columns[static_cast<size_t>(column)];
    const QVariant left = cellValue(a, column);
    const QVariant right = cellValue(b, column);
    const bool numericKind = key.kind() == TOxGridColumn::Kind::Number
                             || key.kind() == TOxGridColumn::Kind::Progress
                             || key.kind() == TOxGridColumn::Kind::Image;
    switch (key.sortKind) {
    case TOxGridColumn::SortKind::Numeric:
        if (numericKind)
            return left.toDouble() < right.toDouble();
        return leadingNumber(left.toString()) < leadingNumber(right.toString());
    case TOxGridColumn::SortKind::Boolean:
        return !left.toBool() && right.toBool();
    case TOxGridColumn::SortKind::Alphabetic:
    case TOxGridColumn::SortKind::None:
        break;
    }
    // Compares what the user sees rather than the stored value, by the rules of the locale.
    // SortKind::None ends here too.
    return QString::localeAwareCompare(key.displayText(left), key.displayText(right)) < 0;
}

void TOxGridModel::sortChildren(Row* row, int column, bool ascending)
{
    auto& children = row->children;
    // Equal rows keep their order. Descending swaps the operands instead of negating the result,
    // since a negated less-than would call equal rows less than each other, which std::stable_sort
    // does not allow.
    std::stable_sort(children.begin(), children.end(),
                     [&](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                         return ascending ? lessThan(a.get(), b.get(), column)
                                          : lessThan(b.get(), a.get(), column);
                     });
    for (auto& child : children)
        sortChildren(child.get(), column, ascending);
}

void TOxGridModel::sortRows(int column, bool ascending)
{
    if (column < 0 || column >= columnCountTotal())
        return;
    rebuildFlat();
    // The open reset already covers the views, so the layout signals and the index remapping are
    // left out.
    if (isUpdating()) {
        sortChildren(m_root.get(), column, ascending);
        invalidateFlat();
        return;
    }
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<Row*, int>> nodes;
    nodes.reserve(static_cast<size_t>(before.size()));
    // Persistent indexes keep a row position that sorting makes wrong. The nodes stay put in
    // memory, as only their owning pointers are reordered, so they are noted now and turned back
    // into indexes afterwards.
    for (const QModelIndex& index : before)
        nodes.emplace_back(nodeOf(index), index.column());
    sortChildren(m_root.get(), column, ascending);
    invalidateFlat();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [node, nodeColumn] : nodes)
        after.append(indexOfNode(node, nodeColumn));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
    changed();
}

// --- Qt model interface -------------------------------------------------

TOxGridModel::Row* TOxGridModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the hidden root. A valid one must come from this model, since
    // its pointer is taken as a Row.
    if (!index.isValid())
        return m_root.get();
    return static_cast<Row*>(index.internalPointer());
}

QModelIndex TOxGridModel::indexOfNode(const Row* row, int column) const
{
    if (row == nullptr || row == m_root.get())
        return QModelIndex();
    return createIndex(positionInParent(row), column, const_cast<Row*>(row));
}

QModelIndex TOxGridModel::indexOfRow(int row, int column) const
{
    return indexOfNode(rowAt(row), column);
}

int TOxGridModel::rowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    rebuildFlat();
    return nodeOf(index)->flatIndex;
}

QModelIndex TOxGridModel::index(int row, int column, const QModelIndex& parent) const
{
    const Row* parentNode = nodeOf(parent);
    if (row < 0 || column < 0 || column >= columnCountTotal()
        || row >= static_cast<int>(parentNode->children.size()))
        return QModelIndex();
    return createIndex(row, column, parentNode->children[static_cast<size_t>(row)].get());
}

QModelIndex TOxGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    // Parents are given in column 0, the one column rowCount reports children for; a top-level
    // row's parent is the root and becomes an invalid index.
    return indexOfNode(nodeOf(child)->parent, 0);
}

int TOxGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int TOxGridModel::columnCount(const QModelIndex&) const
{
    return columnCountTotal();
}

QVariant TOxGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = rowOfIndex(index);
    const TOxGridColumn& cellColumn = column(index.column());
    const QVariant stored = value(index.column(), row);
    switch (role) {
    case Qt::DisplayRole:
        if (cellColumn.kind() == TOxGridColumn::Kind::CheckBox
            || cellColumn.kind() == TOxGridColumn::Kind::Image
            || cellColumn.kind() == TOxGridColumn::Kind::Graphic)
            return QVariant();
        return cellColumn.displayText(stored);
    case Qt::EditRole:
    case ValueRole:
        return stored;
    case FlatRowRole:
        return row;
    case Qt::TextAlignmentRole:
        return cellColumn.alignment.toInt();
    case Qt::DecorationRole:
        if (cellColumn.kind() == TOxGridColumn::Kind::Graphic)
            return stored;
        // The cell holds a position in the column's image list; a value such as -1 or one past the
        // last image leaves the cell without a picture.
        if (cellColumn.kind() == TOxGridColumn::Kind::Image) {
            const int image = stored.toInt();
            if (image >= 0 && image < cellColumn.images.size())
                return cellColumn.images.at(image);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TOxGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCountTotal())
        return QVariant();
    if (role == Qt::DisplayRole)
        return column(section).caption;
    if (role == Qt::TextAlignmentRole)
        return column(section).alignment.toInt();
    return QVariant();
}

Qt::ItemFlags TOxGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           | Qt::ItemIsDropEnabled;
    const TOxGridColumn& cellColumn = column(index.column());
    const bool textual = cellColumn.kind() == TOxGridColumn::Kind::Text
                         || cellColumn.kind() == TOxGridColumn::Kind::Number
                         || cellColumn.kind() == TOxGridColumn::Kind::ComboBox
                         || cellColumn.kind() == TOxGridColumn::Kind::Tree;
    // Editing needs both the column's switch and a kind edited as text; CheckBox, Progress or
    // Image cells do not get the flag even when the column is editable.
    if (cellColumn.editable && textual)
        result |= Qt::ItemIsEditable;
    return result;
}
