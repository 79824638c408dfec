// Jobs that outlive their manager or their editor: a manager started after an earlier one was
// killed takes over the jobs whose editors still run (listed, brought to the front, closed at its
// exit, their status keys and folders kept), and only those; an editor killed while another job is
// being opened keeps its folder and results until the job watch has offered them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "platform/files/SafeWrite.h"
#include "protocol/JobFolder.h"
#include "protocol/LastFolders.h"
#include "tests/support/HeldStore.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/StandInWindows.h"
#include "tests/support/UserInput.h"

namespace {

namespace fs = std::filesystem;
using manager::frmHL;

constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "HLManagerKx";
constexpr const char* kManager = "Talmor Tonewright Demo";

std::string Get(const std::string& key) { return vb::GetSetting(kApp, kSection, key, "(none)"); }

std::optional<protocol::Folder> Root() { return protocol::Folder::Open(jobtest::JobRootFolder().string()); }

// Answers every offer of a gone job's results with `button`, recording its text.
void AnswerOffers(std::vector<std::string>& offers, int button) {
    vb::SetModalFormHook([&offers, button](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        offers.push_back(box.Label1.Caption());
        box.Button_Click(button);
    });
}

// The rules by which a load takes a job over, with stand-in editor windows of this process (this
// process holding a job number's lock stands for a running editor).
class TakeOver : public jobtest::ManagerWindowTest {};

TEST_F(TakeOver, OnlyLiveMarkedJobsWithTheirNumbersLockAreTakenOver) {
    struct Case {
        const char* what;
        const char* title;
        bool marked;       // the earlier manager's property of the job's name on the window
        bool locked;       // the job number's lock is held
        bool windowGone;   // the window has gone (its process ended)
        const char* state;
        const char* folder;  // "" for the held number's folder
        int keyOffset;     // a key other than the record's handle
        bool taken;
    };
    const Case cases[] = {
        {"a running job", "Song", true, true, false, "Show", "", 0, true},
        {"a hidden job", "Song", true, true, false, "Hide", "", 0, true},
        {"no mark of the earlier manager", "Song", false, true, false, "Show", "", 0, false},
        {"no editor holds the number", "Song", true, false, false, "Show", "", 0, false},
        {"the window has gone", "Song", true, true, true, "Show", "", 0, false},
        {"the editor is closing", "Song", true, true, false, "Close", "", 0, false},
        {"not a job folder", "Song", true, true, false, "Show", "Elsewhere", 0, false},
        {"a key of another window", "Song", true, true, false, "Show", "", 1, false},
        {"a name the hand-over cannot carry", "a/b", true, true, false, "Show", "", 0, false},
        {"the manager's own title", kManager, true, true, false, "Show", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vb::DeleteSection(kApp, kSection);
        const auto root = Root();
        ASSERT_TRUE(root);
        std::optional<protocol::JobNumberClaim> claim;
        if (c.locked) claim = protocol::JobNumberClaim::Take(*root);
        const int number = claim ? claim->Number() : 0;
        jobtest::StandInEditor editor(c.title, "");
        const std::string folder = *c.folder ? c.folder : protocol::JobFolderName(number);
        const std::string key = std::to_string(editor.h + c.keyOffset);
        const std::string record = std::to_string(editor.h) + "\\0\\0\\" + c.state + "\\Music\\0\\37\\" + folder;
        vb::SaveSetting(kApp, kSection, key, record);
        vb::SaveSetting(kApp, kSection, "JobsCount", "3");
        if (c.marked) vb::SetPropA(editor.h, c.title, editor.h);
        if (c.windowGone) editor.Gone();
        fs::create_directories(jobtest::JobRootFolder() / protocol::JobFolderName(number) / "donefiles");

        frmHL form;
        form.Load();
        if (c.taken) {
            ASSERT_EQ(form.Jobs().JobCount(), 1);
            EXPECT_EQ(form.Jobs().Column(0)->Name, c.title);
            EXPECT_EQ(form.Jobs().Column(0)->Status.Handle, editor.h);
            EXPECT_EQ(form.Jobs().Column(0)->Status.Progress, 37);
            EXPECT_EQ(Get(key), record);  // its editor's status key is kept
            EXPECT_EQ(Get("JobsCount"), "1");
            EXPECT_TRUE(form.TopPane.ImgMusic.Enabled());
            EXPECT_TRUE(form.TopPane.ImgExit.Enabled());  // the exit stays usable: it asks first
        } else {
            EXPECT_EQ(form.Jobs().JobCount(), 0);
            EXPECT_EQ(Get(key), "(none)");
            EXPECT_EQ(Get("JobsCount"), "0");
        }
        EXPECT_EQ(Get("HLManager"), std::to_string(form.hWnd()));
        // A folder whose editor still runs is left alone; the others go.
        EXPECT_EQ(fs::exists(jobtest::JobRootFolder() / protocol::JobFolderName(number)), c.locked);
    }
}

// Several jobs of the earlier manager join in the order they were opened.
TEST_F(TakeOver, JobsJoinInTheOrderTheyWereOpened) {
    const auto root = Root();
    ASSERT_TRUE(root);
    std::vector<protocol::JobNumberClaim> claims;
    std::vector<std::unique_ptr<jobtest::StandInEditor>> editors;
    for (const char* name : {"First", "Second", "Third"}) {
        claims.push_back(*protocol::JobNumberClaim::Take(*root));
        editors.push_back(std::make_unique<jobtest::StandInEditor>(name, ""));
        const vb::HWND h = editors.back()->h;
        vb::SetPropA(h, name, h);
        vb::SaveSetting(kApp, kSection, std::to_string(h),
                        std::to_string(h) + "\\0\\0\\Show\\0\\0\\0\\" + protocol::JobFolderName(claims.back().Number()));
    }
    frmHL form;
    form.Load();
    ASSERT_EQ(form.Jobs().JobCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.Jobs().Column(i)->Status.Handle, editors[static_cast<size_t>(i)]->h);
    }
    EXPECT_EQ(Get("JobsCount"), "3");
}

// A job taken over keeps its number from new editors after its editor is killed, until the job
// watch has offered its results; then the number is free for the next job.
TEST_F(TakeOver, ATakenOverJobsNumberStaysKeptUntilItsResultsAreOffered) {
    const auto root = Root();
    ASSERT_TRUE(root);
    std::optional<protocol::JobNumberClaim> claim = protocol::JobNumberClaim::Take(*root);
    ASSERT_TRUE(claim);
    const int number = claim->Number();
    const std::string jobFolder = protocol::JobFolderName(number);
    jobtest::StandInEditor editor("Song", "");
    vb::SetPropA(editor.h, "Song", editor.h);
    vb::SaveSetting(kApp, kSection, std::to_string(editor.h),
                    std::to_string(editor.h) + "\\0\\0\\Show\\Music\\0\\37\\" + jobFolder);
    vb::SaveSetting(kApp, kSection, "JobsCount", "1");
    const fs::path folder = jobtest::JobRootFolder() / jobFolder;
    fs::create_directories(folder / "donefiles");
    std::ofstream(folder / "donefiles" / "tune.wav", std::ios::binary) << "RIFF-kept";
    frmHL form;
    form.Load();
    ASSERT_EQ(form.Jobs().JobCount(), 1);

    // The editor is killed: its lock and its window go. A job opened now takes another number.
    claim.reset();
    editor.Gone();
    {
        const auto next = protocol::JobNumberClaim::Take(*root);
        ASSERT_TRUE(next);
        EXPECT_NE(next->Number(), number);
    }
    EXPECT_TRUE(fs::exists(folder / "donefiles" / "tune.wav"));

    // The watch drops the job and offers its result; then the number is free.
    std::vector<std::string> offers;
    AnswerOffers(offers, 0);
    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_FALSE(fs::exists(folder));
    const auto after = protocol::JobNumberClaim::Take(*root);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Number(), number);
}

