// The manager's window: its load, the opening of a job with a stand-in editor of this process (the
// waits made short through the time scale), the refused names, the failed starts, the job watch
// and the exit; and the start-up: the display font and the second instance.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QTimer>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/HandOver.h"
#include "protocol/Opening.h"
#include "manager/ModuleMain.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fonts/Fonts.h"
#include "platform/runtime/BusyLoop.h"
#include "platform/runtime/DoEvents.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/HeldStore.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ProcessState.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/StandInWindows.h"
#include "tests/support/UserInput.h"

using manager::frmHL;

namespace {

constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "HLManagerKx";

using jobtest::StandInEditor;

class Manager : public jobtest::ManagerWindowTest {
protected:
    // Answers the input box with `name`.
    void Name(const std::string& name, bool cancel = false) {
        vb::SetDialogHandler([this, name, cancel](const vb::DialogRequest& r) {
            asked.push_back(r);
            return vb::DialogAnswer{cancel, cancel ? "" : name};
        });
    }
    // The shell starts a stand-in editor for the job `name` with a first status `state` ("" none);
    // `then` runs once it has stored it.
    void Editor(const std::string& name, const std::string& state = "Show", std::intptr_t result = vb::kShellSuccess,
                std::function<void()> then = {}) {
        vb::SetShellHandler([this, name, state, result, then](const vb::ShellRequest& r) {
            launches.push_back(r);
            if (result > 32 && !name.empty()) editors.push_back(std::make_unique<StandInEditor>(name, state));
            if (then) then();
            return result;
        });
    }
    std::string Get(const std::string& key) { return vb::GetSetting(kApp, kSection, key, "(none)"); }
    // The program's own event processing, as the manager installs it at its start.
    static void ProgramEvents() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::vector<vb::DialogRequest> asked;
    std::vector<vb::ShellRequest> launches;
    std::vector<std::unique_ptr<StandInEditor>> editors;
};

TEST_F(Manager, LoadLeavesExactlyJobsCountAndItsHandle) {
    vb::SaveSetting(kApp, kSection, "4711", "4711\\0\\0\\Show\\0\\0\\0\\MusicJob3");
    vb::SaveSetting(kApp, kSection, "JobName", "/old/Old Job\\4");
    vb::SaveSetting(kApp, kSection, "JobsCount", "3");
    frmHL form;
    form.Load();
    const auto rows = jobtest::Section(kApp, kSection);
    EXPECT_EQ(rows, (std::map<std::string, std::string>{{"JobsCount", "0"}, {"HLManager", std::to_string(form.hWnd())}}));
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_EQ(form.Jobs().LastColumn(), 1);
    EXPECT_TRUE(form.TopPane.ImgExit.Enabled());
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(vb::FindWindowA(nullptr, "Talmor Tonewright Demo"), form.hWnd());
}

TEST_F(Manager, OpeningHandsTheJobOverAndMarksItsWindow) {
    frmHL form;
    form.Load();
    Name("Music Job");
    // While the editor starts, the manager's window carries the mark of the opening.
    vb::HWND mark = 0;
    Editor("Music Job", "Show", vb::kShellSuccess, [&] { mark = vb::GetPropA(form.hWnd(), "Music Job"); });
    form.ImgTras_MouseDown(1, 0, 1, 1);
    EXPECT_EQ(mark, form.hWnd());
    EXPECT_EQ(vb::GetPropA(form.hWnd(), "Music Job"), 0) << "the mark outlived the opening";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, vb::DialogKind::Input);
    EXPECT_EQ(asked[0].Prompt, "Enter the job's name");
    EXPECT_EQ(asked[0].Title, "Job Name");
    EXPECT_EQ(asked[0].FileName, "Music Job");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].Verb, "open");
    EXPECT_EQ(launches[0].File, vb::App::Path() + "/HarluneAppKx.exe");
    EXPECT_EQ(launches[0].Parameters, "");
    EXPECT_EQ(launches[0].Directory, vb::App::Path());
    EXPECT_EQ(Get("JobName"), protocol::JobRoot() + "/Music Job\\4");
    EXPECT_EQ(Get("JobsCount"), "1");
    const vb::HWND h = editors[0]->h;
    EXPECT_EQ(vb::GetPropA(h, "Music Job"), h);
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_EQ(form.Jobs().Column(0)->Name, "Music Job");
    EXPECT_EQ(form.Jobs().Column(0)->Status.Handle, h);
    EXPECT_EQ(form.Jobs().Column(0)->Status.JobFolder, "MusicJob0");
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(vb::ScreenMousePointer(), vb::vbDefault);

    Name("Second");
    Editor("Second");
    form.ImgTras_MouseDown(1, 0, 1, 1);
    EXPECT_EQ(Get("JobsCount"), "2");
    EXPECT_EQ(Get("JobName"), protocol::JobRoot() + "/Second\\4");
    EXPECT_EQ(vb::GetPropA(editors[1]->h, "Second"), editors[1]->h);
    EXPECT_EQ(form.Jobs().JobCount(), 2);
}

