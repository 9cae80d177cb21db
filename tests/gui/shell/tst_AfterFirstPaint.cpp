#include "GuiTestMain.h"
#include "TestSupport.h"

#include "shell/AfterFirstPaint.h"

#include <QPointer>
#include <QWidget>

// A step that follows a window's first paint: never before it, once, and
// not at all when the window goes first.
class tst_AfterFirstPaint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterThePaint()
    {
        QWidget window;
        window.resize(200, 100);
        int paintsSeen = 0;
        int runs = 0;
        AfterFirstPaint::run(&window, [&] {
            paintsSeen = window.property("paints").toInt();
            ++runs;
        });
        window.installEventFilter(this);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsSeen >= 1);
        // A second paint, and the turn of the event loop after it in which
        // a step it scheduled would run.
        const int paints = window.property("paints").toInt();
        window.update();
        QTRY_VERIFY(window.property("paints").toInt() > paints);
        QVERIFY(TestSupport::drainPostedEvents());
        QCOMPARE(runs, 1);
        QVERIFY(window.findChildren<AfterFirstPaint*>().isEmpty());
    }

    void windowGoneBeforeItsPaint()
    {
        auto* window = new QWidget;
        bool ran = false;
        AfterFirstPaint::run(window, [&ran] { ran = true; });
        window->show();
        delete window;
        QVERIFY(TestSupport::drainPostedEvents());
        QVERIFY(!ran);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            watched->setProperty("paints", watched->property("paints").toInt() + 1);
        return QObject::eventFilter(watched, event);
    }
};

LUMORA_GUI_TEST_MAIN(tst_AfterFirstPaint)
#include "tst_AfterFirstPaint.moc"
