#pragma once

#include <QString>

#include <optional>

// A number as a person types it, whatever the screen's language: a decimal
// comma or a decimal point ("75,5", "75.5"), blanks between digit groups
// ("1 250,5"), a sign and an exponent. Text with both a comma and a point,
// with anything else, or that gives no finite number reads as nothing.
std::optional<double> readDecimal(const QString& typed);

// The text of `value` for typing over: the default locale's decimal
// separator, no group separators; `decimals` places, or the shortest exact
// form when negative.
QString decimalEditText(double value, int decimals);
