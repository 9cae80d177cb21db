/*
 * Checks the two directions of decimal text: readDecimal turns typed text into an optional number,
 * and decimalEditText turns a number into text for a field. The second depends on the process-wide
 * default QLocale, so its test sets that for each row and puts it back. Each text made there is
 * also read again, which ties the two functions together.
 */
#include "io/DecimalText.h"

#include <QLocale>
#include <QTest>

#include <optional>

// QTest keeps column values by meta-type, so the optional has to be known as one to serve as a
// column.
Q_DECLARE_METATYPE(std::optional<double>)

class tst_DecimalText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatPeopleType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("value");
        const std::optional<double> none;
        QTest::newRow("decimal comma") << QStringLiteral("75,5") << std::optional(75.5);
        QTest::newRow("decimal point") << QStringLiteral("75.5") << std::optional(75.5);
        QTest::newRow("whole") << QStringLiteral("12") << std::optional(12.0);
        QTest::newRow("blanks around") << QStringLiteral(" 3,25 ") << std::optional(3.25);
        QTest::newRow("blank groups") << QStringLiteral("1 250,5") << std::optional(1250.5);
        QTest::newRow("no-break space groups") << QStringLiteral("1\u00a0250,5") << std::optional(1250.5);
        QTest::newRow("negative") << QStringLiteral("-2,5") << std::optional(-2.5);
        // A half-typed number has to count as 75, not as an error.
        QTest::newRow("trailing comma while typing") << QStringLiteral("75,") << std::optional(75.0);
        // With both separators present the text is refused, not guessed at.
        QTest::newRow("comma and point") << QStringLiteral("1.250,5") << none;
        QTest::newRow("two commas") << QStringLiteral("7,5,5") << none;
        QTest::newRow("unit after") << QStringLiteral("75,5 cm") << none;
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("letters") << QStringLiteral("abc") << none;
        QTest::newRow("infinity") << QStringLiteral("inf") << none;
        QTest::newRow("not a number") << QStringLiteral("nan") << none;
    }

    void readsWhatPeopleType()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, value);
        QCOMPARE(readDecimal(typed), value);
    }

    // The text to type over follows the default locale, without groups.
    void editTextFollowsTheScreen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("hungarian, two places") << QStringLiteral("hu_HU") << 1250.5 << 2 << QStringLiteral("1250,50");
        QTest::newRow("hungarian, shortest") << QStringLiteral("hu_HU") << 75.5 << -1 << QStringLiteral("75,5");
        QTest::newRow("english") << QStringLiteral("en_US") << 1250.5 << 2 << QStringLiteral("1250.50");
        QTest::newRow("whole") << QStringLiteral("hu_HU") << 3.0 << 0 << QStringLiteral("3");
    }

    void editTextFollowsTheScreen()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString shown = decimalEditText(value, decimals);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the row's locale set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
        // Holds only while a row's decimals keep the whole value: 1250.5 with 0 places would not
        // come back.
        QCOMPARE(readDecimal(shown), std::optional(value));
    }
};

QTEST_GUILESS_MAIN(tst_DecimalText)
#include "tst_DecimalText.moc"
