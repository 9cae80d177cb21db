#include "catalogue/AmountText.h"

#include <QLocale>

namespace {

// The default locale: the language file's once the program has made it the
// default, with its digit grouping; the system's otherwise, whose grouping
// the plain general format does not use.
QLocale numberLocale()
{
    QLocale locale;
    if (locale == QLocale::system())
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

}

QString amountNumber(double amount)
{
    return numberLocale().toString(amount, 'g', 15);
}

QString amountText(double amount, const QString& currency)
{
    return amountNumber(amount) + QLatin1Char(' ') + currency;
}

QString areaNumber(double squareMetres)
{
    return numberLocale().toString(squareMetres, 'f', 4);
}

QString areaText(double squareMetres)
{
    return areaNumber(squareMetres) + QStringLiteral(" m2");
}

QString countText(qint64 count, const QString& pieces)
{
    return numberLocale().toString(count) + QLatin1Char(' ') + pieces;
}

QString twoDecimalsNumber(double value)
{
    return numberLocale().toString(value, 'f', 2);
}
