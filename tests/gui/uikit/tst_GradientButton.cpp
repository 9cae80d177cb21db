/*
 * Checks GradientButton in two ways: by painting it and sampling pixels for its shape, gradient,
 * glyph and state, and by sending keys and clicks to it inside real windows and dialogs. The
 * painting tests grab the widget through look() and compare colours by distance(), with a
 * tolerance where a gradient makes exact values unreliable. The window tests wait until their
 * window is exposed or active before sending input, since focus and shortcuts depend on it.
 */
#include "GuiTestMain.h"

#include "imaging/WinColor.h"
#include "uikit/GradientButton.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>

namespace {

// Sum of the channel differences of two colours.
int distance(QRgb a, QRgb b)
{
    // Ranges from 0 for equal colours to 765 between black and white; alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

QImage look(QWidget& widget)
{
    // One fixed format makes the alpha of every pixel opaque, so a pixel can be compared directly
    // with a qRgb value.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the nearly black pixels (the caption in black).
QRect darkPixels(const QImage& image)
{
    // Starts as a null rectangle, which the first dark pixel replaces; it stays empty when there
    // is none.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 60)
                box |= QRect(x, y, 1, 1);
    return box;
}

}

class tst_GradientButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cornerRadius_data();
    void cornerRadius();
    void faceGradient_data();
    void faceGradient();
    void stateChoosesFace_data();
    void stateChoosesFace();
    void pressedSwapsBorderAndShiftsCaption();
    void disabledIsGray();
    void glyphPosition_data();
    void glyphPosition();
    void renderedOnlyOnChange();
    void realFaceMasksCorners();
    void keys_data();
    void keys();
    void hiddenDefaultLeavesEnterToVisible();
    void modalResultEndsDialog_data();
    void modalResultEndsDialog();
};

// Radius min(W, H) / 2 - border on the shape at (b, b): a point 2.5 pixels
// outside the corner's arc shows the colour behind, one 2.5 inside the face.
void tst_GradientButton::cornerRadius_data()
{
    // The radius follows the shorter side: 75 by 25 gives 25 / 2 = 12, less the border of 2, so
    // 10. For 20 by 60 the width decides, 10 - 2 = 8. Style bit 1 rounds the top left and bit 4
    // the bottom right.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("topLeftRound");
    QTest::addColumn<bool>("bottomRightRound");
    QTest::newRow("wide, all corners") << QSize(75, 25) << 15 << 10 << true << true;
    QTest::newRow("narrow takes the width") << QSize(20, 60) << 15 << 8 << true << true;
    QTest::newRow("top left only") << QSize(75, 25) << 1 << 10 << true << false;
    QTest::newRow("bottom right only") << QSize(40, 40) << 4 << 18 << false << true;
    QTest::newRow("square") << QSize(75, 25) << 0 << 10 << false << false;
}

void tst_GradientButton::cornerRadius()
{
    QFETCH(QSize, size);
    QFETCH(int, style);
    QFETCH(int, radius);
    QFETCH(bool, topLeftRound);
    QFETCH(bool, bottomRightRound);
    GradientButton button;
    button.resize(size);
    button.setColor(Qt::red);
    GradientButtonFace face;
    face.style = Corners::fromInt(style);
    button.setFace(face);
    const QImage image = look(button);
    const qreal b = 2;
    // Divided by the square root of two because the point lies on the corner's diagonal, equally
    // far in x and y. For radius 10 the arc's centre is (12, 12) and 12.5 / 1.414 is about 8.8, so
    // the outside point falls on pixel (3, 3); the inside one, 7.5 / 1.414 or about 5.3 away,
    // falls on (6, 6).
    const qreal outside = (radius + 2.5) / std::sqrt(2.0);
    const qreal inside = (radius - 2.5) / std::sqrt(2.0);
    const QPointF topLeft(b + radius, b + radius);
    const QPointF bottomRight(size.width() - 2 - radius, size.height() - 2 - radius);
    const auto pixel = [&](QPointF p) { return image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())); };
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(pixel(topLeft - QPointF(outside, outside)) == red, topLeftRound);
    QCOMPARE(pixel(bottomRight + QPointF(outside, outside)) == red, bottomRightRound);
    // Holds for square corners as well, since the inside point is on the face either way. White
    // and the pale end colour are both more than 400 away from red.
    QVERIFY(distance(pixel(topLeft - QPointF(inside, inside)), red) > 200);
    QVERIFY(distance(pixel(bottomRight + QPointF(inside, inside)), red) > 200);
}

