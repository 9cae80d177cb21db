/*
 * Rewrites a web archive into one uniform form: CR LF line ends, text bodies in quoted-printable
 * and other bodies in base64. normalize() reads the top headers, cuts the body at its boundary,
 * passes each part through normalizeEntity() and joins the results with new delimiters. Until a
 * body is decoded or copied, the helpers work on views into the caller's archive, which must stay
 * alive and unchanged during the call. noticeArchive() builds a small archive of the same form
 * around a plain message.
 */
#include "io/MhtmlNormalizer.h"

#include <QList>

namespace {

// Base64 lines use the full width; quoted-printable text stops at 75 to leave room for the "=" of
// a soft break.
constexpr qsizetype MaxEncodedLine = 76;
const QByteArray Crlf = QByteArrayLiteral("\r\n");

// One line of the archive: [start, end) without its line end; next is the
// start of the following line.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// A carriage return alone does not end a line. When no line feed follows, next equals end, which
// is how normalizeEntity() tells an unterminated last line from a terminated one.
Line lineAt(QByteArrayView data, qsizetype start)
{
    const qsizetype feed = data.indexOf('\n', start);
    if (feed < 0)
        return { start, data.size(), data.size() };
    const qsizetype end = (feed > start && data[feed - 1] == '\r') ? feed - 1 : feed;
    return { start, end, feed + 1 };
}

// A header field as it came, continuation lines included.
struct Header {
    QByteArray name;
    QList<QByteArray> lines;

    QByteArray value() const
    {
        // Drops the name and the colon, then joins continuation lines with one blank each: "Type:
        // a;" and "<tab>b" give "a; b". lines is never empty here, because readHeaders() creates a
        // field together with its first line.
        QByteArray joined = lines.first().mid(name.size() + 1);
        for (qsizetype at = 1; at < lines.size(); ++at)
            joined += ' ' + lines[at].trimmed();
        return joined.trimmed();
    }
};

struct Headers {
    QList<Header> fields;
    // Where the body starts; -1 when the header block never ended.
    qsizetype bodyStart = -1;

