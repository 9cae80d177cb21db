/*
 * Checks MessageDialog from two sides. ask() is run with a ModalAnswer standing by to press a
 * button or key, and the returned number is compared; other tests construct the dialog directly
 * and measure its labels, buttons and window flags. The numbers are 1 for OK, 2 for cancel, 6 for
 * yes and 7 for no, whatever language the captions are in. Layout is complete after construction,
 * so most geometry is read without showing the dialog.
 */
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "TestSupport.h"

#include "io/Cp1250.h"
#include "config/Language.h"
#include "dialogs/MessageDialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

using Icon = MessageDialog::Icon;
using Buttons = MessageDialog::Buttons;

// The data tables store the enum as a column value, which needs it as a meta type.
Q_DECLARE_METATYPE(MessageDialog::Buttons)

using namespace Qt::StringLiterals;

class tst_MessageDialog : public QObject {
    Q_OBJECT

private:
    Language m_english;   // nothing loaded: the built-in English texts

    // findChildren() follows the object tree, not the screen, so the buttons are sorted by x.
    // Their x values are comparable because the buttons share one parent, the panel pButton.
    static QList<QAbstractButton*> buttonsOf(const MessageDialog& dialog)
    {
        QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->x() < b->x(); });
        return buttons;
    }

    // Finds the label by its object name, so renaming it in the dialog gives null here, and the
    // layout tests use the result without a check.
    static QLabel* textLabel(const MessageDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("lText"));
    }

