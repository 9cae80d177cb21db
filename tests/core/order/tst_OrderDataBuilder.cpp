/*
 * Checks how the product collections are copied into plain OrderData records. Before each test,
 * init builds a fresh price list, a picture collection and a small set of products, with one
 * finished and one unfinished album and calendar. A test then runs a builder over the collections
 * and inspects the records. The builder's constructor flag picks the form: false keeps source
 * paths and unfinished products, true uses packaged file names and leaves the unfinished albums
 * and calendars out.
 */
#include "ModelFixture.h"
#include "order/Albums.h"
#include "order/Calendars.h"
#include "order/PhotoPrints.h"
#include "order/Posters.h"
#include "order/OrderDataBuilder.h"
#include "order/Pictures.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ModelFixture;

class tst_OrderDataBuilder : public QObject {
    Q_OBJECT
private:
    // The directory is deleted with the test object, so the paths in m_files stay valid for the
    // whole run.
    QTemporaryDir m_dir;
    QStringList m_files;
    std::unique_ptr<PriceList> m_list;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<PhotoPrints> m_photos;
    std::unique_ptr<Posters> m_posters;
    std::unique_ptr<Albums> m_albums;
    std::unique_ptr<Calendars> m_calendars;
    // Products are given the address of this effect, so it has to outlive them; cleanup destroys
    // them after each test.
    Effect m_sepia { 1, QStringLiteral("sepia"), 0, 0 };

private Q_SLOTS:
    void initTestCase()
    {
        for (int i = 0; i < 3; ++i)
            m_files << writePicture(m_dir.filePath(QStringLiteral("kép%1.jpg").arg(i)), QSize(3000, 2000));
    }

    void init()
    {
        // The previous test's list is released here and not in cleanup. By now the products that
        // were built from its entries are gone.
        m_list = std::make_unique<PriceList>();
        m_pictures = std::make_unique<Pictures>();
        m_photos = std::make_unique<PhotoPrints>();
        m_posters = std::make_unique<Posters>();
        // Albums receive the picture collection because their pictures are placed by file path,
        // whereas the other products are handed a picture that was already added.
        m_albums = std::make_unique<Albums>(nullptr, m_pictures.get());
        m_calendars = std::make_unique<Calendars>();
        PhotoSize* size = addPhotoSize(*m_list, 3, 100);
        PosterMedium* medium = addPosterMedia(*m_list, 7, 5000);
        AlbumType* type = addAlbumType(*m_list, 21, { 2 }, 1);
        // Files 0, 1 and 2 first enter the collection in that order, through the photo, the poster
        // and the finished album. The packaged names expected later carry the same numbers.
        m_photos->add(m_pictures->add(m_files[0]), size, true, false, 2, &m_sepia);
        m_posters->add(m_pictures->add(m_files[1]), medium, nullptr, 45.678, 1);
        // Album 0 is unfinished, album 1 finished.
        Album* open = m_albums->add(type, type->designs[0].get(), 1);
        open->addPage(type->pageLayouts[0].get());
        Album* done = m_albums->add(type, type->designs[0].get(), 4);
        AlbumPage* page = done->addPage(type->pageLayouts[0].get());
        QVERIFY(page->placeFile(0, m_files[2], 1, true, true, &m_sepia));
        // The layout has two picture places, and the album counts as finished only with both
        // filled.
        QVERIFY(page->placeFile(1, m_files[0], 3, false, false, nullptr));
        // Calendar 0 is finished, calendar 1 lacks its second page.
        CalendarType* calendarType = addCalendarType(*m_list, 11, 2, 3000);
        for (int c = 0; c < 2; ++c) {
            // The copies differ, 1 for calendar 0 and 2 for calendar 1, so a record can be told
            // from its neighbour.
            Calendar* calendar = m_calendars->add(calendarType, calendarType->designs[0].get(), c + 1);
            QVERIFY(calendar->setPagePicture(0, m_pictures->add(m_files[1]), false, &m_sepia, 2));
            if (c == 0)
                QVERIFY(calendar->setPagePicture(1, m_pictures->add(m_files[2]), true, nullptr, 0));
        }
        page->texts(0)->setAll(QStringLiteral("Nyár"), QStringLiteral("Arial"), true, 2, 0xff, 3, 300, {});
    }

