#include "imaging/PictureFormatPlugin.h"

#include "imaging/HeifImageHandler.h"
#include "imaging/JxlImageHandler.h"

// Made by moc for the plug-in's metadata (the library is built with
// QT_STATICPLUGIN).
extern const QStaticPlugin qt_static_plugin_PictureFormatPlugin();

namespace {
bool isHeif(const QByteArray& format)
{
    return format == "heic" || format == "heif" || format == "hif" || format == "avif";
}
}

bool PictureFormatPlugin::install()
{
    static const bool installed = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_PictureFormatPlugin());
        return true;
    }();
    return installed;
}

QImageIOPlugin::Capabilities PictureFormatPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    const bool ours = isHeif(format) || format == "jxl";
    if (!device)
        return ours ? CanRead : Capabilities();
    // Named or not, a file is ours by its content: a JPEG named ".heic" is
    // left to Qt's JPEG reader.
    if ((!ours && !format.isEmpty()) || !device->isReadable())
        return {};
    const QByteArray start = device->peek(32);
    return HeifImageHandler::canRead(start) || JxlImageHandler::canRead(start) ? CanRead : Capabilities();
}

QImageIOHandler* PictureFormatPlugin::create(QIODevice* device, const QByteArray& format) const
{
    const QByteArray start = device ? device->peek(32) : QByteArray();
    QImageIOHandler* handler = nullptr;
    if (JxlImageHandler::canRead(start) || (format == "jxl" && !HeifImageHandler::canRead(start)))
        handler = new JxlImageHandler;
    else
        handler = new HeifImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
