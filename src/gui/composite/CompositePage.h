#pragma once

#include "composite/PageAspect.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class ImagePanel;
class QLabel;
class QMimeData;
class PagePlace;
class TextPlace;

// One album or calendar page on screen: a background image covering the
// page, picture places (image panels) and text places (text panels) laid
// out in page units over it. Clicks select places (Shift or Ctrl keep the
// other selections) or the page itself; the mouse over a place marks it;
// pictures dropped from the file manager (text/uri-list) onto a picture
// place are offered to the owner, anything else is refused. The page's
// thumbnail is drawn from the rendered bitmaps, never from the pictures'
// files. Interface thread only.
class CompositePage : public QWidget {
    Q_OBJECT

public:
    explicit CompositePage(QWidget* parent = nullptr);
    ~CompositePage() override;

    // Copies the values and lays the places out again.
    void setPageAspect(const PageAspect& aspect);
    const PageAspect& pageAspect() const { return m_aspect; }
    void setPageColor(const QColor& colour);
    // A number above 0 shows in the page's corner while shown.
    void setPageNumber(int number);
    void setShowPageNumber(bool show);
    void setBorderDefault(const QPen& pen);
    void setBorderEmpty(const QPen& pen);
    void setBorderHover(const QPen& pen);
    const QPen& borderSelected() const { return m_borderSelected; }
    void setThumbnailSize(int side) { m_thumbnailSize = qMax(1, side); }
    int thumbnailSize() const { return m_thumbnailSize; }
    void setThumbnailMaskColor(const QColor& colour) { m_thumbnailMask = colour; }

    // The panel that shows the design's background over the whole page.
    ImagePanel* background() const { return m_background; }
    // A null image shows the page colour alone (a damaged design picture).
    void setBackgroundImage(const QImage& image);

    PagePlace* addPicturePlace();
    TextPlace* addTextPlace();
    void deletePicturePlace(int index);
    void deleteTextPlace(int index);
    // Removes every place.
    void clearPlaces();
    int picturePlaceCount() const { return static_cast<int>(m_pictures.size()); }
    int textPlaceCount() const { return static_cast<int>(m_texts.size()); }
    PagePlace* picturePlace(int index) const;
    TextPlace* textPlace(int index) const;
    // The index of the picture place showing `panel`; the count when none.
    int indexOfPanel(const ImagePanel* panel) const;

    // Holds every render back until endUpdate(), which renders once.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updating; }

    // Sizes the page to the width (height) at the page's aspect.
    void fitToWidth(int width);
    void fitToHeight(int height);
    // Fits the page into `box` less 30 pixels: by the width first when
    // `widthFirst` and by the height when the page is then higher than the
    // box less 10 pixels; the same with the sides exchanged otherwise.
    void fitInto(QSize box, bool widthFirst);
    // Sets every place's pixel rectangle (and text pixel size) again.
    void relayout();

    void selectPage(bool selected);
    bool pageSelected() const { return m_pageSelected; }
    void deselectAll();
    // The picture place index under the mouse, -1 when none.
    int hoveredPicture() const { return m_hoveredPicture; }
    // Shows whether a picture place has an image: empty or default border.
    void refreshBorders();

    // A square of the thumbnail size: the page at its aspect, centred, the
    // rest in the mask colour; pictures drawn from their rendered bitmaps,
    // empty picture places as outlines.
    QImage thumbnail() const;

Q_SIGNALS:
    void pictureSelected(int index);
    void textSelected(int index);
    void pageSelectedByClick();
    // Picture files were dropped onto picture place `index`; every file is
    // a supported picture that exists.
    void picturesDropped(int index, const QStringList& files);
    // A drop onto a picture place was refused: a listed file is no picture,
    // a folder, or vanished. Nothing was placed.
    void dropRefused(const QStringList& files);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect pixelRect(const QRect& area) const;
    int fontPixels(double size) const;
    void layoutPicture(PagePlace& place);
    void layoutText(TextPlace& place);
    int pictureAt(const QPoint& position) const;
    int textAt(const QPoint& position) const;
    void clickPicture(int index, bool keep);
    void clickText(int index, bool keep);
    void setHoveredPicture(int index);
    QPen pictureBorder(int index) const;
    QPen textBorder(const TextPlace& place) const;
    static QStringList localFiles(const QMimeData* data);
    void placeNumber();

    PageAspect m_aspect;
    ImagePanel* m_background;
    QLabel* m_numberLabel;
    std::vector<std::unique_ptr<PagePlace>> m_pictures;
    std::vector<std::unique_ptr<TextPlace>> m_texts;
    QColor m_pageColor = Qt::white;
    QColor m_thumbnailMask = Qt::magenta;
    QPen m_borderDefault = QPen(Qt::NoPen);
    QPen m_borderEmpty = QPen(Qt::gray, 1, Qt::DotLine);
    QPen m_borderSelected = QPen(Qt::red, 2, Qt::SolidLine);
    QPen m_borderHover = QPen(QColor(0x1e88e5), 2, Qt::DashLine);
    int m_pageNumber = 0;
    int m_thumbnailSize = 60;
    int m_hoveredPicture = -1;
    bool m_showPageNumber = false;
    bool m_updating = false;
    bool m_pageSelected = false;
};
