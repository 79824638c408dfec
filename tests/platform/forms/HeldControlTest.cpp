// A control that hides itself when pressed (an exit picture, a close picture) still gets the release
// of that press through the real window, and is hidden afterwards; its Click does not run; shown
// again by that release, it is drawn again. An element of a control array unloaded by its own press
// (a list rebuilt when a row is clicked) goes from the window and gets nothing more; it is deleted
// once the press is over. A control whose press opens a modal form, which takes the release, is
// no longer held once the form has closed: hidden, it is hidden for real.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/UserInput.h"

namespace {

TEST(HeldControl, HiddenByItsPressStillGetsTheRelease) {
    TestApp();
    vb::Form form(vb::vbPixels);
    form.SetClientSize(3000, 1500);
    vb::Image picture(form);
    picture.Move(10, 10, 50, 30);
    int ups = 0, clicks = 0;
    picture.MouseDown = [&](int, int, float, float) { picture.SetVisible(false); };
    picture.MouseUp = [&](int, int, float, float) { ++ups; };
    picture.Click = [&] { ++clicks; };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    QWindow* window = form.Window()->windowHandle();
    const QPoint at = picture.Widget()->mapTo(form.Window(), QPoint(20, 15));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_FALSE(picture.Visible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(picture.Widget()->isVisible());
    // Shown again and pressed with nothing hiding it: a plain press, release and click.
    picture.MouseDown = {};
    picture.SetVisible(true);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(clicks, 1);
    form.Unload();
}

// A picture that hides itself while pressed and shows itself again on the release (the help and
// exit pictures) is drawn again, through real presses of any length.
TEST(HeldControl, HiddenByItsPressAndShownByItsReleaseIsDrawnAgain) {
    TestApp();
    vb::Form form(vb::vbPixels);
    form.SetClientSize(3000, 1500);
    form.SetBackColor(vb::RGB(0, 0, 0));
    vb::Label picture(form);
    picture.Move(10, 10, 50, 30);
    picture.SetBackStyle(1);
    picture.SetBackColor(vb::RGB(255, 0, 0));
    int ups = 0;
    picture.MouseDown = [&](int, int, float, float) { picture.SetVisible(false); };
    picture.MouseUp = [&](int, int, float, float) {
        ++ups;
        picture.SetVisible(true);
    };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    QWindow* window = form.Window()->windowHandle();
    const QPoint at = picture.Widget()->mapTo(form.Window(), QPoint(20, 15));
    const auto drawnRed = [&] { return form.Window()->grab().toImage().pixelColor(at) == QColor(255, 0, 0); };
    ASSERT_TRUE(drawnRed());
    for (const int heldMs : {0, 50}) {
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        EXPECT_FALSE(drawnRed()) << "held " << heldMs << " ms";
        QTest::mouseRelease(window, Qt::LeftButton, {}, at, heldMs);
        EXPECT_TRUE(picture.Visible());
        EXPECT_TRUE(drawnRed()) << "held " << heldMs << " ms";
    }
    EXPECT_EQ(ups, 2);
    form.Unload();
}

// The press opens a modal form; the button comes up over that form, which then closes. Hidden
// afterwards, the control is gone from the window, and a click at its place reaches the control
// beneath it.
TEST(HeldControl, PressWhoseReleaseWentToAModalFormHidesForReal) {
    TestApp();
    vb::Form form(vb::vbPixels);
    form.SetClientSize(3000, 1500);
    vb::Label beneath(form);
    beneath.Move(10, 10, 50, 30);
    vb::Image picture(form);
    picture.Move(10, 10, 50, 30);
    int beneathClicks = 0, pictureUps = 0;
    beneath.Click = [&] { ++beneathClicks; };
    vb::Form dialog(vb::vbPixels);
    dialog.SetClientSize(2000, 1000);
    picture.MouseDown = [&](int, int, float, float) { dialog.Show(vb::vbModal); };
    picture.MouseUp = [&](int, int, float, float) { ++pictureUps; };
    const vb::ModalFormHook previous = vb::SetModalFormHook([](vb::Form& f) {
        QTest::mouseRelease(f.Window()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        f.Unload();
    });
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    const QPoint at = userinput::PlaceOf(picture);
    QTest::mousePress(form.Window()->windowHandle(), Qt::LeftButton, {}, at);
    vb::SetModalFormHook(previous);
    EXPECT_EQ(pictureUps, 0);  // the release went to the form

    picture.SetVisible(false);
    EXPECT_FALSE(picture.Widget()->isVisible());
    EXPECT_TRUE(userinput::Click(beneath));
    EXPECT_EQ(beneathClicks, 1);
    form.Unload();
}

TEST(HeldControl, UnloadedByItsOwnPressGoesAfterThePress) {
    TestApp();
    vb::Form form(vb::vbPixels);
    form.SetClientSize(3000, 1500);
    vb::ControlArray<vb::Label> rows(form);
    rows.Add(0).Move(0, 0, 100, 20);
    rows.Load(1).Move(0, 20, 100, 20);
    rows(1).SetVisible(true);
    QPointer<QWidget> pressed = rows(1).Widget();
    std::vector<std::string> log;
    bool aliveInHandler = false;
    rows.MouseDown = [&](int index, int, int, float, float) {
        log.push_back("down " + std::to_string(index));
        rows.Unload(1);  // rebuilt: the pressed row goes and comes again
        aliveInHandler = !pressed.isNull();
        rows.Load(1).Move(0, 20, 100, 20);
        rows(1).SetVisible(true);
    };
    rows.MouseUp = [&](int index, int, int, float, float) { log.push_back("up " + std::to_string(index)); };
    rows.Click = [&](int index) { log.push_back("click " + std::to_string(index)); };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    const QPoint at(50, 30);
    QTest::mouseClick(form.Window()->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(aliveInHandler) << "deleted under its own handler";
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressed.isNull()) << "deleted after the press";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "down 1"), 1);
    // A new press reaches the new row with all its events.
    log.clear();
    rows.MouseDown = [&](int index, int, int, float, float) { log.push_back("down " + std::to_string(index)); };
    QTest::mouseClick(form.Window()->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1", "click 1"}));
    form.Unload();
}

}  // namespace
