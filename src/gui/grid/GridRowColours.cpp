/*
 * Picks grid colours in static functions and installs them as grid hooks; the lambdas capture
 * nothing, so they depend on no object's lifetime.
 */
#include "grid/GridRowColours.h"

#include "imaging/WinColor.h"
#include "grid/Grid.h"

QColor GridRowColours::rowColour(int row, bool selected)
{
    if (selected)
        return WinColor::toColor(12694411);
    return row % 2 == 0 ? WinColor::toColor(14014643) : WinColor::toColor(16777215);
}

QColor GridRowColours::selectedTextColour()
{
    return Qt::white;
}

void GridRowColours::attachRowColouring(Grid& grid)
{
    grid.setHideSelection(true);
    grid.onCellColouring = [](int, int row, bool selected) { return rowColour(row, selected); };
}

void GridRowColours::attachSelectedFont(Grid& grid)
{
    grid.onCellFormatting = [](int, int, bool selected, QFont&, QColor& textColour) {
        // For an unselected cell the reference is left untouched, so the colour passed in stands.
        if (selected)
            textColour = selectedTextColour();
    };
}
