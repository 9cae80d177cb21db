/*
 * Gives a gradient button the look of a page tab. Being disabled stands for being selected:
 * colours() then swaps in the selected face, while renderBackground() paints the lower half behind
 * the button. The setters store a value and invalidate the rendered look.
 */
#include "PageTab.h"

#include <QPainter>

PageTab::PageTab(QWidget* parent)
    : GradientButton(parent)
{
    GradientButtonBorder border;
    border.gradientStartColor = WinColor::toColor(4568313);
    border.gradientEndColor = WinColor::toColor(4568313);
    setBorder(border);
    setRealFace(true);
    m_selectedFace = {WinColor::toColor(16777215), WinColor::toColor(16437167)};
}

void PageTab::setSelectedFace(const GradientButtonFaceState& face)
{
    m_selectedFace = face;
    invalidate();
}

void PageTab::setStripColor(const QColor& colour)
{
    m_stripColor = colour;
    invalidate();
}

void PageTab::setLineColor(const QColor& colour)
{
    m_lineColor = colour;
    invalidate();
}

GradientButton::Colours PageTab::colours() const
{
    if (isEnabled())
        return GradientButton::colours();
    // The gradient ends still come from the border, so just the fill changes on selection.
    return {m_selectedFace, border().gradientStartColor, border().gradientEndColor, false};
}

void PageTab::renderBackground(QPainter& painter, QSize size) const
{
    const int middle = size.height() / 2;
    // At height 25 the line takes row 12 and the strip rows 13 to 24.
    painter.fillRect(QRect(0, middle + 1, size.width(), size.height() - middle - 1), m_stripColor);
    painter.fillRect(QRect(0, middle, size.width(), 1), m_lineColor);
}