    void cleanup()
    {
        // Products go first and the pictures last, the reverse of their creation, so that no
        // product is left pointing to a destroyed picture.
        m_calendars.reset();
        m_albums.reset();
        m_posters.reset();
        m_photos.reset();
        m_pictures.reset();
    }

    void savingFormKeepsPathsAndEveryProduct()
    {
        OrderData data;
        const OrderDataBuilder builder(false);
        builder.addPhotos(data, *m_photos);
        builder.addPosters(data, *m_posters);
        builder.addCalendars(data, *m_calendars);
        builder.addAlbums(data, *m_albums);
        QCOMPARE(data.photos.size(), 1);
        QCOMPARE(data.photos[0].path, m_files[0]);
        QCOMPARE(data.photos[0].sizeId, 3);
        QCOMPARE(data.photos[0].effectId, 1);
        QVERIFY(data.photos[0].fit);
        QCOMPARE(data.photos[0].copies, 2);
        QCOMPARE(data.posters[0].mediumId, 7);
        // Measures are rounded to two decimals: 45.678 becomes 45.68.
        QCOMPARE(data.posters[0].widthCm, 45.68);
        QCOMPARE(data.calendars.size(), 2);
        QCOMPARE(data.calendars[1].position, 1);
        QCOMPARE(data.calendars[1].copies, 2);
        QCOMPARE(data.calendars[1].pages.size(), 2);
        QCOMPARE(data.calendars[1].pages[0].path, m_files[1]);
        QCOMPARE(data.calendars[1].pages[0].effectId, 1);
        QCOMPARE(data.calendars[1].pages[0].rotation, quint8(2));
        QCOMPARE(data.calendars[1].pages[0].designPageId, m_list->calendarTypes[0]->pages[0]->id);
        // The page without a picture still gets a record, with an empty path, so page numbers keep
        // their meaning when the saved order is read.
        QVERIFY(data.calendars[1].pages[1].path.isEmpty());
        QCOMPARE(data.albums.size(), 2);
        QCOMPARE(data.albums[0].pages[0].pictures[0].path, QString());
        const OrderData::AlbumPage& page = data.albums[1].pages[0];
        QCOMPARE(page.pageLayoutId, m_list->albumTypes[0]->pageLayouts[0]->id);
        QCOMPARE(page.pictures[0].path, m_files[2]);
        QCOMPARE(page.pictures[0].rotation, quint8(1));
        QCOMPARE(page.pictures[1].fit, false);
        QCOMPARE(page.texts[0].text, QStringLiteral("Nyár"));
        // The record holds the size in one byte, so only the low eight bits survive: 300 - 256 =
        // 44.
        QCOMPARE(page.texts[0].size, quint8(300 & 0xff));
        QCOMPARE(page.texts[0].alignment, quint8(2));
    }

    void packagingFormUsesPackagedNamesAndFinishedAlbums()
    {
        OrderData data;
        const OrderDataBuilder builder(true);
        builder.addPhotos(data, *m_photos);
        builder.addCalendars(data, *m_calendars);
        builder.addAlbums(data, *m_albums);
        QCOMPARE(data.photos[0].path, QStringLiteral("0.jpg"));
        QCOMPARE(data.calendars.size(), 1);
        QCOMPARE(data.calendars[0].position, 0);
        // The calendar page and the album place below use the same source file and expect the same
        // name, so a file used twice is packaged under one name.
        QCOMPARE(data.calendars[0].pages[1].path, QStringLiteral("2.jpg"));
        QVERIFY(data.calendars[0].pages[1].correction);
        QCOMPARE(data.albums.size(), 1);
        // The position is the album's index among all albums, not among the records written. Album
        // 0 was left out, yet the first record still says 1.
        QCOMPARE(data.albums[0].position, 1);
        QCOMPARE(data.albums[0].copies, 4);
        QCOMPARE(data.albums[0].pages[0].pictures[0].path, QStringLiteral("2.jpg"));
    }
};

QTEST_GUILESS_MAIN(tst_OrderDataBuilder)
#include "tst_OrderDataBuilder.moc"
