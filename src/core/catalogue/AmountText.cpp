#include "catalogue/AmountText.h"

#include <QLocale>

QString amountNumber(double amount)
{
    // The default locale: the language file's once the program has made it
    // the default, with its digit grouping; the system's otherwise, whose
    // grouping the plain general format does not use.
    QLocale locale;
    if (locale == QLocale::system())
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(amount, 'g', 15);
}

QString amountText(double amount, const QString& currency)
{
    return amountNumber(amount) + QLatin1Char(' ') + currency;
}
