/*
 * Keeps the rows as a tree of owned nodes and translates between three ways of naming one: flat
 * index, node pointer and QModelIndex, whose internal pointer is the node. The flat list is a
 * cache: structural changes invalidate it and the next lookup by flat index rebuilds it. Outside
 * an update bracket each change sends its own Qt notifications and then cellsChanged(); inside one
 * those are held back, because the reset opened by the outermost beginUpdate() covers them all.
 */
#include "grid/GridModel.h"

#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

GridModel::GridModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Row>())
{
}

GridModel::~GridModel() = default;

GridColumn& GridModel::addColumn(GridColumn::Kind kind, const QString& name)
{
    const int position = columnCountTotal();
    if (!isUpdating())
        beginInsertColumns(QModelIndex(), position, position);
    // Existing rows are left alone: their cell vectors may be shorter than the column list, and
    // cellValue() fills the gap. Columns are held by pointer, so the returned reference survives
    // later additions.
    m_columns.push_back(std::make_unique<GridColumn>(kind, name));
    if (!isUpdating())
        endInsertColumns();
    changed();
    return *m_columns.back();
}

int GridModel::columnIndex(const QString& name) const
{
    // A linear search; when two columns share a name, the first one added wins.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

// --- flat index ---------------------------------------------------------

void GridModel::invalidateFlat()
{
    m_flatValid = false;
}

// Numbers a parent before its children and those before its next sibling: for rows A (with child
// A1) and B the indexes are A 0, A1 1, B 2.
void GridModel::collect(Row* row) const
{
    for (auto& child : row->children) {
        child->flatIndex = static_cast<int>(m_flat.size());
        m_flat.push_back(child.get());
        collect(child.get());
    }
}

// Must run before m_flat or any flatIndex is read. After a deletion the old list still holds
// pointers to destroyed rows, and only the flag keeps them from being used.
void GridModel::rebuildFlat() const
{
    if (m_flatValid)
        return;
    m_flat.clear();
    collect(m_root.get());
    m_flatValid = true;
}

int GridModel::rowTotal() const
{
    rebuildFlat();
    return static_cast<int>(m_flat.size());
}

GridModel::Row* GridModel::rowAt(int row) const
{
    // The range check goes through rowTotal(), which rebuilds the list, so the access below sees
    // current pointers.
    if (!isValidRow(row))
        return nullptr;
    return m_flat[static_cast<size_t>(row)];
}

// Searches the siblings one by one, so the cost grows with their number. The row must not be the
// root, which has no parent.
int GridModel::positionInParent(const Row* row) const
{
    const auto& siblings = row->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == row)
            return static_cast<int>(i);
    return -1;
}

// --- rows ---------------------------------------------------------------

int GridModel::addRow(int parentRow)
{
    // Any negative parent means the top level, while an index past the end finds no node and adds
    // nothing.
    Row* parentNode = parentRow < 0 ? m_root.get() : rowAt(parentRow);
    if (parentNode == nullptr)
        return -1;
    return insertChild(parentNode, static_cast<int>(parentNode->children.size()));
}

int GridModel::insertRowBefore(int row)
{
    // One past the last row is accepted and appends at the top level, so inserting before row 0
    // also works in an empty grid.
    if (row == rowTotal())
        return addRow(-1);
    Row* before = rowAt(row);
    if (before == nullptr)
        return -1;
    return insertChild(before->parent, positionInParent(before));
}

int GridModel::insertChild(Row* parentNode, int position)
{
    if (!isUpdating())
        beginInsertRows(indexOfNode(parentNode, 0), position, position);
    auto row = std::make_unique<Row>();
    row->parent = parentNode;
    Row* added = row.get();
    // A row appended at the grid's end keeps the flat index, so that adding
    // many rows does not walk every row for each.
    const bool appendedLast = m_flatValid && parentNode == m_root.get()
        && position == static_cast<int>(parentNode->children.size());
    parentNode->children.insert(parentNode->children.begin() + position, std::move(row));
    if (appendedLast) {
        added->flatIndex = static_cast<int>(m_flat.size());
        m_flat.push_back(added);
    } else {
        // An insertion anywhere else shifts the index of the rows that follow it, so the numbering
        // has to be redone.
        invalidateFlat();
    }
    if (!isUpdating())
        endInsertRows();
    changed();
    // Gives the new row its index before it is returned; after the quick append above the list is
    // normally still valid and this costs nothing.
    rebuildFlat();
    return added->flatIndex;
}

