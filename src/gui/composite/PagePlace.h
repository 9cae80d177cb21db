#pragma once

#include <QRect>

class ImagePanel;
class QWidget;

// A picture place of a composite page: its image panel (a child of the page,
// freed with the place) and its rectangle in page units. Empty until the
// panel shows an image.
class PagePlace {
public:
    explicit PagePlace(QWidget* page);
    PagePlace(const PagePlace&) = delete;
    PagePlace& operator=(const PagePlace&) = delete;
    ~PagePlace();

    ImagePanel* panel() const { return m_panel; }
    // The rectangle in page units.
    const QRect& area() const { return m_area; }
    void setLeft(int left) { m_area.moveLeft(left); }
    void setTop(int top) { m_area.moveTop(top); }
    void setWidth(int width) { m_area.setWidth(width); }
    void setHeight(int height) { m_area.setHeight(height); }
    void setArea(const QRect& area) { m_area = area; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool empty() const;

private:
    ImagePanel* m_panel;
    QRect m_area;
    bool m_selected = false;
};
