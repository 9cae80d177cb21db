/*
 * Exercises the calendar model of an order, where a calendar gets its full set of pages from its
 * type as soon as it is added and becomes finished, and so priced, once each page has a picture.
 * Pictures come from a shared store that counts references, and the tests check that these are
 * released when pages are cleared or calendars removed. Other tests cover what a page derives from
 * its picture and rotation, namely orientation, window, resolution and background, and how pages
 * change places.
 */
#include "ModelFixture.h"
#include "order/Calendars.h"
#include "order/Pictures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

namespace {
QByteArray pngOfWidth(int width)
{
    // The width is the mark by which a test recognises an image later, so neither height nor
    // colour matters.
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

class tst_Calendars : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_landscape = writePicture(m_dir.filePath(QStringLiteral("wide.jpg")), QSize(2000, 1000));
        m_portrait = writePicture(m_dir.filePath(QStringLiteral("tall.jpg")), QSize(1000, 1500));
        m_square = writePicture(m_dir.filePath(QStringLiteral("square.jpg")), QSize(1200, 1200));
    }

    void init()
    {
        m_list = std::make_unique<PriceList>();
        m_pictures = std::make_unique<Pictures>();
        m_calendars = std::make_unique<Calendars>();
    }
    void cleanup()
    {
        // Calendar pages refer to pictures in the store, so the calendars are destroyed first.
        m_calendars.reset();
        m_pictures.reset();
    }

