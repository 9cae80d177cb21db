/*
 * Checks coupon and credit account codes by making them and reading them back, and by damaging
 * valid ones. Both checkers return a number: 0 for valid, 1 for a wrong text length, 2 for a wrong
 * count of symbols once dashes are removed, and 3 for a foreign symbol or a failed check symbol.
 * Credit codes add 4 for a bad prefix and 10 for a valid code with the prefix "R-". The filler and
 * block order vary the look of a code without changing its decoded values.
 */
#include "codes/CodeAlphabet.h"
#include "codes/CreditAccount.h"
#include "codes/CouponCode.h"

#include <QDate>
#include <QTest>

// Lets a CouponCode be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(CouponCode)

namespace {

// Days since 1899-12-30, so 2004-01-01 is 37987.
double serial(QDate date)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

CouponCode coupon(bool percent, double value, bool useLimited, QDate expiry, int useNumber, bool firstFlag = false)
{
    CouponCode result;
    result.percent = percent;
    result.value = value;
    result.useLimited = useLimited;
    // A coupon limited by use has no expiry of its own and decodes to 2004-01-01, day 0 of the
    // coded range. Setting that here lets the round trip compare the field in both cases; the
    // expiry argument is then ignored, and callers pass an empty date.
    result.expiry = useLimited ? serial(QDate(2004, 1, 1)) : serial(expiry);
    result.useNumber = useNumber;
    result.firstFlag = firstFlag;
    return result;
}

// A valid code in payload order (block order 0) whose filler symbols read
// "0101": characters 11, 12, 13 and (after the third dash) 15 of the text.
QString plainCode()
{
    // In base 32, 0x401 is 1 * 1024 + 0 * 32 + 1, that is "0101" in four symbols. These digits are
    // the ones with look-alike letters, which the lenient reading test relies on.
    return makeCoupon(coupon(true, 15, false, QDate(2027, 3, 1), 0), 0, 0x401);
}

}

class tst_CodeChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void couponRoundTrip_data();
    void couponRoundTrip();
    void couponValuesThatCannotBeCoded_data();
    void couponValuesThatCannotBeCoded();
    void couponResults_data();
    void couponResults();
    void couponExpirySerial();
    void couponValidThroughItsLastDay_data();
    void couponValidThroughItsLastDay();
    void lenientSymbolsReadTheSame();
    void failedCheckKeepsValues();
    void creditRoundTrip_data();
    void creditRoundTrip();
    void creditResults_data();
    void creditResults();
};

void tst_CodeChecks::couponRoundTrip_data()
{
    QTest::addColumn<CouponCode>("values");
    QTest::addColumn<int>("blockOrder");
    QTest::addColumn<quint32>("filler");

    const QDate date(2027, 3, 1);
    for (int order = 0; order < CodeAlphabet::BlockOrders; ++order)
        QTest::addRow("percent by date, order %d", order) << coupon(true, 15, false, date, 0) << order << 12345u;
    QTest::newRow("amount with one decimal, one use") << coupon(false, 1500.5, true, {}, 1) << 2 << 0u;
    QTest::newRow("two decimals") << coupon(true, 12.25, false, date, 0) << 1 << 0xFFFFFu;
    // 1048575 is 2^20 - 1, the largest value that fits in 20 bits.
    QTest::newRow("largest value") << coupon(false, 1048575, false, date, 0) << 3 << 7u;
    QTest::newRow("first day") << coupon(true, 5, false, QDate(2004, 1, 1), 0) << 0 << 1u;
    // The expiry is coded as days since 2004-01-01. 2093-09-17 is day 32767, the largest 15-bit
    // number; the next day is refused further down.
    QTest::newRow("last day") << coupon(true, 5, false, QDate(2093, 9, 17), 0) << 0 << 1u;
    // Use numbers have ten bits, so 1023 is the last one possible.
    QTest::newRow("largest use number") << coupon(false, 100, true, {}, 1023) << 1 << 99u;
    QTest::newRow("first flag") << coupon(true, 10, false, date, 0, true) << 2 << 5u;
    QTest::newRow("zero value") << coupon(true, 0, true, {}, 0) << 0 << 0u;
}

