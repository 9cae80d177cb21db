/*
 * Feeds saved web pages to the MHTML normaliser and checks the bytes that come out. Well-formed
 * archives are built in many charsets, transfer encodings and line endings, normalised, and taken
 * apart again by a small decoder in the test, so that text and picture can be compared with what
 * went in. Damaged input must be refused with a message. The output has to be a fixed point:
 * normalising it once more changes nothing, which also holds for the notice page the normaliser
 * makes itself.
 */
#include "SavedWebPage.h"

#include "io/MhtmlNormalizer.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

const QByteArray Boundary = SavedWebPage::boundary();

// The decoded body of the part whose headers hold `location`, read as the
// engine reads the normalised form: CR LF lines, soft breaks "=" CR LF.
QByteArray partBody(const QByteArray& normalized, const QByteArray& location, QByteArray* encoding)
{
    // Each search starts where the one before ended, so a missing header or delimiter shows up as
    // -1 and is caught by the single check after the three searches.
    const qsizetype headers = normalized.indexOf("Content-Location: " + location);
    const qsizetype headerEnd = normalized.indexOf("\r\n\r\n", headers);
    const qsizetype next = normalized.indexOf("\r\n--" + Boundary, headerEnd);
    if (headers < 0 || headerEnd < 0 || next < 0)
        return "(part not found)";
    // Content-Location need not be the first header of its part, so the search goes back to the
    // delimiter line to take in the headers above it.
    const qsizetype partStart = normalized.lastIndexOf("--" + Boundary + "\r\n", headers);
    // The two extra bytes keep the CR LF of the last header line, without which the comparisons
    // below would miss an encoding header standing last.
    const QByteArray head = normalized.mid(partStart, headerEnd + 2 - partStart);
    // The body starts after the four bytes of the blank line and ends before the CR LF in front of
    // the next delimiter, which belongs to the delimiter.
    const QByteArray body = normalized.mid(headerEnd + 4, next - headerEnd - 4);
    if (head.contains("Content-Transfer-Encoding: base64\r\n")) {
        *encoding = "base64";
        return QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
    }
    *encoding = head.contains("Content-Transfer-Encoding: quoted-printable\r\n") ? "quoted-printable" : "?";
    QByteArray decoded;
    for (qsizetype at = 0; at < body.size(); ++at) {
        if (body[at] != '=') {
            decoded += body[at];
        } else if (body.mid(at + 1, 2) == "\r\n") {
            // Skips the CR LF of a soft break. The loop's own step passes the "=", so nothing is
            // added to the result.
            at += 2;
        } else {
            // Two hex digits make one byte: "=F5" gives 0xF5. The bytes stay in the charset of the
            // part and are turned into text by the caller.
            decoded += char(body.mid(at + 1, 2).toInt(nullptr, 16));
            at += 2;
        }
    }
    return decoded;
}

}

