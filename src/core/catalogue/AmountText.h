#pragma once

#include <QString>

// An amount as the client shows it: the general floating-point form (the
// shortest text with at most 15 significant digits, the system's decimal
// separator, no thousands separator), a blank and the currency text.
QString amountText(double amount, const QString& currency);
// The number part alone.
QString amountNumber(double amount);
