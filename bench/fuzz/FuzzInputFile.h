#pragma once

// For the fuzz targets of readers that take a path: the input bytes as a
// file in one temporary folder per process, rewritten for every input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

inline QByteArray fuzzInputBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString fuzzFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

// Writes `bytes` to `name` in the folder, replacing what was there.
inline QString fuzzInputFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(fuzzFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}
