// The manager's window of this test program with real editor processes: the hand-over, hiding and
// raising by message, the editor's exit seen by the job watch, the manager's exit closing its
// editors; and the real manager program: its start-up and a second instance.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/HandOver.h"
#include "manager/ModuleMain.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/HeldStore.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

using manager::frmHL;

namespace {

constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "HLManagerKx";

class TwoPrograms : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        jobtest::ClearJobRoot();
        vb::SetSleepScale(std::stod(jobtest::kProgramSleepScale));
        press = (TestFolder() / "press").string();
        // The shell starts the real editor (built beside the manager) instead of the program
        // folder's, which for this test program is the tests folder.
        vb::SetShellHandler([this](const vb::ShellRequest& r) {
            EXPECT_EQ(r.File, vb::App::Path() + "/HarluneAppKx.exe");
            return jobtest::StartEditorForJob(editors, EDITOR_PROGRAM, jobName, press);
        });
        vb::SetDialogHandler([this](const vb::DialogRequest&) { return vb::DialogAnswer{false, jobName}; });
    }
    void TearDown() override {
        jobtest::KillAll(editors);
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
    }
    std::string Get(const std::string& key) { return vb::GetSetting(kApp, kSection, key, "(none)"); }
    void Press(const std::string& what) { jobtest::WriteCommand(press, what); }

    std::string press;
    std::string jobName = "Music Job";
    std::vector<std::unique_ptr<QProcess>> editors;
};

TEST_F(TwoPrograms, AnEditorTakesTheJobOverAndItsExitIsWatched) {
    frmHL form;
    form.Show();
    form.ImgTras_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const vb::HWND h = vb::FindWindowA(nullptr, "Music Job");
    ASSERT_NE(h, 0);
    EXPECT_EQ(form.Jobs().Column(0)->Status.Handle, h);
    EXPECT_EQ(vb::GetPropA(h, "Music Job"), h);
    const std::string key = std::to_string(h);
    const std::string status = Get(key);
    EXPECT_EQ(status.rfind(key + "\\", 0), 0u) << status;
    EXPECT_TRUE(status.ends_with("\\Show\\0\\0\\0\\MusicJob0")) << status;
    EXPECT_EQ(Get("JobsCount"), "1");
    EXPECT_TRUE(std::filesystem::is_directory(jobtest::JobRootFolder() / "MusicJob0" / "donefiles"));

    // Hidden by the manager's message: the window goes, the stored state stays.
    vb::SendMessageA(h, vb::WM_SHOWWINDOW, 0, 0);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(h); }));
    EXPECT_TRUE(Get(key).ends_with("\\Show\\0\\0\\0\\MusicJob0"));
    // Brought to the front (top-most, then not): shown again.
    vb::SetWindowPos(h, vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    vb::SetWindowPos(h, vb::HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(h); }));
    // Hidden by its own hide label: "Hide" is stored and the window goes. (The headless desktop
    // activates no window, so the "Show" that activation writes is checked in the window's tests.)
    Press("hide");
    EXPECT_TRUE(jobtest::WaitUntil([&] { return Get(key).ends_with("\\Hide\\0\\0\\0\\MusicJob0"); })) << Get(key);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return !vb::IsWindowVisible(h); }));
    vb::SetWindowPos(h, vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    vb::SetWindowPos(h, vb::HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
    EXPECT_TRUE(jobtest::WaitUntil([&] { return vb::IsWindowVisible(h); }));

    // The editor's exit writes Close and ends; the watch drops the job.
    Press("exit");
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editors[0]->exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Music Job"), 0);
    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_EQ(Get("JobsCount"), "0");
    EXPECT_EQ(Get(key), "(none)");
    EXPECT_TRUE(std::filesystem::is_directory(jobtest::JobRootFolder() / "MusicJob0"));  // the folder stays
}

TEST_F(TwoPrograms, TheManagersExitClosesItsEditors) {
    frmHL form;
    form.Show();
    for (const char* name : {"First", "Second"}) {
        jobName = name;
        form.ImgTras_MouseDown(1, 0, 1, 1);
    }
    ASSERT_EQ(form.Jobs().JobCount(), 2);
    EXPECT_EQ(Get("JobsCount"), "2");
    // Two editors at once: each has its own job number and folder.
    EXPECT_TRUE(Get(std::to_string(form.Jobs().Column(0)->Status.Handle)).ends_with("\\MusicJob0"));
    EXPECT_TRUE(Get(std::to_string(form.Jobs().Column(1)->Status.Handle)).ends_with("\\MusicJob1"));
    form.Timer1_Timer();
    bool ended = false;
    form.EndProgram = [&] { ended = true; };
    vb::SetModalFormHook([](vb::Form& f) { static_cast<dialogs::frmMessgBox&>(f).Button_Click(1); });
    form.ImgExit_MouseDown(1, 0, 1, 1);
    EXPECT_TRUE(ended);
    for (auto& e : editors) {
        ASSERT_TRUE(e->waitForFinished(jobtest::kGenerousWaitMs));
        EXPECT_EQ(e->exitCode(), 0);
    }
    // Closed from outside, the editors wrote no status; the section stays until the next load.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Get(std::to_string(form.Jobs().Column(i)->Status.Handle)).ends_with("\\Show\\0\\0\\0\\MusicJob" +
                                                                                       std::to_string(i)));
    }
    EXPECT_EQ(Get("JobsCount"), "2");
}

