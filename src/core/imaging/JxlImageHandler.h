#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QSize>

// Qt's image reader for JPEG XL files (bare codestreams and containers)
// through libjxl: the first frame, in display orientation (the file's
// orientation applied by the decoder), 8 bits per channel, with the colour
// space of the decoded pixels. Only the device's first MaxFileBytes are
// taken; a file cut short or a picture larger than Qt's allocation limit is
// refused.
class JxlImageHandler : public QImageIOHandler {
public:
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the bytes start with a JPEG XL signature.
    static bool canRead(const QByteArray& start);
    // Whether every frame of the file is there and decodes (the pixels are
    // not kept). False for a file cut short.
    static bool isComplete(const QByteArray& file);

private:
    // Reads the device's bytes once; false when they are no JPEG XL file.
    bool load();
    QImage decoded() const;

    QByteArray m_data;
    QSize m_size;
    bool m_loaded = false;
    QSize m_scaledSize;
};
