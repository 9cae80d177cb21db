/*
 * Drives GradientCheckBox through its setters, simulated mouse and key input and grabbed images,
 * then compares state, signal counts, geometry and pixels with fixed expectations. Qt Test calls a
 * slot once per row of the matching _data slot, and each call builds its own widgets, so no state
 * passes from one row to the next. Signal spies are attached after the starting state is set, so
 * they count only what the tested action emits. The pixel tests give the faces clearly different
 * colours, so that one sample tells which face was painted.
 */
#include "GuiTestMain.h"

#include "uikit/GradientCheckBox.h"

#include <QSignalSpy>

#include <optional>

class tst_GradientCheckBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setChecked_data();
    void setChecked();
    void clickToggles_data();
    void clickToggles();
    void spaceToggles();
    void radioGroupsByTag();
    void radioGroupsByParent();
    void tickAndBox_data();
    void tickAndBox();
    void faceByState_data();
    void faceByState();
};

// The changes column counts emissions of changed during the second setChecked() only, not those
// from setting the before value.
void tst_GradientCheckBox::setChecked_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("changes");
    const int check = GradientCheckBox::CheckBox;
    const int radio = GradientCheckBox::RadioButton;
    QTest::newRow("check box set") << check << false << true << true << 1;
    QTest::newRow("check box cleared") << check << true << false << false << 1;
    QTest::newRow("check box same value") << check << true << true << true << 0;
    QTest::newRow("radio set") << radio << false << true << true << 1;
    // Clearing a checked radio is refused, so after stays true, yet changed fires once because the
    // requested value differed from the current one. In the last row the request equals the
    // current value and nothing fires.
    QTest::newRow("radio cannot be cleared, still fires") << radio << true << false << true << 1;
    QTest::newRow("radio same value") << radio << true << true << true << 0;
    QTest::newRow("radio cleared while clear") << radio << false << false << false << 0;
}

void tst_GradientCheckBox::setChecked()
{
    QFETCH(int, type);
    QFETCH(bool, before);
    QFETCH(bool, requested);
    QFETCH(bool, after);
    QFETCH(int, changes);
    GradientCheckBox box;
    // The type comes first, so that the starting value is already applied under the rules for that
    // type.
    box.setControlType(static_cast<GradientCheckBox::ControlType>(type));
    box.setChecked(before);
    QSignalSpy changed(&box, &GradientCheckBox::changed);
    box.setChecked(requested);
    QCOMPARE(box.isChecked(), after);
    QCOMPARE(changed.count(), changes);
}

void tst_GradientCheckBox::clickToggles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("check box on") << int(GradientCheckBox::CheckBox) << false << true;
    QTest::newRow("check box off") << int(GradientCheckBox::CheckBox) << true << false;
    QTest::newRow("radio on") << int(GradientCheckBox::RadioButton) << false << true;
    // The state does not move here, but clickToggles() still expects one changed, in line with the
    // radio row of setChecked_data() that asks for a clear.
    QTest::newRow("checked radio stays checked") << int(GradientCheckBox::RadioButton) << true << true;
}

void tst_GradientCheckBox::clickToggles()
{
    QFETCH(int, type);
    QFETCH(bool, before);
    QFETCH(bool, after);
    GradientCheckBox box(QStringLiteral("Option"));
    box.setControlType(static_cast<GradientCheckBox::ControlType>(type));
    box.setChecked(before);
    QSignalSpy changed(&box, &GradientCheckBox::changed);
    QSignalSpy clicked(&box, &GradientCheckBox::clicked);
    // As with Qt's own buttons, a listener of the click reads the new state.
    std::optional<bool> seenOnClick;
    // The optional starts empty, so the comparison below fails both when clicked is never emitted
    // and when it is emitted before the state is updated.
    connect(&box, &GradientCheckBox::clicked, &box, [&] { seenOnClick = box.isChecked(); });
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.isChecked(), after);
    QCOMPARE(seenOnClick, std::optional<bool>(after));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(clicked.count(), 1);
    // A press that is released outside the control is no click.
    QTest::mousePress(&box, Qt::LeftButton);
    // (-5, -5) is in the control's own coordinates, above and to the left of it. The expected
    // count stays at 1, which is the emission from the first click.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(box.isChecked(), after);
    QCOMPARE(changed.count(), 1);
}

