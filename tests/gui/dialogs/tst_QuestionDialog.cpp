/*
 * Runs QuestionDialog modally and checks what exec() returns and what value() holds after OK,
 * Return, the cancel button and Escape. exec() blocks until the dialog closes, so a ModalAnswer is
 * set up before the call; its callback receives the open dialog and types or clicks in it.
 */
#include "GuiTestMain.h"
#include "ModalAnswer.h"

#include "dialogs/QuestionDialog.h"

#include <QLabel>
#include <QLineEdit>

class tst_QuestionDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void okReturnsTheTypedValue()
    {
        QuestionDialog question;
        question.setPrompt(QStringLiteral("Name of the order:"));
        ModalAnswer answer([](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("eValue")), QStringLiteral("Summer 2026"));
            QTest::mouseClick(ModalAnswer::findButton(dialog, QStringLiteral("Rendben")), Qt::LeftButton);
        });
        QCOMPARE(question.exec(), 1);
        QCOMPARE(question.value(), QStringLiteral("Summer 2026"));
        QVERIFY(answer.texts().contains(QStringLiteral("Name of the order:")));
    }

    void enterInTheEditIsOk()
    {
        QuestionDialog question;
        // Nothing is typed in this test, so Return has to hand back the value set beforehand.
        question.setValue(QStringLiteral("kept"));
        ModalAnswer answer([](QWidget* dialog) {
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("eValue")), Qt::Key_Return);
        });
        QCOMPARE(question.exec(), 1);
        QCOMPARE(question.value(), QStringLiteral("kept"));
    }

    void cancelAnswers_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Mégse") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAnswers()
    {
        QFETCH(bool, escape);
        QuestionDialog question;
        ModalAnswer answer([escape](QWidget* dialog) {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(ModalAnswer::findButton(dialog, QStringLiteral("Mégse")), Qt::LeftButton);
        });
        // Both ways out have to give 2. Escape in a plain QDialog ends in reject(), for which
        // exec() returns 0.
        QCOMPARE(question.exec(), 2);
    }
};

LUMORA_GUI_TEST_MAIN(tst_QuestionDialog)
#include "tst_QuestionDialog.moc"
