/*
 * Checks the Grid widget through its own calls, its model and view, and simulated mouse and
 * keyboard input. Each test builds its own Grid, adds columns before rows, and compares stored
 * text, display text, row order, selection or signals, so no state passes between tests. Rows are
 * addressed by their flat position, which shifts when rows above are inserted, deleted, moved or
 * sorted. Tests that click or type show the grid first, because the view needs a layout for its
 * cell rectangles.
 */
#include "GuiTestMain.h"

#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

using Kind = Grid::Kind;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Centre of a cell in the view's viewport, for mouse clicks.
QPoint cellCentre(const Grid& grid, int column, int row)
{
    // visualRect is empty for a row hidden under a collapsed one, so the cell must be on show
    // before its centre can serve as a click position.
    return grid.view()->visualRect(grid.model()->indexOfRow(row, column)).center();
}

} // namespace

class tst_Grid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsHoldTheirColumnsKind_data();
    void cellsHoldTheirColumnsKind();
    void textThatDoesNotReadKeepsTheCell();
    void unknownColumnsAndRowsAreHarmless();
    void childRowsFollowTheirHeaderRow();
    void collapsedHeaderRowHidesItsChildren();
    void deleteAndInsertKeepTheOrder();
    void footerSumFollowsCellChanges();
    void footerCaptionAndUpdateBracket();
    void sortOrdersRowsByKind_data();
    void sortOrdersRowsByKind();
    void keptSortAppliesAfterAnUpdate();
    void progressIsClampedAndShownAsPercent_data();
    void progressIsClampedAndShownAsPercent();
    void typedEditPassesTheAcceptHook();
    void refusedEditKeepsTheOldValue_data();
    void refusedEditKeepsTheOldValue();
    void checkBoxTogglesOnlyWhereEditable();
    void severalSelectedRows();
    void singleSelectionKeepsOneRow();
    void rowObjectsFindTheirRows();
    void incrementColumnNumbersTheRows();
};

// `text` is what the cell gives back and `shown` is what the user sees with unit and decimals. The
// kind travels as an int and is cast back in the test.
void tst_Grid::cellsHoldTheirColumnsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("text") << int(Kind::Text) << QString() << -1 << s("Alma") << s("Alma") << s("Alma");
    QTest::newRow("number general") << int(Kind::Number) << s(" Ft") << -1 << s("1250.5")
                                    << s("1250.5") << s("1250.5 Ft");
    // Rounding touches the display alone: 0.125 stays stored in full and is shown as 0.13. With
    // decimals at -1, as in the row above, the number keeps the digits it has.
    QTest::newRow("number two decimals") << int(Kind::Number) << s(" m2") << 2 << s("0.125")
                                         << s("0.125") << s("0.13 m2");
    // Reading accepts the lower-case "true", while the cell gives back its own spelling, "True".
    QTest::newRow("check box") << int(Kind::CheckBox) << QString() << -1 << s("true") << s("True")
                               << s("True");
    QTest::newRow("image index") << int(Kind::Image) << QString() << -1 << s("2") << s("2") << s("2");
    QTest::newRow("combo box") << int(Kind::ComboBox) << QString() << -1 << s("10x15") << s("10x15")
                               << s("10x15");
}

void tst_Grid::cellsHoldTheirColumnsKind()
{
    QFETCH(int, kind);
    QFETCH(QString, textAfter);
    QFETCH(int, decimals);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    Grid grid;
    GridColumn& column = grid.addColumn(static_cast<Kind>(kind), s("value"));
    column.textAfter = textAfter;
    column.decimals = decimals;
    const int row = grid.addRow();
    grid.setCellText(s("value"), row, input);

    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.cellText(s("value"), row), text);
    QCOMPARE(grid.cellText(0, row), text);
    QCOMPARE(grid.cellDisplayText(s("value"), row), shown);
}

