/*
 * Reads HEIF pictures for Qt's image reader through libheif. The first request for the size or the
 * image makes load() take the whole file into memory and open the primary picture and, if there is
 * one, a thumbnail; later requests reuse them. read() decodes whichever of the two suits the
 * requested size, tags it with the primary's colour space and scales it, so the scaled size must
 * be set before read(). exifOf() stands apart and parses a file's bytes with a context of its own.
 */
#include "imaging/HeifImageHandler.h"

#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QVariant>
#include <QtEndian>

#include <libheif/heif.h>

#include <cmath>
#include <cstring>

namespace {

// The bytes of a file's start that tell its brand.
constexpr qint64 SignatureBytes = 32;
// A thumbnail stands in for the picture only when its shape is the
// picture's within this many pixels or this share of its height, whichever
// is more (encoders round a thumbnail's sides to even numbers; a thumbnail
// without the picture's rotation or crop is of another shape).
constexpr double ShapeTolerancePixels = 2.0;
// Outweighs the two pixels once the thumbnail is more than 100 pixels high.
constexpr double ShapeTolerance = 0.02;
// The nclx codes (ITU-T H.273) this reader turns into a colour space.
constexpr int PrimariesBt709 = 1;
constexpr int PrimariesDisplayP3 = 12;
constexpr int TransferBt709 = 1;
constexpr int TransferBt601 = 6;
constexpr int TransferLinear = 8;
constexpr int TransferSrgb = 13;

bool ok(const heif_error& error)
{
    return error.code == heif_error_Ok;
}

QSize sizeOf(const heif_image_handle* handle)
{
    return handle ? QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)) : QSize();
}

bool sameShape(QSize thumbnail, QSize picture)
{
    if (thumbnail.isEmpty() || picture.isEmpty())
        return false;
    const double height = double(thumbnail.width()) * picture.height() / picture.width();
    return std::abs(height - thumbnail.height()) <= qMax(ShapeTolerancePixels, ShapeTolerance * thumbnail.height());
}

// Whether a picture of `size` at 4 bytes a pixel stays within Qt's
// allocation limit (0: no limit).
bool withinAllocationLimit(QSize size)
{
    // Qt gives the limit in megabytes. At 256 it is 268,435,456 bytes: 8000x6000 needs 192,000,000
    // and passes, 10000x8000 needs 320,000,000 and does not. The 64-bit products keep large sizes
    // from overflowing.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes <= 0 || qint64(size.width()) * size.height() * 4 <= limitBytes;
}

// Returns an image with pixels of its own, so the caller may release the libheif image straight
// afterwards.
QImage copied(const heif_image* image, bool alpha)
{
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(image, heif_channel_interleaved),
                     heif_image_get_height(image, heif_channel_interleaved));
    QImage result;
    if (!plane || size.isEmpty()
        || !QImageIOHandler::allocateImage(size, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, &result))
        return {};
    const size_t rowBytes = size_t(size.width()) * (alpha ? 4 : 3);
    // Rows may be padded, so the stride can exceed the row's bytes and each row is copied by
    // itself; a shorter stride would make the copy run past the row.
    if (stride < 0 || size_t(stride) < rowBytes)
        return {};
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(result.scanLine(y), plane + qint64(y) * stride, rowBytes);
    return result;
}

QImage decoded(heif_image_handle* handle)
{
    // Checked before decoding, because libheif allocates its own pixels before copied() gets to
    // ask Qt for memory.
    if (!withinAllocationLimit(sizeOf(handle)))
        return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Brings deeper pictures, such as 10-bit ones, down to the 8 bits a channel that copied()
    // expects.
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(handle, &image, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options);
    // Freed before the result is looked at, so the error return does not leak the options.
    heif_decoding_options_free(options);
    if (!ok(error) || !image)
        return {};
    QImage result = copied(image, alpha);
    heif_image_release(image);
    return result;
}

QColorSpace nclxColorSpace(const heif_color_profile_nclx& nclx)
{
    QColorSpace::TransferFunction transfer;
    switch (int(nclx.transfer_characteristics)) {
    // The BT.709 and BT.601 curves are close to sRGB's but not equal; they are treated as the same
    // here.
    case TransferSrgb:
    case TransferBt709:
    case TransferBt601:
        transfer = QColorSpace::TransferFunction::SRgb;
        break;
    case TransferLinear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    // Other curves, such as PQ or HLG, give an invalid colour space, and read() then leaves the
    // image untagged.
    default:
        return {};
    }
    switch (int(nclx.color_primaries)) {
    case PrimariesBt709:
        return QColorSpace(QColorSpace::Primaries::SRgb, transfer);
    case PrimariesDisplayP3:
        return QColorSpace(QColorSpace::Primaries::DciP3D65, transfer);
    default:
        return {};
    }
}

}

void HeifImageHandler::ContextDeleter::operator()(heif_context* context) const
{
    heif_context_free(context);
}

void HeifImageHandler::HandleDeleter::operator()(heif_image_handle* handle) const
{
    heif_image_handle_release(handle);
}

HeifImageHandler::HeifImageHandler() = default;
HeifImageHandler::~HeifImageHandler() = default;

bool HeifImageHandler::canRead(const QByteArray& start)
{
    // The first 12 bytes hold the box length, "ftyp" and the main brand. Only a definite yes
    // counts; a brand libheif merely might read is refused.
    return start.size() >= 12
        && heif_check_filetype(reinterpret_cast<const uint8_t*>(start.constData()), int(start.size()))
        == heif_filetype_yes_supported;
}

