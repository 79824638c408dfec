// The manager's menus as a user's mouse drives them: the pointer comes onto SET or OPTIONS and
// clicks at once, also right after the other menu has closed; the menu opens and stays open, its
// rows lie inside the window's shape and a click on one runs it; a click on the label in the open
// menu's place closes it.
// HELP starts the help program. A job opened by "New Job" under a name of several words shows on
// its own row of the job list, and the list's horizontal bar brings the end of every name into
// view; a short name that joins a scrolled list, or is left when the long one's job ends, shows
// whole. The status panel of the last job slides back when its editor ends.
// Only what the user can see can be clicked (tests/support/UserInput.h).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/settings/Settings.h"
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
    // The music list chosen by its picture, once the job watch has seen a job and offers it.
    void ChooseMusicList() {
        ASSERT_TRUE(jobtest::WaitUntil([&] { return form->TopPane.ImgMusic.Enabled(); }));
        ASSERT_TRUE(Click(form->TopPane.ImgMusic));
    }
    // The job's editor ends by its exit: it reports "Close", the job watch's ticks take the job out
    // of the list, and its window goes.
    void EndByExit(size_t editor) {
        const std::string h = std::to_string(editors[editor]->h);
        vb::SaveSetting("Talmor", "HLManagerKx", h, h + "\\0\\0\\Close\\0\\0\\0\\MusicJob" + std::to_string(editor));
        const auto left = [&] {
            for (const auto& job : form->Jobs().Jobs()) {
                if (job.Status.Handle == editors[editor]->h) return false;
            }
            return true;
        };
        ASSERT_TRUE(jobtest::WaitUntil(left));
        editors[editor]->Gone();
    }
    // The bar's right arrow clicked until the bar stands at its end.
    void ScrollToEnd() {
        const vb::HScrollBar& bar = form->ListPane.HScrJob;
        ASSERT_GT(bar.Max(), bar.Min()) << "the bar has no range";
        const QPoint arrow{bar.Widget()->width() - 3, bar.Widget()->height() / 2};
        for (int i = 0; i < 200 && bar.Value() < bar.Max(); ++i) ASSERT_TRUE(Click(bar, arrow));
        ASSERT_EQ(bar.Value(), bar.Max());
    }
    // The label of the list's row `row` shows its name whole inside the list's view, where a click
    // reaches it.
    testing::AssertionResult ShowsWhole(int row, const std::string& name) {
        const manager::ListPanel& list = form->ListPane;
        if (row > list.LblJob.UBound()) return testing::AssertionFailure() << "no row " << row;
        const vb::Label& label = list.LblJob(row);
        if (label.Caption() != name) return testing::AssertionFailure() << "row " << row << " shows " << label.Caption();
        const QWidget* shown = label.Widget();
        const int view = list.FramJobs.Widget()->width();
        if (shown->x() < 0 || shown->geometry().right() >= view) {
            return testing::AssertionFailure() << '"' << name << "\" stands from x " << shown->x() << " to "
                                               << shown->geometry().right() << " in a view 0 to " << view - 1;
        }
        return Reachable(label);
    }
    // The list holds the one job `name`, the bar has no range, and the name shows whole at the
    // labels' designed Left.
    testing::AssertionResult ShowsAloneAtItsPlace(const std::string& name) {
        const manager::ListPanel& list = form->ListPane;
        if (list.LblJob.Count() != 1) return testing::AssertionFailure() << list.LblJob.Count() << " labels";
        if (list.HScrJob.Max() != list.HScrJob.Min()) return testing::AssertionFailure() << "the bar kept a range";
        if (list.LblJob(0).Left() != manager::ListPanel::kJobLabelLeft) {
            return testing::AssertionFailure() << '"' << name << "\" stands at Left " << list.LblJob(0).Left();
        }
        return ShowsWhole(0, name);
    }
    // Opens a job with a name wider than the list's view, chooses the music list and moves the
    // horizontal bar to its end.
    void OpenLongNameAndScrollToEnd() {
        OpenByMouse(kLongName);
        ChooseMusicList();
        ScrollToEnd();
        const QWidget* shown = form->ListPane.LblJob(0).Widget();
        ASSERT_LT(shown->geometry().right(), form->ListPane.FramJobs.Widget()->width()) << "its end is out of view";
    }

    static constexpr const char* kLongName = "Beta job with a rather long name";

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

// Names of several widths, the widest first: the bar's range follows the widest, so its right arrow
// brings the end of every name into view, the short one staying whole where it is, and its left
// arrow brings every name back to its start.
TEST_F(MouseOnJobList, TheBarBringsTheEndOfEveryNameIntoView) {
    // Names of W's measured in the list's font: a wide one; a second one, wider than the first less
    // 1200 twips but narrower by more than 500, so that a range set by it would leave the end of
    // the first out of reach; and a short one.
    const QFontMetrics metrics(form->ListPane.LblJob(0).Widget()->font());
    const auto width = [&](int n) { return vb::PixelsToTwips(metrics.horizontalAdvance(QString(n, 'W'))); };
    const auto fewestWiderThan = [&](double twips) {
        int n = 1;
        while (width(n) <= twips) ++n;
        return n;
    };
    const int wide = fewestWiderThan(3000);
    const int middle = fewestWiderThan(width(wide) - 1200);
    const int narrow = fewestWiderThan(width(middle) - 1200);
    ASSERT_LT(width(middle), width(wide) - 500);
    ASSERT_LT(width(narrow), 1200);
    const std::vector<std::string> names = {std::string(wide, 'W'), std::string(middle, 'W'), std::string(narrow, 'W')};
    for (const auto& name : names) OpenByMouse(name);
    ChooseMusicList();
    const manager::ListPanel& list = form->ListPane;
    ASSERT_EQ(list.LblJob.Count(), 3);
    EXPECT_EQ(list.HScrJob.Max(), std::lround(list.LblJob(0).Width() - 1200));

    ScrollToEnd();
    const int view = list.FramJobs.Widget()->width();
    for (int i = 0; i < 2; ++i) {
        const QRect shown = list.LblJob(i).Widget()->geometry();
        EXPECT_LT(shown.right(), view) << "the end of name " << i << " is out of view";
        EXPECT_LT(shown.x(), 0) << i;
    }
    EXPECT_TRUE(ShowsWhole(2, names[2]));

    const vb::HScrollBar& bar = list.HScrJob;
    const QPoint arrow{3, bar.Widget()->height() / 2};
    for (int i = 0; i < 200 && bar.Value() > bar.Min(); ++i) ASSERT_TRUE(Click(bar, arrow));
    ASSERT_EQ(bar.Value(), bar.Min());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.LblJob(i).Left(), manager::ListPanel::kJobLabelLeft) << i;
}

