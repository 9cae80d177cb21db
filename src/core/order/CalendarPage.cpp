/*
 * Manages the picture of one calendar page and derives how it is shown and how well it will print.
 * The orientation of the turned picture drives the rest: landscape() selects the layout window and
 * the design background, and the window gives dpi() its size. Edits are reported past the calendar
 * to the list that owns it.
 */
#include "order/CalendarPage.h"

#include "order/Calendar.h"
#include "catalogue/CalendarPageLayout.h"
#include "catalogue/CalendarDesign.h"
#include "catalogue/CalendarType.h"
#include "order/Calendars.h"
#include "catalogue/Effect.h"
#include "io/Rounding.h"
#include "order/Picture.h"

#include <algorithm>
#include <utility>

namespace {
constexpr double MillimetresPerInch = 25.4;

// Maps any count to 0..3, also below zero: -1 % 4 is -1, plus 4 gives 3.
qint32 quarterTurns(qint32 rotation)
{
    return ((rotation % 4) + 4) % 4;
}
}

CalendarPage::~CalendarPage()
{
    if (m_picture)
        m_picture->release();
}

void CalendarPage::setPicture(Picture* picture, qint32 rotation, bool correction, Effect* effect)
{
    // The old picture's reference is dropped when the picture changes; when it is the same one,
    // the surplus reference passed in is dropped instead.
    if (m_picture && m_picture != picture)
        m_picture->release();
    else if (m_picture && m_picture == picture)
        picture->release();
    m_picture = picture;
    m_rotation = quarterTurns(rotation);
    m_correction = correction;
    m_effect = effect;
    changed();
}

void CalendarPage::clearPicture()
{
    // Only the release depends on a held picture; the change is reported for an empty page too.
    if (m_picture)
        std::exchange(m_picture, nullptr)->release();
    changed();
}

void CalendarPage::setCorrection(bool correction)
{
    m_correction = correction;
    changed();
}

void CalendarPage::setEffect(Effect* effect)
{
    m_effect = effect;
    changed();
}

void CalendarPage::setRotation(qint32 rotation)
{
    m_rotation = quarterTurns(rotation);
    changed();
}

void CalendarPage::rotateLeft()
{
    m_rotation = quarterTurns(m_rotation - 1);
    changed();
}

void CalendarPage::rotateRight()
{
    m_rotation = quarterTurns(m_rotation + 1);
    changed();
}

bool CalendarPage::landscape() const
{
    if (!m_picture)
        return false;
    // An odd number of quarter turns exchanges the sides: 3000 x 2000 at rotation 1 counts as 2000
    // x 3000, so portrait.
    const bool turned = m_rotation == 1 || m_rotation == 3;
    const int width = turned ? m_picture->height() : m_picture->width();
    const int height = turned ? m_picture->width() : m_picture->height();
    return height < width;
}

QRectF CalendarPage::window() const
{
    if (!m_layout)
        return {};
    if (landscape())
        return {m_layout->landscapeLeft, m_layout->landscapeTop, m_layout->landscapeWidth,
                m_layout->landscapeHeight};
    return {m_layout->portraitLeft, m_layout->portraitTop, m_layout->portraitWidth, m_layout->portraitHeight};
}

int CalendarPage::dpi() const
{
    const QRectF frame = window();
    // A missing layout gives an empty window, so the length is 0 and the test below avoids the
    // division.
    const double longSideMm = std::max(frame.width(), frame.height());
    if (!m_picture || longSideMm <= 0)
        return 0;
    // Long side is set against long side, so rotation matters only through the choice of window.
    // 3000 pixels on 254 mm, which is 10 inches, give 300 dpi.
    const int longSidePixels = std::max(m_picture->width(), m_picture->height());
    return static_cast<int>(roundHalfEven(longSidePixels / (longSideMm / MillimetresPerInch)));
}

int CalendarPage::quality() const
{
    const CalendarType* type = m_owner->calendarType();
    if (!type || !m_picture)
        return 0;
    const int resolution = dpi();
    // The limits themselves do not count as reached: with limits 200 and 100, exactly 200 dpi
    // gives 1 and exactly 100 gives 0.
    if (resolution > type->goodDpi)
        return 2;
    return resolution > type->acceptableDpi ? 1 : 0;
}

QImage CalendarPage::background() const
{
    const CalendarDesign* design = m_owner->calendarDesign();
    if (!design)
        return {};
    const bool wide = landscape();
    // The position is looked up on each call, so a cover layout moved away from index 0 gets a
    // page background.
    const bool cover = m_owner->indexOf(this) == 0 && m_layout && m_layout->cover;
    if (cover)
        return design->image(wide ? CalendarDesign::CoverLandscape : CalendarDesign::CoverPortrait);
    return design->image(wide ? CalendarDesign::PageLandscape : CalendarDesign::PagePortrait);
}

QString CalendarPage::fileName() const
{
    return m_picture ? m_picture->fileName() : QString();
}

qint32 CalendarPage::effectId() const
{
    return m_effect ? m_effect->id : 0;
}

// The exchange is its own inverse, so the same call converts in both directions: 2 becomes 3 and 3
// becomes 2 again, while 0 and 1 stay.
qint32 CalendarPage::shownRotation(qint32 rotation)
{
    if (rotation == 2)
        return 3;
    return rotation == 3 ? 2 : rotation;
}

void CalendarPage::changed()
{
    // The calendar itself is required, but it may belong to no list; then nobody is notified.
    if (m_owner->owner())
        m_owner->owner()->changed();
}
