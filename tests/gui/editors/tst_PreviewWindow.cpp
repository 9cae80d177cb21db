/*
 * Drives the preview window of a PhotoPrintsEditor with clicks and key events, and checks that
 * stepping, deleting, fitting and counting there reach the editor's grid and the prints in the
 * Order. Before each test createEditor() builds an order with three landscape prints and fetches
 * the window from the new editor. The window is not told which print to show: open() selects a
 * grid row first, and the window follows that selection. Other checks compare the size and pixels
 * of the drawn print with the paper's proportions.
 */
#include "GuiTestMain.h"

#include "EditorFixture.h"

#include "catalogue/PhotoSize.h"
#include "config/Language.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/PreviewWindow.h"
#include "grid/Grid.h"
#include "imaging/ImagePanel.h"
#include "order/Order.h"
#include "order/PhotoPrint.h"
#include "order/Picture.h"
#include "order/PictureLoader.h"
#include "uikit/GradientCheckBox.h"

#include <QMenu>

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

class tst_PreviewWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        QVERIFY(m_dir.isValid());
        // The widths 900, 1000 and 1100 give three different pictures, all landscape, so their
        // prints share one orientation.
        for (int i = 0; i < 3; ++i)
            m_paths << EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("p%1.jpg").arg(i)), QSize(900 + 100 * i, 600));
    }

    void init()
    {
        createEditor(m_language);
    }

    void cleanup()
    {
        m_editor.reset();
        m_order.reset();
    }

    // Shown as the editor's preview command shows it, without the modal loop.
    void open(int row)
    {
        // The row has to be selected before loadPreview(), which takes no row itself. Qt Test runs
        // only slots without parameters, so this helper is not taken for a test.
        m_editor->grid()->setSelectedRow(row);
        m_window->loadPreview();
        m_window->refreshPreview();
        m_window->show();
    }

    void steppingFollowsTheRows()
    {
        open(0);
        QVERIFY(!m_window->previousButton()->isEnabled());
        QVERIFY(m_window->nextButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->panel()->hasImage(), 10000);
        m_window->nextButton()->click();
        m_window->nextButton()->click();
        QCOMPARE(m_editor->grid()->selectedRow(), 2);
        QVERIFY(m_window->previousButton()->isEnabled());
        QVERIFY(!m_window->nextButton()->isEnabled());
        // click() does nothing on a disabled button, so the selection must stay on the last row.
        m_window->nextButton()->click();
        QCOMPARE(m_editor->grid()->selectedRow(), 2);
        // Only the release is sent, because the window acts on released keys.
        QTest::keyRelease(m_window, Qt::Key_Up);
        QCOMPARE(m_editor->grid()->selectedRow(), 1);
        QTest::keyRelease(m_window, Qt::Key_Down);
        QCOMPARE(m_editor->grid()->selectedRow(), 2);
    }

    // The print is drawn at once from its thumbnail and again, sharper, when
    // the display image arrives; the frame is the print size's (10 x 15).
    void largePictureIsTheFramedPrint()
    {
        open(1);
        QSignalSpy loaded(&m_editor->loader(), &PictureLoader::displayImageReady);
        // If the display image is already cached its signal has gone out before the spy was set,
        // and waiting for it would time out.
        if (m_order->photos().items(1)->picture()->cachedDisplayImage().isNull())
            QVERIFY(loaded.wait(10000));
        QCOMPARE(m_window->panel()->image(), m_order->photos().items(1)->preview());
        // The height comes from the paper, 650 x 10 / 15 = 433. The picture itself, 1000 x 600,
        // would be 390 high at that width.
        QCOMPARE(m_window->panel()->image().size(), QSize(650, 433));
    }

    void deletingTheLastPrintCloses()
    {
        open(2);
        m_window->deleteButton()->click();
        QCOMPARE(m_order->photos().count(), 2);
        QVERIFY(m_window->isVisible());
        // With the last row gone the selection moves up to the row before it, which gives the
        // window a print to go on showing.
        QCOMPARE(m_editor->grid()->selectedRow(), 1);
        // The key deletes the second print and the button the third. The window closes only when
        // none is left.
        QTest::keyRelease(m_window, Qt::Key_Delete);
        m_window->deleteButton()->click();
        QCOMPARE(m_order->photos().count(), 0);
        QVERIFY(!m_window->isVisible());
    }

    void escapeClosesOnRelease()
    {
        open(0);
        QTest::keyPress(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QTest::keyRelease(m_window, Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

    void toolbarForwardsToTheEditor()
    {
        m_editor->grid()->setSelectedRow(0);
        // Done before the window opens, so that its controls and the editor's menu act on print 0,
        // where the checks below look for the change.
        m_editor->chooseSelected();
        open(0);
        auto* fit = m_window->findChild<QWidget*>(QStringLiteral("cbFit"));
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(6, fit->height() / 2));
        QCoreApplication::processEvents();
        // The print, the editor and the window's own box must agree after the one click.
        QVERIFY(m_order->photos().items(0)->fit());
        QVERIFY(m_editor->fitChecked());
        QCOMPARE(m_window->findChild<GradientCheckBox*>(QStringLiteral("cbFit"))->isChecked(), true);
        // This goes the other way: the size is chosen in the editor's menu and has to appear in
        // the window's text.
        m_editor->sizeMenu()->actions().at(1)->trigger();
        QCOMPARE(m_window->sizeText(), QStringLiteral("13x18"));
        QCOMPARE(m_order->photos().items(0)->size()->name, QStringLiteral("13x18"));
    }

    // A click on the size or the effect text opens its menu, as the button
    // beside it does.
    void clickOnATextOpensItsMenu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("size") << QStringLiteral("stSize");
        QTest::newRow("effect") << QStringLiteral("stEffect");
    }

    void clickOnATextOpensItsMenu()
    {
        QFETCH(QString, text);
        useHungarian();
        open(0);
        QMenu* menu = text == u"stSize" ? m_editor->sizeMenu() : m_editor->effectMenu();
        // The menu belongs to the editor and outlives the click, so it must be hidden now for its
        // later appearance to count.
        QVERIFY(!menu->isVisible());
        auto* field = m_window->findChild<QWidget*>(text);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QTRY_VERIFY(menu->isVisible());
        // An open popup takes mouse and keyboard input for itself, so it is closed before the test
        // ends.
        menu->hide();
    }

    // The picture gets its written room below the toolbar: a portrait
    // print shows 325 x 487, a landscape one 650 wide.
    void largePictureHasItsWrittenSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // 325 x 15 / 10 = 487.5, of which the whole pixels count. The landscape row gives 650 x 10
        // / 15 = 433 in the same way.
        QTest::newRow("portrait") << QSize(600, 900) << QSize(325, 487);
        QTest::newRow("landscape") << QSize(900, 600) << QSize(650, 433);
    }

    void largePictureHasItsWrittenSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        useHungarian();
        m_editor->addFiles({EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("written.jpg")), picture)});
        // createEditor() has added three prints, so the new one is row 3, the index used below.
        open(m_editor->grid()->rowCount() - 1);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY_WITH_TIMEOUT(!m_order->photos().items(3)->picture()->cachedDisplayImage().isNull(), 10000);
        QTRY_COMPARE(m_window->panel()->bitmap().size(), shown);
    }

    // FIT leaves the paper's margins: they show white, as the lab prints
    // them.
    void fitMarginsShowAsWhitePaper()
    {
        useHungarian();
        m_editor->addFiles({EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("wide.jpg")), QSize(1600, 600))});
        open(3);
        auto* fit = m_window->findChild<QWidget*>(QStringLiteral("cbFit"));
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(6, fit->height() / 2));
        QTRY_VERIFY(m_order->photos().items(3)->fit());
        QTRY_VERIFY_WITH_TIMEOUT(!m_order->photos().items(3)->picture()->cachedDisplayImage().isNull(), 10000);
        // 1600 x 600 fitted on 10 x 15 paper of 650 x 433: bands of 94
        // pixels above and below the picture.
        QTRY_COMPARE(m_window->panel()->bitmap().size(), QSize(650, 433));
        const QPoint corner = m_window->panel()->bitmapOffset();
        const QImage shot = m_window->panel()->grab().toImage();
        // The bitmap does not have to start at the panel's corner, so its offset is added. Points
        // 40 pixels in from the upper and lower edge lie well inside the 94 pixel bands, at half
        // the width.
        QCOMPARE(shot.pixelColor(corner + QPoint(325, 40)), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(corner + QPoint(325, 433 - 40)), QColor(Qt::white));
    }

    void countTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("quantity");
        QTest::newRow("whole") << QStringLiteral("4") << 4;
        // Text that is no number leaves the quantity of 1 in place.
        QTest::newRow("text") << QStringLiteral("four") << 1;
    }

    void countTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, quantity);
        m_editor->grid()->setSelectedRow(0);
        m_editor->chooseSelected();
        open(0);
        auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("eCount"));
        box->setText(typed);
        // setText() does not emit textEdited, the signal that real typing would give.
        Q_EMIT box->textEdited(typed);
        QCOMPARE(m_order->photos().items(0)->quantity(), quantity);
        m_window->findChild<QAbstractButton*>(QStringLiteral("bIncCount"))->click();
        // The step starts from the print's quantity and not from the box: after "four" the
        // quantity goes from 1 to 2, and the box shows 2 in place of the word.
        QCOMPARE(m_order->photos().items(0)->quantity(), quantity + 1);
        QCOMPARE(m_window->countText(), QString::number(quantity + 1));
    }

private:
    void createEditor(const Language& language)
    {
        // The old editor goes before the order it was built on is replaced.
        m_editor.reset();
        m_order = std::make_unique<Order>();
        EditorFixture::fillPriceList(m_order->priceList());
        m_editor = std::make_unique<PhotoPrintsEditor>(*m_order, language);
        m_editor->addFiles(m_paths);
        // The pointer is fetched again for each editor, since the previous one belonged to an
        // editor that is gone.
        m_window = m_editor->previewWindow();
    }

    // Has to come before open() and before prints are added: it throws away the editor and order
    // of init() and starts again with the three prints.
    void useHungarian()
    {
        createEditor(m_hungarian);
    }

    QTemporaryDir m_dir;
    Language m_hungarian;
    QStringList m_paths;
    Language m_language;
    std::unique_ptr<Order> m_order;
    // Declared after the order and the languages, so it is destroyed before them.
    std::unique_ptr<PhotoPrintsEditor> m_editor;
    PreviewWindow* m_window = nullptr;
};

LUMORA_GUI_TEST_MAIN(tst_PreviewWindow)
#include "tst_PreviewWindow.moc"
