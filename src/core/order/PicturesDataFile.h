#pragma once

#include "io/AtomicFile.h"

#include <QString>
#include <functional>

class ByteSink;
class JpegConversionQueue;
class QFile;
class Picture;
class Pictures;

// pictures.data: an Int32 count, then per used picture a 516-byte header
// (S[255] packaged name, Int32 byte count, S[255] file name) and the file's
// bytes. Compressed, the whole file is one zlib stream at level 9.
//
// Pictures are streamed from disk in chunks, never held whole in memory. A
// picture of a converted format (PictureFormat) is stored as the JPEG that
// JpegConverter makes of it, under its packaged name ending in ".jpg"; the
// JPEGs are made a few pictures ahead on a thread pool.
class PicturesDataFile {
public:
    static constexpr qint64 HeaderSize = 516;

    struct Hooks {
        // Whether the picture belongs to the package.
        std::function<bool(const Picture*)> isUsed;
        // The medium and existence check of used picture i (the order's
        // checkPicture); pictures left out of the package are not asked
        // for. True passes; false with ok still true asks again for
        // the same picture; false with ok cleared ends the run.
        std::function<bool(int index, bool& ok)> checkPicture;
        // Fired once per picture of the list, used or not.
        std::function<void()> onProgress;
    };

    // Sorts `pictures` by volume, then writes `file`. False when a check
    // fails, a file cannot be read whole, a picture exceeds the Int32 byte
    // count, or writing fails; what was written stays on disk, and
    // `failure` says why unless a check failed. On success `md5Hex`, when
    // given, receives the MD5 of the stored file's bytes, taken while
    // writing so the manifest needs no second read.
    static bool write(const QString& file, Pictures& pictures, bool compress, const Hooks& hooks,
                      QByteArray* md5Hex = nullptr, AtomicFile::Failure* failure = nullptr);

private:
    // Fills `failure` from the output file's error, else the sink's; a
    // picture check that failed leaves it empty. Returns false.
    static bool failed(const QString& file, const QFile& out, const ByteSink& sink, AtomicFile::Failure* failure);
    // Flushes the written file to the disk; false with `failure` when it fails.
    static bool synced(const QString& file, QFile& out, AtomicFile::Failure* failure);
    // Writes the count and the used pictures; before each picture the file
    // open as `descriptor` starts its write-back. A picture that cannot be
    // converted fills `failure`.
    static bool writeEntries(ByteSink& sink, Pictures& pictures, const Hooks& hooks, int descriptor,
                             AtomicFile::Failure* failure);
    static void startWriteBack(int descriptor);
    static QByteArray entryHeader(const Picture& picture, qint64 size);
    static bool writeEntry(ByteSink& sink, const Picture& picture);
    // The picture's JPEG from `conversions` (entry `index`); `error` says why
    // it could not be made.
    static bool writeConverted(ByteSink& sink, const Picture& picture, JpegConversionQueue& conversions, int index,
                               QString* error);
};
