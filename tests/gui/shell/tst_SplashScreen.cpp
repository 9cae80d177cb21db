/*
 * Checks the splash screen's four text lines, numbered 1 at the top to 4 at the bottom, and its
 * fixed size and picture. The tests read the lines back through line(), and use zero timers to see
 * whether changing a line lets waiting events run.
 */
#include "GuiTestMain.h"

#include "shell/SplashScreen.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

class tst_SplashScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addLineShiftsTheLinesUp()
    {
        SplashScreen splash;
        splash.addLine(QStringLiteral("Start Lumora"));
        QCOMPARE(splash.line(4), QStringLiteral("Start Lumora"));
        QVERIFY(splash.line(3).isEmpty());
        for (const QString& text : { u"two"_s, u"three"_s, u"four"_s, u"five"_s })
            splash.addLine(text);
        QCOMPARE(splash.line(1), QStringLiteral("two"));
        QCOMPARE(splash.line(2), QStringLiteral("three"));
        QCOMPARE(splash.line(3), QStringLiteral("four"));
        QCOMPARE(splash.line(4), QStringLiteral("five"));
    }

    void setLastLineReplacesOnlyTheBottomLine()
    {
        SplashScreen splash;
        splash.addLine(QStringLiteral("Language file is loaded."));
        splash.addLine(QStringLiteral("Program is loading."));
        splash.setLastLine(QStringLiteral("Program is loading....."));
        QCOMPARE(splash.line(3), QStringLiteral("Language file is loaded."));
        QCOMPARE(splash.line(4), QStringLiteral("Program is loading....."));
    }

    void linesProcessPendingEvents()
    {
        SplashScreen splash;
        splash.show();
        int delivered = 0;
        // A zero timer fires only when events are processed. The test runs no event loop between
        // here and the comparison, so a count of 1 shows that addLine processed them itself.
        QTimer::singleShot(0, this, [&delivered] { ++delivered; });
        splash.addLine(QStringLiteral("a"));
        QCOMPARE(delivered, 1);
        QTimer::singleShot(0, this, [&delivered] { ++delivered; });
        splash.setLastLine(QStringLiteral("b"));
        QCOMPARE(delivered, 2);
    }

    void windowAndBitmap()
    {
        SplashScreen splash;
        QCOMPARE(splash.size(), QSize(326, 217));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lVersion"))->text(), QStringLiteral("Ver: 3.1.3"));
        const auto* last = splash.findChild<QLabel*>(QStringLiteral("l4"));
        QCOMPARE(last->y(), 200);
        QVERIFY(last->font().bold());
        // The picture has to match the window's size exactly.
        const QPixmap bitmap(QStringLiteral(":/lumora/splash.png"));
        QCOMPARE(bitmap.size(), QSize(326, 217));
    }
};

LUMORA_GUI_TEST_MAIN(tst_SplashScreen)
#include "tst_SplashScreen.moc"
