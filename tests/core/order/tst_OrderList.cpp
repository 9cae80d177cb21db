/*
 * Tests the list of packed, uploaded and saved orders, a text file with sections of key=title
 * lines. Changes go through setTitle, remove, markUploaded and prune, and the round-trip test
 * reads them through a second OrderList, so the result comes from the file and not from memory.
 * The later tests cover hand-written files, entries whose folder or file is gone, and lists that
 * cannot be read, which must be left untouched. The tests share one temporary folder, and the list
 * file is removed before each of them.
 */
#include "TestSupport.h"
#include "order/OrderList.h"
#include "order/OrderListIni.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_OrderList : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Nothing here creates this folder before the first setTitle, which therefore has to make it
    // itself. It lies one level below the temporary folder, so that the prune test can place a
    // file just outside it.
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString listPath() const { return dataDir() + QStringLiteral("/orders.list"); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so none of them sees the
    // entries of another.
    void init() { QFile::remove(listPath()); }

    void oddKeysAndTitlesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QStringLiteral("/home/éva/Lumora/ABC-DEFG-HIJ") << QStringLiteral("ABC-DEFG-HIJ");
        // An equals sign in the key would otherwise end the key too early when the line is read.
        QTest::newRow("equals") << QStringLiteral("/tmp/a=b/ABC") << QStringLiteral("x=y [ABC]");
        // Unescaped, such a key would look like the start of a section.
        QTest::newRow("brackets") << QStringLiteral("[PACKED]") << QStringLiteral("[SAVED]");
        QTest::newRow("comment marks") << QStringLiteral(";a#b") << QStringLiteral(";title#");
        // Text that already looks like a percent escape has to come back as it was: %25 must not
        // turn into a percent sign, nor %41 into A.
        QTest::newRow("percent") << QStringLiteral("/tmp/100%25/x%") << QStringLiteral("50% %41");
        // Blanks around the equals sign are dropped on reading, so those belonging to a key or
        // title need protection.
        QTest::newRow("edge blanks") << QStringLiteral(" /tmp/x ") << QStringLiteral("  t  ");
        // A raw line break would split the entry into two lines.
        QTest::newRow("line breaks") << QStringLiteral("/tmp/a\nb\r\tc") << QStringLiteral("t\r\nu");
        QTest::newRow("hungarian") << QStringLiteral("/tmp/árvíztűrő tükörfúrógép")
                                   << QStringLiteral("Őszi fotók [ABC-DEFG-HIJ]");
    }

    void oddKeysAndTitlesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        OrderList list(listPath());
        // The odd entry is written between two plain ones, so a badly escaped line that damaged
        // its neighbours or the order of entries would show as well.
        QVERIFY(list.setTitle(OrderList::Packed, QStringLiteral("/tmp/before"), QStringLiteral("b")));
        QVERIFY(list.setTitle(OrderList::Packed, key, title));
        QVERIFY(list.setTitle(OrderList::Packed, QStringLiteral("/tmp/after"), QStringLiteral("a")));
        const auto entries = OrderList(listPath()).entries(OrderList::Packed);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(1).key, key);
        QCOMPARE(entries.at(1).title, title);
        QCOMPARE(entries.at(2).key, QStringLiteral("/tmp/after"));
        QVERIFY(OrderList(listPath()).entries(OrderList::Uploaded).isEmpty());
    }

    void readsHandWrittenWindowsText()
    {
        // Covers what a person might type: a comment line, a section name in lower case, blanks
        // around the equals sign, a repeated key, an empty title and Windows line ends.
        TestSupport::writeFile(listPath(),
            "; orders\r\n[packed]\r\n/tmp/a = First\r\n/tmp/a=Second\r\n/tmp/b=\r\n\r\n[UPLOADED]\r\n/tmp/c=C\r\n");
        OrderList list(listPath());
        const auto packed = list.entries(OrderList::Packed);
        // The three lines give two entries, because the first line for a repeated key wins and
        // "Second" is ignored.
        QCOMPARE(packed.size(), 2);
        QCOMPARE(packed.at(0).title, QStringLiteral("First"));
        QCOMPARE(packed.at(1).title, QString());
        QCOMPARE(list.title(OrderList::Uploaded, QStringLiteral("/tmp/c")), QStringLiteral("C"));
        // Keys are compared with their case, unlike section names, since /tmp/c and /tmp/C can be
        // different folders.
        QVERIFY(!list.contains(OrderList::Uploaded, QStringLiteral("/tmp/C")));
    }

    void markUploadedMovesTheEntry()
    {
        OrderList list(listPath());
        const QString folder = QStringLiteral("/tmp/orders/ABC-DEFG-HIJ");
        QVERIFY(list.setTitle(OrderList::Packed, folder, QStringLiteral("Nyár [ABC-DEFG-HIJ]")));
        QVERIFY(list.markUploaded(folder));
        QVERIFY(!list.contains(OrderList::Packed, folder));
        QCOMPARE(list.title(OrderList::Uploaded, folder), QStringLiteral("Nyár [ABC-DEFG-HIJ]"));

        // A second upload of the same folder keeps its title.
        QVERIFY(list.markUploaded(folder));
        // By now there is no packed entry to take a title from, so the title already under
        // Uploaded has to stay.
        QCOMPARE(list.title(OrderList::Uploaded, folder), QStringLiteral("Nyár [ABC-DEFG-HIJ]"));
        QCOMPARE(list.entries(OrderList::Uploaded).size(), 1);
    }

    void removeDeletesOneKey()
    {
        OrderList list(listPath());
        list.setTitle(OrderList::Uploaded, QStringLiteral("/tmp/a"), QStringLiteral("A"));
        list.setTitle(OrderList::Uploaded, QStringLiteral("/tmp/b"), QStringLiteral("B"));
        QVERIFY(list.remove(OrderList::Uploaded, QStringLiteral("/tmp/a")));
        // Removing a key that is not listed counts as success, since the wanted state is already
        // there.
        QVERIFY(list.remove(OrderList::Uploaded, QStringLiteral("/tmp/missing")));
        const auto entries = list.entries(OrderList::Uploaded);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).key, QStringLiteral("/tmp/b"));
    }

    void pruneDropsVanishedFoldersAndFiles()
    {
        QTemporaryDir orders;
        // The equals sign and brackets make sure that prune looks for the real folder name and not
        // for its escaped form.
        const QString kept = orders.filePath(QStringLiteral("KEPT=[1]"));
        const QString gone = orders.filePath(QStringLiteral("GONE"));
        QVERIFY(QDir().mkpath(kept));
        QVERIFY(QDir().mkpath(gone));
        const QString savedKey = OrderList::newSavedOrderKey();
        OrderList list(listPath());
        TestSupport::writeFile(list.savedOrderPath(savedKey), "x");
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("outside.zqs")), "x");

        list.setTitle(OrderList::Packed, kept, QStringLiteral("k"));
        list.setTitle(OrderList::Packed, gone, QStringLiteral("g"));
        // This folder never existed; it shows that prune also goes through the uploaded orders.
        list.setTitle(OrderList::Uploaded, gone + QStringLiteral("2"), QStringLiteral("g2"));
        list.setTitle(OrderList::Saved, savedKey, QStringLiteral("s"));
        list.setTitle(OrderList::Saved, QStringLiteral("{0}.zqs"), QStringLiteral("missing"));
        // This file does exist one level above the data folder, yet the entry has to go, because a
        // saved order's key must not lead out of that folder.
        list.setTitle(OrderList::Saved, QStringLiteral("../outside.zqs"), QStringLiteral("escape"));
        // The folder is removed after it has been listed, as when a user deletes an order by hand.
        QVERIFY(QDir(gone).removeRecursively());

        QVERIFY(list.prune());
        QCOMPARE(list.entries(OrderList::Packed).size(), 1);
        QCOMPARE(list.entries(OrderList::Packed).at(0).key, kept);
        QVERIFY(list.entries(OrderList::Uploaded).isEmpty());
        QCOMPARE(list.entries(OrderList::Saved).size(), 1);
        QCOMPARE(list.entries(OrderList::Saved).at(0).key, savedKey);
    }

    // A list that cannot be read whole (too large for a list, or not a file)
    // reads as empty, and no change may replace it with a list that lost
    // every order.
    void unreadableListIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("larger than any list") << QStringLiteral("large");
        QTest::newRow("fifo") << QStringLiteral("fifo");
    }

    void unreadableListIsNeverReplaced()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(dataDir()));
        if (kind == u"large") {
            TestSupport::writeFile(listPath(), "[PACKED]\r\n/tmp/a=A\r\n");
            QFile file(listPath());
            // The file begins with a good entry and is then stretched to one byte over the limit,
            // so its size alone makes it unreadable.
            QVERIFY(file.resize(OrderListIni::MaxFileBytes + 1));
        } else {
            // Opening a FIFO for reading normally waits for a writer, so the test would hang if
            // the list were opened without checking what it is.
            QCOMPARE(::mkfifo(QFile::encodeName(listPath()).constData(), 0600), 0);
        }
        const QFileInfo before(listPath());
        // A FIFO is listed only with QDir::System, and QDir::Hidden would also show a temporary
        // file whose name starts with a dot.
        const auto files = [this] { return QDir(dataDir()).entryList(QDir::Files | QDir::System | QDir::Hidden); };
        const QStringList filesBefore = files();
        OrderList list(listPath());
        QVERIFY(list.entries(OrderList::Packed).isEmpty());
        // Each change has to fail, because writing back the empty list that was read would wipe
        // out the entries in the file.
        QVERIFY(!list.setTitle(OrderList::Packed, QStringLiteral("/tmp/b"), QStringLiteral("B")));
        QVERIFY(!list.remove(OrderList::Packed, QStringLiteral("/tmp/a")));
        QVERIFY(!list.markUploaded(QStringLiteral("/tmp/a")));
        QVERIFY(!list.prune());
        const QFileInfo after(listPath());
        // Size, kind and the names in the folder are unchanged, so the list was not replaced and
        // no temporary file was left beside it.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(files(), filesBefore);
        QFile::remove(listPath());
    }

    void savedKeysAreFreshGuids()
    {
        const QString key = OrderList::newSavedOrderKey();
        // A key is an upper-case GUID in braces with the .zqs suffix and serves as the file name
        // as well.
        QVERIFY(QRegularExpression(QStringLiteral(
            "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.zqs$")).match(key).hasMatch());
        QVERIFY(key != OrderList::newSavedOrderKey());
        OrderList list(listPath());
        QCOMPARE(list.savedOrderPath(key), dataDir() + u'/' + key);
        // A key with a slash, or one that names the parent folder, gives an empty path instead of
        // one outside the data folder.
        QVERIFY(list.savedOrderPath(QStringLiteral("a/b.zqs")).isEmpty());
        QVERIFY(list.savedOrderPath(QStringLiteral("..")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OrderList)
#include "tst_OrderList.moc"
