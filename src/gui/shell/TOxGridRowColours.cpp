#include "shell/TOxGridRowColours.h"

#include "shell/TOxGrid.h"

namespace {

// Windows colour value: red in the low byte, blue in the third.
QColor windowsColour(quint32 value)
{
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

} // namespace

QColor TOxGridRowColours::rowColour(int row, bool selected)
{
    if (selected)
        return windowsColour(12694411);
    return row % 2 == 0 ? windowsColour(14014643) : windowsColour(16777215);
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
