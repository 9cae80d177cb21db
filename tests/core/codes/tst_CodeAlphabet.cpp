/*
 * Checks the 32-symbol alphabet used by the codes: the mapping between symbols and values, numbers
 * written in base 32, and the reordering of three-symbol blocks. The symbols are digits and
 * capitals, with look-alike letters accepted on reading only, and any number written must read
 * back to the same value.
 */
#include "codes/CodeAlphabet.h"

#include <QSet>
#include <QTest>

class tst_CodeAlphabet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void symbolsAreDistinct();
    void lenientReading_data();
    void lenientReading();
    void numbers_data();
    void numbers();
    void blockOrdersRoundTrip_data();
    void blockOrdersRoundTrip();
};

void tst_CodeAlphabet::symbolsAreDistinct()
{
    QSet<QChar> seen;
    for (int v = 0; v < CodeAlphabet::Size; ++v) {
        const QChar symbol = CodeAlphabet::symbol(v);
        QVERIFY(symbol.isDigit() || symbol.isUpper());
        QCOMPARE(CodeAlphabet::value(symbol), v);
        seen.insert(symbol);
    }
    QCOMPARE(seen.size(), CodeAlphabet::Size);
}

void tst_CodeAlphabet::lenientReading_data()
{
    QTest::addColumn<QChar>("symbol");
    QTest::addColumn<int>("value");

    QTest::newRow("O reads as zero") << QChar(u'O') << 0;
    QTest::newRow("I reads as one") << QChar(u'I') << 1;
    QTest::newRow("L reads as one") << QChar(u'L') << 1;
    QTest::newRow("U is outside") << QChar(u'U') << -1;
    QTest::newRow("lower case is outside") << QChar(u'a') << -1;
    QTest::newRow("dash is outside") << QChar(u'-') << -1;
    QTest::newRow("Z is the last") << QChar(u'Z') << 31;
}

void tst_CodeAlphabet::lenientReading()
{
    QFETCH(QChar, symbol);
    QFETCH(int, value);
    QCOMPARE(CodeAlphabet::value(symbol), value);
}

void tst_CodeAlphabet::numbers_data()
{
    QTest::addColumn<quint64>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero padded") << quint64(0) << 3 << QStringLiteral("000");
    QTest::newRow("zero alone") << quint64(0) << 0 << QStringLiteral("0");
    QTest::newRow("32") << quint64(32) << 2 << QStringLiteral("10");
    QTest::newRow("1023") << quint64(1023) << 2 << QStringLiteral("ZZ");
    // The width is a minimum: 1024 is 32 * 32 and needs three symbols, so nothing is cut off.
    QTest::newRow("longer than width") << quint64(1024) << 2 << QStringLiteral("100");
    // 86399 = 2 * 32768 + 20 * 1024 + 11 * 32 + 31, which gives the symbols 2, M, B and Z.
    QTest::newRow("86399 seconds") << quint64(86399) << 4 << QStringLiteral("2MBZ");
}

void tst_CodeAlphabet::numbers()
{
    QFETCH(quint64, number);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(CodeAlphabet::padded(number, width), text);
    QCOMPARE(CodeAlphabet::number(text), qint64(number));
}

void tst_CodeAlphabet::blockOrdersRoundTrip_data()
{
    QTest::addColumn<int>("order");
    for (int order = 0; order < CodeAlphabet::BlockOrders; ++order)
        QTest::addRow("order %d", order) << order;
}

void tst_CodeAlphabet::blockOrdersRoundTrip()
{
    QFETCH(int, order);
    // All fifteen symbols differ, so no two blocks of three are alike and a moved block cannot
    // pass for an unmoved one.
    const QString payload = QStringLiteral("012345678ABCDEF");
    const QString coded = CodeAlphabet::toCodedOrder(payload, order);
    QCOMPARE(coded.size(), payload.size());
    QCOMPARE(CodeAlphabet::toPayloadOrder(coded, order), payload);
    for (int block = 0; block < CodeAlphabet::BlockCount; ++block) {
        const bool moved = coded.mid(block * 3, 3) != payload.mid(block * 3, 3);
        // Order 0 leaves the payload alone; each other order must move every block, not just some.
        QCOMPARE(moved, order != 0);
    }
}

QTEST_GUILESS_MAIN(tst_CodeAlphabet)
#include "tst_CodeAlphabet.moc"
