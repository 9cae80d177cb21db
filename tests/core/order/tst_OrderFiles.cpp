/*
 * Sends a filled order through saving, packaging and the picture file, then reads the results back
 * to see what survives. A saved order returns through Order::loadOrder, a packaged folder through
 * OrderFolder and OrderDataFile. fillPriceList has to run before fillOrder or loadOrder, because
 * orders refer to sizes, media and types by ids that the list must hold. The tests share one
 * temporary folder, three pictures made once at the start, and one saved file name that each save
 * overwrites, so a test that moves a shared picture has to put it back.
 */
#include "ModelFixture.h"
#include "TestSupport.h"
#include "io/ByteReader.h"
#include "io/Zlib.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"
#include "order/Order.h"
#include "platform/DiskSpace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

// Saving, loading and the order folder's data files, on a real order.
class tst_OrderFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Paths of the three shared pictures, filled once by initTestCase; fillOrder and the checks
    // refer to them by index.
    QStringList m_files;

    // Passing false leaves out calendar type 11, so that a saved order can be loaded against a
    // list that no longer knows one of its types.
    static void fillPriceList(PriceList& list, bool withFirstCalendarType = true)
    {
        addPhotoSize(list, 3, 100);
        addPosterMedia(list, 7, 5000);
        if (withFirstCalendarType)
            addCalendarType(list, 11, 2, 3000);
        addCalendarType(list, 12, 1, 2000);
        addAlbumType(list, 21, { 2 }, 1);
        list.addBuiltInEffects(QStringLiteral("none"), QStringLiteral("grayscale"), QStringLiteral("sepia"));
    }

    // Photo of file 0, poster of file 1, calendar of type 11 (finished),
    // calendar of type 12 (page empty, unfinished), album with file 2 and 0.
    void fillOrder(Order& order)
    {
        // Size 3 and effect 1 are ids from fillPriceList, followed by two copies with fit and
        // correction on; savedOrderLoadsBack checks these values again.
        QVERIFY(order.addPhotoById(m_files[0], 3, 1, 2, true, true));
        Poster* poster = order.addPosterById(m_files[1], 7, 2, 40, 3);
        QVERIFY(poster);
        poster->setCorrection(true);
        Calendar* calendar = order.addCalendarById(11, 1, 2);
        // Pages 0 and 1 get different pictures, rotations, effects and correction flags, so a load
        // that mixed up the pages would be noticed.
        QVERIFY(order.setCalendarPicture(calendar, 0, m_files[1], false, order.priceList().findEffect(2), 3));
        QVERIFY(order.setCalendarPicture(calendar, 1, m_files[2], true, nullptr, 0));
        // Without a picture this calendar stays unfinished. An ordinary save keeps it, while
        // packaging leaves it out.
        QVERIFY(order.addCalendarById(12, 1, 1));
        Album* album = order.addAlbumById(21, 1, 1);
        AlbumPage* page = order.addAlbumPage(album, 1);
        // The two flags have opposite values within each place, so a load that swapped them would
        // fail the check that place 1 has fit set.
        QVERIFY(order.setAlbumPicture(page, 0, m_files[2], 1, true, false, 1));
        QVERIFY(order.setAlbumPicture(page, 1, m_files[0], 0, false, true, 0));
        // The accented letters show whether the text's encoding survives the file.
        QVERIFY(order.setAlbumText(page, 0, QStringLiteral("Nyári emlék"), QStringLiteral("Arial"), true, 2, 0xff, 1, 12));
    }

    QString savedFile() const { return m_dir.filePath(QStringLiteral("{A}.zqs")); }

