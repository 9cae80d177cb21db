/*
 * Drives the lab tool's pricelist and design commands, building zlib-packed files from JSON
 * sources and dumping them back to JSON, then checks the dumps, the inflated bytes and the error
 * messages. The tests share one temporary folder, and initTestCase must fill it first, because the
 * sources name a document and a preview image by relative path. buildAndDump takes the success
 * cases from source to file to dump, while the errors table calls the tool directly with arguments
 * that have to fail.
 */
#include "TestSupport.h"
#include "io/Zlib.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// One album type has pages and one has none, and there is a calendar type too, so pruning by
// designs has something to keep and something to drop. The letters ő and ű exist in windows-1250
// but not in Latin-1, so a build that mixed up the two would lose them.
const QByteArray PriceListSource = R"({
  "minimum_order_price": 1500, "default_photo_size_id": 2, "currency": "Ft",
  "expiry_date": "2027-12-31T00:00:00", "price_rounding": 1,
  "photo_sizes": [{"id": 2, "name": "Fényes fotópapír 10x15", "unit_price": 45.3, "width_mm": 102, "height_mm": 152}],
  "album_types": [{"id": 1, "name": "Fotókönyv őű", "page_types": [{"id": 1, "name": "Egy kép",
      "objects": [{"kind": 1, "width": 280, "height": 200, "top": 10, "left": 10}]}]},
                  {"id": 2, "name": "Nincs terve"}],
  "calendar_types": [{"id": 1, "name": "Falinaptár", "pages": [{"id": 1, "name": "Borító", "cover": true}]}],
  "transports": [{"id": 61, "name": "Futár", "map_region": -1, "needs_address": true}],
  "updates": [{"id": 1, "name": "upload", "host": "127.0.0.1", "port": 2121}],
  "fonts": ["DejaVu Sans"],
  "info_document_file": "pages/info.mht"
})";

// album_type_id 1 ties this design to the first album type of PriceListSource. The preview comes
// from a file and the background is inline, so one design covers both ways of giving bytes.
const QByteArray AlbumSource = R"({"kind": "album", "album_type_id": 1, "id": 3, "name": "Esküvő",
  "picture_position": 5, "default_font_size": 12, "text1": "első",
  "preview_file": "img/preview.png", "background": "YmFja2dyb3VuZA=="})";

const QByteArray CalendarSource = R"({"kind": "calendar", "calendar_type_id": 1, "id": 4, "name": "Őszi",
  "fit_mode": 1, "preview": "cA==", "cover_landscape_file": "img/preview.png", "cover_portrait": "",
  "page_landscape": "bA==", "page_portrait": "cA=="})";

QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// Comparing inflated content keeps the tests independent of how the data was compressed. A stream
// that cannot be inflated reads as empty, so a search for text in it fails.
QByteArray inflated(const QString& path)
{
    return Zlib::inflate(TestSupport::readFile(path)).value_or(QByteArray());
}

// build SRC -o OUT, then dump OUT; returns the dump.
QByteArray buildAndDump(const QString& group, const QString& source, const QString& output)
{
    const auto built = TestSupport::runLab({ group, QStringLiteral("build"), source, QStringLiteral("-o"), output });
    // QVERIFY2 leaves its function with a plain return, which does not compile in one that returns
    // QByteArray. The lambda gives it a void function to leave, so a failure is recorded but the
    // helper carries on to the dump.
    [&] { QVERIFY2(built.exitCode == 0, built.err.constData()); }();
    const auto dumped = TestSupport::runLab({ group, QStringLiteral("dump"), output });
    [&] { QVERIFY2(dumped.exitCode == 0, dumped.err.constData()); }();
    return dumped.out;
}
}

