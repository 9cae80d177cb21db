/*
 * Turns a map file into regions that can be drawn and hit. Both ways of loading end in take(),
 * which creates the regions, links children to parents and calls rebuild() to give each an outline
 * in panel pixels. Painting and hit testing share those outlines, so they must be rebuilt whenever
 * the panel size, the map size or the proportional mode changes. Mouse moves go through hover(),
 * which keeps highlight, hint and m_hovered in step.
 */
#include "order/MapPanel.h"

#include "imaging/WinColor.h"
#include "io/Rounding.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QToolTip>
#include <algorithm>

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int rounded(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

}

MapPanel::MapPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapPanel"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

MapPanel::~MapPanel()
{
    // Destroying a QThread that still runs aborts the program, so the panel waits for the read to
    // end.
    if (m_reading) {
        m_reading->wait();
        delete m_reading;
    }
}

bool MapPanel::load(const QString& path, bool compressed)
{
    if (!QFileInfo(path).isFile())
        return false;
    const auto map = MapFile::load(path, compressed);
    if (!map) {
        clearMap();
        return false;
    }
    take(*map);
    return true;
}

void MapPanel::startLoading(const QString& path, bool compressed)
{
    if (!QFileInfo(path).isFile())
        return;
    // This blocks the interface until the earlier read is done, for the same reason as in the
    // destructor.
    if (m_reading) {
        m_reading->wait();
        delete m_reading;
    }
    // A load that this one replaced may still have its end queued: only the
    // latest one's is taken.
    const int generation = ++m_loads;
    struct Result {
        std::optional<MapFile::Map> map;
        QString error;
    };
    // Shared by the thread and the handler, so it lives until both have let go. The thread works
    // on copies and never touches the panel; the handler reads the result after the thread has
    // finished writing.
    auto result = std::make_shared<Result>();
    m_reading = QThread::create([result, path, compressed] { result->map = MapFile::load(path, compressed, &result->error); });
    // With the panel as context, the handler is queued to the panel's thread and is dropped if the
    // panel is destroyed first.
    connect(m_reading, &QThread::finished, this, [this, result, generation] {
        // If load 1 has its end queued when load 2 starts, m_loads is 2 and the handler holding 1
        // returns. By then m_reading is the second thread and must be left alone.
        if (generation != m_loads)
            return;
        m_reading->deleteLater();
        // Reset before the signals, so that a slot sees isLoading() as false and can start another
        // load.
        m_reading = nullptr;
        if (!result->map) {
            clearMap();
            Q_EMIT mapRefused(result->error);
            return;
        }
        take(*result->map);
        Q_EMIT mapLoaded();
    });
    m_reading->start();
}

void MapPanel::clearMap()
{
    hideHint();
    // A plain pointer into m_regions: it is reset before the regions are destroyed, or the next
    // hover() would use a deleted one.
    m_hovered = nullptr;
    m_regions.clear();
    m_name.clear();
    m_originalSize = QSize();
    update();
}

void MapPanel::take(const MapFile::Map& map)
{
    hideHint();
    m_hovered = nullptr;
    m_regions.clear();
    m_name = map.name;
    m_originalSize = map.originalSize;
    m_defaultRegionColor = map.defaultRegionColor;
    m_defaultMouseOverColor = map.defaultMouseOverColor;
    m_defaultFrameColor = map.defaultFrameColor;
    for (const MapFile::Region& read : map.regions)
        m_regions.push_back(std::make_unique<MapRegion>(read));
    // A second pass, since a child may stand before its parent in the file. A negative parent id
    // means no parent. The children are plain pointers; m_regions keeps ownership.
    for (const auto& child : m_regions) {
        if (child->data().parent < 0)
            continue;
        for (const auto& parent : m_regions) {
            if (parent->regionId() == child->data().parent)
                parent->children().append(child.get());
        }
    }
    rebuild();
    update();
}

MapRegion* MapPanel::region(int index) const
{
    return index >= 0 && index < regionCount() ? m_regions[static_cast<size_t>(index)].get() : nullptr;
}

MapRegion* MapPanel::regionById(int id) const
{
    for (const auto& region : m_regions) {
        if (region->regionId() == id)
            return region.get();
    }
    return nullptr;
}

MapRegion* MapPanel::regionAt(const QPoint& point) const
{
    MapRegion* found = nullptr;
    for (const auto& region : m_regions) {
        // The strict comparison leaves the earlier region in place when z-orders are equal.
        if ((!found || region->data().zOrder > found->data().zOrder) && region->outline().contains(point))
            found = region.get();
    }
    return found;
}

QPoint MapPanel::toPanel(const QPoint& mapPoint) const
{
    const double w = width();
    const double h = height();
    const double mapWidth = m_originalSize.width();
    const double mapHeight = m_originalSize.height();
    // A map without a size would divide by zero; every point then falls on the origin.
    if (mapWidth <= 0 || mapHeight <= 0)
        return {};
    if (m_proportional) {
        // The smaller of the two scales, so the whole map fits, anchored at the top left. With a
        // 400 by 300 panel and an 800 by 400 map, s is 0.5 and the point (100, 50) lands on (50,
        // 25). Without proportions it lands on (50, 38), as 37.5 rounds to even.
        const double s = h >= mapHeight * (w / mapWidth) ? w / mapWidth : h / mapHeight;
        return { rounded(mapPoint.x() * s), rounded(mapPoint.y() * s) };
    }
    return { rounded(w * mapPoint.x() / mapWidth), rounded(h * mapPoint.y() / mapHeight) };
}

void MapPanel::setProportional(bool on)
{
    m_proportional = on;
    rebuild();
    update();
}

