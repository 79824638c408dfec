// A control that hides itself when pressed (an exit picture, a close picture) still gets the release
// of that press through the real window, and is hidden afterwards; its Click does not run.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/QtTestApp.h"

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

}  // namespace