TEST_F(Manager, CancelAndRefusedNamesStartNothing) {
    frmHL form;
    form.Load();
    Name("Music Job");
    Editor("Music Job");
    form.ImgTras_MouseDown(1, 0, 1, 1);
    const std::string handOver = Get("JobName");
    StandInEditor foreign("Some Window", "");

    struct Case {
        std::string name;
        bool cancel;
    };
    const Case cases[] = {{"", true}, {"", false}, {"Music Job", false}, {"MUSIC JOB", false},
                          {"talmor tonewright demo", false}, {"a/b", false}, {"a\\b", false}, {"some window", false}};
    for (const Case& c : cases) {
        launches.clear();
        std::vector<std::string> shown;
        vb::SetModalFormHook([&](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            shown.push_back(box.LabelHeader.Caption() + "|" + box.Label1.Caption() + "|" + box.Button(0).Caption());
            EXPECT_FALSE(box.Button(1).Visible());
            box.Button_Click(0);
        });
        Name(c.name, c.cancel);
        form.ImgTras_MouseDown(1, 0, 1, 1);
        EXPECT_TRUE(launches.empty()) << c.name;
        EXPECT_EQ(Get("JobsCount"), "1") << c.name;
        EXPECT_EQ(Get("JobName"), handOver) << c.name;
        EXPECT_EQ(form.Jobs().JobCount(), 1) << c.name;
        EXPECT_TRUE(form.Timer1.Enabled()) << c.name;
        if (c.name.empty()) {
            EXPECT_TRUE(shown.empty());
        } else if (c.name.find_first_of("/\\") != std::string::npos) {
            // A name the hand-over cannot carry has its own reason.
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "NOTICE|A job's name cannot contain \"/\" or \"\\\", you must set a different name. |OK"}))
                << c.name;
        } else {
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "NOTICE|A job with this name already exists in the system, you must set a different "
                                 "name. |OK"}))
                << c.name;
        }
    }
}

TEST_F(Manager, FailedStartsAreReportedAndTheOpeningEnds) {
    frmHL form;
    form.Load();
    RecordingMsgBox box;
    struct Case {
        std::string windowTitle;  // the editor's window, "" none
        std::string state;        // its first status, "" none
        std::intptr_t result;
        std::string message;      // "" for none
    };
    const Case cases[] = {
        {"", "", vb::SE_ERR_FNF, "The music editor could not be started."},
        // A program the launcher refuses is told by the launcher, with the reason; nothing more.
        {"", "", vb::SE_ERR_ACCESSDENIED, ""},
        {"", "", vb::kShellSuccess, "The music editor did not open the window of the job \"Job\"."},
        {"Job", "", vb::kShellSuccess, "The music editor did not report the status of the job \"Job\"."},
        {"Job", "Close", vb::kShellSuccess, ""},  // an editor of that name is closing
    };
    for (const Case& c : cases) {
        box.Clear();
        editors.clear();
        Name("Job");
        Editor(c.windowTitle, c.state, c.result);
        form.ImgTras_MouseDown(1, 0, 1, 1);
        EXPECT_EQ(form.Jobs().JobCount(), 0) << c.message;
        EXPECT_EQ(Get("JobsCount"), "0") << c.message;
        EXPECT_TRUE(form.Timer1.Enabled()) << c.message;
        EXPECT_EQ(vb::ScreenMousePointer(), vb::vbDefault) << c.message;
        if (c.message.empty()) {
            EXPECT_EQ(box.Count(), 0u);
        } else {
            ASSERT_EQ(box.Count(), 1u) << c.message;
            EXPECT_EQ(box.Shown()[0].Prompt, c.message);
            EXPECT_EQ(box.Shown()[0].Title, "Talmor Tonewright Demo");
        }
        if (!editors.empty()) {
            EXPECT_EQ(vb::GetPropA(editors[0]->h, "Job"), 0);
        }
        // Given up, whether an editor was started or not: no later editor finds the hand-over or
        // the mark of the opening, and one whose window is there is closed, so that the job never
        // opens behind the user's back.
        EXPECT_EQ(Get("JobName"), "(none)") << c.message;
        EXPECT_EQ(vb::GetPropA(form.hWnd(), "Job"), 0) << c.message;
        if (!editors.empty()) {
            EXPECT_EQ(editors[0]->log, std::vector<std::string>{"close"}) << c.message;
        }
    }
}

