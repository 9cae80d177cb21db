// libFuzzer target: the HEIF reader (HEIC, HEIF, AVIF through libheif) over
// hostile bytes: the header size, the decoded picture at full and at a
// thumbnail's size, the cut check of the boxes, and the EXIF block the JPEG
// conversion keeps. A size told must be the size decoded.
#include "imaging/HeifImageHandler.h"
#include "imaging/JpegConverter.h"
#include "imaging/PictureFormat.h"

#include "FuzzInputFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace {
QImage decoded(const QByteArray& bytes, QSize scaled, QSize* told)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    HeifImageHandler handler;
    handler.setDevice(&buffer);
    if (!handler.canRead())
        return {};
    if (told)
        *told = handler.option(QImageIOHandler::Size).toSize();
    if (scaled.isValid())
        handler.setOption(QImageIOHandler::ScaledSize, scaled);
    QImage image;
    return handler.read(&image) ? image : QImage();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Pictures larger than this are refused, so that one input cannot take
    // the fuzzer's memory.
    QImageReader::setAllocationLimit(64);
    const QByteArray bytes = fuzzInputBytes(data, size);
    QSize told;
    const QImage image = decoded(bytes, QSize(), &told);
    if (!image.isNull() && image.size() != told)
        std::abort();
    decoded(bytes, QSize(8, 8), nullptr);
    JpegConverter::cleanedExif(HeifImageHandler::exifOf(bytes));
    QFile file(fuzzInputFile(QStringLiteral("input.heic"), bytes));
    if (file.open(QIODevice::ReadOnly))
        PictureFormat::isCut(PictureFormat::Kind::Heif, file);
    return 0;
}
