#pragma once

#include <QColor>
#include <QPen>
#include <QString>
#include <QWidget>

// The control that draws one text of a composite page: a face (colour or
// transparent, and a border), then the caption in its font family, pixel
// size, style and colour, aligned horizontally and by line, written
// vertically when the control is taller than wide, and turned by half a turn
// when rotated. Without a font family only the face is drawn. Interface
// thread only.
class TextPanel : public QWidget {
    Q_OBJECT

public:
    // Horizontal alignment as the album stores it.
    enum Alignment { Left = 0, Right = 1, Centre = 2 };
    // Line (vertical) alignment.
    enum LineAlignment { Top = 0, Middle = 1, Bottom = 2 };
    // Style bits as the album stores them; strike-out is the panel's own.
    enum StyleBit { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    explicit TextPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    void setStyle(int styleBits);
    int style() const { return m_style; }
    // 0 left, 1 right, 2 centre; other values are ignored.
    void setAlignment(int alignment);
    int alignment() const { return m_alignment; }
    // 0 left to right, 1 right to left.
    void setReading(int reading);
    int reading() const { return m_reading; }
    void setTextColor(const QColor& colour);
    QColor textColor() const { return m_textColor; }
    // Font size in document units (1/300 inch) of a 96-dpi screen, which is
    // how the lab's page layouts size their texts: the page hands over its
    // pixel scale of the page units and the font is drawn at 96/300 of it.
    // Sizes that come to less than a pixel draw at 1 pixel.
    void setTextSize(double size);
    double textSize() const { return m_textSize; }
    void setLineAlignment(int lineAlignment);
    int lineAlignment() const { return m_lineAlignment; }
    void setRotated(bool rotated);
    bool rotated() const { return m_rotated; }
    void toggleRotated() { setRotated(!m_rotated); }
    // The installed family to draw with; empty draws no text.
    void setFontFamily(const QString& family);
    const QString& fontFamily() const { return m_fontFamily; }

    void setFaceColor(const QColor& colour);
    void setFaceTransparent(bool transparent);
    void setFaceBorder(const QPen& pen);
    const QPen& faceBorder() const { return m_faceBorder; }

    // While held, changes do not repaint; releasing repaints once.
    void setHold(bool hold);

    // The font the caption is drawn with (family, pixel size, style).
    QFont captionFont() const;
    // Draws face and caption into `painter` within `area` (the control's
    // rectangle when painting itself; a page thumbnail's rectangle too).
    void draw(QPainter& painter, const QRectF& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void repaint();

    QString m_caption;
    QString m_fontFamily;
    QColor m_textColor = Qt::black;
    QColor m_faceColor = Qt::white;
    QPen m_faceBorder = QPen(Qt::NoPen);
    double m_textSize = 12;
    int m_style = 0;
    int m_alignment = Left;
    int m_reading = 0;
    int m_lineAlignment = Top;
    bool m_rotated = false;
    bool m_faceTransparent = true;
    bool m_hold = false;
};
