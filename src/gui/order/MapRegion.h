#pragma once

#include "catalogue/MapFile.h"

#include <QList>
#include <QPainterPath>

// One region of the map panel: the settings read from the map file, its
// outline scaled to the panel (winding fill) and whether the mouse
// highlights it. Children are the regions whose parent id is this region's
// id; the panel owns every region.
class MapRegion {
public:
    explicit MapRegion(const MapFile::Region& data) : m_data(data) {}

    const MapFile::Region& data() const { return m_data; }
    int regionId() const { return m_data.regionId; }
    const QString& name() const { return m_data.name; }
    quint32 regionColor() const { return m_data.regionColor; }
    // Colours set by the program take effect at the next paint.
    void setRegionColor(quint32 colour) { m_data.regionColor = colour; }

    const QPainterPath& outline() const { return m_outline; }
    QPoint namePosition() const { return m_namePosition; }
    // Scales the map-unit points by the panel's mapping.
    template <typename Scale>
    void build(const Scale& scale)
    {
        QPolygon polygon;
        for (const QPoint& point : m_data.points)
            polygon << scale(point);
        m_outline = QPainterPath();
        m_outline.setFillRule(Qt::WindingFill);
        m_outline.addPolygon(QPolygonF(polygon));
        m_outline.closeSubpath();
        m_namePosition = scale(m_data.namePosition);
    }

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }
    QList<MapRegion*>& children() { return m_children; }

private:
    MapFile::Region m_data;
    QPainterPath m_outline;
    QPoint m_namePosition;
    bool m_highlighted = false;
    QList<MapRegion*> m_children;
};
