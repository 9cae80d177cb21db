/*
 * Puts together a two-part MHTML file in memory. archive() turns the page into bytes of the
 * charset, lets encodedBody() apply the transfer encoding to each part and sets boundary() between
 * them. The same charset and encoding go into the headers, so what a part declares matches its
 * bytes.
 */
#include "SavedWebPage.h"

#include <QStringEncoder>

namespace {

// The last line may be shorter and still gets its line end. The 256 picture bytes make 344 base64
// characters: four lines of 76 and one of 40.
QByteArray inLines(const QByteArray& encoded, const QByteArray& lineEnd, qsizetype width)
{
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += width)
        out += encoded.mid(at, width) + lineEnd;
    return out;
}

QByteArray quotedPrintable(const QByteArray& text, const QByteArray& lineEnd)
{
    QByteArray out;
    qsizetype lineLength = 0;
    for (const char c : text) {
        if (c == '\n') {
            out += lineEnd;
            lineLength = 0;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Through unsigned char, since a plain char may be negative above 127. Escaped values
        // start at 0x3D, so the hex form has two digits without padding; "é" in UTF-8 becomes
        // "=C3=A9".
        const QByteArray piece = (byte > 126 || c == '=') ? "=" + QByteArray::number(byte, 16).toUpper() : QByteArray(1, c);
        // Breaks before a piece that would pass 60, so an escape is never split: at 59 characters
        // a three-character piece moves to the next line.
        if (lineLength + piece.size() > 60) {
            out += "=" + lineEnd;
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

QByteArray encodedBody(const QByteArray& bytes, const QByteArray& encoding, const QByteArray& lineEnd)
{
    if (encoding == "base64")
        return inLines(bytes.toBase64(), lineEnd, 76);
    if (encoding == "quoted-printable")
        return quotedPrintable(bytes, lineEnd);
    // Expects bare "\n" in the text; a "\r\n" would get a second carriage return when lineEnd is
    // "\r\n".
    QByteArray raw = bytes;
    return raw.replace("\n", lineEnd) + lineEnd;
}

}

namespace SavedWebPage {

QByteArray pictureBytes()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    return bytes;
}

QByteArray boundary()
{
    return "----=_NextPart_000_0001";
}

QByteArray archive(const QString& html, const QByteArray& charset, const QByteArray& encoding,
                   const QByteArray& lineEnd, const QByteArray& location)
{
    QStringEncoder encoder(charset.constData());
    const QByteArray htmlBytes = encoder.encode(html);
    const QByteArray& e = lineEnd;
    // A doubled line end closes each header block. The last boundary carries a trailing "--",
    // which marks the end of the archive.
    return "From: <Saved by a browser>" + e + "MIME-Version: 1.0" + e
           + "Content-Type: multipart/related;" + e + "\ttype=\"text/html\";" + e
           + "\tboundary=\"" + boundary() + "\"" + e + e
           + "This is a multi-part message in MIME format." + e + e
           + "--" + boundary() + e
           + "Content-Type: text/html; charset=\"" + charset + "\"" + e
           + "Content-Transfer-Encoding: " + encoding + e
           + "Content-Location: " + location + "info.html" + e + e
           + encodedBody(htmlBytes, encoding, lineEnd) + e
           + "--" + boundary() + e
           + "Content-Type: image/png" + e + "Content-Transfer-Encoding: base64" + e
           + "Content-Location: " + location + "logo.png" + e + e
           + encodedBody(pictureBytes(), "base64", lineEnd) + e
           + "--" + boundary() + "--" + e;
}

}
