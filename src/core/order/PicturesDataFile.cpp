/*
 * Streams the used pictures of an order into one file, deflated or plain, and takes the MD5 on the
 * way. Both forms share writeEntries(), which sees only a ByteSink; write() picks the sink,
 * finishes it, reads the digest and then syncs the file. Within writeEntries() the sort comes
 * before the conversion queue and the loop, because both address pictures by their index in the
 * sorted list.
 */
#include "order/PicturesDataFile.h"

#include "imaging/JpegConversionQueue.h"
#include "imaging/JpegConverter.h"
#include "imaging/PictureFormat.h"
#include "io/ByteWriter.h"
#include "order/Md5Writer.h"
#include "order/ParallelDeflate.h"
#include "order/Pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
// This number is written ahead of the entries, so isUsed must give the same answers here and in
// the later loop, or the count would not match the entries that follow.
int usedCount(const Pictures& pictures, const PicturesDataFile::Hooks& hooks)
{
    int count = 0;
    for (int i = 0; i < pictures.count(); ++i)
        if (hooks.isUsed(pictures.item(i)))
            ++count;
    return count;
}

// The files packaging converts, by their index in the sorted list.
QStringList convertedPaths(const Pictures& pictures, const PicturesDataFile::Hooks& hooks)
{
    QStringList paths;
    for (int i = 0; i < pictures.count(); ++i) {
        const Picture* picture = pictures.item(i);
        const bool converted = hooks.isUsed(picture) && PictureFormat::converted(picture->fileName());
        // An empty path holds the place of a picture that needs no conversion, keeping queue and
        // picture indexes equal: if only picture 1 of two is converted, the list is an empty
        // string and its path, and take(1) fits.
        paths << (converted ? picture->fileName() : QString());
    }
    return paths;
}
}

bool PicturesDataFile::writeEntry(ByteSink& sink, const Picture& picture)
{
    QFile in(picture.fileName());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    // The header stores the byte count as a signed 32-bit number, so 2147483647 bytes is the
    // largest picture it can describe.
    if (size > std::numeric_limits<qint32>::max())
        return false;
    return sink.write(entryHeader(picture, size)) && sink.copyFrom(in, size);
}

// The cast to 32 bits relies on the callers, which both compare the size with the Int32 maximum
// first. The order of the three fields is the one PicturesDataReader::readHeader() reads back.
QByteArray PicturesDataFile::entryHeader(const Picture& picture, qint64 size)
{
    ByteWriter header;
    header.writeShortString(picture.packagedName());
    header.writeInt32(static_cast<qint32>(size));
    header.writeShortString(picture.name());
    return header.data();
}

bool PicturesDataFile::writeConverted(ByteSink& sink, const Picture& picture, JpegConversionQueue& conversions,
                                      int index, QString* error)
{
    JpegConversionQueue::Result converted = conversions.take(index);
    // Made before the picture's check, the JPEG may have missed a medium
    // put in since: once more now.
    if (converted.jpeg.isEmpty())
        converted.jpeg = JpegConverter::convert(picture.fileName(), &converted.error);
    if (converted.jpeg.isEmpty() || converted.jpeg.size() > std::numeric_limits<qint32>::max()) {
        *error = converted.error;
        return false;
    }
    // The byte count is that of the JPEG, not of the source file, since a reader uses it to find
    // the next header.
    return sink.write(entryHeader(picture, converted.jpeg.size())) && sink.write(converted.jpeg);
}

bool PicturesDataFile::writeEntries(ByteSink& sink, Pictures& pictures, const Hooks& hooks, int descriptor,
                                    AtomicFile::Failure* failure)
{
    ByteWriter count;
    count.writeInt32(usedCount(pictures, hooks));
    if (!sink.write(count.data()))
        return false;
    // Also brings the pictures of one volume together, so the checks below meet each volume's
    // pictures in one run.
    pictures.sortByVolume();
    JpegConversionQueue conversions(convertedPaths(pictures, hooks));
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
        if (!used)
            continue;
        QString error;
        const bool written = PictureFormat::converted(picture->fileName())
            ? writeConverted(sink, *picture, conversions, i, &error)
            : writeEntry(sink, *picture);
        if (!written) {
            // Only a conversion supplies a text here. After other failures `error` is empty, and
            // write() lets failed() look for the cause in the output file and the sink.
            if (failure && !error.isEmpty())
                *failure = {false, QStringLiteral("cannot convert %1 to JPEG: %2")
                                       .arg(QDir::toNativeSeparators(picture->fileName()), error), error};
            return false;
        }
    }
    return true;
}

bool PicturesDataFile::write(const QString& file, Pictures& pictures, bool compress, const Hooks& hooks,
                             QByteArray* md5Hex, AtomicFile::Failure* failure)
{
    QFile out(file);
    // Unbuffered, so that written bytes reach the kernel at once: the write-back and fsync work on
    // the descriptor and would miss bytes still held in a QFile buffer.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (failure)
            *failure = AtomicFile::failureOf(file, out);
        return false;
    }
    if (compress) {
        // Declared before the deflate that keeps a pointer to it, so it is destroyed after it. It
        // is fed the deflate's output, hence the digest is of the compressed bytes.
        QCryptographicHash digest(QCryptographicHash::Md5);
        ParallelDeflate deflate;
        deflate.setOutputDigest(&digest);
        const bool written = deflate.open(&out, 9) && writeEntries(deflate, pictures, hooks, out.handle(), failure);
        // finish() stands first so that it runs even after a failed write; the digest is read only
        // once it has succeeded.
        if (!deflate.finish() || !written)
            return failed(file, out, deflate, failure);
        if (md5Hex)
            *md5Hex = digest.result().toHex();
        return synced(file, out, failure);
    }
    Md5Writer plain;
    plain.open(&out);
    const bool written = writeEntries(plain, pictures, hooks, out.handle(), failure);
    if (!plain.finish() || !written)
        return failed(file, out, plain, failure);
    if (md5Hex)
        *md5Hex = plain.hexDigest();
    return synced(file, out, failure);
}

// Offset 0 with length 0 means from the start to the end of the file, so no written range has to
// be tracked between calls.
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
    // By now `md5Hex` may already be filled, so a caller must go by the return value and not by
    // the digest.
    if (failure)
        *failure = AtomicFile::failure(file, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool PicturesDataFile::failed(const QString& file, const QFile& out, const ByteSink& sink,
                              AtomicFile::Failure* failure)
{
    if (!failure)
        return false;
    // The file's own error comes first, as a sink that writes to it may fail only as a
    // consequence. With neither in error, `failure` is left alone, which preserves the conversion
    // message set by writeEntries().
    if (out.error() != QFileDevice::NoError)
        *failure = AtomicFile::failureOf(file, out);
    else if (sink.failed())
        *failure = AtomicFile::failure(file, sink.errorString());
    return false;
}
