/*
 * Makes sample pictures in several formats and measures how well a converted copy kept their
 * colours. sample turns a kind into options, draws the picture with patches and passes it to the
 * writer of that format. oriented gives the picture a viewer should show, and checkPatches
 * compares a result with it through deltaE and toLab. Failures of the writers come back as an
 * empty path, and no state is kept between calls.
 */
#include "FormatFixtures.h"

#include "ExifJpeg.h"

#include <QBuffer>
#include <QDir>
#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <libexif/exif-data.h>
#include <libheif/heif.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace FormatFixtures {
namespace {

QByteArray exifBlock(int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_MOTOROLA);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, ExifShort(orientation));
    exif_entry_unref(entry);
    ExifEntry* make = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], make);
    // This entry is filled in by hand. EXIF text includes its closing NUL, which sizeof counts:
    // nine letters make 10 components.
    make->tag = EXIF_TAG_MAKE;
    make->format = EXIF_FORMAT_ASCII;
    make->components = sizeof(ExifMake);
    make->size = sizeof(ExifMake);
    make->data = static_cast<unsigned char*>(std::malloc(sizeof(ExifMake)));
    std::memcpy(make->data, ExifMake, sizeof(ExifMake));
    exif_entry_unref(make);
    const QByteArray thumbnail = ExifJpeg::jpegBytes(patches(QSize(16, 12)));
    // libexif takes over this buffer and frees it with the block, hence malloc and a copy of the
    // bytes.
    exif->data = static_cast<unsigned char*>(std::malloc(size_t(thumbnail.size())));
    std::memcpy(exif->data, thumbnail.constData(), size_t(thumbnail.size()));
    exif->size = unsigned(thumbnail.size());
    unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &block, &size);
    exif_data_unref(exif);
    const QByteArray bytes(reinterpret_cast<const char*>(block), qsizetype(size));
    std::free(block);
    return bytes;
}

// Returns null when libheif cannot create the image; otherwise the caller owns the result and has
// to release it.
heif_image* heifImage(const QImage& picture, bool tenBitDisplayP3)
{
    // This format has a fixed byte order of R, G, B, A and four bytes a pixel even for an opaque
    // picture, which the copying below relies on.
    QImage rgb = picture.convertToFormat(QImage::Format_RGBA8888);
    // Asked of the original picture, because the converted one has an alpha channel in either
    // case.
    const bool alpha = picture.hasAlphaChannel();
    heif_image* image = nullptr;
    const heif_chroma chroma = tenBitDisplayP3 ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE
                                                        : heif_chroma_interleaved_RRGGBB_LE)
                                               : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, chroma, &image).code != heif_error_Ok)
        return nullptr;
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), tenBitDisplayP3 ? 10 : 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    if (tenBitDisplayP3) {
        // Setting the colour space only labels the pixels; the next line changes them. Without the
        // label Qt would have no source space to convert from.
        rgb.setColorSpace(QColorSpace::SRgb);
        rgb.convertToColorSpace(QColorSpace(QColorSpace::Primaries::DciP3D65, QColorSpace::TransferFunction::SRgb));
        const QImage wide = rgb.convertToFormat(QImage::Format_RGBA64);
        for (int y = 0; y < wide.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
            // The stride is in bytes, so it is applied before the cast to 16-bit samples.
            auto* out = reinterpret_cast<uint16_t*>(plane + qint64(y) * stride);
            for (int x = 0; x < wide.width(); ++x) {
                // Scales 0..65535 to 0..1023, and adding half the divisor rounds to the nearest
                // step: 65535 gives 1023 and 32768 gives 512. The product stays below 2^31.
                const quint16 values[4] = {row[x].red(), row[x].green(), row[x].blue(), row[x].alpha()};
                for (int c = 0; c < channels; ++c)
                    out[x * channels + c] = uint16_t((values[c] * 1023 + 32767) / 65535);
            }
        }
        // The profile has to name the same primaries and transfer curve as the conversion above,
        // or a reader would show other colours.
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        nclx->color_primaries = heif_color_primaries_SMPTE_EG_432_1;
        nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
        nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
        nclx->full_range_flag = 1;
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
        return image;
    }
    // Copies row by row because the plane may pad its rows. Without alpha the fourth byte of each
    // pixel is dropped.
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        uint8_t* out = plane + qint64(y) * stride;
        for (int x = 0; x < rgb.width(); ++x)
            std::memcpy(out + x * channels, row + x * 4, size_t(channels));
    }
    return image;
}