private Q_SLOTS:
    void pressedButtonGivesItsResult_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << Buttons::Ok << u"OK"_s << 1;
        QTest::newRow("ok/cancel ok") << Buttons::OkCancel << u"OK"_s << 1;
        // With no language loaded, the cancel button reads Mégse beside OK but Cancel beside Yes
        // and No, so the caption to press depends on the button set.
        QTest::newRow("ok/cancel cancel") << Buttons::OkCancel << u"Mégse"_s << 2;
        QTest::newRow("yes/no/cancel yes") << Buttons::YesNoCancel << u"Yes"_s << 6;
        QTest::newRow("yes/no/cancel no") << Buttons::YesNoCancel << u"No"_s << 7;
        QTest::newRow("yes/no/cancel cancel") << Buttons::YesNoCancel << u"Cancel"_s << 2;
        QTest::newRow("yes/no yes") << Buttons::YesNo << u"Yes"_s << 6;
        QTest::newRow("yes/no no") << Buttons::YesNo << u"No"_s << 7;
    }

    void pressedButtonGivesItsResult()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QString, press);
        QFETCH(int, result);
        // Has to exist before ask(), which returns only once the dialog has been answered.
        ModalAnswer answer(press);
        QCOMPARE(MessageDialog::ask(nullptr, m_english, QStringLiteral("Lumora"),
                                  QStringLiteral("Save the order?"), Icon::Question, buttons),
                 result);
        // Shows that the result came from the requested button and not from the dialog ending in
        // some other way.
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Lumora"));
        QVERIFY(answer.texts().contains(QStringLiteral("Save the order?")));
    }

    void buttonsInOrderLeftToRight_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("ok") << Buttons::Ok << QStringList { u"OK"_s };
        QTest::newRow("ok/cancel") << Buttons::OkCancel << QStringList { u"OK"_s, u"Mégse"_s };
        QTest::newRow("yes/no/cancel") << Buttons::YesNoCancel << QStringList { u"Yes"_s, u"No"_s, u"Cancel"_s };
        QTest::newRow("yes/no") << Buttons::YesNo << QStringList { u"Yes"_s, u"No"_s };
    }

    void buttonsInOrderLeftToRight()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QStringList, captions);
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("x"),
                           Icon::Information, buttons);
        QStringList shown;
        for (QAbstractButton* button : buttonsOf(dialog))
            shown << button->text();
        QCOMPARE(shown, captions);
    }

    // Escape stands for cancel where there is such a button. With Yes and No it answers No, and
    // with a single OK it answers OK.
    void escapeAnswersTheCancelButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << Buttons::Ok << 1;
        QTest::newRow("ok/cancel") << Buttons::OkCancel << 2;
        QTest::newRow("yes/no/cancel") << Buttons::YesNoCancel << 2;
        QTest::newRow("yes/no") << Buttons::YesNo << 7;
    }

    void escapeAnswersTheCancelButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, result);
        ModalAnswer answer([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QCOMPARE(MessageDialog::ask(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("Stop?"),
                                  Icon::Warning, buttons),
                 result);
    }

    // Enter takes the leftmost button, OK or Yes, with no button focused by the test beforehand.
    void enterAnswersTheDefaultButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("ok/cancel") << Buttons::OkCancel << 1;
        QTest::newRow("yes/no/cancel") << Buttons::YesNoCancel << 6;
        QTest::newRow("yes/no") << Buttons::YesNo << 6;
    }

    void enterAnswersTheDefaultButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, result);
        ModalAnswer answer([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(MessageDialog::ask(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("Go?"),
                                  Icon::Question, buttons),
                 result);
    }

    void captionsComeFromTheLanguageFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.lang"));
        // The text is encoded as CP1250 before writing, since that is how load() reads it; the
        // accented letter in Mégsem would show a mismatch. Keys 005, 006 and 007 of [standards]
        // are cancel, yes and no.
        TestSupport::writeFile(path, Cp1250::encode(QStringLiteral(
                                         "[standards]\r\n005=Mégsem\r\n006=Igen\r\n007=Nem\r\n")));
        Language hungarian;
        QVERIFY(hungarian.load(path));
        MessageDialog dialog(nullptr, hungarian, QStringLiteral("Lumora"), QStringLiteral("x"),
                           Icon::Question, Buttons::YesNoCancel);
        QStringList shown;
        for (QAbstractButton* button : buttonsOf(dialog))
            shown << button->text();
        QCOMPARE(shown, (QStringList { u"Igen"_s, u"Nem"_s, u"Mégsem"_s }));

        // The button is found by its translated caption, yet the result stays 7.
        ModalAnswer answer(QStringLiteral("Nem"));
        QCOMPARE(MessageDialog::ask(nullptr, hungarian, QStringLiteral("Lumora"), QStringLiteral("x"),
                                  Icon::Question, Buttons::YesNo),
                 7);
    }

    void oneWordGivesANarrowDialog_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("minimumWidth");
        QTest::newRow("one button") << Buttons::Ok << 0;
        QTest::newRow("two buttons") << Buttons::YesNo << 214;
        // Three buttons of 74 with two gaps of 22, and 12 on either side.
        QTest::newRow("three buttons") << Buttons::YesNoCancel << 290;
    }

    // The text sits 50 pixels from the left and leaves 50 on the right, hence the 100. A short
    // word would leave too little room for several buttons, so their minimum width takes over.
    void oneWordGivesANarrowDialog()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, minimumWidth);
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("Done"),
                           Icon::Information, buttons);
        const QRect label = textLabel(dialog)->geometry();
        QCOMPARE(label.topLeft(), QPoint(50, 15));
        // Measured with the dialog's own font, so the expected width follows the fonts of the
        // machine.
        QCOMPARE(label.width(), QFontMetrics(dialog.font()).horizontalAdvance(QStringLiteral("Done")));
        QCOMPARE(dialog.width(), std::max(label.width() + 100, minimumWidth));
        // 15 pixels lie above the label and 59 below it, the lowest 33 of which are the button
        // panel.
        QCOMPARE(dialog.height(), 15 + label.height() + 59);
    }

    void longTextWrapsAtHalfTheScreen()
    {
        const QString text = QStringLiteral("The picture could not be read. ").repeated(30);
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), text, Icon::Error, Buttons::Ok);
        const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
        const QRect label = textLabel(dialog)->geometry();
        QVERIFY(label.width() <= half);
        // Wrapped lines seldom fill the limit exactly, so the label may fall short of it by less
        // than 60 pixels. On a screen 1920 wide the limit is 960, and widths from 901 to 960 pass.
        QVERIFY(label.width() > half - 60);
        QVERIFY(label.height() > 3 * QFontMetrics(dialog.font()).height());
        QVERIFY(textLabel(dialog)->wordWrap());
        QCOMPARE(dialog.width(), label.width() + 100);
        QCOMPARE(dialog.height(), 15 + label.height() + 59);
    }

    // A group is its buttons of 74 plus gaps of 22: 74, then 74 + 22 + 74 = 170, then 266.
    void buttonsAreCentredInTheirPanel_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("groupWidth");
        QTest::newRow("one") << Buttons::Ok << 74;
        QTest::newRow("two") << Buttons::OkCancel << 170;
        QTest::newRow("three") << Buttons::YesNoCancel << 266;
    }

    void buttonsAreCentredInTheirPanel()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, groupWidth);
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("A short message"),
                           Icon::Information, buttons);
        auto* panel = dialog.findChild<QWidget*>(QStringLiteral("pButton"));
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(0, dialog.height() - 33, dialog.width(), 33));
        // In a dialog 290 wide, three buttons start at (290 - 266) / 2 = 12, then 108 and 204. An
        // odd remainder is cut, which puts the group half a pixel to the left.
        int left = (dialog.width() - groupWidth) / 2;
        for (QAbstractButton* button : buttonsOf(dialog)) {
            QCOMPARE(button->parentWidget(), panel);
            QCOMPARE(button->geometry(), QRect(left, 7, 74, 21));
            // The step is one button and one gap, 74 + 22.
            left += 96;
        }
    }

    void everyCaptionFitsInTheDialog_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::newRow("OK") << Buttons::Ok;
        QTest::newRow("OK, Cancel") << Buttons::OkCancel;
        QTest::newRow("Yes, No") << Buttons::YesNo;
        QTest::newRow("Yes, No, Cancel") << Buttons::YesNoCancel;
    }

    // The shipped Hungarian texts, and a long caption of a language file:
    // every button lies inside the dialog and is wider than its caption.
    void everyCaptionFitsInTheDialog()
    {
        QFETCH(Buttons, buttons);
        Language hungarian;
        // LUMORA_SOURCE_DIR must be a string literal, because it is joined to the path at compile
        // time.
        QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        QTemporaryDir dir;
        const QString longer = dir.filePath(QStringLiteral("long.lang"));
        TestSupport::writeFile(longer, Cp1250::encode(QStringLiteral(
                                           "[standards]\r\n005=Mégsem, maradok\r\n006=Igen, mentse el\r\n007=Nem\r\n")));
        Language verbose;
        QVERIFY(verbose.load(longer));
        for (const Language* language : { &hungarian, &verbose }) {
            // Both passes show the same Hungarian message, so they differ only in the button
            // captions.
            MessageDialog dialog(nullptr, *language, QStringLiteral("Lumora"),
                                 hungarian.text(u"frmOrderMain"_s, u"101.020"_s, u"Do you want to Save?"_s),
                                 Icon::Question, buttons);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (QAbstractButton* button : buttonsOf(dialog)) {
                // A button's position is relative to its panel and has to be mapped before it is
                // compared with the dialog's rectangle.
                const QRect shown(button->mapTo(&dialog, QPoint(0, 0)), button->size());
                QVERIFY2(dialog.rect().contains(shown), qPrintable(button->text()));
                // Strictly smaller, so a caption that just touches both edges of its button fails;
                // the message names the caption.
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                         qPrintable(button->text()));
            }
        }
    }

    void hasNoCloseButtonAndStaysOnTop()
    {
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("x"),
                           Icon::Information, Buttons::OkCancel);
        const Qt::WindowFlags flags = dialog.windowFlags();
        // CustomizeWindowHint switches off the default title bar hints, so the close button stays
        // away unless it is asked for.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
    }

    void windowManagerCloseIsRefused()
    {
        MessageDialog dialog(nullptr, m_english, QStringLiteral("Lumora"), QStringLiteral("x"),
                           Icon::Information, Buttons::YesNo);
        // windowHandle() is null until the native window exists, so the dialog is shown first.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // What the window manager sends for the title bar or Alt+F4.
        QVERIFY(!dialog.windowHandle()->close());
        QVERIFY(dialog.isVisible());
    }

    void centredOverTheOwner()
    {
        QWidget owner;
        owner.setGeometry(100, 80, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        MessageDialog dialog(&owner, m_english, QStringLiteral("Lumora"), QStringLiteral("x"),
                           Icon::Information, Buttons::Ok);
        // The dialog is placed during construction, since it is never shown here.
        // manhattanLength() adds both directions, so the 6 pixels are shared between x and y.
        const QPoint offset = dialog.geometry().center() - owner.frameGeometry().center();
        // The window frame may add a few pixels on either side.
        QVERIFY(offset.manhattanLength() <= 6);
    }
};

LUMORA_GUI_TEST_MAIN(tst_MessageDialog)
#include "tst_MessageDialog.moc"