void tst_GradientButton::faceGradient_data()
{
    // The low byte of these numbers is red: 12511999 is 0xBEEAFF, that is red 255, green 234, blue
    // 190.
    const QColor start = WinColor::toColor(16777215);
    const QColor end = WinColor::toColor(12511999);
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("y");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("centre: middle band is the end colour") << int(GradientButtonFace::GradientType::Centre) << 12 << end;
    QTest::newRow("centre: top edge is the start colour") << int(GradientButtonFace::GradientType::Centre) << 3 << start;
    QTest::newRow("centre: bottom edge is the start colour") << int(GradientButtonFace::GradientType::Centre) << 22 << start;
    QTest::newRow("horizontal: top is the start colour") << int(GradientButtonFace::GradientType::Horizontal) << 3 << start;
    QTest::newRow("horizontal: bottom is the end colour") << int(GradientButtonFace::GradientType::Horizontal) << 22 << end;
}

void tst_GradientButton::faceGradient()
{
    QFETCH(int, type);
    QFETCH(int, y);
    QFETCH(QColor, expected);
    GradientButton button;
    GradientButtonFace face;
    face.gradientType = static_cast<GradientButtonFace::GradientType>(type);
    button.setFace(face);
    const QImage image = look(button);
    // Rows near the border may already be a step into the gradient, hence the tolerance. Start and
    // end colour are 86 apart (0 + 21 + 65), so 20 still tells them apart.
    QVERIFY2(distance(image.pixel(8, y), expected.rgb()) <= 20,
             qPrintable(QColor(image.pixel(8, y)).name()));
}

void tst_GradientButton::stateChoosesFace_data()
{
    // The three active states expect the same colour, (255, 217, 140), which is 67 away from the
    // normal (255, 234, 190). The pixel check therefore separates them from normal but not from
    // one another.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("middle");
    QTest::newRow("normal") << "normal" << WinColor::toColor(12511999);
    QTest::newRow("focused") << "focused" << WinColor::toColor(9230847);
    QTest::newRow("pressed") << "pressed" << WinColor::toColor(9230847);
    QTest::newRow("hot") << "hot" << WinColor::toColor(9230847);
}

void tst_GradientButton::stateChoosesFace()
{
    QFETCH(QString, state);
    QFETCH(QColor, middle);
    QWidget window;
    auto* button = new GradientButton(&window);
    button->move(40, 40);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Takes the pointer and the focus away from the button first, or the normal row could show the
    // hot or focused face.
    QTest::mouseMove(&window, QPoint(5, 5));
    window.setFocus();
    QVERIFY(!button->underMouse());
    if (state == QLatin1String("focused")) {
        button->setFocus();
        QVERIFY(button->hasFocus());
    } else if (state == QLatin1String("pressed")) {
        QTest::mousePress(button, Qt::LeftButton);
        // Asks the button for its state, because the colour alone could not tell pressed from hot.
        QCOMPARE(button->look(), GradientButton::LookPressed);
    } else if (state == QLatin1String("hot")) {
        QTest::mouseMove(button, QPoint(10, 10));
        QCOMPARE(button->look(), GradientButton::LookHot);
    }
    // This is the helper that grabs an image, not the button's own look(), which returns its
    // state.
    const QImage image = look(*button);
    QVERIFY2(distance(image.pixel(8, 12), middle.rgb()) <= 6, qPrintable(QColor(image.pixel(8, 12)).name()));
}

void tst_GradientButton::pressedSwapsBorderAndShiftsCaption()
{
    QWidget window;
    auto* button = new GradientButton(QStringLiteral("MW"), &window);
    window.resize(100, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage normal = look(*button);
    // The button stays down while the second image is taken; the release comes after it.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(70, 20));
    const QImage pressed = look(*button);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(70, 20));

    // The outer half of the 2-pixel pen: light at the top left, dark at the
    // bottom right, and the other way round when pressed.
    QVERIFY(qGray(normal.pixel(10, 1)) > qGray(pressed.pixel(10, 1)) + 40);
    QVERIFY(qGray(normal.pixel(64, 23)) + 40 < qGray(pressed.pixel(64, 23)));
    const QRect caption = darkPixels(normal);
    // Makes sure that a caption was painted at all before its position is compared.
    QVERIFY(!caption.isEmpty());
    // The whole box has to move one pixel right and down with its size unchanged.
    QCOMPARE(darkPixels(pressed), caption.translated(1, 1));
}

