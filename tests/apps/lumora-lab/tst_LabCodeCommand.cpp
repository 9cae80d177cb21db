/*
 * Checks the lab tool's code commands by making coupon and credit codes, feeding the printed text
 * back to code check and comparing the decoded JSON with what was asked for. Further tables cover
 * codes that decode badly, which still give JSON, and bad arguments, which give just an error
 * text. The last test takes a coupon made by the tool to CustomerFieldCheck, so that both sides
 * agree on the day a coupon ends. No state is shared between the tests; a code passes from one
 * command to the next as trimmed output.
 */
#include "TestSupport.h"
#include "order/CustomerFieldCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using TestSupport::runLab;

class tst_LabCodeCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void couponRoundTrip_data();
    void couponRoundTrip();
    void creditRoundTrip_data();
    void creditRoundTrip();
    void invalidCodes_data();
    void invalidCodes();
    void badArguments_data();
    void badArguments();
    void couponIssuedForTodayIsTakenAllDay();
};

void tst_LabCodeCommand::couponRoundTrip_data()
{
    QTest::addColumn<QStringList>("makeArgs");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<bool>("useLimited");
    QTest::addColumn<int>("useNumber");

    // A coupon is limited either by date or by number of uses. With a date, use_limited must read
    // false and use_number 0.
    QTest::newRow("percent by date") << QStringList { QStringLiteral("--percent"), QStringLiteral("12.5"),
        QStringLiteral("--expiry"), QStringLiteral("2030-06-30") }
        << 12.5 << true << QStringLiteral("2030-06-30") << false << 0;
    // No expiry is given here, yet the decoded coupon still has one: a coupon limited by uses
    // reads back as 2004-01-01, so that date does not mean it has run out.
    QTest::newRow("amount by uses") << QStringList { QStringLiteral("--amount"), QStringLiteral("1500"),
        QStringLiteral("--uses"), QStringLiteral("1") }
        << 1500.0 << false << QStringLiteral("2004-01-01") << true << 1;
}

void tst_LabCodeCommand::couponRoundTrip()
{
    QFETCH(QStringList, makeArgs);
    QFETCH(double, value);
    QFETCH(bool, percent);
    QFETCH(QString, expiry);
    QFETCH(bool, useLimited);
    QFETCH(int, useNumber);

    const auto made = runLab(QStringList { QStringLiteral("code"), QStringLiteral("coupon") } + makeArgs);
    QCOMPARE(made.exitCode, 0);
    const QString code = QString::fromUtf8(made.out).trimmed();
    // Four groups of four characters and three dashes make 16 + 3 = 19. The output must hold
    // nothing but the code, or the length is wrong.
    QCOMPARE(code.size(), 19);

    const auto checked = runLab({ QStringLiteral("code"), QStringLiteral("check"), code });
    QCOMPARE(checked.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(checked.out).object();
    QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("coupon"));
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), 0);
    QCOMPARE(json.value(QStringLiteral("value")).toDouble(), value);
    QCOMPARE(json.value(QStringLiteral("percent")).toBool(), percent);
    QCOMPARE(json.value(QStringLiteral("expiry")).toString(), expiry);
    QCOMPARE(json.value(QStringLiteral("use_limited")).toBool(), useLimited);
    QCOMPARE(json.value(QStringLiteral("use_number")).toInt(), useNumber);
    QCOMPARE(json.value(QStringLiteral("first_flag")).toBool(), false);
}

void tst_LabCodeCommand::creditRoundTrip_data()
{
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<int>("result");

    QTest::newRow("plain") << false << 0;
    // Result 10 is a success as well: the check below still expects exit code 0 and the same
    // account. Code that treats any result but 0 as a failure would refuse these credits.
    QTest::newRow("R prefix") << true << 10;
}

void tst_LabCodeCommand::creditRoundTrip()
{
    QFETCH(bool, prefix);
    QFETCH(int, result);

    QStringList args { QStringLiteral("code"), QStringLiteral("credit"), QStringLiteral("--account"), QStringLiteral("77") };
    if (prefix)
        args << QStringLiteral("--r");
    const auto made = runLab(args);
    QCOMPARE(made.exitCode, 0);
    const QString code = QString::fromUtf8(made.out).trimmed();
    // Three groups of three and two dashes make 11 characters, and a prefix letter with its own
    // dash brings that to 13.
    QCOMPARE(code.size(), prefix ? 13 : 11);

    const auto checked = runLab({ QStringLiteral("code"), QStringLiteral("check"), code });
    QCOMPARE(checked.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(checked.out).object();
    QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("credit"));
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), result);
    QCOMPARE(json.value(QStringLiteral("account")).toInt(), 77);
}

