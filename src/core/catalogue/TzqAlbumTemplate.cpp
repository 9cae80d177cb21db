/*
 * Decodes the stored bytes anew on each call; undecodable data gives a null image.
 */
#include "catalogue/TzqAlbumTemplate.h"

QImage TzqAlbumTemplate::preview() const
{
    return QImage::fromData(previewData);
}

QImage TzqAlbumTemplate::background() const
{
    return QImage::fromData(backgroundData);
}