// A store held by another program gives the job watch neither the count nor a job's status: the
// job is neither dropped nor offered and the watch runs on. The busy notice's box lets events run,
// as a modal box does, and the watch's own ticks that come meanwhile are passed over.
TEST_F(TakeOver, AStoreHeldByAnotherProgramDropsNoJob) {
    const auto root = Root();
    ASSERT_TRUE(root);
    const auto claim = protocol::JobNumberClaim::Take(*root);
    ASSERT_TRUE(claim);
    jobtest::StandInEditor editor("Held", "");
    vb::SetPropA(editor.h, "Held", editor.h);
    const std::string key = std::to_string(editor.h);
    vb::SaveSetting(kApp, kSection, key, key + "\\0\\0\\Show\\0\\0\\0\\" + protocol::JobFolderName(claim->Number()));
    frmHL form;
    form.Load();
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    ASSERT_TRUE(form.Timer1.Enabled());

    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(100)});
    int boxes = 0;
    const vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest&) {
        ++boxes;
        jobtest::WaitUntil([] { return false; }, 100);  // events run, the watch's timer among them
        return vb::vbOK;
    });
    std::vector<std::string> offers;
    AnswerOffers(offers, 0);
    jobtest::LetGoOfStore();
    {
        jobtest::HeldStore holder(std::getenv("TONEWRIGHT_SETTINGS_DB"));
        ASSERT_TRUE(holder.Held());
        for (int tick = 0; tick < 3; ++tick) form.Timer1_Timer();
        EXPECT_EQ(form.Jobs().JobCount(), 1);
        EXPECT_TRUE(form.Timer1.Enabled());
    }
    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(boxes, 1);  // the busy notice, once
    EXPECT_TRUE(Get(key).ends_with("\\Show\\0\\0\\0\\" + protocol::JobFolderName(claim->Number()))) << Get(key);
    EXPECT_EQ(Get("JobsCount"), "1");
}