void tst_GradientButton::disabledIsGray()
{
    // Coloured on purpose: the red behind the shape has to turn gray along with the face.
    GradientButton button(QStringLiteral("Gray"));
    button.setColor(Qt::red);
    button.setEnabled(false);
    const QImage image = look(button);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    // Luminance of the standard face's end colour (255, 234, 190).
    QVERIFY(std::abs(qRed(image.pixel(8, 12)) - 235) <= 2);
    // Luminance of pure red, outside the shape.
    QVERIFY(std::abs(qRed(image.pixel(0, 0)) - 76) <= 1);
}

void tst_GradientButton::glyphPosition_data()
{
    // The glyph is 16 by 16 with a margin of 4 at the aligned side: right gives 75 - 16 - 4 = 55,
    // bottom 50 - 16 - 4 = 30. Across the alignment it is centred, and the halves round
    // differently: (25 - 16) / 2 = 4.5 becomes 5 for left and right, but 4 for centre, where 29.5
    // likewise becomes 29.
    QTest::addColumn<int>("align");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left, half rounded up") << int(GradientButtonGlyph::Align::Left) << QSize(75, 25) << QPoint(4, 5);
    QTest::newRow("centre") << int(GradientButtonGlyph::Align::Centre) << QSize(75, 25) << QPoint(29, 4);
    QTest::newRow("right") << int(GradientButtonGlyph::Align::Right) << QSize(75, 25) << QPoint(55, 5);
    QTest::newRow("top") << int(GradientButtonGlyph::Align::Top) << QSize(75, 50) << QPoint(29, 4);
    QTest::newRow("bottom") << int(GradientButtonGlyph::Align::Bottom) << QSize(75, 50) << QPoint(29, 30);
}

void tst_GradientButton::glyphPosition()
{
    QFETCH(int, align);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    GradientButton button;
    button.resize(size);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    GradientButtonGlyph glyph;
    glyph.bitmap = pixmap;
    glyph.align = static_cast<GradientButtonGlyph::Align>(align);
    button.setGlyph(glyph);
    const QImage image = look(button);
    const QRgb blue = qRgb(0, 0, 255);
    // The first and last glyph pixel are blue and their diagonal neighbours outside are not, which
    // pins the position to the pixel.
    QCOMPARE(image.pixel(at), blue);
    QCOMPARE(image.pixel(at + QPoint(15, 15)), blue);
    QVERIFY(image.pixel(at - QPoint(1, 1)) != blue);
    QVERIFY(image.pixel(at + QPoint(16, 16)) != blue);
}

void tst_GradientButton::renderedOnlyOnChange()
{
    GradientButton button(QStringLiteral("Cache"));
    button.grab();
    button.grab();
    // The second grab has to reuse the picture of the first. The count runs on through the test,
    // so each later change adds one.
    QCOMPARE(button.renderCount(), 1);
    button.setFontColor(Qt::blue);
    button.grab();
    QCOMPARE(button.renderCount(), 2);
    button.resize(90, 25);
    button.grab();
    QCOMPARE(button.renderCount(), 3);
}

void tst_GradientButton::realFaceMasksCorners()
{
    GradientButton button;
    GradientButtonFace face;
    face.style = AllCorners;
    button.setFace(face);
    button.setRealFace(true);
    QVERIFY(!button.mask().contains(QPoint(0, 0)));
    QVERIFY(button.mask().contains(QPoint(37, 12)));
    button.setRealFace(false);
    // An empty region is what Qt returns for a widget without a mask, so the corners belong to the
    // button again.
    QVERIFY(button.mask().isEmpty());
}

