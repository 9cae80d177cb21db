#include "catalogue/AmountText.h"

#include <QLocale>

QString amountNumber(double amount)
{
    // The default locale: the language file's once the program has set it,
    // else the system's.
    return QLocale().toString(amount, 'g', 15);
}

QString amountText(double amount, const QString& currency)
{
    return amountNumber(amount) + QLatin1Char(' ') + currency;
}
