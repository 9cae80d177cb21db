/*
 * Shows one page with its background picture, picture places and text places, and lets the user
 * select them and drop files on the pictures. Places keep their areas in page units; a change of
 * size or aspect runs through relayout(), which scales them to pixels. Clicks and drops are
 * matched to places by asking for the child widget at a point, and the outcome goes out as a
 * signal. Selection, hover and emptiness show in the borders, so a change of them has to be
 * followed by refreshBorders().
 */
#include "composite/CompositePage.h"

#include "composite/PagePlace.h"
#include "composite/TextPanel.h"
#include "composite/TextPlace.h"
#include "imaging/ImagePanel.h"
#include "io/Rounding.h"
#include "order/Pictures.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

int nearest(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

}

CompositePage::CompositePage(QWidget* parent)
    : QWidget(parent)
    , m_background(new ImagePanel(this))
{
    // Created before any place, the background lies beneath them; it is no place itself, so a
    // click on it counts as a click on the page.
    m_background->setProportional(0);
    m_background->setStretch(true);
    m_background->setFillType(2);
    m_background->setBorder(QPen(Qt::NoPen));
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("lPageNumber"));
    // childAt() passes over a widget with this attribute, so a click or drop on the number reaches
    // what lies under it.
    m_numberLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 190); color: #303030; padding: 1px 5px;"));
    m_numberLabel->hide();
    setAcceptDrops(true);
    // Qt no longer clears the widget before painting, so paintEvent() has to fill the whole of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CompositePage::~CompositePage() = default;

void CompositePage::setPageAspect(const PageAspect& aspect)
{
    // The sides of the aspect are divisors in the scales below, so neither may be 0.
    m_aspect = aspect;
    relayout();
}

void CompositePage::setPageColor(const QColor& colour)
{
    m_pageColor = colour;
    update();
}

void CompositePage::setPageNumber(int number)
{
    m_pageNumber = number;
    placeNumber();
}

void CompositePage::setShowPageNumber(bool show)
{
    m_showPageNumber = show;
    placeNumber();
}

// The number sits in the page's bottom-right corner, above every place.
void CompositePage::placeNumber()
{
    m_numberLabel->setText(QString::number(m_pageNumber));
    // The label takes its size from the new text first, since the corner position is worked out
    // from it.
    m_numberLabel->adjustSize();
    m_numberLabel->move(width() - m_numberLabel->width() - 4, height() - m_numberLabel->height() - 4);
    m_numberLabel->setVisible(m_showPageNumber && m_pageNumber > 0);
    m_numberLabel->raise();
}

void CompositePage::setBorderDefault(const QPen& pen)
{
    m_borderDefault = pen;
    refreshBorders();
}

void CompositePage::setBorderEmpty(const QPen& pen)
{
    m_borderEmpty = pen;
    refreshBorders();
}

void CompositePage::setBorderHover(const QPen& pen)
{
    m_borderHover = pen;
    refreshBorders();
}

void CompositePage::setBackgroundImage(const QImage& image)
{
    if (image.isNull())
        m_background->clear();
    else
        m_background->setImage(image);
}

PagePlace* CompositePage::addPicturePlace()
{
    auto place = std::make_unique<PagePlace>(this);
    ImagePanel* panel = place->panel();
    panel->setProportional(2);
    panel->setStretch(true);
    panel->setFillType(2);
    panel->setTransparent(true);
    panel->installEventFilter(this);
    // A place added between beginUpdate() and endUpdate() joins the pause, because endUpdate()
    // will end it on every panel.
    if (m_updating)
        panel->beginUpdate();
    connect(panel, &ImagePanel::changed, this, &CompositePage::refreshBorders);
    m_pictures.push_back(std::move(place));
    // The vector may move its pointers as it grows, but the place itself stays put, so the pointer
    // returned holds until the place is deleted.
    PagePlace* added = m_pictures.back().get();
    layoutPicture(*added);
    // Text places stay above pictures whatever order they were added in.
    for (const auto& text : m_texts)
        text->panel()->raise();
    panel->show();
    refreshBorders();
    return added;
}

