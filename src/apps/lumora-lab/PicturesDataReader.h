#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <zlib.h>

// Reads pictures.data entry by entry, plain or as one zlib stream, without
// holding a picture in memory: an Int32 count, then per entry a 516-byte
// header (S[255] packaged name, Int32 byte count, S[255] file name) and the
// bytes. Every count is checked against the bytes actually present.
class PicturesDataReader {
public:
    struct Entry {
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
    // The entry's bytes in blocks to `sink`; false when the data ends early.
    bool readBody(const Entry& entry, const std::function<bool(const QByteArray&)>& sink);
    // No byte follows the last entry (and a zlib stream ended properly).
    bool atCleanEnd();
    const QString& error() const { return m_error; }

    // Whether a file starts like a zlib stream.
    static bool looksCompressed(const QString& path);

private:
    bool fail(const QString& error);
    // Exactly `size` bytes, or false.
    bool readExactly(char* data, qint64 size);
    qint64 readSome(char* data, qint64 size);

    QFile m_file;
    bool m_compressed = false;
    bool m_streamOpen = false;
    bool m_streamEnded = false;
    z_stream m_stream{};
    QByteArray m_input;
    qint32 m_count = 0;
    QString m_error;
};