void MapPanel::hideHint()
{
    if (m_hint)
        m_hint->hide();
}

void MapPanel::showHint(const QString& text, const QPoint& globalPosition)
{
    if (!m_hint) {
        // Transparent for input: the pointer over it is still over the map.
        m_hint = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint
                                                       | Qt::WindowTransparentForInput);
        m_hint->setObjectName(QStringLiteral("mapHint"));
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->setMargin(2);
        m_hint->setPalette(QToolTip::palette());
        m_hint->setAutoFillBackground(true);
        m_hint->setFrameShape(QFrame::Box);
    }
    m_hint->setText(text);
    // The label's own unwrapped width, frame and margins included.
    m_hint->setWordWrap(false);
    // Undoes the fixed width left by the previous hint, so that the new text is measured freely.
    m_hint->setMinimumWidth(0);
    m_hint->setMaximumWidth(QWIDGETSIZE_MAX);
    const int natural = m_hint->sizeHint().width();
    m_hint->setWordWrap(true);
    // What the label adds around its text. If natural is 150 and the text 144, frame is 6. A
    // longest word of 50 then needs 56 and the width becomes 80; a word of 100 would make it 106.
    const int frame = natural - m_hint->fontMetrics().horizontalAdvance(text);
    int longestWord = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, m_hint->fontMetrics().horizontalAdvance(word) + frame);
    // A word is never cut: it widens the window as far as it needs.
    const int width = std::min(natural, std::max(HintWidth, longestWord));
    m_hint->setFixedWidth(width);
    m_hint->setFixedHeight(m_hint->heightForWidth(width));
    m_hint->move(hintPosition(globalPosition, m_hint->size()));
    m_hint->show();
}

// Below and right of the pointer's image, as tool tips sit; flipped to the
// other side where the screen ends. The window never covers the pointer,
// which would take the pointer off the map and hide hint and highlight.
QPoint MapPanel::hintPosition(const QPoint& pointer, const QSize& hint) const
{
    // For a pointer at (500, 300) the square spans 480 to 520 across, and the hint starts at (521,
    // 321).
    const QRect cursor(pointer - QPoint(PointerReach, PointerReach),
                       QSize(2 * PointerReach + 1, 2 * PointerReach + 1));
    QPoint at(cursor.right() + 1, cursor.bottom() + 1);
    const QScreen* display = screen();
    const QRect room = display ? display->availableGeometry() : QRect();
    if (room.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1. Each axis flips on its own: a
        // hint 80 wide moves to x 400 and ends at 479, just left of the square.
        if (at.x() + hint.width() > room.right() + 1)
            at.setX(cursor.left() - hint.width());
        if (at.y() + hint.height() > room.bottom() + 1)
            at.setY(cursor.top() - hint.height());
    }
    return at;
}

void MapPanel::rebuild()
{
    for (const auto& region : m_regions)
        region->build([this](const QPoint& point) { return toPanel(point); });
}

void MapPanel::resizeEvent(QResizeEvent*)
{
    // The regions move under a resting pointer, so the hint could belong to the wrong place.
    hideHint();
    rebuild();
}

void MapPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<const MapRegion*> order;
    for (const auto& region : m_regions)
        order.push_back(region.get());
    // Low z-orders are painted first and higher ones over them; the stable sort keeps list order
    // among equals.
    std::stable_sort(order.begin(), order.end(), [](const MapRegion* a, const MapRegion* b) {
        return a->data().zOrder < b->data().zOrder;
    });
    for (const MapRegion* region : order)
        drawRegion(painter, *region);
}

void MapPanel::drawRegion(QPainter& painter, const MapRegion& region) const
{
    const MapFile::Region& settings = region.data();
    if (!settings.visible)
        return;
    painter.setPen(QPen(WinColor::toColor(settings.frameColor), 1));
    painter.setBrush(WinColor::toColor(region.isHighlighted() ? settings.mouseOverColor : settings.regionColor));
    painter.drawPath(region.outline());
    if (!settings.nameVisible)
        return;
    QFont font(settings.fontFace);
    // QFont rejects point sizes of zero or less.
    font.setPointSize(std::max(1, settings.fontSize));
    painter.setFont(font);
    painter.setPen(WinColor::toColor(settings.fontColor));
    painter.drawText(region.namePosition(), settings.displayName);
}

void MapPanel::mouseMoveEvent(QMouseEvent* event)
{
    hover(regionAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void MapPanel::leaveEvent(QEvent*)
{
    hover(nullptr, {});
}

void MapPanel::hover(MapRegion* region, const QPoint& globalPosition)
{
    // Also true when the pointer stays outside all regions; no repaint is needed.
    if (region == m_hovered) {
        // The hint follows the pointer within its region.
        if (m_hint && m_hint->isVisible())
            m_hint->move(hintPosition(globalPosition, m_hint->size()));
        return;
    }
    hideHint();
    if (m_hovered)
        m_hovered->setHighlighted(false);
    m_hovered = region;
    // Highlight and hint have separate switches, so a region can show its hint without lighting
    // up.
    if (region && region->data().mouseEvents)
        region->setHighlighted(true);
    if (region && region->data().showHint)
        showHint(region->data().hint, globalPosition);
    update();
}

void MapPanel::mousePressEvent(QMouseEvent* event)
{
    MapRegion* region = regionAt(event->position().toPoint());
    if (!region || !region->data().mouseEvents)
        return;
    hideHint();
    // Emitted last: nothing here uses the region afterwards, so a slot may replace the map.
    Q_EMIT mapClicked(region, event->modifiers(), event->button());
}
