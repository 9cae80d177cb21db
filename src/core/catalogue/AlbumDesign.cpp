/*
 * Decodes the stored picture bytes afresh on each call, keeping no decoded copy.
 */
#include "catalogue/AlbumDesign.h"

#include "catalogue/DesignImage.h"

QImage AlbumDesign::preview() const
{
    return DesignImage::decode(previewData);
}

QImage AlbumDesign::background() const
{
    return DesignImage::decode(backgroundData);
}
