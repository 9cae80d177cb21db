#pragma once

#include <QRect>

class TextPanel;
class QWidget;

// A text place of a composite page: its text panel (a child of the page,
// freed with the place), its rectangle and font size in page units. Empty
// while the panel has no caption.
class TextPlace {
public:
    explicit TextPlace(QWidget* page);
    TextPlace(const TextPlace&) = delete;
    TextPlace& operator=(const TextPlace&) = delete;
    ~TextPlace();

    TextPanel* panel() const { return m_panel; }
    const QRect& area() const { return m_area; }
    void setLeft(int left) { m_area.moveLeft(left); }
    void setTop(int top) { m_area.moveTop(top); }
    void setWidth(int width) { m_area.setWidth(width); }
    void setHeight(int height) { m_area.setHeight(height); }
    void setArea(const QRect& area) { m_area = area; }
    // Page units (millimetres); the page turns it into pixels.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool empty() const;

private:
    TextPanel* m_panel;
    QRect m_area;
    double m_fontSize = 0;
    bool m_selected = false;
};
