/*
 * Fills a CompositePage from an album page and paints small previews of page layouts. build()
 * first creates the places with their areas, then has showPicture() and showText() fill them by
 * index, so place i belongs to entry i. Both can also be called alone later, to refresh one place
 * after its entry has changed. layoutThumbnail() needs no CompositePage: it paints straight into
 * an image from the layout's rectangles.
 */
#include "editors/AlbumPageView.h"

#include "catalogue/AlbumDesign.h"
#include "catalogue/AlbumType.h"
#include "catalogue/Effect.h"
#include "catalogue/PageLayout.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "composite/TextPanel.h"
#include "composite/TextPlace.h"
#include "editors/QualityIcons.h"
#include "imaging/ImagePanel.h"
#include "imaging/WinColor.h"
#include "io/Rounding.h"
#include "order/Album.h"
#include "order/AlbumPage.h"
#include "order/Picture.h"

#include <QPainter>

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int nearest(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

QRect pageUnits(const LayoutPlace& place)
{
    return QRect(nearest(place.left), nearest(place.top), nearest(place.width), nearest(place.height));
}

}

namespace AlbumPageView {

void build(CompositePage& view, const AlbumPage& page, const QImage& background)
{
    const AlbumType* type = page.owner()->albumType();
    view.beginUpdate();
    view.clearPlaces();
    view.setPageAspect(PageAspect(nearest(type->pageWidth), nearest(type->pageHeight)));
    view.setBackgroundImage(background);
    for (int i = 0; i < page.pictureCount(); ++i) {
        PagePlace* place = view.addPicturePlace();
        // The place is added even without a rectangle, so that its index stays in step with the
        // entry; it then keeps its initial area.
        if (const LayoutPlace* rectangle = page.pictureRectangle(i))
            place->setArea(pageUnits(*rectangle));
    }
    for (int i = 0; i < page.textCount(); ++i) {
        TextPlace* place = view.addTextPlace();
        // Lines sit in the middle of the place; a vertical text in the middle
        // of its band.
        place->panel()->setLineAlignment(TextPanel::Middle);
        if (const LayoutPlace* rectangle = page.textRectangle(i))
            place->setArea(pageUnits(*rectangle));
    }
    view.relayout();
    for (int i = 0; i < page.pictureCount(); ++i)
        showPicture(view, i, *page.pictures(i));
    for (int i = 0; i < page.textCount(); ++i)
        showText(view, i, *page.texts(i));
    view.endUpdate();
}

// The renderer turns the held image: back to 0 before a new image, then to
// the entry's quarter turns.
void showPicture(CompositePage& view, int index, const AlbumPicture& entry)
{
    PagePlace* place = view.picturePlace(index);
    if (!place)
        return;
    ImagePanel* panel = place->panel();
    // Opens an update only when none is running and closes only the one opened here, so a caller's
    // own bracket stays open.
    const bool bracket = !panel->updating();
    if (bracket)
        panel->beginUpdate();
    const AlbumDesign* design = entry.owner()->owner()->albumDesign();
    panel->setPosition(design ? design->picturePosition : 5);
    panel->setProportional(entry.fit() ? 1 : 2);
    panel->setStretch(true);
    panel->setEffect(entry.effect() ? entry.effect()->id : 0);
    panel->setRotation(0);
    // A missing picture and one without a cached display image both end as a null image and clear
    // the panel. A non-null image means entry.picture() is set, which the damaged() call below
    // relies on.
    const QImage image = entry.picture() ? entry.picture()->cachedDisplayImage() : QImage();
    if (image.isNull()) {
        panel->clear();
    } else {
        panel->setImage(image);
        panel->setRotation(entry.rotation());
        panel->setMark(QualityIcons::albumBadge(entry.quality(), entry.fit(), entry.correction(),
                                                entry.picture()->damaged()));
    }
    if (bracket)
        panel->endUpdate();
    view.refreshBorders();
}

void showText(CompositePage& view, int index, const AlbumText& entry)
{
    TextPlace* place = view.textPlace(index);
    if (!place)
        return;
    TextPanel* panel = place->panel();
    place->setFontSize(entry.fontSize());
    panel->setCaption(entry.text());
    panel->setFontFamily(entry.fontFamily().isEmpty() ? entry.fontName() : entry.fontFamily());
    panel->setAlignment(entry.alignment());
    panel->setStyle(entry.style());
    panel->setTextColor(WinColor::toColor(static_cast<quint32>(entry.colour())));
    panel->setRotated(entry.rotated());
    view.relayout();
    view.refreshBorders();
}

QImage layoutThumbnail(const PageLayout& layout, const AlbumType& type, const QImage& background, int side,
                       const QColor& mask)
{
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(mask);
    // At least 1, so the scale never divides by zero. A 300 by 200 page with side 150 gets scale
    // 0.5, becomes 150 by 100 and is moved down by 25 to the middle.
    const double width = qMax(1.0, type.pageWidth);
    const double height = qMax(1.0, type.pageHeight);
    const double scale = side / qMax(width, height);
    const QSizeF page(width * scale, height * scale);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate((side - page.width()) / 2, (side - page.height()) / 2);
    const QRectF pageRect(QPointF(0, 0), page);
    painter.fillRect(pageRect, Qt::white);
    if (!background.isNull())
        painter.drawImage(pageRect, background);
    for (const auto& place : layout.places) {
        const QRectF area(place->left * scale, place->top * scale, place->width * scale, place->height * scale);
        if (place->isPicture()) {
            painter.setPen(QPen(QColor(90, 90, 90), 1));
            painter.setBrush(QColor(175, 175, 175));
            // Half a pixel inward on each side keeps the one pixel wide pen within the rectangle.
            painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
            continue;
        }
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        const double gap = 3;
        // A rectangle from 0 to 10 gets lines at 3 and 6; 9 is not below 10 - 1, so the bottom
        // edge stays free.
        for (double y = area.top() + gap; y < area.bottom() - 1; y += gap)
            painter.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
    }
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pageRect.adjusted(0.5, 0.5, -0.5, -0.5));
    return square;
}

}
