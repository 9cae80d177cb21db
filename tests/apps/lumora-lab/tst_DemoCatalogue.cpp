// The bundled demo catalogue as the build produced it: read back through
// lumora-lab, it must offer what the programs and the demo rely on.
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The macro must expand to a string literal, because the compiler joins it with "/demo".
QString demoDir()
{
    return QStringLiteral(LUMORA_BINARY_DIR "/demo");
}

// A failed run is only logged here. Output that is not a JSON object gives an empty object, so
// callers must test for that.
QJsonObject dumpJson(const QStringList& args)
{
    const TestSupport::LabResult result = TestSupport::runLab(args);
    if (result.exitCode != 0)
        qWarning("lumora-lab %s: %s", qPrintable(args.join(QLatin1Char(' '))), result.err.constData());
    return QJsonDocument::fromJson(result.out).object();
}

// Repeated names collapse into one, and an entry without a name adds an empty string.
QSet<QString> names(const QJsonArray& entries)
{
    QSet<QString> set;
    for (const QJsonValue& entry : entries)
        set.insert(entry[QLatin1String("name")].toString());
    return set;
}

// A rectangle of width, height, top, left in page units lies on the page.
bool insidePage(double width, double height, double top, double left, double pageWidth, double pageHeight)
{
    return width > 0 && height > 0 && top >= 0 && left >= 0 && left + width <= pageWidth
        && top + height <= pageHeight;
}

// Turns quoted-printable text back into bytes, so "=C3=A9" becomes the two UTF-8 bytes of "é".
QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray joined = text;
    // Soft line breaks go first. Left in place, their "=" would be taken for the start of a hex
    // pair.
    joined.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        // An "=" with fewer than two characters after it is copied unchanged. Two characters that
        // are not hex digits decode to a zero byte.
        if (joined[i] == '=' && i + 2 < joined.size()) {
            out.append(static_cast<char>(joined.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out.append(joined[i]);
        }
    }
    return out;
}

// The HTML part of an MHT archive, decoded.
QString htmlPart(const QByteArray& mht)
{
    // Finds the part's header, then the blank line that ends the header, then the next boundary
    // line. The three positions are checked together afterwards, and a missing one gives an empty
    // string.
    const qsizetype head = mht.indexOf("Content-Type: text/html");
    const qsizetype body = mht.indexOf("\r\n\r\n", head);
    const qsizetype end = mht.indexOf("\r\n--", body);
    if (head < 0 || body < 0 || end < 0)
        return {};
    // The 4 skips the two line ends of the blank line: with body at 100 and end at 150, 46 bytes
    // are taken from 104. The part is assumed to be quoted-printable and UTF-8.
    return QString::fromUtf8(decodeQuotedPrintable(mht.mid(body + 4, end - body - 4)));
}

// A missing key or undecodable data gives a null image, which the callers' checks reject.
QImage imageOf(const QJsonObject& design, const QString& key)
{
    return QImage::fromData(QByteArray::fromBase64(design[key].toString().toLatin1()));
}

// Enough distinct colours on a coarse grid to be a picture, not a flat fill.
bool isDrawn(const QImage& image)
{
    // Samples roughly 32 steps in each direction. A 400 x 300 image is read every 12 pixels across
    // and every 9 down, which makes 34 x 34 samples. The step is at least 1, so images under 32
    // pixels do not loop forever, and a null image yields no colours and fails.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += qMax(1, image.height() / 32))
        for (int x = 0; x < image.width(); x += qMax(1, image.width() / 32))
            colours.insert(image.pixel(x, y));
    return colours.size() >= 16;
}

}

class tst_DemoCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scalars();
    void photoSizes();
    void posterMedia();
    void albumTypes();
    void calendarTypes();
    void transfersAndTransports();
    void endpoints();
    void documents_data();
    void documents();
    void designImages_data();
    void designImages();

