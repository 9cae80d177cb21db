/*
 * Supplies the chunked copy and the error memory shared by byte sinks. copyFrom() alternates
 * readChunk() and write() until the count is used up, and stops at the first failure.
 */
#include "order/ByteSink.h"

#include <QIODevice>
#include <algorithm>

bool ByteSink::copyFrom(QIODevice& in, qint64 count)
{
    if (failed())
        return false;
    // Allocated on the first copy and kept for later ones.
    if (m_copyBuffer.isEmpty())
        m_copyBuffer.resize(CopyChunk);
    while (count > 0) {
        const qint64 read = readChunk(in, m_copyBuffer.data(), CopyChunk, count);
        if (read < 0 || !write(m_copyBuffer.constData(), read))
            return false;
        count -= read;
    }
    return true;
}

qint64 ByteSink::readChunk(QIODevice& in, char* buffer, qint64 size, qint64 left)
{
    const qint64 read = in.read(buffer, std::min(size, left));
    if (read < 0)
        fail(QStringLiteral("Cannot read the source: %1").arg(in.errorString()));
    else if (read == 0)
        fail(QStringLiteral("The source ended %1 bytes early").arg(left));
    return read > 0 ? read : -1;
}

void ByteSink::resetSink()
{
    m_bytesIn = 0;
    m_error.clear();
}

bool ByteSink::fail(const QString& reason)
{
    // failed() tests for a non-empty text, so an empty reason needs a substitute to register as a
    // failure.
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    return false;
}
