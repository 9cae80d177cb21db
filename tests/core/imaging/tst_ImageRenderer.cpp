/*
 * Checks how a picture is scaled, placed, turned, coloured and marked when it is rendered into a
 * bitmap for a control of a given size. The usual path sets the image and properties between
 * beginUpdate and endUpdate, which holds rendering back until the end, and then reads the bitmap,
 * the picture rectangle inside it and the offset at which the bitmap is painted in the control.
 * Outside such a bracket a new image or size renders at once, while a changed effect or rotation
 * shows at the next render. Small pictures with known colours show where individual pixels went.
 */
#include "imaging/ImageRenderer.h"

#include <QPainter>
#include <QTest>

namespace {

// RGB32 has no transparency, so any transparent pixel in a result comes from the renderer and not
// from the source.
QImage solidImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Three vertical bands: red, green, blue from left to right.
QImage bandedImage(QSize size)
{
    QImage image = solidImage(size, Qt::red);
    QPainter painter(&image);
    const int third = size.width() / 3;
    painter.fillRect(third, 0, third, size.height(), Qt::green);
    // Blue takes whatever the division leaves: at a width of 100 the bands would be 33, 33 and 34
    // pixels wide.
    painter.fillRect(2 * third, 0, size.width() - 2 * third, size.height(), Qt::blue);
    return image;
}

// Distinct corners: top-left red, top-right green, bottom-left blue,
// bottom-right yellow.
QImage cornerImage()
{
    // At three by two pixels the sides differ, so a quarter turn shows in the size as well as in
    // the corners.
    QImage image = solidImage(QSize(3, 2), Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(2, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(2, 1, Qt::yellow);
    return image;
}

// The control gets the size of the image, so the bitmap is neither scaled nor framed and its
// pixels can be checked directly. Effect and mark are left alone and may be set beforehand.
void renderSolid(ImageRenderer& renderer, QSize size, QColor colour)
{
    renderer.beginUpdate();
    renderer.setImage(solidImage(size, colour));
    renderer.setProportional(0);
    renderer.setStretch(true);
    renderer.setSize(size);
    renderer.endUpdate();
}

// Allows each colour channel to be off by one through rounding in scaling or effects. Alpha must
// match exactly.
bool near(QColor actual, QColor expected)
{
    return qAbs(actual.red() - expected.red()) <= 1 && qAbs(actual.green() - expected.green()) <= 1
        && qAbs(actual.blue() - expected.blue()) <= 1 && actual.alpha() == expected.alpha();
}

}

// Every test builds its own renderer, so no property carries over. Slots ending in _data fill the
// rows for the slot of the same name without that ending.
class tst_ImageRenderer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
    void unsetRatioAndZeroSize_data();
    void unsetRatioAndZeroSize();
    void fillShowsTheMiddle_data();
    void fillShowsTheMiddle();
    void fitFrame_data();
    void fitFrame();
    void effectColours_data();
    void effectColours();
    void effectLeavesTheFrame();
    void effectWaitsForRender();
    void propertyMapping();
    void paintOffsets_data();
    void paintOffsets();
    void rotation_data();
    void rotation();
    void rotationWithoutImage();
    void markBottomRight();
    void clearKeepsMark();
    void updatingDefersRender();
};

// The last three columns are expected results: the bitmap's size, the picture's rectangle inside
// the bitmap, which may reach past its edges, and the offset of the bitmap centred in the control.
// A ratio of 0 means that no ratio is set.
void tst_ImageRenderer::geometry_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("control");
    QTest::addColumn<int>("proportional");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("ratioX");
    QTest::addColumn<int>("ratioY");
    QTest::addColumn<int>("fillType");
    QTest::addColumn<bool>("orientByImage");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QPoint>("centred");