// The real programs: editors started by a manager of this test program or by the real manager
// program, a killed manager, a killed editor.
class EarlierJobs : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        jobtest::ClearJobRoot();
        vb::SetSleepScale(std::stod(jobtest::kProgramSleepScale));
        vb::DeleteSection(kApp, kSection);
        work = TestFolder() / "earlier-jobs";
        fs::remove_all(work);
        fs::create_directories(work);
        vb::SetShellHandler([this](const vb::ShellRequest&) {
            return jobtest::StartEditorForJob(editors, EDITOR_PROGRAM, jobName);
        });
        vb::SetDialogHandler([this](const vb::DialogRequest& r) {
            return vb::DialogAnswer{false, r.Kind == vb::DialogKind::Input ? jobName : saveAs};
        });
    }
    void TearDown() override {
        // An editor that a killed manager started is no child of this program: closed by message.
        if (const vb::HWND h = vb::FindWindowA(nullptr, "Survivor")) vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
        jobtest::KillAll(editors);
        jobtest::KillAll(managers);
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
    }

    fs::path work;
    std::string jobName, saveAs;
    std::vector<std::unique_ptr<QProcess>> editors, managers;
};

TEST_F(EarlierJobs, ANewManagerTakesOverTheJobsOfAKilledOne) {
    // The real manager program opens a job; its waits run at half speed, so that on a busy
    // machine it still finds the editor's window in time.
    jobtest::CommandFile script(work / "manager-script");
    managers.push_back(jobtest::StartProgram(MANAGER_PROGRAM, {},
                                             {{"TONEWRIGHT_TEST_MANAGER_SCRIPT", script.Path().string()},
                                              {"TONEWRIGHT_TEST_SLEEP_SCALE", std::string("0.5")}}));
    ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, kManager) != 0; }));
    ASSERT_TRUE(script.Run("open Survivor"));
    const vb::HWND h = vb::FindWindowA(nullptr, "Survivor");
    ASSERT_NE(h, 0);
    ASSERT_EQ(Get("JobsCount"), "1");
    const std::string key = std::to_string(h);
    ASSERT_TRUE(Get(key).ends_with("\\Show\\0\\0\\0\\MusicJob0")) << Get(key);

    managers[0]->kill();
    ASSERT_TRUE(managers[0]->waitForFinished(jobtest::kGenerousWaitMs));
    ASSERT_EQ(vb::FindWindowA(nullptr, kManager), 0);
    ASSERT_EQ(vb::FindWindowA(nullptr, "Survivor"), h);  // the editor runs on

    frmHL next;
    next.Show();
    ASSERT_EQ(next.Jobs().JobCount(), 1);
    EXPECT_EQ(next.Jobs().Column(0)->Name, "Survivor");
    EXPECT_EQ(next.Jobs().Column(0)->Status.Handle, h);
    EXPECT_TRUE(Get(key).ends_with("\\Show\\0\\0\\0\\MusicJob0")) << Get(key);
    EXPECT_EQ(Get("JobsCount"), "1");
    EXPECT_EQ(Get("HLManager"), std::to_string(next.hWnd()));
    EXPECT_TRUE(fs::is_directory(jobtest::JobRootFolder() / "MusicJob0" / "donefiles"));

    // Listed under the music jobs; hidden, it comes back by a click on its name.
    next.ImgMusic_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(next.ListPane.LblJob.Count(), 1);
    EXPECT_EQ(next.ListPane.LblJob(0).Caption(), "Survivor");
    vb::SendMessageA(h, vb::WM_SHOWWINDOW, 0, 0);
    ASSERT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(h); }));
    next.LblJob_MouseDown(0, 1, 0, 1, 1);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(h); }));
    // The job watch keeps the live job.
    next.Timer1_Timer();
    EXPECT_EQ(next.Jobs().JobCount(), 1);

    // The exit asks, then closes it.
    std::vector<std::string> asked;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        asked.push_back(box.LabelHeader.Caption());
        box.Button_Click(1);
    });
    bool ended = false;
    next.EndProgram = [&] { ended = true; };
    next.ImgExit_MouseDown(1, 0, 1, 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(asked, std::vector<std::string>{"WARNING!"});
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::FindWindowA(nullptr, "Survivor") == 0; }));
    const auto root = Root();
    ASSERT_TRUE(root);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !protocol::JobNumberInUse(*root, 0); }));
}