private:
    // Filled by initTestCase(), which Qt Test runs before the other tests, and only read after
    // that.
    QJsonObject m_catalogue;
};

void tst_DemoCatalogue::initTestCase()
{
    m_catalogue = dumpJson({QStringLiteral("pricelist"), QStringLiteral("dump"), demoDir() + QStringLiteral("/lumora.zq3"),
                            QStringLiteral("--designs"), demoDir()});
    // When this fails, Qt Test skips the remaining tests, so they need not check for an empty
    // catalogue.
    QVERIFY2(!m_catalogue.isEmpty(), "the demo catalogue is built with the default target");
}

void tst_DemoCatalogue::scalars()
{
    QCOMPARE(m_catalogue[QLatin1String("currency")].toString(), QStringLiteral("Ft"));
    QVERIFY(m_catalogue[QLatin1String("minimum_order_price")].toDouble() > 0);
    QCOMPARE(m_catalogue[QLatin1String("price_rounding")].toInt(), 1);
    // Compared as text, which matches date order as long as the value is written year first with
    // padded months and days.
    QVERIFY(m_catalogue[QLatin1String("expiry_date")].toString() >= QStringLiteral("2027-01-01"));
    QVERIFY(!m_catalogue[QLatin1String("fonts")].toArray().isEmpty());
}

void tst_DemoCatalogue::photoSizes()
{
    const QJsonArray sizes = m_catalogue[QLatin1String("photo_sizes")].toArray();
    QVERIFY(sizes.size() >= 6);
    const QSet<QString> present = names(sizes);
    // The name doubles as the failure message, so the log tells which size is missing.
    for (const char* name : {"9x13", "10x15", "13x18", "15x21", "20x30", "30x45"})
        QVERIFY2(present.contains(QLatin1String(name)), name);
    int withMinimum = 0;
    QString defaultName;
    for (const QJsonValue& size : sizes) {
        QVERIFY(size[QLatin1String("unit_price")].toDouble() > 0);
        QVERIFY(size[QLatin1String("width_mm")].toDouble() > 0 && size[QLatin1String("height_mm")].toDouble() > 0);
        // Strictly greater: equal limits would leave no range between acceptable and good.
        QVERIFY(size[QLatin1String("good_dpi")].toInt() > size[QLatin1String("acceptable_dpi")].toInt());
        // A quantity of 1 is no real minimum, so only larger values count. At least one size must
        // have one.
        if (size[QLatin1String("minimum_quantity")].toInt() > 1)
            ++withMinimum;
        // The default is stored as an id. If no size has that id, defaultName stays empty and the
        // comparison below fails.
        if (size[QLatin1String("id")].toInt() == m_catalogue[QLatin1String("default_photo_size_id")].toInt())
            defaultName = size[QLatin1String("name")].toString();
    }
    QVERIFY(withMinimum >= 1);
    QCOMPARE(defaultName, QStringLiteral("10x15"));
}

void tst_DemoCatalogue::posterMedia()
{
    const QJsonArray media = m_catalogue[QLatin1String("poster_media")].toArray();
    QCOMPARE(media.size(), 4);
    for (const QJsonValue& medium : media) {
        QVERIFY(medium[QLatin1String("price_per_square_metre")].toDouble() > 0);
        QVERIFY(medium[QLatin1String("minimum_charge")].toDouble() > 0);
        QVERIFY(medium[QLatin1String("max_short_side_cm")].toDouble() > 0);
        // With the check before it, this also proves that the long side is positive. Equal sides
        // are accepted.
        QVERIFY(medium[QLatin1String("max_short_side_cm")].toDouble() <= medium[QLatin1String("max_long_side_cm")].toDouble());
    }
}

