/*
 * Paints FramedText into images and reads single pixels to check its corners, caption position and
 * the choice between the standard and disabled face. A last test checks that the caption's
 * accelerator moves the focus to the control tied to the label.
 */
#include "GuiTestMain.h"

#include "uikit/FramedText.h"

#include <QLineEdit>

namespace {

// The left-most column holding a nearly black pixel, or -1.
int firstDarkColumn(const QImage& image)
{
    // Scans column by column, so the first hit is the left-most one whatever its height.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 80)
                return x;
    return -1;
}

}

class tst_FramedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frameAndCaption_data();
    void frameAndCaption();
    void disabledFace();
    void acceleratorFocusesControl();
};

void tst_FramedText::frameAndCaption_data()
{
    // The corner numbers are sums of bits: 1 is top left and 4 bottom right, so 9 (1 + 8) rounds
    // the left side and 6 (2 + 4) the right. The caption starts at 10 when the top left is round,
    // else at 2.
    QTest::addColumn<int>("corners");
    QTest::addColumn<bool>("topLeftRound");
    QTest::addColumn<bool>("bottomRightRound");
    QTest::addColumn<int>("captionLeft");
    QTest::newRow("square") << 0 << false << false << 2;
    QTest::newRow("left corners") << 9 << true << false << 10;
    QTest::newRow("top left only") << 1 << true << false << 10;
    QTest::newRow("right corners") << 6 << false << true << 2;
}

void tst_FramedText::frameAndCaption()
{
    QFETCH(int, corners);
    QFETCH(bool, topLeftRound);
    QFETCH(bool, bottomRightRound);
    QFETCH(int, captionLeft);
    FramedText text(QStringLiteral("Label"));
    text.resize(120, 20);
    // Red lies behind the white face, so a red corner pixel means that the face was cut away
    // there.
    text.setColor(Qt::red);
    FramedTextFace face = text.faceStandard();
    face.color = Qt::white;
    face.corners = Corners::fromInt(corners);
    text.setFaceStandard(face);
    QCOMPARE(text.captionLeft(), captionLeft);
    const QImage image = text.grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(image.pixel(0, 0) == red, topLeftRound);
    QCOMPARE(image.pixel(119, 19) == red, bottomRightRound);
    // Inside the frame: the face colour.
    QCOMPARE(image.pixel(110, 10), qRgb(255, 255, 255));
    const int dark = firstDarkColumn(image);
    // Allows three pixels, because a letter's first dark column may lie a little right of where
    // its text starts.
    QVERIFY(dark >= captionLeft && dark <= captionLeft + 3);
}

void tst_FramedText::disabledFace()
{
    FramedText text(QStringLiteral("Off"));
    FramedTextFace face = text.faceDisabled();
    face.color = Qt::green;
    text.setFaceDisabled(face);
    text.setEnabled(false);
    // The sampled point is to the right of the short caption, so it shows the plain face colour.
    QCOMPARE(text.grab().toImage().pixel(90, 8), qRgb(0, 255, 0));
    text.setEnabled(true);
    QCOMPARE(text.grab().toImage().pixel(90, 8), text.faceStandard().color.rgb());
}

void tst_FramedText::acceleratorFocusesControl()
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(&window);
    edit->move(0, 40);
    auto* label = new FramedText(QStringLiteral("&Name"), &window);
    label->move(0, 80);
    label->setFocusedControl(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts on the other field, so finding it on edit can only come from Alt+N.
    other->setFocus();
    QTest::keyClick(other, Qt::Key_N, Qt::AltModifier);
    QVERIFY(edit->hasFocus());
}

LUMORA_GUI_TEST_MAIN(tst_FramedText)
#include "tst_FramedText.moc"
