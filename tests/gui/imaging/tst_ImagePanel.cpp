/*
 * Checks when an ImagePanel renders its bitmap, how it turns the image it holds and where it
 * paints it. The test picture is blue with one red pixel at its top left, so following that pixel
 * reveals both orientation and position.
 */
#include "GuiTestMain.h"

#include "imaging/ImagePanel.h"

#include <QSignalSpy>

namespace {

QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

}

class tst_ImagePanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Settings only invalidate; the bitmap follows them at the end of the
    // update bracket, a new image or a resize.
    void rendersOnlyWhereItMust()
    {
        ImagePanel panel;
        panel.resize(58, 42);
        panel.show();
        QSignalSpy changed(&panel, &ImagePanel::changed);
        panel.beginUpdate();
        panel.setImage(picture(QSize(1920, 1080)));
        panel.setProportional(2);
        panel.setAspectRatio(15, 10);
        panel.setFillType(1);
        QVERIFY(panel.bitmap().isNull());
        panel.endUpdate();
        QCOMPARE(changed.size(), 2);
        // At 15:10 a width of 58 gives a height of 38.67, rounded to 39, which fits into the 42
        // available.
        QCOMPARE(panel.bitmap().size(), QSize(58, 39));
        // An unchanged cache key means that the bitmap was not rendered again.
        const qint64 rendered = panel.bitmap().cacheKey();
        panel.setFillType(2);
        panel.setEffect(2);
        QCOMPARE(panel.bitmap().cacheKey(), rendered);
        panel.resize(60, 42);
        QVERIFY(panel.bitmap().cacheKey() != rendered);
        // Equal grey and red values prove the effect was applied: plain blue has red 0 but a qGray
        // of 39.
        QCOMPARE(qGray(panel.bitmap().pixel(30, 20)), qRed(panel.bitmap().pixel(30, 20)));
    }

    void rotationTurnsTheHeldImageByTheDifference()
    {
        ImagePanel panel;
        panel.setImage(picture(QSize(40, 20)));
        panel.setRotation(1);
        QCOMPARE(panel.image().size(), QSize(20, 40));
        QCOMPARE(panel.image().pixel(19, 0), qRgb(255, 0, 0));
        // From 1 to 3 is two more quarter turns, so the red pixel goes from the top right to the
        // bottom left.
        panel.setRotation(3);
        QCOMPARE(panel.image().size(), QSize(20, 40));
        QCOMPARE(panel.image().pixel(0, 39), qRgb(255, 0, 0));
        panel.setRotation(0);
        QCOMPARE(panel.image().size(), QSize(40, 20));
        QCOMPARE(panel.image().pixel(0, 0), qRgb(255, 0, 0));
        panel.setRotation(4);
        QCOMPARE(panel.rotation(), 0);
    }

    void paintsAtItsPosition()
    {
        ImagePanel panel;
        panel.resize(425, 300);
        panel.setProportional(1);
        panel.setPosition(5);
        panel.setTransparent(false);
        panel.setBackground(Qt::black);
        panel.setBorder(Qt::NoPen);
        panel.setImage(picture(QSize(300, 200)));
        // (425 - 300) / 2 is 62.5, cut to 62, and (300 - 200) / 2 is 50.
        QCOMPARE(panel.bitmapOffset(), QPoint(62, 50));
        const QImage shown = panel.grab().toImage();
        QCOMPARE(shown.pixel(62, 50), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(61, 50), qRgb(0, 0, 0));
        QSignalSpy changed(&panel, &ImagePanel::changed);
        panel.clear();
        QVERIFY(!panel.hasImage());
        QCOMPARE(changed.size(), 1);
    }
};

LUMORA_GUI_TEST_MAIN(tst_ImagePanel)
#include "tst_ImagePanel.moc"
