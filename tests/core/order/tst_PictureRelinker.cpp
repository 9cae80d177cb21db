/*
 * Checks that pictures which moved since an order was saved are found again and their paths in the
 * order data replaced. While the originals exist, their facts are written to a file that belongs
 * to the saved order; later a relinker made for that order searches a folder for the missing
 * paths, and relink() puts the matches into the data. With facts, the candidates of the right name
 * are judged by size; without them a name has to be unique. A doubtful match leaves the path as it
 * was.
 */
#include "ModelFixture.h"
#include "order/Order.h"
#include "order/PictureRelinker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

// Finding moved pictures of a saved order by name, byte size and pixel
// size, on real files.
class tst_PictureRelinker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<bool>("withFacts");
        QTest::addColumn<QStringList>("candidates"); // "sub/name:WxH", a trailing "+" adds a byte
        QTest::addColumn<QString>("expected");
        QTest::newRow("same name and size, other letter case")
            << true << QStringList {QStringLiteral("DCIM/KEP.JPG:600x400")} << QStringLiteral("DCIM/KEP.JPG");
        // The two copies are equally good, so either would do; the one in a/ is expected although
        // b/ is written first, which makes the choice independent of the order of creation.
        QTest::newRow("copies: the first")
            << true << QStringList {QStringLiteral("b/kep.jpg:600x400"), QStringLiteral("a/kep.jpg:600x400")}
            << QStringLiteral("a/kep.jpg");
        // The added byte changes the byte size, so name and pixel size have to be enough as long
        // as one such file exists.
        QTest::newRow("re-saved, same pixels")
            << true << QStringList {QStringLiteral("x/kep.jpg:600x400+")} << QStringLiteral("x/kep.jpg");
        QTest::newRow("other pixels")
            << true << QStringList {QStringLiteral("x/kep.jpg:300x200")} << QString();
        // One and two extra bytes: neither file has the original's byte size, both have its
        // pixels, and nothing decides between them.
        QTest::newRow("two re-saved: not guessed")
            << true << QStringList {QStringLiteral("x/kep.jpg:600x400+"), QStringLiteral("y/kep.jpg:600x400++")}
            << QString();
        QTest::newRow("other name") << true << QStringList {QStringLiteral("x/masik.jpg:600x400")} << QString();
        // The pixels differ from the original's, but without facts nobody can tell, and a single
        // file of the name is accepted.
        QTest::newRow("no facts, one of the name")
            << false << QStringList {QStringLiteral("x/kep.jpg:400x600")} << QStringLiteral("x/kep.jpg");
        QTest::newRow("no facts, two of the name")
            << false << QStringList {QStringLiteral("x/kep.jpg:600x400"), QStringLiteral("y/kep.jpg:600x400")}
            << QString();
    }

    void matches()
    {
        QFETCH(bool, withFacts);
        QFETCH(QStringList, candidates);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("old"))));
        const QString original = writePicture(dir.filePath(QStringLiteral("old/kep.jpg")), QSize(600, 400));
        QVERIFY(!original.isEmpty());
        const QString saved = dir.filePath(QStringLiteral("order.zqs"));
        if (withFacts) {
            Order order;
            addPhotoSize(order.priceList(), 3, 100);
            // The 3 is the id of the size added just above; the photo refers to the size by that
            // number.
            QVERIFY(order.addPhotoById(original, 3, 0, 1, true, false));
            // The facts describe the original, so they have to be written before it is deleted
            // further down.
            QVERIFY(PictureRelinker::writeFacts(order, saved));
        }
        const QString found = dir.filePath(QStringLiteral("found"));
        for (QString candidate : candidates) {
            // Counts the plus signs by the length lost when they are removed:
            // "x/kep.jpg:600x400++" gives 2. They are then stripped so that the height parses as a
            // number.
            const int extra = int(candidate.size() - QString(candidate).remove(u'+').size());
            candidate.remove(u'+');
            const QStringList parts = candidate.split(u':');
            const QStringList size = parts[1].split(u'x');
            const QString path = found + u'/' + parts[0];
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(!writePicture(path, QSize(size[0].toInt(), size[1].toInt())).isEmpty());
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            // Bytes after the end of a JPEG leave the picture readable with the same pixel size
            // and change just the byte size.
            file.write(QByteArray(extra, '\0'));
        }
        QFile::remove(original);
        OrderData data;
        data.photos << OrderData::Photo {original, 3, 0, false, false, 1};
        const QStringList missing = PictureRelinker::missingPaths(data);
        // The path has to be listed as missing before the search, which looks for the paths it is
        // given.
        QCOMPARE(missing, QStringList {original});
        PictureRelinker relinker(saved);
        relinker.search(found, missing);
        relinker.relink(data);
        // An empty expectation means that no match was taken, so the data must still hold the old
        // path.
        QCOMPARE(data.photos.front().path, expected.isEmpty() ? original : found + u'/' + expected);
    }

    void damagedFactsFileIsIgnored()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("order.zqs"));
        QFile facts(PictureRelinker::factsPath(saved));
        QVERIFY(facts.open(QIODevice::WriteOnly));
        // Broken JSON has to act like no facts at all: the single file of the right name is still
        // found.
        facts.write("{not json");
        facts.close();
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
        const QString picture = writePicture(dir.filePath(QStringLiteral("x/kep.jpg")), QSize(60, 40));
        PictureRelinker relinker(saved);
        relinker.search(dir.path(), {QStringLiteral("/gone/kep.jpg")});
        QCOMPARE(relinker.found().value(QStringLiteral("/gone/kep.jpg")), picture);
    }

    void stoppedSearchFindsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
        QVERIFY(!writePicture(dir.filePath(QStringLiteral("x/kep.jpg")), QSize(60, 40)).isEmpty());
        PictureRelinker relinker(dir.filePath(QStringLiteral("order.zqs")));
        // The flag is set before the search starts, so the file that would match is not reported,
        // and the false result tells a stopped search from one that found nothing.
        const std::atomic_bool stop = true;
        QVERIFY(!relinker.search(dir.path(), {QStringLiteral("/gone/kep.jpg")}, &stop));
        QVERIFY(relinker.found().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PictureRelinker)
#include "tst_PictureRelinker.moc"
