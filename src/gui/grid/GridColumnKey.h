#pragma once

#include <QString>

// A column of a Grid given either by position or by name, so that every
// cell accessor takes both: grid.cellText(2, row) and
// grid.cellText(u"price"_s, row). An unknown name or position addresses no
// column: reads give the empty value, writes do nothing.
class GridColumnKey {
public:
    GridColumnKey(int position) : m_position(position) {}
    GridColumnKey(const QString& name) : m_name(name), m_byName(true) {}
    GridColumnKey(const char* name) : m_name(QString::fromUtf8(name)), m_byName(true) {}

    bool byName() const { return m_byName; }
    int position() const { return m_position; }
    const QString& name() const { return m_name; }

private:
    int m_position = -1;
    QString m_name;
    bool m_byName = false;
};