void tst_CodeChecks::couponRoundTrip()
{
    QFETCH(CouponCode, values);
    QFETCH(int, blockOrder);
    QFETCH(quint32, filler);

    QString error;
    const QString code = makeCoupon(values, blockOrder, filler, &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    // Sixteen symbols in groups of four, with three dashes between them.
    QCOMPARE(code.size(), 19);
    QCOMPARE(code.count(QLatin1Char('-')), 3);
    QCOMPARE(code.indexOf(QLatin1Char('-')), 4);

    CouponCode decoded;
    QCOMPARE(checkCoupon(decoded, code), 0);
    QCOMPARE(decoded.percent, values.percent);
    QCOMPARE(decoded.value, values.value);
    QCOMPARE(decoded.useLimited, values.useLimited);
    QCOMPARE(decoded.expiry, values.expiry);
    QCOMPARE(decoded.useNumber, values.useNumber);
    QCOMPARE(decoded.firstFlag, values.firstFlag);
}

void tst_CodeChecks::couponValuesThatCannotBeCoded_data()
{
    QTest::addColumn<CouponCode>("values");

    const QDate date(2027, 3, 1);
    QTest::newRow("value above 20 bits") << coupon(true, 1048576, false, date, 0);
    QTest::newRow("negative value") << coupon(false, -5, false, date, 0);
    QTest::newRow("too many decimals") << coupon(false, 0.1234567891, false, date, 0);
    // The decimals count towards the limit: 10485.755 is 10485755 as a whole number, over 1048575,
    // although its integer part would fit easily.
    QTest::newRow("decimals overflow 20 bits") << coupon(false, 10485.755, false, date, 0);
    QTest::newRow("expiry before 2004") << coupon(true, 5, false, QDate(2003, 12, 31), 0);
    QTest::newRow("expiry after day 32767") << coupon(true, 5, false, QDate(2093, 9, 18), 0);
    QTest::newRow("use number above 1023") << coupon(true, 5, true, {}, 1024);
}

void tst_CodeChecks::couponValuesThatCannotBeCoded()
{
    QFETCH(CouponCode, values);
    QString error;
    // Failure is an empty code plus an explanation in error. No shortened or rounded code may be
    // returned.
    QVERIFY(makeCoupon(values, 0, 0, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void tst_CodeChecks::couponResults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");

    const QString code = plainCode();
    const QString symbols = QString(code).remove(QLatin1Char('-'));
    QTest::newRow("valid") << code << 0;
    QTest::newRow("lower case") << code.toLower() << 0;
    // Still 16 symbols and 3 dashes, 19 characters in all. Where the dashes stand is not checked,
    // only the total length and the number of symbols.
    QTest::newRow("dashes elsewhere") << symbols.first(1) + QLatin1String("--") + symbols.mid(1, 9)
            + QLatin1Char('-') + symbols.mid(10) << 0;
    QTest::newRow("dashes at the ends") << QLatin1Char('-') + symbols + QLatin1String("--") << 0;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("18 characters") << code.chopped(1) << 1;
    QTest::newRow("20 characters") << code + QLatin1Char('0') << 1;
    // The length is tested on the text as typed, before dashes are removed, so even a complete set
    // of symbols fails without its three dashes.
    QTest::newRow("16 symbols without dashes") << symbols << 1;
    QTest::newRow("15 symbols") << QLatin1String("----") + symbols.first(15) << 2;
    QTest::newRow("17 symbols") << QLatin1String("--") + symbols + QLatin1Char('0') << 2;
    QString wrongCheck = code;
    // The last character is the check symbol. Flipping one bit keeps the value within 0 to 31, so
    // the result is another legal symbol and the failure can come only from the check.
    wrongCheck[18] = CodeAlphabet::symbol(CodeAlphabet::value(code.at(18)) ^ 1);
    QTest::newRow("wrong check symbol") << wrongCheck << 3;
    QString changedValue = code;
    changedValue[8] = CodeAlphabet::symbol(CodeAlphabet::value(code.at(8)) + 1);
    QTest::newRow("changed value symbol") << changedValue << 3;
    QString changedOrder = code;
    // The check symbol must cover the block order too. Adding 8 stays in the alphabet only while
    // the first symbol's value is below 24, so keep that in mind when changing plainCode.
    changedOrder[0] = CodeAlphabet::symbol(CodeAlphabet::value(code.at(0)) + 8);
    QTest::newRow("changed block order") << changedOrder << 3;
    QString outside = code;
    outside[6] = QLatin1Char('U');
    QTest::newRow("U outside the alphabet") << outside << 3;
    outside[6] = QLatin1Char('*');
    QTest::newRow("star outside the alphabet") << outside << 3;
    QString outsideFlag = code;
    outsideFlag[0] = QLatin1Char('U');
    QTest::newRow("flag outside the alphabet") << outsideFlag << 3;
}

void tst_CodeChecks::couponResults()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    CouponCode decoded;
    QCOMPARE(checkCoupon(decoded, text), result);
}

void tst_CodeChecks::couponValidThroughItsLastDay_data()
{
    QTest::addColumn<CouponCode>("values");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("valid");
    // The last day itself still counts as valid, and expiry takes effect the day after.
    const QDate last(2026, 6, 1);
    QTest::newRow("the day before") << coupon(true, 5, false, last, 0) << last.addDays(-1) << true;
    QTest::newRow("its last day") << coupon(true, 5, false, last, 0) << last << true;
    QTest::newRow("the day after") << coupon(true, 5, false, last, 0) << last.addDays(1) << false;
    // For a use-limited coupon the number decides instead: 1 is valid and 2 is not, on the same
    // day.
    QTest::newRow("use number 1") << coupon(true, 5, true, {}, 1) << last << true;
    QTest::newRow("use number 2") << coupon(true, 5, true, {}, 2) << last << false;
}

void tst_CodeChecks::couponValidThroughItsLastDay()
{
    QFETCH(CouponCode, values);
    QFETCH(QDate, day);
    QFETCH(bool, valid);
    QCOMPARE(couponValidOn(values, day), valid);
    // Use-limited rows are left out, since their expiry is only the placeholder set by coupon().
    if (!values.useLimited)
        QCOMPARE(couponLastDay(values), QDate(2026, 6, 1));
}

void tst_CodeChecks::couponExpirySerial()
{
    CouponCode decoded;
    // Day 10 of the coded range must come back as a full serial, 37987 + 10.
    QCOMPARE(checkCoupon(decoded, makeCoupon(coupon(true, 5, false, QDate(2004, 1, 11), 0), 0, 0)), 0);
    QCOMPARE(decoded.expiry, 37997.0); // 2004-01-01 is 37987
}

void tst_CodeChecks::lenientSymbolsReadTheSame()
{
    const QString code = plainCode();
    // Guards the test itself: if plainCode no longer had these digits here, the replacement below
    // would change the code instead of respelling it.
    QCOMPARE(code.mid(11, 5), QStringLiteral("010-1"));
    QString typed = code;
    // Lower case works although CodeAlphabet::value refuses it, so the checker has to raise the
    // text to capitals before looking symbols up.
    typed.replace(11, 5, QStringLiteral("oIO-l"));
    CouponCode decoded;
    QCOMPARE(checkCoupon(decoded, typed), 0);
    QCOMPARE(decoded.value, 15.0);
    QCOMPARE(decoded.expiry, serial(QDate(2027, 3, 1)));
}

void tst_CodeChecks::failedCheckKeepsValues()
{
    // Starts from values that differ from those in the code, so any write to the output on a
    // failed check would be noticed.
    CouponCode decoded = coupon(false, 42, true, {}, 7);
    QString code = plainCode();
    code[18] = CodeAlphabet::symbol(CodeAlphabet::value(code.at(18)) ^ 1);
    QCOMPARE(checkCoupon(decoded, code), 3);
    QCOMPARE(decoded.value, 42.0);
    QCOMPARE(decoded.useNumber, 7);

    CreditAccount credit;
    credit.account = 9;
    // The prefix, the length and the nine symbols are all acceptable, so this text gets as far as
    // the check symbol before it is refused.
    QCOMPARE(checkCreditAccount(credit, QStringLiteral("R-XXX-XXX-XXX")), 3);
    QCOMPARE(credit.account, 9);
}

void tst_CodeChecks::creditRoundTrip_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<quint32>("filler");
    QTest::addColumn<int>("result");

    QTest::newRow("account 0") << 0 << false << 0u << 0;
    QTest::newRow("account 517") << 517 << false << 123456u << 0;
    // The largest account with all filler bits set: neither may spill into the other. The result
    // 10 means valid with a prefix.
    QTest::newRow("account 1023 prefixed") << 1023 << true << 0xFFFFFFFFu << 10;
    QTest::newRow("account 1 prefixed") << 1 << true << 77u << 10;
}

void tst_CodeChecks::creditRoundTrip()
{
    QFETCH(int, account);
    QFETCH(bool, prefix);
    QFETCH(quint32, filler);
    QFETCH(int, result);

    const QString code = makeCreditAccount(account, prefix, filler);
    QCOMPARE(code.size(), prefix ? 13 : 11);
    // Dropping "R-" leaves three groups of three symbols, with dashes at 3 and 7 whether or not
    // there was a prefix.
    const QString bare = prefix ? code.mid(2) : code;
    QCOMPARE(bare.at(3), QLatin1Char('-'));
    QCOMPARE(bare.at(7), QLatin1Char('-'));

    CreditAccount credit;
    QCOMPARE(checkCreditAccount(credit, code), result);
    QCOMPARE(credit.account, account);
    // The prefix is lowered as well, so "r-" must be accepted like "R-".
    QCOMPARE(checkCreditAccount(credit, code.toLower()), result);
}

void tst_CodeChecks::creditResults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");

    const QString code = makeCreditAccount(517, false, 4242);
    const QString symbols = QString(code).remove(QLatin1Char('-'));
    QTest::newRow("valid") << code << 0;
    QTest::newRow("valid with prefix") << QLatin1String("R-") + code << 10;
    QTest::newRow("dashes elsewhere") << QLatin1String("--") + symbols << 0;
    // A length of 13 means a prefix is expected, and its two characters must be exactly "R-";
    // anything else gives 4, even when the rest is a valid code.
    QTest::newRow("Q prefix") << QLatin1String("Q-") + code << 4;
    QTest::newRow("13 characters without dash") << QLatin1String("RR") + code << 4;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("10 characters") << code.chopped(1) << 1;
    QTest::newRow("12 characters") << code + QLatin1Char('0') << 1;
    // 2 + 10 + 2 = 14 characters. The length is judged first, so the correct prefix does not help.
    QTest::newRow("14 characters with prefix") << QLatin1String("R-") + code.chopped(1) + QLatin1String("00") << 1;
    // 1 + 9 + 1 = 11 characters, the right length with one symbol too many. The next row has three
    // dashes and eight symbols, also 11.
    QTest::newRow("10 symbols") << QLatin1Char('-') + symbols + QLatin1Char('0') << 2;
    QTest::newRow("8 symbols") << QLatin1String("---") + symbols.chopped(1) << 2;
    QString wrongCheck = code;
    // Here the check symbol comes first, whereas a coupon has it last. Flipping one bit again
    // keeps it a legal symbol.
    wrongCheck[0] = CodeAlphabet::symbol(CodeAlphabet::value(code.at(0)) ^ 4);
    QTest::newRow("wrong check symbol") << wrongCheck << 3;
    QString outside = code;
    outside[5] = QLatin1Char('U');
    QTest::newRow("outside the alphabet") << outside << 3;
}

void tst_CodeChecks::creditResults()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    CreditAccount credit;
    QCOMPARE(checkCreditAccount(credit, text), result);
}

QTEST_GUILESS_MAIN(tst_CodeChecks)
#include "tst_CodeChecks.moc"
