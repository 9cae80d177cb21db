/*
 * Decodes one picture, using the enum value as its array index.
 */
#include "catalogue/CalendarDesign.h"

#include "catalogue/DesignImage.h"

QImage CalendarDesign::image(Image which) const
{
    return DesignImage::decode(imageData[which]);
}
