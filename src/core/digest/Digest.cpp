/*
 * Wraps QCryptographicHash behind an algorithm number. An unknown number leaves m_hash null, and
 * each method checks for that, so the static helpers need no check of their own.
 */
#include "digest/Digest.h"

#include <QCryptographicHash>
#include <QFile>

Digest::Digest(int algorithm)
{
    if (algorithm == Md5)
        m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
}

// Defined here because unique_ptr needs the complete QCryptographicHash to delete it, and the
// header only declares it.
Digest::~Digest() = default;

void Digest::addData(QByteArrayView data)
{
    if (m_hash)
        m_hash->addData(data);
}

bool Digest::addFile(const QString& path)
{
    if (!m_hash)
        return false;
    QFile file(path);
    // Data fed earlier stays in the digest, so calls add up.
    return file.open(QIODevice::ReadOnly) && m_hash->addData(&file);
}

QString Digest::hexResult() const
{
    if (!m_hash)
        return {};
    return QString::fromLatin1(m_hash->result().toHex());
}

QString Digest::ofData(int algorithm, QByteArrayView data)
{
    Digest digest(algorithm);
    digest.addData(data);
    return digest.hexResult();
}

QString Digest::ofFile(int algorithm, const QString& path)
{
    Digest digest(algorithm);
    return digest.addFile(path) ? digest.hexResult() : QString();
}