    const QSize wide(1920, 1080), tall(1080, 1920), thumb(58, 42);
    // The 15:10 frame at width 58 is 38.67 high, rounded to 39. The picture at width 58 is 32.6
    // high, rounded to 33, which leaves 6 rows, 3 of them above. The 3 rows left in the control
    // give an offset of 1.
    QTest::newRow("landscape 15:10 fit") << wide << thumb << 2 << true << 15 << 10 << 1 << false
        << QSize(58, 39) << QRect(0, 3, 58, 33) << QPoint(0, 1);
    // To cover the height of 39 the picture becomes 69.3 wide, rounded to 69. The 11 extra columns
    // are shared as -5.5, which is cut towards zero to -5.
    QTest::newRow("landscape 15:10 fill") << wide << thumb << 2 << true << 15 << 10 << 2 << false
        << QSize(58, 39) << QRect(-5, 0, 69, 39) << QPoint(0, 1);
    // Giving the ratio as 10:15 must lead to the same frame as 15:10, since the direction comes
    // from the picture or control and not from the order of the numbers.
    QTest::newRow("landscape 10:15 fit") << wide << thumb << 2 << true << 10 << 15 << 1 << false
        << QSize(58, 39) << QRect(0, 3, 58, 33) << QPoint(0, 1);
    QTest::newRow("landscape 10:15 fill") << wide << thumb << 2 << true << 10 << 15 << 2 << true
        << QSize(58, 39) << QRect(-5, 0, 69, 39) << QPoint(0, 1);
    // The frame turns upright, 28 by 42, although orientByImage is false: fitting follows the
    // picture's direction regardless of that flag.
    QTest::newRow("portrait fit") << tall << thumb << 2 << true << 15 << 10 << 1 << false
        << QSize(28, 42) << QRect(2, 0, 24, 42) << QPoint(15, 0);
    // The frame follows the upright picture. Covering its width of 28 takes a height of 49.8,
    // rounded to 50, so 4 rows are lost above and 4 below.
    QTest::newRow("portrait fill by image") << tall << thumb << 2 << true << 15 << 10 << 2 << true
        << QSize(28, 42) << QRect(0, -4, 28, 50) << QPoint(15, 0);
    // The frame follows the wide control instead. An upright picture covering 58 columns is 103
    // high in a frame of 39, so 32 rows are cut off at the top.
    QTest::newRow("portrait fill by control") << tall << thumb << 2 << true << 15 << 10 << 2 << false
        << QSize(58, 39) << QRect(0, -32, 58, 103) << QPoint(0, 1);
    // Equal sides count as landscape, so the frame is 58 by 39 and not 28 by 42.
    QTest::newRow("square is landscape") << QSize(1000, 1000) << thumb << 2 << true << 15 << 10 << 1
        << true << QSize(58, 39) << QRect(9, 0, 39, 39) << QPoint(0, 1);
    // The frame is still sized by the ratio, but no picture rectangle is set. As setFillType(0)
    // does not undo an earlier type, this row covers a renderer whose fill type was never chosen.
    QTest::newRow("fill type none") << wide << thumb << 2 << true << 15 << 10 << 0 << false
        << QSize(58, 39) << QRect() << QPoint(0, 1);
    // A width of 650 would need a height of 487.5, more than the control has, so the height
    // decides: 487 * 4 / 3 is 649.3, rounded to 649. The picture's width of 730.5 goes to the even
    // 730.
    QTest::newRow("preview fill") << QSize(3000, 2000) << QSize(650, 487) << 2 << true << 4 << 3 << 2
        << true << QSize(649, 487) << QRect(-40, 0, 730, 487) << QPoint(0, 0);
    QTest::newRow("stretch distorts") << QSize(300, 200) << QSize(425, 300) << 0 << true << 0 << 0
        << 0 << false << QSize(425, 300) << QRect(0, 0, 425, 300) << QPoint(0, 0);
    QTest::newRow("stretch proportional") << QSize(300, 200) << QSize(425, 300) << 1 << true << 0
        << 0 << 0 << false << QSize(425, 283) << QRect(0, 0, 425, 283) << QPoint(0, 8);
    // The height of 10 / 4 = 2.5 must become 2; ordinary rounding would give 3 and fail.
    QTest::newRow("stretch proportional half to even") << QSize(4, 1) << QSize(10, 10) << 1 << true
        << 0 << 0 << 0 << false << QSize(10, 2) << QRect(0, 0, 10, 2) << QPoint(0, 4);
    // Without stretch a picture that already fits keeps its size. The spare width of 125 gives an
    // offset of 62.
    QTest::newRow("shrink only keeps small") << QSize(300, 200) << QSize(425, 300) << 1 << false
        << 0 << 0 << 0 << false << QSize(300, 200) << QRect(0, 0, 300, 200) << QPoint(62, 50);
    QTest::newRow("shrink only shrinks large") << wide << QSize(425, 300) << 1 << false << 0 << 0
        << 0 << false << QSize(425, 239) << QRect(0, 0, 425, 239) << QPoint(0, 30);
    // With neither proportion nor stretch the bitmap may be larger than the control. Centring then
    // gives negative offsets: (100 - 300) / 2 = -100 and (50 - 200) / 2 = -75.
    QTest::newRow("unscaled keeps image size") << QSize(300, 200) << QSize(100, 50) << 0 << false
        << 0 << 0 << 0 << false << QSize(300, 200) << QRect(0, 0, 300, 200) << QPoint(-100, -75);
}

