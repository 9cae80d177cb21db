#include "catalogue/AmountText.h"

#include <QLocale>

QString amountNumber(double amount)
{
    QString text = QString::number(amount, 'g', 15);
    const QString separator = QLocale::system().decimalPoint();
    if (separator != QStringLiteral("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString amountText(double amount, const QString& currency)
{
    return amountNumber(amount) + QLatin1Char(' ') + currency;
}
