/*
 * Runs OrderPackager on an order with a single photo and checks the folder, the error codes, the
 * progress calls and the entry in the order list. package draws an id through the replaceable
 * newOrderId function, makes a folder of that name and fills it; packageAndRecord does the same
 * and then enters the folder in the OrderList. The outcome is spread over three objects: the
 * packager knows the folder, the order holds the id and last error, and the list holds the title.
 * A new temporary folder, order and list are made for each test.
 */
#include "ModelFixture.h"
#include "order/OrderPackager.h"
#include "order/OrderDataFile.h"
#include "order/OrderDataPrice.h"
#include "order/OrderFolder.h"
#include "order/Order.h"
#include "order/OrderList.h"

#include <QDir>
#include <functional>
#include <memory>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

namespace {
// Hands out the given ids in turn.
std::function<QString()> idSequence(const QStringList& ids)
{
    // The position is held by a shared pointer because std::function copies its target; copies
    // then go on from the same place. Once the ids run out the last one repeats, so a list of one
    // id gives the same id for each draw. The list must not be empty, or the index would be -1.
    auto next = std::make_shared<int>(0);
    return [ids, next] { return ids.at(qMin((*next)++, ids.size() - 1)); };
}
}

class tst_OrderPackager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the folder of the previous test together with its
        // contents.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_picture = writePicture(m_dir->filePath(QStringLiteral("photo.jpg")), QSize(300, 200));
        m_order = std::make_unique<Order>();
        PhotoSize* size = addPhotoSize(m_order->priceList(), 1, 35);
        QVERIFY(m_order->addPhoto(m_picture, size, true, false, 1, nullptr));
        m_list = std::make_unique<OrderList>(m_dir->filePath(QStringLiteral("orders.list")));
    }

    void sameIdDrawnTwiceGivesTwoFolders()
    {
        const QString parent = m_dir->filePath(QStringLiteral("out"));
        OrderPackager first(*m_order);
        first.newOrderId = idSequence({QStringLiteral("000-0000-001")});
        QVERIFY(first.package(parent));
        OrderPackager second(*m_order);
        // The first draw meets the folder made above, so the packager has to draw again and takes
        // 000-0000-002.
        second.newOrderId = idSequence({QStringLiteral("000-0000-001"), QStringLiteral("000-0000-002")});
        QVERIFY(second.package(parent));
        QCOMPARE(m_order->customer().orderID(), QStringLiteral("000-0000-002"));
        QCOMPARE(QFileInfo(second.folder()).fileName(), QStringLiteral("000-0000-002"));
        QCOMPARE(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        // The earlier order still has its files, so the clash did not touch it.
        QVERIFY(QFile::exists(QDir(first.folder()).filePath(QStringLiteral("pictures.data"))));
    }

    void everyDrawTakenFailsWith1002()
    {
        const QString parent = m_dir->filePath(QStringLiteral("out"));
        // The folder exists beforehand and the sequence offers nothing but its name, so the
        // packager has to stop after a limited number of draws instead of looping for ever.
        QVERIFY(QDir().mkpath(QDir(parent).filePath(QStringLiteral("000-0000-001"))));
        OrderPackager packager(*m_order);
        packager.newOrderId = idSequence({QStringLiteral("000-0000-001")});
        QVERIFY(!packager.package(parent));
        QCOMPARE(m_order->lastError(), qint32(Order::FolderNotCreated));
        // A taken folder is left as it was, even if it is empty and could have been used.
        QVERIFY(QDir(QDir(parent).filePath(QStringLiteral("000-0000-001"))).isEmpty());
    }

    void progressEvents()
    {
        int events = 0;
        m_order->onProgress = [&events] { ++events; };
        QVERIFY(OrderPackager(*m_order).package(m_dir->filePath(QStringLiteral("out"))));
        // Five fixed steps plus one for each picture, so this order with one picture gives 6.
        QCOMPARE(events, 5 + m_order->pictures().count());
    }

    // A page given a layout with more places leaves its album unfinished:
    // the change is announced once, the totals drop the album, and the
    // package's total is the price of exactly what orders.data holds.
    void relaidAlbumPageLeavesTheTotals()
    {
        // The numbers are the places in each page layout: the first has one, the second three.
        AlbumType* type = addAlbumType(m_order->priceList(), 7, {1, 3});
        Album* album = m_order->addAlbum(type, type->designs[0].get(), 1);
        AlbumPage* page = album->addPage(type->pageLayouts[0].get());
        QVERIFY(page->placeFile(0, m_picture, 0, false, true, nullptr));
        // The photo costs 35; the remaining 6250 comes from the album, which counts because its
        // one place is filled.
        QCOMPARE(m_order->itemsTotal(), 35.0 + 6000 + 250);
        int announced = 0;
        // The callback is set after the album has been built, so the counter sees the change of
        // layout alone.
        m_order->onChange = [&announced] { ++announced; };
        // With one picture for three places, at least two are empty and the album is no longer
        // finished.
        page->setPageLayout(type->pageLayouts[1].get());
        QCOMPARE(announced, 1);
        QVERIFY(!album->finished());
        QCOMPARE(m_order->itemsTotal(), 35.0);

        OrderPackager packager(*m_order);
        QVERIFY(packager.package(m_dir->filePath(QStringLiteral("out"))));
        OrderFolder center;
        QVERIFY(center.readCustomerFile(packager.folder()));
        // The total is read back from the customer file, which shows that the album's price did
        // not get into the package.
        QCOMPARE(center.orderTotal(), 35.0);
        OrderData written;
        QVERIFY(OrderDataFile::load(QDir(packager.folder()).filePath(QStringLiteral("orders.data")), written));
        QVERIFY(written.albums.isEmpty());
        QCOMPARE(OrderDataPrice(m_order->priceList()).orderTotal(written), 35.0);
    }

    void recordsUnderPacked_data()
    {
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("title");
        // Without a saved name the title is the id alone; with one, the id follows it in brackets.
        QTest::newRow("unsaved") << QString() << QStringLiteral("000-0000-003");
        QTest::newRow("saved") << QStringLiteral("Nyaralás") << QStringLiteral("Nyaralás [000-0000-003]");
    }

    void recordsUnderPacked()
    {
        QFETCH(QString, savedName);
        QFETCH(QString, title);
        OrderPackager packager(*m_order);
        packager.newOrderId = idSequence({QStringLiteral("000-0000-003")});
        QVERIFY(packager.packageAndRecord(m_dir->filePath(QStringLiteral("out")), QStringLiteral("3.1.3"), savedName,
                                          *m_list));
        QCOMPARE(m_list->title(OrderList::Packed, packager.folder()), title);
        // packageAndRecord adds this page to the folder besides the data files.
        QVERIFY(QFile::exists(QDir(packager.folder()).filePath(QStringLiteral("megrendeles.html"))));
    }

    void failedRunRecordsNothing()
    {
        // The photo was added in init while the file still existed, so the gap shows up during
        // packaging.
        QVERIFY(QFile::remove(m_picture));
        OrderPackager packager(*m_order);
        QVERIFY(!packager.packageAndRecord(m_dir->filePath(QStringLiteral("out")), QStringLiteral("3.1.3"), QString(),
                                           *m_list));
        QCOMPARE(m_order->lastError(), qint32(Order::PictureMissing));
        QCOMPARE(m_order->missingFile(), m_picture);
        QVERIFY(m_list->entries(OrderList::Packed).isEmpty());
        // After a failure folder() is empty and the half-made order folder is gone, so a caller
        // can tell from it that nothing usable was left.
        QVERIFY(packager.folder().isEmpty());
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("out"))).isEmpty());
    }

    // A folder where the list belongs: the order is complete and stays, and
    // the failure names the list.
    void unwrittenListKeepsTheFolder()
    {
        // A directory at the list's path cannot be replaced by a file, so recording fails after
        // the package itself has succeeded.
        QVERIFY(QDir().mkpath(m_list->filePath()));
        OrderPackager packager(*m_order);
        QVERIFY(!packager.packageAndRecord(m_dir->filePath(QStringLiteral("out")), QStringLiteral("3.1.3"), QString(),
                                           *m_list));
        QCOMPARE(m_order->lastError(), qint32(Order::NotListed));
        QVERIFY(m_order->lastErrorText().contains(m_list->filePath()));
        // Unlike after a failed package, folder() still names the finished order, which the caller
        // can use although the result is false.
        QVERIFY(!packager.folder().isEmpty());
        for (const char* name : {"pictures.data", "orders.data", "customer.data", "megrendeles.html"})
            QVERIFY(QFile::exists(QDir(packager.folder()).filePath(QString::fromLatin1(name))));
    }

    void mediumPrompt_data()
    {
        QTest::addColumn<int>("driveType");
        QTest::addColumn<QString>("text");
        // Type 5 asks the user to insert a disc and type 2 to connect a removable disk. Both end
        // with the label and the serial in brackets on a line of their own.
        QTest::newRow("optical") << 5
                                 << QStringLiteral("Az összeállítás folytatásához kérem helyezze be a következő "
                                                   "feliratú lemezt:\nNYARALAS [1A2B-3C4D]");
        QTest::newRow("removable") << 2
                                   << QStringLiteral("Az összeállítás folytatásához kérem csatlakoztassa a következő "
                                                     "cserélhető lemezt:\nNYARALAS [1A2B-3C4D]");
    }

    void mediumPrompt()
    {
        QFETCH(int, driveType);
        QFETCH(QString, text);
        QCOMPARE(OrderPackager::mediumPrompt(driveType, QStringLiteral("NYARALAS"), QStringLiteral("1A2B-3C4D")), text);
    }

    void compressPictures_data()
    {
        QTest::addColumn<int>("zipType");
        QTest::addColumn<bool>("withBitmap");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("compress");
        // Type 0 compresses and type 1 does not, whatever the pictures are. Type 2 compresses if
        // there is a picture other than JPEG, and another value keeps the current setting. In the
        // first four rows the current setting is the opposite of the expected result, so merely
        // returning it would fail.
        QTest::newRow("always") << 0 << false << false << true;
        QTest::newRow("never") << 1 << true << true << false;
        QTest::newRow("auto, only JPEG") << 2 << false << true << false;
        QTest::newRow("auto, with BMP") << 2 << true << false << true;
        QTest::newRow("other keeps") << 7 << false << true << true;
    }

    void compressPictures()
    {
        QFETCH(int, zipType);
        QFETCH(bool, withBitmap);
        QFETCH(bool, current);
        QFETCH(bool, compress);
        if (withBitmap) {
            // The bitmap joins the JPEG from init, so the automatic choice has to look at more
            // than the first picture.
            const QString bitmap = writePicture(m_dir->filePath(QStringLiteral("scan.bmp")), QSize(20, 20), "BMP");
            QVERIFY(m_order->addPhoto(bitmap, m_order->priceList().photoSizes.front().get(), true, false, 1, nullptr));
        }
        QCOMPARE(OrderPackager::compressPicturesFor(zipType, m_order->pictures(), current), compress);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Order> m_order;
    std::unique_ptr<OrderList> m_list;
    QString m_picture;
};

QTEST_GUILESS_MAIN(tst_OrderPackager)
#include "tst_OrderPackager.moc"
