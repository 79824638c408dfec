// The manager's job list and status panel with real editor processes: two editors open, one hidden
// by its own "-" and brought back by a click on its name in the list; the status panel follows a
// running pitch change to 100 % and Done 1; an editor killed once its run has put its done file in
// place leaves that file, which the next manager start offers and then removes with its folder,
// while the folder of an editor that still runs is left alone; a killed editor's result whose save
// dialog comes back after "Undo" at the replace question; an exit that the window manager activates
// again on its way out stays closed and leaves nothing to restore; a killed editor's result on a
// job number used before is offered once its process has let go of the number, and no job opened
// meanwhile takes its folder. (A run killed before its end leaves no done file: the result takes
// its name only when whole.)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "protocol/JobFolder.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/UserInput.h"
#include "tests/support/WavBytes.h"

namespace {

namespace fs = std::filesystem;
using manager::frmHL;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class JobListPrograms : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        vb::SetSleepScale(std::stod(jobtest::kProgramSleepScale));
        jobtest::ClearJobRoot();
        work = TestFolder() / "job-list";
        fs::remove_all(work);
        fs::create_directories(work);
        // Each editor reads a command file of its own.
        vb::SetShellHandler([this](const vb::ShellRequest&) {
            const size_t n = editors.size();
            scripts.push_back(std::make_unique<jobtest::CommandFile>(work / ("script" + std::to_string(n))));
            jobtest::EnvChanges env = editorEnv;
            env["TONEWRIGHT_TEST_SCRIPT"] = scripts.back()->Path().string();
            return jobtest::StartEditorForJob(editors, SCRIPTED_EDITOR, jobName, {}, env);
        });
        vb::SetDialogHandler([this](const vb::DialogRequest& r) {
            if (r.Kind == vb::DialogKind::Input) return vb::DialogAnswer{false, jobName};
            return vb::DialogAnswer{false, saveAs};
        });
    }
    void TearDown() override {
        jobtest::KillAll(editors);
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
    }
    void Open(frmHL& form, const std::string& name) {
        jobName = name;
        form.ImgTras_MouseDown(1, 0, 1, 1);
    }
    std::optional<WindowStatusRecord> Status(vb::HWND h) {
        return ParseWindowStatus(vb::GetSetting("Talmor", "HLManagerKx", std::to_string(h), "-1"));
    }
    // Hands an editor a command without waiting for it to be done.
    void Start(size_t editor, const std::string& command) {
        jobtest::WriteCommand(scripts[editor]->Path(), command);
    }
    // A segment of `seconds`, imported and set two whole tones up (applied by "click 5").
    void Prepare(size_t editor, double seconds) {
        const fs::path source = work / ("tune" + std::to_string(editor) + ".wav");
        wavbytes::WriteSine16(source, seconds);
        ASSERT_TRUE(scripts[editor]->Run("drop " + source.string()));
        for (const char* c : {"click 11", "key 107", "key 98", "key 13"}) ASSERT_TRUE(scripts[editor]->Run(c)) << c;
    }

    fs::path work;
    std::string jobName, saveAs;
    jobtest::EnvChanges editorEnv;  // more of the editors' environment
    std::vector<std::unique_ptr<jobtest::CommandFile>> scripts;
    std::vector<std::unique_ptr<QProcess>> editors;
};

TEST_F(JobListPrograms, AHiddenEditorComesBackFromTheList) {
    frmHL form;
    form.Show();
    Open(form, "First");
    Open(form, "Second");
    ASSERT_EQ(form.Jobs().JobCount(), 2);
    form.Timer1_Timer();
    form.ImgMusic_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(form.ListPane.LblJob.Count(), 2);
    EXPECT_EQ(form.ListPane.LblJob(0).Caption(), "First");
    EXPECT_EQ(form.ListPane.LblJob(1).Caption(), "Second");
    EXPECT_TRUE(form.TopPane.LblMusic.Visible());
    EXPECT_FALSE(form.TopPane.ImgMusic.Visible());

    const vb::HWND second = form.Jobs().Column(1)->Status.Handle;
    ASSERT_TRUE(scripts[1]->Run("hide"));
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(second); }));
    EXPECT_EQ(Status(second)->State, "Hide");
    form.LblJob_MouseDown(1, 1, 0, 1, 1);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(second); }));
    // The list's row picture does the same.
    ASSERT_TRUE(scripts[1]->Run("hide"));
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(second); }));
    form.ImgJob_Click(1);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(second); }));

    // HIDE hides both; restoring the manager brings both back.
    form.ImgHide_MouseDown(1, 0, 1, 1);
    for (int i = 0; i < 2; ++i) {
        const vb::HWND h = form.Jobs().Column(i)->Status.Handle;
        EXPECT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(h); })) << i;
    }
    form.SetWindowState(vb::vbNormal);
    form.Form_Resize();
    for (int i = 0; i < 2; ++i) {
        const vb::HWND h = form.Jobs().Column(i)->Status.Handle;
        EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(h); })) << i;
    }
}