// A job that cannot be handed over through the settings (the store held by another program past
// the retry, or refused for good, which refuses the click before the name is asked) is refused with
// one box, the store's reason under the program's title: no editor is started, no job folder made,
// the count and the table stay as they were, and the window's events run while the hand-over waits.
// The next job opens as usual.
TEST_F(Manager, AJobThatCannotBeHandedOverIsRefusedWithTheStoresReason) {
    namespace fs = std::filesystem;
    frmHL form;
    form.Show();
    const testsupport::Replaced<vb::DoEventsHandler> events(vb::SetDoEventsHandler, ProgramEvents);
    const fs::path db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(100), std::chrono::milliseconds(500)});
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> spoil;  // puts the store in its state for the object's life
        std::string reason;
    };
    const Case cases[] = {
        {"held",
         [&] { return std::make_shared<jobtest::HeldStore>(db.string()); },
         "the settings file " + db.string() + " is held by another program"},
        {"a link",
         [&] {
             fs::rename(db, db.string() + ".real");
             fs::create_symlink(db.string() + ".real", db);
             return std::shared_ptr<void>(nullptr, [db](void*) {
                 fs::remove(db);
                 fs::rename(db.string() + ".real", db);
                 jobtest::LetGoOfStore();
             });
         },
         "the settings file " + db.string() + " is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        std::vector<vb::MsgBoxRequest> boxes;
        // The window's ticks counted when the name is given, just before the hand-over, and when
        // the box comes: only the hand-over's wait lies between.
        int ticks = 0, ticksAtName = -1, ticksAtBox = -1;
        QTimer window;  // a timer of the window's, which ticks only while its events run
        QObject::connect(&window, &QTimer::timeout, [&] { ++ticks; });
        {
            jobtest::LetGoOfStore();
            const auto spoiled = c.spoil();
            // A read tells once that the store is busy or not used (the watch's first read may
            // come at any tick): the refusal adds one box of its own.
            Get("JobsCount");
            const vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
                boxes.push_back(r);
                if (ticksAtBox < 0) ticksAtBox = ticks;
                return vb::vbOK;
            });
            vb::SetDialogHandler([&](const vb::DialogRequest&) {
                ticksAtName = ticks;
                return vb::DialogAnswer{false, "Job"};
            });
            Editor("Job");
            window.start(10);
            ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
            window.stop();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Title, "Talmor Tonewright Demo");
        if (std::string(c.name) == "held") {
            // Held, the store may be free again by the hand-over: the name is asked, and the
            // hand-over waits for the store with the window's events running.
            EXPECT_EQ(boxes[0].Prompt, "The job \"Job\" cannot open: it cannot be handed over to the music editor "
                                       "(Settings store: " + c.reason + ").");
            ASSERT_GE(ticksAtName, 0) << "the name was not asked";
            EXPECT_GT(ticksAtBox, ticksAtName) << "no event ran while the hand-over waited";
        } else {
            // Refused for good, the store refuses the click itself: no name is asked.
            EXPECT_EQ(boxes[0].Prompt, "No job can open: it cannot be handed over to the music editor (Settings store: " +
                                           c.reason + ").");
            EXPECT_EQ(ticksAtName, -1) << "the name was asked";
        }
        EXPECT_TRUE(launches.empty());
        EXPECT_EQ(form.Jobs().JobCount(), 0);
        EXPECT_EQ(Get("JobsCount"), "0");
        EXPECT_EQ(Get("JobName"), "(none)");
        EXPECT_FALSE(fs::exists(fs::path(protocol::JobRoot()) / "MusicJob0"));
        EXPECT_EQ(vb::ScreenMousePointer(), vb::vbDefault);
    }
    Name("Next");
    Editor("Next");
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    EXPECT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_EQ(Get("JobsCount"), "1");
}

// Another program writes to the settings store at length from the moment the editor has reported
// its status: the job is listed all the same, without a word about the settings, and its count is
// stored once the store is free. Nothing is undone for a count that will still be stored.
TEST_F(Manager, AJobIsListedAtOnceAndCountedOnceTheStoreIsFree) {
    frmHL form;
    form.Show();
    const std::string db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(100), std::chrono::milliseconds(500)});
    std::optional<jobtest::HeldStore> held;
    Editor("Job", "Show", vb::kShellSuccess, [&] { held.emplace(db, jobtest::HeldStore::Hold::Writes); });
    Name("Job");
    RecordingMsgBox box;
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    ASSERT_TRUE(held && held->Held());
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    // The user sees the job in the list of music jobs, and its editor stays open.
    ASSERT_TRUE(jobtest::WaitUntil([&] { return form.TopPane.ImgMusic.Enabled(); }));
    ASSERT_TRUE(userinput::Click(form.TopPane.ImgMusic));
    EXPECT_EQ(form.ListPane.LblJob(0).Caption(), "Job");
    EXPECT_TRUE(form.ListPane.LblJob(0).Visible());
    EXPECT_EQ(editors[0]->log, std::vector<std::string>{});
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{});
    EXPECT_EQ(jobtest::Section(kApp, kSection)["JobsCount"], "0");  // the store is still held
    held.reset();
    EXPECT_FALSE(vb::SaveKeptSettings());
    EXPECT_EQ(jobtest::Section(kApp, kSection)["JobsCount"], "1");
    EXPECT_EQ(form.Jobs().JobCount(), 1);
}