void tst_ImageRenderer::geometry()
{
    QFETCH(QSize, image);
    QFETCH(QSize, control);
    QFETCH(int, proportional);
    QFETCH(bool, stretch);
    QFETCH(int, ratioX);
    QFETCH(int, ratioY);
    QFETCH(int, fillType);
    QFETCH(bool, orientByImage);
    QFETCH(QSize, bitmap);
    QFETCH(QRect, picture);
    QFETCH(QPoint, centred);

    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(solidImage(image, Qt::gray));
    if (ratioX > 0)
        renderer.setAspectRatio(ratioX, ratioY);
    renderer.setProportional(proportional);
    renderer.setStretch(stretch);
    renderer.setFillType(fillType);
    renderer.setOrientByImage(orientByImage);
    // Position 5 is the centre, which the last expected column is worked out for.
    renderer.setPosition(5);
    renderer.setSize(control);
    renderer.endUpdate();

    QCOMPARE(renderer.bitmap().size(), bitmap);
    QCOMPARE(renderer.pictureRect(), picture);
    QCOMPARE(renderer.paintOffset(), centred);
    // The larger number of the ratio is kept as aspectX, also when it was passed second, as in the
    // 10:15 rows.
    QVERIFY(renderer.aspectX() >= renderer.aspectY());
}

// Covers the inputs that could lead to a division by zero: a ratio that was never set, and
// controls with no width, no height or neither.
void tst_ImageRenderer::unsetRatioAndZeroSize_data()
{
    QTest::addColumn<QSize>("control");
    QTest::addColumn<bool>("setRatio");
    QTest::addColumn<int>("fillType");
    QTest::addColumn<int>("proportional");

    QTest::newRow("unset ratio fit") << QSize(58, 42) << false << 1 << 2;
    QTest::newRow("unset ratio fill") << QSize(58, 42) << false << 2 << 2;
    QTest::newRow("zero control fit") << QSize(0, 0) << true << 1 << 2;
    QTest::newRow("zero width fill") << QSize(0, 42) << true << 2 << 2;
    QTest::newRow("zero height fill") << QSize(58, 0) << true << 2 << 2;
    QTest::newRow("zero control proportional") << QSize(0, 0) << true << 0 << 1;
    QTest::newRow("zero width distort") << QSize(0, 10) << true << 0 << 0;
}

