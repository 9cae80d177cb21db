#include "order/Md5Writer.h"

#include <QFileDevice>
#include <QIODevice>

Md5Writer::Md5Writer()
    : m_md5(QCryptographicHash::Md5)
{
}

void Md5Writer::open(QIODevice* out)
{
    resetSink();
    m_md5.reset();
    m_out = out;
    if (!m_out || !m_out->isWritable())
        fail(QStringLiteral("The output is not open for writing"));
}

bool Md5Writer::write(const char* data, qint64 size)
{
    if (failed())
        return false;
    if (size <= 0)
        return true;
    if (m_out->write(data, size) != size)
        return fail(QStringLiteral("Cannot write: %1").arg(m_out->errorString()));
    m_md5.addData(QByteArrayView(data, size));
    countIn(size);
    return true;
}

bool Md5Writer::finish()
{
    if (failed())
        return false;
    auto* file = qobject_cast<QFileDevice*>(m_out);
    if (file && !file->flush())
        return fail(QStringLiteral("Cannot write: %1").arg(file->errorString()));
    return true;
}

QByteArray Md5Writer::hexDigest() const
{
    return m_md5.result().toHex();
}