QString written(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? path : QString();
}

double labF(double t)
{
    // Below the threshold CIE Lab replaces the cube root by a straight line. At 0 it gives 16/116,
    // so that black gets a lightness of exactly 0.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double linear(int channel)
{
    const double c = channel / 255.0;
    // Undoes the sRGB curve: channel 10 (0.039) is still on the straight part, channel 11 (0.043)
    // on the power part.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

void toLab(QRgb rgb, double lab[3])
{
    const double r = linear(qRed(rgb)), g = linear(qGreen(rgb)), b = linear(qBlue(rgb));
    // Dividing by the D65 white point brings white to about 1 on each axis, so that greys get a
    // and b close to 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    lab[0] = 116.0 * labF(y) - 16.0;
    lab[1] = 500.0 * (labF(x) - labF(y));
    lab[2] = 200.0 * (labF(y) - labF(z));
}

}

QImage patches(QSize size, bool transparentCorner)
{
    QImage image(size, QImage::Format_ARGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    // This fill is the bottom right patch; the other three are painted over it. With an odd size
    // the right and bottom patches take the extra pixel.
    image.fill(QColor(230, 230, 230));
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, QColor(200, 40, 40));
    painter.fillRect(w, 0, size.width() - w, h, QColor(40, 160, 60));
    painter.fillRect(0, h, w, size.height() - h, QColor(50, 60, 190));
    if (transparentCorner) {
        // Painted in the default mode, a transparent colour would leave the grey patch as it is.
        // Source mode replaces the pixels.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::transparent);
    }
    painter.end();
    // The opaque picture loses its alpha channel, so that heifImage encodes it without one.
    return transparentCorner ? image : image.convertToFormat(QImage::Format_RGB32);
}

QImage oriented(const QImage& stored, int orientation)
{
    // Orientation 1 returns the exact pixels. The others pass through a JPEG, so their colours
    // shift slightly and a comparison needs some tolerance. Orientations 5 to 8 swap the sides: 96
    // x 64 becomes 64 x 96.
    if (orientation == 1)
        return stored;
    QByteArray jpeg = ExifJpeg::withExif(stored, orientation);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// Encodes the optional grey image first, then the picture, and attaches the thumbnail and EXIF to
// the picture's handle before writing. After a failure ok skips the remaining steps, but the
// releases at the end still run.
QString heif(const QString& path, const QImage& stored, const Heif& options)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    const heif_compression_format format = options.avif ? heif_compression_AV1 : heif_compression_HEVC;
    // libheif may be built without an encoder for the format; at this point only the context needs
    // freeing.
    if (heif_context_get_encoder_for_format(context, format, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_lossy_quality(encoder, 92);
    heif_encoding_options* encoding = heif_encoding_options_alloc();
    encoding->image_orientation = heif_orientation(options.orientation);
    // libheif leaves the colour profile out unless told otherwise.
    encoding->macOS_compatibility_workaround_no_nclx_profile = 0;
    bool ok = true;
    if (options.burst) {
        // Same size as the picture, so a reader that takes the first image instead of the primary
        // one shows itself by colour alone.
        QImage grey(stored.size(), QImage::Format_RGB32);
        grey.fill(Qt::gray);
        heif_image* first = heifImage(grey, false);
        ok = first && heif_context_encode_image(context, first, encoder, encoding, nullptr).code == heif_error_Ok;
        heif_image_release(first);
    }
    heif_image* image = heifImage(stored, options.tenBitDisplayP3);
    heif_image_handle* handle = nullptr;
    ok = ok && image && heif_context_encode_image(context, image, encoder, encoding, &handle).code == heif_error_Ok;
    // The grey image was encoded first, so the picture has to be named as the primary one.
    if (ok && options.burst)
        ok = heif_context_set_primary_image(context, handle).code == heif_error_Ok;
    if (ok && options.thumbnail) {
        // Inverted, the red patch (200, 40, 40) becomes (55, 215, 215), far enough off to tell a
        // thumbnail from the picture.
        QImage inverted = stored.convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        heif_image* source = heifImage(inverted, false);
        heif_image_handle* thumbnail = nullptr;
        ok = source && heif_context_encode_thumbnail(context, source, handle, encoder, encoding, 32, &thumbnail).code
            == heif_error_Ok;
        heif_image_handle_release(thumbnail);
        heif_image_release(source);
    }
    if (ok && options.exif) {
        // The tag repeats the orientation the encoder was given. A reader that applies both would
        // turn a picture of orientation 6 by 180 degrees instead of 90.
        const QByteArray exif = exifBlock(options.orientation);
        ok = heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size())).code
            == heif_error_Ok;
    }
    ok = ok && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoding_options_free(encoding);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return ok ? path : QString();
}

QString webp(const QString& path, const QImage& stored)
{
    QImageWriter writer(path, "webp");
    // Qt's WebP writer is lossy below 100, so the colours come back close, not equal.
    writer.setQuality(95);
    return writer.write(stored) ? path : QString();
}

QString png16(const QString& path, const QImage& stored)
{
    QImageWriter writer(path, "png");
    // Qt's PNG writer stores 16 bits a channel when the image has them, hence the conversion of an
    // 8-bit picture.
    return writer.write(stored.convertToFormat(QImage::Format_RGBA64)) ? path : QString();
}

QString jxl(const QString& path, const QImage& stored)
{
    const QString png = path + QStringLiteral(".source.png");
    const QString cjxl = QStandardPaths::findExecutable(QStringLiteral("cjxl"));
    // Without cjxl on the PATH the test is left before the PNG is written, so nothing has to be
    // cleaned up.
    if (cjxl.isEmpty() || !stored.save(png, "PNG"))
        return {};
    QProcess process;
    process.start(cjxl, {png, path, QStringLiteral("-d"), QStringLiteral("0.2"), QStringLiteral("--quiet")});
    // A failed start, a crash, an error code and a run of over 60 seconds all count as failure.
    // The PNG is removed only after this wait, since cjxl reads it.
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    QFile::remove(png);
    return ok ? path : QString();
}

QString cut(const QString& source, const QString& path, qint64 bytes)
{
    QFile in(source);
    // A source shorter than the limit is copied whole.
    return in.open(QIODevice::ReadOnly) ? written(path, in.read(bytes)) : QString();
}

// The straight distance in Lab: 0 for equal colours, about 100 from black to white. Alpha is
// ignored.
double deltaE(QRgb a, QRgb b)
{
    double labA[3], labB[3];
    toLab(a, labA);
    toLab(b, labB);
    return std::sqrt(std::pow(labA[0] - labB[0], 2) + std::pow(labA[1] - labB[1], 2)
                     + std::pow(labA[2] - labB[2], 2));
}

QString sample(const QString& kind, const QString& folder, int orientation)
{
    const bool heifKind = kind.startsWith(u"heic");
    // The orientation is part of the name, so samples of one kind can share a folder: "heic-exif"
    // with 6 becomes heic-exif6.heic.
    const QString path = QDir(folder).filePath(kind + QString::number(orientation) + u'.'
                                               + (heifKind ? QStringLiteral("heic") : kind));
    const QImage stored = patches(SampleSize, kind == u"webp" || kind == u"png");
    Heif options;
    options.orientation = orientation;
    // Plain "heic" matches none of these and keeps the defaults. An unknown kind ends with an
    // empty path unless it begins with "heic".
    options.thumbnail = kind == u"heic-thumbnail";
    options.exif = kind == u"heic-exif";
    options.tenBitDisplayP3 = kind == u"heic-10bit";
    options.burst = kind == u"heic-burst";
    options.avif = kind == u"avif";
    if (heifKind || options.avif)
        return heif(path, stored, options);
    if (kind == u"webp")
        return webp(path, stored);
    if (kind == u"png")
        return png16(path, stored);
    if (kind == u"jxl")
        return jxl(path, stored);
    return {};
}

void checkPatches(const QImage& image, const QImage& expected, double tolerance)
{
    // A failed check leaves only this function. A caller that must not go on has to ask
    // QTest::currentTestFailed().
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), expected.size());
    // The points are quarters of the size: 96 x 64 is probed at (24, 16), (72, 16), (24, 48) and
    // (72, 48), away from the edges where compression mixes colours.
    for (const QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
        const QPoint pixel(expected.width() * at.x() / 4, expected.height() * at.y() / 4);
        const QRgb want = expected.pixel(pixel);
        if (qAlpha(want) < 255)
            continue;
        const double difference = deltaE(image.pixel(pixel), want);
        QVERIFY2(difference <= tolerance,
                 qPrintable(QStringLiteral("ΔE %1 at %2,%3").arg(difference).arg(pixel.x()).arg(pixel.y())));
    }
}

}