void tst_ImageRenderer::unsetRatioAndZeroSize()
{
    QFETCH(QSize, control);
    QFETCH(bool, setRatio);
    QFETCH(int, fillType);
    QFETCH(int, proportional);

    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(solidImage(QSize(192, 108), Qt::gray));
    if (setRatio)
        renderer.setAspectRatio(3, 2);
    renderer.setProportional(proportional);
    renderer.setStretch(true);
    renderer.setFillType(fillType);
    renderer.setSize(control);
    renderer.endUpdate();

    // The bound of at least 1 keeps the comparison meaningful for a side of zero. A null bitmap
    // has size 0 and passes.
    QVERIFY(renderer.bitmap().width() <= qMax(control.width(), 1));
    QVERIFY(renderer.bitmap().height() <= qMax(control.height(), 1));
    // One side of zero is enough to make the control empty, and then there must be no bitmap at
    // all.
    if (control.isEmpty())
        QVERIFY(renderer.bitmap().isNull());
}

void tst_ImageRenderer::fillShowsTheMiddle_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<bool>("turned");

    QTest::newRow("wide picture cut left and right") << QSize(300, 100) << false;
    // Uses the same wide picture, which the test turns by a quarter to 100 by 300, so the bands
    // lie above one another.
    QTest::newRow("tall picture cut top and bottom") << QSize(300, 100) << true;
    QTest::newRow("small picture scaled up") << QSize(30, 10) << false;
}

// A banded picture filling a square frame shows only its middle band.
void tst_ImageRenderer::fillShowsTheMiddle()
{
    QFETCH(QSize, image);
    QFETCH(bool, turned);

    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(bandedImage(image));
    // The turn has to follow setImage, because a rotation set without an image does not turn the
    // one that comes later.
    if (turned)
        renderer.setRotation(1);
    renderer.setAspectRatio(1, 1);
    renderer.setProportional(2);
    renderer.setFillType(2);
    renderer.setOrientByImage(true);
    renderer.setSize(QSize(50, 50));
    renderer.endUpdate();

    const QImage& bitmap = renderer.bitmap();
    QCOMPARE(bitmap.size(), QSize(50, 50));
    // The picture is scaled to 150 by 50, or 50 by 150 when turned, so the green band covers the
    // frame exactly. At the corners, a shift of one pixel or a blend with red or blue would show.
    for (const QPoint probe : { QPoint(0, 0), QPoint(49, 0), QPoint(0, 49), QPoint(49, 49), QPoint(25, 25) })
        QVERIFY2(near(bitmap.pixelColor(probe), Qt::green),
                 qPrintable(QStringLiteral("(%1,%2) %3").arg(probe.x()).arg(probe.y())
                                .arg(bitmap.pixelColor(probe).name())));
}

void tst_ImageRenderer::fitFrame_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("band");

    // Both rows set the same magenta background. The second expects the transparent option to take
    // precedence over it.
    QTest::newRow("painted frame") << false << QColor(Qt::magenta);
    QTest::newRow("transparent frame") << true << QColor(Qt::transparent);
}

void tst_ImageRenderer::fitFrame()
{
    QFETCH(bool, transparent);
    QFETCH(QColor, band);

    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(solidImage(QSize(1920, 1080), Qt::blue));
    renderer.setAspectRatio(15, 10);
    renderer.setProportional(2);
    renderer.setFillType(1);
    renderer.setFitBackground(Qt::magenta);
    renderer.setFitTransparent(transparent);
    renderer.setSize(QSize(58, 42));
    renderer.endUpdate();

    const QImage& bitmap = renderer.bitmap();
    QCOMPARE(bitmap.size(), QSize(58, 39));
    // The picture fills rows 3 to 35 of the 39, so rows 1 and 37 lie in the bands above and below
    // it and row 20 lies inside it.
    QCOMPARE(bitmap.pixelColor(10, 1), band);
    QCOMPARE(bitmap.pixelColor(10, 37), band);
    QVERIFY(near(bitmap.pixelColor(10, 20), Qt::blue));
}

void tst_ImageRenderer::effectColours_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QColor>("expected");

    // Luminance of (200, 100, 50): 0.299*200 + 0.587*100 + 0.114*50 = 124.2.
    QTest::newRow("none") << 0 << QColor(200, 100, 50);
    // For this colour, sepia keeps green at the luminance of 124, raises red by 13 and lowers blue
    // by 33.
    QTest::newRow("sepia") << 1 << QColor(137, 124, 91);
    QTest::newRow("grayscale") << 2 << QColor(124, 124, 124);
    // A number that stands for no effect must leave the colours as they are.
    QTest::newRow("unknown is none") << 7 << QColor(200, 100, 50);
}