TextPlace* CompositePage::addTextPlace()
{
    m_texts.push_back(std::make_unique<TextPlace>(this));
    TextPlace* added = m_texts.back().get();
    added->panel()->setHold(m_updating);
    layoutText(*added);
    added->panel()->show();
    refreshBorders();
    return added;
}

void CompositePage::deletePicturePlace(int index)
{
    if (index < 0 || index >= picturePlaceCount())
        return;
    // Places behind the deleted one move down by one, so a kept hover index could mark the wrong
    // place.
    m_pictures.erase(m_pictures.begin() + index);
    m_hoveredPicture = -1;
    refreshBorders();
}

void CompositePage::deleteTextPlace(int index)
{
    if (index < 0 || index >= textPlaceCount())
        return;
    m_texts.erase(m_texts.begin() + index);
}

void CompositePage::clearPlaces()
{
    m_pictures.clear();
    m_texts.clear();
    m_hoveredPicture = -1;
}

PagePlace* CompositePage::picturePlace(int index) const
{
    return index >= 0 && index < picturePlaceCount() ? m_pictures[index].get() : nullptr;
}

TextPlace* CompositePage::textPlace(int index) const
{
    return index >= 0 && index < textPlaceCount() ? m_texts[index].get() : nullptr;
}

// Returns the number of places when the panel is not found, not -1 as pictureAt() does, so a
// caller compares with picturePlaceCount().
int CompositePage::indexOfPanel(const ImagePanel* panel) const
{
    for (int i = 0; i < picturePlaceCount(); ++i) {
        if (m_pictures[i]->panel() == panel)
            return i;
    }
    return picturePlaceCount();
}

void CompositePage::beginUpdate()
{
    m_updating = true;
    for (const auto& place : m_pictures)
        place->panel()->beginUpdate();
    for (const auto& place : m_texts)
        place->panel()->setHold(true);
}

void CompositePage::endUpdate()
{
    m_updating = false;
    update();
    for (const auto& place : m_pictures)
        place->panel()->endUpdate();
    for (const auto& place : m_texts)
        place->panel()->setHold(false);
}

void CompositePage::fitToWidth(int width)
{
    // A page of 200 x 100 units made 500 pixels wide becomes 250 high. The places follow through
    // resizeEvent().
    resize(width, nearest(double(m_aspect.height()) / m_aspect.width() * width));
}

void CompositePage::fitToHeight(int height)
{
    resize(nearest(double(m_aspect.width()) / m_aspect.height() * height), height);
}

// Position and size are rounded separately, so places of equal size in page units get equal pixel
// sizes wherever they lie. With 200 units on 500 pixels the scale is 2.5, and left 10, width 40
// become 25 and 100.
QRect CompositePage::pixelRect(const QRect& area) const
{
    const double sx = double(width()) / m_aspect.width();
    const double sy = double(height()) / m_aspect.height();
    return QRect(nearest(sx * area.left()), nearest(sy * area.top()), nearest(sx * area.width()),
                 nearest(sy * area.height()));
}

int CompositePage::fontPixels(double size) const
{
    // Text grows with the page's height: size 24 on a page of 400 units shown 200 pixels high
    // gives 12 pixels.
    return nearest(double(height()) / m_aspect.height() * size);
}

// The frame of a place is the place itself: its side ratio in page units.
void CompositePage::layoutPicture(PagePlace& place)
{
    place.panel()->setAspectRatio(place.area().width(), place.area().height());
    place.panel()->setGeometry(pixelRect(place.area()));
}

void CompositePage::layoutText(TextPlace& place)
{
    place.panel()->setGeometry(pixelRect(place.area()));
    place.panel()->setTextSize(fontPixels(place.fontSize()));
}

void CompositePage::relayout()
{
    m_background->setGeometry(rect());
    for (const auto& place : m_pictures)
        layoutPicture(*place);
    for (const auto& place : m_texts)
        layoutText(*place);
    placeNumber();
}

void CompositePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CompositePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_pageColor);
}

QPen CompositePage::pictureBorder(int index) const
{
    const PagePlace& place = *m_pictures[index];
    // The first match wins: selected before hover, hover before empty or filled. A selected place
    // thus keeps its pen under the mouse.
    if (place.selected())
        return m_borderSelected;
    if (index == m_hoveredPicture)
        return m_borderHover;
    return place.empty() ? m_borderEmpty : m_borderDefault;
}

