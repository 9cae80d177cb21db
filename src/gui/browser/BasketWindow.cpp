/*
 * Paints a small tile that takes dropped files and can be dragged about the desktop. A file drag
 * brought over it makes it opaque; the drop is reduced to local paths, folders are listed through
 * FileList, and the paths go out as signals while the gauge counts along. Leaving or finishing the
 * drop brings the translucency back. Moving by mouse is free until the button is released, when
 * the window is pulled back into the work area.
 */
#include "browser/BasketWindow.h"

#include "browser/FileList.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>

namespace {
constexpr int GaugeHeight = 10;
constexpr int GaugeSteps = 10;
}

BasketWindow::BasketWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmBasket"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Side, Side);
    setAcceptDrops(true);
    setToolTip(QStringLiteral("Lumora"));
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("gPic"));
    m_gauge->setGeometry(0, Side - GaugeHeight, Side, GaugeHeight);
    m_gauge->setRange(0, GaugeSteps);
    m_gauge->setTextVisible(false);
    m_gauge->hide();
    m_menu = new QMenu(this);
    // Has to stay the menu's first action: setClearText() finds it by position.
    QAction* clear = m_menu->addAction(QStringLiteral("Clear picture basket"));
    clear->setObjectName(QStringLiteral("pmiClearBasket"));
    connect(clear, &QAction::triggered, this, &BasketWindow::clearRequested);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { m_menu->popup(mapToGlobal(position)); });
}

void BasketWindow::setClearText(const QString& text)
{
    m_menu->actions().constFirst()->setText(text);
}

void BasketWindow::setAlphaBlend(bool on)
{
    m_alphaBlend = on;
    applyOpacity(false);
}

void BasketWindow::setBlendValue(int blendValue)
{
    m_blendValue = qBound(0, blendValue, 255);
    applyOpacity(false);
}

void BasketWindow::applyOpacity(bool opaque)
{
    // A blend value of 128 gives about 0.5; a drag overhead or blending switched off gives 1.0
    // whatever the value.
    setWindowOpacity(opaque || !m_alphaBlend ? 1.0 : m_blendValue / 255.0);
}

void BasketWindow::paintEvent(QPaintEvent*)
{
    // The program's mark: a stack of two photos on a blue tile.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, Side);
    tile.setColorAt(0, QColor(0x42a5f5));
    tile.setColorAt(1, QColor(0x1565c0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(QPen(QColor(0x0d47a1), 1));
    painter.setBrush(QColor(0xe3f2fd));
    // Save and restore confine the tilt to the rear photo; the front one is drawn upright.
    painter.save();
    painter.translate(25, 24);
    painter.rotate(-12);
    painter.drawRect(QRectF(-14, -11, 28, 22));
    painter.restore();
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(12.5, 14.5, 28, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x66bb6a));
    const QPointF hills[] = {{14, 35}, {22, 25}, {28, 31}, {33, 26}, {39, 35}};
    painter.drawPolygon(hills, 5);
    painter.setBrush(QColor(0xffca28));
    painter.drawEllipse(QPointF(33, 20), 2.5, 2.5);
}

void BasketWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Pressed at (120, 130) with the corner at (100, 100), the offset is (20, 30), so a move to
    // (220, 230) puts the corner at (200, 200).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void BasketWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void BasketWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    keepInWorkArea();
}

void BasketWindow::keepInWorkArea()
{
    // No screen is found when the window's centre was dragged off every display; the window's own
    // screen is used then.
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    // With the area's left edge at 0, a frame at 12 goes to 0 and one at 16 stays where it is.
    if (m_snap) {
        if (qAbs(frame.left() - area.left()) <= SnapDistance)
            frame.moveLeft(area.left());
        if (qAbs(frame.top() - area.top()) <= SnapDistance)
            frame.moveTop(area.top());
        if (qAbs(frame.right() - area.right()) <= SnapDistance)
            frame.moveRight(area.right());
        if (qAbs(frame.bottom() - area.bottom()) <= SnapDistance)
            frame.moveBottom(area.bottom());
    }
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // Left and top come last so that they win when the area is smaller than the window, keeping
    // its top-left corner in view.
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    move(frame.topLeft());
}

void BasketWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return event->ignore();
    applyOpacity(true);
    // Copy is set even when the source proposes a move, since a source may delete its files after
    // a completed move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BasketWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Only an abandoned drag ends here; after a drop dropFiles() restores the opacity, as Qt sends no
// leave event then.
void BasketWindow::dragLeaveEvent(QDragLeaveEvent*)
{
    applyOpacity(false);
}

void BasketWindow::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropFiles(*event->mimeData());
}

void BasketWindow::advanceGauge()
{
    m_gauge->setValue(m_gauge->value() + 1);
    // Painted at once because dropFiles() does not return to the event loop between files.
    m_gauge->repaint();
}

void BasketWindow::dropFiles(const QMimeData& mime)
{
    QStringList paths;
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    // At least 1, as a QProgressBar with the range 0 to 0 shows a busy indicator.
    m_gauge->setRange(0, qMax(1, int(paths.size())));
    m_gauge->setValue(0);
    m_gauge->show();
    m_gauge->repaint();
    FileList folder;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            folder.setDirectory(path);
            folder.prepare();
            // The folder itself already has a step; its entries add theirs. Two files and a folder
            // of three start at a maximum of 3, which grows to 6 and is reached in 6 steps.
            m_gauge->setMaximum(m_gauge->maximum() + folder.count());
            for (const QString& file : folder.paths()) {
                Q_EMIT fileDropped(file);
                advanceGauge();
            }
        } else {
            Q_EMIT fileDropped(path);
        }
        advanceGauge();
    }
    m_gauge->hide();
    applyOpacity(false);
}