void tst_ImageRenderer::effectColours()
{
    QFETCH(int, effect);
    QFETCH(QColor, expected);

    ImageRenderer renderer;
    // Set before the render, since a changed effect does not redraw a bitmap that already exists.
    renderer.setEffect(effect);
    renderSolid(renderer, QSize(8, 8), QColor(200, 100, 50));
    QVERIFY2(near(renderer.bitmap().pixelColor(4, 4), expected),
             qPrintable(renderer.bitmap().pixelColor(4, 4).name()));
}

void tst_ImageRenderer::effectLeavesTheFrame()
{
    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(solidImage(QSize(1920, 1080), QColor(200, 100, 50)));
    renderer.setEffect(1);
    renderer.setAspectRatio(15, 10);
    renderer.setProportional(2);
    renderer.setFillType(1);
    renderer.setFitBackground(Qt::magenta);
    renderer.setSize(QSize(58, 42));
    renderer.endUpdate();

    // Sepia would alter magenta, so an exact match shows that the effect touches the picture and
    // not the painted bands.
    QCOMPARE(renderer.bitmap().pixelColor(10, 1), QColor(Qt::magenta));
    QVERIFY(near(renderer.bitmap().pixelColor(10, 20), QColor(137, 124, 91)));
}

void tst_ImageRenderer::effectWaitsForRender()
{
    ImageRenderer renderer;
    renderSolid(renderer, QSize(8, 8), QColor(200, 100, 50));
    // Outside a bracket this still does not redraw: the bitmap keeps its old colours until render
    // is called.
    renderer.setEffect(2);
    QVERIFY(near(renderer.bitmap().pixelColor(4, 4), QColor(200, 100, 50)));
    renderer.render();
    QVERIFY(near(renderer.bitmap().pixelColor(4, 4), QColor(124, 124, 124)));
}

void tst_ImageRenderer::propertyMapping()
{
    ImageRenderer renderer;
    QCOMPARE(renderer.position(), 0);
    renderer.setPosition(3);
    QCOMPARE(renderer.position(), 3);
    // A position above 9 becomes 7, top left, instead of being ignored; otherwise the 3 would
    // remain.
    renderer.setPosition(12);
    QCOMPARE(renderer.position(), 7);
    // Zero is the starting value but cannot be brought back through the setter.
    renderer.setPosition(0);
    QCOMPARE(renderer.position(), 7);

    renderer.setFillType(2);
    // Neither 3 nor 0 is accepted, so the earlier 2 stays. Unlike a position, a wrong fill type is
    // not replaced by a default.
    renderer.setFillType(3);
    renderer.setFillType(0);
    QCOMPARE(renderer.fillType(), 2);

    renderer.setProportional(1);
    renderer.setProportional(5);
    renderer.setProportional(-1);
    QCOMPARE(renderer.proportional(), 1);
    QVERIFY(!renderer.stretch());
    // Mode 2 switches stretch on by itself, and setStretch(false) has no effect while that mode
    // lasts. Code that wants stretch off must first choose another mode, as done below.
    renderer.setProportional(2);
    QVERIFY(renderer.stretch());
    renderer.setStretch(false);
    QVERIFY(renderer.stretch());
    renderer.setProportional(0);
    renderer.setStretch(false);
    QVERIFY(!renderer.stretch());

    renderer.setRotation(2);
    // Rotations run from 0 to 3; others are ignored and not reduced modulo 4, which would have
    // given 0 and 3 here.
    renderer.setRotation(4);
    renderer.setRotation(-1);
    QCOMPARE(renderer.rotation(), 2);

    // Sides below 1 are raised to 1, so a ratio can be used as a divisor.
    renderer.setAspectRatio(0, -3);
    QCOMPARE(renderer.aspectX(), 1);
    QCOMPARE(renderer.aspectY(), 1);
}

