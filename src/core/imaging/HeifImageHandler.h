#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QSize>
#include <memory>

struct heif_context;
struct heif_image_handle;

// Qt's image reader for HEIF files (HEIC, HEIF, AVIF) through libheif. It
// reads the primary image of a multi-image file, with the file's rotation,
// mirroring and crop applied (sizes and images are in display orientation;
// the EXIF orientation of a HEIF file is not used, as the format demands),
// 8 bits per channel. A scaled size at or below the embedded thumbnail's
// decodes the thumbnail instead of the whole picture. The colour profile
// (ICC, or nclx primaries) comes with the image as its QColorSpace. Only the
// device's first MaxFileBytes are taken; a file longer, or cut short, or a
// picture larger than Qt's allocation limit is refused.
class HeifImageHandler : public QImageIOHandler {
public:
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    HeifImageHandler();
    ~HeifImageHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the bytes start like a HEIF file libheif can decode.
    static bool canRead(const QByteArray& start);
    // The EXIF block of the primary image, from its TIFF header on; empty
    // without one or when the file cannot be read.
    static QByteArray exifOf(const QByteArray& file);

private:
    // Parses the device's file once; false when it is no readable HEIF file.
    bool load();
    // The handle decoded for a picture of `target` size: the thumbnail when
    // it is large enough and of the picture's shape, else the primary image.
    heif_image_handle* handleFor(QSize target) const;
    QColorSpace colorSpaceOf(heif_image_handle* handle) const;

    struct ContextDeleter {
        void operator()(heif_context* context) const;
    };
    struct HandleDeleter {
        void operator()(heif_image_handle* handle) const;
    };
    QByteArray m_data;
    std::unique_ptr<heif_context, ContextDeleter> m_context;
    std::unique_ptr<heif_image_handle, HandleDeleter> m_primary;
    std::unique_ptr<heif_image_handle, HandleDeleter> m_thumbnail;
    bool m_loaded = false;
    QSize m_scaledSize;
};
