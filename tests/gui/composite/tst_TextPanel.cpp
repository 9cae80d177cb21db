/*
 * Draws a TextPanel into an image in memory and counts dark pixels in chosen areas to see where
 * the caption went. The panels are never shown; draw() paints them through the test's own painter.
 * The pixel checks ask only for some ink or none, or compare two counts, except for the filled
 * face, so they hold for different fonts. Text sizes are in document units of 0.32 pixels, so 60
 * units are about 19 pixels.
 */
#include "GuiTestMain.h"

#include "composite/TextPanel.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

// A fixed family is preferred so that machines agree. value(0) gives an empty string when nothing
// is installed, which initTestCase() turns into a skip of the whole class.
QString anyFamily()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans")
                                                             : families.value(0);
}

QImage drawn(const TextPanel& panel, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; on white, dark pixels can only come from the panel.
    image.fill(Qt::white);
    QPainter painter(&image);
    panel.draw(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Dark pixels of the image within `area`.
int ink(const QImage& image, QRect area)
{
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. Grey below
    // 128 counts, so the faint edges of smoothed letters do not.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    }
    return count;
}

}

class tst_TextPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (anyFamily().isEmpty())
            QSKIP("no font family installed");
    }

    void withoutFamilyOnlyTheFaceIsDrawn()
    {
        TextPanel panel;
        panel.setCaption(QStringLiteral("Árvíztűrő tükörfúrógép"));
        panel.setTextSize(60);
        const QImage image = drawn(panel, QSize(200, 40));
        QCOMPARE(ink(image, image.rect()), 0);
        panel.setFaceTransparent(false);
        panel.setFaceColor(Qt::black);
        // The area has 180 * 20 = 3600 pixels and lies 10 pixels inside the panel, so the edges
        // play no part.
        QVERIFY(ink(drawn(panel, QSize(200, 40)), QRect(10, 10, 180, 20)) > 3000);
    }

    void alignmentPlacesTheText_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("inked");
        QTest::addColumn<QRect>("blank");
        QTest::newRow("left") << int(TextPanel::Left) << QRect(0, 0, 100, 40) << QRect(300, 0, 100, 40);
        QTest::newRow("right") << int(TextPanel::Right) << QRect(300, 0, 100, 40) << QRect(0, 0, 100, 40);
        // The middle of the strip is x 200, inside the probed 150 to 249. At 72 units the letters
        // are about 23 pixels high, and the short caption stays clear of the first 60 columns.
        QTest::newRow("centre") << int(TextPanel::Centre) << QRect(150, 0, 100, 40) << QRect(0, 0, 60, 40);
    }
    void alignmentPlacesTheText()
    {
        QFETCH(int, alignment);
        QFETCH(QRect, inked);
        QFETCH(QRect, blank);
        TextPanel panel;
        panel.setFontFamily(anyFamily());
        panel.setTextSize(72);
        panel.setCaption(QStringLiteral("őű ŐŰ őű"));
        panel.setAlignment(alignment);
        const QImage image = drawn(panel, QSize(400, 40));
        QVERIFY(ink(image, inked) > 0);
        QCOMPARE(ink(image, blank), 0);
    }

    // The half-turn puts a top-aligned line at the bottom, upside down.
    void halfTurnMovesTheLine()
    {
        TextPanel panel;
        panel.setFontFamily(anyFamily());
        panel.setTextSize(60);
        panel.setCaption(QStringLiteral("Lumora"));
        panel.setLineAlignment(TextPanel::Top);
        // The two halves cover the whole image, and a line of about 19 pixels fits in one of them,
        // so ink has to change sides completely.
        const QRect top(0, 0, 300, 50);
        const QRect bottom(0, 50, 300, 50);
        QImage image = drawn(panel, QSize(300, 100));
        QVERIFY(ink(image, top) > 0);
        QCOMPARE(ink(image, bottom), 0);
        panel.toggleRotated();
        image = drawn(panel, QSize(300, 100));
        QCOMPARE(ink(image, top), 0);
        QVERIFY(ink(image, bottom) > 0);
    }

    void styleBitsMakeTheFont()
    {
        TextPanel panel;
        panel.setFontFamily(anyFamily());
        panel.setTextSize(57.4);
        // Only the four lowest bits are styles; the others are dropped, so 0xff reads back as 15.
        panel.setStyle(0xff);
        QCOMPARE(panel.style(), 15);
        panel.setStyle(TextPanel::Bold | TextPanel::Underline);
        const QFont font = panel.captionFont();
        QVERIFY(font.bold() && font.underline() && !font.italic() && !font.strikeOut());
        // 57.4 document units are 18.37 pixels.
        QCOMPARE(font.pixelSize(), 18);
        panel.setCaption(QStringLiteral("Lumora"));
        // The count includes the underline as well as the bold strokes, and style 0 takes both
        // away.
        const int bold = ink(drawn(panel, QSize(300, 40)), QRect(0, 0, 300, 40));
        panel.setStyle(0);
        QVERIFY(ink(drawn(panel, QSize(300, 40)), QRect(0, 0, 300, 40)) < bold);
        // An unknown alignment falls back to Left.
        panel.setAlignment(7);
        QCOMPARE(panel.alignment(), int(TextPanel::Left));
    }

    // Taller than wide: the text runs down the long side.
    void tallPanelWritesDownwards()
    {
        TextPanel panel;
        panel.setFontFamily(anyFamily());
        panel.setTextSize(48);
        panel.setCaption(QStringLiteral("Lumora Lumora"));
        // Thirteen characters about 15 pixels high do not fit across 30 pixels, so the line needs
        // the 200-pixel side.
        const QImage image = drawn(panel, QSize(30, 200));
        QVERIFY(ink(image, QRect(0, 20, 30, 100)) > 0);
    }
};

LUMORA_GUI_TEST_MAIN(tst_TextPanel)
#include "tst_TextPanel.moc"
