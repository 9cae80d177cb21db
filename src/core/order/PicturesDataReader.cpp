/*
 * Unpacks a pictures.data file front to back, plain or zlib. After open() the caller alternates
 * readHeader() and readBody() for count() entries and ends with atCleanEnd(); a body left unread
 * would be taken for the next header. Reads of the data go through readSome(), which hides the
 * compression and advances m_position, the offset that damage reports use. The first error
 * recorded is the one kept.
 */
#include "order/PicturesDataReader.h"

#include "io/ByteReader.h"
#include "io/Cp1250.h"
#include "io/FormatError.h"
#include "order/OrderDataFile.h"

namespace {
// A short string takes a length byte and 255 characters, so the header is 256 + 4 + 256 bytes.
constexpr qint64 HeaderSize = 516;
// Offset of the Int32 byte count inside a header.
constexpr qint64 SizeFieldOffset = 256;
constexpr qint64 BlockSize = 1 << 16;
}

PicturesDataReader::~PicturesDataReader()
{
    // inflateEnd() may only follow a successful inflateInit(), which m_streamOpen records.
    if (m_streamOpen)
        inflateEnd(&m_stream);
}

bool PicturesDataReader::open(const QString& path, bool compressed)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString()));
    m_compressed = compressed;
    if (compressed) {
        if (inflateInit(&m_stream) != Z_OK)
            return fail(QStringLiteral("zlib cannot start"));
        m_streamOpen = true;
    }
    char bytes[4];
    if (!readExactly(bytes, 4))
        return notPicturesData(QStringLiteral("no picture count"));
    const QByteArray data(bytes, 4);
    m_count = ByteReader(data).readInt32();
    if (m_count < 0)
        return notPicturesData(QStringLiteral("negative picture count %1").arg(m_count));
    // One picture for each line at most: an order holds no more.
    if (m_count > OrderDataFile::MaxLines)
        return notPicturesData(QStringLiteral("%1 pictures, more than an order may hold (%2)").arg(m_count).arg(OrderDataFile::MaxLines));
    // Each entry needs at least its header: a plain file of 1036 bytes has 1032 left after the
    // count, room for two, so a count of 3 is refused. The unpacked length of a zlib stream is not
    // known here, so that form has only the limit above.
    if (!m_compressed && m_count > plainBytesLeft() / HeaderSize)
        return notPicturesData(
            QStringLiteral("%1 pictures cannot fit in its %2 bytes").arg(m_count).arg(m_file.size()));
    return true;
}

bool PicturesDataReader::readHeader(Entry& entry)
{
    // Kept because reading moves m_position, while errors should point at the header itself. The
    // first header starts at byte 4, so its size field is reported at 260.
    const qint64 start = m_position;
    QByteArray header(HeaderSize, Qt::Uninitialized);
    if (!readExactly(header.data(), HeaderSize))
        return damagedAt(start, QStringLiteral("a picture header is cut short"));
    try {
        ByteReader in(header);
        entry.packagedNameBytes = in.readShortStringBytes();
        entry.size = in.readInt32();
        entry.fileName = in.readShortString();
    } catch (const FormatError&) {
        // ByteReader reports malformed data by throwing; the exception is turned into an ordinary
        // error here, so callers need only test the result.
        return damagedAt(start, QStringLiteral("unreadable picture header"));
    }
    entry.packagedName = Cp1250::decode(entry.packagedNameBytes);
    if (entry.size < 0)
        return damagedAt(start + SizeFieldOffset, QStringLiteral("negative byte count %1 of picture %2")
                                                      .arg(QString::number(entry.size), entry.packagedName));
    if (!m_compressed && entry.size > plainBytesLeft())
        return damagedAt(start + SizeFieldOffset, QStringLiteral("picture %1 declares %2 bytes, the file holds %3 more")
                                                      .arg(entry.packagedName, QString::number(entry.size),
                                                           QString::number(plainBytesLeft())));
    return true;
}