// The settings store turns read-only once the editor has reported its status, so that the job's
// count can never be stored: the job is given up as one step, its editor closed and nothing of it
// kept (the manager does not count it), and the user is told why in one box. Once the store can be
// written again, the next job is the only one counted.
TEST_F(Manager, AJobWhoseCountTheStoreRefusesIsGivenUpWithItsEditor) {
    namespace fs = std::filesystem;
    frmHL form;
    form.Show();
    const fs::path db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const fs::path readOnly = db.parent_path() / "read-only.db";
    fs::remove(readOnly);
    testsupport::Environment store;
    Editor("Job", "Show", vb::kShellSuccess, [&] {
        // A copy of the store as it stands, read-only, takes its place.
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, ("VACUUM INTO '" + readOnly.string() + "'").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        fs::permissions(readOnly, fs::perms::owner_read);
        store.Set("TONEWRIGHT_SETTINGS_DB", readOnly.string());
    });
    Name("Job");
    RecordingMsgBox box;
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"The job \"Job\" cannot open: the number of open jobs cannot be "
                                                      "stored (Settings store: the settings file " +
                                                      readOnly.string() + " is read-only)."});
    EXPECT_EQ(editors[0]->log, std::vector<std::string>{"close"});
    EXPECT_EQ(vb::GetPropA(editors[0]->h, "Job"), 0);
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_EQ(form.JobsCountCache(), 0) << "the job given up is counted";
    EXPECT_EQ(vb::ScreenMousePointer(), vb::vbDefault);

    store.Set("TONEWRIGHT_SETTINGS_DB", db.string());
    Name("Next");
    Editor("Next");
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    EXPECT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_EQ(form.JobsCountCache(), 1);
    EXPECT_FALSE(vb::SaveKeptSettings());
    EXPECT_EQ(jobtest::Section(kApp, kSection)["JobsCount"], "1");
}

// An editor that takes the job of an opening the manager has given up ends without showing its
// window and without a word, so that the job never opens behind the user's back and no editor runs
// on unlisted. Another program holds the settings store for writes during the opening, so that the
// manager cannot withdraw the hand-over when it gives up: the editor that the manager started waits
// meanwhile to take the hand-over, and shows its window only after the manager stopped waiting for
// it; or the editor cannot be started, and one started by hand later finds the hand-over.
TEST_F(Manager, AnEditorOfAJobTheManagerGaveUpEndsWithoutShowingItsWindow) {
    namespace fs = std::filesystem;
    frmHL form;
    form.Show();
    const std::string db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(300)});
    struct Case {
        const char* name;
        bool started;  // the manager starts the editor (else it cannot, and one is started by hand)
        std::string told;
    };
    const Case cases[] = {
        {"slow editor", true, "The music editor did not open the window of the job \"Job\"."},
        {"editor started by hand", false, "The music editor could not be started."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(jobtest::MessageLog());
        std::vector<std::unique_ptr<QProcess>> programs;
        std::optional<jobtest::HeldStore> held;
        vb::SetShellHandler([&](const vb::ShellRequest&) {
            held.emplace(db, jobtest::HeldStore::Hold::Writes);
            if (!c.started) return vb::SE_ERR_FNF;
            // The editor waits for the store to take the hand-over, longer than the opening lasts.
            programs.push_back(
                jobtest::StartProgram(EDITOR_PROGRAM, {}, {{"TONEWRIGHT_TEST_SETTINGS_WAITS", "50 90000"}}));
            return vb::kShellSuccess;
        });
        Name("Job");
        RecordingMsgBox box;
        ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
        ASSERT_TRUE(held && held->Held());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{c.told});
        EXPECT_EQ(vb::GetPropA(form.hWnd(), "Job"), 0) << "the opening is still marked";
        ASSERT_EQ(jobtest::Section(kApp, kSection)["JobName"], protocol::JobRoot() + "/Job\\4")
            << "the hand-over was withdrawn, so no editor can take it";
        held.reset();
        if (!c.started) programs.push_back(jobtest::StartProgram(EDITOR_PROGRAM));
        QProcess& editor = *programs.back();
        bool shown = false;
        ASSERT_TRUE(jobtest::WaitUntil([&] {
            const vb::HWND h = vb::FindWindowA(nullptr, "Job");
            shown = shown || (h != 0 && vb::IsWindowVisible(h));
            return shown || editor.state() == QProcess::NotRunning;
        }));
        EXPECT_FALSE(shown) << "the editor showed the window of a job given up";
        jobtest::KillAll(programs);
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0);
        EXPECT_EQ(Get("JobName"), "(none)");  // taken, so that no later editor takes it either
        EXPECT_EQ(vb::FindWindowA(nullptr, "Job"), 0);
        EXPECT_EQ(jobtest::LoggedMessages(), std::vector<std::string>{});
        EXPECT_EQ(form.Jobs().JobCount(), 0);
    }
}