class tst_LabCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("pages/info.mht")), "MIME-Version: 1.0\r\n");
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("img/preview.png")), "\x89PNG preview");
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("price list") << QStringLiteral("pricelist") << PriceListSource;
        QTest::newRow("album design") << QStringLiteral("design") << AlbumSource;
        QTest::newRow("calendar design") << QStringLiteral("design") << CalendarSource;
    }

    // dump(build(x)) == x and build(dump(f)) has the bytes of f.
    void roundTrips()
    {
        QFETCH(QString, group);
        QFETCH(QByteArray, source);
        const QString src = m_dir.filePath(QStringLiteral("source.json"));
        TestSupport::writeFile(src, source);
        const QByteArray first = buildAndDump(group, src, m_dir.filePath(QStringLiteral("first.bin")));
        // The dump is stored in a subfolder, where pages/ and img/ are not beside it. The second
        // build therefore has to work from the bytes that the dump carries, not from the relative
        // paths of the first source.
        const QString dumpPath = m_dir.filePath(QStringLiteral("dump/first.json"));
        TestSupport::writeFile(dumpPath, first);
        const QByteArray second = buildAndDump(group, dumpPath, m_dir.filePath(QStringLiteral("second.bin")));
        // Compared as parsed objects, so white space and key order do not matter. The price list
        // dump also holds derived keys such as expiry_date_serial, which the second build has to
        // accept.
        QCOMPARE(json(second), json(first));
        QCOMPARE(inflated(m_dir.filePath(QStringLiteral("second.bin"))),
                 inflated(m_dir.filePath(QStringLiteral("first.bin"))));
    }

    void priceListDumpShowsTheSource()
    {
        const QString src = m_dir.filePath(QStringLiteral("pricelist.json"));
        TestSupport::writeFile(src, PriceListSource);
        const QJsonObject dump = json(buildAndDump(QStringLiteral("pricelist"), src, m_dir.filePath(QStringLiteral("lumora.zq3"))));
        QCOMPARE(dump[QStringLiteral("currency")].toString(), QStringLiteral("Ft"));
        // The serial counts days from 1899-12-30: 2000-01-01 is 36526, the 10227 days to
        // 2028-01-01 give 46753, and one day back is 46752.
        QCOMPARE(dump[QStringLiteral("expiry_date_serial")].toDouble(), 46752.0);
        QCOMPARE(dump[QStringLiteral("photo_sizes")][0][QStringLiteral("name")].toString(), QStringLiteral("Fényes fotópapír 10x15"));
        QCOMPARE(dump[QStringLiteral("photo_sizes")][0][QStringLiteral("unit_price")].toDouble(), 45.3);
        QCOMPARE(dump[QStringLiteral("album_types")][0][QStringLiteral("name")].toString(), QStringLiteral("Fotókönyv őű"));
        QCOMPARE(dump[QStringLiteral("info_document")].toString(), QString::fromLatin1(QByteArray("MIME-Version: 1.0\r\n").toBase64()));
        // The name check above proves that entry 0 exists, so the missing key means that templates
        // are left out when --designs is not given.
        QVERIFY(!dump[QStringLiteral("album_types")][0].toObject().contains(QStringLiteral("templates")));
        // The name really is windows-1250 in the file.
        QVERIFY(inflated(m_dir.filePath(QStringLiteral("lumora.zq3"))).contains("F\xe9nyes fot\xf3pap\xedr 10x15"));
    }

    void dumpWithDesignsPrunesTypesWithout()
    {
        const QString src = m_dir.filePath(QStringLiteral("pricelist.json"));
        TestSupport::writeFile(src, PriceListSource);
        // Neither this folder nor its albums subfolder is made here, so the two builds have to
        // create the missing parents of their output paths.
        const QString designs = m_dir.filePath(QStringLiteral("app"));
        const QString album = m_dir.filePath(QStringLiteral("album.json"));
        TestSupport::writeFile(album, AlbumSource);
        QCOMPARE(TestSupport::runLab({ QStringLiteral("pricelist"), QStringLiteral("build"), src, QStringLiteral("-o"),
                                       designs + QStringLiteral("/lumora.zq3") }).exitCode, 0);
        QCOMPARE(TestSupport::runLab({ QStringLiteral("design"), QStringLiteral("build"), album, QStringLiteral("-o"),
                                       designs + QStringLiteral("/albums/esku.zqat") }).exitCode, 0);

        const auto result = TestSupport::runLab({ QStringLiteral("pricelist"), QStringLiteral("dump"),
                                                  designs + QStringLiteral("/lumora.zq3"), QStringLiteral("--designs"), designs });
        QCOMPARE(result.exitCode, 0);
        const QJsonObject dump = json(result.out);
        const QJsonArray albums = dump[QStringLiteral("album_types")].toArray();
        // Type 1 stays because the built design names it in album_type_id, and type 2 goes because
        // no design does. The calendar type goes for the same reason, which leaves an empty list
        // below.
        QCOMPARE(albums.size(), 1);
        QCOMPARE(albums[0][QStringLiteral("id")].toInt(), 1);
        const QJsonObject design = albums[0][QStringLiteral("templates")][0].toObject();
        QCOMPARE(design[QStringLiteral("name")].toString(), QStringLiteral("Esküvő"));
        QVERIFY(!design.contains(QStringLiteral("preview")));
        QVERIFY(dump[QStringLiteral("calendar_types")].toArray().isEmpty());
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("message");
        // These are just paths at this point. errors() writes bad.json and out.bin before each
        // row, and missing.zq3 is never created.
        const QString src = m_dir.filePath(QStringLiteral("bad.json"));
        const QString out = m_dir.filePath(QStringLiteral("out.bin"));
        const QString missing = m_dir.filePath(QStringLiteral("missing.zq3"));
        QTest::newRow("missing price list") << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), missing }
                                            << QByteArray() << QStringLiteral("missing.zq3: no such file");
        QTest::newRow("source as price list") << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), src }
                                              << QByteArray("{}") << QStringLiteral("bad.json: not a complete zlib stream");
        // Only regular files are read: a device, a FIFO or a folder is
        // refused at once, before a byte is read.
        const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 || QFileInfo(fifo).exists());
        // Reading /dev/zero would never end, and opening a FIFO for reading blocks until a writer
        // comes, so without the check the tool would hang instead of failing. Two paths by three
        // commands make six rows.
        for (const QString& device : { QStringLiteral("/dev/zero"), fifo }) {
            for (const char* command : { "pricelist", "design", "order" })
                QTest::newRow(qPrintable(QStringLiteral("%1 dump %2").arg(QLatin1String(command), device)))
                    << QStringList { QLatin1String(command), QStringLiteral("dump"), device } << QByteArray()
                    << device + QStringLiteral(": not a regular file");
        }
        QTest::newRow("folder as price list") << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), m_dir.path() }
                                              << QByteArray() << m_dir.path() + QStringLiteral(": not a regular file");
        // The source is {}, which an earlier row shows is no price list either, so the tool must
        // report the folder even when both arguments are bad.
        QTest::newRow("designs folder missing")
            << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), src, QStringLiteral("--designs"), missing }
            << QByteArray("{}") << QStringLiteral("not a folder");
        QTest::newRow("price list as design") << QStringList { QStringLiteral("design"), QStringLiteral("dump"), out }
                                              << QByteArray() << QStringLiteral("not an album or calendar design");
        QTest::newRow("invalid json") << QStringList { QStringLiteral("pricelist"), QStringLiteral("build"), src, QStringLiteral("-o"), out }
                                      << QByteArray("{\"currency\": ") << QStringLiteral("bad.json:");
        QTest::newRow("json array") << QStringList { QStringLiteral("design"), QStringLiteral("build"), src, QStringLiteral("-o"), out }
                                    << QByteArray("[]") << QStringLiteral("expected a JSON object");
        QTest::newRow("text not windows-1250")
            << QStringList { QStringLiteral("design"), QStringLiteral("build"), src, QStringLiteral("-o"), out }
            << QByteArray(R"({"kind": "album", "name": "\u2192"})") << QStringLiteral("name: text has characters");
        QTest::newRow("no output") << QStringList { QStringLiteral("pricelist"), QStringLiteral("build"), src }
                                   << QByteArray("{}") << QStringLiteral("missing -o FILE");
        QTest::newRow("unknown action") << QStringList { QStringLiteral("design"), QStringLiteral("check"), src }
                                        << QByteArray("{}") << QStringLiteral("unknown command \"check\"");
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("bad.json")), source);
        // Inflates without trouble, so the row that dumps it as a design must be refused for its
        // content. Writing it anew each time keeps rows independent of what an earlier build left
        // there.
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("out.bin")), Zlib::deflate("ZQ30\0\0"));
        const auto result = TestSupport::runLab(args);
        QVERIFY(result.exitCode != 0);
        QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
        QVERIFY(result.out.isEmpty());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_LabCatalogue)
#include "tst_LabCatalogue.moc"
