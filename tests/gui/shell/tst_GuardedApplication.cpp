#include "ModalAnswer.h"

#include "config/Language.h"
#include "shell/GuardedApplication.h"
#include "shell/GuiEnvironment.h"
#include "dialogs/MessageDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

// A control whose click handler fails, as a faulty handler would.
class FailingControl : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        ++presses;
        throw std::out_of_range("column -1");
    }
};

Language hungarian()
{
    Language language;
    language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang"));
    return language;
}

// A failing control on the screen.
struct ShownControl {
    ShownControl()
    {
        control.resize(200, 100);
        control.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&control); }
    FailingControl control;
};

GuardedApplication& application()
{
    return *static_cast<GuardedApplication*>(QCoreApplication::instance());
}

}

// The application of both programs, with an event handler that throws.
class tst_GuardedApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { application().setLanguage(hungarian()); }

    // The failed click ends that event only: the user is told, in the
    // program's message box, and the window takes the next click.
    void failedClickIsToldAndTheProgramGoesOn()
    {
        ShownControl shown;
        QVERIFY(shown.exposed());
        FailingControl& control = shown.control;
        QSignalSpy caught(&application(), &GuardedApplication::failureCaught);
        ModalAnswer answer(MessageDialog::ResultOk);
        QTest::mouseClick(&control, Qt::LeftButton);
        QTRY_VERIFY(answer.answered());
        QCOMPARE(caught.count(), 1);
        QCOMPARE(caught.at(0).at(0).toString(), QStringLiteral("column -1"));
        QCOMPARE(answer.title(), QStringLiteral("Lumora"));
        QVERIFY2(answer.texts().contains(
                     QStringLiteral("Váratlan hiba miatt az utolsó művelet nem fejeződött be. A program tovább fut.")),
                 qPrintable(answer.texts().join(u'|')));

        ModalAnswer again(MessageDialog::ResultOk);
        QTest::mouseClick(&control, Qt::LeftButton);
        QTRY_VERIFY(again.answered());
        QCOMPARE(control.presses, 2);
        QVERIFY(control.isVisible());
    }

    // Failures that come together (a timer's slot and a click) give one
    // message; each is still reported.
    void failuresTogetherGiveOneMessage()
    {
        ShownControl shown;
        QVERIFY(shown.exposed());
        FailingControl& control = shown.control;
        QSignalSpy caught(&application(), &GuardedApplication::failureCaught);
        ModalAnswer answer(MessageDialog::ResultOk);
        QTimer::singleShot(0, &control, [] { throw std::runtime_error("timer"); });
        QTest::mouseClick(&control, Qt::LeftButton);
        QTRY_VERIFY(answer.answered());
        QCOMPARE(caught.count(), 2);
        // A second message would be posted by now: deliver what is posted
        // and see that no dialog opens (one that did would be answered).
        ModalAnswer none(MessageDialog::ResultOk);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!none.answered());
    }
};

int main(int argc, char* argv[])
{
    GuiEnvironment::prepareForTests();
    GuardedApplication app(argc, argv, QStringLiteral("Lumora"));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_GuardedApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GuardedApplication.moc"
