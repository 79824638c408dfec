// The editor's menu bar as a user's mouse drives it: the pointer comes onto a head and clicks at
// once, also right after another menu has closed; the menu opens and stays open with its rows
// where the user can reach them, and a click on one row of each menu runs it; a click on the bar in
// the open menu's place closes it. Only what the user can see can be clicked
// (tests/support/UserInput.h).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/MenuInput.h"
#include "tests/support/UserInput.h"

namespace {

using userinput::Click;
using userinput::MoveTo;
using userinput::Reachable;

class MouseOnEditor : public edtest::EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        vb::SetShellHandler([this](const vb::ShellRequest& r) {
            launches.push_back(r);
            return vb::kShellSuccess;
        });
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
        LeaveToBackground();
    }
    void TearDown() override {
        vb::SetShellHandler({});
        EditorWindow::TearDown();
    }

    using Head = userinput::MenuHead;
    std::vector<Head> Heads() {
        return {{"File", form->MenuBar.ImgF, "F", " Import segment"},
                {"Options", form->MenuBar.ImgT, "O", " Shortcut's keys"},
                {"Help", form->MenuBar.ImgH, "H", "   Help pages"},
                {"Manage", form->MenuBar.imgM, "M", "   Delete current job"}};
    }
    testing::AssertionResult MenuShown(const Head& head) {
        return userinput::MenuShown(form->MenuBar.Menu, head, {&form->MenuBar.Menu.lblM1});
    }
    // The pointer goes onto the window's background (below the function bar), which closes the menus.
    void LeaveToBackground() {
        ASSERT_TRUE(MoveTo(form->ImgBack, {8, form->ImgBack.Widget()->height() - 8}));
        ASSERT_FALSE(form->MenuBar.Menu.FraM1.Visible());
    }
    // A click on the bar where a head stands (hidden while its menu is open).
    testing::AssertionResult ClickBarAt(const vb::Image& head) {
        const QPoint centre = head.Widget()->geometry().center() - form->MenuBar.lblMBack.Widget()->geometry().topLeft();
        return Click(form->MenuBar.lblMBack, centre);
    }

    std::vector<vb::ShellRequest> launches;
};

TEST_F(MouseOnEditor, AClickOnEachHeadOpensItsMenuAlsoRightAfterAnotherClosed) {
    for (const Head& head : Heads()) {
        ASSERT_TRUE(Click(head.picture)) << head.name;
        EXPECT_TRUE(MenuShown(head)) << head.name;
        LeaveToBackground();
    }
    // Along the bar: each click opens the next menu while the previous one is still open.
    for (const Head& head : Heads()) {
        ASSERT_TRUE(Click(head.picture)) << head.name;
        EXPECT_TRUE(MenuShown(head)) << head.name;
    }
}

TEST_F(MouseOnEditor, AClickOnTheBarInTheOpenMenusPlaceClosesItAndTheNextClickOpensIt) {
    for (const Head& head : Heads()) {
        ASSERT_TRUE(Click(head.picture)) << head.name;
        ASSERT_TRUE(MenuShown(head)) << head.name;
        ASSERT_TRUE(ClickBarAt(head.picture)) << head.name;
        EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible()) << head.name;
        ASSERT_TRUE(Click(head.picture)) << head.name;
        EXPECT_TRUE(MenuShown(head)) << head.name;
        // A click on the bar away from the head closes it too.
        ASSERT_TRUE(Click(form->MenuBar.lblMBack, {form->MenuBar.lblMBack.Widget()->width() - 8, 8})) << head.name;
        EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible()) << head.name;
        LeaveToBackground();
    }
}

TEST_F(MouseOnEditor, ARowOfEachMenuRunsByAClick) {
    // File: File's location settings opens the submenu beside it.
    ASSERT_TRUE(Click(form->MenuBar.ImgF));
    ASSERT_TRUE(Click(form->MenuBar.Menu.lblM3));
    EXPECT_TRUE(Reachable(form->MenuBar.Menu.lblMM1));
    LeaveToBackground();
    // Options: Show all messages sets every do-not-show key back.
    vb::SaveSetting("Talmor", "DubbingKx", "Msg7", "1");
    ASSERT_TRUE(Click(form->MenuBar.ImgT));
    ASSERT_TRUE(Click(form->MenuBar.Menu.lblM2));
    EXPECT_EQ(vb::GetSetting("Talmor", "DubbingKx", "Msg7", ""), "0");
    LeaveToBackground();
    // Help: Help pages starts the help program.
    ASSERT_TRUE(Click(form->MenuBar.ImgH));
    ASSERT_TRUE(Click(form->MenuBar.Menu.lblM1));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].File, "Tonewright_Help.exe");
    LeaveToBackground();
    // Manage: Delete current job, with no segment, asks nothing and closes the menu.
    ASSERT_TRUE(Click(form->MenuBar.imgM));
    ASSERT_TRUE(Click(form->MenuBar.Menu.lblM1));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
}

}  // namespace
