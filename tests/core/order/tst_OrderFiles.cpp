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
    QStringList m_files;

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
        QVERIFY(order.AddPhotoById(m_files[0], 3, 1, 2, true, true));
        Poster* poster = order.AddPosterById(m_files[1], 7, 2, 40, 3);
        QVERIFY(poster);
        poster->SetCorrection(true);
        Calendar* calendar = order.AddCalendarById(11, 1, 2);
        QVERIFY(order.SetCalendarPicture(calendar, 0, m_files[1], false, order.priceList().findEffect(2), 3));
        QVERIFY(order.SetCalendarPicture(calendar, 1, m_files[2], true, nullptr, 0));
        QVERIFY(order.AddCalendarById(12, 1, 1));
        Album* album = order.AddAlbumById(21, 1, 1);
        AlbumPage* page = order.AddAlbumPage(album, 1);
        QVERIFY(order.SetAlbumPicture(page, 0, m_files[2], 1, true, false, 1));
        QVERIFY(order.SetAlbumPicture(page, 1, m_files[0], 0, false, true, 0));
        QVERIFY(order.SetAlbumText(page, 0, QStringLiteral("Nyári emlék"), QStringLiteral("Arial"), true, 2, 0xff, 1, 12));
    }

    QString savedFile() const { return m_dir.filePath(QStringLiteral("{A}.zqs")); }

