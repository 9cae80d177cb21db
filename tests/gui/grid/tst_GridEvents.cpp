/*
 * Sends synthetic Qt events to a Grid and checks what it reports through its signals and hooks:
 * drops, row moves, double clicks, context menus, cell buttons and repaints. Two further tests
 * cover the colours that GridRowColours gives to rows and to selected text. The tests that aim at
 * cells first fill and show a grid and wait until its window is exposed, because cellRect needs a
 * finished layout. Signal arguments are read from a QSignalSpy by position, so a changed signal
 * signature shows up here as a wrong index.
 */
#include "GuiTestMain.h"

#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridRowColours.h"
#include "grid/GridView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

namespace {

using Kind = Grid::Kind;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The view answers in viewport coordinates, so points of this rectangle can go straight into
// events sent to the viewport. The column comes first here, while indexOfRow takes the row first.
QRect cellRect(const Grid& grid, int column, int row)
{
    return grid.view()->visualRect(grid.model()->indexOfRow(row, column));
}

// A grid of named rows, shown, so that positions and painting are real.
void fill(Grid& grid, const QStringList& names)
{
    grid.addColumn(Kind::Text, s("name"), s("Name"), 120);
    grid.addColumn(Kind::Text, s("res"), s("Res"), 80);
    // addRow() runs as an argument, so the index it returns is the row that receives the name.
    for (const QString& name : names)
        grid.setCellText(s("name"), grid.addRow(), name);
    // The columns take 120 + 80 = 200 of the 260 pixels, so both are in view. The height leaves
    // free space under the rows, which the tests with a point belowTheRows depend on.
    grid.resize(260, 220);
    grid.show();
}

// Sends a drag move and then a drop at a point of the grid's viewport;
// returns whether the move was accepted.
bool dragAndDrop(Grid& grid, QMimeData& data, const QPoint& point)
{
    QWidget* viewport = grid.view()->viewport();
    // A drag enters a widget before it moves over it, so the events keep that order.
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    // The drop is sent even if the move was refused, so a refusal test also shows that such a drop
    // goes unreported.
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    return move.isAccepted();
}

} // namespace

// QtTest runs the private slots and feeds a slot from the _data slot of the same name. Tests that
// need a grid build their own, so no state passes between them.
class tst_GridEvents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowColourOfTheSharedHandler_data();
    void rowColourOfTheSharedHandler();
    void attachedColouringPaintsTheRows();
    void selectedCellFontIsWhite();
    void dropIsOfferedToTheHookByCell();
    void dropRefusedByTheHookIsNotReported();
    void draggedRowMovesWithinItsGrid();
    void rowDragWithoutMovingIsReportedAsADrop();
    void doubleClickAndContextClickNameTheCell();
    void cellButtonReportsItsCell();
    void repaintIsReported();
};

void tst_GridEvents::rowColourOfTheSharedHandler_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("colour");

    // The Windows number holds blue in its highest byte and red in its lowest: 14014643 is
    // 0xD5D8B3, which gives red B3, green D8 and blue D5.
    const QColor cyan(0xB3, 0xD8, 0xD5);       // Windows 14014643
    const QColor selection(0x8B, 0xB3, 0xC1);  // Windows 12694411
    // Rows count from zero, so the first one takes the colour of the even rows.
    QTest::newRow("first row is even") << 0 << false << cyan;
    QTest::newRow("odd row") << 1 << false << QColor(Qt::white);
    QTest::newRow("even row") << 4 << false << cyan;
    // Selection outranks parity: rows 0 and 3 get the same colour.
    QTest::newRow("selected even") << 0 << true << selection;
    QTest::newRow("selected odd") << 3 << true << selection;
}

void tst_GridEvents::rowColourOfTheSharedHandler()
{
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(QColor, colour);
    QCOMPARE(GridRowColours::rowColour(row, selected), colour);
}

