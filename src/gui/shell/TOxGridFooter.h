#pragma once

#include <QWidget>

class QHeaderView;
class TOxGrid;

// The footer band under a TOxGrid's rows: one cell per visible column, lined
// up with the header's sections (following resizing, moving and horizontal
// scrolling), showing the column's footer caption, image or live sum.
class TOxGridFooter : public QWidget {
    Q_OBJECT

public:
    TOxGridFooter(TOxGrid& grid, QHeaderView& header);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TOxGrid& m_grid;
    QHeaderView& m_header;
};
