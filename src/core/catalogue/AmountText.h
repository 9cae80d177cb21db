#pragma once

#include <QString>

// An amount as the client shows it: the general floating-point form (the
// shortest text with at most 15 significant digits) in the default locale's
// decimal separator and digit grouping (none in the C locale, "1 500" in
// Hungarian), a blank and the currency text.
QString amountText(double amount, const QString& currency);
// The number part alone.
QString amountNumber(double amount);
