#pragma once

#include <QImage>

#include <functional>

class QWidget;

// The cached look of one control. The control renders its whole look into
// the bitmap only when a property changed (invalidate()), when its visible
// state differs from the one last rendered, or when its size or pixel ratio
// changed; painting only copies the bitmap. GUI thread only.
class RenderCache {
public:
    // Draws the whole look into `bitmap`: the widget's size at its pixel
    // ratio, cleared to transparent; paint it in widget coordinates.
    using Render = std::function<void(QImage& bitmap)>;

    void invalidate() { m_stale = true; }

    // Copies the bitmap onto `widget`, rendering it first when needed.
    // `state` is the control's visible state packed into an integer.
    void paint(QWidget& widget, int state, const Render& render);

    // The bitmap as last rendered (null before the first paint).
    const QImage& image() const { return m_image; }
    // How many times the bitmap was rendered.
    int renderCount() const { return m_renders; }

private:
    QImage m_image;
    int m_state = 0;
    int m_renders = 0;
    bool m_stale = true;
};
