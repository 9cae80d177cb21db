/*
 * Decodes JPEG XL with libjxl from bytes held in memory. The first request for the size or the
 * picture makes load() read the device, check the signature and take the size from the header;
 * m_data, m_size and m_loaded keep the outcome, so the device is read only once. read() then runs
 * a fresh decoder over m_data and scales the result if a size was set. The static isComplete()
 * stands apart: it takes its own bytes and shares no state.
 */
#include "imaging/JxlImageHandler.h"

#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QVariant>

#include <jxl/decode.h>
#include <jxl/encode.h>

#include <memory>

namespace {

// The bytes of a file's start that hold its signature.
constexpr qint64 SignatureBytes = 16;
// Orientations 5 to 8 turn the picture a quarter.
constexpr uint32_t FirstQuarterTurn = 5;

struct DecoderDeleter {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;

// The decoder keeps pointing into `data`, so that array must outlive it unchanged. Null when the
// decoder cannot be set up.
Decoder decoderFor(const QByteArray& data, int events)
{
    Decoder decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()))
            != JXL_DEC_SUCCESS)
        return {};
    // No more bytes will follow: this lets the decoder tell a finished file from one that lacks
    // data.
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

// Sides are capped at INT_MAX before the cast to int. Stored 4000 x 3000 becomes 3000 x 4000 for
// orientation 6 and stays as it is for 3.
QSize displaySize(const JxlBasicInfo& info)
{
    const QSize stored(int(qMin<uint32_t>(info.xsize, INT_MAX)), int(qMin<uint32_t>(info.ysize, INT_MAX)));
    return info.orientation >= FirstQuarterTurn ? stored.transposed() : stored;
}

// Qt gives the limit in MiB, and 0 means none. At four bytes a pixel, 256 MiB is 268435456 bytes,
// so 8192 x 8192 just passes.
bool withinAllocationLimit(QSize size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes <= 0 || qint64(size.width()) * size.height() * 4 <= limitBytes;
}

QSize headerSize(const QByteArray& data)
{
    const Decoder decoder = decoderFor(data, JXL_DEC_BASIC_INFO);
    JxlBasicInfo info {};
    if (!decoder || JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO
        || JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return {};
    return displaySize(info);
}

// The space of the pixels as they are put out, not of the original; call it only once the decoder
// has passed the colour encoding event. A missing profile or one above 16 MiB gives an invalid
// space, which the caller leaves unset.
QColorSpace colorSpaceOf(JxlDecoder* decoder)
{
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS
        || size == 0 || size > size_t(1) << 24)
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()), size)
        != JXL_DEC_SUCCESS)
        return {};
    return QColorSpace::fromIccProfile(icc);
}

}

bool JxlImageHandler::canRead(const QByteArray& start)
{
    const JxlSignature signature
        = JxlSignatureCheck(reinterpret_cast<const uint8_t*>(start.constData()), size_t(start.size()));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

bool JxlImageHandler::canRead() const
{
    if (!device() || !canRead(device()->peek(SignatureBytes)))
        return false;
    const_cast<JxlImageHandler*>(this)->setFormat(QByteArrayLiteral("jxl"));
    return true;
}

bool JxlImageHandler::isComplete(const QByteArray& file)
{
    // Only a decoder that decodes the pixels reads a frame's data (and
    // finds it missing): they go to a callback that keeps none of them, so
    // the check costs a decode's time but not its memory.
    const Decoder decoder = decoderFor(file, JXL_DEC_FULL_IMAGE);
    if (!decoder)
        return false;
    const JxlPixelFormat format {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            if (JxlDecoderSetImageOutCallback(decoder.get(), &format,
                                              [](void*, size_t, size_t, size_t, const void*) {}, nullptr)
                != JXL_DEC_SUCCESS)
                return false;
            break;
        case JXL_DEC_FULL_IMAGE:
            break;
        case JXL_DEC_SUCCESS:
            return true;
        // A cut file ends here, whether the decoder reports an error or asks for more input.
        default:
            return false;
        }
    }
}

bool JxlImageHandler::load()
{
    if (m_loaded)
        return !m_size.isEmpty();
    // Set before the attempt: a failed read is not tried again, and later calls answer from
    // m_size, which stays empty on failure.
    m_loaded = true;
    QIODevice* in = device();
    if (!in || (!in->isSequential() && in->size() - in->pos() > MaxFileBytes))
        return false;
    m_data = in->read(MaxFileBytes);
    if (!canRead(m_data))
        return false;
    m_size = headerSize(m_data);
    return !m_size.isEmpty();
}

QImage JxlImageHandler::decoded() const
{
    const Decoder decoder = decoderFor(m_data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    if (!decoder)
        return {};
    const JxlPixelFormat format {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage image;
    for (;;) {
        // The order of the stops matters: the image must exist before its memory is handed over,
        // and the wish for sRGB must be stated before pixels are decoded.
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info {};
            const QSize size = JxlDecoderGetBasicInfo(decoder.get(), &info) == JXL_DEC_SUCCESS ? displaySize(info)
                                                                                                : QSize();
            if (size.isEmpty() || !withinAllocationLimit(size)
                || !QImageIOHandler::allocateImage(
                    size, info.alpha_bits > 0 ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888, &image))
                return {};
            break;
        }
        case JXL_DEC_COLOR_ENCODING: {
            // Pictures coded in the decoder's own colour space come out as
            // sRGB; others keep the space they were made in.
            JxlColorEncoding srgb {};
            JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
            JxlDecoderSetPreferredColorProfile(decoder.get(), &srgb);
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t needed = 0;
            // The decoder writes straight into the image. Its rows have no padding, and at four
            // bytes a pixel neither have QImage's: 100 x 50 needs 20000 bytes on both sides. Any
            // other size is refused, as the layouts would not match.
            if (image.isNull() || JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS
                || needed != size_t(image.sizeInBytes())
                || JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(), needed) != JXL_DEC_SUCCESS)
                return {};
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // Read back instead of assumed, as the wish for sRGB takes effect only for some
            // pictures. Returning here stops at the first frame.
            const QColorSpace space = colorSpaceOf(decoder.get());
            if (space.isValid())
                image.setColorSpace(space);
            return image;
        }
        default:
            return {};
        }
    }
}

bool JxlImageHandler::read(QImage* image)
{
    if (!image || !load())
        return false;
    QImage result = decoded();
    if (result.isNull())
        return false;
    if (m_scaledSize.isValid() && !m_scaledSize.isEmpty() && result.size() != m_scaledSize)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = result;
    return true;
}

QVariant JxlImageHandler::option(ImageOption option) const
{
    if (option != Size)
        return {};
    // Asking for the size reads the device's bytes in full, not just a header; they are kept for
    // read().
    return const_cast<JxlImageHandler*>(this)->load() ? QVariant(m_size) : QVariant();
}

void JxlImageHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool JxlImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}
