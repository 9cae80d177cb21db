#include "TestSupport.h"
#include "order/OrderList.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class tst_OrderList : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString listPath() const { return dataDir() + QStringLiteral("/orders.list"); }

private Q_SLOTS:
    void init() { QFile::remove(listPath()); }

    void oddKeysAndTitlesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QStringLiteral("/home/éva/Lumora/ABC-DEFG-HIJ") << QStringLiteral("ABC-DEFG-HIJ");
        QTest::newRow("equals") << QStringLiteral("/tmp/a=b/ABC") << QStringLiteral("x=y [ABC]");
        QTest::newRow("brackets") << QStringLiteral("[PACKED]") << QStringLiteral("[SAVED]");
        QTest::newRow("comment marks") << QStringLiteral(";a#b") << QStringLiteral(";title#");
        QTest::newRow("percent") << QStringLiteral("/tmp/100%25/x%") << QStringLiteral("50% %41");
        QTest::newRow("edge blanks") << QStringLiteral(" /tmp/x ") << QStringLiteral("  t  ");
        QTest::newRow("line breaks") << QStringLiteral("/tmp/a\nb\r\tc") << QStringLiteral("t\r\nu");
        QTest::newRow("hungarian") << QStringLiteral("/tmp/árvíztűrő tükörfúrógép")
                                   << QStringLiteral("Őszi fotók [ABC-DEFG-HIJ]");
    }

    void oddKeysAndTitlesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        OrderList list(listPath());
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
        TestSupport::writeFile(listPath(),
            "; orders\r\n[packed]\r\n/tmp/a = First\r\n/tmp/a=Second\r\n/tmp/b=\r\n\r\n[UPLOADED]\r\n/tmp/c=C\r\n");
        OrderList list(listPath());
        const auto packed = list.entries(OrderList::Packed);
        QCOMPARE(packed.size(), 2);
        QCOMPARE(packed.at(0).title, QStringLiteral("First"));
        QCOMPARE(packed.at(1).title, QString());
        QCOMPARE(list.title(OrderList::Uploaded, QStringLiteral("/tmp/c")), QStringLiteral("C"));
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
        QCOMPARE(list.title(OrderList::Uploaded, folder), QStringLiteral("Nyár [ABC-DEFG-HIJ]"));
        QCOMPARE(list.entries(OrderList::Uploaded).size(), 1);
    }

    void removeDeletesOneKey()
    {
        OrderList list(listPath());
        list.setTitle(OrderList::Uploaded, QStringLiteral("/tmp/a"), QStringLiteral("A"));
        list.setTitle(OrderList::Uploaded, QStringLiteral("/tmp/b"), QStringLiteral("B"));
        QVERIFY(list.remove(OrderList::Uploaded, QStringLiteral("/tmp/a")));
        QVERIFY(list.remove(OrderList::Uploaded, QStringLiteral("/tmp/missing")));
        const auto entries = list.entries(OrderList::Uploaded);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).key, QStringLiteral("/tmp/b"));
    }

    void pruneDropsVanishedFoldersAndFiles()
    {
        QTemporaryDir orders;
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
        list.setTitle(OrderList::Uploaded, gone + QStringLiteral("2"), QStringLiteral("g2"));
        list.setTitle(OrderList::Saved, savedKey, QStringLiteral("s"));
        list.setTitle(OrderList::Saved, QStringLiteral("{0}.zqs"), QStringLiteral("missing"));
        list.setTitle(OrderList::Saved, QStringLiteral("../outside.zqs"), QStringLiteral("escape"));
        QVERIFY(QDir(gone).removeRecursively());

        QVERIFY(list.prune());
        QCOMPARE(list.entries(OrderList::Packed).size(), 1);
        QCOMPARE(list.entries(OrderList::Packed).at(0).key, kept);
        QVERIFY(list.entries(OrderList::Uploaded).isEmpty());
        QCOMPARE(list.entries(OrderList::Saved).size(), 1);
        QCOMPARE(list.entries(OrderList::Saved).at(0).key, savedKey);
    }

    void savedKeysAreFreshGuids()
    {
        const QString key = OrderList::newSavedOrderKey();
        QVERIFY(QRegularExpression(QStringLiteral(
            "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.zqs$")).match(key).hasMatch());
        QVERIFY(key != OrderList::newSavedOrderKey());
        OrderList list(listPath());
        QCOMPARE(list.savedOrderPath(key), dataDir() + u'/' + key);
        QVERIFY(list.savedOrderPath(QStringLiteral("a/b.zqs")).isEmpty());
        QVERIFY(list.savedOrderPath(QStringLiteral("..")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OrderList)
#include "tst_OrderList.moc"
