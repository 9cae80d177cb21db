/*
 * Drives the dialog for adding an album or a calendar through its menus and buttons, and reads
 * back the chosen indexes, the label texts and the preview. Each test fills its own price list
 * with fill(), builds a dialog on it, and calls prepareAlbum() or prepareCalendar() before
 * checking anything else, because that call picks the mode and the first type and design. The
 * labels are searched by text, so a check proves that a fact is shown, not where it stands.
 */
#include "GuiTestMain.h"
#include "EditorFixture.h"
#include "ModelFixture.h"

#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "editors/NewProductDialog.h"
#include "imaging/ImagePanel.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace {

// Two album types (the second with two designs, the second design's
// preview damaged) and one calendar type of 13 pages.
void fill(PriceList& list)
{
    list.currency = QStringLiteral("Ft");
    ModelFixture::addAlbumType(list, 1, {2})->designs[0]->previewData = EditorFixture::png(QSize(300, 200), Qt::blue);
    AlbumType* second = ModelFixture::addAlbumType(list, 2, {1});
    second->pageWidth = 210.5;
    second->minimumPages = 4;
    second->maximumPages = 20;
    second->designs[0]->name = QStringLiteral("Kék");
    second->designs[0]->previewData = EditorFixture::png(QSize(100, 80), Qt::green);
    // This design is built by hand, so its owner has to be set here before it moves into the
    // type's list. Its preview bytes are not a picture, which gives the tests a design that can be
    // chosen but has nothing to show.
    auto design = std::make_unique<AlbumDesign>();
    design->owner = second;
    design->id = 2;
    design->name = QStringLiteral("Zöld");
    design->previewData = "not a picture";
    second->designs.push_back(std::move(design));
    CalendarType* calendar = ModelFixture::addCalendarType(list, 5, 13, 4990);
    calendar->designs[0]->imageData[CalendarDesign::Preview] = EditorFixture::png(QSize(200, 300), Qt::red);
}

// Returns the text itself when some label in the dialog shows exactly this value, and an empty
// string otherwise; callers therefore only ask whether the result is empty.
QString labelText(const NewProductDialog& dialog, const QString& value)
{
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == value)
            return label->text();
    }
    return {};
}

}

class tst_NewProductDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void albumModeShowsTheFirstTypeAndDesign()
    {
        PriceList list;
        fill(list);
        Language language;
        NewProductDialog dialog(list, language);
        // Until one of the prepare calls has run, no type is chosen and the index is -1.
        QCOMPARE(dialog.albumTypeIndex(), -1);
        dialog.prepareAlbum();
        QCOMPARE(dialog.albumTypeIndex(), 0);
        QCOMPARE(dialog.albumDesignIndex(), 0);
        // Only the two album types are listed; the calendar type in the same price list stays out
        // of the menu.
        QCOMPARE(dialog.typeMenu()->actions().size(), 2);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lTitle"))->text(), QStringLiteral("Add new album"));
        QVERIFY(!labelText(dialog, QStringLiteral("300x200 mm")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("2 - 40")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("6000 Ft")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("Price / page:")).isEmpty());
        QVERIFY(dialog.preview()->hasImage());
        // Shown whole and never enlarged: 300 x 200 stays 300 x 200.
        QCOMPARE(dialog.preview()->bitmap().size(), QSize(300, 200));
    }

    // A new type always starts at its first design; a design without a
    // readable preview shows none but can still be chosen.
    void typeChoiceResetsTheDesign()
    {
        PriceList list;
        fill(list);
        Language language;
        NewProductDialog dialog(list, language);
        dialog.prepareAlbum();
        dialog.typeMenu()->actions().at(1)->trigger();
        QCOMPARE(dialog.albumTypeIndex(), 1);
        QCOMPARE(dialog.albumDesignIndex(), 0);
        QVERIFY(!labelText(dialog, QStringLiteral("210.5x200 mm")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("4 - 20")).isEmpty());
        dialog.designMenu()->actions().at(1)->trigger();
        QCOMPARE(dialog.albumDesignIndex(), 1);
        QVERIFY(!dialog.preview()->hasImage());
        // Choosing the type that is already current still resets the design from 1 to 0, and the
        // readable preview comes back with it.
        dialog.typeMenu()->actions().at(1)->trigger();
        QCOMPARE(dialog.albumDesignIndex(), 0);
        QVERIFY(dialog.preview()->hasImage());
        // Preparing the same dialog again forgets the earlier choice: the type goes from 1 back to
        // 0.
        dialog.prepareAlbum();
        QCOMPARE(dialog.albumTypeIndex(), 0);
    }

    void calendarModeShowsItsFacts()
    {
        PriceList list;
        fill(list);
        Language language;
        NewProductDialog dialog(list, language);
        dialog.prepareCalendar();
        QCOMPARE(dialog.calendarTypeIndex(), 0);
        QCOMPARE(dialog.calendarDesignIndex(), 0);
        // The two modes exclude each other: with a calendar prepared, the album index stays at -1.
        QCOMPARE(dialog.albumTypeIndex(), -1);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lTitle"))->text(), QStringLiteral("Add new calendar"));
        QVERIFY(!labelText(dialog, QStringLiteral("297x420 mm")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("13")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("4990 Ft")).isEmpty());
        QVERIFY(!labelText(dialog, QStringLiteral("Photos count:")).isEmpty());
        QCOMPARE(dialog.preview()->bitmap().size(), QSize(200, 300));
    }

    void buttonsCloseWithTheirResult_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // The results are cast to int because the value streamed in must have exactly the type of
        // its column.
        QTest::newRow("ok") << "bOk" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "bCancel" << int(QDialog::Rejected);
    }
    void buttonsCloseWithTheirResult()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        PriceList list;
        fill(list);
        Language language;
        NewProductDialog dialog(list, language);
        dialog.prepareAlbum();
        // show() returns at once, where exec() would hold the test until the dialog closed. A new
        // QDialog already has the result Rejected, so in the cancel case it is the visibility
        // check that proves the click closed it.
        dialog.show();
        QTest::mouseClick(dialog.findChild<GradientButton*>(button), Qt::LeftButton);
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }
};

LUMORA_GUI_TEST_MAIN(tst_NewProductDialog)
#include "tst_NewProductDialog.moc"
