/*
 * Converts between serial day numbers and Qt dates, with ISO text as a second form on top. Both
 * text functions go through the numeric pair, so the sign rule for days before the epoch is kept
 * in toDateTime and fromDateTime alone; a change to one needs the mirror change in the other.
 */
#include "catalogue/SerialDate.h"

#include <cmath>

namespace SerialDate {

namespace {
constexpr double MsecsPerDay = 86400000.0;
// Keeps the day count inside what QDate handles comfortably.
constexpr double LargestDays = 3.0e6;

QDate epoch()
{
    return QDate(1899, 12, 30);
}
}

QDateTime toDateTime(double serial)
{
    // Checked before the casts below, since converting NaN or a huge double to an integer is
    // undefined.
    if (!std::isfinite(serial) || std::fabs(serial) > LargestDays)
        return {};
    // Truncation goes toward zero and the fraction is taken without sign: -1.25 becomes day -1 and
    // 0.25, which is 1899-12-29 06:00.
    const double days = std::trunc(serial);
    qint64 msecs = std::llround(std::fabs(serial - days) * MsecsPerDay);
    qint64 wholeDays = static_cast<qint64>(days);
    // Rounding can reach a full day, which QTime cannot hold: 1.9999999999 gives 86400000 ms and
    // becomes day 2 at midnight.
    if (msecs >= static_cast<qint64>(MsecsPerDay)) {
        msecs -= static_cast<qint64>(MsecsPerDay);
        wholeDays += days < 0 ? -1 : 1;
    }
    const QDate date = epoch().addDays(wholeDays);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)), Qt::UTC);
}

double fromDateTime(const QDateTime& dateTime)
{
    const double days = static_cast<double>(epoch().daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MsecsPerDay;
    // The time is added away from zero, so 1899-12-29 06:00 returns to -1.25. On the epoch day
    // itself the result is positive.
    return days < 0 ? days - fraction : days + fraction;
}

QString toIso(double serial)
{
    const QDateTime dateTime = toDateTime(serial);
    if (!dateTime.isValid())
        return {};
    const bool withMsecs = dateTime.time().msec() != 0;
    return dateTime.toString(withMsecs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                       : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

std::optional<double> fromIso(const QString& text)
{
    // The date and time are used as written; a zone or offset in the text does not shift the
    // result.
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        dateTime = QDateTime(date, QTime(0, 0));
    }
    return fromDateTime(dateTime);
}

}