// A text that cannot be read as the column's kind changes nothing: the count stays 3 and does not
// fall to 0, and the check box stays true.
void tst_Grid::textThatDoesNotReadKeepsTheCell()
{
    Grid grid;
    grid.addColumn(Kind::Number, s("count"));
    grid.addColumn(Kind::CheckBox, s("korr"));
    const int row = grid.addRow();
    grid.setCellNumber(s("count"), row, 3);
    grid.setCellBool(s("korr"), row, true);

    grid.setCellText(s("count"), row, s("three"));
    grid.setCellText(s("korr"), row, s("maybe"));

    QCOMPARE(grid.cellNumber(s("count"), row), 3.0);
    QCOMPARE(grid.cellBool(s("korr"), row), true);
}

// Pins down the answers for a bad name or row: writes and deletes do nothing, texts come back
// empty, and an image index or new row number comes back as -1.
void tst_Grid::unknownColumnsAndRowsAreHarmless()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("name"));
    grid.addRow();

    grid.setCellText(s("nosuch"), 0, s("x"));
    grid.setCellText(s("name"), 5, s("x"));
    grid.deleteRow(7);
    QCOMPARE(grid.cellText(s("nosuch"), 0), QString());
    QCOMPARE(grid.cellText(s("name"), -1), QString());
    QCOMPARE(grid.cellImage(s("name"), 9), -1);
    QCOMPARE(grid.addChildRow(4), -1);
    QCOMPARE(grid.insertRow(-2), -1);
    QCOMPARE(grid.rowCount(), 1);
}

void tst_Grid::childRowsFollowTheirHeaderRow()
{
    Grid grid;
    grid.addColumn(Kind::Tree, s("product"));
    const int photos = grid.addRow();
    const int posters = grid.addRow();
    const int size = grid.addChildRow(photos);
    const int second = grid.addChildRow(photos);
    grid.setCellText(s("product"), photos, s("Photo"));
    grid.setCellText(s("product"), size, s("10x15"));
    grid.setCellText(s("product"), second, s("13x18"));
    // Row numbers are positions, not handles. `posters` was 1 when it was added, and the two
    // children put under row 0 have pushed it to 1 + 2 = 3, so its child becomes row 4.
    grid.setCellText(s("product"), grid.addChildRow(posters + 2), s("A3"));

    // Flat order is depth first: a header row, then its children.
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.cellText(s("product"), 0), s("Photo"));
    QCOMPARE(grid.cellText(s("product"), 1), s("10x15"));
    QCOMPARE(grid.cellText(s("product"), 2), s("13x18"));
    QCOMPARE(grid.cellText(s("product"), 4), s("A3"));
    // parentRow gives -1 for a top-level row, and level counts from 0, so a child is at level 1.
    QCOMPARE(grid.parentRow(2), 0);
    QCOMPARE(grid.parentRow(3), -1);
    QCOMPARE(grid.parentRow(4), 3);
    QCOMPARE(grid.childCount(0), 2);
    QCOMPARE(grid.level(4), 1);
    QVERIFY(grid.isExpanded(0));
}

void tst_Grid::collapsedHeaderRowHidesItsChildren()
{
    Grid grid;
    grid.addColumn(Kind::Tree, s("product"));
    grid.resize(300, 200);
    grid.show();
    grid.beginUpdate();
    const int header = grid.addRow();
    grid.addChildRow(header);
    grid.addChildRow(header);
    // Collapsing inside the bracket must still hold after endUpdate; the checks below look at the
    // grid's own state and at the view's, which have to agree.
    grid.collapseRow(header);
    grid.endUpdate();

    QVERIFY(!grid.isExpanded(header));
    QVERIFY(!grid.view()->isExpanded(grid.model()->indexOfRow(header, 0)));
    QVERIFY(grid.view()->visualRect(grid.model()->indexOfRow(1, 0)).isEmpty());

    grid.expandRow(header);
    QVERIFY(grid.view()->isExpanded(grid.model()->indexOfRow(header, 0)));
    QVERIFY(!grid.view()->visualRect(grid.model()->indexOfRow(1, 0)).isEmpty());

    // The user's click on the mark reaches the grid's state.
    grid.view()->collapse(grid.model()->indexOfRow(header, 0));
    QVERIFY(!grid.isExpanded(header));
}

