/*
 * Checks the About dialog's texts, fixed size and closing by a click. Each test builds its own
 * dialog over a Language, which must be loaded beforehand because the texts are compared right
 * after construction.
 */
#include "GuiTestMain.h"

#include "shell/AboutDialog.h"

#include "config/Language.h"

#include <QLabel>

class tst_AboutDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheVersionTexts()
    {
        // With no language file loaded, the built-in English texts are used.
        const Language english;
        AboutDialog about(english);
        about.setVersion(QStringLiteral("Ver: 3.1.3"), QStringLiteral("Version: 3.1.3"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lTitle"))->text(), QStringLiteral("Lumora 3 – photo ordering client"));
        QCOMPARE(about.size(), QSize(326, 217));
        // The two version labels are filled separately, in the order of the arguments.
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVersion"))->text(), QStringLiteral("Ver: 3.1.3"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVer"))->text(), QStringLiteral("Version: 3.1.3"));
    }

    void textsFollowTheLanguageFile()
    {
        Language hungarian;
        QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        AboutDialog about(hungarian);
        QCOMPARE(about.windowTitle(), QStringLiteral("Névjegy"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lTitle"))->text(), QStringLiteral("Lumora 3 – fotórendelő program"));
    }

    void aClickCloses()
    {
        const Language english;
        AboutDialog about(english);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The click goes to the dialog itself and not to a label on it; the point lies well inside
        // the 326 by 217 area.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(100, 60));
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

LUMORA_GUI_TEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
