/*
 * Converts between numbers and code symbols, shuffles coupon blocks and computes check values.
 * Symbols is the single table behind both directions, so reordering it changes the meaning of
 * every code. Reading reports a bad symbol as -1, which number and sum pass on, so callers must
 * test for it before calculating further.
 */
#include "CodeAlphabet.h"

#include <array>

namespace {

constexpr char Symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Block order k: coded block i carries payload block Orders[k][i]. Orders 1
// to 3 move every block.
constexpr std::array<std::array<int, CodeAlphabet::BlockCount>, CodeAlphabet::BlockOrders> Orders {{
    { 0, 1, 2, 3, 4 },
    { 2, 4, 0, 1, 3 },
    { 3, 0, 4, 1, 2 },
    { 4, 3, 1, 2, 0 },
}};

QStringView block(QStringView symbols, int index)
{
    return symbols.mid(index * CodeAlphabet::BlockLength, CodeAlphabet::BlockLength);
}

}

// The mask keeps the low five bits, so 32 wraps to the first symbol instead of reading past the
// table.
QChar CodeAlphabet::symbol(int value)
{
    return QLatin1Char(Symbols[value & (Size - 1)]);
}

// Lower-case letters are not folded and give -1, so callers convert to upper case first.
int CodeAlphabet::value(QChar symbol)
{
    const char16_t c = symbol.unicode();
    if (c == u'O')
        return 0;
    if (c == u'I' || c == u'L')
        return 1;
    for (int v = 0; v < Size; ++v) {
        if (Symbols[v] == c)
            return v;
    }
    return -1;
}

QString CodeAlphabet::padded(quint64 number, int width)
{
    QString text;
    // Runs at least once, so 0 still yields a symbol. 33 at width 3 gives 1, then 1 again, and is
    // padded to "011".
    do {
        text.prepend(symbol(static_cast<int>(number % Size)));
        number /= Size;
    } while (number > 0);
    while (text.size() < width)
        text.prepend(symbol(0));
    return text;
}

// Each symbol adds five bits, so up to twelve symbols fit in the result. Empty input gives 0.
qint64 CodeAlphabet::number(QStringView symbols)
{
    qint64 result = 0;
    for (const QChar c : symbols) {
        const int v = value(c);
        if (v < 0)
            return -1;
        result = result * Size + v;
    }
    return result;
}

int CodeAlphabet::sum(QStringView symbols)
{
    int result = 0;
    for (const QChar c : symbols) {
        const int v = value(c);
        if (v < 0)
            return -1;
        result += v;
    }
    return result;
}

// Undoes toCodedOrder for the same order: with order 1, coded blocks A B C D E come back as C D A
// E B.
QString CodeAlphabet::toPayloadOrder(QStringView coded, int order)
{
    std::array<QStringView, BlockCount> payload;
    for (int i = 0; i < BlockCount; ++i)
        payload[Orders[order & 3][i]] = block(coded, i);
    QString text;
    for (const QStringView part : payload)
        text += part;
    return text;
}

QString CodeAlphabet::toCodedOrder(QStringView payload, int order)
{
    QString text;
    for (const int from : Orders[order & 3])
        text += block(payload, from);
    return text;
}

// Multiplying by an odd number is a bijection modulo 32, so every change of
// the sum by less than 32 changes the check symbol.
int CodeAlphabet::couponCheck(int sum)
{
    // A sum of 10 gives 81, which is 17 modulo 32, the symbol H.
    return (sum * 7 + 11) % Size;
}

int CodeAlphabet::creditCheck(int sum)
{
    // 13 is odd too, so the same property holds; a sum of 10 gives 7.
    return (sum * 13 + 5) % Size;
}