QPen CompositePage::textBorder(const TextPlace& place) const
{
    if (place.selected())
        return m_borderSelected;
    return place.empty() ? m_borderEmpty : m_borderDefault;
}

void CompositePage::refreshBorders()
{
    for (int i = 0; i < picturePlaceCount(); ++i)
        m_pictures[i]->panel()->setBorder(pictureBorder(i));
    for (const auto& place : m_texts)
        place->panel()->setFaceBorder(textBorder(*place));
    m_background->setBorder(m_pageSelected ? m_borderSelected : QPen(Qt::NoPen));
}

void CompositePage::selectPage(bool selected)
{
    // Selecting the page drops every place from the selection; passing false leaves the places as
    // they are.
    if (selected) {
        for (const auto& place : m_pictures)
            place->setSelected(false);
        for (const auto& place : m_texts)
            place->setSelected(false);
    }
    m_pageSelected = selected;
    refreshBorders();
}

void CompositePage::deselectAll()
{
    m_pageSelected = false;
    for (const auto& place : m_pictures)
        place->setSelected(false);
    for (const auto& place : m_texts)
        place->setSelected(false);
    refreshBorders();
}

int CompositePage::pictureAt(const QPoint& position) const
{
    // childAt() gives only the topmost visible child, so a picture covered by a text at this point
    // is not found and -1 comes back.
    QWidget* child = childAt(position);
    for (int i = 0; child && i < picturePlaceCount(); ++i) {
        if (m_pictures[i]->panel() == child)
            return i;
    }
    return -1;
}

int CompositePage::textAt(const QPoint& position) const
{
    QWidget* child = childAt(position);
    for (int i = 0; child && i < textPlaceCount(); ++i) {
        if (m_texts[i]->panel() == child)
            return i;
    }
    return -1;
}

void CompositePage::clickPicture(int index, bool keep)
{
    // The index must be that of an existing place. With keep the other places stay selected,
    // pictures and texts alike, and a second click does not unselect the place.
    if (!keep) {
        for (const auto& place : m_pictures)
            place->setSelected(false);
        for (const auto& place : m_texts)
            place->setSelected(false);
    }
    m_pictures[index]->setSelected(true);
    m_pageSelected = false;
    refreshBorders();
    Q_EMIT pictureSelected(index);
}

void CompositePage::clickText(int index, bool keep)
{
    if (!keep) {
        for (const auto& place : m_pictures)
            place->setSelected(false);
        for (const auto& place : m_texts)
            place->setSelected(false);
    }
    m_texts[index]->setSelected(true);
    m_pageSelected = false;
    refreshBorders();
    Q_EMIT textSelected(index);
}

// Places ignore mouse presses, so they reach the page with the position in
// the page's pixels; the child on top at that point is the one clicked.
void CompositePage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const bool keep = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (const int text = textAt(position); text >= 0) {
        clickText(text, keep);
    } else if (const int picture = pictureAt(position); picture >= 0) {
        clickPicture(picture, keep);
    } else {
        // A click beside every place selects the page, and Shift or Ctrl does not keep the places
        // selected then.
        selectPage(true);
        Q_EMIT pageSelectedByClick();
    }
    event->accept();
}

void CompositePage::setHoveredPicture(int index)
{
    // dragMoveEvent() calls this for each move; the test spares redoing all borders while the
    // pointer stays on one place.
    if (index == m_hoveredPicture)
        return;
    m_hoveredPicture = index;
    refreshBorders();
}

bool CompositePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const int index = indexOfPanel(qobject_cast<ImagePanel*>(watched));
        if (index < picturePlaceCount())
            setHoveredPicture(event->type() == QEvent::Enter ? index : -1);
    }
    // The base class returns false, so the panel still gets the event; the filter only watches it.
    return QWidget::eventFilter(watched, event);
}

QStringList CompositePage::localFiles(const QMimeData* data)
{
    QStringList files;
    // An address that is no local file is kept as text; it then fails the file test in dropEvent()
    // and is reported among the refused.
    for (const QUrl& url : data->urls())
        files.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    return files;
}

