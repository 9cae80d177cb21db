/*
 * Checks how money amounts, areas, counts and two-decimal numbers are written as text under the C
 * locale and the Hungarian one. Each _data slot fills a table and the slot of the same name runs
 * once per row. The text depends on the process-wide default QLocale, so the rows hold only while
 * that default is the one their test expects.
 */
#include "catalogue/AmountText.h"

#include <QLocale>
#include <QTest>

namespace {
// Which of the forms a row of the table checks.
enum class Form { Amount, Area, Count, TwoDecimals };

QString written(Form form, double value)
{
    // The table has one double column for every form, so a count such as 1500.0 is cast to the
    // integer 1500 here.
    switch (form) {
    case Form::Amount:
        return amountText(value, QStringLiteral("Ft"));
    case Form::Area:
        return areaText(value);
    case Form::Count:
        return countText(static_cast<qint64>(value), QStringLiteral("db"));
    case Form::TwoDecimals:
        break;
    }
    return twoDecimalsNumber(value);
}
}

// Lets Form be a column type for addColumn and QFETCH. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Form)

class tst_AmountText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalFormat_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500 Ft";
        // A general format with six significant digits would give 1.23457e+06 here.
        QTest::newRow("no thousands separator") << 1234567.0 << "1234567 Ft";
        QTest::newRow("fraction") << 1181.25 << "1181.25 Ft";
        // The sum is stored as about 0.30000000000000004; rounded to fifteen digits it is 0.3.
        QTest::newRow("fifteen significant digits") << 0.1 + 0.2 << "0.3 Ft";
        QTest::newRow("zero") << 0.0 << "0 Ft";
        // A negative amount gets no special wording.
        QTest::newRow("no bracket fee") << -1.0 << "-1 Ft";
    }
    void generalFormat()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // The tests run with the C locale, whose decimal separator is ".".
        QCOMPARE(amountText(amount, QStringLiteral("Ft")), text);
    }

    // Every form in the language file's locale: decimal comma, digits
    // grouped by a no-break space, one blank before the unit.
    void everyFormInHungarian_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("amount") << Form::Amount << 31715.0 << QStringLiteral("31\u00a0715 Ft");
        QTest::newRow("amount fraction") << Form::Amount << 1181.25 << QStringLiteral("1\u00a0181,25 Ft");
        QTest::newRow("area") << Form::Area << 0.1067 << QStringLiteral("0,1067 m2");
        QTest::newRow("area whole") << Form::Area << 1.0 << QStringLiteral("1,0000 m2");
        QTest::newRow("count") << Form::Count << 2.0 << QStringLiteral("2 db");
        QTest::newRow("large count") << Form::Count << 1500.0 << QStringLiteral("1\u00a0500 db");
        QTest::newRow("two decimals") << Form::TwoDecimals << 12.5 << QStringLiteral("12,50");
    }
    void everyFormInHungarian()
    {
        QFETCH(Form, form);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QStringLiteral("hu_HU")));
        const QString shown = written(form, value);
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave later rows and tests in Hungarian.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(shown, text);
    }

    // The system's (C) locale: decimal point, no grouping.
    void everyFormInTheSystemLocale_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("area") << Form::Area << 0.1067 << QStringLiteral("0.1067 m2");
        QTest::newRow("count") << Form::Count << 1500.0 << QStringLiteral("1500 db");
        QTest::newRow("two decimals") << Form::TwoDecimals << 1234.5 << QStringLiteral("1234.50");
    }
    void everyFormInTheSystemLocale()
    {
        QFETCH(Form, form);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(written(form, value), text);
    }
};

QTEST_GUILESS_MAIN(tst_AmountText)
#include "tst_AmountText.moc"
