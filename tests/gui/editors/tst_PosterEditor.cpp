/*
 * Drives a PosterEditor through its boxes, menus and grid, by simulated keys and clicks or by
 * direct calls, and checks the posters in the Order behind it, the texts it shows and its preview.
 * Before each test init() builds a new Order with the fixture's prices and an editor on it; two
 * JPEGs written once at the start serve as pictures. Tests that depend on Hungarian number input
 * call openHungarian(), which puts a new editor into the window m_screen and changes the default
 * locale. cleanup() takes these apart in a fixed order and puts the locale back.
 */
#include "GuiTestMain.h"

#include "EditorFixture.h"
#include "GridTouch.h"
#include "ModalAnswer.h"
#include "TestSupport.h"

#include "catalogue/AmountText.h"
#include "catalogue/Effect.h"
#include "catalogue/PosterMedium.h"
#include "config/Language.h"
#include "editors/PosterEditor.h"
#include "grid/Grid.h"
#include "imaging/ImagePanel.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "order/Poster.h"
#include "dialogs/MessageDialog.h"

#include <QSignalSpy>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

class tst_PosterEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The side ratios carry the expected numbers of the tests below. At 3:2 a width of 60
        // gives a height of 40; at 1000 x 2500 a width of 30 gives a height of 75.
        m_landscape = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("landscape.jpg")), QSize(3000, 2000));
        m_portrait = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("portrait.jpg")), QSize(1000, 2500));
    }

    void init()
    {
        // The default locale belongs to the whole process, so it is set before the editor is built
        // and not left to what an earlier test chose.
        QLocale::setDefault(m_systemLocale);
        m_order = std::make_unique<Order>();
        EditorFixture::fillPriceList(m_order->priceList());
        m_editor = std::make_unique<PosterEditor>(*m_order, m_language);
        m_editor->resize(900, 600);
        m_editor->show();
    }

    void cleanup()
    {
        // The editor goes first. After openHungarian() it is a child of m_screen, and a QWidget
        // deletes its children, so dropping the window first would leave m_editor to delete the
        // same object a second time. The order goes last because the editor was built on it.
        m_editor.reset();
        m_screen.reset();
        m_order.reset();
        QLocale::setDefault(m_systemLocale);
    }

    // A width typed into the grid's cell, with the Hungarian screen's
    // decimal comma or with a point, is the width in centimetres, and the
    // row's price follows it. The first key typed on the selected cell
    // starts the editor in place of the cell's text; a double click opens
    // it with the cell's number in the screen's form.
    void typedWidthTakesTheDecimalComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("comma") << QStringLiteral("75,5") << false;
        QTest::newRow("point") << QStringLiteral("75.5") << false;
        QTest::newRow("comma after a double click") << QStringLiteral("75,5") << true;
    }

    void typedWidthTakesTheDecimalComma()
    {
        QFETCH(QString, typed);
        QFETCH(bool, doubleClick);
        Grid* grid = openHungarian();
        const Poster* poster = m_order->posters().items(0);
        QCOMPARE(grid->cellDisplayText(QStringLiteral("width"), 0), QStringLiteral("40,00"));
        GridTouch::clickCell(*grid, QStringLiteral("width"), 0);
        // The first click only selects the cell, so in the rows without a double click it must be
        // the typed key that opens the editor.
        QVERIFY(!grid->isEditing());
        if (doubleClick) {
            QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {},
                               GridTouch::cellCentre(*grid, QStringLiteral("width"), 0));
            QVERIFY(grid->isEditing());
            QCOMPARE(focusedText(), QStringLiteral("40,00"));
            // Selects the whole "40,00", so that the typed text replaces it and is not inserted
            // into it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        }
        GridTouch::type(typed);
        QVERIFY(grid->isEditing());
        QCOMPARE(focusedText(), typed);
        GridTouch::press(Qt::Key_Return);
        // Polled, because the cell's editor may close only after further events have run.
        QTRY_VERIFY(!grid->isEditing());
        QCOMPARE(poster->width(), 75.5);
        QCOMPARE(grid->cellDisplayText(QStringLiteral("width"), 0), QStringLiteral("75,50"));
        // The expected price comes from a second order with the same price list, medium, effect
        // and count. Its poster also starts at 40 cm and is then set to 75.5, so the check holds
        // for whatever prices the fixture fills in.
        Order alone;
        EditorFixture::fillPriceList(alone.priceList());
        const PosterSettings& props = m_editor->newProps();
        Poster* expected = alone.addPosterById(m_landscape, props.medium->id, props.effect->id, 40, 1);
        QVERIFY(expected);
        expected->setWidth(75.5);
        QCOMPARE(poster->price(), expected->price());
        QCOMPARE(grid->cellText(QStringLiteral("price"), 0), amountNumber(expected->price()) + QStringLiteral(" Ft"));
    }

    // Text that does not read as the column's number is refused with a
    // message, whether Enter or a click on another row ends the typing; the
    // editor stays open on its cell with the text as typed, and the poster
    // keeps its value.
    void refusedTextStaysInTheEditor_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("message");
        QTest::newRow("width, Enter") << QStringLiteral("width") << QStringLiteral("75,5 cm") << false
                                      << QStringLiteral("Ez nem szám: 75,5 cm");
        // Two commas make the text unreadable as a number, although each part would read alone.
        QTest::newRow("width, click") << QStringLiteral("width") << QStringLiteral("7,5,5") << true
                                      << QStringLiteral("Ez nem szám: 7,5,5");
        // 2,5 is a proper number in Hungarian, so the copies column refuses it with a different
        // message, the one for whole numbers.
        QTest::newRow("copies, Enter") << QStringLiteral("count") << QStringLiteral("2,5") << false
                                       << QStringLiteral("Ez nem egész szám: 2,5");
    }

    void refusedTextStaysInTheEditor()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, byClick);
        QFETCH(QString, message);
        Grid* grid = openHungarian();
        // The second poster gives the click that ends the typing another row to land on. The
        // checks stay with row 0.
        m_editor->addFiles({m_portrait});
        const Poster* poster = m_order->posters().items(0);
        GridTouch::clickCell(*grid, column, 0);
        GridTouch::type(typed);
        // The answer has to be waiting before the key or click that ends the typing: a modal
        // message holds up the code that opened it until something closes it.
        ModalAnswer answer([this](QWidget* dialog) {
            shot(dialog, QStringLiteral("hu-refused-message"));
            static_cast<QDialog*>(dialog)->done(MessageDialog::ResultOk);
        });
        if (byClick)
            GridTouch::clickCell(*grid, QStringLiteral("price"), 1);
        else
            GridTouch::press(Qt::Key_Return);
        QTRY_VERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Lumora"));
        QVERIFY2(answer.texts().contains(message), qPrintable(answer.texts().join(u'|')));
        // The focus may return to the cell's editor only some time after the message has closed.
        // focusedText() would give an empty string until then.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(focusedText(), typed);
        QVERIFY(grid->isEditing());
        // The refused click on row 1 must not move the selection, or the open editor and the
        // selected row would part.
        QCOMPARE(grid->selectedRow(), 0);
        // Both values are checked whichever column was typed in, so a refused text cannot slip
        // into the other one either.
        QCOMPARE(poster->width(), 40.0);
        QCOMPARE(poster->quantity(), 1);
        shot(m_screen.get(), QStringLiteral("hu-refused-text-kept"));
        GridTouch::press(Qt::Key_Escape);
        QVERIFY(!grid->isEditing());
        // cellText() gives the plain value, "40", where cellDisplayText() would give "40,00". That
        // is why the expected text has no decimals.
        QCOMPARE(grid->cellText(column, 0), QString::number(column == QStringLiteral("width") ? 40 : 1));
    }

    // Without posters the boxes show what the next picture will get. There is no poster to
    // measure, so the area is a dash, and the controls that need a row are disabled.
    void startsWithTheNewSettings()
    {
        QCOMPARE(m_editor->choice(), PosterEditor::Choice::New);
        QCOMPARE(m_editor->mediumText(), QStringLiteral("paper"));
        QCOMPARE(m_editor->widthText(), QStringLiteral("40.00"));
        QCOMPARE(m_editor->heightText(), QStringLiteral("40.00"));
        QCOMPARE(m_editor->countText(), QStringLiteral("1"));
        QCOMPARE(m_editor->areaText(), QStringLiteral("-"));
        // The name is also the failure text, so a failing run tells which of the three was
        // enabled.
        for (const char* name : {"bDel", "bCopyRow", "cbSelect"})
            QVERIFY2(!m_editor->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!m_editor->preview()->hasImage());
    }

    // The typed side sets the other from the picture's side ratio; the
    // medium's largest long and short sides cut both (paper 90 x 60 cm,
    // canvas 50 x 40 cm).
    void sidesWithinTheMediumsLimits_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<int>("medium");
        QTest::addColumn<bool>("typeWidth");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("area");
        // The height is 60 / 1.5 = 40, and the area is in square metres: 0.6 x 0.4 = 0.24.
        QTest::newRow("paper, width 60") << false << 0 << true << "60" << "60.00" << "40.00" << "0.2400";
        QTest::newRow("paper, width beyond the long side") << false << 0 << true << "120" << "90.00" << "60.00" << "0.5400";
        QTest::newRow("canvas, width beyond") << false << 1 << true << "120" << "50.00" << "33.33" << "0.1667";
        // Both limits are exceeded here. Cutting the height to the short side's 40 would still
        // need a width of 60, so the long side's 50 decides and the height becomes 50 / 1.5 =
        // 33.33.
        QTest::newRow("canvas, height beyond the short side") << false << 1 << false << "45" << "50.00" << "33.33" << "0.1667";
        // On a portrait picture the long side limits the height: 100 is cut to 50, and the width
        // follows as 50 x 1000 / 2500 = 20.
        QTest::newRow("portrait canvas, height 100") << true << 1 << false << "100" << "20.00" << "50.00" << "0.1000";
        QTest::newRow("portrait paper, width 30") << true << 0 << true << "30" << "30.00" << "75.00" << "0.2250";
        // The lower bound applies to the typed side. The side that follows, 1 / 1.5 = 0.67, stays
        // below 1, and the area of about 0.000067 is rounded up to 0.0001.
        QTest::newRow("below 1 becomes 1") << false << 0 << true << "0.5" << "1.00" << "0.67" << "0.0001";
    }

    void sidesWithinTheMediumsLimits()
    {
        QFETCH(bool, portrait);
        QFETCH(int, medium);
        QFETCH(bool, typeWidth);
        QFETCH(QString, typed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, area);
        m_editor->addFiles({portrait ? m_portrait : m_landscape});
        QCOMPARE(m_editor->grid()->rowCount(), 1);
        // Adding a picture selects its poster and moves the choice away from "new", so the boxes
        // now change this poster and not the settings for later ones.
        QCOMPARE(m_editor->choice(), PosterEditor::Choice::Selected);
        // The medium is chosen before the side is typed, since its limits decide what the typed
        // number becomes. Entry 0 is paper and entry 1 is canvas.
        m_editor->mediumMenu()->actions().at(medium)->trigger();
        auto* box = m_editor->findChild<QLineEdit*>(QString::fromLatin1(typeWidth ? "eWidth" : "eHeight"));
        // QLineEdit does not emit textEdited or editingFinished for setText(), so both are emitted
        // by hand in the order that real typing gives them.
        box->setText(typed);
        Q_EMIT box->textEdited(typed);
        Q_EMIT box->editingFinished();
        QCOMPARE(m_editor->widthText(), width);
        QCOMPARE(m_editor->heightText(), height);
        QCOMPARE(m_editor->areaText(), area);
        QCOMPARE(m_editor->grid()->cellDisplayText(QStringLiteral("width"), 0), width);
        QCOMPARE(m_editor->grid()->cellText(QStringLiteral("size"), 0), area + QStringLiteral(" m2"));
    }

    // With "new" checked the boxes change only the settings of pictures
    // added later, whose height follows their own picture.
    void newSettingsApplyToLaterPictures()
    {
        m_editor->addFiles({m_landscape});
        auto* choice = m_editor->findChild<QWidget*>(QStringLiteral("cbNew"));
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        QCOMPARE(m_editor->choice(), PosterEditor::Choice::New);
        auto* width = m_editor->findChild<QLineEdit*>(QStringLiteral("eWidth"));
        width->setText(QStringLiteral("30"));
        // No editingFinished follows here: the edited text alone must reach newProps().
        Q_EMIT width->textEdited(width->text());
        QCOMPARE(m_order->posters().items(0)->width(), 40.0);
        QCOMPARE(m_editor->newProps().width, 30.0);
        m_editor->addFiles({m_portrait});
        QCOMPARE(m_order->posters().items(1)->width(), 30.0);
        // 30 x 2500 / 1000 = 75. The landscape picture's ratio would have given 20.
        QCOMPARE(m_order->posters().items(1)->height(), 75.0);
    }

    // Ticking "new" shows the new settings: no area of the selected poster
    // beside it.
    void newBoxShowsNoArea()
    {
        Language hungarian;
        QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        m_editor = std::make_unique<PosterEditor>(*m_order, hungarian);
        m_editor->resize(900, 600);
        m_editor->show();
        m_editor->addFiles({m_landscape});
        // The selected poster must show an area first, or the dash at the end would prove nothing.
        QVERIFY(m_editor->areaText() != QStringLiteral("-"));
        auto* choice = m_editor->findChild<QWidget*>(QStringLiteral("cbNew"));
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        QCOMPARE(m_editor->choice(), PosterEditor::Choice::New);
        QCOMPARE(m_editor->areaText(), QStringLiteral("-"));
    }

    void previewShowsTheSelectedPosterWithItsEffect()
    {
        m_editor->addFiles({m_landscape, m_portrait});
        // The wait is made only while something is pending. If the loader were already idle, its
        // signal would have gone out before the spy existed and the wait would run into its
        // timeout.
        if (m_editor->loader().pending() > 0) {
            QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
            QVERIFY(idle.wait(10000));
        }
        QVERIFY(m_editor->preview()->hasImage());
        // The picture added last is the selected one, so the preview shows item 1.
        QCOMPARE(m_editor->preview()->image(), m_order->posters().items(1)->picture()->cachedDisplayImage());
        // A menu position is not an effect id: the entry at position 2 sets the effect with id 1.
        m_editor->effectMenu()->actions().at(2)->trigger();
        QCOMPARE(m_order->posters().items(1)->effect()->id, 1);
        QCOMPARE(m_editor->preview()->effect(), 1);
        m_editor->grid()->setSelectedRow(0);
        QCOMPARE(m_editor->preview()->effect(), 0);
        // The first call leaves the other poster selected, so the second call finds it and empties
        // the order. With nothing left to select the choice falls back to "new".
        m_editor->deleteSelected();
        m_editor->deleteSelected();
        QCOMPARE(m_order->posters().count(), 0);
        QVERIFY(!m_editor->preview()->hasImage());
        QCOMPARE(m_editor->choice(), PosterEditor::Choice::New);
    }

    // A poster whose picture is gone: the preview stays empty and nothing
    // asks for the picture again and again.
    void vanishedPictureIsAskedForOnce()
    {
        const QString path = m_dir.filePath(QStringLiteral("brief.jpg"));
        // A copy of its own is removed here, because the other tests still need the landscape
        // file.
        QVERIFY(QFile::copy(m_landscape, path));
        m_editor->addFiles({path});
        QVERIFY(QFile::remove(path));
        QSignalSpy answers(&m_editor->loader(), &PictureLoader::displayImageReady);
        // Row 0 is selected already after adding. Leaving it and coming back makes a real change
        // of selection, now that the file is gone.
        m_editor->grid()->setSelectedRow(-1);
        m_editor->grid()->setSelectedRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->loader().pending(), 0, 10000);
        // A new request for the picture, made on its failed answer, would be
        // made by now.
        QVERIFY(TestSupport::drainPostedEvents());
        QCOMPARE(m_editor->loader().pending(), 0);
        // No answer is as good as one: the picture may have been loaded before its file was
        // removed, or answered before the spy was set.
        QVERIFY(answers.count() <= 1);
    }

    void unsupportedFilesAreLeftOut()
    {
        const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(text).open(QIODevice::WriteOnly);
        // Stands in for the file dialog, so the click on bAdd runs the editor's own adding code
        // without a modal window to answer.
        m_editor->openDialog = [&] { return QStringList {text, m_landscape}; };
        m_editor->findChild<QAbstractButton*>(QStringLiteral("bAdd"))->click();
        QCOMPARE(m_editor->grid()->rowCount(), 1);
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("1 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("320 Ft"));
        QCOMPARE(m_editor->grid()->cellDisplayText(QStringLiteral("count"), 0), QStringLiteral("1 pcs"));
    }

    void copyRowAndGridEdits()
    {
        m_editor->addFiles({m_landscape});
        Grid* grid = m_editor->grid();
        // acceptEdit() hands a text to the column as a finished edit, without keys or focus, and
        // returns whether it was taken.
        QVERIFY(grid->acceptEdit(grid->columnIndex(QStringLiteral("korr")), 0, QStringLiteral("True")));
        QVERIFY(grid->acceptEdit(grid->columnIndex(QStringLiteral("width")), 0, QStringLiteral("75")));
        // 75 / 1.5 = 50, within the paper's 90 x 60, so neither side is cut.
        QCOMPARE(m_order->posters().items(0)->height(), 50.0);
        QVERIFY(!grid->acceptEdit(grid->columnIndex(QStringLiteral("count")), 0, QStringLiteral("2.5")));
        QVERIFY(!grid->acceptEdit(grid->columnIndex(QStringLiteral("surface")), 0, QStringLiteral("vinyl")));
        QVERIFY(grid->acceptEdit(grid->columnIndex(QStringLiteral("count")), 0, QStringLiteral("3")));
        QCOMPARE(m_editor->selectedProps().count, 3);
        m_editor->copyRow();
        QCOMPARE(grid->rowCount(), 2);
        const Poster* copy = m_order->posters().items(1);
        QCOMPARE(copy->width(), 75.0);
        QCOMPARE(copy->quantity(), 3);
        // The copy takes over width and quantity but not the correction that was switched on for
        // row 0 above.
        QVERIFY(!copy->correction());
        QCOMPARE(grid->selectedRow(), 1);
    }

private:
    // The poster editor in Hungarian on a shown, active window with one
    // landscape poster. As in the program, the window exists before the
    // language file makes its locale the default.
    Grid* openHungarian()
    {
        // QVERIFY cannot be used here: on failure it returns without a value, and this function
        // returns a Grid. Stopping also keeps callers from using a half-built editor.
        if (!m_hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")))
            qFatal("no Hungarian language file");
        // The editor of init() is dropped before its replacement is built, so two editors never
        // work on the same order.
        m_editor.reset();
        m_screen = std::make_unique<QWidget>();
        QLocale::setDefault(QLocale(m_hungarian.localeName()));
        m_editor = std::make_unique<PosterEditor>(*m_order, m_hungarian, m_screen.get());
        m_screen->resize(900, 600);
        m_editor->resize(900, 600);
        m_screen->show();
        m_screen->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // typing helpers and focusedText() depend on the focus.
        if (!QTest::qWaitForWindowActive(m_screen.get()))
            qFatal("the window did not become active");
        m_editor->addFiles({m_landscape});
        return m_editor->grid();
    }

    // The text of the line edit that has the focus; empty for any other.
    static QString focusedText()
    {
        // qobject_cast passes null through, so having no focus at all also gives the empty text.
        const auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line ? line->text() : QString();
    }

    // Saves what `widget` shows when LUMORA_SCREENSHOT_DIR names a folder.
    static void shot(QWidget* widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // A default-constructed QLocale copies the default of that moment. The test object is built
    // before any test changes it, so this keeps the locale the process started with.
    const QLocale m_systemLocale;
    Language m_hungarian;
    std::unique_ptr<QWidget> m_screen;
    QTemporaryDir m_dir;
    QString m_landscape;
    QString m_portrait;
    Language m_language;
    std::unique_ptr<Order> m_order;
    // Declared last and therefore destroyed first, ahead of the order, the languages and the
    // window it was built with.
    std::unique_ptr<PosterEditor> m_editor;
};

LUMORA_GUI_TEST_MAIN(tst_PosterEditor)
#include "tst_PosterEditor.moc"