// Positions are laid out like the digits of a numeric keypad, with 7, 8 and 9 along the top. Half
// distances are rounded down: 25 / 2 gives 12 and 21 / 2 gives 10.
void tst_ImageRenderer::paintOffsets_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("offset");

    // Bitmap 20 x 10 in a 45 x 31 control: dW 25, dH 21.
    QTest::newRow("0 top left") << 0 << QPoint(0, 0);
    QTest::newRow("7 top left") << 7 << QPoint(0, 0);
    QTest::newRow("8 top centre") << 8 << QPoint(12, 0);
    QTest::newRow("9 top right") << 9 << QPoint(25, 0);
    QTest::newRow("4 middle left") << 4 << QPoint(0, 10);
    QTest::newRow("5 centre") << 5 << QPoint(12, 10);
    QTest::newRow("6 middle right") << 6 << QPoint(25, 10);
    QTest::newRow("1 bottom left") << 1 << QPoint(0, 21);
    QTest::newRow("2 bottom centre") << 2 << QPoint(12, 21);
    QTest::newRow("3 bottom right") << 3 << QPoint(25, 21);
}

void tst_ImageRenderer::paintOffsets()
{
    QFETCH(int, position);
    QFETCH(QPoint, offset);

    ImageRenderer renderer;
    renderer.beginUpdate();
    renderer.setImage(solidImage(QSize(20, 10), Qt::gray));
    // Mode 1 without stretch does not enlarge, so the bitmap stays at 20 by 10 and leaves room to
    // be placed.
    renderer.setProportional(1);
    renderer.setSize(QSize(45, 31));
    // Row 0 covers the starting value, which has to be left untouched because the setter would not
    // keep a 0.
    if (position != 0)
        renderer.setPosition(position);
    renderer.endUpdate();
    QCOMPARE(renderer.bitmap().size(), QSize(20, 10));
    QCOMPARE(renderer.paintOffset(), offset);
}

// The image is turned by the difference between the two settings, counted clockwise modulo 4: from
// 3 to 0 is one quarter, from 2 to 1 is three. One quarter takes the 3 by 2 image to 2 by 3 and
// its top-left pixel to (1, 0).
void tst_ImageRenderer::rotation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("red");   // where the top-left pixel went
    QTest::addColumn<QPoint>("yellow"); // where the bottom-right pixel went

    QTest::newRow("0 to 1: quarter clockwise") << 0 << 1 << QSize(2, 3) << QPoint(1, 0) << QPoint(0, 2);
    QTest::newRow("0 to 2: half") << 0 << 2 << QSize(3, 2) << QPoint(2, 1) << QPoint(0, 0);
    QTest::newRow("0 to 3: three quarters") << 0 << 3 << QSize(2, 3) << QPoint(0, 2) << QPoint(1, 0);
    QTest::newRow("3 to 0: one quarter") << 3 << 0 << QSize(2, 3) << QPoint(1, 0) << QPoint(0, 2);
    QTest::newRow("2 to 1: three quarters") << 2 << 1 << QSize(2, 3) << QPoint(0, 2) << QPoint(1, 0);
    QTest::newRow("1 to 1: none") << 1 << 1 << QSize(3, 2) << QPoint(0, 0) << QPoint(2, 1);
}

void tst_ImageRenderer::rotation()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QSize, size);
    QFETCH(QPoint, red);
    QFETCH(QPoint, yellow);

    ImageRenderer renderer;
    renderer.setRotation(from); // no image yet: only stored
    renderer.setImage(cornerImage());
    // Turns the source image itself, so its size and pixels can be checked before anything is
    // rendered.
    renderer.setRotation(to);
    QCOMPARE(renderer.rotation(), to);
    QCOMPARE(renderer.image().size(), size);
    QCOMPARE(renderer.image().pixelColor(red), QColor(Qt::red));
    QCOMPARE(renderer.image().pixelColor(yellow), QColor(Qt::yellow));

    // The bitmap shows the turn at the next render.
    renderer.setProportional(0);
    // With stretch and proportion off the bitmap is an unscaled copy, so the same pixel
    // coordinates hold for it and for the image.
    renderer.setStretch(false);
    renderer.setSize(QSize(10, 10));
    renderer.render();
    QCOMPARE(renderer.bitmap().size(), size);
    QCOMPARE(renderer.bitmap().pixelColor(red), QColor(Qt::red));
}

