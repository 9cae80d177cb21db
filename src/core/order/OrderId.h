#pragma once

#include <QDateTime>
#include <QString>

// Order ids: 12 characters, groups of 3, 4 and 3 code-alphabet symbols joined
// by "-": the days since 2004-01-01 (3 symbols), the seconds since midnight
// (4), a random number 0..1022 (2) and a random number 0..31 (1). Ids drawn
// within one second differ only in the last group.

// The id for the local date and time `now` and the two random numbers. Days
// before 2004-01-01 count as day 0; day counts past 32767 (in 2093) wrap so
// that the id keeps its shape.
QString newOrderId(const QDateTime& now, int random1, int random2);
// The id for the current local time with freshly drawn random numbers.
QString newOrderId();