TEST_F(TwoPrograms, TheManagerProgramStartsOnceAndOwnsItsTitle) {
    std::filesystem::remove(jobtest::MessageLog());
    auto program = jobtest::StartProgram(MANAGER_PROGRAM);
    ASSERT_TRUE(program->waitForStarted(jobtest::kGenerousWaitMs));
    ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Talmor Tonewright Demo") != 0; }));
    const vb::HWND h = vb::FindWindowA(nullptr, "Talmor Tonewright Demo");
    EXPECT_TRUE(jobtest::WaitUntil([&] { return Get("HLManager") == std::to_string(h); }));
    EXPECT_EQ(Get("JobsCount"), "0");
    EXPECT_TRUE(std::filesystem::exists(TestFolder() / "data" / "fonts" / "Digit.ttf"));

    // A second start shows the title followed by " already running" and ends; the first stays.
    auto second = jobtest::StartProgram(MANAGER_PROGRAM);
    ASSERT_TRUE(second->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(second->exitCode(), 0);
    std::ifstream log(TestFolder() / "msgbox.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "Talmor Tonewright Demo|Talmor Tonewright Demo already running");
    EXPECT_EQ(program->state(), QProcess::Running);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Talmor Tonewright Demo"), h);

    // The same check in this program's start-up procedure.
    const testsupport::Replaced<std::string> title(vb::App::Title, vb::App::SetTitle, "Talmor Tonewright Demo");
    RecordingMsgBox box;
    EXPECT_EQ(manager::Main(), nullptr);
    ASSERT_EQ(box.Count(), 1u);
    EXPECT_EQ(box.Shown()[0].Prompt, "Talmor Tonewright Demo already running");
    EXPECT_EQ(box.Shown()[0].Title, "Talmor Tonewright Demo");

    vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
    program->kill();
    program->waitForFinished(jobtest::kGenerousWaitMs);
}

// A job root named relative to the folder the manager was started in, or through /proc/self (which
// names another folder in each program), is the folder the manager meant, also for the editor it
// starts in the program folder: the job opens there, with no message.
TEST_F(TwoPrograms, AJobRootNamedFromTheManagersFolderIsTheEditorsToo) {
    for (const std::string named : {"relative-jobs", "/proc/self/cwd/relative-jobs"}) {
        SCOPED_TRACE(named);
        std::filesystem::remove(jobtest::MessageLog());
        const std::filesystem::path started = TestFolder() / "started-here";
        std::filesystem::remove_all(started);
        std::filesystem::create_directories(started / "relative-jobs");
        jobtest::CommandFile script(started / "script");
        auto manager = jobtest::StartProgram(MANAGER_PROGRAM, {},
                                             {{"TONEWRIGHT_JOB_ROOT", named},
                                              {"TONEWRIGHT_TEST_MANAGER_SCRIPT", script.Path().string()}},
                                             started);
        ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Talmor Tonewright Demo") != 0; }));
        ASSERT_TRUE(script.Run("open Elsewhere"));
        const vb::HWND editor = vb::FindWindowA(nullptr, "Elsewhere");
        EXPECT_NE(editor, 0);
        EXPECT_TRUE(std::filesystem::is_directory(started / "relative-jobs" / "MusicJob0" / "donefiles"));
        EXPECT_EQ(jobtest::LoggedMessages(), std::vector<std::string>{});
        vb::SendMessageA(editor, vb::WM_CLOSE, 0, 0);
        EXPECT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Elsewhere") == 0; }));
        manager->kill();
        manager->waitForFinished(jobtest::kGenerousWaitMs);
    }
}

// A settings store that cannot be written (a read-only folder with no store in it, so nothing can
// be read either): the store says so once, at the first read, and the manager goes on without
// saving (no run-time error ends it) until it is closed.
TEST_F(TwoPrograms, AnUnwritableStoreIsToldOnceAndTheManagerGoesOn) {
    std::filesystem::remove(jobtest::MessageLog());
    const auto store = TestFolder() / "read-only-store";
    std::filesystem::create_directories(store);
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto program = jobtest::StartProgram(MANAGER_PROGRAM, {}, {{"TONEWRIGHT_SETTINGS_DB", (store / "settings.db").string()}});
    ASSERT_TRUE(program->waitForStarted(jobtest::kGenerousWaitMs));
    ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Talmor Tonewright Demo") != 0; }));
    const vb::HWND h = vb::FindWindowA(nullptr, "Talmor Tonewright Demo");
    // Its load has run (the window is registered after it); let its timers tick a while.
    EXPECT_FALSE(program->waitForFinished(1500));
    int told = 0;
    for (const auto& line : jobtest::LoggedMessages()) {
        if (line.find("|Settings cannot be used: ") != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1) << "the store tells once";
    EXPECT_EQ(jobtest::LoggedMessages().size(), 1u);
    vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    std::filesystem::permissions(store, std::filesystem::perms::owner_all);
}

// A store that others may write from some moment on while the manager runs is refused at its next
// write, as it would be at opening: New Job is refused at the click with that reason, no name is
// asked and no editor started, and the manager tells it once, however often its timers read the
// store afterwards; it goes on answering and closes as usual.
TEST_F(TwoPrograms, AStoreOthersMayNowWriteRefusesNewJobAtTheClickWithItsReason) {
    std::filesystem::remove(jobtest::MessageLog());
    const auto store = TestFolder() / "store-opened-later";
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    const std::string db = (store / "settings.db").string();
    jobtest::CommandFile script(TestFolder() / "refused-script");
    auto program = jobtest::StartProgram(
        MANAGER_PROGRAM, {}, {{"TONEWRIGHT_SETTINGS_DB", db}, {"TONEWRIGHT_TEST_MANAGER_SCRIPT", script.Path().string()}});
    ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Talmor Tonewright Demo") != 0; }));
    ASSERT_TRUE(jobtest::WaitUntil([&] { return std::filesystem::exists(db); }));
    ASSERT_EQ(::chmod(db.c_str(), 0666), 0);
    const std::string why = "the settings file " + db + " can be written by other users";
    ASSERT_TRUE(script.Run("open Refused"));
    ASSERT_TRUE(script.Run("open Refused again"));
    EXPECT_EQ(vb::FindWindowA(nullptr, "Refused"), 0);
    // Its timers read the store meanwhile; a close through the window's own path ends it.
    EXPECT_FALSE(program->waitForFinished(1000));
    // Each click is refused with the reason; the store's own notice of it comes once at most, when a
    // write of the manager's found it before the first click did.
    const std::string refused = "Talmor Tonewright Demo|No job can open: it cannot be handed over to the music editor "
                                "(Settings store: " + why + ").";
    const std::string notice = "Talmor Tonewright Demo|Settings cannot be used: " + why +
                               ". The default settings are used, and changes are not saved.";
    std::vector<std::string> told = jobtest::LoggedMessages();
    if (!told.empty() && told.front() == notice) told.erase(told.begin());
    EXPECT_EQ(told, (std::vector<std::string>{refused, refused}));
    vb::SendMessageA(vb::FindWindowA(nullptr, "Talmor Tonewright Demo"), vb::WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(program->exitCode(), 0);
}

// While another program holds the settings store, the manager program starts and shows its window
// without waiting for it: its reads take their defaults and it tells once that the settings are
// busy; its saves give up after their retry and it goes on. Once the holder lets go, it closes as
// usual.
TEST_F(TwoPrograms, TheManagerStartsWhileAnotherProgramHoldsTheStoreAndTellsOnce) {
    std::filesystem::remove(jobtest::MessageLog());
    const auto store = TestFolder() / "held-store" / "settings.db";
    {
        const testsupport::Environment other("TONEWRIGHT_SETTINGS_DB", store.string());
        vb::SaveSetting(kApp, "Other", "Made", "1");
        jobtest::LetGoOfStore();
    }
    std::optional<jobtest::HeldStore> holder(std::in_place, store.string());
    ASSERT_TRUE(holder->Held());
    auto program = jobtest::StartProgram(MANAGER_PROGRAM, {},
                                         {{"TONEWRIGHT_SETTINGS_DB", store.string()},
                                          {"TONEWRIGHT_TEST_SETTINGS_WAITS", "200 1000"}});
    ASSERT_TRUE(program->waitForStarted(jobtest::kGenerousWaitMs));
    // Its window shows, and answers a message, within a bound far below the holder's time (which
    // is unbounded here).
    constexpr int kAnswersWithinMs = 20000;
    ASSERT_TRUE(jobtest::WaitUntil([] { return vb::FindWindowA(nullptr, "Talmor Tonewright Demo") != 0; }));
    const vb::HWND h = vb::FindWindowA(nullptr, "Talmor Tonewright Demo");
    EXPECT_TRUE(jobtest::WaitUntil([h] { return vb::IsWindowVisible(h); }, kAnswersWithinMs));
    vb::SendMessageA(h, vb::WM_SHOWWINDOW, 0, 0);
    EXPECT_TRUE(jobtest::WaitUntil([h] { return !vb::IsWindowVisible(h); }, kAnswersWithinMs));
    EXPECT_EQ(program->state(), QProcess::Running);
    int busy = 0;
    for (const auto& line : jobtest::LoggedMessages()) {
        if (line.find("|The settings are busy: another program holds the settings store " + store.string() + ".") !=
            std::string::npos) {
            ++busy;
        }
    }
    EXPECT_EQ(busy, 1) << "the store tells once";
    holder.reset();
    vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
    ASSERT_TRUE(program->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
}

}  // namespace