    // The first field of that name wins; a missing field gives an empty value, the same as a field
    // without content.
    QByteArray value(QByteArrayView name) const
    {
        for (const Header& field : fields) {
            if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                return field.value();
        }
        return {};
    }
};

Headers readHeaders(QByteArrayView data)
{
    Headers headers;
    qsizetype at = 0;
    while (at < data.size()) {
        const Line line = lineAt(data, at);
        const QByteArrayView text = data.sliced(line.start, line.end - line.start);
        at = line.next;
        // The first empty line ends the headers. The body may be empty, in which case bodyStart
        // equals the size of the data, which is still different from the -1 of a block that never
        // ended.
        if (text.isEmpty()) {
            headers.bodyStart = at;
            return headers;
        }
        // A line that starts with a blank continues the previous field and is stored untrimmed, so
        // the field can be written out again as it came.
        if ((text.front() == ' ' || text.front() == '\t') && !headers.fields.isEmpty()) {
            headers.fields.last().lines.append(text.toByteArray());
            continue;
        }
        const qsizetype colon = text.indexOf(':');
        // A line that is no field is dropped, as mail readers do.
        if (colon > 0)
            headers.fields.append({ text.first(colon).trimmed().toByteArray(), { text.toByteArray() } });
    }
    return headers;
}

// "type/subtype; name=value; name=\"value\"": the lower-case type and one
// parameter's value.
QByteArray mediaType(const QByteArray& contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return contentType.first(semicolon < 0 ? contentType.size() : semicolon).trimmed().toLower();
}

// Walks the parameters from semicolon to semicolon; at is the position of the next one, or -1 when
// none is left. Names are compared without regard to case, and a parameter that is missing gives
// an empty result.
QByteArray parameter(const QByteArray& contentType, QByteArrayView name)
{
    qsizetype at = contentType.indexOf(';');
    while (at >= 0 && at < contentType.size()) {
        ++at;
        const qsizetype equals = contentType.indexOf('=', at);
        if (equals < 0)
            return {};
        const QByteArray key = contentType.sliced(at, equals - at).trimmed();
        qsizetype valueStart = equals + 1;
        while (valueStart < contentType.size() && (contentType[valueStart] == ' ' || contentType[valueStart] == '\t'))
            ++valueStart;
        QByteArray value;
        if (valueStart < contentType.size() && contentType[valueStart] == '"') {
            const qsizetype close = contentType.indexOf('"', valueStart + 1);
            const qsizetype valueEnd = close < 0 ? contentType.size() : close;
            value = contentType.sliced(valueStart + 1, valueEnd - valueStart - 1);
            // The search resumes at the closing quote, so a semicolon inside quotes belongs to the
            // value: boundary="a;b" gives a;b.
            at = contentType.indexOf(';', valueEnd);
        } else {
            const qsizetype semicolon = contentType.indexOf(';', valueStart);
            const qsizetype valueEnd = semicolon < 0 ? contentType.size() : semicolon;
            value = contentType.sliced(valueStart, valueEnd - valueStart).trimmed();
            at = semicolon;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Quoted-printable (RFC 2045) read leniently: soft line breaks end in CR LF
// or in LF alone, and an "=" that starts no escape is kept as it is.
QByteArray decodeQuotedPrintable(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size());
    qsizetype at = 0;
    while (at < data.size()) {
        const char c = data[at];
        if (c != '=') {
            out += c;
            ++at;
            continue;
        }
        // Both digits must be present, in either case: "=3D" and "=3d" give "=".
        if (at + 2 < data.size() && hexValue(data[at + 1]) >= 0 && hexValue(data[at + 2]) >= 0) {
            out += char(hexValue(data[at + 1]) * 16 + hexValue(data[at + 2]));
            at += 3;
            continue;
        }
        // Blanks between the "=" and the line end are padding and vanish with the soft break. An
        // "=" followed by nothing but blanks up to the end of the data is dropped as well.
        qsizetype after = at + 1;
        while (after < data.size() && (data[after] == ' ' || data[after] == '\t'))
            ++after;
        if (after == data.size()) {
            at = after;
        } else if (data[after] == '\n') {
            at = after + 1;
        } else if (data[after] == '\r' && after + 1 < data.size() && data[after + 1] == '\n') {
            at = after + 2;
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

// The end of the data counts as a line end, so a blank in last position is escaped too.
bool isLineEnd(QByteArrayView data, qsizetype at)
{
    return at >= data.size() || data[at] == '\n' || (data[at] == '\r' && at + 1 < data.size() && data[at + 1] == '\n');
}

// Quoted-printable with CR LF lines of at most 76 characters. Every line
// break of the text (CR LF or LF) becomes a CR LF line break; a "-" that
// would start a line is escaped, so no line can look like a delimiter.
QByteArray encodeQuotedPrintable(QByteArrayView data)
{
    static const char Digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(data.size() + data.size() / 8);
    qsizetype lineLength = 0;
    for (qsizetype at = 0; at < data.size(); ++at) {
        const auto c = static_cast<unsigned char>(data[at]);
        // A carriage return without a line feed is not a break; it falls through and is written as
        // "=0D".
        if (c == '\n' || (c == '\r' && at + 1 < data.size() && data[at + 1] == '\n')) {
            at += c == '\r' ? 1 : 0;
            out += Crlf;
            lineLength = 0;
            continue;
        }
        const bool blank = c == ' ' || c == '\t';
        // Blanks before a line end are escaped because mail transport may strip them there, and
        // "=" because it introduces an escape.
        bool literal = (c >= 33 && c <= 126 && c != '=') || (blank && !isLineEnd(data, at + 1));
        // Breaks the line before the character would pass 75: at length 72 an escape still fits,
        // at 73 it moves to the next line. An escape is therefore never split.
        if (lineLength + (literal ? 1 : 3) > MaxEncodedLine - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        // This test has to follow the soft break, which may just have set the length to zero. The
        // dash is then written as "=2D", which surely fits on an empty line.
        if (c == '-' && lineLength == 0)
            literal = false;
        if (literal) {
            out += char(c);
            ++lineLength;
        } else {
            out += '=';
            out += Digits[c >> 4];
            out += Digits[c & 0xf];
            lineLength += 3;
        }
    }
    return out;
}

// 76 characters are 19 groups of four, so each full line carries 57 bytes and no group is split.
// The last line gets no line end; normalize() adds it before the next delimiter.
QByteArray encodeBase64(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 38);
    for (qsizetype at = 0; at < encoded.size(); at += MaxEncodedLine) {
        if (at > 0)
            out += Crlf;
        out += encoded.mid(at, MaxEncodedLine);
    }
    return out;
}

QByteArray decodeBase64(QByteArrayView data)
{
    // Line ends and other characters outside the alphabet are removed before decoding.
    QByteArray alphabetOnly;
    alphabetOnly.reserve(data.size());
    for (const char c : data) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
            alphabetOnly += c;
    }
    return QByteArray::fromBase64(alphabetOnly);
}

// One entity of the archive (a part, or a whole single-part archive) in the
// engine's form. An entity in an encoding not known here, and a nested
// multipart, keep their bytes with CR LF line ends.
QByteArray normalizeEntity(QByteArrayView entity)
{
    const Headers headers = readHeaders(entity);
    // An entity whose headers never reach an empty line is taken to have no body.
    const QByteArrayView body = headers.bodyStart < 0 ? QByteArrayView() : entity.sliced(headers.bodyStart);
    const QByteArray type = mediaType(headers.value("Content-Type"));
    const QByteArray encoding = headers.value("Content-Transfer-Encoding").toLower();

    // Stays empty when the body cannot be re-encoded; the steps below then keep the old encoding
    // field and copy the body line by line. An empty but decoded body is a different case and gets
    // a new encoding field.
    std::optional<QByteArray> decoded;
    if (!type.startsWith("multipart/")) {
        if (encoding == "quoted-printable")
            decoded = decodeQuotedPrintable(body);
        else if (encoding == "base64")
            decoded = decodeBase64(body);
        else if (encoding.isEmpty() || encoding == "7bit" || encoding == "8bit" || encoding == "binary")
            decoded = body.toByteArray();
    }

    QByteArray out;
    for (const Header& field : headers.fields) {
        // The old field, with its continuation lines, would contradict the new one written below.
        // The other fields keep their order and text.
        if (decoded && field.name.compare("Content-Transfer-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        for (const QByteArray& line : field.lines)
            out += line + Crlf;
    }
    if (!decoded) {
        out += Crlf;
        qsizetype at = 0;
        while (at < body.size()) {
            const Line line = lineAt(body, at);
            out += body.sliced(line.start, line.end - line.start);
            // A last line without a line feed stays without a line end, so nothing is added to the
            // content.
            if (line.next > line.end)
                out += Crlf;
            at = line.next;
        }
        return out;
    }
    // A part without a type is plain text (RFC 2045).
    const bool text = type.isEmpty() || type.startsWith("text/");
    // Quoted-printable turns bare line feeds of the text into CR LF, while base64 keeps the bytes
    // exactly. The character set is not converted, so the Content-Type field stays true.
    out += text ? QByteArrayLiteral("Content-Transfer-Encoding: quoted-printable\r\n")
                : QByteArrayLiteral("Content-Transfer-Encoding: base64\r\n");
    out += Crlf;
    out += text ? encodeQuotedPrintable(*decoded) : encodeBase64(*decoded);
    return out;
}

// "--boundary" starts the line: an opening delimiter when only blanks
// follow, the closing one when "--" does.
enum class Delimiter { None, Opening, Closing };

Delimiter delimiterOf(QByteArrayView line, const QByteArray& dashBoundary)
{
    if (!line.startsWith(dashBoundary))
        return Delimiter::None;
    // What follows the boundary decides: with boundary "a", "--a" opens, "--a--" closes and "--ab"
    // is ordinary content. This matters when one boundary is the beginning of another.
    QByteArrayView rest = line.sliced(dashBoundary.size());
    Delimiter kind = Delimiter::Opening;
    if (rest.startsWith("--")) {
        kind = Delimiter::Closing;
        rest = rest.sliced(2);
    }
    for (const char c : rest) {
        if (c != ' ' && c != '\t')
            return Delimiter::None;
    }
    return kind;
}

// The parts between the delimiters, without the line end that belongs to
// the delimiter after each; nullopt without a closing delimiter.
std::optional<QList<QByteArrayView>> splitParts(QByteArrayView body, const QByteArray& boundary)
{
    const QByteArray dashBoundary = "--" + boundary;
    QList<QByteArrayView> parts;
    // Stays -1 until the first delimiter, so text before it is not taken as a part. Text after the
    // closing delimiter is never reached.
    qsizetype partStart = -1;
    qsizetype at = 0;
    while (at < body.size()) {
        const Line line = lineAt(body, at);
        const Delimiter kind = delimiterOf(body.sliced(line.start, line.end - line.start), dashBoundary);
        if (kind != Delimiter::None) {
            if (partStart >= 0) {
                qsizetype partEnd = line.start;
                // Takes off one line end at most, so blank lines at the end of a part survive. The
                // comparisons with partStart let two delimiters in a row give an empty part
                // instead of a negative length.
                if (partEnd > partStart && body[partEnd - 1] == '\n')
                    --partEnd;
                if (partEnd > partStart && body[partEnd - 1] == '\r')
                    --partEnd;
                parts.append(body.sliced(partStart, partEnd - partStart));
            }
            if (kind == Delimiter::Closing)
                return parts;
            partStart = line.next;
        }
        at = line.next;
    }
    return std::nullopt;
}

QByteArray htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

}

std::optional<QByteArray> MhtmlNormalizer::normalize(QByteArrayView archive, QString* error)
{
    // The caller may pass no error string; on success the string is left untouched.
    const auto fail = [error](const char* reason) -> std::optional<QByteArray> {
        if (error)
            *error = QString::fromLatin1(reason);
        return std::nullopt;
    };
    if (archive.isEmpty())
        return fail("the archive is empty");
    if (archive.size() > maxArchiveBytes)
        return fail("the archive is too large");
    const Headers headers = readHeaders(archive);
    if (headers.bodyStart < 0 || headers.fields.isEmpty())
        return fail("the archive has no header block");
    const QByteArray contentType = headers.value("Content-Type");
    // Without a multipart type the whole archive is a single entity, headers included.
    if (!mediaType(contentType).startsWith("multipart/"))
        return normalizeEntity(archive);

    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return fail("the archive names no boundary between its parts");
    const auto parts = splitParts(archive.sliced(headers.bodyStart), boundary);
    if (!parts)
        return fail("the archive ends before its last part");
    if (parts->isEmpty())
        return fail("the archive holds no part");

    QByteArray out;
    out.reserve(archive.size() + archive.size() / 4);
    // The top headers are copied with their Content-Type, so the delimiters written below must use
    // the same boundary.
    for (const Header& field : headers.fields) {
        for (const QByteArray& line : field.lines)
            out += line + Crlf;
    }
    out += Crlf;
    // Re-encoded bodies cannot imitate a delimiter: base64 has no "-", and quoted-printable
    // escapes one at the start of a line. The line end after each part belongs to the next
    // delimiter, matching what splitParts() removed.
    for (const QByteArrayView part : *parts) {
        out += "--" + boundary + Crlf;
        out += normalizeEntity(part);
        out += Crlf;
    }
    out += "--" + boundary + "--" + Crlf;
    return out;
}

QByteArray MhtmlNormalizer::noticeArchive(const QString& text)
{
    // The message is escaped first, so "<" or "&" in it shows as text instead of acting as markup.
    const QByteArray html = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title></title></head>"
                            "<body style=\"font-family: sans-serif; margin: 24px\"><p>"
                            + htmlEscaped(text) + "</p></body></html>\r\n";
    // The fixed boundary works for any message, since no line of the encoded page can start with
    // "-".
    return "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related; type=\"text/html\"; boundary=\"notice\"\r\n"
           "\r\n"
           "--notice\r\n"
           "Content-Type: text/html; charset=\"utf-8\"\r\n"
           "Content-Location: about:blank\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n"
           + encodeQuotedPrintable(html) + "\r\n"
           "--notice--\r\n";
}
