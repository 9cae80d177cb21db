#pragma once

#include "imaging/ImageRenderer.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QWidget>

// The on-screen image control over ImageRenderer: it holds one image,
// renders it into the renderer's cached bitmap only when an image is set,
// when the control is resized and when an update bracket ends, and paints
// that bitmap at one of nine positions (paint never scales). Every other
// setter only stores its value and repaints. Interface thread only.
class ImagePanel : public QWidget {
    Q_OBJECT

public:
    explicit ImagePanel(QWidget* parent = nullptr);

    // Renderer settings; see ImageRenderer for their acceptance rules.
    void setEffect(int effect);
    int effect() const { return m_renderer.effect(); }
    void setProportional(int mode);
    void setPosition(int position);
    void setStretch(bool on);
    void setFillType(int fillType);
    void setAspectRatio(int x, int y);
    void setFitBackground(const QColor& colour);
    void setFitTransparent(bool on);
    void setOrientByImage(bool on);
    // Turns the held image by (new - old) mod 4 quarter turns clockwise.
    void setRotation(int rotation);
    int rotation() const { return m_renderer.rotation(); }

    // When false, `background` fills the control before the picture.
    void setTransparent(bool on);
    void setBackground(const QColor& colour);
    // Drawn over the outline of the control; Qt::NoPen draws nothing.
    void setBorder(const QPen& pen);

    // Takes the image and renders unless updating; fires changed().
    void setImage(const QImage& image);
    // Drops image and bitmap (the mark stays); fires changed().
    void clear();
    void setMark(const QImage& mark);
    bool hasImage() const { return m_renderer.hasImage(); }
    const QImage& image() const { return m_renderer.image(); }
    const QImage& bitmap() const { return m_renderer.bitmap(); }
    // Where the bitmap is painted inside the control.
    QPoint bitmapOffset() const { return m_renderer.paintOffset(); }

    // No render and no repaint until endUpdate(); brackets are not counted.
    void beginUpdate() { m_renderer.beginUpdate(); }
    // Renders, repaints and fires changed().
    void endUpdate();
    bool updating() const { return m_renderer.updating(); }

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();

    ImageRenderer m_renderer;
    QColor m_background = Qt::black;
    QPen m_border = QPen(Qt::gray, 1, Qt::DotLine);
    bool m_transparent = true;
};
