#pragma once

#include <QString>
#include <QtGlobal>

// How the client writes amounts, areas, counts and decimals, in one place so
// that a row never mixes forms. Every number takes the default locale's
// decimal separator (the language file's locale once the program has made
// it the default: "0,1067" in Hungarian), and a unit or currency always
// follows after one blank ("31 715 Ft", "2 db", "0,1067 m2").

// An amount: the general floating-point form (the shortest text with at
// most 15 significant digits), a blank and the currency text. Digits are
// grouped only when a language file's locale is the default ("1 500" in
// Hungarian), never in the system's.
QString amountText(double amount, const QString& currency);
// The number part alone.
QString amountNumber(double amount);

// An area in square metres with four decimals ("0,1067").
QString areaNumber(double squareMetres);
// The area followed by " m2".
QString areaText(double squareMetres);

// A count followed by a blank and the pieces text ("2 db").
QString countText(qint64 count, const QString& pieces);

// A value with two decimals, grouped as amounts are ("12,50").
QString twoDecimalsNumber(double value);