void tst_DemoCatalogue::albumTypes()
{
    const QJsonArray types = m_catalogue[QLatin1String("album_types")].toArray();
    QCOMPARE(types.size(), 2);
    for (const QJsonValue& type : types) {
        const double pageWidth = type[QLatin1String("page_width")].toDouble();
        const double pageHeight = type[QLatin1String("page_height")].toDouble();
        QVERIFY(type[QLatin1String("minimum_pages")].toInt() >= 1);
        QVERIFY(type[QLatin1String("minimum_pages")].toInt() <= type[QLatin1String("maximum_pages")].toInt());
        QCOMPARE(type[QLatin1String("templates")].toArray().size(), 2);
        const QJsonArray layouts = type[QLatin1String("page_types")].toArray();
        QVERIFY(layouts.size() >= 3);
        // Kinds are collected over all layouts of the album type, whereas pictures are counted
        // afresh for each layout.
        QSet<int> kinds;
        for (const QJsonValue& layout : layouts) {
            int pictures = 0;
            for (const QJsonValue& object : layout[QLatin1String("objects")].toArray()) {
                const int kind = object[QLatin1String("kind")].toInt();
                kinds.insert(kind);
                // Kind 1 counts as a picture. Each layout needs at least one, and the type as a
                // whole must also use kind 2.
                pictures += kind == 1 ? 1 : 0;
                // The object and the page are measured in the same units. An object may touch the
                // page edge but not cross it, and the message names the layout at fault.
                QVERIFY2(insidePage(object[QLatin1String("width")].toDouble(), object[QLatin1String("height")].toDouble(),
                                    object[QLatin1String("top")].toDouble(), object[QLatin1String("left")].toDouble(),
                                    pageWidth, pageHeight),
                         qPrintable(layout[QLatin1String("name")].toString()));
            }
            QVERIFY(pictures >= 1);
        }
        QVERIFY(kinds.contains(1) && kinds.contains(2));
    }
}

void tst_DemoCatalogue::calendarTypes()
{
    const QStringList months = {QStringLiteral("Január"), QStringLiteral("Február"), QStringLiteral("Március"),
                                QStringLiteral("Április"), QStringLiteral("Május"), QStringLiteral("Június"),
                                QStringLiteral("Július"), QStringLiteral("Augusztus"), QStringLiteral("Szeptember"),
                                QStringLiteral("Október"), QStringLiteral("November"), QStringLiteral("December")};
    const QJsonArray types = m_catalogue[QLatin1String("calendar_types")].toArray();
    QCOMPARE(types.size(), 2);
    for (const QJsonValue& type : types) {
        QVERIFY(type[QLatin1String("price")].toDouble() > 0);
        QCOMPARE(type[QLatin1String("templates")].toArray().size(), 2);
        const double pageWidth = type[QLatin1String("page_width")].toDouble();
        const double pageHeight = type[QLatin1String("page_height")].toDouble();
        const QJsonArray pages = type[QLatin1String("pages")].toArray();
        // A cover and twelve months. QCOMPARE leaves the test on a mismatch, so the index i - 1
        // used below stays between 0 and 11.
        QCOMPARE(pages.size(), 13);
        QCOMPARE(pages[0][QLatin1String("name")].toString(), QStringLiteral("Borító"));
        for (int i = 0; i < pages.size(); ++i) {
            const QJsonValue page = pages[i];
            // The cover flag must be set on page 0 and on no other page.
            QCOMPARE(page[QLatin1String("cover")].toBool(), i == 0);
            // The cover shifts the months by one: page 1 is matched with months[0], "Január", and
            // page 12 with months[11], "December".
            if (i > 0)
                QCOMPARE(page[QLatin1String("name")].toString(), months[i - 1]);
            for (const QString& orientation : {QStringLiteral("landscape"), QStringLiteral("portrait")}) {
                // Builds keys such as "landscape_width" from the orientation and the short name. A
                // missing key reads as 0, which insidePage() rejects for a width or a height.
                const auto value = [&](const char* key) { return page[orientation + QLatin1Char('_') + QLatin1String(key)].toDouble(); };
                QVERIFY(insidePage(value("width"), value("height"), value("top"), value("left"), pageWidth, pageHeight));
            }
            // The picture area must really have the orientation its key promises, and a square
            // fails both checks.
            QVERIFY(page[QLatin1String("landscape_width")].toDouble() > page[QLatin1String("landscape_height")].toDouble());
            QVERIFY(page[QLatin1String("portrait_width")].toDouble() < page[QLatin1String("portrait_height")].toDouble());
        }
    }
}

