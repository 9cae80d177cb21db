#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <zlib.h>

// Reads pictures.data entry by entry, plain or as one zlib stream, without
// holding a picture in memory: an Int32 count, then per entry a 516-byte
// header (S[255] packaged name, Int32 byte count, S[255] file name) and the
// bytes. Every count is checked against the bytes actually present; in a
// plain file a count or a byte count that the rest of the file cannot hold
// is refused as soon as it is read, before anything is read or allocated for
// it. Errors name the file and say what failed: it cannot be opened (and
// why), it is not a pictures.data file, or it is damaged at a byte offset
// (of the unpacked data when the file is one zlib stream).
class PicturesDataReader {
public:
    struct Entry {
        // The packaged name as stored (windows-1250) and decoded.
        QByteArray packagedNameBytes;
        QString packagedName;
        qint32 size = 0;
        QString fileName;
    };

    PicturesDataReader() = default;
    PicturesDataReader(const PicturesDataReader&) = delete;
    PicturesDataReader& operator=(const PicturesDataReader&) = delete;
    ~PicturesDataReader();

    // Opens the file and reads the entry count.
    bool open(const QString& path, bool compressed);
    qint32 count() const { return m_count; }
    // The next entry's header; false at a damaged header.
    bool readHeader(Entry& entry);
    // The entry's bytes in blocks of at most 64 KiB to `sink`; false when the
    // data ends early or `sink` returns false.
    bool readBody(const Entry& entry, const std::function<bool(const QByteArray&)>& sink);
    // No byte follows the last entry (and a zlib stream ended properly).
    bool atCleanEnd();
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);
    bool notPicturesData(const QString& reason);
    // Damage found at `offset`, a byte offset of the (unpacked) data.
    bool damagedAt(qint64 offset, const QString& reason);
    // Bytes a plain file still holds after the read position.
    qint64 plainBytesLeft() const;
    // Exactly `size` bytes, or false.
    bool readExactly(char* data, qint64 size);
    qint64 readSome(char* data, qint64 size);

    QFile m_file;
    bool m_compressed = false;
    bool m_streamOpen = false;
    bool m_streamEnded = false;
    z_stream m_stream{};
    QByteArray m_input;
    // Bytes of the (unpacked) data read so far.
    qint64 m_position = 0;
    qint32 m_count = 0;
    QString m_error;
};
