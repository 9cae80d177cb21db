#include "catalogue/AmountText.h"

#include <QTest>

class tst_AmountText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalFormat_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500 Ft";
        QTest::newRow("no thousands separator") << 1234567.0 << "1234567 Ft";
        QTest::newRow("fraction") << 1181.25 << "1181.25 Ft";
        QTest::newRow("fifteen significant digits") << 0.1 + 0.2 << "0.3 Ft";
        QTest::newRow("zero") << 0.0 << "0 Ft";
        QTest::newRow("no bracket fee") << -1.0 << "-1 Ft";
    }
    void generalFormat()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // The tests run with the C locale, whose decimal separator is ".".
        QCOMPARE(amountText(amount, QStringLiteral("Ft")), text);
    }
};

QTEST_GUILESS_MAIN(tst_AmountText)
#include "tst_AmountText.moc"
