// libFuzzer target: the JPEG XL reader (libjxl) over hostile bytes: the
// header size, the decoded first frame, and the check that every frame is
// there. A size told must be the size decoded.
#include "imaging/JxlImageHandler.h"

#include "FuzzInputFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Pictures larger than this are refused, so that one input cannot take
    // the fuzzer's memory.
    QImageReader::setAllocationLimit(64);
    QByteArray bytes = fuzzInputBytes(data, size);
    JxlImageHandler::isComplete(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JxlImageHandler handler;
    handler.setDevice(&buffer);
    if (!handler.canRead())
        return 0;
    const QSize told = handler.option(QImageIOHandler::Size).toSize();
    QImage image;
    if (handler.read(&image) && image.size() != told)
        std::abort();
    return 0;
}
