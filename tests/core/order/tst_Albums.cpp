/*
 * Exercises the album model of an order: albums made of pages, pages made of picture and text
 * entries that follow a layout, and a shared store that counts references to the pictures. The
 * tests place, replace and clear pictures and watch three things change together: whether an album
 * is finished, what the priced group contains, and how many pictures the store still holds. A
 * fresh price list, store and album collection is built before each test, while the picture files
 * are written once for the whole run.
 */
#include "ModelFixture.h"
#include "order/Albums.h"
#include "order/Pictures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

class tst_Albums : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < 3; ++i)
            m_files << writePicture(m_dir.filePath(QStringLiteral("p%1.jpg").arg(i)), QSize(3000, 2000));
    }

    void init()
    {
        // Replacing the list destroys the old album type, so m_type has to be set again right
        // after it.
        m_list = std::make_unique<PriceList>();
        // The three layouts have one, three and no picture rectangles, and two texts each. Tests
        // pick a layout by its place in this list.
        m_type = addAlbumType(*m_list, 1, {1, 3, 0}, 2);
        m_pictures = std::make_unique<Pictures>();
        m_albums = std::make_unique<Albums>(nullptr, m_pictures.get());
    }
    void cleanup()
    {
        // Albums keeps the raw pointer to Pictures it was given in init, so it is destroyed while
        // Pictures still exists.
        m_albums.reset();
        m_pictures.reset();
    }

    void onlyFinishedAlbumsArePriced()
    {
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 3);
        QVERIFY(!album->finished());
        // The priced group lists finished albums alone, whereas totalCopies below counts the
        // unfinished one too.
        QCOMPARE(m_albums->group().count(), 0);
        AlbumPage* first = album->addPage(m_type->pageLayouts[0].get());
        AlbumPage* second = album->addPage(m_type->pageLayouts[0].get());
        QCOMPARE(album->currentPage(), second);
        QVERIFY(first->placeFile(0, m_files[0], 0, true, false, nullptr));
        QVERIFY(!album->finished());
        QCOMPARE(m_albums->group().count(), 0);
        QCOMPARE(m_albums->finishedCopies(), 0);
        QCOMPARE(m_albums->totalCopies(), 3);
        // Slot -1 asks the page to choose the slot; here that is its one empty entry. With it the
        // last gap in the album is filled.
        QVERIFY(second->placeFile(-1, m_files[1], 0, true, false, nullptr));
        QVERIFY(album->finished());
        // Two pages at 250 each and a base of 6000 make 6500 a copy, and three copies 19500.
        QCOMPARE(album->price(), (2 * 250 + 6000) * 3.0);
        QCOMPARE(m_albums->group().count(), 1);
        QCOMPARE(m_albums->group().values(0)->quantity, 3);
        QCOMPARE(m_albums->group().values(0)->price, 19500.0);
        QCOMPARE(m_albums->finishedCount(), 1);
        QCOMPARE(m_albums->totalPrice(), 19500.0);

        // A page without picture rectangles is finished by itself.
        album->addPage(m_type->pageLayouts[2].get());
        QVERIFY(album->finished());
        album->setCopies(1);
        // The page without pictures is charged as well: 3 * 250 + 6000 = 6750 for the single copy.
        QCOMPARE(m_albums->group().values(0)->price, 6750.0);
        // Emptying one entry makes the album unfinished again. It leaves the priced group, and the
        // store drops the picture nobody refers to, keeping the one on the first page.
        second->pictures(0)->clearPicture();
        QCOMPARE(m_albums->group().count(), 0);
        QCOMPARE(m_pictures->count(), 1);
    }

    void changingTheLayoutKeepsLeadingEntries()
    {
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumPage* page = album->addPage(m_type->pageLayouts[1].get());
        QCOMPARE(page->pictureCount(), 3);
        QCOMPARE(page->textCount(), 2);
        for (int i = 0; i < 3; ++i)
            QVERIFY(page->placeFile(i, m_files[i], i + 1, true, true, nullptr));
        page->texts(0)->setText(QStringLiteral("first"));
        page->texts(1)->setText(QStringLiteral("second"));
        AlbumPicture* kept = page->pictures(0);

        // Going from three rectangles to one keeps the first entry itself, not a copy, so the
        // pointer taken above still matches. The two entries cut off release their pictures.
        page->setPageLayout(m_type->pageLayouts[0].get());
        QCOMPARE(page->pictureCount(), 1);
        QCOMPARE(page->pictures(0), kept);
        QCOMPARE(kept->rotation(), 1);
        QCOMPARE(kept->picture()->fileName(), m_files[0]);
        QCOMPARE(m_pictures->count(), 1);
        QCOMPARE(page->texts(1)->text(), QStringLiteral("second"));

        page->setPageLayout(m_type->pageLayouts[2].get());
        QCOMPARE(page->pictureCount(), 0);
        QCOMPARE(page->textCount(), 2);
        QCOMPARE(m_pictures->count(), 0);
        // Entries that come back after a smaller layout are new and empty; pictures dropped
        // earlier do not return.
        page->setPageLayout(m_type->pageLayouts[1].get());
        QCOMPARE(page->pictureCount(), 3);
        QVERIFY(!page->pictures(2)->picture());
    }

    void placingIntoSlots()
    {
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumPage* page = album->addPage(m_type->pageLayouts[1].get());
        // Slot 1 is filled first, so the next two calls with -1 show that the first empty slot is
        // taken: slot 0, then slot 2.
        QVERIFY(page->placeFile(1, m_files[0], 0, false, false, nullptr));
        QVERIFY(page->placeFile(-1, m_files[1], 0, false, false, nullptr));
        QCOMPARE(page->pictures(0)->picture()->fileName(), m_files[1]);
        QVERIFY(page->placeFile(-1, m_files[2], 0, false, false, nullptr));
        QCOMPARE(page->pictures(2)->picture()->fileName(), m_files[2]);
        // Full page: slot -1 replaces the first picture.
        QVERIFY(page->placeFile(-1, m_files[0], 0, false, false, nullptr));
        QCOMPARE(page->pictures(0)->picture()->fileName(), m_files[0]);
        // Slots 0 and 1 now share the first file and slot 2 has the third. The second file lost
        // its last reference when slot 0 was replaced, so two pictures remain, the shared one with
        // two references.
        QCOMPARE(m_pictures->count(), 2);
        QCOMPARE(m_pictures->find(m_files[0])->refCount(), 2);
        // The same picture again in the same slot holds one reference.
        QVERIFY(page->placeFile(0, m_files[0], 2, false, false, nullptr));
        QCOMPARE(m_pictures->find(m_files[0])->refCount(), 2);
        // Slots beyond the entries are ignored and hold nothing.
        QVERIFY(!page->placeFile(3, m_files[1], 0, false, false, nullptr));
        QVERIFY(!page->placePicture(7, m_pictures->add(m_files[2]), 0, false, false, nullptr));
        // The refused call leaves the count at 1, the reference held by slot 2.
        QCOMPARE(m_pictures->find(m_files[2])->refCount(), 1);
        QVERIFY(!page->placeFile(0, m_dir.filePath(QStringLiteral("missing.jpg")), 0, false, false, nullptr));
        album->deletePage(page);
        QCOMPARE(m_pictures->count(), 0);
    }

    void rotationWraps()
    {
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumPicture* entry = album->addPage(m_type->pageLayouts[0].get())->pictures(0);
        // Rotation counts quarter turns from 0 to 3, so a left turn from 0 gives 3 and four right
        // turns lead back to the start.
        entry->rotateLeft();
        QCOMPARE(entry->rotation(), 3);
        entry->rotateRight();
        QCOMPARE(entry->rotation(), 0);
        entry->rotateRight();
        entry->rotateRight();
        entry->rotateRight();
        entry->rotateRight();
        QCOMPARE(entry->rotation(), 0);
    }

    void resolution_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("rectangle");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("quality");
        const QSize wide(3000, 2000);
        // Resolution is pixels * 25.4 / millimetres. Here the width counts: 3000 * 25.4 / 100 =
        // 762.
        QTest::newRow("fit landscape by width") << wide << QSizeF(100, 50) << 0 << true << 762 << 2;
        // After a quarter turn the 3000 pixel side runs along the 50 mm height: 3000 * 25.4 / 50 =
        // 1524.
        QTest::newRow("quarter turn swaps sides") << wide << QSizeF(100, 50) << 1 << true << 1524 << 2;
        QTest::newRow("three quarters swap too") << wide << QSizeF(100, 50) << 3 << false << 1524 << 2;
        QTest::newRow("half turn keeps sides") << wide << QSizeF(100, 50) << 2 << false << 762 << 2;
        // Filling measures the height here, 2000 * 25.4 / 100 = 508, where fitting in the next row
        // measures the width, 3000 * 25.4 / 50 = 1524.
        QTest::newRow("fill landscape in tall rectangle") << wide << QSizeF(50, 100) << 0 << false << 508 << 2;
        QTest::newRow("fit landscape in tall rectangle") << wide << QSizeF(50, 100) << 0 << true << 1524 << 2;
        // 984 * 25.4 / 100 is 249.9, which is rounded to 250 and still earns the best quality. In
        // the same way 591 pixels give 150.1 and count as 150, while 587 give 149.1 and fall into
        // the lowest class.
        QTest::newRow("exactly good") << QSize(984, 600) << QSizeF(100, 50) << 0 << true << 250 << 2;
        QTest::newRow("exactly acceptable") << QSize(591, 300) << QSizeF(100, 50) << 0 << true << 150 << 1;
        QTest::newRow("poor") << QSize(587, 300) << QSizeF(100, 50) << 0 << true << 149 << 0;
    }
    void resolution()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, rectangle);
        QFETCH(int, rotation);
        QFETCH(bool, fit);
        QFETCH(int, dpi);
        QFETCH(int, quality);
        // Changing the shared layout does not affect other rows, because init builds a new price
        // list before each row.
        LayoutPlace* rect = m_type->pageLayouts[0]->places[0].get();
        rect->width = rectangle.width();
        rect->height = rectangle.height();
        const QString file = writePicture(m_dir.filePath(QStringLiteral("dpi.jpg")), picture);
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumPicture* entry = album->addPage(m_type->pageLayouts[0].get())->pictures(0);
        // An entry without a picture reports 0 instead of dividing by anything.
        QCOMPARE(entry->dpi(), 0);
        QVERIFY(entry->owner()->placeFile(0, file, rotation, fit, false, nullptr));
        QCOMPARE(entry->dpi(), dpi);
        QCOMPARE(entry->quality(), quality);
    }

    void pagesMoveAndEventsFire()
    {
        int events = 0;
        m_albums->orderChanged = [&] { ++events; };
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumPage* a = album->addPage(m_type->pageLayouts[0].get());
        AlbumPage* b = album->addPage(m_type->pageLayouts[1].get());
        AlbumPage* c = album->addPage(m_type->pageLayouts[2].get());
        // One event for the new album and one for each of its three pages.
        QCOMPARE(events, 4);
        album->movePage(0, 2);
        QCOMPARE(album->pages(0), b);
        QCOMPARE(album->pages(1), c);
        QCOMPARE(album->pages(2), a);
        QCOMPARE(events, 5);
        // A target beyond the last page is ignored: the order stays and no event is sent.
        album->movePage(2, 5);
        QCOMPARE(album->pages(2), a);
        QCOMPARE(events, 5);
        album->deletePage(c);
        QCOMPARE(album->pageCount(), 2);
        // The deleted page was the current one, being the last added. No neighbour takes its
        // place.
        QCOMPARE(album->currentPage(), nullptr);
        QCOMPARE(events, 6);
        m_albums->remove(album);
        QCOMPARE(m_albums->count(), 0);
        QCOMPARE(m_albums->current(), nullptr);
    }

    void textsKeepTheirLimits()
    {
        Album* album = m_albums->add(m_type, m_type->designs[0].get(), 1);
        AlbumText* text = album->addPage(m_type->pageLayouts[0].get())->texts(0);
        text->setAll(QString(300, QLatin1Char('x')), QStringLiteral("DejaVu Sans"), true, 2, 0xff, 5, 14,
                     QStringLiteral("DejaVu Sans"));
        // Text is cut to 255 characters, not refused.
        QCOMPARE(text->text().size(), 255);
        QCOMPARE(text->alignment(), quint8(2));
        QCOMPARE(text->style(), 5);
        // An alignment of 3 is out of range and leaves the old value in place.
        text->setAlignment(3);
        QCOMPARE(text->alignment(), quint8(2));
        text->toggleRotated();
        QVERIFY(!text->rotated());
    }

private:
    QTemporaryDir m_dir;
    QStringList m_files;
    std::unique_ptr<PriceList> m_list;
    AlbumType* m_type = nullptr;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<Albums> m_albums;
};

QTEST_GUILESS_MAIN(tst_Albums)
#include "tst_Albums.moc"
