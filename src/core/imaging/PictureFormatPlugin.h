#pragma once

#include <QImageIOPlugin>

// The image readers Qt lacks, linked into the programs as a static Qt
// plug-in: HEIF (HEIC, HEIF, AVIF) and JPEG XL. Every QImageReader finds them
// by the file's content, whatever its name; they never write.
class PictureFormatPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PictureFormatPlugin.json")

public:
    // Makes the readers known to Qt, once per process. The files whose
    // readers take pictures call it while the program starts.
    static bool install();

    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