// An editor whose window comes while the manager gives the opening up (here while the withdrawal of
// the hand-over waits for a store that another program holds), and which still finds the opening
// marked, is closed by the manager's last look for the job's window: it never runs on unlisted.
TEST_F(Manager, AnEditorWindowThatComesWhileTheOpeningIsGivenUpIsClosed) {
    frmHL form;
    form.Show();
    const std::string db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(300)});
    std::optional<jobtest::HeldStore> held;
    bool wentOn = false;
    const testsupport::Replaced<vb::DoEventsHandler> events(vb::SetDoEventsHandler, [&] {
        if (!held || !editors.empty()) return;
        editors.push_back(std::make_unique<StandInEditor>("Job", ""));
        wentOn = protocol::OpeningGoesOn(editors[0]->h, "Job");
    });
    vb::SetShellHandler([&](const vb::ShellRequest&) {
        held.emplace(db, jobtest::HeldStore::Hold::Writes);
        return vb::SE_ERR_FNF;
    });
    Name("Job");
    RecordingMsgBox box;
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    ASSERT_TRUE(held && held->Held());
    ASSERT_EQ(editors.size(), 1u) << "no event ran while the hand-over was withdrawn";
    EXPECT_TRUE(wentOn) << "the opening was no longer marked while it was given up";
    EXPECT_EQ(editors[0]->log, std::vector<std::string>{"close"});
    EXPECT_EQ(vb::GetPropA(form.hWnd(), "Job"), 0);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"The music editor could not be started."});
    EXPECT_EQ(form.Jobs().JobCount(), 0);
}

// Another program takes the settings store as the editor starts, so that the editor's status cannot
// come: while the opening waits for it, the window keeps answering (its timers run), but a click on
// "New Job" meanwhile starts nothing. The opening then ends with its message, and the next click
// opens a job again.
TEST_F(Manager, WhileTheOpeningWaitsTheWindowAnswersButTheUserStartsNothing) {
    namespace fs = std::filesystem;
    frmHL form;
    form.Show();
    vb::SetSleepScale(0.05);  // the status wait: half a second; the fixture sets the scale back
    const testsupport::Replaced<vb::DoEventsHandler> events(vb::SetDoEventsHandler, ProgramEvents);
    const std::string db = std::getenv("TONEWRIGHT_SETTINGS_DB");
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(300)});
    std::shared_ptr<jobtest::HeldStore> held;
    vb::SetShellHandler([&](const vb::ShellRequest& r) {
        launches.push_back(r);
        editors.push_back(std::make_unique<StandInEditor>("Job", ""));
        jobtest::LetGoOfStore();
        held = std::make_shared<jobtest::HeldStore>(db);
        return vb::kShellSuccess;
    });
    Name("Job");
    int ticks = 0;
    bool clicked = false;
    QTimer meanwhile;
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        ++ticks;
        if (held && !clicked) {
            clicked = true;
            EXPECT_TRUE(userinput::Click(form.BottomPane.ImgTras));
        }
    });
    meanwhile.start(10);
    RecordingMsgBox box;
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    meanwhile.stop();
    ASSERT_TRUE(held && held->Held());
    EXPECT_TRUE(clicked) << "no event ran while the opening waited";
    EXPECT_GE(ticks, 5) << "the status wait let no events run";  // it polls some 25 times
    EXPECT_EQ(asked.size(), 1u) << "a click during the opening asked for another job";
    EXPECT_EQ(launches.size(), 1u);
    ASSERT_FALSE(box.Shown().empty());
    EXPECT_EQ(box.Shown().back().Prompt, "The music editor did not report the status of the job \"Job\".");
    held.reset();
    editors.clear();
    // The window takes the user again.
    Editor("Next");
    Name("Next");
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(form.Jobs().JobCount(), 1);
}

class Watch : public Manager {
protected:
    // Opens jobs named Job0.. with stand-in editors.
    void Open(frmHL& form, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name = "Job" + std::to_string(i);
            Name(name);
            Editor(name);
            form.ImgTras_MouseDown(1, 0, 1, 1);
        }
        ASSERT_EQ(form.Jobs().JobCount(), n);
    }
    static std::vector<std::string> Names(const frmHL& form) {
        std::vector<std::string> names;
        for (const auto& j : form.Jobs().Jobs()) names.push_back(j.Name);
        return names;
    }
};