void tst_ImageRenderer::rotationWithoutImage()
{
    ImageRenderer renderer;
    // With no image there is nothing to turn. The number is kept and later serves as the starting
    // point for the next change of rotation.
    renderer.setRotation(3);
    QCOMPARE(renderer.rotation(), 3);
    renderer.setImage(cornerImage());
    QCOMPARE(renderer.image().size(), QSize(3, 2)); // a later image is not turned
    QCOMPARE(renderer.image().pixelColor(0, 0), QColor(Qt::red));
}

void tst_ImageRenderer::markBottomRight()
{
    ImageRenderer renderer;
    renderer.setMark(solidImage(QSize(4, 3), Qt::red));
    renderSolid(renderer, QSize(20, 10), Qt::blue);
    const QImage& bitmap = renderer.bitmap();
    // The 4 by 3 mark covers columns 16 to 19 and rows 7 to 9 of the bitmap. The first two probes
    // are its opposite corners, the last two lie just outside its left and top edges.
    QCOMPARE(bitmap.pixelColor(19, 9), QColor(Qt::red));
    QCOMPARE(bitmap.pixelColor(16, 7), QColor(Qt::red));
    QCOMPARE(bitmap.pixelColor(15, 9), QColor(Qt::blue));
    QCOMPARE(bitmap.pixelColor(19, 6), QColor(Qt::blue));
}

void tst_ImageRenderer::clearKeepsMark()
{
    ImageRenderer renderer;
    renderer.setMark(solidImage(QSize(4, 3), Qt::red));
    renderSolid(renderer, QSize(20, 10), Qt::blue);
    // Drops the source image and the bitmap, but the mark and the size set earlier stay in force.
    renderer.clear();
    QVERIFY(!renderer.hasImage());
    QVERIFY(renderer.bitmap().isNull());
    QVERIFY(renderer.image().isNull());

    // No bracket is open, so this renders at once, and the bitmap can be read on the next line.
    renderer.setImage(solidImage(QSize(20, 10), Qt::green));
    QCOMPARE(renderer.bitmap().pixelColor(19, 9), QColor(Qt::red));
    QCOMPARE(renderer.bitmap().pixelColor(0, 0), QColor(Qt::green));
}

void tst_ImageRenderer::updatingDefersRender()
{
    ImageRenderer renderer;
    renderer.setSize(QSize(20, 10));
    renderer.setProportional(0);
    renderer.setStretch(true);
    renderer.beginUpdate();
    // A second beginUpdate checks that one endUpdate is enough to close both, so nested brackets
    // must not be relied on to hold rendering back.
    renderer.beginUpdate();
    renderer.setImage(solidImage(QSize(40, 40), Qt::blue));
    QVERIFY(renderer.hasImage());
    QVERIFY(renderer.bitmap().isNull());
    renderer.setSize(QSize(30, 10));
    // Even a direct call to render does nothing while the bracket is open.
    renderer.render();
    QVERIFY(renderer.bitmap().isNull());
    renderer.endUpdate(); // brackets are not counted
    QVERIFY(!renderer.updating());
    // The single render at the end uses the size set last, 30 by 10, and not the 20 by 10 that
    // held when the image came in.
    QCOMPARE(renderer.bitmap().size(), QSize(30, 10));

    renderer.setSize(QSize(12, 12)); // a resize renders at once
    QCOMPARE(renderer.bitmap().size(), QSize(12, 12));
}

// QTEST_MAIN starts a GUI application object where QTEST_GUILESS_MAIN starts just a
// QCoreApplication.
QTEST_MAIN(tst_ImageRenderer)
#include "tst_ImageRenderer.moc"
