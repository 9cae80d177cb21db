#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Rewrites a saved web archive (MHTML, RFC 2557) into the one form the
// browser engine reads whole, whatever tool wrote it. The engine ignores the
// charset of a text part sent 8-bit or binary and mis-reads archives whose
// lines end in LF only; quoted-printable parts with CR LF lines it decodes
// with their charset. So every text part is decoded and sent again as
// quoted-printable (its charset left as declared), every other part as
// base64, with CR LF throughout; the part headers stay, the boundary stays.
// No encoded line can start with "--", so no part can end the archive
// early. A part that is itself multipart is passed on as it came.
class MhtmlNormalizer {
public:
    // Archives above this size are refused; the lab's pages are far smaller.
    static constexpr qsizetype maxArchiveBytes = qsizetype(64) << 20;

    // The archive in the engine's form, or nullopt with `error` saying why
    // when it is damaged: empty, too large, without a header block, a
    // multipart archive without boundary, without parts or without its
    // closing delimiter.
    static std::optional<QByteArray> normalize(QByteArrayView archive, QString* error = nullptr);

    // A one-page archive that shows `text` (plain text, escaped here) in
    // place of a page that cannot be shown.
    static QByteArray noticeArchive(const QString& text);
};
