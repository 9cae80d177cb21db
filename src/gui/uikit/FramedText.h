#pragma once

#include "RenderCache.h"
#include "FramedTextFace.h"

#include <QPointer>
#include <QWidget>

class QShortcut;

// A framed one-line text, rendered into a cached bitmap. The frame is the
// control's rectangle with quarter arcs of radius height / 2 at the face's
// corners. The caption's '&' character moves the focus to `focusedControl`.
class FramedText : public QWidget {
    Q_OBJECT

public:
    explicit FramedText(QWidget* parent = nullptr);
    explicit FramedText(const QString& caption, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QWidget* focusedControl() const { return m_focusedControl; }
    void setFocusedControl(QWidget* control) { m_focusedControl = control; }

    const FramedTextFace& faceStandard() const { return m_faceStandard; }
    void setFaceStandard(const FramedTextFace& face);
    const FramedTextFace& faceDisabled() const { return m_faceDisabled; }
    void setFaceDisabled(const FramedTextFace& face);

    // The colour outside the frame; the palette's window colour until set.
    QColor color() const;
    void setColor(const QColor& colour);

    // Where the caption starts: height / 2 with a rounded left corner, else 2.
    int captionLeft() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render(QImage& bitmap) const;
    void focusControl();
    void invalidate();

    FramedTextFace m_faceStandard;
    FramedTextFace m_faceDisabled;
    QString m_text;
    QColor m_color;
    QPointer<QWidget> m_focusedControl;
    QShortcut* m_mnemonic = nullptr;
    RenderCache m_cache;
};
