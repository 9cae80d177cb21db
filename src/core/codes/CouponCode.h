#pragma once

#include <QDate>
#include <QString>

// A coupon's decoded values. The bonus is a percentage or an amount in the
// price list's currency; the coupon is limited either by a date or by its use
// number.
struct CouponCode {
    bool firstFlag = false;  // decoded, not used by the client
    bool useLimited = false; // limited by the use number rather than by date
    double value = 0;
    double expiry = 0;       // date serial: days since 1899-12-30
    int useNumber = 0;       // 0..1023
    bool percent = true;     // value is a percentage, else an amount
};

// The date serial of 2004-01-01, day 0 of a coupon's expiry day count.
inline constexpr int CouponEpochSerial = 37987;

// Checks a coupon code as typed (any case, 19 characters, 16 symbols after
// removing the dashes) and decodes it into `coupon` when valid. Returns 0 when
// valid; 1 wrong length; 2 wrong length without dashes; 3 check symbol
// mismatch or a character outside the code alphabet. `coupon` is left as it
// was unless the code is valid.
int checkCoupon(CouponCode& coupon, const QString& text);

// The last day a date-limited coupon is valid: the day of its expiry.
QDate couponLastDay(const CouponCode& coupon);
// Whether the coupon may be used on `day`: a use-limited coupon only with
// use number 1, a date-limited one up to and including its last day. The
// client and the lab's tool share this one rule.
bool couponValidOn(const CouponCode& coupon, const QDate& day);

// Writes the code of `coupon` ("XXXX-XXXX-XXXX-XXXX") with the given block
// order (0..3) and 20-bit filler. The value is coded with the fewest decimal
// places that hold it exactly; the expiry day count (date-limited coupons)
// must lie in 0..32767 and the use number in 0..1023. Returns an empty string
// and sets `error` when the values cannot be coded.
QString makeCoupon(const CouponCode& coupon, int blockOrder, quint32 filler, QString* error = nullptr);
// The same with a random block order and filler.
QString makeCoupon(const CouponCode& coupon, QString* error = nullptr);
