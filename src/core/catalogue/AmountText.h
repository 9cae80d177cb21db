#pragma once

#include <QString>

// An amount as the client shows it: the general floating-point form (the
// shortest text with at most 15 significant digits) with the default
// locale's decimal separator, a blank and the currency text. Digits are
// grouped only when a language file's locale is the default ("1 500" in
// Hungarian), never in the system's.
QString amountText(double amount, const QString& currency);
// The number part alone.
QString amountNumber(double amount);
