#pragma once

#include <QString>

class AlbumPage;

// The text of one text rectangle of an album page. Font size in page units
// (millimetres); style bits 1 bold, 2 italic, 4 underline; colour an RGB
// value with red in the low byte.
class AlbumText {
public:
    static constexpr int MaxLength = 255;
    enum Alignment { Left = 0, Right = 1, Centre = 2 };

    explicit AlbumText(AlbumPage* owner) : m_owner(owner) {}

    AlbumPage* owner() const { return m_owner; }
    const QString& text() const { return m_text; }
    quint8 alignment() const { return m_alignment; }
    const QString& fontName() const { return m_fontName; }
    qint32 fontSize() const { return m_fontSize; }
    qint32 style() const { return m_style; }
    qint32 colour() const { return m_colour; }
    // The installed family that shows the font name; empty when none.
    const QString& fontFamily() const { return m_fontFamily; }
    // Drawn turned by half a turn.
    bool rotated() const { return m_rotated; }

    // Each change runs the page's Changed once. Texts are cut to 255
    // characters.
    void setText(const QString& text);
    // 0, 1 or 2; other values are ignored.
    void setAlignment(int alignment);
    void setFontName(const QString& fontName);
    void setFontSize(qint32 size);
    void setStyle(qint32 style);
    void setColour(qint32 colour);
    void setFontFamily(const QString& family);
    void setRotated(bool rotated);
    void toggleRotated();
    void setAll(const QString& text, const QString& fontName, bool rotated, int alignment, qint32 colour,
                qint32 style, qint32 size, const QString& family);

private:
    void storeAlignment(int alignment);
    void changed();

    AlbumPage* m_owner;
    QString m_text;
    quint8 m_alignment = Left;
    QString m_fontName;
    qint32 m_fontSize = 0;
    qint32 m_style = 0;
    qint32 m_colour = 0;
    QString m_fontFamily;
    bool m_rotated = false;
};