// The expected colours come from rowColour() itself, so this proves that the painting uses it; the
// values are pinned by the test above.
void tst_GridEvents::attachedColouringPaintsTheRows()
{
    Grid grid;
    grid.setRowSelect(true);
    grid.setHideFocus(true);
    GridRowColours::attachRowColouring(grid);
    fill(grid, {s("a"), s("b"), s("c")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Row 2 is even and would be cyan; its selection colour shows that the painting passes the
    // selection on.
    grid.setSelectedRow(2);

    const QImage image = grid.view()->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        // Column 1 was given no text, so a pixel just inside its corner shows plain background.
        const QPoint corner = cellRect(grid, 1, row).topLeft() + QPoint(2, 2);
        QCOMPARE(image.pixelColor(corner), GridRowColours::rowColour(row, row == 2));
    }
}

// The installed hook is called directly, so no window is needed. It changes the colour passed in,
// and an unselected cell must leave it as it was.
void tst_GridEvents::selectedCellFontIsWhite()
{
    Grid grid;
    GridRowColours::attachSelectedFont(grid);
    QFont font;
    QColor colour = Qt::black;
    grid.onCellFormatting(0, 0, false, font, colour);
    QCOMPARE(colour, QColor(Qt::black));
    grid.onCellFormatting(0, 0, true, font, colour);
    QCOMPARE(colour, QColor(Qt::white));
}

void tst_GridEvents::dropIsOfferedToTheHookByCell()
{
    Grid grid;
    fill(grid, {s("January"), s("February")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QList<int> offeredRows;
    // The answer of the hook decides whether the drop is taken. The recorded rows show that it was
    // asked about the row under the pointer.
    grid.onDragOver = [&](const QMimeData* data, QObject*, int, int row) {
        offeredRows.append(row);
        return row >= 0 && data->hasUrls();
    };
    QSignalSpy dropped(&grid, &Grid::dropped);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(s("/pictures/a.jpg"))});
    QVERIFY(dragAndDrop(grid, files, cellRect(grid, 1, 1).center()));
    QCOMPARE(dropped.count(), 1);
    // The drop point lies in column 1, row 1, so both arguments must be 1.
    QCOMPARE(dropped.at(0).at(2).toInt(), 1);
    QCOMPARE(dropped.at(0).at(3).toInt(), 1);
    QVERIFY(offeredRows.contains(1));
}

void tst_GridEvents::dropRefusedByTheHookIsNotReported()
{
    Grid grid;
    fill(grid, {s("January")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.onDragOver = [](const QMimeData*, QObject*, int, int row) { return row >= 0; };
    QSignalSpy dropped(&grid, &Grid::dropped);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(s("/pictures/a.jpg"))});
    // Five pixels above the lower edge there is no row, so the hook has to be given a negative row
    // and refuses.
    const QPoint belowTheRows(10, grid.view()->viewport()->height() - 5);
    QVERIFY(!dragAndDrop(grid, files, belowTheRows));
    QCOMPARE(dropped.count(), 0);

    // Without a hook no drop is taken at all.
    grid.onDragOver = nullptr;
    // This point lies on a real cell, so only the absent hook can explain the refusal.
    QVERIFY(!dragAndDrop(grid, files, cellRect(grid, 0, 0).center()));
    QCOMPARE(dropped.count(), 0);
}

void tst_GridEvents::draggedRowMovesWithinItsGrid()
{
    Grid grid;
    grid.setRowSelect(true);
    grid.setRowMoving(true);
    fill(grid, {s("a"), s("b"), s("c"), s("d")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy moved(&grid, &Grid::rowMoved);

    // The caller owns the data that rowsMimeData() returns.
    std::unique_ptr<QMimeData> data(grid.rowsMimeData({0}));
    QCOMPARE(Grid::draggedRows(data.get()), QList<int>{0});
    // No onDragOver is set: with row moving on, the grid takes its own rows without asking a hook.
    QVERIFY(dragAndDrop(grid, *data, cellRect(grid, 0, 2).center()));

    QCOMPARE(moved.count(), 1);
    // The target is the row's final index. Taking a out of a, b, c, d leaves b, c, d, and putting
    // it back at 2 gives b, c, a, d; the selection follows it there.
    QCOMPARE(moved.at(0).at(0).toInt(), 0);
    QCOMPARE(moved.at(0).at(1).toInt(), 2);
    QStringList order;
    for (int row = 0; row < grid.rowCount(); ++row)
        order.append(grid.cellText(s("name"), row));
    QCOMPARE(order, (QStringList{s("b"), s("c"), s("a"), s("d")}));
    QCOMPARE(grid.selectedRow(), 2);

    // Rows dragged out of another grid are not moved here.
    Grid other;
    fill(other, {s("x")});
    std::unique_ptr<QMimeData> foreign(other.rowsMimeData({0}));
    // The foreign data also names row 0, so it is the originating grid that decides, not the row
    // number.
    QVERIFY(!grid.isOwnDrag(foreign.get()));
    QVERIFY(!dragAndDrop(grid, *foreign, cellRect(grid, 0, 1).center()));
    QCOMPARE(moved.count(), 1);
}

void tst_GridEvents::rowDragWithoutMovingIsReportedAsADrop()
{
    Grid grid;
    grid.setRowDragging(true);
    fill(grid, {s("January"), s("February"), s("March")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // With row dragging but not row moving, the hook is asked about the grid's own rows too, and
    // the source tells it where they come from.
    grid.onDragOver = [&grid](const QMimeData*, QObject* source, int, int row) {
        return source == &grid && row >= 0;
    };
    QSignalSpy dropped(&grid, &Grid::dropped);
    QSignalSpy moved(&grid, &Grid::rowMoved);

    std::unique_ptr<QMimeData> data(grid.rowsMimeData({2}));
    QVERIFY(dragAndDrop(grid, *data, cellRect(grid, 0, 0).center()));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(1).value<QObject*>(), &grid);
    QCOMPARE(dropped.at(0).at(3).toInt(), 0);
    // The grid leaves its rows in place; acting on the drop is up to whoever receives dropped.
    QCOMPARE(grid.cellText(s("name"), 0), s("January"));
}

void tst_GridEvents::doubleClickAndContextClickNameTheCell()
{
    Grid grid;
    fill(grid, {s("a"), s("b")});
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy doubleClicked(&grid, &Grid::cellDoubleClicked);
    QSignalSpy popup(&grid, &Grid::contextPopup);

    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellRect(grid, 1, 1).center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).toInt(), 1);
    QCOMPARE(doubleClicked.at(0).at(1).toInt(), 1);

    const QPoint belowTheRows(10, grid.view()->viewport()->height() - 5);
    // The event needs the same point twice, in viewport and in screen coordinates.
    QContextMenuEvent offRows(QContextMenuEvent::Mouse, belowTheRows,
                              grid.view()->viewport()->mapToGlobal(belowTheRows));
    QCoreApplication::sendEvent(grid.view()->viewport(), &offRows);
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, cellRect(grid, 0, 0).center(),
                            grid.view()->viewport()->mapToGlobal(cellRect(grid, 0, 0).center()));
    QCoreApplication::sendEvent(grid.view()->viewport(), &onRow);
    QCOMPARE(popup.count(), 2);
    // A context click off the rows is still reported, with -1 as its row.
    QCOMPARE(popup.at(0).at(2).toInt(), -1);
    QCOMPARE(popup.at(1).at(2).toInt(), 0);
}

void tst_GridEvents::cellButtonReportsItsCell()
{
    Grid grid;
    grid.addColumn(Kind::Text, s("ordKey"), QString(), 100);
    GridColumn& value = grid.addColumn(Kind::Text, s("ordValue"), QString(), 150);
    value.cellButton = true;
    value.editable = true;
    grid.setRowCount(2);
    grid.resize(300, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy button(&grid, &Grid::cellButtonClicked);

    // The click lands five pixels inside the right edge, on the cell's button. The column is
    // editable as well, so the last check makes sure that the button's click does not open an
    // editor.
    const QRect cell = cellRect(grid, 1, 0);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 5, cell.center().y()));
    QCOMPARE(button.count(), 1);
    QCOMPARE(button.at(0).at(0).toInt(), 1);
    QCOMPARE(button.at(0).at(1).toInt(), 0);
    QVERIFY(!grid.isEditing());
}

void tst_GridEvents::repaintIsReported()
{
    Grid grid;
    // The spy has to exist before fill() shows the grid, or the first paint could pass unseen.
    // wait() then runs the event loop and gives false on a timeout.
    QSignalSpy drawn(&grid, &Grid::postDraw);
    fill(grid, {s("a")});
    QVERIFY(drawn.wait());
}

// The test class is declared in a .cpp, so moc's output must be included below to define its
// meta-object.
LUMORA_GUI_TEST_MAIN(tst_GridEvents)
#include "tst_GridEvents.moc"
