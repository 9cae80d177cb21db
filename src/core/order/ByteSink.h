#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Destination of a byte stream that is written front to back (pictures.data,
// plain or compressed). A sink remembers its first failure: every later write
// returns false and errorString() keeps the first reason.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    virtual bool write(const char* data, qint64 size) = 0;
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Copies exactly `count` bytes from `in` in chunks, so a large file never
    // has to be held in memory. False when `in` ends early or fails to read.
    virtual bool copyFrom(QIODevice& in, qint64 count);

    // Number of bytes handed to write() since the sink was opened.
    qint64 bytesIn() const { return m_bytesIn; }
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

protected:
    void resetSink();
    void countIn(qint64 size) { m_bytesIn += size; }
    // Chunk size of copyFrom().
    static constexpr qint64 CopyChunk = 1 << 20;
    // Reads up to `size` bytes (at least one) from `in` for copyFrom(), of
    // which `left` are still wanted; -1 after recording why it failed.
    qint64 readChunk(QIODevice& in, char* buffer, qint64 size, qint64 left);
    // Records the first failure; later ones are dropped. Returns false.
    bool fail(const QString& reason);

private:
    qint64 m_bytesIn = 0;
    QString m_error;
    QByteArray m_copyBuffer;
};
