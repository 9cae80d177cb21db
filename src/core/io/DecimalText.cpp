/*
 * Turns typed numbers into doubles and doubles into editable text.
 */
#include "io/DecimalText.h"

#include <QLocale>

#include <cmath>

std::optional<double> readDecimal(const QString& typed)
{
    QString text;
    text.reserve(typed.size());
    for (const QChar character : typed) {
        if (!character.isSpace())   // blanks, no-break and narrow no-break spaces
            text.append(character);
    }
    // "1,250.5" is refused here, as the roles of the two marks are ambiguous.
    if (text.contains(u',') && text.contains(u'.'))
        return std::nullopt;
    text.replace(u',', u'.');
    bool ok = false;
    // Repeated marks fail here: "1,2,3" has become "1.2.3". Infinities and NaN may parse, so the
    // finite test follows.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString decimalEditText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (decimals >= 0)
        return locale.toString(value, 'f', decimals);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}