// Three jobs, the list chosen with the mouse: each row's editor, hidden by its own "-", comes back
// when the user clicks the row's name; the manager goes on.
TEST_F(JobListPrograms, EachRowOfThreeBringsItsHiddenEditorBackByAClick) {
    frmHL form;
    form.Show();
    for (const char* name : {"First", "Second", "Third"}) Open(form, name);
    ASSERT_EQ(form.Jobs().JobCount(), 3);
    ASSERT_TRUE(jobtest::WaitUntil([&] { return form.TopPane.ImgMusic.Enabled(); }));  // the watch has seen them
    ASSERT_TRUE(userinput::Click(form.TopPane.ImgMusic));
    ASSERT_EQ(form.ListPane.LblJob.Count(), 3);
    for (int row : {1, 0, 2, 1}) {
        const vb::HWND h = form.Jobs().Column(row)->Status.Handle;
        ASSERT_TRUE(scripts[static_cast<size_t>(row)]->Run("hide"));
        ASSERT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(h); })) << row;
        ASSERT_EQ(form.ListPane.LblJob(row).Caption(), form.Jobs().Column(row)->Name);
        ASSERT_TRUE(userinput::Click(form.ListPane.LblJob(row))) << row;
        EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(h); })) << row;
        EXPECT_EQ(form.ListPane.LblJob.Count(), 3);
    }
}

TEST_F(JobListPrograms, TheStatusPanelFollowsARunningPitchChange) {
    frmHL form;
    form.Show();
    Open(form, "Tune");
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    form.Timer1_Timer();
    form.ImgMusic_MouseDown(1, 0, 1, 1);
    Prepare(0, 60);  // a run of some forty blocks
    form.ImgCgr_MouseDown(0, 1, 0, 1, 1);
    EXPECT_EQ(form.StatusPane.SelectedJob, 0);
    EXPECT_TRUE(form.StatusPanelIsOut());
    EXPECT_EQ(form.StatusPane.LblJobStatus.Caption(), "Waiting");
    EXPECT_EQ(form.StatusPane.LblJobFilesPrnt.Caption(), "0%");

    // While the editor processes, the manager's timers fill the panel; note what it shows.
    std::vector<std::string> shown;
    Start(0, "click 5");
    const vb::HWND h = form.Jobs().Column(0)->Status.Handle;
    ASSERT_TRUE(jobtest::WaitUntil([&] {
        form.Timer3_Timer();  // the slow refresh, which also starts the fast one
        if (shown.empty() || shown.back() != form.StatusPane.LblJobFilesPrnt.Caption()) {
            shown.push_back(form.StatusPane.LblJobFilesPrnt.Caption());
        }
        const auto s = Status(h);
        return s && s->Done == 1;
    }));
    form.Timer3_Timer();
    EXPECT_EQ(form.StatusPane.LblJobStatus.Caption(), "Music");
    EXPECT_EQ(form.StatusPane.LblJobFilesPrnt.Caption(), "100%");
    EXPECT_EQ(form.StatusPane.LblJobFiles.Caption(), "1 of 1");
    EXPECT_DOUBLE_EQ(form.StatusPane.LineJobFilesFill.X2() - form.StatusPane.LineJobFilesFill.X1(), 1380);
    // Between the start's "100%" and the end's, the percentage rose through figures below 100.
    int below = 0, last = -1;
    bool rising = true;
    for (const auto& text : shown) {
        const int p = std::stoi(text);
        if (p > 0 && p < 100) {
            ++below;
            if (p < last) rising = false;
            last = p;
        }
    }
    EXPECT_GE(below, 2) << testing::PrintToString(shown);
    EXPECT_TRUE(rising) << testing::PrintToString(shown);
}

