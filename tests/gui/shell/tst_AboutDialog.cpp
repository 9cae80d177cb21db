#include "GuiTestMain.h"

#include "shell/AboutDialog.h"

#include <QLabel>

class tst_AboutDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheVersionTexts()
    {
        AboutDialog about;
        about.setVersion(QStringLiteral("Ver: 3.1.3"), QStringLiteral("Version: 3.1.3"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about.size(), QSize(326, 217));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVersion"))->text(), QStringLiteral("Ver: 3.1.3"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lVer"))->text(), QStringLiteral("Version: 3.1.3"));
    }

    void aClickCloses()
    {
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(100, 60));
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

LUMORA_GUI_TEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
