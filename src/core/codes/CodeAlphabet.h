#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The 32-symbol alphabet of every code the lab issues: coupon codes, credit
// account codes and order ids. Crockford's base-32 symbols, in this order:
// "0123456789ABCDEFGHJKMNPQRSTVWXYZ" (no I, L, O, U). A symbol's value is its
// position; numbers are base 32, most significant symbol first.
//
// Codes are typed from paper, so reading is lenient where it cannot be
// ambiguous: O reads as 0, I and L read as 1. Anything else outside the
// alphabet has no value.
class CodeAlphabet {
public:
    static constexpr int Size = 32;

    // The symbol of a value 0..31.
    static QChar symbol(int value);
    // The value of an upper-case symbol, or -1 when it is outside the alphabet.
    static int value(QChar symbol);
    // `number` in base 32, padded on the left with the first symbol to
    // `width` symbols (longer when the number needs more).
    static QString padded(quint64 number, int width);
    // The base-32 number written by `symbols`, or -1 when one has no value.
    static qint64 number(QStringView symbols);
    // The sum of the symbols' values, or -1 when one has no value.
    static int sum(QStringView symbols);

    // Coupon codes carry their 15 payload symbols as five blocks of three in
    // one of four block orders (0 keeps the payload order).
    static constexpr int BlockCount = 5;
    static constexpr int BlockLength = 3;
    static constexpr int BlockOrders = 4;
    static QString toPayloadOrder(QStringView coded, int order);
    static QString toCodedOrder(QStringView payload, int order);

    // Check symbols' values from the sum of the checked symbols' values.
    static int couponCheck(int sum);
    static int creditCheck(int sum);
};