bool HeifImageHandler::canRead() const
{
    // peek leaves the device's position alone, so load() still gets the file from its start.
    if (!device() || !canRead(device()->peek(SignatureBytes)))
        return false;
    const_cast<HeifImageHandler*>(this)->setFormat(QByteArrayLiteral("heif"));
    return true;
}

bool HeifImageHandler::load()
{
    if (m_loaded)
        return m_primary != nullptr;
    // Set before any work, so a failed load is not tried again on a device whose bytes are already
    // consumed.
    m_loaded = true;
    QIODevice* in = device();
    // Only a random-access device can tell its size beforehand; for a sequential one the limited
    // read below sets the bound.
    if (!in || (!in->isSequential() && in->size() - in->pos() > MaxFileBytes))
        return false;
    m_data = in->read(MaxFileBytes);
    if (!canRead(m_data))
        return false;
    m_context.reset(heif_context_alloc());
    heif_image_handle* primary = nullptr;
    // The context keeps pointing into m_data instead of copying it, so m_data must stay alive and
    // unchanged as long as the context is used.
    if (!ok(heif_context_read_from_memory_without_copy(m_context.get(), m_data.constData(), size_t(m_data.size()),
                                                       nullptr))
        || !ok(heif_context_get_primary_image_handle(m_context.get(), &primary)))
        return false;
    m_primary.reset(primary);
    heif_item_id thumbnailId = 0;
    heif_image_handle* thumbnail = nullptr;
    // Asks for one thumbnail at most. Having none, or one that does not open, is no failure:
    // m_thumbnail stays null and handleFor() falls back to the primary.
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary, &thumbnailId, 1) == 1
        && ok(heif_image_handle_get_thumbnail(primary, thumbnailId, &thumbnail)))
        m_thumbnail.reset(thumbnail);
    return !sizeOf(primary).isEmpty();
}

// The thumbnail must cover the target on both sides. With a 4000x3000 picture and a 320x240
// thumbnail, a 160x120 target uses the thumbnail and 640x480 the picture. A missing thumbnail has
// size -1x-1 and so never covers a valid target; without a target the picture is used.
heif_image_handle* HeifImageHandler::handleFor(QSize target) const
{
    const QSize thumbnail = sizeOf(m_thumbnail.get());
    const bool thumbnailServes = target.isValid() && thumbnail.width() >= target.width()
        && thumbnail.height() >= target.height() && sameShape(thumbnail, sizeOf(m_primary.get()));
    return thumbnailServes ? m_thumbnail.get() : m_primary.get();
}

QColorSpace HeifImageHandler::colorSpaceOf(heif_image_handle* handle) const
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    // Both types carry an ICC profile as raw bytes, which Qt parses itself.
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || !ok(heif_image_handle_get_raw_color_profile(handle, icc.data())))
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (!ok(heif_image_handle_get_nclx_color_profile(handle, &nclx)) || !nclx)
            return {};
        const QColorSpace space = nclxColorSpace(*nclx);
        // libheif allocated this structure; it is freed once its values have been converted.
        heif_nclx_color_profile_free(nclx);
        return space;
    }
    default:
        return {};
    }
}

bool HeifImageHandler::read(QImage* image)
{
    if (!image || !load())
        return false;
    heif_image_handle* handle = handleFor(m_scaledSize);
    QImage result = decoded(handle);
    if (result.isNull())
        return false;
    // Taken from the primary even when the thumbnail was decoded, so both are tagged alike.
    const QColorSpace space = colorSpaceOf(m_primary.get());
    if (space.isValid())
        result.setColorSpace(space);
    // Ignoring the aspect ratio gives exactly the size asked for; a thumbnail used here is at
    // least that large and is only ever shrunk.
    if (m_scaledSize.isValid() && !m_scaledSize.isEmpty() && result.size() != m_scaledSize)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = result;
    return true;
}

QVariant HeifImageHandler::option(ImageOption option) const
{
    if (option != Size)
        return {};
    // The file is read and parsed once, for the size and the image alike.
    return const_cast<HeifImageHandler*>(this)->load() ? QVariant(sizeOf(m_primary.get())) : QVariant();
}

void HeifImageHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool HeifImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}

// Returns the Exif data from its TIFF header on, or nothing when the file is not readable HEIF or
// has no such block.
QByteArray HeifImageHandler::exifOf(const QByteArray& file)
{
    if (!canRead(file))
        return {};
    // Declared before the handle so that the handle is released first; `file` must outlive both,
    // as its bytes are not copied.
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    heif_image_handle* primary = nullptr;
    if (!ok(heif_context_read_from_memory_without_copy(context.get(), file.constData(), size_t(file.size()), nullptr))
        || !ok(heif_context_get_primary_image_handle(context.get(), &primary)))
        return {};
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(primary);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) != 1)
        return {};
    // The block starts with the big-endian offset of the TIFF header from
    // the end of that offset field.
    QByteArray block(qsizetype(heif_image_handle_get_metadata_size(primary, id)), Qt::Uninitialized);
    // Fewer than 4 bytes cannot hold the offset field, and the subtraction below relies on this
    // test.
    if (block.size() < 4 || !ok(heif_image_handle_get_metadata(primary, id, block.data())))
        return {};
    // With the six bytes "Exif" and two zeros in between, the offset is 6 and the TIFF header
    // starts at byte 10 of the block.
    const quint32 offset = qFromBigEndian<quint32>(block.constData());
    if (offset > quint32(block.size() - 4))
        return {};
    return block.mid(4 + qsizetype(offset));
}
