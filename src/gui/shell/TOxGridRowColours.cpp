/*
 * Supplies the row banding and selection colours, and installs them on a grid as its cell
 * colouring and formatting callbacks.
 */
#include "shell/TOxGridRowColours.h"

#include "imaging/WinColor.h"
#include "shell/TOxGrid.h"

QColor TOxGridRowColours::rowColour(int row, bool selected)
{
    // Selection wins over the banding, which otherwise alternates from row 0, an even row.
    if (selected)
        return WinColor::toColor(12694411);
    return row % 2 == 0 ? WinColor::toColor(14014643) : WinColor::toColor(16777215);
}

QColor TOxGridRowColours::selectedTextColour()
{
    return Qt::white;
}

void TOxGridRowColours::attachRowColouring(TOxGrid& grid)
{
    grid.setHideSelection(true);
    grid.onCellColouring = [](int, int row, bool selected) { return rowColour(row, selected); };
}

void TOxGridRowColours::attachSelectedFont(TOxGrid& grid)
{
    grid.onCellFormatting = [](int, int, bool selected, QFont&, QColor& textColour) {
        if (selected)
            textColour = selectedTextColour();
    };
}