void tst_LabCodeCommand::invalidCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");

    // Without --kind the tool works out the kind from the text, and it has to report one even for
    // a code it cannot decode.
    QTest::newRow("short coupon") << QStringList { QStringLiteral("ABCD") } << QStringLiteral("coupon") << 1;
    QTest::newRow("Q prefix") << QStringList { QStringLiteral("Q-ABC-DEF-GHJ") } << QStringLiteral("credit") << 4;
    // The same shape would pass for a credit, so this shows that --kind overrides the guess. Read
    // as a coupon it is too short, hence the same result as ABCD.
    QTest::newRow("kind forced") << QStringList { QStringLiteral("ABC-DEF-GHJ"), QStringLiteral("--kind"),
        QStringLiteral("coupon") } << QStringLiteral("coupon") << 1;
    // The length and the dashes are those of a real coupon, so the letters alone cause the refusal
    // and the result differs from that of a short code.
    QTest::newRow("outside the alphabet") << QStringList { QStringLiteral("UUUU-UUUU-UUUU-UUUU") }
        << QStringLiteral("coupon") << 3;
}

void tst_LabCodeCommand::invalidCodes()
{
    QFETCH(QStringList, args);
    QFETCH(QString, kind);
    QFETCH(int, result);

    const auto checked = runLab(QStringList { QStringLiteral("code"), QStringLiteral("check") } + args);
    // A bad code is an answer, not a usage error: the exit code is 1 but the JSON is still
    // printed. It leaves out value and account, so no caller can take up a number from a code that
    // failed.
    QCOMPARE(checked.exitCode, 1);
    const QJsonObject json = QJsonDocument::fromJson(checked.out).object();
    QCOMPARE(json.value(QStringLiteral("kind")).toString(), kind);
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), result);
    QVERIFY(!json.contains(QStringLiteral("value")));
    QVERIFY(!json.contains(QStringLiteral("account")));
}

void tst_LabCodeCommand::badArguments_data()
{
    QTest::addColumn<QStringList>("args");

    // Each row is meant to have one fault. Here --uses supplies the limit, so the clash of
    // --percent and --amount is what must be refused.
    QTest::newRow("percent and amount") << QStringList { QStringLiteral("coupon"), QStringLiteral("--percent"),
        QStringLiteral("5"), QStringLiteral("--amount"), QStringLiteral("5"), QStringLiteral("--uses"), QStringLiteral("1") };
    QTest::newRow("no limit") << QStringList { QStringLiteral("coupon"), QStringLiteral("--percent"), QStringLiteral("5") };
    // The text has the right form, but February has no 30th day, so checking the pattern alone
    // would not catch it.
    QTest::newRow("bad date") << QStringList { QStringLiteral("coupon"), QStringLiteral("--percent"),
        QStringLiteral("5"), QStringLiteral("--expiry"), QStringLiteral("2030-02-30") };
    QTest::newRow("value too large") << QStringList { QStringLiteral("coupon"), QStringLiteral("--amount"),
        QStringLiteral("2000000"), QStringLiteral("--uses"), QStringLiteral("1") };
    QTest::newRow("account out of range") << QStringList { QStringLiteral("credit"), QStringLiteral("--account"),
        QStringLiteral("1024") };
    QTest::newRow("unknown verb") << QStringList { QStringLiteral("mint") };
}

void tst_LabCodeCommand::badArguments()
{
    QFETCH(QStringList, args);
    const auto run = runLab(QStringList { QStringLiteral("code") } + args);
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// The tool and the client share one rule: a coupon runs through its last
// day, and the tool issues none whose day has passed.
void tst_LabCodeCommand::couponIssuedForTodayIsTakenAllDay()
{
    // Read once, so that the expiry, the three times checked below and the day before are all
    // derived from the same date.
    const QDate today = QDate::currentDate();
    const auto made = runLab({ QStringLiteral("code"), QStringLiteral("coupon"), QStringLiteral("--percent"),
                               QStringLiteral("10"), QStringLiteral("--expiry"), today.toString(Qt::ISODate) });
    QCOMPARE(made.exitCode, 0);
    const QString code = QString::fromUtf8(made.out).trimmed();
    const auto checked = runLab({ QStringLiteral("code"), QStringLiteral("check"), code });
    QCOMPARE(QJsonDocument::fromJson(checked.out).object().value(QStringLiteral("expiry")).toString(),
             today.toString(Qt::ISODate));
    using Field = CustomerFieldCheck::Field;
    // The time is passed in, so both ends of the day can be tried without waiting: 00:00:00 and
    // 23:59:59 are accepted, and midnight of the next day is the first moment refused.
    QVERIFY(CustomerFieldCheck::check(Field::CouponCode, code, QDateTime(today, QTime(0, 0))).accepted);
    QVERIFY(CustomerFieldCheck::check(Field::CouponCode, code, QDateTime(today, QTime(23, 59, 59))).accepted);
    QVERIFY(!CustomerFieldCheck::check(Field::CouponCode, code, QDateTime(today.addDays(1), QTime(0, 0))).accepted);

    const auto past = runLab({ QStringLiteral("code"), QStringLiteral("coupon"), QStringLiteral("--percent"),
                               QStringLiteral("10"), QStringLiteral("--expiry"), today.addDays(-1).toString(Qt::ISODate) });
    QVERIFY(past.exitCode != 0);
    QVERIFY(past.err.contains("already past"));
}

QTEST_GUILESS_MAIN(tst_LabCodeCommand)
#include "tst_LabCodeCommand.moc"
