#include "catalogue/AlbumDesign.h"

QImage AlbumDesign::preview() const
{
    return QImage::fromData(previewData);
}

QImage AlbumDesign::background() const
{
    return QImage::fromData(backgroundData);
}
