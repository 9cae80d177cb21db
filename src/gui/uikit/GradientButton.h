#pragma once

#include "RenderCache.h"
#include "GradientButtonBorder.h"
#include "GradientButtonFace.h"
#include "GradientButtonGlyph.h"

#include <QAbstractButton>
#include <QColor>

class QShortcut;

// The gradient push button of both programs. Its whole look is rendered into
// a cached bitmap when a property or its visible state (pressed, hot,
// focused, enabled, size, font) changes; painting copies the bitmap.
//
// Keys: Space shows the pressed look and clicks on release; Enter clicks
// the focused button; in its window Enter clicks a `Default` button and
// Escape a `Cancel` button; the caption's '&' character is its accelerator.
// A click with a non-zero `ModalResult` ends the enclosing QDialog with that
// result before clicked() reaches other receivers.
class GradientButton : public QAbstractButton {
    Q_OBJECT

public:
    // 0 normal, 1 pressed, 2 hot (pointer over it).
    enum Look { LookNormal = 0, LookPressed = 1, LookHot = 2 };

    explicit GradientButton(QWidget* parent = nullptr);
    explicit GradientButton(const QString& caption, QWidget* parent = nullptr);
    ~GradientButton() override;

    const GradientButtonBorder& border() const { return m_border; }
    void setBorder(const GradientButtonBorder& border);
    const GradientButtonFace& face() const { return m_face; }
    void setFace(const GradientButtonFace& face);
    const GradientButtonGlyph& glyph() const { return m_glyph; }
    void setGlyph(const GradientButtonGlyph& glyph);

    // When on, the widget's mask is the rounded shape of the whole control
    // with the radius height / 2 - border width and the face's corners.
    void setRealFace(bool on);

    bool isDefault() const { return m_defaultKey != nullptr; }
    void setDefault(bool on);
    bool isCancel() const { return m_cancelKey != nullptr; }
    void setCancel(bool on);
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // The colour outside the shape; the palette's window colour until set.
    QColor color() const;
    void setColor(const QColor& colour);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& colour);

    Look look() const;
    // How often the look was rendered (the cache's work, for diagnostics).
    int renderCount() const { return m_cache.renderCount(); }

    QSize sizeHint() const override;

protected:
    // The fill and border colours of one rendering.
    struct Colours {
        GradientButtonFaceState face;
        QColor borderStart;
        QColor borderEnd;
        bool shifted = false;   // caption and glyph one pixel right and down
    };

    virtual Colours colours() const;
    // Drawn after the background colour, before the shape.
    virtual void renderBackground(QPainter& painter, QSize size) const;
    virtual bool grayWhenDisabled() const { return true; }
    void invalidate();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render(QImage& bitmap) const;
    void renderContent(QPainter& painter, QSize size, QPoint shift) const;
    QFont captionFont() const;
    int visibleState() const;
    void updateMask();
    void clickByKey();
    void applyModalResult();

    GradientButtonBorder m_border;
    GradientButtonFace m_face;
    GradientButtonGlyph m_glyph;
    QPixmap m_glyphPixmap;   // the glyph with its transparent colour applied
    QColor m_color;
    QColor m_fontColor = Qt::black;
    QShortcut* m_defaultKey = nullptr;
    QShortcut* m_cancelKey = nullptr;
    RenderCache m_cache;
    int m_modalResult = 0;
    bool m_realFace = false;
};
