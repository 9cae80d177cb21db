#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Dates of the lab's files: a Double counting days since 1899-12-30, whose
// fraction is the time of day. As in the lab's tools, a negative value keeps
// its whole days before the epoch and its fraction as the time of that day.
namespace SerialDate {
// Local-free conversion (the time is taken as written); an invalid
// QDateTime when the value is not finite or outside the calendar.
QDateTime toDateTime(double serial);
double fromDateTime(const QDateTime& dateTime);
// "yyyy-MM-ddTHH:mm:ss" (with ".zzz" when there are milliseconds); empty
// when the serial is not a representable date.
QString toIso(double serial);
// Accepts ISO dates with or without time and milliseconds.
std::optional<double> fromIso(const QString& text);
}