void CompositePage::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CompositePage::dragMoveEvent(QDragMoveEvent* event)
{
    const int index = pictureAt(event->position().toPoint());
    setHoveredPicture(index);
    if (index >= 0 && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CompositePage::dropEvent(QDropEvent* event)
{
    const int index = pictureAt(event->position().toPoint());
    setHoveredPicture(-1);
    const QStringList files = localFiles(event->mimeData());
    if (index < 0 || files.isEmpty()) {
        event->ignore();
        return;
    }
    QStringList refused;
    // All or nothing: of three files with one unsupported, dropRefused() names that one and the
    // other two are not delivered either.
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile() || !Pictures::isSupportedPicture(file))
            refused.append(file);
    }
    event->acceptProposedAction();
    if (refused.isEmpty())
        Q_EMIT picturesDropped(index, files);
    else
        Q_EMIT dropRefused(refused);
}

void CompositePage::fitInto(QSize box, bool widthFirst)
{
    if (widthFirst) {
        fitToWidth(qMax(1, box.width() - 30));
        // The first side leaves 30 pixels, but the other may come within 10 of the box before the
        // page is refitted. A square page in 800 x 600 is first 770 x 770; 590 is less than 770,
        // so it becomes 570 x 570.
        if (box.height() - 10 < height())
            fitToHeight(qMax(1, box.height() - 30));
    } else {
        fitToHeight(qMax(1, box.height() - 30));
        if (box.width() - 10 < width())
            fitToWidth(qMax(1, box.width() - 30));
    }
}

QImage CompositePage::thumbnail() const
{
    QImage square(m_thumbnailSize, m_thumbnailSize, QImage::Format_RGB32);
    square.fill(m_thumbnailMask);
    const double side = m_thumbnailSize;
    // The longer side fills the square and the rest keeps the mask colour: at size 100 a page of
    // 200 x 100 units becomes 100 x 50, with 25 pixels above and below. The minimum of 1 keeps a
    // very narrow page from giving an empty image.
    const QSize inner = m_aspect.isLandscape()
        ? QSize(m_thumbnailSize, qMax(1, nearest(side * m_aspect.height() / m_aspect.width())))
        : QSize(qMax(1, nearest(side * m_aspect.width() / m_aspect.height())), m_thumbnailSize);
    QImage page(inner, QImage::Format_RGB32);
    page.fill(m_pageColor);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_background->hasImage() && !m_background->bitmap().isNull())
        painter.drawImage(QRect(QPoint(0, 0), inner), m_background->bitmap());
    const double sx = double(inner.width()) / m_aspect.width();
    const double sy = double(inner.height()) / m_aspect.height();
    for (const auto& place : m_pictures) {
        const QRectF target(place->area().left() * sx, place->area().top() * sy,
                            place->area().width() * sx, place->area().height() * sy);
        const ImagePanel* panel = place->panel();
        if (panel->hasImage() && !panel->bitmap().isNull() && panel->width() > 0 && panel->height() > 0) {
            // The bitmap is laid out in the panel's pixels, so its offset and size are rescaled to
            // the thumbnail. A panel 200 wide on a target 20 wide gives 0.1: an offset of -40
            // becomes -4, and the clip cuts off what hangs over.
            const double kx = target.width() / panel->width();
            const double ky = target.height() / panel->height();
            const QPoint offset = panel->bitmapOffset();
            const QRectF drawn(target.left() + offset.x() * kx, target.top() + offset.y() * ky,
                               panel->bitmap().width() * kx, panel->bitmap().height() * ky);
            painter.save();
            painter.setClipRect(target);
            painter.drawImage(drawn, panel->bitmap());
            painter.restore();
        } else {
            painter.save();
            // Inverting the pixels beneath keeps the outline of an empty place visible on light
            // and dark pages alike.
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            // A 1 pixel pen draws one pixel beyond the rectangle's width and height, so the
            // rectangle is made smaller to stay inside the place.
            painter.drawRect(target.toRect().adjusted(0, 0, -1, -1));
            painter.restore();
        }
    }
    painter.end();
    QPainter squarePainter(&square);
    squarePainter.drawImage((m_thumbnailSize - inner.width()) / 2, (m_thumbnailSize - inner.height()) / 2, page);
    return square;
}
