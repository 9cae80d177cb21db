/*
 * Pulls a picture container apart strictly front to back, through one read path that hides whether
 * the file is plain or deflated. The order of calls is open(), then readHeader() and readBody() in
 * turn for each of count() entries, then atCleanEnd(). Nothing seeks, so a body that is left
 * unread would be parsed as the next header. Methods report failure by returning false and leaving
 * a text in error().
 */
#include "PicturesDataReader.h"

#include "io/ByteReader.h"
#include "io/FormatError.h"

namespace {
// Two short strings of 256 bytes each, length byte included, around a 4-byte count: 256 + 4 + 256.
constexpr qint64 HeaderSize = 516;
constexpr qint64 BlockSize = 1 << 16;
}

PicturesDataReader::~PicturesDataReader()
{
    if (m_streamOpen)
        inflateEnd(&m_stream);
}

bool PicturesDataReader::open(const QString& path, bool compressed)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1").arg(path));
    // Set before the first read, because readSome() chooses its path by it.
    m_compressed = compressed;
    if (compressed) {
        if (inflateInit(&m_stream) != Z_OK)
            return fail(QStringLiteral("zlib cannot start"));
        m_streamOpen = true;
    }
    char bytes[4];
    if (!readExactly(bytes, 4))
        return fail(QStringLiteral("no picture count"));
    const QByteArray data(bytes, 4);
    m_count = ByteReader(data).readInt32();
    if (m_count < 0)
        return fail(QStringLiteral("negative picture count %1").arg(m_count));
    return true;
}

bool PicturesDataReader::readHeader(Entry& entry)
{
    QByteArray header(HeaderSize, Qt::Uninitialized);
    if (!readExactly(header.data(), HeaderSize))
        return fail(QStringLiteral("picture header cut short"));
    try {
        ByteReader in(header);
        entry.packagedName = in.readShortString();
        entry.size = in.readInt32();
        entry.fileName = in.readShortString();
    } catch (const FormatError&) {
        return fail(QStringLiteral("damaged picture header"));
    }
    if (entry.size < 0)
        return fail(QStringLiteral("negative picture size in %1").arg(entry.packagedName));
    return true;
}

// With an empty `sink` the bytes are still read and dropped, which moves on to the next header. A
// size of 0 reads nothing and never calls the sink. A body of 150000 bytes arrives as blocks of
// 65536, 65536 and 18928.
bool PicturesDataReader::readBody(const Entry& entry, const std::function<bool(const QByteArray&)>& sink)
{
    QByteArray block;
    for (qint64 left = entry.size; left > 0;) {
        const qint64 size = qMin(left, BlockSize);
        block.resize(size);
        if (!readExactly(block.data(), size))
            return fail(QStringLiteral("picture %1 cut short").arg(entry.packagedName));
        if (sink && !sink(block))
            return fail(QStringLiteral("cannot store picture %1").arg(entry.packagedName));
        left -= size;
    }
    return true;
}

bool PicturesDataReader::atCleanEnd()
{
    // This extra read also has a job in a good file: the last picture byte can come out before
    // inflate has seen the end of the stream, and only another call lets it set m_streamEnded.
    char byte;
    if (readSome(&byte, 1) != 0)
        return fail(QStringLiteral("bytes after the last picture"));
    if (m_compressed && !m_streamEnded)
        return fail(QStringLiteral("zlib stream not ended"));
    if (m_compressed && (m_stream.avail_in > 0 || !m_file.atEnd()))
        return fail(QStringLiteral("bytes after the zlib stream"));
    return m_error.isEmpty();
}

bool PicturesDataReader::looksCompressed(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(2);
    if (head.size() < 2)
        return false;
    const int first = static_cast<quint8>(head.at(0));
    const int second = static_cast<quint8>(head.at(1));
    // The low four bits name the method, and the two bytes as a big-endian number must divide by
    // 31. For 78 9C that is 30876 = 31 * 996.
    return (first & 0x0F) == Z_DEFLATED && (first * 256 + second) % 31 == 0;
}

bool PicturesDataReader::fail(const QString& error)
{
    // The first error stays, so "damaged zlib stream" from readSome() is not covered by the
    // caller's "cut short".
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool PicturesDataReader::readExactly(char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = readSome(data + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// Returns at least one byte unless the data has ended (0) or failed (-1), but may return fewer
// than asked for; readExactly() loops for that reason.
qint64 PicturesDataReader::readSome(char* data, qint64 size)
{
    if (!m_compressed)
        return m_file.read(data, size);
    if (m_streamEnded)
        return 0;
    m_stream.next_out = reinterpret_cast<Bytef*>(data);
    m_stream.avail_out = static_cast<uInt>(size);
    while (m_stream.avail_out == static_cast<uInt>(size)) {
        if (m_stream.avail_in == 0) {
            // inflate keeps pointers into this buffer between calls, so it is a member and is
            // refilled only once avail_in is 0.
            m_input = m_file.read(BlockSize);
            if (m_input.isEmpty())
                return -1;
            m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
            m_stream.avail_in = static_cast<uInt>(m_input.size());
        }
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_streamEnded = true;
            break;
        }
        if (result != Z_OK)
            return fail(QStringLiteral("damaged zlib stream")) ? 0 : -1;
    }
    return size - static_cast<qint64>(m_stream.avail_out);
}