void tst_Grid::deleteAndInsertKeepTheOrder()
{
    Grid grid;
    grid.addColumn(Kind::Tree, s("name"));
    for (const char* name : {"a", "b", "c"})
        grid.setCellText(0, grid.addRow(), s(name));
    grid.setCellText(0, grid.addChildRow(1), s("b1"));

    grid.setCellText(0, grid.insertRow(0), s("first"));
    QCOMPARE(grid.cellText(0, 0), s("first"));
    QCOMPARE(grid.cellText(0, 1), s("a"));

    // With "first" on top the rows are first, a, b, b1, c. Deleting row 2 takes b and b1, leaving
    // 5 - 2 = 3 rows with c at row 2.
    grid.deleteRow(2);   // "b" with its child
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cellText(0, 2), s("c"));

    QVERIFY(grid.moveRow(2, 0));
    QCOMPARE(grid.cellText(0, 0), s("c"));
    QCOMPARE(grid.cellText(0, 1), s("first"));

    // Shrinking drops rows from the end, so c, just moved to row 0, outlives the cut to one row.
    grid.setRowCount(5);
    QCOMPARE(grid.rowCount(), 5);
    grid.setRowCount(1);
    QCOMPARE(grid.cellText(0, 0), s("c"));
    grid.clearRows();
    QCOMPARE(grid.rowCount(), 0);
}

// The sum follows a new row, a changed cell and a deleted row without a call to refresh it: 1200 +
// 300.5 = 1500.5, then 1200 + 800 = 2000, then 800 alone.
void tst_Grid::footerSumFollowsCellChanges()
{
    Grid grid;
    GridColumn& price = grid.addColumn(Kind::Number, s("price"));
    price.textAfter = s(" Ft");
    price.footerKind = GridColumn::FooterKind::Sum;
    grid.setShowFooter(true);
    grid.setCellNumber(s("price"), grid.addRow(), 1200);
    grid.setCellNumber(s("price"), grid.addRow(), 300.5);
    QCOMPARE(grid.footerText(s("price")), s("1500.5 Ft"));

    grid.setCellNumber(s("price"), 1, 800);
    QCOMPARE(grid.footerText(s("price")), s("2000 Ft"));
    grid.deleteRow(0);
    QCOMPARE(grid.footerText(s("price")), s("800 Ft"));
}

void tst_Grid::footerCaptionAndUpdateBracket()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("ordername"));
    grid.setFooterCaption(s("ordername"), s("Time to end:"));
    QCOMPARE(grid.footerText(s("ordername")), s("Time to end:"));
    QCOMPARE(grid.footerText(s("nosuch")), QString());

    QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    // Brackets nest: the first endUpdate closes the inner one and the grid is still updating until
    // the second. For the whole bracket the model reports one reset, in place of a clear and four
    // inserts.
    grid.beginUpdate();
    grid.beginUpdate();
    grid.clearRows();
    for (int i = 0; i < 4; ++i)
        grid.addRow();
    grid.endUpdate();
    QVERIFY(grid.isUpdating());
    grid.endUpdate();
    QVERIFY(!grid.isUpdating());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(grid.model()->rowCount(), 4);
}

