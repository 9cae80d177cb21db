/*
 * Checks order ids against worked values. The first group counts days since 1 January 2004, the
 * second the seconds of the day, and the third holds two random numbers, written with 32 symbols.
 * One form of newOrderId takes the time and both randoms, which makes its result predictable; the
 * form without arguments draws its own, so just the shape is checked.
 */
#include "codes/CodeAlphabet.h"
#include "order/OrderId.h"

#include <QRegularExpression>
#include <QTest>

namespace {

bool hasIdShape(const QString& id)
{
    // The class allows digits and capitals without I, L, O and U, which makes 32 symbols, or five
    // bits each.
    static const QRegularExpression shape(QStringLiteral(
        "^[0-9A-HJKMNP-TV-Z]{3}-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{3}$"));
    return shape.match(id).hasMatch();
}

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

}

class tst_OrderId : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownIds_data();
    void knownIds();
    void oneSecondDiffersInLastGroup();
    void drawnIdHasShape();
};

void tst_OrderId::knownIds_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("random1");
    QTest::addColumn<int>("random2");
    QTest::addColumn<QString>("id");

    QTest::newRow("first second of 2004") << at(2004, 1, 1, 0, 0, 0) << 0 << 0 << QStringLiteral("000-0000-000");
    // 517 is 16 * 32 + 5, which gives G5, and the second random fills the last symbol with 9.
    QTest::newRow("2004 with randoms") << at(2004, 1, 1, 0, 0, 0) << 517 << 9 << QStringLiteral("000-0000-G59");
    QTest::newRow("next day, one second") << at(2004, 1, 2, 0, 0, 1) << 1022 << 31 << QStringLiteral("001-0001-ZYZ");
    // Day 32 is written 010, and second 86399 is 2 * 32768 + 20 * 1024 + 11 * 32 + 31, which gives
    // 2MBZ.
    QTest::newRow("last second of a day") << at(2004, 2, 2, 23, 59, 59) << 1 << 1 << QStringLiteral("010-2MBZ-011");
    // Just the day is held at 0; the 32 seconds still count and give 0010.
    QTest::newRow("before 2004 counts as day 0") << at(2003, 6, 1, 0, 0, 32) << 0 << 0 << QStringLiteral("000-0010-000");
    QTest::newRow("last day of three symbols") << at(2093, 9, 17, 0, 0, 0) << 0 << 0 << QStringLiteral("ZZZ-0000-000");
    // Three symbols hold 32 * 32 * 32 = 32768 days, so day 32767 is ZZZ and the next starts again
    // at 000.
    QTest::newRow("day 32768 wraps") << at(2093, 9, 18, 0, 0, 0) << 0 << 0 << QStringLiteral("000-0000-000");
}

void tst_OrderId::knownIds()
{
    QFETCH(QDateTime, now);
    QFETCH(int, random1);
    QFETCH(int, random2);
    QFETCH(QString, id);
    QCOMPARE(newOrderId(now, random1, random2), id);
    QVERIFY(hasIdShape(id));
}

void tst_OrderId::oneSecondDiffersInLastGroup()
{
    const QDateTime now = at(2026, 12, 15, 3, 4, 5);
    // 999 ms later is still the same second, so the first nine characters, both hyphens included,
    // are equal and the randoms alone tell the ids apart.
    const QDateTime later = now.addMSecs(999);
    const QString first = newOrderId(now, 0, 0);
    const QString second = newOrderId(later, 1022, 31);
    QCOMPARE(first.first(9), second.first(9));
    QVERIFY(first.mid(9) != second.mid(9));
    QCOMPARE(first.first(3), CodeAlphabet::padded(static_cast<quint64>(QDate(2004, 1, 1).daysTo(now.date())), 3));
}

void tst_OrderId::drawnIdHasShape()
{
    for (int i = 0; i < 20; ++i) {
        const QString id = newOrderId();
        QVERIFY2(hasIdShape(id), qPrintable(id));
    }
}

QTEST_GUILESS_MAIN(tst_OrderId)
#include "tst_OrderId.moc"
