/*
 * Checks the conversion between a price list, its JSON source and its binary form, together with
 * the date serials and design containers handled beside it. JSON is parsed and given to
 * PriceListJson::fromJson along with the folder that file references are relative to. The filled
 * list is then inspected directly, dumped with toJson, or composed to bytes by PriceListWriter,
 * and equal bytes are the strictest proof of a round trip. Refused input must raise a FormatError
 * whose text starts with the path of the offending field. A function ending in _data supplies the
 * rows that its namesake fetches.
 */
#include "TestSupport.h"
#include "catalogue/DesignJson.h"
#include "catalogue/PriceListJson.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/SerialDate.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <cstring>

namespace {
// Malformed text gives an empty object instead of an error, so a typo in a JSON literal shows up
// only as missing values in the test that uses it.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Covers nested lists, accented text that fits windows-1250, an embedded base64 document and a
// document given by file name. The unknown key inside "templates" must be tolerated, although
// unknown keys at the top level and in photo sizes are refused.
const char* const Source = R"({
  "reserved_real": 0.1, "minimum_order_price": 1500, "default_photo_size_id": 2,
  "currency": "Ft", "expiry_date": "2027-12-31T12:00:00", "price_rounding": 1,
  "photo_sizes": [{"id": 2, "name": "Fényes fotópapír 10x15", "unit_price": 45.3, "second_text": "ő ű"}],
  "poster_media": [{"id": 1, "name": "Vászon", "price_per_square_metre": 8750}],
  "album_types": [{"id": 1, "name": "Fotókönyv", "page_types": [{"id": 1, "name": "Egy kép",
      "objects": [{"kind": 1, "width": 280, "height": 200, "top": 10, "left": 10}]}],
      "templates": [{"ignored": true}]}],
  "calendar_types": [{"id": 1, "name": "Falinaptár", "price": 4900,
      "pages": [{"id": 1, "name": "Borító", "cover": true}, {"id": 2, "name": "Január"}]}],
  "transfers": [{"id": 1, "first_limit": 10000, "first_fee": 990}],
  "transports": [{"id": 61, "name": "Futár", "map_region": -1, "transfer_id": 1, "needs_address": true}],
  "updates": [{"id": 1, "name": "upload", "host": "127.0.0.1", "port": 2121, "password": "titok"}],
  "fonts": ["DejaVu Sans"],
  "price_list_document": "TUlNRQ==",
  "info_document_file": "pages/info.mht"
})";
}

