// The shared drop-down menu on its own: opening applies a menu's table (captions, enabled states,
// markers, opening step), a row's command and hover step are those of the menu the state names (also
// after the frames closed), submenus likewise by their own state, and a row lights up alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DropDownMenu.h"
#include "platform/forms/Form.h"
#include "tests/support/QtTestApp.h"

namespace {

using dialogs::DropDownMenu;
using dialogs::MenuRow;
using dialogs::RowOpens;

class Menu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
    void SetUp() override {
        const dialogs::MenuFrameLook frame{0, 0, 2460, 1218, 2460, 1218, 164, 81};
        const std::vector<dialogs::MenuRowPlace> rows = {
            {60, 45, 2340, 270}, {60, 330, 2340, 270}, {60, 615, 2340, 270}, {60, 900, 2340, 270}};
        menu.Design({frame, frame, rows, {{45, 60, 1920, 270}, {45, 315, 1920, 270}}, 255}, {});
        menu.SetMenus({{"A",
                        {MenuRow{" one", RowOpens::Enabled, [this] { ran.push_back("A1"); },
                                 [this] { ran.push_back("hover A1"); }},
                         MenuRow{" two", RowOpens::Disabled, [this] { ran.push_back("A2"); }}},
                        {0},
                        [this] { ran.push_back("opening A"); }},
                       {"B",
                        {MenuRow{" three", RowOpens::Enabled, [this] { ran.push_back("B1"); }},
                         MenuRow{nullptr, RowOpens::AsItWas}},
                        {3}}},
                      {{"S", {MenuRow{" sub", RowOpens::Enabled, [this] { ran.push_back("S1"); }}}}});
    }

    vb::Form window;
    DropDownMenu menu{window, 4, 2};
    std::vector<std::string> ran;
};

TEST_F(Menu, OpeningAppliesTheTableOfTheMenu) {
    menu.Open("A");
    EXPECT_EQ(ran, std::vector<std::string>{"opening A"});
    EXPECT_EQ(menu.MenuState, "A");
    EXPECT_TRUE(menu.FraM1.Visible());
    EXPECT_EQ(menu.lblM1.Caption(), " one");
    EXPECT_FALSE(menu.lblM2.Enabled());
    EXPECT_TRUE(menu.LblDirect(0).Visible());
    EXPECT_FALSE(menu.LblDirect(3).Visible());

    // B keeps row 2's enabled state and takes its caption only where it gives one.
    menu.Open("B");
    EXPECT_EQ(menu.lblM1.Caption(), " three");
    EXPECT_EQ(menu.lblM2.Caption(), " two");
    EXPECT_FALSE(menu.lblM2.Enabled());
    EXPECT_FALSE(menu.LblDirect(0).Visible());
    EXPECT_TRUE(menu.LblDirect(3).Visible());
}

TEST_F(Menu, ARowRunsTheCommandOfTheMenuTheStateNames) {
    menu.Open("A");
    menu.HoverRow(0);
    menu.RunRow(0);
    menu.HideFrames();
    menu.RunRow(1);  // the state outlives the frames
    menu.MenuState = "E";
    menu.RunRow(0);  // no menu of that letter: nothing
    menu.RunRow(5);  // beyond the rows: nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"opening A", "hover A1", "A1", "A2"}));
    EXPECT_FALSE(menu.FraM1.Visible());
}

TEST_F(Menu, ASubmenuRunsByItsOwnState) {
    menu.Open("A");
    menu.OpenSubmenu("S");
    EXPECT_TRUE(menu.FraM2.Visible());
    EXPECT_EQ(menu.lblMM1.Caption(), " sub");
    menu.RunSubRow(0);
    menu.Open("B");  // opening a menu hides the submenu and keeps its state
    EXPECT_FALSE(menu.FraM2.Visible());
    menu.RunSubRow(0);
    menu.SubMenuState = "X";
    menu.RunSubRow(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"opening A", "S1", "S1"}));
}

TEST_F(Menu, OneRowLightsUpAtATime) {
    menu.LightUp(menu.lblM2);
    menu.LightUp(menu.lblMM1);
    EXPECT_EQ(menu.lblM2.ForeColor(), DropDownMenu::kRowText);
    EXPECT_EQ(menu.lblMM1.ForeColor(), DropDownMenu::kRowLit);
    menu.ResetColors();
    EXPECT_EQ(menu.lblMM1.ForeColor(), DropDownMenu::kRowText);
}

TEST_F(Menu, TheOpenedUnderPointerNoteIsTakenOnce) {
    menu.NoteOpenedUnderPointer(true);
    EXPECT_TRUE(menu.KeepOpenedUnderPointer());
    EXPECT_FALSE(menu.KeepOpenedUnderPointer());
}

}  // namespace
