#pragma once

#include <QWidget>

class QHeaderView;
class Grid;

// The footer band under a Grid's rows: one cell per visible column, lined
// up with the header's sections (following resizing, moving and horizontal
// scrolling), showing the column's footer caption, image or live sum.
class GridFooter : public QWidget {
    Q_OBJECT

public:
    GridFooter(Grid& grid, QHeaderView& header);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Grid& m_grid;
    QHeaderView& m_header;
};
