// The manager's menus as a user's mouse drives them: the pointer comes onto SET or OPTIONS and
// clicks at once, also right after the other menu has closed; the menu opens and stays open, its
// rows lie inside the window's shape and a click on one runs it; a click on the label in the open
// menu's place closes it.
// HELP starts the help program. A job opened by "New Job" under a name of several words shows on
// its own row of the job list, and the list's horizontal bar brings the end of the name into view.
// Only what the user can see can be clicked (tests/support/UserInput.h).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "tests/manager/ManagerWindowFixture.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/MenuInput.h"
#include "tests/support/StandInWindows.h"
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

class MouseOnJobList : public MouseOnManager {
protected:
    // "New Job" clicked and the name given in the box; the editor that starts is a stand-in.
    void OpenByMouse(const std::string& name) {
        vb::SetDialogHandler([name](const vb::DialogRequest&) { return vb::DialogAnswer{false, name}; });
        vb::SetShellHandler([this, name](const vb::ShellRequest&) {
            editors.push_back(std::make_unique<jobtest::StandInEditor>(name, "Show"));
            return vb::kShellSuccess;
        });
        ASSERT_TRUE(Click(form->BottomPane.ImgTras));
    }
    // How often the job's editor was brought to the front.
    long Raised(size_t editor) const {
        const auto& log = editors[editor]->log;
        return std::count(log.begin(), log.end(), "front");
    }

    std::vector<std::unique_ptr<jobtest::StandInEditor>> editors;
};

// A name of several words is one line on the first row, as wide as the name; the row below shows
// nothing of it and a click there raises no editor. The bar's right arrow moves the name left until
// its end is in view.
TEST_F(MouseOnJobList, ANameOfSeveralWordsStaysOnItsRowAndTheBarShowsItsEnd) {
    const std::string name = "Beta job with a rather long name";
    OpenByMouse(name);
    ASSERT_EQ(editors.size(), 1u);
    // The list is offered once the job watch has seen the job.
    ASSERT_TRUE(jobtest::WaitUntil([&] { return form->TopPane.ImgMusic.Enabled(); }));
    ASSERT_TRUE(Click(form->TopPane.ImgMusic));
    const manager::ListPanel& list = form->ListPane;
    ASSERT_EQ(list.LblJob.Count(), 1);
    const vb::Label& label = list.LblJob(0);
    ASSERT_EQ(label.Caption(), name);
    const QWidget* shown = label.Widget();
    const QFontMetrics metrics(shown->font());
    EXPECT_LT(shown->height(), 2 * metrics.height()) << "more than one line";
    EXPECT_GE(shown->width(), metrics.horizontalAdvance(QString::fromStdString(name)));
    const QRect secondRow = list.ImgJob(1).Widget()->geometry();
    EXPECT_FALSE(shown->geometry().intersects(secondRow));
    EXPECT_TRUE(Reachable(list.ImgJob(1)));
    // A click on the second row, where the user sees no job, raises nothing.
    const long raised = Raised(0);
    QWindow* window = form->Window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, userinput::PlaceOf(list.ImgJob(1)));
    EXPECT_EQ(Raised(0), raised);
    ASSERT_TRUE(Click(label, {10, shown->height() / 2}));  // its start: the rest runs beyond the view
    EXPECT_GT(Raised(0), raised);

    // The bar's range follows the name's width; its right arrow moves the name until its end shows.
    EXPECT_EQ(list.HScrJob.Max(), std::lround(label.Width() - 1200));
    const vb::HScrollBar& bar = list.HScrJob;
    const QPoint arrow{bar.Widget()->width() - 3, bar.Widget()->height() / 2};
    const int view = list.FramJobs.Widget()->width();
    for (int i = 0; i < 200 && shown->geometry().right() >= view; ++i) ASSERT_TRUE(Click(bar, arrow));
    EXPECT_LT(shown->geometry().right(), view) << "the end of the name is out of view";
    EXPECT_LT(shown->x(), 0);
    EXPECT_EQ(shown->y(), 0) << "the name left its row";
    EXPECT_GT(bar.Value(), 0);
}

}  // namespace