void tst_Grid::sortOrdersRowsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sortKind");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("sorted");

    // The same four values tell the sort kinds apart: as numbers they run 9, 9.5, 10, 100, as
    // texts 10, 100, 9, 9.5, because "1" sorts before "9".
    const QStringList numbers{s("10"), s("9"), s("100"), s("9.5")};
    QTest::newRow("text, numeric") << int(Kind::Text) << int(GridColumn::SortKind::Numeric)
                                   << numbers << QStringList{s("9"), s("9.5"), s("10"), s("100")};
    QTest::newRow("text, alphabetic") << int(Kind::Text) << int(GridColumn::SortKind::Alphabetic)
                                      << numbers << QStringList{s("10"), s("100"), s("9"), s("9.5")};
    QTest::newRow("number, numeric") << int(Kind::Number) << int(GridColumn::SortKind::Numeric)
                                     << numbers << QStringList{s("9"), s("9.5"), s("10"), s("100")};
    // The number at the start of the text decides, so 3 pcs comes before 12 pcs; compared as text
    // it would come last.
    QTest::newRow("text with unit, numeric")
        << int(Kind::Text) << int(GridColumn::SortKind::Numeric)
        << QStringList{s("12 pcs"), s("3 pcs"), s("20 pcs")}
        << QStringList{s("3 pcs"), s("12 pcs"), s("20 pcs")};
    QTest::newRow("boolean") << int(Kind::CheckBox) << int(GridColumn::SortKind::Boolean)
                             << QStringList{s("True"), s("False"), s("True")}
                             << QStringList{s("False"), s("True"), s("True")};
}

void tst_Grid::sortOrdersRowsByKind()
{
    QFETCH(int, kind);
    QFETCH(int, sortKind);
    QFETCH(QStringList, values);
    QFETCH(QStringList, sorted);

    Grid grid;
    grid.addColumn(static_cast<Kind>(kind), s("key")).sortKind =
        static_cast<GridColumn::SortKind>(sortKind);
    for (const QString& value : values)
        grid.setCellText(s("key"), grid.addRow(), value);

    // A header click sorts ascending, a second one descending.
    grid.resize(300, 200);
    grid.show();
    QHeaderView* header = grid.view()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QStringList ascending;
    for (int row = 0; row < grid.rowCount(); ++row)
        ascending.append(grid.cellText(s("key"), row));
    QCOMPARE(ascending, sorted);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    // After the second click one cell is enough: the top row must hold the last value of the
    // ascending order, such as 100 where numbers are sorted numerically.
    QCOMPARE(grid.cellText(s("key"), 0), sorted.constLast());
    QVERIFY(!grid.sortedAscending());
}

void tst_Grid::keptSortAppliesAfterAnUpdate()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("ordername")).sortKind = GridColumn::SortKind::Alphabetic;
    // Sorting an empty grid records the column to sort by. The rows arrive later, out of order,
    // and are in order once the bracket has closed: C-1, A-2, B-3 becomes A-2, B-3, C-1.
    grid.sortByColumn(s("ordername"));
    grid.beginUpdate();
    for (const char* name : {"C-1", "A-2", "B-3"})
        grid.setCellText(s("ordername"), grid.addRow(), s(name));
    grid.endUpdate();
    QCOMPARE(grid.cellText(s("ordername"), 0), s("A-2"));
    QCOMPARE(grid.cellText(s("ordername"), 2), s("C-1"));
    QCOMPARE(grid.sortedColumn(), 0);
}

void tst_Grid::progressIsClampedAndShownAsPercent_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");

    // Values are held to the range 0 to 100, so 150 is stored as 100 and -5 as 0. The display
    // rounds without touching the cell: 42.4 stays stored and is shown as 42%.
    QTest::newRow("inside") << 42.4 << 42.4 << s("42%");
    QTest::newRow("above") << 150.0 << 100.0 << s("100%");
    QTest::newRow("below") << -5.0 << 0.0 << s("0%");
    QTest::newRow("full") << 100.0 << 100.0 << s("100%");
}

void tst_Grid::progressIsClampedAndShownAsPercent()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    QFETCH(QString, shown);

    Grid grid;
    grid.addColumn(Kind::Progress, s("progress"));
    const int row = grid.addRow();
    grid.setCellNumber(s("progress"), row, value);
    QCOMPARE(grid.cellNumber(s("progress"), row), stored);
    QCOMPARE(grid.cellDisplayText(s("progress"), row), shown);
}

