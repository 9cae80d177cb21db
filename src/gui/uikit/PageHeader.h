#pragma once

#include <QColor>
#include <QWidget>

// The 30-pixel strip above a page control's pages that holds the tabs: its
// colour, and from half its height down a band in the active page's colour.
class PageHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int Height = 30;

    explicit PageHeader(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    QColor bandColor() const { return m_bandColor; }
    void setBandColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
    QColor m_bandColor = Qt::white;
};