    void newCalendarHasOneEmptyPagePerLayout()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 13, 4900);
        Calendar* calendar = m_calendars->add(type, type->designs[0].get(), 2);
        QCOMPARE(m_calendars->current(), calendar);
        QCOMPARE(calendar->pageCount(), 13);
        for (int i = 0; i < 13; ++i) {
            // A new page starts with correction switched on, no picture and no rotation, and takes
            // the layout at the same index in the type.
            QVERIFY(calendar->pages(i)->correction());
            QVERIFY(!calendar->pages(i)->picture());
            QCOMPARE(calendar->pages(i)->rotation(), 0);
            QCOMPARE(calendar->pages(i)->layout(), type->pages[static_cast<size_t>(i)].get());
        }
        QVERIFY(!calendar->finished());
        QCOMPARE(m_calendars->group().count(), 0);
        QCOMPARE(m_calendars->totalCopies(), 2);
        QCOMPARE(m_calendars->finishedCopies(), 0);
    }

    void finishedCalendarsArePriced()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 2, 4900);
        Calendar* calendar = m_calendars->add(type, type->designs[0].get(), 2);
        int events = 0;
        // Set after the calendar was added, so the count of 2 checked below comes from the two
        // placed pictures alone.
        m_calendars->orderChanged = [&] { ++events; };
        QVERIFY(calendar->setPagePicture(0, m_pictures->add(m_landscape), true, nullptr, 0));
        QCOMPARE(m_calendars->group().count(), 0);
        QVERIFY(calendar->setPagePicture(1, m_pictures->add(m_landscape), false, nullptr, 1));
        QVERIFY(calendar->finished());
        // The price belongs to the whole calendar, not to its pages: 2 copies * 4900 = 9800.
        QCOMPARE(calendar->price(), 9800.0);
        QCOMPARE(m_calendars->group().values(0)->price, 9800.0);
        QCOMPARE(m_calendars->group().values(0)->quantity, 2);
        QCOMPARE(m_calendars->totalPrice(), 9800.0);
        QCOMPARE(m_calendars->finishedCount(), 1);
        QCOMPARE(events, 2);
        // Adding the same file twice yields one stored picture with two references, one for each
        // page.
        QCOMPARE(m_pictures->item(0)->refCount(), 2);
        // The calendar has pages 0 and 1, so index 2 is refused and the reference count must not
        // grow.
        QVERIFY(!calendar->setPagePicture(2, m_pictures->add(m_landscape), true, nullptr, 0));
        QCOMPARE(m_pictures->item(0)->refCount(), 2);
        // Clearing a page directly also updates the calendar: it is no longer finished and leaves
        // the priced group.
        calendar->pages(1)->clearPicture();
        QCOMPARE(m_calendars->group().count(), 0);
        QCOMPARE(m_pictures->item(0)->refCount(), 1);
        m_calendars->remove(calendar);
        QCOMPARE(m_pictures->count(), 0);
    }

    void typeWithoutPagesIsFinishedAtOnce()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 0, 3000);
        Calendar* calendar = m_calendars->add(type, type->designs[0].get(), 3);
        // With no page to fill, nothing is missing, so the calendar is priced at once: 3 * 3000 =
        // 9000.
        QVERIFY(calendar->finished());
        QCOMPARE(m_calendars->group().values(0)->price, 9000.0);
    }

    void orientationAndWindow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("quality");
        // Landscape window 200 x 100 mm, portrait window 100 x 150 mm;
        // thresholds 150 and 250, compared with "more than".
        QTest::newRow("landscape") << "wide" << 0 << true << 254 << 2;
        // Turned, the picture is 1000 x 2000 and uses the portrait window. Its height gives 2000 *
        // 25.4 / 150 = 338.7, rounded to 339.
        QTest::newRow("landscape turned a quarter") << "wide" << 1 << false << 339 << 2;
        QTest::newRow("landscape turned half") << "wide" << 2 << true << 254 << 2;
        QTest::newRow("portrait") << "tall" << 0 << false << 254 << 2;
        // Turned, the picture is 1500 wide in a 200 mm window: 1500 * 25.4 / 200 = 190.5.
        // Landscape rows measure the width and portrait rows the height.
        QTest::newRow("portrait turned three quarters") << "tall" << 3 << true << 190 << 1; // 190.5, half to even
        // Equal sides do not count as landscape, so the height of the portrait window applies:
        // 1200 * 25.4 / 150 = 203.2, shown as 203.
        QTest::newRow("square is portrait") << "square" << 0 << false << 203 << 1;
        QTest::newRow("square turned is portrait") << "square" << 1 << false << 203 << 1;
    }
    void orientationAndWindow()
    {
        QFETCH(QString, file);
        QFETCH(int, rotation);
        QFETCH(bool, landscape);
        QFETCH(int, dpi);
        QFETCH(int, quality);
        const QString path = file == QStringLiteral("wide") ? m_landscape
                           : file == QStringLiteral("tall") ? m_portrait : m_square;
        CalendarType* type = addCalendarType(*m_list, 1, 2, 4900);
        Calendar* calendar = m_calendars->add(type, type->designs[0].get(), 1);
        CalendarPage* page = calendar->pages(1);
        // Without a picture a page counts as portrait and reports 0 for both resolution and
        // quality.
        QVERIFY(!page->landscape());
        QCOMPARE(page->dpi(), 0);
        QCOMPARE(page->quality(), 0);
        // This call takes the rotation right after the picture, before the correction flag and the
        // effect.
        page->setPicture(m_pictures->add(path), rotation, true, nullptr);
        QCOMPARE(page->landscape(), landscape);
        QCOMPARE(page->window().size(), landscape ? QSizeF(200, 100) : QSizeF(100, 150));
        QCOMPARE(page->dpi(), dpi);
        QCOMPARE(page->quality(), quality);
    }

    void backgroundFollowsCoverAndOrientation()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 2, 4900);
        CalendarDesign* design = type->designs[0].get();
        for (int i = 0; i < 5; ++i)
            design->imageData[static_cast<size_t>(i)] = pngOfWidth(10 + i);
        Calendar* calendar = m_calendars->add(type, design, 1);
        QCOMPARE(calendar->pages(0)->background().width(), 10 + CalendarDesign::CoverPortrait);
        QCOMPARE(calendar->pages(1)->background().width(), 10 + CalendarDesign::PagePortrait);
        // The landscape picture turns the page, and with it the background, from portrait to
        // landscape.
        calendar->pages(0)->setPicture(m_pictures->add(m_landscape), 0, true, nullptr);
        QCOMPARE(calendar->pages(0)->background().width(), 10 + CalendarDesign::CoverLandscape);
        // The second page is empty, so the two change places and the page with the picture now
        // stands at index 1.
        calendar->movePage(0, 1);
        // The cover layout away from the first place shows page backgrounds.
        QCOMPARE(calendar->pages(1)->background().width(), 10 + CalendarDesign::PageLandscape);
    }

    void movingPages()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 4, 4900);
        Calendar* calendar = m_calendars->add(type, type->designs[0].get(), 1);
        calendar->setPagePicture(0, m_pictures->add(m_landscape), true, nullptr, 0);
        calendar->setPagePicture(1, m_pictures->add(m_portrait), true, nullptr, 0);
        calendar->setPagePicture(2, m_pictures->add(m_square), true, nullptr, 0);
        CalendarPage* a = calendar->pages(0);
        CalendarPage* b = calendar->pages(1);
        CalendarPage* c = calendar->pages(2);
        CalendarPage* empty = calendar->pages(3);

        // Onto an empty page: the two are exchanged.
        calendar->movePage(0, 3);
        // From a, b, c, empty the order becomes empty, b, c, a; the pages between stay where they
        // are.
        QCOMPARE(calendar->pages(0), empty);
        QCOMPARE(calendar->pages(3), a);
        // The layout travels with the page and is not taken from the new position.
        QCOMPARE(a->layout(), type->pages[0].get());

        // Onto a filled page: moved there, the pages between shift.
        calendar->movePage(3, 1);
        // Moving a from 3 to 1 turns empty, b, c, a into empty, a, b, c, so b and c each shift one
        // place back. The next move, from 1 to 3, shifts them forward again.
        QCOMPARE(calendar->pages(0), empty);
        QCOMPARE(calendar->pages(1), a);
        QCOMPARE(calendar->pages(2), b);
        QCOMPARE(calendar->pages(3), c);
        calendar->movePage(1, 3);
        QCOMPARE(calendar->pages(1), b);
        QCOMPARE(calendar->pages(2), c);
        QCOMPARE(calendar->pages(3), a);
        // Index 4 lies beyond the last page, so the call changes nothing.
        calendar->movePage(3, 4);
        QCOMPARE(calendar->pages(3), a);
    }

    void rotationsWrapAndShowExchanged_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("+90") << 1 << 1;
        QTest::newRow("180 shows as index 3") << 2 << 3;
        QTest::newRow("-90 shows as index 2") << 3 << 2;
    }
    void rotationsWrapAndShowExchanged()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        // The mapping exchanges 2 and 3 and leaves 0 and 1 alone. It is its own inverse, so one
        // function serves both directions, as the next check confirms.
        QCOMPARE(CalendarPage::shownRotation(stored), shown);
        QCOMPARE(CalendarPage::shownRotation(shown), stored);
        CalendarType* type = addCalendarType(*m_list, 1, 1, 4900);
        CalendarPage* page = m_calendars->add(type, type->designs[0].get(), 1)->pages(0);
        page->setRotation(stored);
        page->rotateRight();
        QCOMPARE(page->rotation(), (stored + 1) % 4);
        page->rotateLeft();
        page->rotateLeft();
        // One turn right and two left make one left turn in all, written as + 3 to stay positive.
        // From 0 the page goes to 1 and ends at 3.
        QCOMPARE(page->rotation(), (stored + 3) % 4);
    }

    void pageAccessors()
    {
        CalendarType* type = addCalendarType(*m_list, 1, 1, 4900);
        Effect* sepia = m_list->addEffect(1, QStringLiteral("sepia"), 0, 0);
        CalendarPage* page = m_calendars->add(type, type->designs[0].get(), 1)->pages(0);
        QCOMPARE(page->fileName(), QString());
        // An effect id of 0 means that no effect is set, so real effects need other ids, such as
        // the 1 used here.
        QCOMPARE(page->effectId(), 0);
        page->setPicture(m_pictures->add(m_square), 0, false, sepia);
        QCOMPARE(page->fileName(), m_square);
        QCOMPARE(page->effectId(), 1);
        QVERIFY(!page->correction());
    }

private:
    QTemporaryDir m_dir;
    QString m_landscape;
    QString m_portrait;
    QString m_square;
    std::unique_ptr<PriceList> m_list;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<Calendars> m_calendars;
};

// Runs with a QCoreApplication and no window system, which is enough for the QImage work done
// here.
QTEST_GUILESS_MAIN(tst_Calendars)
#include "tst_Calendars.moc"
