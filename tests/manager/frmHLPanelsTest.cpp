// The manager window's body with stand-in editors of this process: its outline and the slides of
// the status panel, the job list (scroll ranges, labels, markers), the status panel's texts for
// each state of a job, the scrolled list's markers showing the job of their row, jobs whose status
// cannot be read passed over, and minimising, restoring and HIDE acting on the job windows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"
#include "tests/support/UserInput.h"

using jobtest::StandInEditor;
using manager::frmHL;

namespace {

constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "HLManagerKx";

std::vector<std::pair<int, int>> Points(const vb::Region& r) {
    std::vector<std::pair<int, int>> p;
    for (const auto& pt : r.Points) p.emplace_back(pt.x, pt.y);
    return p;
}

class Panels : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        vb::SetSleepScale(0.001);
        vb::DeleteSection(kApp, kSection);
        jobtest::ClearJobRoot();
        form = std::make_unique<frmHL>();
        form->Show();
    }
    void TearDown() override {
        form.reset();
        editors.clear();
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetSleepScale(1);
    }
    // Opens jobs with stand-in editors and shows the music list.
    void Open(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            vb::SetDialogHandler([name](const vb::DialogRequest&) { return vb::DialogAnswer{false, name}; });
            vb::SetShellHandler([this, name](const vb::ShellRequest&) {
                editors.push_back(std::make_unique<StandInEditor>(name, "Show"));
                return vb::kShellSuccess;
            });
            form->ImgTras_MouseDown(1, 0, 1, 1);
        }
        form->Timer1_Timer();
        form->ImgMusic_MouseDown(1, 0, 1, 1);
        form->Timer1_Timer();  // the watch's tick sets the row markers by the list
    }
    // Stores a job's status with these Kind, Done and Progress.
    void Report(size_t editor, const std::string& kind, int done, int progress) {
        const std::string h = std::to_string(editors[editor]->h);
        vb::SaveSetting(kApp, kSection, h,
                        h + "\\0\\0\\Show\\" + kind + "\\" + std::to_string(done) + "\\" + std::to_string(progress) +
                            "\\MusicJob" + std::to_string(editor));
    }
    double LineLength() const {
        const vb::Line& line = form->StatusPane.LineJobFilesFill;
        return line.X2() - line.X1();
    }

    std::unique_ptr<frmHL> form;
    std::vector<std::unique_ptr<StandInEditor>> editors;
};

TEST_F(Panels, TheBaseOutlineIsTheStripAndTheSlidesMoveThePanels) {
    EXPECT_EQ(Points(form->WindowRegion()), (std::vector<std::pair<int, int>>{{1, 0}, {1, 513}, {176, 513}, {176, 0}}));
    EXPECT_EQ(form->StatusPane.BoardBaseTop, 176);
    EXPECT_EQ(form->StatusPane.StatusPanelBaseTop, 146);
    EXPECT_FALSE(form->StatusPanelIsOut());

    form->SlidePanelsIn(5);
    EXPECT_TRUE(form->StatusPane.StatusPanelOut);
    EXPECT_TRUE(form->StatusPanelIsOut());
    EXPECT_EQ(form->StatusPane.FramMntr1.Left(), 52 + 128);
    EXPECT_EQ(form->StatusPane.FramBrd2.Left(), 150 + 9);
    EXPECT_EQ(form->StatusPane.FramMntr1.Top(), 146 + 105);
    EXPECT_EQ(form->StatusPane.FramBrd2.Top(), 176 + 105);
    // The strip, then the board and the panel beside row 5.
    const auto out = Points(form->WindowRegion());
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[2], std::make_pair(176, 513));
    EXPECT_EQ(out[7], std::make_pair(180 + 122, 251));

    form->SlidePanelsOut(5);
    // Home again, the outline is the strip's alone.
    EXPECT_EQ(Points(form->WindowRegion()), (std::vector<std::pair<int, int>>{{1, 0}, {1, 513}, {176, 513}, {176, 0}}));
    EXPECT_FALSE(form->StatusPane.StatusPanelOut);
    EXPECT_EQ(form->StatusPane.FramMntr1.Left(), 50);
    EXPECT_EQ(form->StatusPane.FramBrd2.Left(), 148);
    EXPECT_FALSE(form->StatusPane.FramBrd2.Visible());
    EXPECT_FALSE(form->StatusPanelIsOut());
    form->SlidePanelsIn(0);
    EXPECT_EQ(form->StatusPane.FramMntr1.Left(), 178);
    EXPECT_EQ(form->StatusPane.FramBrd2.Left(), 157);
}

