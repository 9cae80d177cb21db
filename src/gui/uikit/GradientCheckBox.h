#pragma once

#include "RenderCache.h"
#include "GradientCheckBoxFace.h"

#include <QWidget>

// The gradient check box or radio button of both programs, rendered into a
// cached bitmap like the gradient button.
//
// A click, a double click's second click or Space (on release) toggles
// `checked`; as with Qt's own buttons, changed() and clicked() follow the
// new state, so their listeners read it through isChecked(). A radio button cannot be cleared through setChecked(); setting
// it clears every other radio button of the same parent with the same `tag`.
// changed() fires whenever the requested value differs from the value
// before, so clicking a checked radio button keeps it checked and still
// fires changed(). Radio buttons cleared by another one do not fire.
class GradientCheckBox : public QWidget {
    Q_OBJECT

public:
    enum ControlType { CheckBox, RadioButton };
    enum Alignment {
        chalLeft,    // box at the left, caption right of it
        chalRight,   // box at the right, caption left of it
    };

    explicit GradientCheckBox(QWidget* parent = nullptr);
    explicit GradientCheckBox(const QString& caption, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    void setControlType(ControlType type);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    QString text() const { return m_text; }
    void setText(const QString& text);
    // Radio buttons of one parent with the same tag form one group.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    const GradientCheckBoxFace& faceNormal() const { return m_faceNormal; }
    void setFaceNormal(const GradientCheckBoxFace& face);
    void setFaceFocused(const GradientCheckBoxFace& face);
    const GradientCheckBoxFace& faceChecked() const { return m_faceChecked; }
    void setFaceChecked(const GradientCheckBoxFace& face);
    const GradientCheckBoxFace& faceDisabled() const { return m_faceDisabled; }
    void setFaceDisabled(const GradientCheckBoxFace& face);

    // The colour behind the box and caption; the palette's window colour until set.
    QColor color() const;
    void setColor(const QColor& colour);

    // Where the 12 x 12 box lies for the current size and alignment.
    QRect boxRect() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void changed();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const GradientCheckBoxFace& currentFace() const;
    void render(QImage& bitmap) const;
    void toggle();
    void clearOtherRadios();
    void invalidate();
    int visibleState() const;

    GradientCheckBoxFace m_faceNormal;
    GradientCheckBoxFace m_faceFocused;
    GradientCheckBoxFace m_faceChecked;
    GradientCheckBoxFace m_faceDisabled;
    QString m_text;
    QColor m_color;
    RenderCache m_cache;
    ControlType m_controlType = CheckBox;
    Alignment m_alignment = chalLeft;
    int m_tag = 0;
    bool m_checked = false;
    bool m_pressed = false;
};
