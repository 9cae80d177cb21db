/*
 * Checks that the about box shows the two version texts it is given and that a click on it ends
 * it.
 */
#include "GuiTestMain.h"

#include "shell/TfrmAbout.h"

#include <QLabel>

class tst_TfrmAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheVersionTexts()
    {
        TfrmAbout about;
        about.setVersion(QStringLiteral("Ver: 3.1.3"), QStringLiteral("Version: 3.1.3"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about.size(), QSize(326, 217));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVersion"))->text(), QStringLiteral("Ver: 3.1.3"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVer"))->text(), QStringLiteral("Version: 3.1.3"));
    }

    void aClickCloses()
    {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The click goes to the dialog itself, at a point inside its 326 by 217 area.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(100, 60));
        QVERIFY(!about.isVisible());
        // Hiding alone is not enough: a dialog dismissed with close() would report Rejected.
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

LUMORA_GUI_TEST_MAIN(tst_TfrmAbout)
#include "tst_TfrmAbout.moc"