// The toggle belongs to the key release: after the press alone the box must still be clear.
// keyClick() is a press plus a release and so toggles back, which makes two changes in total.
void tst_GradientCheckBox::spaceToggles()
{
    QWidget window;
    auto* box = new GradientCheckBox(QStringLiteral("Space"), &window);
    window.show();
    window.activateWindow();
    // Keyboard focus is only effective in an active window, so the test waits for activation
    // before it calls setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QSignalSpy changed(box, &GradientCheckBox::changed);
    QTest::keyPress(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), false);
    QTest::keyRelease(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), true);
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), false);
    QCOMPARE(changed.count(), 2);
}

// One parent holds two radio groups, {0, 1} with tag 0 and {2, 3} with tag 1. Radios 0 and 2 start
// checked; clicking 1 clears 0 and leaves 2, then checking 3 clears 2 and leaves 1.
void tst_GradientCheckBox::radioGroupsByTag()
{
    QWidget parent;
    GradientCheckBox* radios[4];
    const int tags[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        radios[i] = new GradientCheckBox(&parent);
        radios[i]->setControlType(GradientCheckBox::RadioButton);
        radios[i]->setTag(tags[i]);
    }
    // A checked check box under the same parent has to keep its state when a radio beside it is
    // clicked.
    auto* checkBox = new GradientCheckBox(&parent);
    checkBox->setChecked(true);
    radios[0]->setChecked(true);
    radios[2]->setChecked(true);
    // Attached after radio 0 was checked. The count of 0 below means that a radio cleared by its
    // group does not emit changed.
    QSignalSpy firstChanged(radios[0], &GradientCheckBox::changed);
    QTest::mouseClick(radios[1], Qt::LeftButton);
    QVERIFY(!radios[0]->isChecked());
    QVERIFY(radios[1]->isChecked());
    QVERIFY(radios[2]->isChecked());
    QVERIFY(checkBox->isChecked());
    QCOMPARE(firstChanged.count(), 0);
    // Exclusivity holds for setChecked() from code as well as for clicks.
    radios[3]->setChecked(true);
    QVERIFY(!radios[2]->isChecked());
    QVERIFY(radios[1]->isChecked());
}

void tst_GradientCheckBox::radioGroupsByParent()
{
    QWidget window;
    // The stack children are declared after the window, so they are destroyed first and detach
    // from it before its own destructor deletes its remaining children.
    QWidget left(&window);
    QWidget right(&window);
    auto* a = new GradientCheckBox(&left);
    auto* b = new GradientCheckBox(&right);
    a->setControlType(GradientCheckBox::RadioButton);
    b->setControlType(GradientCheckBox::RadioButton);
    a->setChecked(true);
    // Neither radio gets a tag, so only the parent differs. Checking b last would clear a if
    // groups reached across parents.
    b->setChecked(true);
    QVERIFY(a->isChecked());
}

// The 12 x 12 box at x = 2 or W - 15, y = (H - 12) / 2, and the tick in the
// check colour through (x + 6, y + 9) to (x + 13, y - 1).
void tst_GradientCheckBox::tickAndBox_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("box");
    QTest::newRow("box left") << int(GradientCheckBox::chalLeft) << QSize(100, 17) << QPoint(2, 2);
    // The row above has x = 2 and y = (17 - 12) / 2 = 2 by integer division; this one has x = 100
    // - 15 = 85 and y = (30 - 12) / 2 = 9.
    QTest::newRow("box right") << int(GradientCheckBox::chalRight) << QSize(100, 30) << QPoint(85, 9);
}