// An entry of 100000 bytes arrives as blocks of 65536 and 34464; one of 0 bytes never calls
// `sink`. With an empty `sink` the bytes are still read, which skips to the next header.
bool PicturesDataReader::readBody(const Entry& entry, const std::function<bool(const QByteArray&)>& sink)
{
    QByteArray block;
    for (qint64 left = entry.size; left > 0;) {
        const qint64 size = qMin(left, BlockSize);
        block.resize(size);
        if (!readExactly(block.data(), size))
            return damagedAt(m_position, QStringLiteral("picture %1 is cut short").arg(entry.packagedName));
        if (sink && !sink(block))
            return fail(QStringLiteral("cannot store picture %1").arg(entry.packagedName));
        left -= size;
    }
    return true;
}

bool PicturesDataReader::atCleanEnd()
{
    char byte;
    // m_position already counts the extra byte, hence the - 1. For a zlib stream this read also
    // makes inflate() process the end of the stream, including its checksum.
    if (readSome(&byte, 1) != 0)
        return damagedAt(m_position - 1, QStringLiteral("bytes follow the last picture"));
    if (m_compressed && !m_streamEnded)
        return damagedAt(m_position, QStringLiteral("the zlib stream does not end"));
    // avail_in is input read from the file but not used by inflate(). With the file at 1000 and 20
    // bytes unused, the stream ended at byte 980.
    if (m_compressed && (m_stream.avail_in > 0 || !m_file.atEnd()))
        return fail(QStringLiteral("%1: damaged at byte %2 of the file: bytes follow the zlib stream")
                        .arg(m_file.fileName(), QString::number(m_file.pos() - m_stream.avail_in)));
    return m_error.isEmpty();
}

bool PicturesDataReader::fail(const QString& error)
{
    // Inner calls report first and know the cause: "broken zlib stream" from readSome() is not
    // replaced by the "cut short" that readHeader() adds on the way out.
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool PicturesDataReader::notPicturesData(const QString& reason)
{
    return fail(QStringLiteral("%1: not a pictures.data file (%2)").arg(m_file.fileName(), reason));
}

bool PicturesDataReader::damagedAt(qint64 offset, const QString& reason)
{
    const QString where = m_compressed ? QStringLiteral(" of the unpacked data") : QString();
    return fail(QStringLiteral("%1: damaged at byte %2%3: %4")
                    .arg(m_file.fileName(), QString::number(offset), where, reason));
}

qint64 PicturesDataReader::plainBytesLeft() const
{
    return m_file.size() - m_file.pos();
}

// readSome() may deliver less than asked, for instance when the current input block runs out, so
// it is repeated until `size` bytes are there.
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

// Returns the bytes delivered, 0 at the end of the data and -1 on failure. Requests here never
// exceed BlockSize, so the casts to uInt lose nothing.
qint64 PicturesDataReader::readSome(char* data, qint64 size)
{
    if (!m_compressed) {
        const qint64 got = m_file.read(data, size);
        m_position += qMax<qint64>(got, 0);
        return got;
    }
    if (m_streamEnded)
        return 0;
    m_stream.next_out = reinterpret_cast<Bytef*>(data);
    m_stream.avail_out = static_cast<uInt>(size);
    // An untouched avail_out means no output yet. inflate() can use up input without producing
    // any, and returning 0 then would look like the end of the data.
    while (m_stream.avail_out == static_cast<uInt>(size)) {
        if (m_stream.avail_in == 0) {
            // The buffer is a member because next_in keeps pointing into it between calls; it is
            // replaced only once inflate() has used all of it.
            m_input = m_file.read(BlockSize);
            if (m_input.isEmpty())
                return -1;
            m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
            m_stream.avail_in = static_cast<uInt>(m_input.size());
        }
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // The final call may also have produced bytes, so these are counted below and the end
            // is reported by the next call.
            m_streamEnded = true;
            break;
        }
        if (result != Z_OK) {
            // Failing before a single byte was unpacked suggests the wrong kind of file rather
            // than a damaged one.
            if (m_position == 0)
                notPicturesData(QStringLiteral("not a zlib stream"));
            else
                damagedAt(m_position, QStringLiteral("broken zlib stream"));
            return -1;
        }
    }
    const qint64 got = size - static_cast<qint64>(m_stream.avail_out);
    m_position += got;
    return got;
}
