/*
 * Decodes the stored bytes on each call; undecodable data gives a null image.
 */
#include "catalogue/TzqCalendarTemplate.h"

QImage TzqCalendarTemplate::image(Image which) const
{
    return QImage::fromData(imageData[which]);
}
