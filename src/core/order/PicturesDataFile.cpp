#include "order/PicturesDataFile.h"

#include "io/ByteWriter.h"
#include "order/Md5Writer.h"
#include "order/ParallelDeflate.h"
#include "order/Pictures.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
int usedCount(const Pictures& pictures, const PicturesDataFile::Hooks& hooks)
{
    int count = 0;
    for (int i = 0; i < pictures.count(); ++i)
        if (hooks.isUsed(pictures.item(i)))
            ++count;
    return count;
}
}

bool PicturesDataFile::writeEntry(ByteSink& sink, const Picture& picture)
{
    QFile in(picture.fileName());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    if (size > std::numeric_limits<qint32>::max())
        return false;
    ByteWriter header;
    header.writeShortString(picture.packagedName());
    header.writeInt32(static_cast<qint32>(size));
    header.writeShortString(picture.name());
    return sink.write(header.data()) && sink.copyFrom(in, size);
}

bool PicturesDataFile::writeEntries(ByteSink& sink, Pictures& pictures, const Hooks& hooks, int descriptor)
{
    ByteWriter count;
    count.writeInt32(usedCount(pictures, hooks));
    if (!sink.write(count.data()))
        return false;
    pictures.sortByVolume();
    for (int i = 0; i < pictures.count(); ++i) {
        const Picture* picture = pictures.item(i);
        const bool used = hooks.isUsed(picture);
        bool ok = true;
        while (used && !hooks.checkPicture(i, ok))
            if (!ok)
                return false;
        if (hooks.onProgress)
            hooks.onProgress();
        startWriteBack(descriptor);
        if (used && !writeEntry(sink, *picture))
            return false;
    }
    return true;
}

bool PicturesDataFile::write(const QString& file, Pictures& pictures, bool compress, const Hooks& hooks,
                             QByteArray* md5Hex, AtomicFile::Failure* failure)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (failure)
            *failure = AtomicFile::failureOf(file, out);
        return false;
    }
    if (compress) {
        QCryptographicHash digest(QCryptographicHash::Md5);
        ParallelDeflate deflate;
        deflate.setOutputDigest(&digest);
        const bool written = deflate.open(&out, 9) && writeEntries(deflate, pictures, hooks, out.handle());
        if (!deflate.finish() || !written)
            return failed(file, out, deflate, failure);
        if (md5Hex)
            *md5Hex = digest.result().toHex();
        return synced(file, out, failure);
    }
    Md5Writer plain;
    plain.open(&out);
    const bool written = writeEntries(plain, pictures, hooks, out.handle());
    if (!plain.finish() || !written)
        return failed(file, out, plain, failure);
    if (md5Hex)
        *md5Hex = plain.hexDigest();
    return synced(file, out, failure);
}

void PicturesDataFile::startWriteBack(int descriptor)
{
    // Asks the kernel to start writing what is already in the file without
    // waiting for it, so that the disk works while the next pictures are
    // read and the final fsync waits only for the last of them. Advisory: a
    // failure here shows again in fsync.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool PicturesDataFile::synced(const QString& file, QFile& out, AtomicFile::Failure* failure)
{
    // On the disk before customer.data records its digest, so that a power
    // loss cannot leave a listed order with a cut pictures.data.
    if (::fsync(out.handle()) == 0)
        return true;
    if (failure)
        *failure = AtomicFile::failure(file, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool PicturesDataFile::failed(const QString& file, const QFile& out, const ByteSink& sink,
                              AtomicFile::Failure* failure)
{
    if (!failure)
        return false;
    if (out.error() != QFileDevice::NoError)
        *failure = AtomicFile::failureOf(file, out);
    else if (sink.failed())
        *failure = AtomicFile::failure(file, sink.errorString());
    return false;
}
