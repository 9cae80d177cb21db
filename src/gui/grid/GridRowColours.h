#pragma once

#include <QColor>

class Grid;

// The shared look of the editors' grids: rows alternate between the light
// cyan of even rows (Windows colour 14014643) and white (odd rows, 0-based),
// a selected row is 12694411, and the text of a selected cell is white.
// Attaching replaces the grid's colouring or formatting hook and hides the
// standard selection highlight, which the colouring takes over.
class GridRowColours {
public:
    static QColor rowColour(int row, bool selected);
    static QColor selectedTextColour();
    static void attachRowColouring(Grid& grid);
    static void attachSelectedFont(Grid& grid);
};
