#pragma once

#include "catalogue/PriceList.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class Order;

// What the editor tests share: a price list with two photo sizes, two poster
// media and the three effects in the program's order (none, grayscale,
// sepia), and pictures written to a folder.
namespace EditorFixture {
// Sizes 10x15 (50 a print) and 13x18 (80); media "paper" (limits 60 x 90
// cm) and "canvas" (40 x 50 cm); effects 0, 2, 1.
void fillPriceList(PriceList& list);
// A JPEG of `size` pixels with some detail, so that it is not a flat file.
QString writeJpeg(const QString& path, QSize size);
// The PNG bytes of a picture of `size` pixels filled with `colour`, as a
// design file holds its backgrounds and previews.
QByteArray png(QSize size, QColor colour);
}
