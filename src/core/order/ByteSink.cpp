#include "order/ByteSink.h"

#include <QIODevice>
#include <algorithm>

namespace {
constexpr qint64 copyChunk = 1 << 20;
}

bool ByteSink::copyFrom(QIODevice& in, qint64 count)
{
    if (failed())
        return false;
    if (m_copyBuffer.isEmpty())
        m_copyBuffer.resize(copyChunk);
    while (count > 0) {
        const qint64 read = in.read(m_copyBuffer.data(), std::min(copyChunk, count));
        if (read < 0)
            return fail(QStringLiteral("Cannot read the source: %1").arg(in.errorString()));
        if (read == 0)
            return fail(QStringLiteral("The source ended %1 bytes early").arg(count));
        if (!write(m_copyBuffer.constData(), read))
            return false;
        count -= read;
    }
    return true;
}

void ByteSink::resetSink()
{
    m_bytesIn = 0;
    m_error.clear();
}

bool ByteSink::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    return false;
}