void tst_DemoCatalogue::transfersAndTransports()
{
    const QJsonArray transfers = m_catalogue[QLatin1String("transfers")].toArray();
    QCOMPARE(transfers.size(), 3);
    QSet<int> transferIds;
    for (const QJsonValue& transfer : transfers) {
        // The ids are collected first, because the transports below refer to them.
        transferIds.insert(transfer[QLatin1String("id")].toInt());
        // The three limits may be equal but must not decrease.
        QVERIFY(transfer[QLatin1String("first_limit")].toDouble() <= transfer[QLatin1String("second_limit")].toDouble());
        QVERIFY(transfer[QLatin1String("second_limit")].toDouble() <= transfer[QLatin1String("third_limit")].toDouble());
    }
    const QJsonArray transports = m_catalogue[QLatin1String("transports")].toArray();
    QVERIFY(transports.size() >= 5);
    bool courier = false;
    bool everywhere = false;
    QSet<int> regions;
    for (const QJsonValue& transport : transports) {
        // Each transport must point to a transfer that exists in the catalogue, and the message
        // names the one that does not.
        QVERIFY2(transferIds.contains(transport[QLatin1String("transfer_id")].toInt()),
                 qPrintable(transport[QLatin1String("name")].toString()));
        const int region = transport[QLatin1String("map_region")].toInt();
        const bool needsAddress = transport[QLatin1String("needs_address")].toBool();
        // A transport that needs an address and has region -1 counts as a courier. Region -1 by
        // itself counts as available everywhere.
        courier = courier || (needsAddress && region == -1);
        everywhere = everywhere || region == -1;
        // Region -1 is left out, so the count below covers distinct regions on the map. Two
        // transports in the same region add one.
        if (region != -1)
            regions.insert(region);
    }
    QVERIFY(courier);
    QVERIFY(everywhere);
    QVERIFY(regions.size() >= 3);
}

void tst_DemoCatalogue::endpoints()
{
    QSet<QString> found;
    for (const QJsonValue& update : m_catalogue[QLatin1String("updates")].toArray()) {
        // The demo must stay on the local machine, so each endpoint has to name the loopback host.
        QCOMPARE(update[QLatin1String("host")].toString(), QStringLiteral("127.0.0.1"));
        QVERIFY(update[QLatin1String("remote_path")].toString().startsWith(QLatin1Char('/')));
        found.insert(update[QLatin1String("name")].toString());
    }
    // The sets must match exactly, so a missing or an extra name fails, while order and repeats do
    // not matter. The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(found, (QSet<QString>{QStringLiteral("upload"), QStringLiteral("pricelist"), QStringLiteral("help"),
                                   QStringLiteral("calendar"), QStringLiteral("album")}));
}

void tst_DemoCatalogue::documents_data()
{
    // The column name must equal the variable name that documents() fetches.
    QTest::addColumn<QString>("key");
    QTest::newRow("price list page") << QStringLiteral("price_list_document");
    QTest::newRow("information page") << QStringLiteral("info_document");
}

