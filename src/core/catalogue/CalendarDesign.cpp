#include "catalogue/CalendarDesign.h"

QImage CalendarDesign::image(Image which) const
{
    return QImage::fromData(imageData[which]);
}