// A dialog with an edit field holding the focus, a Default "OK", a Cancel
// "Cancel" and a plain button with an accelerator.
void tst_GradientButton::keys_data()
{
    // The focus column names the widget that receives the key. The rows with "save" show that a
    // focused button takes Enter before the Default one, while Escape still goes to Cancel.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("Enter in the edit clicks Default") << "edit" << int(Qt::Key_Return) << 0 << "ok";
    QTest::newRow("keypad Enter clicks Default") << "edit" << int(Qt::Key_Enter) << 0 << "ok";
    QTest::newRow("Escape clicks Cancel") << "edit" << int(Qt::Key_Escape) << 0 << "cancel";
    QTest::newRow("accelerator") << "edit" << int(Qt::Key_S) << int(Qt::AltModifier) << "save";
    QTest::newRow("Enter clicks the focused button") << "save" << int(Qt::Key_Return) << 0 << "save";
    QTest::newRow("Space clicks the focused button") << "save" << int(Qt::Key_Space) << 0 << "save";
    QTest::newRow("Escape on a focused button clicks Cancel") << "save" << int(Qt::Key_Escape) << 0 << "cancel";
}

void tst_GradientButton::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clicked);
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new GradientButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->move(0, 30);
    auto* cancel = new GradientButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setCancel(true);
    cancel->move(80, 30);
    auto* save = new GradientButton(QStringLiteral("&Save"), &dialog);
    save->setObjectName(QStringLiteral("save"));
    save->move(160, 30);
    QStringList clicks;
    for (GradientButton* button : {ok, cancel, save})
        connect(button, &QAbstractButton::clicked, &dialog, [&clicks, button] { clicks << button->objectName(); });
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The cast gives both branches a common type, which a line edit and a button do not have by
    // themselves.
    QWidget* focused = focus == QLatin1String("edit") ? static_cast<QWidget*>(edit) : save;
    focused->setFocus();
    QVERIFY(focused->hasFocus());
    QTest::keyClick(focused, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    // An accelerator shows the pressed look for a moment before the click.
    QTRY_COMPARE(clicks, QStringList{clicked});
    // No button here has a modal result, so the dialog stays open. An Escape that got through to
    // QDialog would have closed it.
    QVERIFY(dialog.isVisible());
}

// Default buttons on a hidden page or disabled do not compete for Enter.
void tst_GradientButton::hiddenDefaultLeavesEnterToVisible()
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* hiddenPage = new QWidget(&dialog);
    auto* hidden = new GradientButton(QStringLiteral("Hidden"), hiddenPage);
    // Hidden only through its page, so the button has to be judged by whether it is really
    // visible. It and the disabled one are created before the visible one, so simply taking the
    // first default would fail.
    hidden->setDefault(true);
    hiddenPage->hide();
    auto* disabled = new GradientButton(QStringLiteral("Off"), &dialog);
    disabled->setDefault(true);
    disabled->setEnabled(false);
    auto* visible = new GradientButton(QStringLiteral("Shown"), &dialog);
    visible->setDefault(true);
    QSignalSpy hiddenClicked(hidden, &QAbstractButton::clicked);
    QSignalSpy visibleClicked(visible, &QAbstractButton::clicked);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    // The buttons may overlap in the dialog, since nothing but the keyboard is used.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(visibleClicked.count(), 1);
    QCOMPARE(hiddenClicked.count(), 0);
}

void tst_GradientButton::modalResultEndsDialog_data()
{
    QTest::addColumn<int>("modalResult");
    QTest::newRow("OK") << 1;
    QTest::newRow("No") << 7;
    QTest::newRow("none keeps the dialog open") << 0;
}

void tst_GradientButton::modalResultEndsDialog()
{
    QFETCH(int, modalResult);
    QDialog dialog;
    auto* button = new GradientButton(QStringLiteral("Go"), &dialog);
    button->setModalResult(modalResult);
    bool stillOpen = false;
    // exec() blocks, so the click is queued beforehand and runs once the dialog's event loop has
    // started.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        // Read right after the click, so the button has to end the dialog during the click and not
        // some time later.
        stillOpen = dialog.isVisible();
        // With modal result 0 the click leaves the dialog open, and without this exec() would not
        // return. The value 99 differs from the results in the rows, so it shows who ended the
        // dialog.
        if (stillOpen)
            dialog.done(99);
    });
    const int result = dialog.exec();
    QCOMPARE(stillOpen, modalResult == 0);
    // For "No" the click ends the dialog and exec() returns 7; for 0 it returns the 99 passed to
    // done().
    QCOMPARE(result, modalResult == 0 ? 99 : modalResult);
}

LUMORA_GUI_TEST_MAIN(tst_GradientButton)
#include "tst_GradientButton.moc"
