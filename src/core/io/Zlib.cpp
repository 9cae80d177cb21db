/*
 * Packs and unpacks zlib streams held in memory, with an upper bound on what unpacking may
 * produce. inflateFile() gives one limit to both RegularFile::read() and inflate(), so it bounds
 * the compressed bytes first and then the output.
 */
#include "io/Zlib.h"

#include "io/RegularFile.h"

#include <zlib.h>

namespace Zlib {

std::optional<QByteArray> inflate(const QByteArray& compressed, qint64 limit, bool* overLimit)
{
    if (overLimit)
        *overLimit = false;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray out;
    constexpr int chunk = 16384;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // Tested before the buffer grows, so that `out` never passes the limit.
        if (out.size() + chunk > limit) {
            if (overLimit)
                *overLimit = true;
            // Serves only as a status other than Z_STREAM_END, which makes the result nullopt
            // below.
            status = Z_MEM_ERROR;
            break;
        }
        const qsizetype before = out.size();
        out.resize(before + chunk);
        // resize() may move the buffer, so the output pointer is set anew in each round.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = chunk;
        status = ::inflate(&stream, Z_NO_FLUSH);
        // Cuts off the unused tail: if avail_out is left at 6384 of the 16384 bytes offered, 10000
        // are kept.
        out.resize(before + chunk - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // input ended before the stream did
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> inflateFile(const QString& path, qint64 limit, QString* error)
{
    const std::optional<QByteArray> compressed = RegularFile::read(path, limit, error);
    if (!compressed)
        return std::nullopt;
    bool overLimit = false;
    std::optional<QByteArray> data = inflate(*compressed, limit, &overLimit);
    if (!data && error) {
        *error = overLimit ? QStringLiteral("it inflates to more than %1 bytes, more than such a file may hold").arg(limit)
                           : QStringLiteral("not a complete zlib stream");
    }
    return data;
}

QByteArray deflate(const QByteArray& data, int level)
{
    // compressBound() gives the worst-case size; compress2() then overwrites `bound` with the real
    // one, to which the buffer is cut.
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                  reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), level) != Z_OK)
        return {};
    out.resize(static_cast<qsizetype>(bound));
    return out;
}

}
