/*
 * Tests the check of a single customer field as it is typed. Each row gives a field, a text,
 * whether the text is accepted and which messages it brings, and one test method runs them all
 * against a fixed time. Acceptance and messages are separate results: some texts are refused
 * without a message. The limits are tested on both sides, with coupons and credit ids made by the
 * program's own generators so that they are well formed.
 */
#include "catalogue/SerialDate.h"
#include "codes/CouponCode.h"
#include "codes/CreditAccount.h"
#include "config/Language.h"
#include "order/CustomerFieldCheck.h"

#include <QTest>

using Field = CustomerFieldCheck::Field;
// Needed for Field to be a column type of the data table, since Qt Test looks it up as a meta
// type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CustomerFieldCheck::Field)

namespace {

// A fixed noon instead of the system clock, so the coupon rows keep their meaning on whatever day
// the test runs.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));

QString dateCoupon(const QDate& expiry)
{
    CouponCode code;
    code.value = 10;
    // With an invalid QTime, QDateTime takes midnight, so the expiry is the very start of the
    // given day.
    code.expiry = SerialDate::fromDateTime(QDateTime(expiry, QTime()));
    return makeCoupon(code);
}

// Makes a coupon bound to a use number, worth a fixed 500 and not a percentage. No expiry is set,
// so the use number decides the verdict.
QString useCoupon(int useNumber)
{
    CouponCode code;
    code.useLimited = true;
    code.useNumber = useNumber;
    code.value = 500;
    code.percent = false;
    return makeCoupon(code);
}

// Turns the messages into "section/key" texts in their given order, which lets a row state them as
// a plain list and makes a failure readable.
QStringList keys(const CustomerFieldCheck::Result& result)
{
    QStringList list;
    for (const CustomerFieldCheck::Message& message : result.warnings)
        list << QString::fromLatin1(message.section) + QLatin1Char('/') + QString::fromLatin1(message.key);
    return list;
}

}

class tst_CustomerFieldCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("warnings");

        const QStringList none;
        const QStringList badMail { QStringLiteral("errors/004") };
        const QStringList blank { QStringLiteral("errors/005") };
        const QStringList tooLong { QStringLiteral("errors/024") };
        // Six characters is the shortest mail accepted; the next row has a valid shape but is one
        // character shorter.
        QTest::newRow("mail of six characters") << Field::Email << "a@b.cd" << true << none;
        QTest::newRow("mail of five characters") << Field::Email << "a@b.c" << false << badMail;
        // A dot must have something after it, although this text is long enough and has an at
        // sign.
        QTest::newRow("mail ending in its only dot") << Field::Email << "anna@example." << false << badMail;
        QTest::newRow("mail without at sign") << Field::Email << "anna.example.com" << false << badMail;
        QTest::newRow("empty mail") << Field::Email << "" << false << badMail;
        QTest::newRow("mails joined by semicolon") << Field::Email << "a@b.cd;c@d.ef" << true << none;
        // The semicolon is the separator, and the blank after it is refused with its own message.
        QTest::newRow("mails joined with a blank") << Field::Email << "a@b.cd; c@d.ef" << false << blank;
        // Both faults are reported, and in this order, because the lists are compared element by
        // element.
        QTest::newRow("invalid mail with a blank warns twice")
            << Field::Email << "a @b" << false << QStringList { QStringLiteral("errors/004"), QStringLiteral("errors/005") };
        QTest::newRow("phone of six") << Field::Phone << "123456" << false << QStringList { QStringLiteral("errors/006") };
        QTest::newRow("phone of seven") << Field::Phone << "1234567" << true << none;
        QTest::newRow("name as typed") << Field::Name << "Kiss Anna" << true << none;
        QTest::newRow("empty street") << Field::Street << "" << true << none;
        QTest::newRow("zip of four") << Field::ZipCode << "1011" << true << none;
        QTest::newRow("zip of five") << Field::ZipCode << "10111" << false << tooLong;
        // U+0151 is a single byte in windows-1250, so 255 of them just fit. Counted in UTF-8 they
        // would take 510 bytes and be refused.
        QTest::newRow("name of 255 bytes") << Field::Name << QString(255, QChar(0x151)) << true << none;
        QTest::newRow("name of 256 bytes") << Field::Name << QString(256, QLatin1Char('a')) << false << tooLong;
        QTest::newRow("city of 256 bytes") << Field::City << QString(256, QLatin1Char('a')) << false << tooLong;
        // 995 letters and the 6 characters of "@b.com" make 1001, one more than the mail field
        // holds.
        QTest::newRow("mail of 1001 bytes")
            << Field::Email << QString(995, QLatin1Char('a')) + QStringLiteral("@b.com") << false << tooLong;
        QTest::newRow("empty credit id") << Field::CreditId << "" << true << none;
        QTest::newRow("credit id") << Field::CreditId << makeCreditAccount(12, false) << true << none;
        QTest::newRow("R- credit id") << Field::CreditId << makeCreditAccount(12, true) << true << none;
        // The empty warning list is part of the expectation: a wrong credit id or coupon is
        // refused, but no message is raised here.
        QTest::newRow("damaged credit id is refused silently") << Field::CreditId << "AAA-AAA-AAA" << false << none;
        QTest::newRow("empty coupon") << Field::CouponCode << "" << true << none;
        QTest::newRow("coupon before its expiry") << Field::CouponCode << dateCoupon(QDate(2026, 6, 2)) << true << none;
        // The coupon expires at midnight of 1 June and the check runs at noon the same day, so a
        // bare comparison of times would refuse it. The expiry day counts in full.
        QTest::newRow("coupon on its last day") << Field::CouponCode << dateCoupon(QDate(2026, 6, 1)) << true << none;
        QTest::newRow("expired coupon") << Field::CouponCode << dateCoupon(QDate(2026, 5, 31)) << false << none;
        // Of the use numbers tested, 1 is accepted while 0 and 2 are refused.
        QTest::newRow("coupon of use 1") << Field::CouponCode << useCoupon(1) << true << none;
        QTest::newRow("coupon of use 2") << Field::CouponCode << useCoupon(2) << false << none;
        QTest::newRow("coupon of use 0") << Field::CouponCode << useCoupon(0) << false << none;
        QTest::newRow("damaged coupon") << Field::CouponCode << "AAAA-AAAA-AAAA-AAAA" << false << none;
    }

    void check()
    {
        QFETCH(Field, field);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QFETCH(QStringList, warnings);

        const CustomerFieldCheck::Result result = CustomerFieldCheck::check(field, value, now);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(keys(result), warnings);
    }

    // The message gets its number from the field it is about: the zip code holds 4 characters. A
    // default Language is enough to produce the text.
    void tooLongNamesTheCapacity()
    {
        const CustomerFieldCheck::Result result = CustomerFieldCheck::check(Field::ZipCode, QStringLiteral("123456"), now);
        QCOMPARE(result.warnings.size(), 1);
        QCOMPARE(CustomerFieldCheck::text(result.warnings.first(), Field::ZipCode, Language()),
                 QStringLiteral("Too long! At most 4 characters."));
    }
};

QTEST_GUILESS_MAIN(tst_CustomerFieldCheck)
#include "tst_CustomerFieldCheck.moc"
