#pragma once

// What a person does to a Grid, with real input events: rests the pointer
// over the empty area of the grid until the tool tip's time has passed,
// clicks a cell, types into the focused widget.
//
// Only tests of windows may include it (it needs Qt Widgets).

#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace GridTouch {

// Longer than the style's tool-tip wake-up delay (700 ms), so that the
// tool-tip event reaches the grid.
constexpr int ToolTipRest = 1200;

// Points of the viewport that hold no cell: below the last row, and right
// of the last column when the columns leave room there.
inline QList<QPoint> emptyPoints(const Grid& grid)
{
    const GridView* view = grid.view();
    const QWidget* viewport = view->viewport();
    int bottom = 0;
    const int rows = grid.model()->rowCount();
    if (rows > 0)
        bottom = view->visualRect(grid.model()->index(rows - 1, 0)).bottom() + 1;
    QList<QPoint> points;
    if (bottom + 4 < viewport->height())
        points << QPoint(std::min(10, viewport->width() - 1), viewport->height() - 4);
    const int right = view->header()->length() - view->header()->offset();
    if (right + 4 < viewport->width())
        points << QPoint(viewport->width() - 4, std::max(2, std::min(bottom, viewport->height()) / 2));
    return points;
}

// Shows the grid's window active and rests the pointer over each empty
// point in turn. Returns how many points it rested on (0: the grid is full).
inline int restOverEmptyArea(Grid& grid)
{
    QWidget* window = grid.window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return -1;
    QWidget* viewport = grid.view()->viewport();
    const QList<QPoint> points = emptyPoints(grid);
    for (const QPoint& point : points) {
        if (grid.view()->indexAt(point).isValid())
            return -1;
        QTest::mouseMove(viewport, point);
        QTest::qWait(ToolTipRest);
    }
    return static_cast<int>(points.size());
}

// The centre of a cell in the grid's viewport.
inline QPoint cellCentre(const Grid& grid, const QString& column, int row)
{
    const QModelIndex index = grid.model()->indexOfRow(row, grid.columnIndex(column));
    return grid.view()->visualRect(index).center();
}

inline void clickCell(Grid& grid, const QString& column, int row)
{
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, column, row));
}

// Types `text` key by key into whatever widget has the focus at each key,
// as a keyboard does.
inline void type(const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
}

inline void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace GridTouch
