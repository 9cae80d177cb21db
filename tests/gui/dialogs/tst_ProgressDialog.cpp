/*
 * Checks the progress window that a long task keeps open and updates. The task sets the caption,
 * text and progress, and setText() lets waiting events run, so a click on Cancel can arrive in
 * between. Cancelling only sets a flag for the task to read, and requests to close the window are
 * refused.
 */
#include "GuiTestMain.h"

#include "config/Language.h"
#include "dialogs/ProgressDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QWindow>

class tst_ProgressDialog : public QObject {
    Q_OBJECT

private:
    // Nothing is loaded, so the button shows its built-in text.
    Language m_english;

private Q_SLOTS:
    void cancelOnlyRaisesTheFlag()
    {
        ProgressDialog gauge(nullptr, m_english);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        QVERIFY(!gauge.isCancelled());
        auto* cancel = gauge.findChild<QAbstractButton*>(QStringLiteral("bCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(gauge.isCancelled());
        // The window stays until the task takes it down; the click must not hide it.
        QVERIFY(gauge.isVisible());
    }

    void refusesEveryRequestToClose()
    {
        ProgressDialog gauge(nullptr, m_english);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        // Three ways in are tried: the widget's close(), the native window's close() and Escape.
        // None may hide the window or count as a cancel.
        QVERIFY(!gauge.close());
        QVERIFY(!gauge.windowHandle()->close());
        QTest::keyClick(&gauge, Qt::Key_Escape);
        QVERIFY(gauge.isVisible());
        QVERIFY(!gauge.isCancelled());
    }

    void setTextShowsPrefixAndTextAndProcessesEvents()
    {
        ProgressDialog gauge(nullptr, m_english);
        gauge.show();
        bool delivered = false;
        // A timer of 0 fires only when events are processed. The test does not return to the event
        // loop before the check, so only setText() can deliver it.
        QTimer::singleShot(0, this, [&delivered] { delivered = true; });
        // The two parts are joined as they are; the blank after the colon belongs to the prefix.
        gauge.setText(QStringLiteral("Copying: "), QStringLiteral("IMG_0001.JPG"));
        QVERIFY(delivered);
        QCOMPARE(gauge.findChild<QLabel*>(QStringLiteral("lCaption"))->text(),
                 QStringLiteral("Copying: IMG_0001.JPG"));
    }

    void gaugeAndCaption()
    {
        ProgressDialog gauge(nullptr, m_english);
        gauge.setCaption(QStringLiteral("Packaging"));
        gauge.setMaxValue(40);
        gauge.setProgress(10);
        // The value comes back in the caller's units, 10 of 40, not as 25 percent.
        QCOMPARE(gauge.progress(), 10);
        QCOMPARE(gauge.findChild<QLabel*>(QStringLiteral("pCaption"))->text(), QStringLiteral("Packaging"));
        QCOMPARE(gauge.size(), QSize(354, 125));
        QVERIFY(!(gauge.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void centredOnTheOwnerWindow()
    {
        QWidget owner;
        owner.setGeometry(50, 40, 700, 500);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        ProgressDialog gauge(&owner, m_english);
        gauge.show();
        // Compares the gauge without its frame to the owner with its frame, hence the tolerance,
        // which covers x and y together.
        const QPoint offset = gauge.geometry().center() - owner.frameGeometry().center();
        // The window frame may add a few pixels on either side.
        QVERIFY(offset.manhattanLength() <= 6);
    }
};

LUMORA_GUI_TEST_MAIN(tst_ProgressDialog)
#include "tst_ProgressDialog.moc"