void tst_DemoCatalogue::documents()
{
    QFETCH(QString, key);
    const QByteArray mht = QByteArray::fromBase64(m_catalogue[key].toString().toLatin1());
    QVERIFY(mht.startsWith("MIME-Version: 1.0\r\n"));
    QVERIFY(mht.contains("multipart/related"));
    // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
    // would pass the comparison.
    for (const char byte : mht)
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, "an 8-bit byte in the archive");
    // In multiline mode "^" matches at each line start, so the header is found in each part, and
    // the capture holds the encoding without the spaces before it.
    const QRegularExpression encodings(QStringLiteral("^Content-Transfer-Encoding: *(\\S+)"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    int parts = 0;
    for (const QRegularExpressionMatch& match : encodings.globalMatch(QString::fromLatin1(mht))) {
        const QString encoding = match.captured(1).toLower();
        QVERIFY2(encoding == QLatin1String("quoted-printable") || encoding == QLatin1String("base64"),
                 qPrintable(encoding));
        ++parts;
    }
    // At least the page and one further part, such as an image.
    QVERIFY(parts >= 2);
    // Each part with an encoding must also carry a location, by which the page can refer to it.
    QCOMPARE(mht.count("Content-Location:"), parts);
    // The accented letter is not ASCII, so this match also proves that the quoted-printable and
    // UTF-8 decoding give the right text.
    QVERIFY(htmlPart(mht).contains(QStringLiteral("Lumora Fotólabor")));
}

void tst_DemoCatalogue::designImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("backgrounds");
    const QDir albums(demoDir() + QStringLiteral("/albums"));
    // Each design file becomes its own test row, named after the file. An album design has one
    // background, a calendar design four: cover and page, each in both orientations.
    for (const QString& name : albums.entryList({QStringLiteral("*.zqat")}))
        QTest::newRow(qPrintable(name)) << albums.filePath(name) << QStringList{QStringLiteral("background")};
    const QDir calendars(demoDir() + QStringLiteral("/calendars"));
    for (const QString& name : calendars.entryList({QStringLiteral("*.zqct")}))
        QTest::newRow(qPrintable(name)) << calendars.filePath(name)
                                        << QStringList{QStringLiteral("cover_landscape"), QStringLiteral("cover_portrait"),
                                                       QStringLiteral("page_landscape"), QStringLiteral("page_portrait")};
}

void tst_DemoCatalogue::designImages()
{
    QFETCH(QString, file);
    QFETCH(QStringList, backgrounds);
    const QJsonObject design = dumpJson({QStringLiteral("design"), QStringLiteral("dump"), file});
    QVERIFY(!design.isEmpty());
    const QImage preview = imageOf(design, QStringLiteral("preview"));
    QCOMPARE(preview.size(), QSize(400, 300));
    QVERIFY(isDrawn(preview));

    // A kind other than "album" is treated as a calendar, and this choice selects both the id key
    // and the catalogue list searched below.
    const bool album = design[QLatin1String("kind")].toString() == QLatin1String("album");
    const QString typeKey = album ? QStringLiteral("album_type_id") : QStringLiteral("calendar_type_id");
    QJsonObject type;
    // Links the design to its type by id. A design whose type is not in the catalogue leaves the
    // object empty and fails the next check.
    for (const QJsonValue& entry : m_catalogue[album ? QLatin1String("album_types") : QLatin1String("calendar_types")].toArray())
        if (entry[QLatin1String("id")].toInt() == design[typeKey].toInt())
            type = entry.toObject();
    QVERIFY(!type.isEmpty());
    const double pageAspect = type[QLatin1String("page_width")].toDouble() / type[QLatin1String("page_height")].toDouble();
    for (const QString& key : backgrounds) {
        const QImage background = imageOf(design, key);
        QVERIFY2(!background.isNull(), qPrintable(key));
        // The longer side must be exactly 1000 pixels, whichever way the page lies.
        QCOMPARE(qMax(background.width(), background.height()), 1000);
        // The tolerance absorbs rounding to whole pixels. A 300 x 200 page has the ratio 1.5, and
        // a 1000 x 667 background gives about 1.4993, well within 0.01.
        QVERIFY(qAbs(double(background.width()) / background.height() - pageAspect) < 0.01);
        QVERIFY(isDrawn(background));
    }
}

// QImage can decode and read pixels without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_DemoCatalogue)
#include "tst_DemoCatalogue.moc"