// A name a little wider than the list's view, whose range on the bar (its width less 1200 twips)
// is narrower than the view: the bar has that range all the same, and its right arrow brings the
// end of the name into view. Each name is the only one in the list.
TEST_F(MouseOnJobList, ANameALittleWiderThanTheViewShowsItsEndByTheBar) {
    const QFontMetrics metrics(form->ListPane.LblJob(0).Widget()->font());
    const auto width = [&](int n) { return vb::PixelsToTwips(metrics.horizontalAdvance(QString(n, 'W'))); };
    const int view = form->ListPane.FramJobs.Widget()->width();
    for (const double twips : {1800.0, 2300.0, 2700.0}) {
        int n = 1;
        while (width(n) <= twips) ++n;
        ASSERT_LT(width(n), 2900);
        const std::string name(n, 'W');
        SCOPED_TRACE(name);
        OpenByMouse(name);
        ChooseMusicList();
        const QWidget* shown = form->ListPane.LblJob(0).Widget();
        ASSERT_GT(shown->width(), view) << "the name fits the view";
        ScrollToEnd();
        if (HasFatalFailure()) return;
        EXPECT_LT(shown->geometry().right(), view) << "the end of the name is out of view";
        const vb::Label& label = form->ListPane.LblJob(0);
        EXPECT_TRUE(Reachable(label, userinput::PlaceOf(label, {shown->width() - 3, shown->height() / 2})))
            << "the end of the name cannot be clicked";
        EndByExit(editors.size() - 1);
    }
}

// A short name that joins the list while a long one is scrolled to its end shows whole beside it,
// and still when the long job has left and the bar has no range any more.
TEST_F(MouseOnJobList, AShortNameJoiningAScrolledListShowsWhole) {
    OpenLongNameAndScrollToEnd();
    OpenByMouse("Nu panel");
    ASSERT_EQ(form->ListPane.LblJob.Count(), 2);
    EXPECT_TRUE(ShowsWhole(1, "Nu panel"));
    // The long name stays where the bar put it, its end in view.
    EXPECT_LT(form->ListPane.LblJob(0).Widget()->geometry().right(), form->ListPane.FramJobs.Widget()->width());
    EXPECT_LT(form->ListPane.LblJob(0).Left(), 0);

    EndByExit(0);
    EXPECT_TRUE(ShowsAloneAtItsPlace("Nu panel"));
}

// A short name opened after the long one, scrolled to its end, has left shows whole.
TEST_F(MouseOnJobList, AShortNameOpenedAfterAScrolledLongOneLeftShowsWhole) {
    OpenLongNameAndScrollToEnd();
    EndByExit(0);
    OpenByMouse("Sig");
    ChooseMusicList();  // the opening hid the list's view while no job was open
    EXPECT_TRUE(ShowsAloneAtItsPlace("Sig"));
}

// The status panel opened by its row's marker slides back when the last job's editor ends: in the
// tick of the job watch that sees it go (which stops the watch), without the pointer's help. No row
// stays open, and the next job's marker opens the panel beside its row.
TEST_F(MouseOnJobList, TheStatusPanelOfTheLastJobSlidesBackWhenItsEditorEnds) {
    OpenByMouse("Only");
    ChooseMusicList();
    const manager::StatusPanel& status = form->StatusPane;
    ASSERT_TRUE(Click(form->ListPane.ImgCgr(0)));
    ASSERT_TRUE(form->StatusPanelIsOut());
    const QPoint beside = userinput::PlaceOf(status.FramMntr1);
    ASSERT_TRUE(Reachable(status.FramMntr1, beside));

    EndByExit(0);
    EXPECT_EQ(form->Jobs().JobCount(), 0);
    EXPECT_FALSE(form->ListPane.FramJobsContainer.Visible());  // the welcome panel is back
    EXPECT_FALSE(form->StatusPanelIsOut());
    EXPECT_FALSE(form->Window()->mask().contains(beside)) << "the panel's place is still part of the window";
    EXPECT_EQ(status.SelectedJob, -1);
    EXPECT_TRUE(form->TopPane.ImgMusic.Visible());
    EXPECT_FALSE(form->TopPane.ImgMusic.Enabled());
    EXPECT_TRUE(form->TopPane.ImgExit.Enabled());

    OpenByMouse("Next");
    ChooseMusicList();
    ASSERT_TRUE(Click(form->ListPane.ImgCgr(0)));
    EXPECT_TRUE(form->StatusPanelIsOut());
    EXPECT_EQ(status.FramMntr1.Top(), status.StatusPanelBaseTop);
    EXPECT_TRUE(Reachable(status.FramMntr1));
}

}  // namespace