void tst_Grid::typedEditPassesTheAcceptHook()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("key"));
    grid.addColumn(Kind::Text, s("value")).editable = true;
    grid.setRowCount(2);
    grid.setCellText(s("value"), 1, s("old"));
    QString offered;
    // The hook gets the typed text by reference: what it leaves in `value` is what the cell takes,
    // and returning true accepts it. `offered` is copied before the trim to show that the text
    // arrived with its blanks.
    grid.onEditAccept = [&](int, int, QString& value) {
        offered = value;
        value = value.trimmed();
        return true;
    };
    QSignalSpy edited(&grid, &Grid::cellEdited);
    QSignalSpy after(&grid, &Grid::afterEdit);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // The cell must be current before F2, the key that opens the editor on it; the editor is then
    // found as a QLineEdit below the view.
    grid.selectCell(s("value"), 1);
    QTest::keyClick(grid.view(), Qt::Key_F2);
    auto* editor = grid.view()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    // Selecting the old text makes the typed characters replace it and not add to it.
    editor->selectAll();
    QTest::keyClicks(editor, s(" Kiss Anna "));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(after.wait());   // the editor commits from the event loop

    QCOMPARE(offered, s(" Kiss Anna "));
    QCOMPARE(grid.cellText(s("value"), 1), s("Kiss Anna"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toInt(), 1);
    QCOMPARE(edited.at(0).at(1).toInt(), 1);
    QCOMPARE(after.count(), 1);

    // A column that is not editable never opens an editor.
    grid.selectCell(s("key"), 1);
    QVERIFY(!grid.canEdit(0, 1));
}

// Two reasons for a refusal are covered: the hook says no, or the text does not suit the column's
// kind. In the last three rows the hook agrees, so the refusal has to come from the grid itself.
void tst_Grid::refusedEditKeepsTheOldValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hookRefuses");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("hook refuses") << int(Kind::Text) << true << s("new") << s("old");
    QTest::newRow("not a number") << int(Kind::Number) << false << s("12a") << s("7");
    QTest::newRow("not in the list") << int(Kind::ComboBox) << false << s("A9") << s("A4");
    QTest::newRow("not a boolean") << int(Kind::CheckBox) << false << s("yes") << s("True");
}

void tst_Grid::refusedEditKeepsTheOldValue()
{
    QFETCH(int, kind);
    QFETCH(bool, hookRefuses);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    Grid grid;
    GridColumn& column = grid.addColumn(static_cast<Kind>(kind), s("cell"));
    column.editable = true;
    column.items = QStringList{s("A4"), s("A3")};
    const int row = grid.addRow();
    // Each kind needs a start value it can read; a plain "old" would not go into a number or check
    // box cell, and there would be no old value to keep.
    const QString initial = kind == int(Kind::Number) ? s("7")
                            : kind == int(Kind::ComboBox) ? s("A4")
                            : kind == int(Kind::CheckBox) ? s("true")
                                                          : s("old");
    grid.setCellText(s("cell"), row, initial);
    grid.onEditAccept = [&](int, int, QString&) { return !hookRefuses; };
    QSignalSpy edited(&grid, &Grid::cellEdited);

    QVERIFY(!grid.acceptEdit(0, row, typed));
    QCOMPARE(grid.cellText(s("cell"), row), kept);
    QCOMPARE(edited.count(), 0);
}

void tst_Grid::checkBoxTogglesOnlyWhereEditable()
{
    Grid grid;
    grid.addColumn(Kind::CheckBox, s("check"), QString(), 30).editable = true;
    grid.addColumn(Kind::Text, s("caption"), QString(), 200);
    grid.addColumn(Kind::CheckBox, s("allowedit")).visible = false;
    // `visible` was changed after addColumn had returned, so the columns are refreshed before the
    // view is expected to hide column 2.
    grid.refreshColumns();
    grid.setRowCount(2);
    grid.setCellBool(s("allowedit"), 0, true);
    grid.setCellBool(s("allowedit"), 1, false);
    // Columns other than "check" pass straight through; for "check" the answer is the row's flag
    // in the hidden "allowedit" column, true for row 0 and false for row 1.
    grid.onBeforeEdit = [&grid](int column, int row) {
        return column != grid.columnIndex(s("check")) || grid.cellBool(s("allowedit"), row);
    };
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.view()->isColumnHidden(2));

    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 0));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 1));
    QVERIFY(grid.cellBool(s("check"), 0));
    QVERIFY(!grid.cellBool(s("check"), 1));

    // A second click on the permitted box turns it back off, so a click toggles and does not just
    // set.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 0));
    QVERIFY(!grid.cellBool(s("check"), 0));
}

