// The manager's menus as a user's mouse drives them: the pointer comes onto SET or OPTIONS and
// clicks at once, also right after the other menu has closed; the menu opens and stays open, its
// rows lie inside the window's shape and a click on one runs it; a click on the label in the open
// menu's place closes it.
// HELP starts the help program. Only what the user can see can be clicked (tests/support/UserInput.h).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "tests/manager/ManagerWindowFixture.h"
#include "tests/support/MenuInput.h"
#include "tests/support/UserInput.h"

namespace {

using userinput::Click;
using userinput::MoveTo;
using userinput::Reachable;

class MouseOnManager : public mgrtest::ManagerWindow {
protected:
    void SetUp() override {
        ManagerWindow::SetUp();
        QCoreApplication::processEvents();
        // The pointer starts on the title, away from every menu picture.
        ASSERT_TRUE(MoveTo(form->TopPane.LblTitle));
    }

    using Head = userinput::MenuHead;
    std::vector<Head> Heads() {
        return {{"SET", form->TopPane.ImgSet, "S", " Sound system settings "},
                {"OPTIONS", form->BottomPane.ImgOptions, "O", " Shortcut's keys"}};
    }
    // The drop-down menu shows the rows of `head`, each where the user can reach it.
    testing::AssertionResult MenuShown(const Head& head) {
        const dialogs::DropDownMenu& menu = form->Menus.Menu;
        return userinput::MenuShown(menu, head, {&menu.lblM1, &menu.lblM2, &menu.lblM3});
    }
    // The pointer leaves a menu over the panel's background, which closes it.
    void CloseByLeaving() {
        ASSERT_TRUE(MoveTo(form->TopPane.ImgTop, {5, 5}));
        ASSERT_FALSE(form->Menus.Menu.FraM1.Visible());
    }
};

TEST_F(MouseOnManager, AClickOnEachMenuPictureOpensItsMenu) {
    for (const Head& head : Heads()) {
        ASSERT_TRUE(Click(head.picture)) << head.name;
        EXPECT_TRUE(MenuShown(head)) << head.name;
        // Its label does not stand over the picture once the menu has closed.
        CloseByLeaving();
        EXPECT_TRUE(Reachable(head.picture)) << head.name;
    }
}

TEST_F(MouseOnManager, AQuickClickRightAfterTheOtherMenuClosedOpensTheMenu) {
    const auto heads = Heads();
    for (size_t i = 0; i < 4; ++i) {
        const Head& head = heads[i % 2];
        ASSERT_TRUE(Click(head.picture)) << head.name << " " << i;
        EXPECT_TRUE(MenuShown(head)) << head.name << " " << i;
        CloseByLeaving();
    }
}

TEST_F(MouseOnManager, AClickOnTheOpenMenusLabelClosesItAndTheNextClickOpensIt) {
    for (const Head& head : Heads()) {
        ASSERT_TRUE(Click(head.picture)) << head.name;
        ASSERT_TRUE(MenuShown(head)) << head.name;
        const bool set = head.picture.Widget() == form->TopPane.ImgSet.Widget();
        vb::Label& label = set ? form->TopPane.LblSet : form->BottomPane.LblOption(1);
        ASSERT_TRUE(Click(label)) << head.name;  // it stands in the picture's place
        EXPECT_FALSE(form->Menus.Menu.FraM1.Visible()) << head.name;
        ASSERT_TRUE(Click(head.picture)) << head.name;
        EXPECT_TRUE(MenuShown(head)) << head.name;
        CloseByLeaving();
    }
}

TEST_F(MouseOnManager, ARowOfEachMenuRunsByAClick) {
    // Settings: the printer dialog (cancelled).
    std::vector<vb::DialogKind> asked;
    vb::SetDialogHandler([&](const vb::DialogRequest& r) {
        asked.push_back(r.Kind);
        return vb::DialogAnswer{true, {}};
    });
    ASSERT_TRUE(Click(form->TopPane.ImgSet));
    ASSERT_TRUE(Click(form->Menus.Menu.lblM2));
    EXPECT_EQ(asked, std::vector<vb::DialogKind>{vb::DialogKind::Printer});
    CloseByLeaving();

    // Options: About opens the about box, the submenu's second row the shortcut-key viewer.
    ASSERT_TRUE(Click(form->BottomPane.ImgOptions));
    ASSERT_TRUE(Click(form->Menus.Menu.lblM3));
    EXPECT_TRUE(form->Menus.AboutBox().Visible());
    form->Menus.AboutBox().Hide();
    ASSERT_TRUE(MoveTo(form->Menus.Menu.lblM1));  // the submenu opens beside the first row
    ASSERT_TRUE(form->Menus.Menu.FraM2.Visible());
    ASSERT_TRUE(Click(form->Menus.Menu.lblMM2));
    EXPECT_TRUE(form->Menus.Wizard().Visible());
    form->Menus.Wizard().Hide();
}

TEST_F(MouseOnManager, HelpStartsTheHelpProgram) {
    ASSERT_TRUE(Click(form->BottomPane.ImgHelp));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].File, "Tonewright_Help.exe");
    EXPECT_TRUE(Reachable(form->BottomPane.ImgHelp));
}

}  // namespace