// On a desktop with a window manager, the editor's window is activated again once the exit's
// question has closed, while the exit is still under way: the exit's "Close" stays the job's
// last status, and the watch takes the job as closed and offers none of its results.
TEST_F(JobListPrograms, AnExitActivatedAgainByTheWindowManagerStaysClosed) {
    editorEnv["TONEWRIGHT_TEST_WINDOW_MANAGER"] = "1";
    frmHL form;
    form.Show();
    Open(form, "Leaving");
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const vb::HWND h = form.Jobs().Column(0)->Status.Handle;
    Prepare(0, 0.5);
    ASSERT_TRUE(scripts[0]->Run("click 5"));  // APPLY: a result is kept, so the exit asks first
    ASSERT_TRUE(fs::exists(jobtest::JobRootFolder() / "MusicJob0" / "donefiles" / "[M#1]tune0.wav"));
    std::vector<std::string> offers;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        offers.push_back(box.Label1.Caption());
        box.Button_Click(0);
    });

    form.Timer1.SetEnabled(false);  // the watch looks only once the editor has ended
    Start(0, "press exit");  // the exit picture clicked, its question answered "Continue"
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editors[0]->exitCode(), 0);
    const std::string last = vb::GetSetting("Talmor", "HLManagerKx", std::to_string(h), "(none)");
    EXPECT_TRUE(last.ends_with("\\Close\\0\\0\\0\\MusicJob0")) << last;

    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_TRUE(offers.empty()) << offers.front();
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", std::to_string(h), "(none)"), "(none)");
    EXPECT_TRUE(fs::is_directory(jobtest::JobRootFolder() / "MusicJob0"));  // offered at the next start
}

TEST_F(JobListPrograms, AKilledEditorsResultIsOfferedAtTheNextStartAndALiveFolderStays) {
    saveAs = (work / "restored.wav").string();
    {
        frmHL form;
        form.Show();
        Open(form, "Killed");
        Open(form, "Alive");
        ASSERT_EQ(form.Jobs().JobCount(), 2);
        Prepare(0, 60);
        Start(0, "click 5");
        // Killed as soon as its done file is in place.
        const fs::path done = jobtest::JobRootFolder() / "MusicJob0" / "donefiles" / "tune0.wav";
        ASSERT_TRUE(jobtest::WaitUntil([&] { return fs::exists(done); }));
        editors[0]->kill();
        ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));
        // The manager itself is killed too: its window goes without closing anything.
    }
    const fs::path killed = jobtest::JobRootFolder() / "MusicJob0";
    const fs::path alive = jobtest::JobRootFolder() / "MusicJob1";
    ASSERT_TRUE(fs::exists(killed / "donefiles" / "tune0.wav"));
    ASSERT_TRUE(fs::is_directory(alive));

    std::vector<std::string> offers;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        offers.push_back(box.Label1.Caption());
        box.Button_Click(1);
    });
    frmHL next;
    next.Load();
    EXPECT_EQ(offers, std::vector<std::string>{"A Previous Music job was not closed properly, do you want to restore and "
                                               "save its Done file  tune0.wav?"});
    EXPECT_TRUE(fs::exists(saveAs));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::is_directory(alive / "donefiles"));
    EXPECT_EQ(editors[1]->state(), QProcess::Running);
}

// A killed editor's result offered by the job watch: the save dialog proposes a file that exists,
// and "Undo" at the replace question brings the dialog back; the result, saved under the second
// name byte for byte, leaves the file that existed as it was, and only then does its folder go.
TEST_F(JobListPrograms, UndoAtTheReplaceQuestionBringsTheSaveDialogBack) {
    frmHL form;
    form.Show();
    Open(form, "Killed");
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    Prepare(0, 2);
    ASSERT_TRUE(scripts[0]->Run("click 5"));
    const fs::path killed = jobtest::JobRootFolder() / "MusicJob0";
    const fs::path done = killed / "donefiles" / "tune0.wav";
    ASSERT_TRUE(fs::exists(done));
    const std::string result = Contents(done);
    ASSERT_GT(result.size(), 44u);
    editors[0]->kill();
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));

    const fs::path taken = work / "taken.wav", fresh = work / "fresh.wav";
    std::ofstream(taken, std::ios::binary) << "the user's earlier file";
    std::vector<std::string> proposed, boxes;
    std::vector<bool> folderThere;
    vb::SetDialogHandler([&](const vb::DialogRequest& r) {
        proposed.push_back(r.FileName);
        folderThere.push_back(fs::exists(done));
        return vb::DialogAnswer{false, (proposed.size() == 1 ? taken : fresh).string()};
    });
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        boxes.push_back(box.Label1.Caption());
        // "Continue" at the offer, "Undo" at the replace question.
        EXPECT_TRUE(userinput::Click(box.Button(boxes.size() == 1 ? 1 : 0)));
    });
    form.Timer1_Timer();  // the job watch sees the editor gone

    ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[1], "File " + taken.string() + " already exists; do you want to replace it?");
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[1], taken.string()) << "the dialog comes back with the name chosen before";
    EXPECT_EQ(folderThere, (std::vector<bool>{true, true}));
    EXPECT_EQ(Contents(fresh), result);
    EXPECT_EQ(Contents(taken), "the user's earlier file");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(form.Jobs().JobCount(), 0);
}