TEST_F(Panels, AMarkerOpensAndClosesThePanelWithTheJobsStatus) {
    Open({"One"});
    EXPECT_EQ(form->ListPane.LblJob.Count(), 1);
    EXPECT_EQ(form->ListPane.VScrJob.Max(), 0);
    EXPECT_TRUE(form->ListPane.ImgCgr(0).Enabled());
    EXPECT_FALSE(form->ListPane.ImgCgr(1).Enabled());
    EXPECT_TRUE(form->TopPane.ImgExit.Enabled());  // the exit stays usable: it asks first

    struct Case {
        const char* kind;
        int done, progress;
        const char* status;
        const char* percent;
        const char* files;
        double line;
    };
    const Case cases[] = {
        {"0", 0, 0, "Waiting", "0%", "0 of 1", 0},
        {"Music", 0, 1, "Music", "100%", "1 of 1", 1380},  // the start of a run
        {"Music", 0, 37, "Music", "37%", "0 of 1", 510.6},
        {"Music", 1, 1, "Music", "100%", "1 of 1", 1380},
    };
    form->ImgCgr_MouseDown(0, 1, 0, 1, 1);
    EXPECT_EQ(form->StatusPane.SelectedJob, 0);
    EXPECT_TRUE(form->StatusPanelIsOut());
    EXPECT_TRUE(form->StatusPane.Timer2.Enabled());
    for (const Case& c : cases) {
        Report(0, c.kind, c.done, c.progress);
        form->Timer3_Timer();
        EXPECT_EQ(form->StatusPane.LblJobStatus.Caption(), c.status) << c.progress;
        EXPECT_EQ(form->StatusPane.LblJobFilesPrnt.Caption(), c.percent) << c.progress;
        EXPECT_EQ(form->StatusPane.LblJobFiles.Caption(), c.files) << c.progress;
        EXPECT_NEAR(LineLength(), c.line, 1e-9) << c.progress;
    }
    form->Timer2_Timer();  // Done equals Progress: the fast refresh stops; the pinned panel stays
    EXPECT_FALSE(form->StatusPane.Timer2.Enabled());
    EXPECT_EQ(form->StatusPane.SelectedJob, 0);

    // The same marker again closes it; once more opens it.
    form->ImgCgr_MouseDown(0, 1, 0, 1, 1);
    EXPECT_EQ(form->StatusPane.SelectedJob, -1);
    EXPECT_FALSE(form->StatusPanelIsOut());
    form->ImgCgr_MouseDown(0, 1, 0, 1, 1);
    EXPECT_EQ(form->StatusPane.SelectedJob, 0);
    // Moving over the list leaves a pinned panel; over the top panel brings it back.
    form->ImgMidle_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(form->StatusPanelIsOut());
    form->ImgTop_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form->StatusPanelIsOut());
    EXPECT_EQ(form->StatusPane.SelectedJob, -1);
    // A marker beyond the last job does nothing.
    form->ImgCgr_MouseDown(3, 1, 0, 1, 1);
    EXPECT_EQ(form->StatusPane.SelectedJob, -1);
}

// With seven jobs the list scrolls by rows; a marker shows the job its row shows.
TEST_F(Panels, AScrolledListsMarkerShowsTheJobOfItsRow) {
    Open({"J0", "J1", "J2", "J3", "J4", "J5", "J6"});
    ASSERT_EQ(form->ListPane.LblJob.Count(), 7);
    EXPECT_EQ(form->ListPane.VScrJob.Max(), 1);
    EXPECT_TRUE(form->ListPane.ImgCgr(5).Enabled());
    for (size_t i = 0; i < editors.size(); ++i) Report(i, "Music", 0, static_cast<int>(10 + i));
    form->ListPane.VScrJob.SetValue(1);
    EXPECT_EQ(form->ListPane.LblJob(0).Top(), -315);
    EXPECT_EQ(form->ListPane.LblJob(1).Top(), 0);
    EXPECT_EQ(form->ListPane.ImgCgr(0).Tag, "1");
    form->ImgCgr_MouseDown(0, 1, 0, 1, 1);
    EXPECT_EQ(form->StatusPane.LblJobFilesPrnt.Caption(), "11%") << "row 0 shows J1";
    form->Timer3_Timer();
    EXPECT_EQ(form->StatusPane.LblJobFilesPrnt.Caption(), "11%");
    // A click on row 0's picture brings J1's editor to the front.
    editors[1]->log.clear();
    form->ImgJob_Click(0);
    EXPECT_EQ(editors[1]->log, (std::vector<std::string>{"front", "front"}));
}

