/*
 * Writes and reads coupon codes: a flag symbol followed by 15 payload symbols, printed in dashed
 * groups of four. The payload holds three symbols of expiry days, one of decimals, four of value,
 * four of filler, two of use number and one check symbol. makeCoupon fills these fields, adds the
 * check symbol and only then shuffles the blocks; checkCoupon takes the same steps in reverse. The
 * field positions in both functions must therefore change together.
 */
#include "CouponCode.h"

#include "CodeAlphabet.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Sixteen symbols plus three dashes.
constexpr int CodeLength = 19;
constexpr int SymbolCount = 16;
// The largest number three symbols can hold, 32 x 32 x 32 - 1; the use number below has two
// symbols, hence 1023.
constexpr int MaxDayCount = 32767;
constexpr int MaxUseNumber = 1023;
constexpr qint64 MaxValueNumber = 0xFFFFF; // four symbols, 20 bits
constexpr int MaxDecimals = 9;

// Flag symbol bits.
constexpr int FirstFlagBit = 1;
constexpr int UseLimitedBit = 2;
constexpr int AmountBit = 4;
constexpr int BlockOrderShift = 3;

struct CodedValue {
    int decimals = 0;
    qint64 number = 0;
};

// The fewest decimal places n with value * 10^n a whole 20-bit number.
bool codeValue(double value, CodedValue& coded)
{
    // Written as a negation so that NaN is rejected along with negative values.
    if (!(value >= 0))
        return false;
    double scaled = value;
    // 12.5 is not whole at n = 0, but gives 125 at n = 1 and is coded as one decimal and 125.
    for (int n = 0; n <= MaxDecimals; ++n, scaled *= 10) {
        const double whole = std::nearbyint(scaled);
        if (whole > MaxValueNumber)
            return false;
        // Repeated multiplication leaves small binary errors, so nearly whole counts as whole,
        // with a tolerance that grows with the number.
        if (std::fabs(scaled - whole) <= 1e-9 * std::max(1.0, scaled)) {
            coded = { n, static_cast<qint64>(whole) };
            return true;
        }
    }
    return false;
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

}

// Returns 0 on success, 1 for a wrong length, 2 for a wrong number of symbols without dashes, and
// 3 for an unreadable symbol or a failed check. The coupon is written on success alone, so a
// failure leaves the caller's object as it was.
int checkCoupon(CouponCode& coupon, const QString& text)
{
    const QString upper = text.toUpper();
    if (upper.size() != CodeLength)
        return 1;
    QString symbols = upper;
    symbols.remove(QLatin1Char('-'));
    if (symbols.size() != SymbolCount)
        return 2;

    // The flag symbol stands outside the shuffled blocks, so it can be read first and supply the
    // order needed to restore the rest.
    const int flags = CodeAlphabet::value(symbols.at(0));
    if (flags < 0)
        return 3;
    const QString payload = CodeAlphabet::toPayloadOrder(QStringView(symbols).mid(1), flags >> BlockOrderShift);
    const int sum = CodeAlphabet::sum(QStringView(payload).first(14));
    // The sum is tested first because -1 marks an unreadable symbol. An unreadable check symbol
    // also gives -1, which cannot equal a computed check of 0..31.
    if (sum < 0 || CodeAlphabet::couponCheck(flags + sum) != CodeAlphabet::value(payload.at(14)))
        return 3;

    CouponCode decoded;
    decoded.firstFlag = (flags & FirstFlagBit) != 0;
    decoded.useLimited = (flags & UseLimitedBit) != 0;
    decoded.percent = (flags & AmountBit) == 0;
    decoded.expiry = CouponEpochSerial + static_cast<double>(CodeAlphabet::number(QStringView(payload).mid(0, 3)));
    const int decimals = CodeAlphabet::value(payload.at(3));
    decoded.value = static_cast<double>(CodeAlphabet::number(QStringView(payload).mid(4, 4)));
    // Undoes the scaling in codeValue: 125 with one decimal becomes 12.5.
    for (int n = 0; n < decimals; ++n)
        decoded.value /= 10;
    // Symbols 8 to 11 are filler: they count in the check sum but are not decoded.
    decoded.useNumber = static_cast<int>(CodeAlphabet::number(QStringView(payload).mid(12, 2)));
    coupon = decoded;
    return 0;
}

QString makeCoupon(const CouponCode& coupon, int blockOrder, quint32 filler, QString* error)
{
    CodedValue value;
    if (!codeValue(coupon.value, value)) {
        setError(error, QStringLiteral("the value cannot be coded (0 to 1048575 with at most %1 decimals)").arg(MaxDecimals));
        return {};
    }
    // A use-limited coupon stores day 0, since couponValidOn ignores its expiry.
    const double dayCount = coupon.useLimited ? 0 : std::floor(coupon.expiry) - CouponEpochSerial;
    // The negated range test also catches a NaN expiry.
    if (!(dayCount >= 0 && dayCount <= MaxDayCount)) {
        setError(error, QStringLiteral("the expiry must lie between 2004-01-01 and 2093-09-17"));
        return {};
    }
    if (coupon.useNumber < 0 || coupon.useNumber > MaxUseNumber) {
        setError(error, QStringLiteral("the use number must lie in 0..%1").arg(MaxUseNumber));
        return {};
    }

    const int flags = (coupon.firstFlag ? FirstFlagBit : 0) | (coupon.useLimited ? UseLimitedBit : 0)
        | (coupon.percent ? 0 : AmountBit) | ((blockOrder & 3) << BlockOrderShift);
    // The range checks above keep each number within its width; a longer one would shift every
    // field after it.
    QString payload = CodeAlphabet::padded(static_cast<quint64>(dayCount), 3)
        + CodeAlphabet::symbol(value.decimals)
        + CodeAlphabet::padded(static_cast<quint64>(value.number), 4)
        + CodeAlphabet::padded(filler & MaxValueNumber, 4)
        + CodeAlphabet::padded(static_cast<quint64>(coupon.useNumber), 2);
    // The sum covers the flags and the 14 symbols so far, the same set checkCoupon adds up.
    payload += CodeAlphabet::symbol(CodeAlphabet::couponCheck(flags + CodeAlphabet::sum(payload)));

    const QString symbols = CodeAlphabet::symbol(flags) + CodeAlphabet::toCodedOrder(payload, blockOrder);
    QStringList groups;
    for (int at = 0; at < SymbolCount; at += 4)
        groups << symbols.mid(at, 4);
    return groups.join(QLatin1Char('-'));
}

// Picks the block order and filler at random, so the same coupon can be printed as many different
// codes.
QString makeCoupon(const CouponCode& coupon, QString* error)
{
    QRandomGenerator* random = QRandomGenerator::global();
    return makeCoupon(coupon, random->bounded(CodeAlphabet::BlockOrders), random->generate(), error);
}

// Counts whole days from 1899-12-30, dropping the time of day: 37987.75 gives 2004-01-01. A
// non-finite expiry gives an invalid date.
QDate couponLastDay(const CouponCode& coupon)
{
    const QDate serialEpoch(1899, 12, 30);
    return std::isfinite(coupon.expiry) ? serialEpoch.addDays(static_cast<qint64>(std::floor(coupon.expiry))) : QDate();
}

// A use-limited coupon depends on its use number being 1, whatever the day. Others are valid up to
// and including their last day.
bool couponValidOn(const CouponCode& coupon, const QDate& day)
{
    if (coupon.useLimited)
        return coupon.useNumber == 1;
    const QDate last = couponLastDay(coupon);
    return last.isValid() && day <= last;
}