void GridModel::deleteRow(int row)
{
    Row* node = rowAt(row);
    if (node == nullptr)
        return;
    // Parent and position are taken first because the erase destroys the node together with its
    // whole subtree.
    Row* parentNode = node->parent;
    const int position = positionInParent(node);
    if (!isUpdating())
        beginRemoveRows(indexOfNode(parentNode, 0), position, position);
    parentNode->children.erase(parentNode->children.begin() + position);
    invalidateFlat();
    if (!isUpdating())
        endRemoveRows();
    changed();
}

void GridModel::clearRows()
{
    if (!isUpdating())
        beginResetModel();
    m_root->children.clear();
    invalidateFlat();
    if (!isUpdating())
        endResetModel();
    changed();
}

bool GridModel::moveRow(int from, int to)
{
    Row* moving = rowAt(from);
    Row* target = rowAt(to);
    // The target must be a sibling, since the move only reorders one child list. The row's own
    // children travel with it.
    if (moving == nullptr || target == nullptr || moving->parent != target->parent)
        return false;
    if (moving == target)
        return true;
    Row* parentNode = moving->parent;
    const int source = positionInParent(moving);
    const int destination = positionInParent(target);
    if (!isUpdating()) {
        const QModelIndex parentIndex = indexOfNode(parentNode, 0);
        // Qt wants the position, counted before the move, in front of which the row will land.
        // Moving position 1 to 3 therefore passes 4, while moving 3 to 1 passes 1.
        beginMoveRows(parentIndex, source, source, parentIndex,
                      destination > source ? destination + 1 : destination);
    }
    auto& siblings = parentNode->children;
    // Rotating shifts the rows in between by one place: in A B C D, moving 1 to 3 gives A C D B,
    // and moving 3 to 1 gives A D B C.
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

int GridModel::parentRow(int row) const
{
    const Row* node = rowAt(row);
    if (node == nullptr || node->parent == m_root.get())
        return -1;
    // The parent's stored index is current because rowAt() has just refreshed the numbering.
    return node->parent->flatIndex;
}

int GridModel::level(int row) const
{
    int depth = 0;
    // An unknown row also yields 0, so the result alone doesn't prove that the row exists.
    for (const Row* node = rowAt(row); node != nullptr && node->parent != m_root.get(); node = node->parent)
        ++depth;
    return depth;
}

int GridModel::childCount(int row) const
{
    const Row* node = rowAt(row);
    return node == nullptr ? 0 : static_cast<int>(node->children.size());
}

bool GridModel::isExpanded(int row) const
{
    const Row* node = rowAt(row);
    return node != nullptr && node->expanded;
}

// Only records the state: no signal is sent, and the flat numbering doesn't depend on it.
void GridModel::setExpanded(int row, bool expanded)
{
    if (Row* node = rowAt(row))
        node->expanded = expanded;
}

void* GridModel::rowObject(int row) const
{
    const Row* node = rowAt(row);
    return node == nullptr ? nullptr : node->object;
}

// The pointer is merely stored; removing the row does not delete the object.
void GridModel::setRowObject(int row, void* object)
{
    if (Row* node = rowAt(row))
        node->object = object;
}

int GridModel::findRowByObject(const void* object) const
{
    // Null is what rows without an object hold, so searching for it would match the first such
    // row.
    if (object == nullptr)
        return -1;
    rebuildFlat();
    for (const Row* node : m_flat)
        if (node->object == object)
            return node->flatIndex;
    return -1;
}

// --- cells --------------------------------------------------------------

QVariant GridModel::value(int column, int row) const
{
    const Row* node = rowAt(row);
    if (node == nullptr || column < 0 || column >= columnCountTotal())
        return QVariant();
    // The number is computed from the flat index and never read from the cells, so it counts child
    // rows too and follows every move or sort.
    if (m_columns[static_cast<size_t>(column)]->kind() == GridColumn::Kind::Increment)
        return row + 1;
    return cellValue(node, column);
}

// Works on the node instead of a flat index, so sorting can use it while the order is changing.
// The column must be in range. A cell holding an invalid QVariant counts as never written.
QVariant GridModel::cellValue(const Row* node, int column) const
{
    const auto at = static_cast<size_t>(column);
    if (at < node->cells.size() && node->cells[at].isValid())
        return node->cells[at];
    return m_columns[at]->emptyValue();
}

void GridModel::setValue(int column, int row, const QVariant& value)
{
    Row* node = rowAt(row);
    if (node == nullptr || column < 0 || column >= columnCountTotal())
        return;
    const auto at = static_cast<size_t>(column);
    // Grows the row's cells only as far as this column; the cells skipped over stay invalid and
    // read as empty values.
    if (node->cells.size() <= at)
        node->cells.resize(at + 1);
    const GridColumn& target = *m_columns[at];
    // Progress values are converted to a number and clamped on the way in, so text that isn't
    // numeric is treated as 0 before clamping.
    node->cells[at] = target.kind() == GridColumn::Kind::Progress
                          ? QVariant(target.clampProgress(value.toDouble()))
                          : value;
    if (!isUpdating()) {
        const QModelIndex changedIndex = indexOfNode(node, column);
        Q_EMIT dataChanged(changedIndex, changedIndex);
    }
    changed();
}

// Adds header rows and child rows alike, whatever their expanded state; a value that doesn't
// convert to a number counts as 0.
double GridModel::columnSum(int column) const
{
    double sum = 0.0;
    const int total = rowTotal();
    for (int row = 0; row < total; ++row)
        sum += value(column, row).toDouble();
    return sum;
}

// --- update brackets ----------------------------------------------------

void GridModel::beginUpdate()
{
    // Only the outermost call opens the reset; nested calls just raise the depth.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void GridModel::endUpdate()
{
    // A surplus call is ignored, so the depth can't go negative.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // The depth is already 0 here, so slots run by these signals see a model that is no longer
    // updating and may change it normally.
    endResetModel();
    Q_EMIT cellsChanged();
    Q_EMIT updateEnded();
}

void GridModel::changed()
{
    if (!isUpdating())
        Q_EMIT cellsChanged();
}

// --- sorting ------------------------------------------------------------

static double leadingNumber(const QString& text)
{
    // Takes an optional sign, digits and one decimal part, with comma or point, and ignores what
    // follows: "12,5 kg" gives 12.5, while "1.234,5" gives 1.234 and text without a leading number
    // 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    return match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool GridModel::lessThan(const Row* a, const Row* b, int column) const
{
    const GridColumn& key = *m_columns[static_cast<size_t>(column)];
    const QVariant left = cellValue(a, column);
    const QVariant right = cellValue(b, column);
    const bool numericKind = key.kind() == GridColumn::Kind::Number
                             || key.kind() == GridColumn::Kind::Progress
                             || key.kind() == GridColumn::Kind::Image;
    switch (key.sortKind) {
    case GridColumn::SortKind::Numeric:
        if (numericKind)
            return left.toDouble() < right.toDouble();
        // Columns of other kinds may hold text, so their order comes from the number it starts
        // with.
        return leadingNumber(left.toString()) < leadingNumber(right.toString());
    case GridColumn::SortKind::Boolean:
        // True only for false against true, which puts unset cells first in ascending order.
        return !left.toBool() && right.toBool();
    case GridColumn::SortKind::Alphabetic:
    case GridColumn::SortKind::None:
        break;
    }
    // Compares the text as displayed, by the rules of the user's locale; a column with no sort
    // kind is ordered this way as well.
    return QString::localeAwareCompare(key.displayText(left), key.displayText(right)) < 0;
}

void GridModel::sortChildren(Row* row, int column, bool ascending)
{
    auto& children = row->children;
    std::stable_sort(children.begin(), children.end(),
                     [&](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                         // Descending order swaps the arguments instead of negating the result.
                         // Negation would make equal rows each come before the other, which
                         // std::stable_sort forbids, while swapping also keeps equal rows in their
                         // previous sequence.
                         return ascending ? lessThan(a.get(), b.get(), column)
                                          : lessThan(b.get(), a.get(), column);
                     });
    for (auto& child : children)
        sortChildren(child.get(), column, ascending);
}

void GridModel::sortRows(int column, bool ascending)
{
    if (column < 0 || column >= columnCountTotal())
        return;
    rebuildFlat();
    // The pending reset already makes views drop their indexes, so the layout signals and the
    // index remapping below are not needed.
    if (isUpdating()) {
        sortChildren(m_root.get(), column, ascending);
        invalidateFlat();
        return;
    }
    Q_EMIT layoutAboutToBeChanged();
    // Persistent indexes, such as those behind a selection, store a position that sorting makes
    // stale. Their nodes are noted before the sort and turned into new indexes afterwards; both
    // lists must keep the same order, as Qt pairs them entry by entry.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<Row*, int>> nodes;
    nodes.reserve(static_cast<size_t>(before.size()));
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

GridModel::Row* GridModel::nodeOf(const QModelIndex& index) const
{
    // The invalid index stands for the invisible root, as Qt models expect; indexOfNode() does the
    // reverse.
    if (!index.isValid())
        return m_root.get();
    return static_cast<Row*>(index.internalPointer());
}

QModelIndex GridModel::indexOfNode(const Row* row, int column) const
{
    if (row == nullptr || row == m_root.get())
        return QModelIndex();
    // The row of a QModelIndex is the position among siblings, not the flat index: in the tree A
    // (A1), B, row B has index row 1 but flat index 2.
    return createIndex(positionInParent(row), column, const_cast<Row*>(row));
}

QModelIndex GridModel::indexOfRow(int row, int column) const
{
    return indexOfNode(rowAt(row), column);
}

int GridModel::rowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    // Node numbers may be stale after a structural change, so they are refreshed before one is
    // read.
    rebuildFlat();
    return nodeOf(index)->flatIndex;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const
{
    const Row* parentNode = nodeOf(parent);
    if (row < 0 || column < 0 || column >= columnCountTotal()
        || row >= static_cast<int>(parentNode->children.size()))
        return QModelIndex();
    return createIndex(row, column, parentNode->children[static_cast<size_t>(row)].get());
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    // Parents are reported in column 0, matching rowCount(), which gives children to that column
    // only.
    return indexOfNode(nodeOf(child)->parent, 0);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int GridModel::columnCount(const QModelIndex&) const
{
    return columnCountTotal();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = rowOfIndex(index);
    const GridColumn& cellColumn = column(index.column());
    const QVariant stored = value(index.column(), row);
    switch (role) {
    case Qt::DisplayRole:
        // These kinds are drawn as a box or picture, so no text is offered that a view would print
        // beside it.
        if (cellColumn.kind() == GridColumn::Kind::CheckBox
            || cellColumn.kind() == GridColumn::Kind::Image
            || cellColumn.kind() == GridColumn::Kind::Graphic)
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
        if (cellColumn.kind() == GridColumn::Kind::Graphic)
            return stored;
        if (cellColumn.kind() == GridColumn::Kind::Image) {
            const int image = stored.toInt();
            // The stored number picks from the column's image list; one outside it shows no
            // picture.
            if (image >= 0 && image < cellColumn.images.size())
                return cellColumn.images.at(image);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCountTotal())
        return QVariant();
    if (role == Qt::DisplayRole)
        return column(section).caption;
    if (role == Qt::TextAlignmentRole)
        return column(section).alignment.toInt();
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Lets a drop land on the empty area, which Qt reports as the invalid index.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           | Qt::ItemIsDropEnabled;
    const GridColumn& cellColumn = column(index.column());
    const bool textual = cellColumn.kind() == GridColumn::Kind::Text
                         || cellColumn.kind() == GridColumn::Kind::Number
                         || cellColumn.kind() == GridColumn::Kind::ComboBox
                         || cellColumn.kind() == GridColumn::Kind::Tree;
    // Other kinds stay without the flag even in an editable column, so views don't open a text
    // editor on them by themselves.
    if (cellColumn.editable && textual)
        result |= Qt::ItemIsEditable;
    return result;
}