private Q_SLOTS:
    void initTestCase()
    {
        // A space and an accented letter in the names make the saved paths harder to carry than
        // plain ASCII ones.
        for (int i = 0; i < 3; ++i)
            m_files << writePicture(m_dir.filePath(QStringLiteral("fotó %1.jpg").arg(i)), QSize(1200, 800));
    }

    void savedOrderLoadsBack()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        // With false the order is saved for later editing: unfinished products stay in and
        // pictures keep their full paths. With true it takes the packaged form.
        QVERIFY(saved.saveOrder(savedFile(), false));

        Order loaded;
        // The list has to be filled before loading, since products whose type id is not found are
        // dropped.
        fillPriceList(loaded.priceList());
        QVERIFY(loaded.loadOrder(savedFile()));
        QCOMPARE(loaded.photos().count(), 1);
        const PhotoPrint* photo = loaded.photos().items(0);
        QCOMPARE(photo->picture()->fileName(), m_files[0]);
        QCOMPARE(photo->quantity(), 2);
        QVERIFY(photo->fit());
        QVERIFY(photo->correction());
        QCOMPARE(photo->effect()->id, 1);
        const Poster* poster = loaded.posters().items(0);
        QCOMPARE(poster->width(), saved.posters().items(0)->width());
        QCOMPARE(poster->quantity(), 3);
        QVERIFY(poster->correction());
        QCOMPARE(loaded.calendars().count(), 2);
        const CalendarPage* calPage = loaded.calendars().items(0)->pages(0);
        QCOMPARE(calPage->picture()->fileName(), m_files[1]);
        QCOMPARE(calPage->rotation(), 3);
        QCOMPARE(calPage->effect()->id, 2);
        QVERIFY(!calPage->correction());
        // The empty calendar of type 12 comes back as it was, still unfinished.
        QVERIFY(!loaded.calendars().items(1)->finished());
        const AlbumPage* page = loaded.albums().items(0)->pages(0);
        QCOMPARE(page->pictures(0)->picture()->fileName(), m_files[2]);
        QCOMPARE(page->pictures(0)->rotation(), 1);
        QVERIFY(page->pictures(1)->fit());
        QCOMPARE(page->texts(0)->text(), QStringLiteral("Nyári emlék"));
        QCOMPARE(page->texts(0)->alignment(), quint8(2));
        // The order uses pictures six times, but each file is shared by two uses, so three entries
        // remain.
        QCOMPARE(loaded.pictures().count(), 3);
        QCOMPARE(loaded.itemsTotal(), saved.itemsTotal());
    }

    void movedPicturesDropTheirProducts()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        QVERIFY(saved.saveOrder(savedFile(), false));
        const QString moved = m_dir.filePath(QStringLiteral("moved.jpg"));
        // The saved order still names the old path, so the load finds no file there.
        QVERIFY(QFile::rename(m_files[0], moved));

        Order loaded;
        fillPriceList(loaded.priceList());
        // The result is kept and checked after the picture has been moved back. A failing QVERIFY
        // returns at once, and the later tests would then miss the shared picture.
        const bool ok = loaded.loadOrder(savedFile());
        QFile::rename(moved, m_files[0]);
        QVERIFY(ok);
        // A photo is nothing without its picture and goes entirely. The album page stays, and just
        // place 1, which held the moved file, is empty.
        QCOMPARE(loaded.photos().count(), 0);
        QCOMPARE(loaded.posters().count(), 1);
        const AlbumPage* page = loaded.albums().items(0)->pages(0);
        QVERIFY(page->pictures(0)->picture());
        QVERIFY(!page->pictures(1)->picture());
    }

    void unknownCalendarTypeKeepsTheRest()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        // A third calendar behind the unknown one shows that the reader steps over the whole
        // record of type 11, pages included, and finds the next records in the right place.
        Calendar* later = saved.addCalendarById(12, 1, 5);
        QVERIFY(saved.setCalendarPicture(later, 0, m_files[0], true, nullptr, 1));
        QVERIFY(saved.saveOrder(savedFile(), false));

        Order loaded;
        fillPriceList(loaded.priceList(), false);
        QVERIFY(loaded.loadOrder(savedFile()));
        // Three calendars were saved and type 11 is dropped, which leaves the empty one at index 0
        // and the one with five copies at index 1.
        QCOMPARE(loaded.calendars().count(), 2);
        QCOMPARE(loaded.calendars().items(1)->copies(), 5);
        QCOMPARE(loaded.calendars().items(1)->pages(0)->picture()->fileName(), m_files[0]);
        QCOMPARE(loaded.albums().count(), 1);
        QCOMPARE(loaded.photos().count(), 1);
    }

    void damagedSavedOrderAddsNothing()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        QVERIFY(saved.saveOrder(savedFile(), false));
        // The cut is made in the unpacked data, which is then compressed again. The file therefore
        // still inflates without error, and the missing ten bytes have to be noticed while the
        // records are read.
        const QByteArray data = Zlib::inflate(TestSupport::readFile(savedFile())).value_or(QByteArray());
        TestSupport::writeFile(savedFile(), Zlib::deflate(data.left(data.size() - 10)));
        Order loaded;
        fillPriceList(loaded.priceList());
        QVERIFY(!loaded.loadOrder(savedFile()));
        // Records that were read before the damage must not stay in the order either.
        QVERIFY(loaded.isEmpty());
    }

    void packagedFolderHoldsUsedPicturesAndManifest_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("plain") << false;
        QTest::newRow("compressed") << true;
    }

    void packagedFolderHoldsUsedPicturesAndManifest()
    {
        QFETCH(bool, compress);
        // An extra picture only on the unfinished calendar is not packaged.
        const QString unused = writePicture(m_dir.filePath(QStringLiteral("unused.jpg")), QSize(300, 200));
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        // One of the two pages is filled, so the calendar is unfinished and its picture is used by
        // nothing that gets packaged.
        Calendar* open = order.addCalendarById(11, 1, 1);
        QVERIFY(order.setCalendarPicture(open, 0, unused, true, nullptr, 0));
        order.customer().setOrderID(QStringLiteral("AAA-BBBB-CCC"));
        order.setCompressPictures(compress);
        int progress = 0;
        order.onProgress = [&progress] { ++progress; };

        // Each row writes to its own folder, so the files of one run cannot satisfy the checks of
        // the other.
        const QString folder = m_dir.filePath(compress ? QStringLiteral("Z") : QStringLiteral("P"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(order.hasFreeSpace(folder));
        QVERIFY(order.writePicturesData(folder));
        QVERIFY(order.saveOrder(folder + QStringLiteral("/orders.data"), true));
        // The customer file goes last because its manifest holds the hash of pictures.data, which
        // has to be complete by then.
        QVERIFY(order.writeCustomerData(folder));
        // Progress is reported once for each picture the order knows, including the one on the
        // unfinished calendar, although that picture is not written.
        QCOMPARE(progress, order.pictures().count());

        QByteArray pictures = TestSupport::readFile(folder + QStringLiteral("/pictures.data"));
        // With compression on, pictures.data as a whole is one zlib stream and has to be inflated
        // before its fields can be read.
        if (compress)
            pictures = Zlib::inflate(pictures).value_or(QByteArray());
        ByteReader in(pictures);
        // The file begins with the number of pictures as a 32-bit integer: the three shared ones,
        // without the unused picture.
        QCOMPARE(in.readInt32(), 3);
        QCOMPARE(order.usedPictureCount(), 3);

        OrderData data;
        QVERIFY(OrderDataFile::load(folder + QStringLiteral("/orders.data"), data));
        // Of three calendars just the first, with both pages filled, is packaged; the empty one
        // and the half-filled one are left out.
        QCOMPARE(data.calendars.size(), 1);
        QCOMPARE(data.calendars[0].position, 0);
        // Packaged records carry a bare file name instead of a path, so they do not depend on the
        // folders of the machine that made them.
        QVERIFY(data.photos[0].path.endsWith(QStringLiteral(".jpg")));
        QVERIFY(!data.photos[0].path.contains(u'/'));

        OrderFolder center;
        QVERIFY(center.checkFolder(folder));
        QVERIFY(center.readCustomerFile(folder));
        QCOMPARE(center.customer().orderID(), QStringLiteral("AAA-BBBB-CCC"));
        // QCOMPARE needs the same type on both sides, hence the cast to quint8.
        QCOMPARE(center.picturesCompressed(), quint8(compress ? 1 : 0));
        QCOMPARE(center.orderTotal(), order.orderTotal());
        QCOMPARE(center.manifest().size(), 2);
        // The manifest stores the MD5 of the file as it lies on disk, compressed or not, in
        // lower-case hex.
        QCOMPARE(center.manifest()[0].value,
                 QString::fromLatin1(QCryptographicHash::hash(
                     TestSupport::readFile(folder + QStringLiteral("/pictures.data")), QCryptographicHash::Md5).toHex()));
    }

    void packageMakesAValidOrderFolder()
    {
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        int progress = 0;
        order.onProgress = [&progress] { ++progress; };
        // Neither level of this path exists yet, so package has to create the parent folders too.
        const QString parent = m_dir.filePath(QStringLiteral("orders/new"));
        QVERIFY(order.package(parent));
        const QString first = order.customer().orderID();
        // Ten symbols in groups of 3, 4 and 3 with two hyphens make 12 characters.
        QCOMPARE(first.size(), 12);
        // Five fixed steps plus one for each picture, so three pictures give 8.
        QCOMPARE(progress, 5 + order.pictures().count());
        OrderFolder center;
        QVERIFY(center.checkFolder(parent + u'/' + first));
        QVERIFY(center.readCustomerFile(parent + u'/' + first));
        QCOMPARE(center.customer().orderID(), first);

        // Packaging the same order again draws a new id and leaves the first folder in place, so
        // two folders remain.
        QVERIFY(order.package(parent));
        QVERIFY(order.customer().orderID() != first);
        QCOMPARE(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void packageFailures()
    {
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        const QString blocker = m_dir.filePath(QStringLiteral("a-file"));
        // A plain file where the parent folder should be makes creating the order folder fail,
        // which is error 1002.
        TestSupport::writeFile(blocker, "x");
        QVERIFY(!order.package(blocker));
        QCOMPARE(order.lastError(), 1002);

        const QString doomed = writePicture(m_dir.filePath(QStringLiteral("gone.jpg")), QSize(300, 200));
        QVERIFY(order.addPhotoById(doomed, 3, 0, 1, true, false));
        // The picture has to exist while it is added; removing it afterwards makes packaging
        // itself run into the gap and report 1003 with the path.
        QVERIFY(QFile::remove(doomed));
        QVERIFY(!order.package(m_dir.filePath(QStringLiteral("failed"))));
        QCOMPARE(order.lastError(), 1003);
        QCOMPARE(order.missingFile(), doomed);
    }

    // A sparse picture larger than the volume's free space (no disk used).
    // The margin keeps it larger while other tests free space meanwhile.
    void packageNeedsFreeSpace()
    {
        const QString huge = writePicture(m_dir.filePath(QStringLiteral("huge.jpg")), QSize(300, 200));
        const auto free = DiskSpace::bytesFree(m_dir.path());
        QVERIFY(free.has_value());
        QFile file(huge);
        // The file grows to the free space plus 1 GiB. On a file system with sparse files this
        // takes up hardly any real space.
        QVERIFY(file.resize(*free + (qint64(1) << 30)));
        Order order;
        fillPriceList(order.priceList());
        const bool added = order.addPhotoById(huge, 3, 0, 1, true, false) != nullptr;
        QVERIFY(added);
        QVERIFY(!order.package(m_dir.filePath(QStringLiteral("full"))));
        QCOMPARE(order.lastError(), 1001);
        // The space check comes before any folder is made, so a refused order leaves no trace.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("full"))));
        order.clearOrder();
        QFile::remove(huge);
    }

    void missingPictureFailsThePicturesFile()
    {
        const QString doomed = writePicture(m_dir.filePath(QStringLiteral("doomed.jpg")), QSize(300, 200));
        Order order;
        fillPriceList(order.priceList());
        QVERIFY(order.addPhotoById(doomed, 3, 0, 1, true, false));
        QVERIFY(QFile::remove(doomed));
        // The picture writer reports the missing file on its own, with the same error and path
        // that package gives.
        QVERIFY(!order.writePicturesData(m_dir.path()));
        QCOMPARE(order.lastError(), 1003);
        QCOMPARE(order.missingFile(), doomed);
    }
};

QTEST_GUILESS_MAIN(tst_OrderFiles)
#include "tst_OrderFiles.moc"
