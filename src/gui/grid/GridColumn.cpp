/*
 * Turns cell values into text and back, following the column's kind: the text shown, the text an
 * editor starts with, and the value read from typed text. Numbers are shown in locale form with
 * their unit text, but are handed to the editor without it. Reading back reports failure by its
 * return value and writes the result only on success, so a caller's old value survives unreadable
 * input.
 */
#include "grid/GridColumn.h"

#include "catalogue/AmountText.h"
#include "io/DecimalText.h"

#include <QLocale>
#include <QPixmap>
#include <QVariant>

#include <algorithm>

GridColumn::GridColumn(Kind kind, const QString& name)
    : m_kind(kind), m_name(name)
{
    // Only defaults: alignment is a public field, so a value assigned after construction wins.
    if (kind == Kind::Number || kind == Kind::Progress || kind == Kind::Increment)
        alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (kind == Kind::CheckBox || kind == Kind::Image || kind == Kind::Graphic)
        alignment = Qt::AlignCenter;
}

QString GridColumn::numberText(double value) const
{
    if (decimals < 0)
        return amountNumber(value) + textAfter;
    // With decimals 2 and textAfter " kg", 1234.5 reads "1,234.50 kg" under a US English locale.
    return QLocale().toString(value, 'f', decimals) + textAfter;
}

QString GridColumn::displayText(const QVariant& value) const
{
    switch (m_kind) {
    case Kind::Number:
        return numberText(value.toDouble());
    case Kind::CheckBox:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Image:
        return QString::number(value.toInt());
    case Kind::Graphic:
        return QString();
    case Kind::Progress:
        // Clamping comes before rounding, so 140 shows "100%", and 99.6 shows "100%" as well.
        return QString::number(qRound(clampProgress(value.toDouble()))) + QLatin1Char('%');
    case Kind::Text:
    case Kind::ComboBox:
    case Kind::Tree:
    case Kind::Increment:
        break;
    }
    return value.toString();
}

static bool readNumber(const QString& text, double& number)
{
    const std::optional<double> read = readDecimal(text);
    number = read.value_or(0.0);
    return read.has_value();
}

static bool readBoolean(const QString& text, bool& flag)
{
    // Case and surrounding blanks are ignored, so the "True" and "False" of displayText read back.
    // An empty text is not a boolean.
    const QString word = text.trimmed().toLower();
    if (word == QStringLiteral("true") || word == QStringLiteral("1")) {
        flag = true;
        return true;
    }
    if (word == QStringLiteral("false") || word == QStringLiteral("0")) {
        flag = false;
        return true;
    }
    return false;
}

bool GridColumn::valueFromText(const QString& text, QVariant& value) const
{
    switch (m_kind) {
    case Kind::Number:
    case Kind::Progress: {
        double number = 0.0;
        if (!readNumber(text, number))
            return false;
        // A typed 150 is not refused for a progress cell; it is stored as 100.
        value = m_kind == Kind::Progress ? clampProgress(number) : number;
        return true;
    }
    case Kind::CheckBox: {
        bool flag = false;
        if (!readBoolean(text, flag))
            return false;
        value = flag;
        return true;
    }
    case Kind::Image: {
        bool ok = false;
        // Takes whole numbers only: "-1" is read, "2.5" and an empty text fail.
        const int index = text.trimmed().toInt(&ok);
        if (!ok)
            return false;
        value = index;
        return true;
    }
    case Kind::Graphic:
    case Kind::Increment:
        return false;
    case Kind::ComboBox:
        // Without free input the text must equal an item exactly, including its case.
        if (!acceptsInput && !items.contains(text))
            return false;
        break;
    case Kind::Text:
    case Kind::Tree:
        break;
    }
    value = text;
    return true;
}

QString GridColumn::editText(const QVariant& value) const
{
    if (m_kind == Kind::Number)
        return decimalEditText(value.toDouble(), decimals);
    return value.toString();
}

QVariant GridColumn::emptyValue() const
{
    switch (m_kind) {
    case Kind::Number:
    case Kind::Progress:
        return 0.0;
    case Kind::CheckBox:
        return false;
    case Kind::Image:
        // Index 0 would select the first image, so -1 stands for an empty cell.
        return -1;
    case Kind::Increment:
        return 0;
    case Kind::Graphic:
        return QPixmap();
    case Kind::Text:
    case Kind::ComboBox:
    case Kind::Tree:
        break;
    }
    return QString();
}

double GridColumn::clampProgress(double value) const
{
    return std::clamp(value, 0.0, 100.0);
}
