/*
 * Checks how FontList narrows a list of wanted font names to the families installed on the system.
 * The tests set the wanted names, call refresh() and then read the result by index or name.
 * Expected values come from the families found at start, so the tests run on machines with
 * different fonts.
 */
#include "GuiTestMain.h"

#include "composite/FontList.h"

#include <QFontDatabase>

class tst_FontList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots and their data functions, which read m_installed. Two
    // families are the least with which an order can be checked; if this fails, Qt Test runs none
    // of the tests.
    void initTestCase()
    {
        m_installed = QFontDatabase::families();
        QVERIFY2(m_installed.size() >= 2, "the test needs two installed font families");
    }

    void namesMatchExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        const QString family = m_installed.first();
        QTest::newRow("exact") << family << true;
        // A family may already be written in lower case, and then the changed name is the same
        // name and must be kept. The expectation is therefore computed, here and in the next row.
        QTest::newRow("lower case") << family.toLower() << (family.toLower() == family);
        QTest::newRow("upper case") << family.toUpper() << (family.toUpper() == family);
        QTest::newRow("trailing blank") << family + u' ' << false;
        QTest::newRow("not installed") << QStringLiteral("No Such Font 7") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void namesMatchExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        FontList fonts;
        fonts.setSupportedFonts({name});
        // refresh() succeeds even when no name was kept; an empty result is not an error.
        QVERIFY(fonts.refresh());
        QCOMPARE(fonts.count(), kept ? 1 : 0);
        QCOMPARE(fonts.familyByName(name), kept ? name : QString());
        QCOMPARE(FontList::installedFamily(name), kept ? name : QString());
    }

    // Kept families follow the system's order, not the price list's.
    void keptInTheSystemsOrder()
    {
        FontList fonts;
        // Given in reverse, with an unknown name between them, so neither the input order nor a
        // gap may show in the result.
        fonts.setSupportedFonts({m_installed.at(1), QStringLiteral("No Such Font 7"), m_installed.at(0)});
        QVERIFY(fonts.refresh());
        QCOMPARE(fonts.names(), (QStringList {m_installed.at(0), m_installed.at(1)}));
        QCOMPARE(fonts.family(1), m_installed.at(1));
        QVERIFY(fonts.family(2).isEmpty());
        fonts.setSupportedFonts({});
        QVERIFY(fonts.refresh());
        QCOMPARE(fonts.count(), 0);
    }

    void stylesOfAFamily()
    {
        if (!m_installed.contains(QStringLiteral("DejaVu Sans")))
            QSKIP("DejaVu Sans is not installed");
        FontList fonts;
        fonts.setSupportedFonts({QStringLiteral("DejaVu Sans")});
        QVERIFY(fonts.refresh());
        const FontList::Styles styles = fonts.info(0);
        QVERIFY(styles.regular);
        QVERIFY(styles.bold);
        QVERIFY(styles.italic);
        QVERIFY(styles.underline);
        // An index past the end gives a value with no style set.
        const FontList::Styles none = fonts.info(5);
        QVERIFY(!none.regular && !none.bold && !none.italic);
    }

private:
    QStringList m_installed;
};

LUMORA_GUI_TEST_MAIN(tst_FontList)
#include "tst_FontList.moc"