class tst_PriceListJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsFromSourceAndDumpsBack()
    {
        QTemporaryDir dir;
        // The page must exist before fromJson runs, because "info_document_file" is resolved
        // against the folder passed with the source and read during that call.
        TestSupport::writeFile(dir.filePath(QStringLiteral("pages/info.mht")), "info page");
        PriceList list;
        PriceListJson::fromJson(parse(Source), dir.path(), list);
        QCOMPARE(list.findPhotoSize(2)->name, QStringLiteral("Fényes fotópapír 10x15"));
        // Children point back to the object that holds them, here the caller's own list. That is
        // why fromJson fills an existing list: the address has to stay the same afterwards.
        QCOMPARE(list.findPhotoSize(2)->owner, &list);
        // 46752 days after 1899-12-30 is 2027-12-31, and the half day is 12:00.
        QCOMPARE(list.expiryDate, 46752.5);
        QCOMPARE(list.albumTypes[0]->pageLayouts[0]->places[0]->pageLayout, list.albumTypes[0]->pageLayouts[0].get());
        QCOMPARE(list.calendarTypes[0]->pages[1]->owner, list.calendarTypes[0].get());
        QVERIFY(list.findTransport(61)->needsAddress);
        QCOMPARE(list.infoDocument, QByteArray("info page"));
        QCOMPARE(list.priceListDocument, QByteArray("MIME"));

        const QJsonObject dumped = PriceListJson::toJson(list, false);
        QCOMPARE(dumped.value(QStringLiteral("expiry_date")).toString(), QStringLiteral("2027-12-31T12:00:00"));
        QCOMPARE(dumped.value(QStringLiteral("expiry_date_serial")).toDouble(), 46752.5);
        // The dump carries the page's content as base64, not the file name it came from, so it can
        // be loaded again without the file.
        QCOMPARE(dumped.value(QStringLiteral("info_document")).toString(), QStringLiteral("aW5mbyBwYWdl"));
        PriceList again;
        PriceListJson::fromJson(dumped, dir.path(), again);
        QCOMPARE(PriceListJson::toJson(again, false), dumped);
        // Comparing two dumps would miss a field that toJson leaves out both times; the composed
        // bytes also show a value lost on the way through JSON.
        QCOMPARE(PriceListWriter::compose(again), PriceListWriter::compose(list));
    }

    void doublesKeepTheirBits_data()
    {
        // Rows hold raw bit patterns because comparing doubles cannot tell -0.0 from 0.0, and a
        // NaN is unequal even to itself.
        QTest::addColumn<quint64>("bits");
        QTest::newRow("negative zero") << Q_UINT64_C(0x8000000000000000);
        QTest::newRow("infinity") << Q_UINT64_C(0x7ff0000000000000);
        QTest::newRow("minus infinity") << Q_UINT64_C(0xfff0000000000000);
        // The quiet bit is clear, so this is a signalling NaN on common hardware; arithmetic on it
        // could change the pattern.
        QTest::newRow("NaN with payload") << Q_UINT64_C(0x7ff4000000000abc);
        QTest::newRow("smallest subnormal") << Q_UINT64_C(0x0000000000000001);
        // This is 0.30000000000000004, which needs 17 significant digits in decimal text; with
        // fewer it would come back as a neighbouring double.
        QTest::newRow("0.1 + 0.2") << Q_UINT64_C(0x3fd3333333333334);
    }

    void doublesKeepTheirBits()
    {
        QFETCH(quint64, bits);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        PriceList list;
        list.minimumOrderPrice = value;
        list.transfers.push_back(std::make_unique<FeeTable>());
        // The same value is placed in a nested record as well as at the top level, so both levels
        // of the conversion are exercised.
        list.transfers[0]->thirdFee = value;
        // Going through real JSON text matters: JSON has no number for NaN or infinity, so toJson
        // must carry these in another form for them to survive.
        const QJsonObject json = QJsonDocument::fromJson(
            QJsonDocument(PriceListJson::toJson(list, false)).toJson()).object();
        PriceList back;
        PriceListJson::fromJson(json, {}, back);
        QCOMPARE(PriceListWriter::compose(back), PriceListWriter::compose(list));
    }

    void badSource_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The message column holds only the beginning of the expected text. List positions in it
        // count from zero, as in photo_sizes[0].
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key") << QByteArray(R"({"currancy": "Ft"})") << QStringLiteral("currancy: unknown key");
        QTest::newRow("nested unknown key") << QByteArray(R"({"photo_sizes": [{"nam": "x"}]})")
                                            << QStringLiteral("photo_sizes[0].nam: unknown key");
        // 2147483648 is 2^31, one more than the largest 32-bit signed integer.
        QTest::newRow("not int32") << QByteArray(R"({"default_photo_size_id": 2147483648})")
                                   << QStringLiteral("default_photo_size_id: expected a 32-bit integer");
        QTest::newRow("fraction for int") << QByteArray(R"({"transfers": [{"id": 1.5}]})")
                                          << QStringLiteral("transfers[0].id: expected a 32-bit integer");
        QTest::newRow("text for number") << QByteArray(R"({"minimum_order_price": "1500"})")
                                         << QStringLiteral("minimum_order_price: expected a number");
        QTest::newRow("not windows-1250") << QByteArray(R"({"photo_sizes": [{"name": "\u4e2d"}]})")
                                          << QStringLiteral("photo_sizes[0].name: text has characters");
        // Binary text fields store their length in one byte, so 255 encoded bytes is the limit and
        // 256 is the first length refused.
        QTest::newRow("name of 256 bytes") << QByteArray(R"({"poster_media": [{"name": ")" + QByteArray(256, 'x') + R"("}]})")
                                           << QStringLiteral("poster_media[0].name: text longer than 255 bytes");
        QTest::newRow("bad base64") << QByteArray(R"({"info_document": "***"})") << QStringLiteral("info_document: invalid base64");
        // No file x exists in the test's folder, yet the complaint is about the two forms, so this
        // conflict has to be found before the file is read.
        QTest::newRow("both forms") << QByteArray(R"({"info_document": "", "info_document_file": "x"})")
                                    << QStringLiteral("info_document: give either");
        QTest::newRow("path leaves folder") << QByteArray(R"({"info_document_file": "../x.mht"})")
                                            << QStringLiteral("info_document_file: path leaves");
        QTest::newRow("absolute path") << QByteArray(R"({"info_document_file": "/etc/hostname"})")
                                       << QStringLiteral("info_document_file: expected a path relative");
        QTest::newRow("missing file") << QByteArray(R"({"info_document_file": "none.mht"})")
                                      << QStringLiteral("info_document_file: cannot read none.mht");
        QTest::newRow("bad date") << QByteArray(R"({"expiry_date": "31/12/2027"})") << QStringLiteral("expiry_date: expected an ISO date");
        QTest::newRow("list expected") << QByteArray(R"({"fonts": "DejaVu Sans"})") << QStringLiteral("fonts: expected a list");
        QTest::newRow("object expected") << QByteArray(R"({"updates": [1]})") << QStringLiteral("updates[0]: expected an object");
    }

    void badSource()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QTemporaryDir dir;
        PriceList list;
        try {
            PriceListJson::fromJson(QJsonDocument::fromJson(json).object(), dir.path(), list);
            // Reached only if nothing was thrown. QFAIL records the failure and returns, so it
            // does not end up in the handler below.
            QFAIL("accepted");
        } catch (const FormatError& e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith(message), e.what());
        }
    }

    void fileReferences_data()
    {
        QTest::addColumn<QString>("kind");
        // An empty message marks a row where the file must be read successfully.
        QTest::addColumn<QString>("message");
        QTest::newRow("link inside") << QStringLiteral("inner link") << QString();
        QTest::newRow("link leaving the folder") << QStringLiteral("outer link")
                                                 << QStringLiteral("info_document_file: path leaves");
        // Opening a fifo that has no writer blocks, so the file type has to be tested before
        // opening; otherwise this row would hang instead of failing.
        QTest::newRow("fifo") << QStringLiteral("fifo")
                              << QStringLiteral("info_document_file: cannot read page.mht: not a regular file");
    }

    // A `_file` is read only when its real path, links resolved, stays in
    // the source's folder, and only when it is a regular file.
    void fileReferences()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.mht"));
        if (kind == QStringLiteral("fifo")) {
            QVERIFY(mkfifo(QFile::encodeName(page).constData(), 0600) == 0);
        } else {
            // Both operands are lvalues, so the conditional picks one of the two folders by
            // reference; a QTemporaryDir cannot be copied.
            const QString target = (kind == QStringLiteral("outer link") ? outside : dir).filePath(QStringLiteral("real.mht"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("MIME");
            file.close();
            // The link stores an absolute target even in the accepted row, so what counts is where
            // the target lies and not how the link is written.
            QVERIFY(QFile::link(target, page));
        }
        PriceList list;
        try {
            PriceListJson::fromJson(QJsonDocument::fromJson(R"({"info_document_file": "page.mht"})").object(),
                                    dir.path(), list);
            QVERIFY2(message.isEmpty(), "accepted");
            QCOMPARE(list.infoDocument, QByteArray("MIME"));
        } catch (const FormatError& e) {
            QVERIFY2(!message.isEmpty() && QString::fromStdString(e.what()).startsWith(message), e.what());
        }
    }

    void designKindIsRequired()
    {
        // A design needs a "kind", an album does not accept "fit_mode", and bytes that are not a
        // usable container cannot be turned into JSON.
        QVERIFY_THROWS_EXCEPTION(FormatError, DesignJson::containerFromJson(parse(R"({"name": "x"})"), {}));
        QVERIFY_THROWS_EXCEPTION(FormatError, DesignJson::containerFromJson(parse(R"({"kind": "album", "fit_mode": 1})"), {}));
        QVERIFY_THROWS_EXCEPTION(FormatError, DesignJson::containerToJson("ZQXX30"));
    }

    void serialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QString>("iso");
        QTest::newRow("epoch") << 0.0 << QStringLiteral("1899-12-30T00:00:00");
        QTest::newRow("day one") << 1.0 << QStringLiteral("1899-12-31T00:00:00");
        QTest::newRow("end of 2027") << 46752.0 << QStringLiteral("2027-12-31T00:00:00");
        QTest::newRow("quarter past six") << 46752.2604166666642 << QStringLiteral("2027-12-31T06:15:00");
        // The part beyond .5 is about 0.0000057870 days, which times 86400 is half a second.
        // Milliseconds appear in the text only when they are not zero.
        QTest::newRow("milliseconds") << 45000.5000057870355 << QStringLiteral("2023-03-15T12:00:00.500");
        // Below zero the sign applies to the whole days only: -1 gives 1899-12-29, and .25 is
        // still counted forward to 06:00. Plain subtraction would give 18:00 on the 28th.
        QTest::newRow("before the epoch") << -1.25 << QStringLiteral("1899-12-29T06:00:00");
    }

    void serialDates()
    {
        QFETCH(double, serial);
        QFETCH(QString, iso);
        QCOMPARE(SerialDate::toIso(serial), iso);
        // 1e-8 of a day is about 0.86 ms, enough to absorb the rounding of the text to whole
        // milliseconds.
        QVERIFY(qAbs(SerialDate::fromIso(iso).value() - serial) < 1e-8);
    }

    void unrepresentableSerialsGiveNoDate()
    {
        QCOMPARE(SerialDate::toIso(qInf()), QString());
        // This serial is finite but far beyond any date, so a test for infinity alone would not be
        // enough. A date without a time, below, means midnight.
        QCOMPARE(SerialDate::toIso(1e300), QString());
        QCOMPARE(SerialDate::fromIso(QStringLiteral("2027-12-31")).value(), 46752.0);
        QVERIFY(!SerialDate::fromIso(QStringLiteral("tomorrow")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include follows because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_PriceListJson)
#include "tst_PriceListJson.moc"