TEST_F(EarlierJobs, AKilledEditorsResultsWaitForTheirOfferWhileTheNextJobOpens) {
    frmHL form;
    form.Show();
    jobName = "Killed";
    form.ImgTras_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const fs::path killed = jobtest::JobRootFolder() / "MusicJob0";
    ASSERT_TRUE(fs::is_directory(killed / "donefiles"));
    const std::string result = "RIFF-result-of-the-killed-job";
    std::ofstream(killed / "donefiles" / "tune.wav", std::ios::binary) << result;
    editors[0]->kill();
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));

    // The next job opens before the job watch has seen the editor go: it takes another number.
    jobName = "Next";
    form.ImgTras_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(form.Jobs().JobCount(), 2);
    const vb::HWND next = form.Jobs().Column(1)->Status.Handle;
    EXPECT_TRUE(Get(std::to_string(next)).ends_with("\\MusicJob1")) << Get(std::to_string(next));
    ASSERT_TRUE(fs::exists(killed / "donefiles" / "tune.wav"));

    // The watch drops the killed job and offers its result, then its folder goes.
    saveAs = (work / "restored.wav").string();
    std::vector<std::string> offers;
    AnswerOffers(offers, 1);
    form.Timer1_Timer();
    EXPECT_EQ(offers, std::vector<std::string>{"A Previous Music job was not closed properly, do you want to "
                                               "restore and save its Done file  tune.wav?"});
    std::ifstream restored(saveAs, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(restored), {}), result);
    EXPECT_FALSE(fs::exists(killed));
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_EQ(form.Jobs().Column(0)->Name, "Next");
    EXPECT_TRUE(fs::is_directory(jobtest::JobRootFolder() / "MusicJob1" / "donefiles"));

    // Offered: the number is free for the job after.
    const auto root = Root();
    ASSERT_TRUE(root);
    auto claim = protocol::JobNumberClaim::Take(*root);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->Number(), 0);
}

// A killed editor's folder holds each result it kept beside the latest one of its segment (the
// same bytes under two names): the job watch offers each result once, the user answers with real
// clicks, the save dialog starts in the folder of the user's last export, and the restored file
// gets the user's usual permissions as an export does.
TEST_F(EarlierJobs, AKilledEditorsResultsAreOfferedOnceEachAndRestoredAsExports) {
    frmHL form;
    form.Show();
    jobName = "Killed";
    form.ImgTras_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const fs::path done = jobtest::JobRootFolder() / "MusicJob0" / "donefiles";
    ASSERT_TRUE(fs::is_directory(done));
    struct Result {
        const char* name;
        const char* bytes;
    };
    const Result results[] = {{"a.wav", "RIFF-a-latest"},  {"[M#1]a.wav", "RIFF-a-first"}, {"[M#2]a.wav", "RIFF-a-latest"},
                              {"b.wav", "RIFF-b"},         {"[M#1]b.wav", "RIFF-b"},       {"notes.txt", "not offered"}};
    for (const Result& r : results) std::ofstream(done / r.name, std::ios::binary) << r.bytes;
    const fs::path exports = work / "exports";
    fs::create_directories(exports);
    protocol::RememberExportFolder((exports / "[M#1]earlier.wav").string());
    editors[0]->kill();
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));

    std::vector<std::string> offers, startFolders;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        offers.push_back(box.Label1.Caption());
        EXPECT_TRUE(userinput::Click(box.Button(1)));  // "Continue"
    });
    vb::SetDialogHandler([&](const vb::DialogRequest& r) {
        startFolders.push_back(r.InitDir);
        return vb::DialogAnswer{false, (exports / ("restored" + std::to_string(startFolders.size()) + ".wav")).string()};
    });
    form.Timer1_Timer();  // the job watch sees the editor gone

    ASSERT_EQ(offers.size(), 3u) << testing::PrintToString(offers);
    std::set<std::string> restored;
    for (size_t k = 1; k <= offers.size(); ++k) {
        const fs::path file = exports / ("restored" + std::to_string(k) + ".wav");
        std::ifstream in(file, std::ios::binary);
        restored.insert(std::string(std::istreambuf_iterator<char>(in), {}));
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~vb::files::UsualMask()) << file;
    }
    EXPECT_EQ(restored, (std::set<std::string>{"RIFF-a-latest", "RIFF-a-first", "RIFF-b"}));
    EXPECT_EQ(startFolders, std::vector<std::string>(3, exports.string()));
    EXPECT_FALSE(fs::exists(done.parent_path()));
}

}  // namespace