TEST_F(Watch, AJobWhoseEditorIsGoneLeavesAtTheNextTick) {
    enum class How { Close, WindowGone, PropertyGone, Malformed, KeyMissing };
    for (How how : {How::Close, How::WindowGone, How::PropertyGone, How::Malformed, How::KeyMissing}) {
        editors.clear();
        frmHL form;
        form.Load();
        Open(form, 1);
        StandInEditor& e = *editors[0];
        const std::string key = std::to_string(e.h);
        form.Timer1_Timer();
        EXPECT_EQ(form.Jobs().JobCount(), 1) << "a running job stays";
        EXPECT_TRUE(form.TopPane.ImgExit.Enabled());  // the exit stays usable: it asks first
        switch (how) {
            case How::Close: vb::SaveSetting(kApp, kSection, key, key + "\\0\\0\\Close\\0\\0\\0\\MusicJob0"); break;
            case How::WindowGone: e.Gone(); break;
            case How::PropertyGone: vb::RemovePropA(e.h, "Job0"); break;
            case How::Malformed: vb::SaveSetting(kApp, kSection, key, "garbage"); break;
            case How::KeyMissing: vb::DeleteSetting(kApp, kSection, key); break;
        }
        form.Timer1_Timer();
        EXPECT_EQ(form.Jobs().JobCount(), 0) << static_cast<int>(how);
        EXPECT_EQ(Get("JobsCount"), "0");
        EXPECT_EQ(Get(key), "(none)");
        EXPECT_EQ(vb::GetPropA(e.h, "Job0"), 0);
        EXPECT_EQ(form.JobsCountCache(), 0);
        EXPECT_TRUE(form.TopPane.ImgExit.Enabled());
        vb::SetShellHandler({});
    }
}

// Another program holds the settings store while the watch looks at a running job, and lets it go
// while a write of the watch would still be waiting for it (the program's events run between a
// write's tries): a job whose status cannot be read while the store is held has not gone, so the
// job stays listed with its status and its mark, and its editor is left alone.
TEST_F(Watch, AStoreHeldForAWhileDropsNoRunningJob) {
    frmHL form;
    form.Show();
    Open(form, 1);
    const StandInEditor& e = *editors[0];
    const std::string key = std::to_string(e.h);
    const std::string status = Get(key);
    form.Timer1_Timer();
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(60000)});
    std::optional<jobtest::HeldStore> held;
    const testsupport::Replaced<vb::DoEventsHandler> events(vb::SetDoEventsHandler, [&] { held.reset(); });
    RecordingMsgBox box;  // the store tells once that it is busy
    jobtest::LetGoOfStore();
    held.emplace(std::getenv("TONEWRIGHT_SETTINGS_DB"));
    ASSERT_TRUE(held->Held());
    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 1) << "a running job was dropped while the store was held";
    held.reset();
    form.Timer1_Timer();
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    EXPECT_EQ(form.Jobs().Column(0)->Name, "Job0");
    EXPECT_EQ(Get(key), status);
    EXPECT_EQ(vb::GetPropA(e.h, "Job0"), e.h);
    EXPECT_EQ(e.log, std::vector<std::string>{});
    EXPECT_EQ(Get("JobsCount"), "1");
    // The user still finds the job in the list of music jobs.
    ASSERT_TRUE(userinput::Click(form.TopPane.ImgMusic));
    EXPECT_EQ(form.ListPane.LblJob(0).Caption(), "Job0");
    EXPECT_TRUE(form.ListPane.LblJob(0).Visible());
}

TEST_F(Watch, AtMostOneJobLeavesPerTickAndTheTableCloses) {
    frmHL form;
    form.Load();
    Open(form, 3);
    editors[2]->Gone();
    form.Timer1_Timer();
    EXPECT_EQ(Names(form), (std::vector<std::string>{"Job0", "Job1"}));
    EXPECT_EQ(form.Jobs().LastColumn(), 1);
    editors[0]->Gone();
    editors[1]->Gone();
    form.Timer1_Timer();
    EXPECT_EQ(Names(form), (std::vector<std::string>{"Job1"}));  // the other job moved to column 0
    EXPECT_EQ(Get("JobsCount"), "1");
    form.Timer1_Timer();
    EXPECT_TRUE(Names(form).empty());
    EXPECT_EQ(Get("JobsCount"), "0");
    // A tick that finds no job stops the watch and enables the exit.
    form.Timer1_Timer();
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_TRUE(form.TopPane.ImgExit.Enabled());
}