class tst_MhtmlNormalizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textPartsComeOutQuotedPrintableWithTheirCharset_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QString>("text");
        // ISO-8859-2 has no en dash.
        const QString withDash = QStringLiteral("őszi űrlap – Árvíztűrő tükörfúrógép");
        const QString withoutDash = QStringLiteral("őszi űrlap, Árvíztűrő tükörfúrógép");
        // Three charsets, three encodings and two line endings give 18 rows; the two rows after
        // the loops cover labels that the loops leave out.
        for (const QByteArray charset : { "windows-1250", "ISO-8859-2", "utf-8" }) {
            for (const QByteArray encoding : { "8bit", "quoted-printable", "base64" }) {
                for (const QByteArray lineEnd : { "\r\n", "\n" }) {
                    const QByteArray name = charset + ", " + encoding + (lineEnd == "\n" ? ", LF" : ", CR LF");
                    QTest::newRow(name.constData()) << charset << encoding << lineEnd
                                                    << (charset == "ISO-8859-2" ? withoutDash : withDash);
                }
            }
        }
        QTest::newRow("windows-1250, binary, CR LF") << QByteArray("windows-1250") << QByteArray("binary")
                                                     << QByteArray("\r\n") << withDash;
        // The label promises 7-bit data although the accented letters take bytes above 0x7F. The
        // text must still come through whole.
        QTest::newRow("windows-1250, 7bit mislabelled, LF") << QByteArray("windows-1250") << QByteArray("7bit")
                                                            << QByteArray("\n") << withDash;
    }

    void textPartsComeOutQuotedPrintableWithTheirCharset()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, lineEnd);
        QFETCH(QString, text);
        // A long line and a line that starts with dashes.
        const QString html = QStringLiteral("<html><head><title>Őszi ajánlat</title></head><body>\n<p>%1</p>\n"
                                            "<p>%2</p>\n-- = 100%\n</body></html>\n")
                                 .arg(text, QString(text + QLatin1Char(' ')).repeated(6));
        QString error;
        const auto normalized = MhtmlNormalizer::normalize(SavedWebPage::archive(html, charset, encoding, lineEnd), &error);
        QVERIFY2(normalized, qPrintable(error));

        // Equal counts mean that no line feed stands without a carriage return, even when the
        // saved page used bare line feeds.
        QCOMPARE(normalized->count('\n'), normalized->count("\r\n"));
        // Splitting at the line feed leaves the carriage return on the line, so 77 allows 76
        // characters of content.
        for (const QByteArray& line : normalized->split('\n'))
            QVERIFY2(line.size() <= 77, line.constData());
        QVERIFY(normalized->contains("Content-Type: text/html; charset=\"" + charset + "\"\r\n"));
        QVERIFY(normalized->contains("\tboundary=\"" + Boundary + "\"\r\n"));

        QByteArray partEncoding;
        const QByteArray htmlBytes = partBody(*normalized, "http://lab.example/info.html", &partEncoding);
        QCOMPARE(partEncoding, QByteArray("quoted-printable"));
        QStringDecoder decoder(charset.constData());
        QString shown = decoder.decode(htmlBytes);
        // Line ends are brought back to LF because the source text uses LF, and trimming ignores
        // differences in the white space at either end.
        QCOMPARE(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), html.trimmed());

        QCOMPARE(partBody(*normalized, "http://lab.example/logo.png", &partEncoding), SavedWebPage::pictureBytes());
        QCOMPARE(partEncoding, QByteArray("base64"));
        // The normalised form is a fixed point.
        QCOMPARE(MhtmlNormalizer::normalize(*normalized).value_or("(refused)"), *normalized);
    }

    void binaryPicturePartKeepsEveryByte()
    {
        const QByteArray e = "\r\n";
        // The picture part is stored as raw bytes, so its end can be found by the delimiter alone
        // and line ends inside the picture must not be altered.
        const QByteArray saved = "Content-Type: multipart/related; boundary=\"b\"" + e + e
                                 + "--b" + e + "Content-Type: text/html" + e + e + "<p>x</p>" + e
                                 + "--b" + e + "Content-Type: image/png" + e + "Content-Transfer-Encoding: binary"
                                 + e + "Content-Location: http://lab.example/logo.png" + e + e
                                 + SavedWebPage::pictureBytes() + e + "--b--" + e;
        const auto normalized = MhtmlNormalizer::normalize(saved);
        QVERIFY(normalized);
        // The encoding header now closes the header block, although it stood before
        // Content-Location in the input. A base64 line of 76 characters carries 57 bytes.
        QVERIFY(normalized->contains("Content-Transfer-Encoding: base64\r\n\r\n"
                                     + SavedWebPage::pictureBytes().toBase64().left(76) + "\r\n"));
        const qsizetype body = normalized->indexOf("\r\n\r\n", normalized->indexOf("logo.png")) + 4;
        const QByteArray encoded = normalized->mid(body, normalized->indexOf("\r\n--b--") - body);
        QCOMPARE(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), SavedWebPage::pictureBytes());
    }

    void singlePartArchive()
    {
        QStringEncoder encoder("windows-1250");
        const QByteArray saved = "Content-Type: text/html; charset=windows-1250\nContent-Transfer-Encoding: 8bit\n\n"
                                 + encoder.encode(QStringLiteral("<p>őszi – űrlap</p>\n"));
        const auto normalized = MhtmlNormalizer::normalize(saved);
        QVERIFY(normalized);
        // The text stays in windows-1250 and only its transfer encoding changes: ő is F5, the en
        // dash 96 and ű FB. The bare line feeds of the input become CR LF, in the headers as well.
        QCOMPARE(*normalized, QByteArray("Content-Type: text/html; charset=windows-1250\r\n"
                                         "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                         "<p>=F5szi =96 =FBrlap</p>\r\n"));
    }

    void damagedArchivesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("saved");
        const QByteArray html = "--b\r\nContent-Type: text/html\r\n\r\n<p>x</p>\r\n";
        QTest::newRow("empty") << QByteArray();
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end.
        QTest::newRow("no header block") << QByteArray("\x89PNG\r\x1a\x00\xff garbage", 14);
        QTest::newRow("headers cut short") << QByteArray("MIME-Version: 1.0\r\nContent-Type: multipart/rel");
        QTest::newRow("no boundary") << "Content-Type: multipart/related\r\n\r\n" + html + "--b--\r\n";
        QTest::newRow("boundary never found") << "Content-Type: multipart/related; boundary=zz\r\n\r\n" + html + "--b--\r\n";
        QTest::newRow("cut before the closing delimiter") << "Content-Type: multipart/related; boundary=b\r\n\r\n" + html;
        // The closing delimiter is there, but no part comes before it.
        QTest::newRow("no part") << QByteArray("Content-Type: multipart/related; boundary=b\r\n\r\n--b--\r\n");
    }

    void damagedArchivesAreRefused()
    {
        QFETCH(QByteArray, saved);
        QString error;
        QVERIFY(!MhtmlNormalizer::normalize(saved, &error));
        QVERIFY(!error.isEmpty());
    }

    void noticeIsAnArchiveOfItsOwn()
    {
        const QByteArray notice = MhtmlNormalizer::noticeArchive(QStringLiteral("A <b>hibás</b> oldal – info.mht"));
        QCOMPARE(MhtmlNormalizer::normalize(notice).value_or("(refused)"), notice);
        // Soft breaks are removed first, as one could fall inside the expected text. The markup in
        // the title must arrive escaped, and á as C3 A1 shows that the notice is written in UTF-8.
        QVERIFY(QByteArray(notice).replace("=\r\n", "").contains("A &lt;b&gt;hib=C3=A1s&lt;/b&gt; oldal =E2=80=93 info.mht"));
    }
};

QTEST_GUILESS_MAIN(tst_MhtmlNormalizer)
#include "tst_MhtmlNormalizer.moc"
