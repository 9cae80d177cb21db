/*
 * Paints a strip of cells straight from the header's current geometry. Each repaint asks the
 * header for section positions and widths and the grid for definitions and texts, so no layout is
 * cached here. The constructor ties header changes to repaints, and the size hint gives the height
 * the cells fill.
 */
#include "grid/GridFooter.h"

#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int Margin = 3;
constexpr int ImageSize = 16;

} // namespace

GridFooter::GridFooter(Grid& grid, QHeaderView& header)
    : QWidget(&grid), m_grid(grid), m_header(header)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    // Passing this as the context object makes Qt drop the connection when the footer is
    // destroyed, so the lambda can't run on a dead widget.
    connect(&header, &QHeaderView::sectionResized, this, repaint);
    connect(&header, &QHeaderView::sectionMoved, this, repaint);
    connect(&header, &QHeaderView::geometriesChanged, this, repaint);
    connect(&header, &QHeaderView::sectionCountChanged, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    // With a 14 pixel font the image decides the height: 16 + 2 * 3 + 2 = 24.
    return QSize(100, std::max(fontMetrics().height(), ImageSize) + 2 * Margin + 2);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // Sections are placed relative to the view's viewport; the footer spans the grid.
    const int offset = m_grid.view()->viewport()->mapTo(&m_grid, QPoint(0, 0)).x();
    for (int visual = 0; visual < m_header.count(); ++visual) {
        const int column = m_header.logicalIndex(visual);
        if (m_header.isSectionHidden(column))
            continue;
        const GridColumn& definition = m_grid.model()->column(column);
        const QRect cell(offset + m_header.sectionViewportPosition(column), 0,
                         m_header.sectionSize(column), height());
        if (definition.footerColour.isValid())
            painter.fillRect(cell, definition.footerColour);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.drawLine(cell.topLeft(), cell.topRight());

        QRect area = cell.adjusted(Margin, 0, -Margin, 0);
        const int image = definition.footerImage;
        // An index outside the column's image list, such as -1, means no image, and the text then
        // keeps the whole area.
        if (image >= 0 && image < definition.images.size()) {
            const QRect imageRect(area.left(), area.top() + (area.height() - ImageSize) / 2,
                                  ImageSize, ImageSize);
            definition.images.at(image).paint(&painter, imageRect);
            // QRect::right() is the last pixel inside, hence the extra 1: an image at 3 ends at 18
            // and the text starts at 22, leaving 3 free pixels.
            area.setLeft(imageRect.right() + Margin + 1);
        }
        if (definition.footerImageOnly)
            continue;
        painter.setPen(palette().color(QPalette::ButtonText));
        const QString text = m_grid.footerText(column);
        painter.drawText(area, static_cast<int>(definition.alignment.toInt()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
    }
}