// The exit picture clicked with the mouse while jobs are open (the watch has seen them): it asks
// once, then closes every job window and ends, or stays on "Undo".
TEST_F(Watch, ExitClosesEveryJobWindowOrStaysOnUndo) {
    for (int answer : {0, 1}) {
        editors.clear();
        frmHL form;
        form.Show();
        Open(form, 2);
        form.Timer1_Timer();
        bool ended = false;
        form.EndProgram = [&] { ended = true; };
        std::vector<std::string> shown;
        vb::SetModalFormHook([&](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            shown.push_back(box.Label1.Caption());
            EXPECT_EQ(box.LabelHeader.Caption(), "WARNING!");
            EXPECT_EQ(box.Button(2).Caption(), "More");
            box.Button_Click(answer);
        });
        ASSERT_TRUE(userinput::Click(form.TopPane.ImgExit));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "    EXITS SYSTEM NOW SHALL DELETES ALL CURRENT JOB'S FILE FROM Tonewright WINDOWS, WOULD YOU "
                            "LIKE TO CONTINUE?");
        const std::vector<std::string> closed{"close"};
        for (const auto& e : editors) EXPECT_EQ(e->log, answer == 1 ? closed : std::vector<std::string>{});
        EXPECT_EQ(ended, answer == 1);
        EXPECT_EQ(form.Visible(), answer == 0);
        EXPECT_EQ(Get("JobsCount"), "2");  // the section stays until the next load
        EXPECT_EQ(form.Message, 0);
    }
}

TEST_F(Watch, ExitWithoutJobsAsksNothing) {
    frmHL form;
    form.Show();
    bool ended = false;
    form.EndProgram = [&] { ended = true; };
    int boxes = 0;
    vb::SetModalFormHook([&](vb::Form&) { ++boxes; });
    form.ImgExit_MouseDown(1, 0, 1, 1);
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(form.Visible());
}

TEST(StartUp, DisplayFontGoesIntoTheUserFontFolderOnce) {
    jobtest::JobRootFolder();
    TestApp();
    const auto program = TestFolder() / "program";
    const auto fonts = TestFolder() / "userfonts";
    std::filesystem::remove_all(fonts);  // a fresh user font folder, also when the test runs again
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(DIGIT_FONT, program / "Digit.ttf", std::filesystem::copy_options::overwrite_existing);
    const auto families = manager::InstallDisplayFont(program.string(), fonts.string());
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::filesystem::exists(fonts / "Digit.ttf"));
    EXPECT_TRUE(vb::FontFamilyAvailable(families[0]));
    // Present already: loaded from there, even without the shipped file.
    std::filesystem::remove(program / "Digit.ttf");
    EXPECT_EQ(manager::InstallDisplayFont(program.string(), fonts.string()), families);
    // Nothing to install: nothing happens.
    EXPECT_TRUE(manager::InstallDisplayFont((TestFolder() / "none").string(), (TestFolder() / "f2").string()).empty());
    EXPECT_FALSE(std::filesystem::exists(TestFolder() / "f2"));
}

// The font is taken by its exact name only, and only from a program folder that nobody but the user
// or the system may write: another user's "digit.ttf" beside it, or anything in a folder he may
// write (sticky or not), never reaches the user's font folder.
TEST(StartUp, AFontAnotherUserCouldPlaceIsNeverInstalled) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    jobtest::JobRootFolder();
    TestApp();
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        mode_t folderMode;
        bool shipped;  // "Digit.ttf" of the user's
        bool planted;  // "digit.ttf" of the other user's
        bool installed;
    };
    const Case cases[] = {
        {"closed", 0755, true, false, true},
        {"lower-case-only", 0777, false, true, false},
        {"sticky-lower-case-only", 01777, false, true, false},
        {"sticky-with-shipped", 01777, true, true, false},
        {"group-writable-with-shipped", 0775, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = TestFolder() / "font-trust" / c.name;
        const fs::path fonts = TestFolder() / "font-trust" / (std::string(c.name) + "-userfonts");
        fs::create_directories(program);
        if (c.shipped) fs::copy_file(DIGIT_FONT, program / "Digit.ttf", fs::copy_options::overwrite_existing);
        // The folder's group is the other user's, so that a group that may write is another user.
        ASSERT_EQ(::chown(program.c_str(), ::geteuid(), othertest::kOtherUser), 0);
        ASSERT_EQ(::chmod(program.c_str(), c.folderMode), 0);
        if (c.planted) {
            othertest::OtherUserProcess other([&] {
                std::error_code ec;
                fs::copy_file(DIGIT_FONT, program / "digit.ttf", ec);
            });
            ASSERT_EQ(other.Wait(), 0);
            ASSERT_TRUE(fs::exists(program / "digit.ttf"));
        }
        RecordingMsgBox boxes;
        EXPECT_EQ(manager::InstallDisplayFont(program.string(), fonts.string()).empty(), !c.installed);
        const bool copied = fs::exists(fonts) && !fs::is_empty(fonts);
        EXPECT_EQ(copied, c.installed);
        // A shipped font that is not used is told, with the reason.
        EXPECT_EQ(boxes.Count(), c.shipped && !c.installed ? 1u : 0u);
        if (boxes.Count() == 1) {
            EXPECT_EQ(boxes.Prompts()[0], "The display font \"" + (program / "Digit.ttf").string() + "\" is not used: \"" +
                                              program.string() + "\" can be written by other users.");
        }
    }
}