private Q_SLOTS:
    void initTestCase()
    {
        for (int i = 0; i < 3; ++i)
            m_files << writePicture(m_dir.filePath(QStringLiteral("fotó %1.jpg").arg(i)), QSize(1200, 800));
    }

    void savedOrderLoadsBack()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        QVERIFY(saved.SaveOrder(savedFile(), false));

        Order loaded;
        fillPriceList(loaded.priceList());
        QVERIFY(loaded.LoadOrder(savedFile()));
        QCOMPARE(loaded.photos().Count(), 1);
        const PhotoPrint* photo = loaded.photos().Items(0);
        QCOMPARE(photo->picture()->fileName(), m_files[0]);
        QCOMPARE(photo->quantity(), 2);
        QVERIFY(photo->fit());
        QVERIFY(photo->correction());
        QCOMPARE(photo->effect()->id, 1);
        const Poster* poster = loaded.posters().Items(0);
        QCOMPARE(poster->Width(), saved.posters().Items(0)->Width());
        QCOMPARE(poster->quantity(), 3);
        QVERIFY(poster->correction());
        QCOMPARE(loaded.calendars().Count(), 2);
        const CalendarPage* calPage = loaded.calendars().Items(0)->Pages(0);
        QCOMPARE(calPage->picture()->fileName(), m_files[1]);
        QCOMPARE(calPage->rotation(), 3);
        QCOMPARE(calPage->effect()->id, 2);
        QVERIFY(!calPage->correction());
        QVERIFY(!loaded.calendars().Items(1)->Finished());
        const AlbumPage* page = loaded.albums().Items(0)->Pages(0);
        QCOMPARE(page->pictures(0)->picture()->fileName(), m_files[2]);
        QCOMPARE(page->pictures(0)->rotation(), 1);
        QVERIFY(page->pictures(1)->fit());
        QCOMPARE(page->texts(0)->text(), QStringLiteral("Nyári emlék"));
        QCOMPARE(page->texts(0)->alignment(), quint8(2));
        QCOMPARE(loaded.pictures().count(), 3);
        QCOMPARE(loaded.ItemsTotal(), saved.ItemsTotal());
    }

    void movedPicturesDropTheirProducts()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        QVERIFY(saved.SaveOrder(savedFile(), false));
        const QString moved = m_dir.filePath(QStringLiteral("moved.jpg"));
        QVERIFY(QFile::rename(m_files[0], moved));

        Order loaded;
        fillPriceList(loaded.priceList());
        const bool ok = loaded.LoadOrder(savedFile());
        QFile::rename(moved, m_files[0]);
        QVERIFY(ok);
        QCOMPARE(loaded.photos().Count(), 0);
        QCOMPARE(loaded.posters().Count(), 1);
        const AlbumPage* page = loaded.albums().Items(0)->Pages(0);
        QVERIFY(page->pictures(0)->picture());
        QVERIFY(!page->pictures(1)->picture());
    }

    void unknownCalendarTypeKeepsTheRest()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        Calendar* later = saved.AddCalendarById(12, 1, 5);
        QVERIFY(saved.SetCalendarPicture(later, 0, m_files[0], true, nullptr, 1));
        QVERIFY(saved.SaveOrder(savedFile(), false));

        Order loaded;
        fillPriceList(loaded.priceList(), false);
        QVERIFY(loaded.LoadOrder(savedFile()));
        QCOMPARE(loaded.calendars().Count(), 2);
        QCOMPARE(loaded.calendars().Items(1)->copies(), 5);
        QCOMPARE(loaded.calendars().Items(1)->Pages(0)->picture()->fileName(), m_files[0]);
        QCOMPARE(loaded.albums().Count(), 1);
        QCOMPARE(loaded.photos().Count(), 1);
    }

    void damagedSavedOrderAddsNothing()
    {
        Order saved;
        fillPriceList(saved.priceList());
        fillOrder(saved);
        QVERIFY(saved.SaveOrder(savedFile(), false));
        const QByteArray data = Zlib::inflate(TestSupport::readFile(savedFile())).value_or(QByteArray());
        TestSupport::writeFile(savedFile(), Zlib::deflate(data.left(data.size() - 10)));
        Order loaded;
        fillPriceList(loaded.priceList());
        QVERIFY(!loaded.LoadOrder(savedFile()));
        QVERIFY(loaded.IsEmpty());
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
        Calendar* open = order.AddCalendarById(11, 1, 1);
        QVERIFY(order.SetCalendarPicture(open, 0, unused, true, nullptr, 0));
        order.customer().setOrderID(QStringLiteral("AAA-BBBB-CCC"));
        order.CompressPictures = compress;
        int progress = 0;
        order.OnProgress = [&progress] { ++progress; };

        const QString folder = m_dir.filePath(compress ? QStringLiteral("Z") : QStringLiteral("P"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(order.HasFreeSpace(folder));
        QVERIFY(order.WritePicturesData(folder));
        QVERIFY(order.SaveOrder(folder + QStringLiteral("/orders.data"), true));
        QVERIFY(order.WriteCustomerData(folder));
        QCOMPARE(progress, order.pictures().count());

        QByteArray pictures = TestSupport::readFile(folder + QStringLiteral("/pictures.data"));
        if (compress)
            pictures = Zlib::inflate(pictures).value_or(QByteArray());
        ByteReader in(pictures);
        QCOMPARE(in.readInt32(), 3);
        QCOMPARE(order.UsedPictureCount(), 3);

        OrderData data;
        QVERIFY(OrderDataFile::load(folder + QStringLiteral("/orders.data"), data));
        QCOMPARE(data.calendars.size(), 1);
        QCOMPARE(data.calendars[0].position, 0);
        QVERIFY(data.photos[0].path.endsWith(QStringLiteral(".jpg")));
        QVERIFY(!data.photos[0].path.contains(u'/'));

        OrderFolder center;
        QVERIFY(center.CheckFolder(folder));
        QVERIFY(center.ReadCustomerFile(folder));
        QCOMPARE(center.customer().orderID(), QStringLiteral("AAA-BBBB-CCC"));
        QCOMPARE(center.picturesCompressed(), quint8(compress ? 1 : 0));
        QCOMPARE(center.orderTotal(), order.OrderTotal());
        QCOMPARE(center.manifest().size(), 2);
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
        order.OnProgress = [&progress] { ++progress; };
        const QString parent = m_dir.filePath(QStringLiteral("orders/new"));
        QVERIFY(order.Package(parent));
        const QString first = order.customer().orderID();
        QCOMPARE(first.size(), 12);
        QCOMPARE(progress, 5 + order.pictures().count());
        OrderFolder center;
        QVERIFY(center.CheckFolder(parent + u'/' + first));
        QVERIFY(center.ReadCustomerFile(parent + u'/' + first));
        QCOMPARE(center.customer().orderID(), first);

        QVERIFY(order.Package(parent));
        QVERIFY(order.customer().orderID() != first);
        QCOMPARE(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void packageFailures()
    {
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        const QString blocker = m_dir.filePath(QStringLiteral("a-file"));
        TestSupport::writeFile(blocker, "x");
        QVERIFY(!order.Package(blocker));
        QCOMPARE(order.LastError, 1002);

        const QString doomed = writePicture(m_dir.filePath(QStringLiteral("gone.jpg")), QSize(300, 200));
        QVERIFY(order.AddPhotoById(doomed, 3, 0, 1, true, false));
        QVERIFY(QFile::remove(doomed));
        QVERIFY(!order.Package(m_dir.filePath(QStringLiteral("failed"))));
        QCOMPARE(order.LastError, 1003);
        QCOMPARE(order.MissingFile, doomed);
    }

    // A sparse picture larger than the volume's free space (no disk used).
    void packageNeedsFreeSpace()
    {
        const QString huge = writePicture(m_dir.filePath(QStringLiteral("huge.jpg")), QSize(300, 200));
        const auto free = DiskSpace::bytesFree(m_dir.path());
        QVERIFY(free.has_value());
        QFile file(huge);
        QVERIFY(file.resize(*free + 1));
        Order order;
        fillPriceList(order.priceList());
        const bool added = order.AddPhotoById(huge, 3, 0, 1, true, false) != nullptr;
        QVERIFY(added);
        QVERIFY(!order.Package(m_dir.filePath(QStringLiteral("full"))));
        QCOMPARE(order.LastError, 1001);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("full"))));
        order.ClearOrder();
        QFile::remove(huge);
    }

    void missingPictureFailsThePicturesFile()
    {
        const QString doomed = writePicture(m_dir.filePath(QStringLiteral("doomed.jpg")), QSize(300, 200));
        Order order;
        fillPriceList(order.priceList());
        QVERIFY(order.AddPhotoById(doomed, 3, 0, 1, true, false));
        QVERIFY(QFile::remove(doomed));
        QVERIFY(!order.WritePicturesData(m_dir.path()));
        QCOMPARE(order.LastError, 1003);
        QCOMPARE(order.MissingFile, doomed);
    }
};

QTEST_GUILESS_MAIN(tst_OrderFiles)
#include "tst_OrderFiles.moc"