void tst_GradientCheckBox::tickAndBox()
{
    QFETCH(int, alignment);
    QFETCH(QSize, size);
    QFETCH(QPoint, box);
    GradientCheckBox check;
    check.resize(size);
    check.setColor(Qt::white);
    check.setAlignment(static_cast<GradientCheckBox::Alignment>(alignment));
    QCOMPARE(check.boxRect(), QRect(box, QSize(12, 12)));
    GradientCheckBoxFace face = check.faceChecked();
    face.checkColor = Qt::red;
    face.gradientBegin = Qt::white;
    face.gradientEnd = Qt::green;
    check.setFaceChecked(face);
    check.setChecked(true);
    const QImage image = check.grab().toImage();
    // At x + 9 the tick line is at y + 9 - 3 * 10 / 7, about y + 4.7, so this pixel lies on the
    // stroke. Widget coordinates serve as image coordinates, which presumes a device pixel ratio
    // of 1.
    const QRgb onTick = image.pixel(box + QPoint(9, 4));
    QVERIFY(qRed(onTick) > 200 && qGreen(onTick) < 100);
    // The middle of the box is the end colour, its top edge near the begin colour.
    const QRgb middle = image.pixel(box + QPoint(2, 6));
    // The fill runs from white to green, so the red channel shows how far down it is: near 255 at
    // the top, near 0 at the end colour. Column 2 is left of the tick, which starts at column 6.
    QVERIFY2(qRed(middle) < 40 && qGreen(middle) > 220, qPrintable(QColor(middle).name()));
    QVERIFY(qRed(image.pixel(box + QPoint(2, 1))) > 180);
    // Outside the box: the control's colour.
    QCOMPARE(image.pixel(box - QPoint(2, 0)), qRgb(255, 255, 255));
    // The same pixel is sampled again, now without the tick.
    check.setChecked(false);
    const QRgb cleared = check.grab().toImage().pixel(box + QPoint(9, 4));
    QVERIFY(!(qRed(cleared) > 200 && qGreen(cleared) < 100));
}

void tst_GradientCheckBox::faceByState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << true << false << false << QColor(Qt::blue);
    QTest::newRow("checked") << true << false << true << QColor(Qt::green);
    QTest::newRow("focused beats checked") << true << true << true << QColor(Qt::yellow);
    // Qt gives no keyboard focus to a disabled widget, so this row combines disabled with checked
    // instead of with focused.
    QTest::newRow("disabled beats all") << false << false << true << QColor(Qt::gray);
}

void tst_GradientCheckBox::faceByState()
{
    QFETCH(bool, enabled);
    QFETCH(bool, focused);
    QFETCH(bool, checked);
    QFETCH(QColor, expected);
    QWidget window;
    auto* check = new GradientCheckBox(&window);
    // Equal begin and end colours make a flat fill, so the sampled pixel can be compared exactly,
    // wherever it lies in the gradient.
    const auto face = [](QColor colour) {
        GradientCheckBoxFace f;
        f.gradientBegin = colour;
        f.gradientEnd = colour;
        return f;
    };
    check->setFaceNormal(face(Qt::blue));
    check->setFaceChecked(face(Qt::green));
    check->setFaceFocused(face(Qt::yellow));
    check->setFaceDisabled(face(Qt::gray));
    check->setChecked(checked);
    check->setEnabled(enabled);
    check->move(40, 40);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The control sits at (40, 40), so this keeps the pointer off it and hovering cannot influence
    // which face is painted.
    QTest::mouseMove(&window, QPoint(5, 5));
    QVERIFY(!check->underMouse());
    // The else branch takes the focus away explicitly, since activating a window can hand it to a
    // child.
    if (focused)
        check->setFocus();
    else
        window.setFocus();
    QCOMPARE(check->hasFocus(), focused);
    const QImage image = check->grab().toImage();
    // An offset of (2, 2) is inside the border and left of the tick, so the pixel shows the fill
    // even when the box is checked.
    QCOMPARE(QColor(image.pixel(check->boxRect().topLeft() + QPoint(2, 2))), expected);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition, as done below.
LUMORA_GUI_TEST_MAIN(tst_GradientCheckBox)
#include "tst_GradientCheckBox.moc"