// Where the font is installed, too, it is taken by its exact name only and only from a folder that
// nobody else may write: another font planted there (as "digit.ttf" in the user's fonts, or as
// "Digit.ttf" in fonts inside a home that others may write) is never loaded; the shipped one is.
TEST(StartUp, AnInstalledFontAnotherUserCouldPlaceIsNeverLoaded) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    jobtest::JobRootFolder();
    TestApp();
    namespace fs = std::filesystem;
    const fs::path planted = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!fs::exists(planted)) GTEST_SKIP() << "no second font on this machine";
    const fs::path base = TestFolder() / "installed-font-trust";
    fs::remove_all(base);
    const fs::path program = base / "program";
    fs::create_directories(program);
    ::chmod(base.c_str(), 0755);
    fs::copy_file(DIGIT_FONT, program / "Digit.ttf");
    struct Case {
        const char* name;
        mode_t homeMode;
        const char* plantedName;
        std::string told;  // the box, when the installed font is refused
    };
    const fs::path openHome = base / "open-home";
    const Case cases[] = {
        {"other letter case", 0755, "digit.ttf", ""},
        {"home others may write", 0777, "Digit.ttf",
         "The display font \"" + (openHome / "fonts/Digit.ttf").string() + "\" is not used: \"" + openHome.string() +
             "\" can be written by other users."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = c.homeMode == 0777 ? openHome : base / "closed-home";
        const fs::path fonts = home / "fonts";
        fs::create_directories(fonts);
        ::chmod(home.c_str(), c.homeMode);
        ::chmod(fonts.c_str(), c.homeMode);
        othertest::OtherUserProcess other([&] {
            std::error_code ec;
            fs::copy_file(planted, fonts / c.plantedName, ec);
            if (ec) ::_exit(1);
        });
        if (c.homeMode != 0777) {
            ASSERT_EQ(other.Wait(), 1);  // a closed folder keeps him out: the user's own file stands in
            fs::copy_file(planted, fonts / c.plantedName);
        } else {
            ASSERT_EQ(other.Wait(), 0);
        }
        RecordingMsgBox boxes;
        const auto families = manager::InstallDisplayFont(program.string(), fonts.string());
        ASSERT_FALSE(families.empty());
        EXPECT_NE(families[0], "DejaVu Sans Mono");
        EXPECT_EQ(boxes.Count(), c.told.empty() ? 0u : 1u);
        if (!c.told.empty() && boxes.Count() == 1) {
            EXPECT_EQ(boxes.Prompts()[0], c.told);
        }
    }
}

TEST(BusyWait, CountsAndReturnsForNegativeCounts) {
    std::vector<std::int64_t> asked;
    const auto previous = vb::SetSpinRecorder([&](std::int64_t rounds) { asked.push_back(rounds); });
    for (const std::int32_t n : {-1, -93000, 0, 1, 3}) manager::BusyWait(n);
    vb::SetSpinRecorder(previous);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1, 23001, 69001}));  // n x 23000 + 1; none below 0
}

}  // namespace

namespace {

// A close from outside the manager (its window's close button, the desktop, the end of the
// session) takes the exit picture's path: the question when jobs are open, then the close message
// to every job window; "Undo" keeps the manager and its jobs.
TEST_F(Watch, AClosedWindowAsksAndClosesEveryJobWindowLikeTheExit) {
    for (int answer : {0, 1}) {
        editors.clear();
        frmHL form;
        form.Show();
        Open(form, 2);
        bool ended = false;
        form.EndProgram = [&] { ended = true; };
        std::vector<std::string> shown;
        vb::SetModalFormHook([&](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            shown.push_back(box.LabelHeader.Caption());
            box.Button_Click(answer);
        });
        vb::SendMessageA(form.hWnd(), vb::WM_CLOSE, 0, 0);
        EXPECT_EQ(shown, std::vector<std::string>{"WARNING!"});
        const std::vector<std::string> closed{"close"};
        for (const auto& e : editors) EXPECT_EQ(e->log, answer == 1 ? closed : std::vector<std::string>{});
        EXPECT_EQ(ended, answer == 1);
        EXPECT_EQ(form.hWnd() != 0, answer == 0) << "Undo keeps the window";
        vb::SetModalFormHook({});
    }
}

}  // namespace
