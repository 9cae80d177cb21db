#pragma once

#include "order/MapRegion.h"

#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>

class QThread;
#include <memory>
#include <vector>

// A clickable map of polygon regions read from a map file: the region under
// the mouse is highlighted and shows its hint; a click on a region that
// takes mouse events emits mapClicked(). Without a map (none loaded, or the
// file was unreadable or damaged) it paints only its background.
class MapPanel : public QWidget {
    Q_OBJECT

public:
    explicit MapPanel(QWidget* parent = nullptr);
    ~MapPanel() override;

    // Reads the map file. False when it is missing (the current map stays)
    // or cannot be read whole (the map is then empty).
    bool load(const QString& path, bool compressed);
    // Reads and checks the map file on a thread of its own, so that no file
    // can hold the window; the map is taken on this (the GUI) thread and
    // mapLoaded() or mapRefused() follows. A missing file keeps the current
    // map and announces nothing. A load still running is waited for first.
    void startLoading(const QString& path, bool compressed);
    bool isLoading() const { return m_reading != nullptr; }

    QSize originalSize() const { return m_originalSize; }
    int regionCount() const { return static_cast<int>(m_regions.size()); }
    MapRegion* region(int index) const;
    // The first region of that id; null when none has it.
    MapRegion* regionById(int id) const;
    // The region at a panel point: the highest z-order wins, then list order.
    MapRegion* regionAt(const QPoint& point) const;
    // A point in map units as the panel draws it (halves round to even).
    QPoint toPanel(const QPoint& mapPoint) const;

    bool proportional() const { return m_proportional; }
    void setProportional(bool on);
    quint32 defaultRegionColor() const { return m_defaultRegionColor; }
    quint32 defaultMouseOverColor() const { return m_defaultMouseOverColor; }
    void setDefaultMouseOverColor(quint32 colour) { m_defaultMouseOverColor = colour; }
    quint32 defaultFrameColor() const { return m_defaultFrameColor; }
    void hideHint();
    // The hint window: plain text (the map file's text never acts as
    // markup), wrapped to at most HintWidth pixels unless one word is
    // wider; null until first shown.
    QLabel* hintWindow() const { return m_hint.get(); }
    static constexpr int HintWidth = 80;
    // How far the pointer's image may reach from its hot spot, in pixels;
    // the hint keeps outside that square.
    static constexpr int PointerReach = 20;

Q_SIGNALS:
    void mapLoaded();
    // `reason`: English, naming what is wrong with the file.
    void mapRefused(const QString& reason);
    void mapClicked(MapRegion* region, Qt::KeyboardModifiers modifiers, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void clearMap();
    void take(const MapFile::Map& map);
    void rebuild();
    void hover(MapRegion* region, const QPoint& globalPosition);
    void drawRegion(QPainter& painter, const MapRegion& region) const;
    void showHint(const QString& text, const QPoint& globalPosition);
    QPoint hintPosition(const QPoint& pointer, const QSize& hint) const;

    QString m_name;
    QSize m_originalSize;
    quint32 m_defaultRegionColor = 16777215;
    quint32 m_defaultMouseOverColor = 255;
    quint32 m_defaultFrameColor = 13421772;
    bool m_proportional = false;
    std::vector<std::unique_ptr<MapRegion>> m_regions;
    MapRegion* m_hovered = nullptr;
    // The thread reading a map, while it runs.
    QThread* m_reading = nullptr;
    int m_loads = 0;
    // A top-level window, so owned here rather than by a parent widget.
    std::unique_ptr<QLabel> m_hint;
};