// The second job on job number 0 (the first one left by its exit) is killed after APPLY. A killed
// editor's window is gone a moment before its process has ended and let go of the number; the
// watch sees the job leave in between. The result is offered once the number is free, and the
// folder goes only when the offer has been answered; a job opened in between takes another number
// and leaves the result where it is.
struct KilledOnAReusedNumber {
    const char* Case;
    bool AnotherJobOpensFirst;  // a new job is opened as soon as the number is free
    bool Saved;                 // the offer answered "Continue" and the result saved, else "Cancel"
};

void PrintTo(const KilledOnAReusedNumber& c, std::ostream* os) { *os << c.Case; }

class KilledJobPrograms : public JobListPrograms, public testing::WithParamInterface<KilledOnAReusedNumber> {};

TEST_P(KilledJobPrograms, TheResultIsOfferedOnceTheEditorHasEndedAndNoJobTakesItsFolderBefore) {
    const KilledOnAReusedNumber& c = GetParam();
    saveAs = (work / "restored.wav").string();
    std::vector<std::string> offers;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        offers.push_back(box.Label1.Caption());
        EXPECT_TRUE(userinput::Click(box.Button(c.Saved ? 1 : 0)));
    });
    frmHL form;
    form.Show();
    Open(form, "First");
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    Prepare(0, 0.5);
    ASSERT_TRUE(scripts[0]->Run("click 5"));
    Start(0, "press exit");  // the exit's question answered "Continue": its results are left
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));
    ASSERT_TRUE(jobtest::WaitUntil([&] { return form.Jobs().JobCount() == 0; }));
    ASSERT_TRUE(offers.empty()) << offers.front();

    Open(form, "Second");
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    ASSERT_EQ(form.Jobs().Column(0)->Status.JobFolder, "MusicJob0");
    Prepare(1, 1);
    ASSERT_TRUE(scripts[1]->Run("click 5"));
    const fs::path folder = jobtest::JobRootFolder() / "MusicJob0";
    const fs::path done = folder / "donefiles" / "tune1.wav";
    const std::string result = Contents(done);
    ASSERT_GT(result.size(), 44u);

    // Killed: the process ends a moment after its window has gone; the test holds the number's
    // lock for it meanwhile, as long as it needs.
    const auto root = protocol::Folder::Open(jobtest::JobRootFolder().string());
    ASSERT_TRUE(root);
    protocol::UniqueFd ending;
    std::string why;
    form.Timer1.SetEnabled(false);
    editors[1]->kill();
    ASSERT_TRUE(editors[1]->waitForFinished(jobtest::kGenerousWaitMs));
    ASSERT_EQ(protocol::TryLock(*root, ".MusicJob0.lock", ending, why), protocol::LockResult::Taken) << why;
    form.Timer1.SetEnabled(true);
    ASSERT_TRUE(jobtest::WaitUntil([&] { return form.Jobs().JobCount() == 0; }));
    EXPECT_TRUE(offers.empty()) << offers.front();
    EXPECT_TRUE(Contents(done) == result) << "the result is no longer in " << done;

    ending = protocol::UniqueFd();  // the process has ended
    if (c.AnotherJobOpensFirst) {
        Open(form, "Third");
        ASSERT_EQ(form.Jobs().JobCount(), 1);
        EXPECT_EQ(form.Jobs().Column(0)->Status.JobFolder, "MusicJob1");
        EXPECT_TRUE(Contents(done) == result) << "the result is no longer in " << done;
    }
    ASSERT_TRUE(jobtest::WaitUntil([&] { return !offers.empty(); }));
    ASSERT_EQ(offers.size(), 1u) << testing::PrintToString(offers);
    EXPECT_TRUE(offers[0].starts_with("A Previous Music job was not closed properly, do you want to restore and save "
                                      "its Done file  "))
        << offers[0];
    EXPECT_TRUE(offers[0].ends_with("tune1.wav?")) << offers[0];
    EXPECT_EQ(fs::exists(saveAs), c.Saved);
    if (c.Saved) {
        EXPECT_TRUE(Contents(saveAs) == result) << "the saved file is not the result";
    }
    EXPECT_FALSE(fs::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(, KilledJobPrograms,
                         testing::Values(KilledOnAReusedNumber{"SavedAfterAnotherJobOpened", true, true},
                                         KilledOnAReusedNumber{"DeclinedWithNoJobOpen", false, false}),
                         [](const auto& info) { return std::string(info.param.Case); });

}  // namespace
