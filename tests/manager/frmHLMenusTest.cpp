// The manager's menus and launchers through the real window: SET and OPTIONS open their menus on
// hover below their pictures and the panels close them; the Options submenu opens on hover and
// sticks out of the strip; rows light up under the pointer; the shortcut switch, the viewer, the
// keep-on-top switch, the printer dialog, About (from the menu and the popup), help, search and the
// desktop's programs named by settings; the new-job and imitation pictures move or close the
// menus. Launched programs are started as one path, never through a command interpreter.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/EventWaits.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/StandInWindows.h"
#include "tests/manager/ManagerWindowFixture.h"

using manager::frmHL;

namespace {

namespace fs = std::filesystem;

class Menus : public mgrtest::ManagerWindow {
protected:
    // The region's points as (x, y) pairs.
    std::vector<std::pair<int, int>> Outline() const {
        std::vector<std::pair<int, int>> points;
        for (const auto& p : form->WindowRegion().Points) points.emplace_back(p.x, p.y);
        return points;
    }
    bool OutlineReaches(int x) const {
        const auto points = Outline();
        return std::any_of(points.begin(), points.end(), [x](const auto& p) { return p.first == x; });
    }
    std::vector<vb::Label*> Rows() {
        const dialogs::DropDownMenu& menu = form->Menus.Menu;
        return {&menu.lblM1, &menu.lblM2, &menu.lblM3, &menu.lblM4, &form->Menus.lblM5, &form->Menus.lblM6,
                &menu.lblMM1, &menu.lblMM2, &form->Menus.lblMM3};
    }
    std::vector<std::string> Lit() {
        std::vector<std::string> lit;
        for (vb::Label* row : Rows()) {
            if (row->ForeColor() == 255) lit.push_back(row->Caption());
        }
        return lit;
    }

};

// Each menu opens when the pointer comes over its picture: its rows in a frame of three rows
// below the picture, the strip behind them, the picture giving way to its label, and the window's
// outline (the settings frame lies inside the strip and notches it; the options frame does not).
TEST_F(Menus, EachPictureOpensItsMenuOnHover) {
    struct Case {
        void (frmHL::*hover)(int, int, float, float);
        const char* state;
        double top, strip;
        std::vector<std::string> rows;
        bool submenuMark;  // the mark of the first row's submenu
        vb::Image& (*picture)(frmHL&);  // hidden while its menu is open
        std::function<std::vector<const vb::Control*>(frmHL&)> shown;
        std::vector<std::pair<int, int>> outline;
    };
    const std::vector<std::pair<int, int>> base = {{1, 0}, {1, 513}, {176, 513}, {176, 0}};
    const Case cases[] = {
        {&frmHL::ImgSet_MouseMove, "S", 34, 1170,
         {" Sound system settings ", " Printer options ", " Directx settings"}, false,
         [](frmHL& f) -> vb::Image& { return f.TopPane.ImgSet; },
         [](frmHL& f) { return std::vector<const vb::Control*>{&f.BottomPane.ImgOptions, &f.TopPane.ImgExit}; },
         {{1, 0}, {1, 513}, {176, 513}, {176, 94}, {175, 94}, {175, 34}, {176, 34}, {176, 0}}},
        {&frmHL::ImgOptions_MouseMove, "O", 425, 900, {" Shortcut's keys", " Show manager on top", " About"}, true,
         [](frmHL& f) -> vb::Image& { return f.BottomPane.ImgOptions; },
         [](frmHL& f) {
             return std::vector<const vb::Control*>{&f.BottomPane.LblOption(0), &f.BottomPane.LblOption(1),
                                                    &f.TopPane.ImgSet};
         },
         base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh window for each.
        form = std::make_unique<frmHL>();
        form->Show();
        EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
        EXPECT_EQ(form->Menus.Menu.MenuState, "");
        ((*form).*c.hover)(0, 0, 1, 1);
        EXPECT_EQ(form->Menus.Menu.MenuState, c.state);
        EXPECT_TRUE(form->Menus.Menu.FraM1.Visible());
        EXPECT_EQ(form->Menus.Menu.FraM1.Left(), 12);
        EXPECT_EQ(form->Menus.Menu.FraM1.Top(), c.top);
        EXPECT_EQ(form->Menus.Menu.FraM1.Height(), 60);
        EXPECT_EQ(form->Menus.Menu.ImgFra.Height(), c.strip);
        const dialogs::DropDownMenu& menu = form->Menus.Menu;
        EXPECT_EQ(std::vector<std::string>({menu.lblM1.Caption(), menu.lblM2.Caption(), menu.lblM3.Caption()}),
                  c.rows);
        EXPECT_EQ(form->Menus.Menu.LblDirect(3).Visible(), c.submenuMark);
        EXPECT_FALSE(c.picture(*form).Visible());
        const std::vector<const vb::Control*> shown = c.shown(*form);
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(shown[i]->Visible()) << i;
        EXPECT_EQ(Outline(), c.outline);
        // Only the first three rows lie inside the frame.
        EXPECT_LE(menu.lblM3.Top() + menu.lblM3.Height(), menu.FraM1.Height() * 15);
        EXPECT_GE(form->Menus.Menu.lblM4.Top(), form->Menus.Menu.FraM1.Height() * 15);
    }
}

// The panels close the settings menu; hovering opens it again only after the other menu.
TEST_F(Menus, ThePanelsCloseTheSettingsMenu) {
    form->ImgSet_MouseMove(0, 0, 1, 1);
    form->ImgTop_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
    EXPECT_TRUE(form->TopPane.ImgSet.Visible());
    EXPECT_TRUE(form->Menus.ImgView.Visible());
    EXPECT_EQ(form->Menus.Menu.MenuState, "S");
    EXPECT_EQ(Outline().size(), 4u);
    form->ImgSet_MouseMove(0, 0, 1, 1);  // the menu opened last: hovering does not open it again
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
    form->ImgSet_MouseDown(1, 0, 1, 1);  // a click does
    EXPECT_TRUE(form->Menus.Menu.FraM1.Visible());
    form->ImgBotm_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
    form->ImgOptions_MouseMove(0, 0, 1, 1);  // the other menu first ...
    form->ImgSet_MouseMove(0, 0, 1, 1);      // ... and hovering opens it again
    EXPECT_EQ(form->Menus.Menu.MenuState, "S");
    EXPECT_EQ(form->Menus.Menu.FraM1.Top(), 34);
}

TEST_F(Menus, ALabelClickClosesTheOptionsMenu) {
    form->ImgOptions_MouseMove(0, 0, 1, 1);
    // The click that ends the pointer's way onto the picture keeps the menu open; the next click on
    // "OPTIONS" closes it; the labels stay behind the picture.
    form->LblOption_Click(1);
    EXPECT_TRUE(form->Menus.Menu.FraM1.Visible());
    form->LblOption_Click(1);
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
    EXPECT_TRUE(form->BottomPane.ImgOptions.Visible());
    EXPECT_TRUE(form->BottomPane.LblOption(0).Visible());
    form->ImgSet_MouseDown(1, 0, 1, 1);
    form->LblSet_Click();
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
}

TEST_F(Menus, SubmenuOpensOnHoverAndSticksOutOfTheStrip) {
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM1_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(form->Menus.Menu.FraM2.Visible());
    EXPECT_EQ(form->Menus.Menu.SubMenuState, "OO");
    EXPECT_EQ(form->Menus.Menu.FraM2.Left(), 175);
    EXPECT_EQ(form->Menus.Menu.FraM2.Top(), 440);
    EXPECT_EQ(form->Menus.Menu.FraM2.Height(), 40);
    EXPECT_EQ(form->Menus.Menu.LblDirect(3).Left(), 2100);
    EXPECT_EQ(form->Menus.Menu.lblMM1.Caption(), "   Activate");
    EXPECT_EQ(form->Menus.Menu.lblMM2.Caption(), "   Activate wizard");
    EXPECT_TRUE(OutlineReaches(175 + 162));
    EXPECT_EQ(Lit(), std::vector<std::string>{" Shortcut's keys"});
    // Only two rows fit the submenu.
    EXPECT_LE(form->Menus.Menu.lblMM2.Top() + form->Menus.Menu.lblMM2.Height(), 40 * 15);
    EXPECT_GT(form->Menus.lblMM3.Top() + form->Menus.lblMM3.Height(), 40 * 15);

    form->lblM2_MouseMove(0, 0, 1, 1);  // the second row closes it and restores the base outline
    EXPECT_FALSE(form->Menus.Menu.FraM2.Visible());
    EXPECT_EQ(form->Menus.Menu.LblDirect(3).Left(), 2040);
    EXPECT_EQ(Outline().size(), 4u);
    EXPECT_EQ(Lit(), std::vector<std::string>{" Show manager on top"});

    form->LblDirect_MouseMove(3, 0, 0, 1, 1);  // the marker stands for the first row
    EXPECT_TRUE(form->Menus.Menu.FraM2.Visible());
    form->lblM3_MouseMove(0, 0, 1, 1);  // "About": the submenu stays but lies outside the outline
    EXPECT_TRUE(form->Menus.Menu.FraM2.Visible());
    EXPECT_FALSE(OutlineReaches(175 + 162));
    EXPECT_EQ(Lit(), std::vector<std::string>{" About"});
}

TEST_F(Menus, RowsLightUpOneAtATimeAndTheClosingSlideResetsThem) {
    form->ImgSet_MouseDown(1, 0, 1, 1);
    form->lblM1_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(Lit(), std::vector<std::string>{" Sound system settings "});
    EXPECT_EQ(form->Menus.Menu.LblDirect(3).ForeColor(), 255u);
    form->lblM3_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(Lit(), std::vector<std::string>{" Directx settings"});
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    form->lblMM2_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(Lit(), std::vector<std::string>{"   Activate wizard"});
    form->lblMM1_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(Lit(), std::vector<std::string>{"   Activate"});
    form->SlidePanelsOut(0);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(Menus, ShortcutSwitchAndItsCaptionFollowTheKeysSwitch) {
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    form->lblMM1_Click();
    EXPECT_EQ(form->Menus.ShortKeysActive, -1);
    EXPECT_EQ(form->Menus.Menu.lblMM1.Caption(), "   Inactivate");
    EXPECT_TRUE(form->Menus.Menu.FraM2.Visible());
    form->RunManagerShortcut(14);  // the table's switch
    EXPECT_EQ(form->Menus.ShortKeysActive, 0);
    EXPECT_EQ(form->Menus.Menu.lblMM1.Caption(), "   Inactivate");  // until the next opening
    form->lblM2_MouseMove(0, 0, 1, 1);
    form->lblM1_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(form->Menus.Menu.lblMM1.Caption(), "   Activate");
}

TEST_F(Menus, TheViewerShowsTheManagersTableWithoutWaiting) {
    ASSERT_TRUE(dialogs::LoadShortKeyTable(std::string(SHORTKEYS_FOLDER) + "/shortkeysmanager.arr"));
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    form->lblMM2_Click();
    dialogs::FrmWizard& wizard = form->Menus.Wizard();
    EXPECT_TRUE(wizard.Visible());
    EXPECT_FALSE(wizard.IsModal());
    EXPECT_EQ(wizard.LstCategories.ListCount(), 4);
    EXPECT_EQ(wizard.LstFunctions.ListCount(), 10);  // columns 1 to 10
    wizard.ImgClose_Click();
    EXPECT_FALSE(wizard.Visible());
    form->lblMM2_Click();  // opens again
    EXPECT_TRUE(wizard.Visible());
}

TEST_F(Menus, ShowOnTopTwiceLeavesTheNormalOrder) {
    const auto onTop = [this] { return form->Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM2_Click();
    EXPECT_TRUE(form->Menus.OnTop);
    EXPECT_TRUE(onTop());
    form->lblM2_Click();
    EXPECT_FALSE(form->Menus.OnTop);
    EXPECT_FALSE(onTop());
}

TEST_F(Menus, PrinterDialogCancelChangesNothingAndSaysNothing) {
    RecordingMsgBox boxes;
    std::vector<vb::DialogRequest> asked;
    vb::SetDialogHandler([&](const vb::DialogRequest& r) {
        asked.push_back(r);
        return vb::DialogAnswer{true, ""};
    });
    form->ImgSet_MouseDown(1, 0, 1, 1);
    form->lblM2_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, vb::DialogKind::Printer);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(form->Menus.Menu.FraM1.Visible());
    EXPECT_EQ(form->Menus.Menu.MenuState, "S");
}

TEST_F(Menus, LaunchersStartTheirProgramsAndTheDesktopsByTheirSettings) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string file, directory;
        int show;
    };
    const Case cases[] = {
        {"sound settings", [&] { form->ImgSet_MouseDown(1, 0, 1, 1); form->lblM1_Click(); }, "pavucontrol", "/", 1},
        {"diagnostics", [&] { form->ImgSet_MouseDown(1, 0, 1, 1); form->lblM3_Click(); }, "hardinfo", "", 8},
        {"file search", [&] { form->ImgSearch_MouseDown(1, 0, 1, 1); }, "catfish", "", 0},
        {"help", [&] { form->ImgHelp_MouseDown(1, 0, 1, 1); form->ImgHelp_MouseUp(1, 0, 1, 1); },
         "Tonewright_Help.exe", vb::App::Path(), 8},
        {"help by its shortcut", [&] { form->RunManagerShortcut(11); }, "Tonewright_Help.exe", vb::App::Path(), 8},
        {"search by its shortcut", [&] { form->RunManagerShortcut(15); }, "catfish", "", 0},
    };
    for (const Case& c : cases) {
        launches.clear();
        c.run();
        ASSERT_EQ(launches.size(), 1u) << c.name;
        EXPECT_EQ(launches[0].File, c.file) << c.name;
        EXPECT_EQ(launches[0].Directory, c.directory) << c.name;
        EXPECT_EQ(launches[0].ShowCmd, c.show) << c.name;
        EXPECT_EQ(launches[0].Parameters, "") << c.name;
        EXPECT_NE(launches[0].Target, vb::ShellTarget::Unsupported) << c.name;
    }
    EXPECT_EQ(form->Menus.Menu.SubMenuState, "SS");  // the sound settings ran
    EXPECT_TRUE(form->BottomPane.ImgHelp.Visible());

    // The programs are settings of their own.
    vb::SaveSetting("Talmor", "Programs", "FileSearch", "/opt/tools/find-files");
    vb::SaveSetting("Talmor", "Programs", "SoundSettings", "gnome-control-center");
    launches.clear();
    form->ImgSearch_MouseDown(1, 0, 1, 1);
    form->ImgSet_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].File, "/opt/tools/find-files");
    EXPECT_EQ(launches[1].File, "gnome-control-center");
    // An empty setting starts nothing.
    vb::SaveSetting("Talmor", "Programs", "Diagnostics", "");
    launches.clear();
    form->lblM3_Click();
    EXPECT_TRUE(launches.empty());
}