// The list under the user's mouse: a marker opens the panel beside its row and closes it again, the
// down bar scrolls the rows, a row picture brings the editor of the job its row shows to the front,
// and the pointer on the top panel brings an open panel back.
TEST_F(Panels, TheListsMarkersBarAndRowsAnswerTheMouse) {
    Open({"J0", "J1", "J2", "J3", "J4", "J5", "J6"});
    for (size_t i = 0; i < editors.size(); ++i) Report(i, "Music", 0, static_cast<int>(10 + i));
    ASSERT_TRUE(userinput::Click(form->ListPane.ImgCgr(2)));
    EXPECT_EQ(form->StatusPane.SelectedJob, 2);
    EXPECT_TRUE(form->StatusPanelIsOut());
    EXPECT_EQ(form->StatusPane.LblJobFilesPrnt.Caption(), "12%");
    ASSERT_TRUE(userinput::Click(form->ListPane.ImgCgr(2)));
    EXPECT_EQ(form->StatusPane.SelectedJob, -1);
    EXPECT_FALSE(form->StatusPanelIsOut());

    const vb::VScrollBar& bar = form->ListPane.VScrJob;
    ASSERT_TRUE(userinput::Click(bar, {bar.Widget()->width() / 2, bar.Widget()->height() - 3}));  // its down arrow
    ASSERT_EQ(bar.Value(), 1);
    EXPECT_EQ(form->ListPane.LblJob(0).Top(), -315);
    EXPECT_EQ(form->ListPane.ImgCgr(0).Tag, "1");
    editors[2]->log.clear();
    const vb::Image& row1 = form->ListPane.ImgJob(1);
    ASSERT_TRUE(userinput::Click(row1, {row1.Widget()->width() - 5, 5}));  // right of its name
    EXPECT_EQ(editors[2]->log, (std::vector<std::string>{"front", "front"}));

    ASSERT_TRUE(userinput::Click(form->ListPane.ImgCgr(0)));
    EXPECT_EQ(form->StatusPane.LblJobFilesPrnt.Caption(), "11%") << "row 0 shows J1";
    ASSERT_TRUE(userinput::MoveTo(form->TopPane.ImgTop, {5, 5}));
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !form->StatusPanelIsOut(); }));
    EXPECT_EQ(form->StatusPane.SelectedJob, -1);
}

// A name wider than the view gives the horizontal bar its width less 1200; a click on the bar's
// right arrow moves the names that still reach beyond the view by one step to the left, and leaves
// a short one where it is.
TEST_F(Panels, TheHorizontalBarMovesTheWideNamesOnly) {
    Open({std::string(16, 'W'), std::string(5, 'W')});
    const auto& list = form->ListPane;
    const double wide = list.LblJob(0).Width(), row = list.ImgJob(0).Width();
    ASSERT_GT(wide, 1700);
    ASSERT_LT(list.LblJob(1).Width() - row + 100, 45) << "the short name reaches beyond the view";
    EXPECT_EQ(list.HScrJob.Max(), std::lround(wide - 1200));
    const vb::HScrollBar& bar = list.HScrJob;
    ASSERT_TRUE(userinput::Click(bar, {bar.Widget()->width() - 3, bar.Widget()->height() / 2}));  // its right arrow
    ASSERT_EQ(bar.Value(), 45);
    EXPECT_EQ(list.LblJob(0).Left(), list.ImgJob(0).Left() - 45);
    EXPECT_EQ(list.LblJob(1).Left(), 30);
}

// A status that is missing or malformed is passed over by every loop and timer; the watch takes
// such a job out.
TEST_F(Panels, AnUnreadableStatusIsPassedOver) {
    Open({"A", "B"});
    form->Timer1.SetEnabled(false);  // the watch runs once, at the end
    form->ImgCgr_MouseDown(1, 1, 0, 1, 1);
    editors[0]->log.clear();
    for (const char* bad : {"", "-1", "1\\2\\3", "x\\0\\0\\Show\\0\\0\\0\\MusicJob1"}) {
        const std::string key = std::to_string(editors[1]->h);
        if (*bad) {
            vb::SaveSetting(kApp, kSection, key, bad);
        } else {
            vb::DeleteSetting(kApp, kSection, key);
        }
        form->Timer2_Timer();
        form->Timer3_Timer();
        form->LblJob_MouseDown(1, 1, 0, 1, 1);
        form->ImgHide_MouseDown(1, 0, 1, 1);
        form->Form_Resize();
    }
    EXPECT_TRUE(editors[1]->log.empty());
    EXPECT_FALSE(editors[0]->log.empty());
    form->Timer1_Timer();
    EXPECT_EQ(form->Jobs().JobCount(), 1);
    EXPECT_EQ(form->Jobs().Column(0)->Name, "A");
}

TEST_F(Panels, HideMinimiseAndRestoreActOnTheJobWindows) {
    Open({"A", "B"});
    // HIDE hides the job windows and minimises the manager, whose minimising hides them once more.
    form->ImgHide_MouseDown(1, 0, 1, 1);
    jobtest::WaitUntil([&] { return form->WindowState() == vb::vbMinimized; });
    for (const auto& e : editors) {
        ASSERT_GE(e->log.size(), 1u);
        EXPECT_EQ(e->log, std::vector<std::string>(e->log.size(), "hide"));
    }
    for (const auto& e : editors) e->log.clear();
    // Restored: the job windows come to the front in the order of the table.
    form->SetWindowState(vb::vbNormal);
    jobtest::WaitUntil([&] { return !editors[1]->log.empty(); });
    for (const auto& e : editors) EXPECT_EQ(e->log, (std::vector<std::string>{"front", "front"}));
}

}  // namespace
