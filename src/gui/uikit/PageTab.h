#pragma once

#include "GradientButton.h"
#include "imaging/WinColor.h"

// The tab of one page: a gradient button with the window mask of its shape.
// The tab of the active page is disabled, which draws it with the selected
// face instead of graying it. Below its middle line the tab's bitmap shows
// the strip colour (the active page's colour), the line itself the line colour.
class PageTab : public GradientButton {
    Q_OBJECT

public:
    explicit PageTab(QWidget* parent = nullptr);

    const GradientButtonFaceState& selectedFace() const { return m_selectedFace; }
    void setSelectedFace(const GradientButtonFaceState& face);
    QColor stripColor() const { return m_stripColor; }
    void setStripColor(const QColor& colour);
    void setLineColor(const QColor& colour);

protected:
    Colours colours() const override;
    void renderBackground(QPainter& painter, QSize size) const override;
    bool grayWhenDisabled() const override { return false; }

private:
    GradientButtonFaceState m_selectedFace;
    QColor m_stripColor = WinColor::toColor(15658734);
    QColor m_lineColor = WinColor::toColor(4568313);
};