TEST_F(Menus, AProgramNamedBySettingsStartsAsOnePathWithoutAShell) {
    vb::SetShellHandler({});  // really start it
    const fs::path folder = TestFolder() / "tools; touch injected";
    fs::create_directories(folder);
    const fs::path marker = TestFolder() / "search-started.txt";
    fs::remove(marker);
    fs::remove(fs::current_path() / "injected");
    const fs::path program = folder / "file search $(id)";
    std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
    ::chmod(program.c_str(), 0755);
    vb::SaveSetting("Talmor", "Programs", "FileSearch", program.string());
    form->ImgSearch_MouseDown(1, 0, 1, 1);
    ASSERT_TRUE(eventwait::WaitFor([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    std::ifstream in(marker);
    std::string arguments;
    std::getline(in, arguments);
    EXPECT_EQ(arguments, "0");
    EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
}

TEST_F(Menus, AboutFromTheMenuAndFromThePanelsPopup) {
    form->Move(1500, 900);
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM3_Click();
    dialogs::FrmAbout& about = form->Menus.AboutBox();
    EXPECT_TRUE(about.Visible());
    EXPECT_FALSE(about.IsModal());
    EXPECT_DOUBLE_EQ(about.Left(), form->Left());
    EXPECT_NEAR(about.Top(), form->Height() / 3, 15);
    about.Command1_Click();
    EXPECT_FALSE(about.Visible());

    std::vector<std::string> offered;
    vb::SetPopupMenuHook([&](const vb::Menu& menu) {
        for (const auto& item : menu.Items) offered.push_back(item.Caption);
        return 0;
    });
    for (auto press : {&frmHL::ImgTop_MouseDown, &frmHL::Image13_MouseDown, &frmHL::ImgMidle_MouseDown,
                       &frmHL::ImgBotm_MouseDown}) {
        offered.clear();
        about.Command1_Click();
        ((*form).*press)(2, 0, 1, 1);
        EXPECT_EQ(offered, std::vector<std::string>{"About"});
        EXPECT_TRUE(about.Visible());
        EXPECT_FALSE(form->MoveRequested());  // the right button does not drag
    }
}

TEST_F(Menus, NewJobPictureMovesTheMenusOutAndImitationListClosesThem) {
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    vb::SetDialogHandler([](const vb::DialogRequest&) { return vb::DialogAnswer{true, ""}; });  // Cancel the name
    form->ImgTras_MouseDown(1, 0, 1, 1);
    for (vb::Frame* frame : {&form->Menus.Menu.FraM1, &form->Menus.Menu.FraM2}) {
        EXPECT_EQ(frame->Left(), 9000);
        EXPECT_EQ(frame->Top(), 0);
    }
    form->ImgSet_MouseDown(1, 0, 1, 1);  // opening puts it back below its picture
    EXPECT_EQ(form->Menus.Menu.FraM1.Left(), 12);
    EXPECT_EQ(form->Menus.Menu.FraM1.Top(), 34);
    form->ImgShImtJob_MouseDown(1, 0, 1, 1);
    EXPECT_FALSE(form->Menus.Menu.FraM1.Visible());
    EXPECT_FALSE(form->Menus.Menu.FraM2.Visible());
    EXPECT_EQ(Outline().size(), 4u);
}

TEST_F(Menus, OpeningAMenuUnpinsTheStatusPanel) {
    form->StatusPane.StatusPanelOut = true;
    form->ImgSet_MouseDown(1, 0, 1, 1);
    EXPECT_FALSE(form->StatusPane.StatusPanelOut);
    form->StatusPane.StatusPanelOut = true;
    form->ImgOptions_MouseDown(1, 0, 1, 1);
    EXPECT_FALSE(form->StatusPane.StatusPanelOut);
}

// Through the window's own mouse events: the pointer over SET opens the menu, a press on a row
// runs it.
TEST_F(Menus, ThePointerOpensAndChoosesThroughTheWindow) {
    QCoreApplication::processEvents();
    QWidget* window = form->Window();
    const auto at = [window](const vb::Control& c) { return c.Widget()->mapTo(window, QPoint(5, 5)); };
    QTest::mouseMove(window, at(form->TopPane.ImgSet));
    QCoreApplication::processEvents();
    if (!form->Menus.Menu.FraM1.Visible()) {
        // Some platforms deliver no move without a button: the press opens it as well.
        QTest::mouseClick(form->TopPane.ImgSet.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    ASSERT_TRUE(form->Menus.Menu.FraM1.Visible());
    launches.clear();
    QTest::mouseClick(form->Menus.Menu.lblM1.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].File, "pavucontrol");
}

}  // namespace