void tst_Grid::severalSelectedRows()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("name"), QString(), 100);
    grid.addColumn(Kind::Text, s("res"), QString(), 100);
    grid.setRowSelect(true);
    grid.setMultiSelect(true);
    grid.setRowCount(4);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy selected(&grid, &Grid::cellSelected);

    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 0));
    // The Ctrl click lands in column 1 and still picks the whole row, because row selection is on.
    // It adds row 2 to the selection, where a plain click would replace it.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      cellCentre(grid, 1, 2));

    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(grid.selectedRows(), (QList<int>{0, 2}));
    QCOMPARE(grid.selectedCount(), 2);
    QVERIFY(grid.isRowSelected(2));
    QVERIFY(!grid.isRowSelected(1));
    QCOMPARE(grid.selectedRow(), 2);
    QVERIFY(!selected.isEmpty());
    QCOMPARE(selected.constLast().at(1).toInt(), 2);

    // Calls from code change one row and leave the rest: {0, 2} plus 3 without 0 is {2, 3}.
    grid.setRowSelected(3, true);
    grid.setRowSelected(0, false);
    QCOMPARE(grid.selectedRows(), (QList<int>{2, 3}));
}

// Without setMultiSelect a new selection replaces the old one, so 2 is left and 0 is gone.
// Clearing the rows also clears the selection, and -1 then means no row.
void tst_Grid::singleSelectionKeepsOneRow()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("name"));
    grid.setRowSelect(true);
    grid.setRowCount(3);
    grid.setSelectedRow(0);
    grid.setSelectedRow(2);
    QCOMPARE(grid.selectedRows(), QList<int>{2});
    QCOMPARE(grid.selectedRow(), 2);
    grid.clearRows();
    QCOMPARE(grid.selectedRow(), -1);
    QCOMPARE(grid.selectedCount(), 0);
}

// The object goes with its row: after row 0 is deleted, `second` is found at row 0 and `first` is
// not found. A null pointer finds no row and gives -1.
void tst_Grid::rowObjectsFindTheirRows()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("filename"));
    int first = 1;
    int second = 2;
    grid.setRowCount(2);
    grid.setRowObject(0, &first);
    grid.setRowObject(1, &second);
    QCOMPARE(grid.findRowByObject(&second), 1);
    QCOMPARE(grid.rowObjectAs<int>(0), &first);
    grid.deleteRow(0);
    QCOMPARE(grid.findRowByObject(&second), 0);
    QCOMPARE(grid.findRowByObject(&first), -1);
    QCOMPARE(grid.findRowByObject(nullptr), -1);
}

// The number comes from the row's position, counted from 1. The "9" goes away with the deleted row
// 0, and the two rows left read 1 and 2, counted afresh from the top. Row 2 is then past the end
// and gives an empty text.
void tst_Grid::incrementColumnNumbersTheRows()
{
    Grid grid;
    grid.addColumn(Kind::Increment, s("id"));
    grid.addColumn(Kind::Text, s("name"));
    grid.setRowCount(3);
    grid.setCellText(s("id"), 0, s("9"));
    grid.deleteRow(0);
    QCOMPARE(grid.cellText(s("id"), 0), s("1"));
    QCOMPARE(grid.cellDisplayText(s("id"), 1), s("2"));
    QCOMPARE(grid.cellText(s("id"), 2), QString());
}

LUMORA_GUI_TEST_MAIN(tst_Grid)
#include "tst_Grid.moc"
