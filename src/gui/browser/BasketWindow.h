#pragma once

#include <QWidget>

class QMenu;
class QMimeData;
class QProgressBar;

// The picture basket on the desktop: a small frameless window that stays on
// top, has no taskbar entry and takes files and folders dropped from the
// file manager while the customer works in another program. Each dropped
// file, and each file directly in a dropped folder, is announced by
// fileDropped(); a small gauge shows while a drop is read. It is moved by
// dragging and kept inside the screen's work area, snapping to its edges
// when asked. Interface thread only.
class BasketWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int Side = 50;
    // Distance in pixels within which the window snaps to a work-area edge.
    static constexpr int SnapDistance = 15;

    explicit BasketWindow(QWidget* parent = nullptr);

    // Translucency while no drag is over the window; `blendValue` 255 is
    // opaque, 0 invisible.
    void setAlphaBlend(bool on);
    void setBlendValue(int blendValue);
    int blendValue() const { return m_blendValue; }
    void setSnap(bool on) { m_snap = on; }
    bool snap() const { return m_snap; }
    void setClearText(const QString& text);

    // Reads a drop: every local file in order, the files directly in each
    // folder. Announces them through fileDropped().
    void dropFiles(const QMimeData& mime);
    // Moves the window inside the work area of its screen and, when
    // snapping, onto an edge within SnapDistance.
    void keepInWorkArea();

    QMenu* menu() const { return m_menu; }
    QProgressBar* gauge() const { return m_gauge; }

Q_SIGNALS:
    void fileDropped(const QString& path);
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyOpacity(bool opaque);
    void advanceGauge();

    QMenu* m_menu = nullptr;
    QProgressBar* m_gauge = nullptr;
    bool m_alphaBlend = true;
    int m_blendValue = 255;
    bool m_snap = true;
    // Offset of the mouse from the window's corner while moved by hand.
    QPoint m_dragOffset;
    bool m_dragging = false;
};
