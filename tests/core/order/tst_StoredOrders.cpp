/*
 * Runs an order through its stored life: saved under a title, loaded into another order, set
 * aside, replaced by a new order, imported from a packaged folder and deleted. Each test joins an
 * Order, an OrderList on orders.list and a StoredOrders that works on both, then checks the return
 * value, the list entries and the files on disk together. init() gives every test a new temporary
 * folder, so no list or order file carries over. Refused operations are checked for what they
 * leave unchanged as well as for their result.
 */
#include "DamagedOrderFolder.h"
#include "ModelFixture.h"
#include "codes/CreditAccount.h"
#include "order/Order.h"
#include "order/OrderFolder.h"
#include "order/OrderFolderCheck.h"
#include "order/OrderList.h"
#include "order/OrderPackager.h"
#include "order/StoredOrders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ModelFixture;

// Saving, loading, importing and deleting orders through orders.list, on
// real files.
class tst_StoredOrders : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init() can replace it; replacing it deletes the previous test's
    // folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Paths of the two source pictures, made anew by init(); the orders refer to them by index 0
    // and 1.
    QStringList m_files;

    QString dataFolder() const { return m_dir->filePath(QStringLiteral("data")); }
    // The tests never create this file themselves, so its absence shows that nothing has been
    // listed yet.
    QString listPath() const { return dataFolder() + QStringLiteral("/orders.list"); }

    // The ids 3, 7, 11 and 21 are the ones fillOrder() and the tests ask for. An order that is to
    // load a saved one gets the same list first, so that every stored item finds its product.
    static void fillPriceList(PriceList& list)
    {
        addPhotoSize(list, 3, 100);
        addPosterMedia(list, 7, 5000);
        addCalendarType(list, 11, 2, 3000);
        addAlbumType(list, 21, {2}, 1);
        list.addBuiltInEffects(QStringLiteral("none"), QStringLiteral("grayscale"), QStringLiteral("sepia"));
    }

    // One product of every kind.
    void fillOrder(Order& order)
    {
        // A failed QVERIFY here returns from this helper only; the test is marked as failed but
        // its body goes on.
        QVERIFY(order.addPhotoById(m_files[0], 3, 1, 2, true, true));
        QVERIFY(order.addPosterById(m_files[1], 7, 2, 40, 3));
        Calendar* calendar = order.addCalendarById(11, 1, 2);
        // The two calendar pictures differ in source file, flag and last value, so that a mix-up
        // between pages would show in the saved bytes.
        QVERIFY(order.setCalendarPicture(calendar, 0, m_files[1], false, nullptr, 3));
        QVERIFY(order.setCalendarPicture(calendar, 1, m_files[0], true, nullptr, 0));
        AlbumPage* page = order.addAlbumPage(order.addAlbumById(21, 1, 1), 1);
        QVERIFY(order.setAlbumPicture(page, 0, m_files[1], 1, true, false, 1));
        QVERIFY(order.setAlbumText(page, 0, QStringLiteral("Nyári emlék"), QStringLiteral("Arial"), false, 0, 0, 0, 12));
    }

    // Turns an order into the bytes of its saved file, so that two orders can be compared whole
    // instead of field by field. The order is const and its stored name and key are not involved.
    QByteArray savedForm(const Order& order) const
    {
        const QString path = m_dir->filePath(QStringLiteral("compare.zqs"));
        // Removing the file of an earlier call ensures that the bytes read below come from this
        // save.
        QFile::remove(path);
        if (!order.saveOrder(path, false))
            return {};
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A packaged order folder of one photo, under the test folder.
    QString packagedFolder()
    {
        // The order lives only inside this helper; the tests work with the folder it leaves on
        // disk. Each call packages again and gives a folder of its own, which the deletion test
        // relies on. An empty result means that packaging failed.
        Order order;
        fillPriceList(order.priceList());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        OrderPackager packager(order);
        if (!packager.package(m_dir->filePath(QStringLiteral("packed"))))
            return {};
        return packager.folder();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_files.clear();
        // The names hold an accented letter and a space, so every path through saving and
        // packaging meets both.
        for (int i = 0; i < 2; ++i)
            m_files << writePicture(m_dir->filePath(QStringLiteral("kép %1.jpg").arg(i)), QSize(600, 400));
    }

    void saveAsAndLoadRoundTripEveryKind()
    {
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QCOMPARE(stored.orderName(), QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("Nyaralás")));
        // The file name is an upper-case GUID in braces, 36 characters with its hyphens, and
        // carries nothing of the title. The title is kept in orders.list under this name as key.
        QVERIFY(QFileInfo(stored.savedFile()).fileName().contains(
            QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}\\.zqs$"))));
        QVERIFY(QFile::exists(list.savedOrderPath(stored.savedFile())));
        QCOMPARE(list.title(OrderList::Saved, stored.savedFile()), QStringLiteral("Nyaralás"));
        QCOMPARE(stored.orderName(), QStringLiteral("Nyaralás"));

        Order loaded;
        // Filled before loading, because the saved items name their products by id.
        fillPriceList(loaded.priceList());
        StoredOrders reader(loaded, list, QStringLiteral("noname"));
        QList<OrderLoader::Drop> dropped;
        // The load must succeed and also drop nothing; a load that left items out would show in
        // this list.
        QVERIFY(reader.load(stored.savedFile(), QStringLiteral("Nyaralás"), &dropped));
        QVERIFY(dropped.isEmpty());
        QCOMPARE(reader.savedFile(), stored.savedFile());
        QCOMPARE(reader.orderName(), QStringLiteral("Nyaralás"));
        // Equal bytes cover the items and their settings; the total below also checks that the
        // prices come out the same.
        QCOMPARE(savedForm(loaded), savedForm(order));
        QCOMPARE(loaded.itemsTotal(), order.itemsTotal());
    }

    // An order set aside for an update comes back whole: items, name,
    // saved file, saved state and the choices a new order clears.
    void setAsideAndTakeBack()
    {
        Order order;
        fillPriceList(order.priceList());
        fillOrder(order);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("Nyaralás")));
        // Set after saveAs(), so the coupon code can only come back from the order set aside, not
        // from the file saved before.
        order.customer().setCouponCode(QStringLiteral("ABCD-EFGH"));
        // Marks the order as saved after the coupon change, so that the last checks can tell
        // whether takeBack() brings this state back or leaves the order looking changed.
        order.markSaved();
        // The values to compare with are taken before setAside(), which empties the order.
        const QByteArray before = savedForm(order);
        const double total = order.itemsTotal();
        const QString key = stored.savedFile();

        const StoredOrders::AsideOrder aside = stored.setAside();
        QVERIFY(order.isEmpty());
        // Setting aside clears the order as a new order would, coupon code included, so the checks
        // after takeBack() cannot pass on values that merely stayed.
        QVERIFY(order.customer().couponCode().isEmpty());
        stored.takeBack(aside);

        QCOMPARE(savedForm(order), before);
        QCOMPARE(order.itemsTotal(), total);
        QCOMPARE(stored.orderName(), QStringLiteral("Nyaralás"));
        QCOMPARE(stored.savedFile(), key);
        QVERIFY(!order.hasUnsavedChanges());
        QCOMPARE(order.customer().couponCode(), QStringLiteral("ABCD-EFGH"));
    }

    void saveOverwritesTheSameFile()
    {
        Order order;
        fillPriceList(order.priceList());
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // Nothing has been saved under a title yet, so there is no file to overwrite, and the
        // order is still empty.
        QVERIFY(!stored.save());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        QVERIFY(stored.saveAs(QStringLiteral("a")));
        const QString key = stored.savedFile();
        order.addPhotoById(m_files[1], 3, 0, 1, true, false);
        QVERIFY(stored.save());
        // A second save keeps the key, so the list still has one entry and the file is replaced
        // instead of joined by another.
        QCOMPARE(stored.savedFile(), key);
        QCOMPARE(list.entries(OrderList::Saved).size(), 1);
        Order loaded;
        fillPriceList(loaded.priceList());
        // Loads straight from the path, without StoredOrders, to see what the file itself holds:
        // both photos.
        QVERIFY(loaded.loadOrder(list.savedOrderPath(key)));
        QCOMPARE(loaded.photos().count(), 2);
    }

    void titlesCompareWithLetterCase_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << QStringLiteral("Nyár") << false;
        // Titles are compared exactly: a different first letter case or a trailing blank makes a
        // new title.
        QTest::newRow("other case") << QStringLiteral("nyár") << true;
        QTest::newRow("trailing blank") << QStringLiteral("Nyár ") << true;
        QTest::newRow("empty") << QString() << false;
    }

    void titlesCompareWithLetterCase()
    {
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        Order order;
        fillPriceList(order.priceList());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("Nyár")));
        // An empty title is refused by saveAs() but does not count as taken, so the two answers
        // differ for that row.
        QCOMPARE(stored.isTitleTaken(second), !accepted && !second.isEmpty());
        QCOMPARE(stored.saveAs(second), accepted);
        // An accepted second title adds an entry and a file beside the first. A refused one adds
        // neither, so list and folder stay in step.
        QCOMPARE(list.entries(OrderList::Saved).size(), accepted ? 2 : 1);
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("*.zqs")}).size(), accepted ? 2 : 1);
        QCOMPARE(stored.orderName(), accepted ? second : QStringLiteral("Nyár"));
    }

    void newOrderAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("cleared");
        // The callback would report success here, so a cancel that ran it would still show in
        // saveCalls.
        QTest::newRow("cancel") << int(StoredOrders::Answer::Cancel) << true << false;
        QTest::newRow("no") << int(StoredOrders::Answer::No) << false << true;
        QTest::newRow("yes, saved") << int(StoredOrders::Answer::Yes) << true << true;
        // A save that fails must stop the new order, or the user would lose the unsaved one.
        QTest::newRow("yes, not saved") << int(StoredOrders::Answer::Yes) << false << false;
    }

    void newOrderAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, saves);
        QFETCH(bool, cleared);
        Order order;
        fillPriceList(order.priceList());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        // These three values are the customer choices that a new order resets: the index goes back
        // to -1, the coupon code and this kind of credit id to empty.
        order.customer().setTransportIndex(61);
        order.customer().setCouponCode(QStringLiteral("ABCD"));
        const QString credit = makeCreditAccount(5, true);
        order.customer().setCreditID(credit);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("x")));
        int saveCalls = 0;
        // The callback stands in for the saving step and only counts its calls; it runs once for
        // Yes and not at all for No or Cancel.
        const bool result = stored.startNewOrder(StoredOrders::Answer(answer), [&] {
            ++saveCalls;
            return saves;
        });
        QCOMPARE(result, cleared);
        QCOMPARE(saveCalls, answer == int(StoredOrders::Answer::Yes) ? 1 : 0);
        QCOMPARE(order.isEmpty(), cleared);
        QCOMPARE(order.customer().transportIndex(), cleared ? -1 : 61);
        QCOMPARE(order.customer().couponCode().isEmpty(), cleared);
        QCOMPARE(order.customer().creditID().isEmpty(), cleared);
        QCOMPARE(stored.orderName(), cleared ? QStringLiteral("noname") : QStringLiteral("x"));
        // The key is cleared with the name; otherwise a later save() would overwrite the file of
        // the old order.
        QCOMPARE(stored.savedFile().isEmpty(), cleared);
    }

    void newOrderKeepsAPlainCreditId()
    {
        Order order;
        // With false as the second argument the id outlives a new order, while the account made
        // with true in the test above is cleared.
        const QString credit = makeCreditAccount(5, false);
        order.customer().setCreditID(credit);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // The empty callback is enough because No never calls it.
        QVERIFY(stored.startNewOrder(StoredOrders::Answer::No, {}));
        QCOMPARE(order.customer().creditID(), credit);
    }

    void loadRefusesANonEmptyOrderAndForeignKeys()
    {
        Order order;
        fillPriceList(order.priceList());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("a")));
        // Key and title are both right, so the refusal comes from the order still holding its
        // photo. Loading does not replace or merge.
        QVERIFY(!stored.load(stored.savedFile(), QStringLiteral("a")));
        Order empty;
        StoredOrders other(empty, list, QStringLiteral("noname"));
        // A key is a plain file name; one that steps out of its folder is refused, as is one
        // without a file behind it.
        QVERIFY(!other.load(QStringLiteral("../orders.list"), QStringLiteral("b")));
        QVERIFY(!other.load(QStringLiteral("{missing}.zqs"), QStringLiteral("b")));
        // Failed loads must not take over the title they were given.
        QCOMPARE(other.orderName(), QStringLiteral("noname"));
    }

    void importChecksTheWholeFolder_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("check");
        // Holds the OrderFolder error for the folder and customer.data checks; the other checks
        // fail with 0 and are told apart by check and message.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        using Check = OrderFolderCheck::Check;
        // Check::None must be 0, as the test below takes check == 0 for a folder that passes.
        QTest::newRow("good") << QString() << int(Check::None) << 0 << QString();
        QTest::newRow("no folder") << QStringLiteral("folder") << int(Check::Folder) << int(OrderFolder::FolderMissing)
                                   << QStringLiteral("a package file is missing");
        QTest::newRow("missing file") << QStringLiteral("missing") << int(Check::Folder)
                                      << int(OrderFolder::PicturesFileMissing)
                                      << QStringLiteral("a package file is missing");
        QTest::newRow("damaged customer.data") << QStringLiteral("garble") << int(Check::CustomerData)
                                               << int(OrderFolder::InvalidCustomerFile)
                                               << QStringLiteral("customer.data is not valid");
        QTest::newRow("wrong MD5") << QStringLiteral("md5") << int(Check::Manifest) << 0
                                   << QStringLiteral("pictures.data does not match its digest");
        // The package holds one picture, and the damage makes orders.data name two.
        QTest::newRow("wrong picture count") << QStringLiteral("count") << int(Check::PictureCount) << 0
                                             << QStringLiteral("pictures.data holds 1 pictures, orders.data names 2");
        QTest::newRow("path leaving the folder")
            << QStringLiteral("escape") << int(Check::PicturePaths) << 0
            << QStringLiteral("refused packaged name \"../0.jpg\": it holds a folder separator");
        QTest::newRow("link to a file outside")
            << QStringLiteral("link") << int(Check::Links) << 0
            << QStringLiteral("pictures.data is a symbolic link; an order folder holds only its own files");
        QTest::newRow("path not packaged") << QStringLiteral("foreign") << int(Check::PicturePaths) << 0
                                           << QStringLiteral("/etc/passwd is not a packaged picture");
    }

    // A failed check leaves the folder and orders.list as they were.
    void importChecksTheWholeFolder()
    {
        QFETCH(QString, damage);
        QFETCH(int, check);
        QFETCH(int, code);
        QFETCH(QString, message);
        QString folder = packagedFolder();
        QVERIFY(!folder.isEmpty());
        if (damage == u"folder")
            folder += QStringLiteral("-gone");
        else
            QVERIFY(DamagedOrderFolder::damage(folder, damage));
        // Taken after the damage, so the later comparison shows only what the check or the import
        // changed.
        const QMap<QString, QByteArray> before = DamagedOrderFolder::files(folder);
        OrderFolderCheck folderCheck(folder);
        QCOMPARE(folderCheck.run(), check == 0);
        QCOMPARE(int(folderCheck.failedCheck()), check);
        QCOMPARE(folderCheck.errorCode(), code);
        QCOMPARE(folderCheck.message(), message);
        Order order;
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // The import is given the check that has already run and follows its result: it succeeds
        // exactly when the check found nothing.
        QCOMPARE(stored.importFolder(folderCheck, QStringLiteral("Péter gépéről")), check == 0);
        QCOMPARE(DamagedOrderFolder::files(folder), before);
        const QList<OrderList::Entry> packed = list.entries(OrderList::Packed);
        if (check != 0) {
            // A refused import must not even create orders.list.
            QVERIFY(!QFile::exists(listPath()));
            return;
        }
        QCOMPARE(packed.size(), 1);
        // A packed order is listed under its folder path. The folder name is added to the title in
        // brackets, so orders imported under one title can be told apart.
        QCOMPARE(packed[0].key, folder);
        QCOMPARE(packed[0].title, QStringLiteral("Péter gépéről [%1]").arg(QFileInfo(folder).fileName()));
    }

    // The same order again, from its folder or from a copy of it, is
    // refused and listed once.
    void importRefusesAnOrderListedAlready_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("section");
        QTest::newRow("same folder") << false << OrderList::Packed;
        QTest::newRow("copy of the folder") << true << OrderList::Packed;
        QTest::newRow("copy of an uploaded order") << true << OrderList::Uploaded;
    }

    void importRefusesAnOrderListedAlready()
    {
        QFETCH(bool, copy);
        QFETCH(QString, section);
        const QString folder = packagedFolder();
        Order order;
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // Each import gets a check of its own, run first, because an unchecked folder is refused.
        OrderFolderCheck first(folder);
        QVERIFY(first.run());
        QVERIFY(stored.importFolder(first, QStringLiteral("első")));
        if (section == OrderList::Uploaded)
            QVERIFY(list.markUploaded(folder));
        QString again = folder;
        if (copy) {
            again = m_dir->filePath(QStringLiteral("másolat"));
            QVERIFY(QDir().mkpath(again));
            // A flat copy is enough here: the files are copied by name and subfolders are not
            // looked at. The copy has a different path but holds the same order.
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                QVERIFY(QFile::copy(QDir(folder).filePath(name), QDir(again).filePath(name)));
        }
        OrderFolderCheck second(again);
        QVERIFY(second.run());
        // For a copy the path is new, so only the order id read by the check can match the listed
        // order.
        QVERIFY(stored.isListed(second.orderId(), again));
        QVERIFY(!stored.importFolder(second, QStringLiteral("második")));
        // Both sections are added up because the first import may have moved to Uploaded; one
        // entry in total means that the second was not listed anywhere.
        QCOMPARE(list.entries(OrderList::Packed).size() + list.entries(OrderList::Uploaded).size(), 1);
    }

    void importRefusesAnUncheckedFolder()
    {
        Order order;
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // The folder itself is good, but run() was never called on the check, and that alone must
        // refuse the import.
        QVERIFY(!stored.importFolder(OrderFolderCheck(packagedFolder()), QStringLiteral("x")));
        QVERIFY(!QFile::exists(listPath()));
    }

    void deleteSavedRemovesFileAndEntry()
    {
        Order order;
        fillPriceList(order.priceList());
        order.addPhotoById(m_files[0], 3, 0, 1, true, false);
        OrderList list(listPath());
        StoredOrders stored(order, list, QStringLiteral("noname"));
        QVERIFY(stored.saveAs(QStringLiteral("első")));
        // The key has to be kept here, since the next saveAs() makes the second file the current
        // one.
        const QString first = stored.savedFile();
        QVERIFY(stored.saveAs(QStringLiteral("második")));
        QVERIFY(stored.removeSaved(first));
        QVERIFY(!QFile::exists(list.savedOrderPath(first)));
        QCOMPARE(list.entries(OrderList::Saved).size(), 1);
        // The remaining title shows that the right entry went, not just any one of the two.
        QCOMPARE(list.entries(OrderList::Saved)[0].title, QStringLiteral("második"));
        // The key must not reach outside the saved orders; orders.list has to survive the attempt.
        QVERIFY(!stored.removeSaved(QStringLiteral("../orders.list")));
        QVERIFY(QFile::exists(listPath()));
    }

    void deleteFolderRemovesOnlyTheOrderFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("foreignFile");
        QTest::newRow("packed") << int(StoredOrders::Kind::Packed) << false;
        QTest::newRow("uploaded") << int(StoredOrders::Kind::Uploaded) << false;
        // A file that does not belong to the order makes the folder stay, while the order's own
        // files still go.
        QTest::newRow("packed with a foreign file") << int(StoredOrders::Kind::Packed) << true;
    }

    void deleteFolderRemovesOnlyTheOrderFiles()
    {
        QFETCH(int, kind);
        QFETCH(bool, foreignFile);
        const QString folder = packagedFolder();
        // A second packaged order, listed in the same section, shows whether deletion touches more
        // than the folder it was given.
        const QString other = packagedFolder();
        QVERIFY(!folder.isEmpty() && !other.isEmpty());
        const QString foreign = QDir(folder).filePath(QStringLiteral("notes.txt"));
        if (foreignFile)
            writePicture(foreign, QSize(10, 10), "PNG");
        OrderList list(listPath());
        const QString section = StoredOrders::sectionOf(StoredOrders::Kind(kind));
        // Entries are written directly, without an import, so the test can place the folders in
        // either section.
        QVERIFY(list.setTitle(section, folder, QStringLiteral("a")));
        QVERIFY(list.setTitle(section, other, QStringLiteral("b")));
        Order order;
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // Success is expected even when a foreign file keeps the folder alive, because the order
        // itself is gone.
        QVERIFY(stored.removeFolder(StoredOrders::Kind(kind), folder));
        // The folder goes only when nothing is left in it, so it and the foreign file exist, or
        // not, together.
        QCOMPARE(QFileInfo::exists(folder), foreignFile);
        QCOMPARE(QFileInfo::exists(foreign), foreignFile);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("orders.data"))));
        QVERIFY(QFileInfo::exists(QDir(other).filePath(QStringLiteral("orders.data"))));
        QCOMPARE(list.entries(section).size(), 1);
        // The entry is removed in both cases, also when the folder had to stay.
        QCOMPARE(list.entries(section)[0].key, other);
    }

    void deleteOfAMissingFolderKeepsTheEntry()
    {
        OrderList list(listPath());
        const QString gone = m_dir->filePath(QStringLiteral("gone"));
        QVERIFY(list.setTitle(OrderList::Packed, gone, QStringLiteral("a")));
        Order order;
        StoredOrders stored(order, list, QStringLiteral("noname"));
        // With no folder to delete, the call fails and the entry stays, so the user still sees the
        // order in the list.
        QVERIFY(!stored.removeFolder(StoredOrders::Kind::Packed, gone));
        QCOMPARE(list.entries(OrderList::Packed).size(), 1);
    }
};

// No GUI application is started; the pictures are only written and read as files.
QTEST_GUILESS_MAIN(tst_StoredOrders)
#include "tst_StoredOrders.moc"
