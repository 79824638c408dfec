// The editor's window and start-up, headless: the first status and the job folder, the clearing of
// a folder left behind, unique job numbers, hide and activation, the exit with and without its
// question, close requests, the start-up's refusals, and the small platform routines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/ModPlatform.h"
#include "editor/frmMusic.h"
#include "protocol/HandOver.h"
#include "protocol/Opening.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/HeldStore.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/StandInWindows.h"
#include "protocol/WindowStatus.h"
#include "voice/TalmorFunctions.h"

using editor::frmMusic;
namespace fs = std::filesystem;

namespace {

constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "HLManagerKx";

using jobtest::ManagerWindow;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Editor : public edtest::EditorJobRoot {
protected:
    std::unique_ptr<frmMusic> Loaded() {
        auto f = std::make_unique<frmMusic>();
        f->ApPath = root;
        f->EndProgram = [this] { ++ended; };
        f->Load();
        return f;
    }
    std::string Status(const frmMusic& f) { return vb::GetSetting(kApp, kSection, std::to_string(f.hWnd()), "-1"); }
    std::string Head(const frmMusic& f) { return edtest::StatusHead(f); }

    int ended = 0;
};

TEST_F(Editor, LoadStoresTheFirstStatusAndMakesTheJobFolder) {
    vb::SaveSetting("HarluneAppKx", "TimeMeter", "Counter", "41");
    auto f = Loaded();
    ASSERT_FALSE(f->LoadFailed);
    EXPECT_EQ(f->JobNum, 0);
    EXPECT_EQ(Status(*f), Head(*f) + "Show\\0\\0\\0\\MusicJob0");
    // Both reach the job folder through the folder as opened.
    EXPECT_EQ(f->DonePath, f->JobFolderPath() + "/donefiles/");
    EXPECT_EQ(f->TargetPath, f->JobFolderPath() + "/segments/");
    EXPECT_TRUE(fs::equivalent(f->DonePath, root + "/MusicJob0/donefiles/"));
    EXPECT_TRUE(fs::equivalent(f->TargetPath, root + "/MusicJob0/segments/"));
    EXPECT_EQ(Entries(root + "/MusicJob0"), (std::vector<std::string>{"donefiles/", "segments/"}));
    EXPECT_EQ(vb::GetSetting("HarluneAppKx", "TimeMeter", "Counter"), "42");
    EXPECT_EQ(f->LblJobName.Caption(), "Music");
    EXPECT_FALSE(f->Readouts.LblLeftPos.Visible());
    EXPECT_FALSE(f->Readouts.LblRightPos.Visible());
}

// Another program holds the settings store past the retry as the editor loads: the job cannot open,
// for the store's reason (the store itself tells nobody), no job folder is made, and once the store
// is free the status of the job that never opened is not written after all, so the manager finds
// nothing of it.
TEST_F(Editor, AStatusThatCannotBeStoredLeavesNoJobBehind) {
    const testsupport::Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                                         {std::chrono::milliseconds(50), std::chrono::milliseconds(200)});
    std::unique_ptr<frmMusic> f;
    {
        jobtest::LetGoOfStore();
        const jobtest::HeldStore holder(std::getenv("TONEWRIGHT_SETTINGS_DB"));
        ASSERT_TRUE(holder.Held());
        RecordingMsgBox boxes;
        f = Loaded();
        ASSERT_TRUE(f->LoadFailed);
        EXPECT_EQ(f->LoadError, "The job's status cannot be stored in the settings (Settings store: the settings file " +
                                    std::string(std::getenv("TONEWRIGHT_SETTINGS_DB")) + " is held by another program).");
        EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{});
    }
    EXPECT_FALSE(vb::SaveKeptSettings());
    EXPECT_EQ(Status(*f), "-1");
    EXPECT_FALSE(fs::exists(fs::path(root) / "MusicJob0"));
}

TEST_F(Editor, TheMainWindowBarIsTheWindowsOwnWhileTheWindowExists) {
    const vb::ProgressBar* bar = nullptr;
    {
        const auto f = Loaded();
        bar = &f->Readouts.FillBarPicH1;
        EXPECT_EQ(&MainWindowBar(), bar);
    }
    // Gone with the window: the pitch change never drives a destroyed bar.
    EXPECT_NE(&MainWindowBar(), bar);
}

TEST_F(Editor, AFolderLeftBehindIsEmptiedToItsTwoSubFolders) {
    const fs::path job = jobtest::JobRootFolder() / "MusicJob0";
    Touch(job / "old.wav");
    Touch(job / "PlayChanges.wav");
    Touch(job / "segments" / "song.wav");
    Touch(job / "donefiles" / "[M#1]song.wav");
    Touch(job / "foreign" / "file.txt");
    Touch(job / "foreign" / "deeper" / "file.txt");
    auto f = Loaded();
    EXPECT_EQ(Entries(job), (std::vector<std::string>{"donefiles/", "segments/"}));
}

TEST_F(Editor, ANewJobNeverTakesTheFolderOfARunningOne) {
    vb::SaveSetting(kApp, kSection, "JobsCount", "0");  // the count of open jobs would say 0
    auto first = Loaded();
    Touch(jobtest::JobRootFolder() / "MusicJob0" / "segments" / "song.wav");
    auto second = Loaded();
    EXPECT_EQ(first->JobNum, 0);
    EXPECT_EQ(second->JobNum, 1);
    EXPECT_TRUE(Status(*second).ends_with("\\MusicJob1"));
    EXPECT_TRUE(fs::exists(jobtest::JobRootFolder() / "MusicJob0" / "segments" / "song.wav"));
    first.reset();  // the first editor ends: its number is free again
    auto third = Loaded();
    EXPECT_EQ(third->JobNum, 0);
}

TEST_F(Editor, HideAndActivationKeepTheOtherFields) {
    auto f = Loaded();
    f->Show();
    WindowStatus.Kind = "Music";
    WindowStatus.Done = 1;
    WindowStatus.Progress = 1;
    f->Label3_MouseDown(1, 0, 1, 1);
    EXPECT_EQ(Status(*f), Head(*f) + "Hide\\Music\\1\\1\\MusicJob0");
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(vb::IsWindowVisible(f->hWnd()));
    f->Show();
    f->Form_Activate();
    EXPECT_EQ(Status(*f), Head(*f) + "Show\\Music\\1\\1\\MusicJob0");
    f->Move(1500, 3000);
    f->Form_Resize();
    EXPECT_EQ(Status(*f), Head(*f) + "Show\\Music\\1\\1\\MusicJob0");
    EXPECT_TRUE(Head(*f).ends_with("\\1500\\3000\\"));
}

TEST_F(Editor, ExitAsksOnlyWithADoneFileAndWritesClose) {
    struct Case {
        std::string doneFile;
        std::string msg7;
        int answer;     // -1: no question expected
        bool ends;
    };
    const Case cases[] = {
        {"", "0", -1, true},
        {"song.wav", "1", -1, true},
        {"song.wav", "0", 1, true},
        {"song.wav", "0", 0, false},  // "Undo": the editor stays
    };
    for (const Case& c : cases) {
        ended = 0;
        WindowStatus = WindowStatusRecord{};
        auto f = Loaded();
        f->Show();
        WindowStatus.Kind = "Music";
        WindowStatus.Done = 1;
        f->Form_Activate();
        const std::string before = Status(*f);
        f->LblDoneFileName.SetCaption(c.doneFile);
        vb::SaveSetting(kApp, "DubbingKx", "Msg7", c.msg7);
        f->imgE.SetVisible(false);
        std::vector<std::string> asked;
        vb::SetModalFormHook([&](vb::Form& form) {
            auto& box = static_cast<dialogs::frmMessgBox&>(form);
            asked.push_back(box.LabelHeader.Caption() + "|" + box.Label1.Caption() + "|" + box.Button(0).Caption() +
                            "|" + box.Button(1).Caption() + "|" + box.Button(2).Caption());
            EXPECT_TRUE(box.Check1.Visible());
            box.Button_Click(c.answer);
        });
        f->imgE_MouseUp(1, 1, 1.0f, 1.0f);
        EXPECT_TRUE(f->imgE.Visible());
        if (c.answer < 0) {
            EXPECT_TRUE(asked.empty());
        } else {
            EXPECT_EQ(asked, (std::vector<std::string>{
                                 "WARNING!|EXIT SYSTEM NOW WILL DELETE ALL CURRENT JOB'S FILES FROM Tonewright, WOULD "
                                 "YOU LIKE TO CONTINUE?|Undo|Continue|More"}));
        }
        EXPECT_EQ(ended, c.ends ? 1 : 0);
        EXPECT_EQ(Status(*f), c.ends ? Head(*f) + "Close\\0\\0\\0\\MusicJob0" : before) << c.doneFile << c.msg7;
        EXPECT_EQ(f->Message, 0);
        EXPECT_TRUE(fs::is_directory(jobtest::JobRootFolder() / "MusicJob0"));
        vb::SetModalFormHook({});
    }
}

TEST_F(Editor, ACloseRequestEndsAtOnceWithoutAStatus) {
    auto f = Loaded();
    f->Show();
    f->Label3_MouseDown(1, 0, 1, 1);
    const std::string before = Status(*f);
    const vb::HWND h = f->hWnd();
    f->OnCloseRequest();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(vb::GetSetting(kApp, kSection, std::to_string(h)), before);
    EXPECT_TRUE(fs::is_directory(jobtest::JobRootFolder() / "MusicJob0"));
}

TEST_F(Editor, MainTakesOnlyAMusicJobInTheJobRootFromARunningManager) {
    const fs::path outside = TestFolder() / "elsewhere";
    fs::create_directories(outside);
    struct Case {
        bool manager;
        std::string handOver;  // "" none
        bool starts;
    };
    const Case cases[] = {
        {false, root + "/Song One\\4", false},  // no manager: ends at once
        {true, "", false},                      // no hand-over comes
        {true, root + "/Song One\\3", false},   // not a music job
        {true, outside.string() + "/Song One\\4", false},  // a folder outside the job root
        {true, root + "/Song One\\x", false},
        {true, root + "/Song One\\4", true},
        {true, root + "/../jobs/Song One\\4", true},
    };
    for (const Case& c : cases) {
        vb::DeleteSection(kApp, kSection);
        fs::remove_all(jobtest::JobRootFolder() / "MusicJob0");
        std::unique_ptr<ManagerWindow> manager;
        if (c.manager) manager = std::make_unique<ManagerWindow>();
        if (c.manager && !c.handOver.empty()) manager->HandOver(c.handOver);
        if (!c.manager && !c.handOver.empty()) vb::SaveSetting(kApp, kSection, "JobName", c.handOver);
        auto f = editor::Main();
        EXPECT_EQ(f != nullptr, c.starts) << c.handOver;
        if (!f) {
            EXPECT_FALSE(fs::exists(jobtest::JobRootFolder() / "MusicJob0")) << c.handOver;
            // A hand-over the editor has read is taken, refused or not; without a manager it is
            // never read.
            EXPECT_EQ(jobtest::Section(kApp, kSection).size(), c.handOver.empty() || c.manager ? 0u : 1u)
                << c.handOver;
            EXPECT_FALSE(fs::exists(outside / "MusicJob0"));
            continue;
        }
        EXPECT_EQ(f->Caption(), "Song One");
        EXPECT_EQ(f->LblJobName.Caption(), "Song One");
        EXPECT_TRUE(f->Visible());
        EXPECT_EQ(vb::FindWindowA(nullptr, "song one"), f->hWnd());
        EXPECT_TRUE(Status(*f).ends_with("\\Show\\0\\0\\0\\MusicJob0"));
    }
}

// A hand-over whose opening the manager has given up (its window no longer carries the mark of the
// opening, and it took no window over) is not taken: Main ends without a word, and no window of the
// job is left to be found or shown. The hand-over is used up, so that no later editor takes it.
TEST_F(Editor, MainEndsWithoutAWordWhenTheManagerGaveUpTheJob) {
    ManagerWindow manager;
    vb::SaveSetting(kApp, kSection, "JobName", root + "/Song One\\4");
    RecordingMsgBox boxes;
    EXPECT_EQ(editor::Main(), nullptr);
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{});
    EXPECT_EQ(vb::FindWindowA(nullptr, "Song One"), 0);
    EXPECT_EQ(vb::GetSetting(kApp, kSection, "JobName", "(none)"), "(none)");
}

// An editor whose window is found under its job's name goes on while the manager's window carries
// the mark of the job's opening, or once the manager has taken the window over (also after the
// opening has ended); not when neither holds, when the window is not found under the job's name, or
// when the manager that marked the opening has gone.
TEST(Opening, AnEditorGoesOnOnlyWhileTheManagerOpensItsJob) {
    jobtest::JobRootFolder();
    TestApp();
    struct Case {
        const char* name;
        bool marked;     // the manager's window carries the mark of the job's opening
        bool takenOver;  // the editor's window carries the manager's property of it
        const char* title;
        bool managerGone;
        bool goesOn;
    };
    const Case cases[] = {
        {"being opened", true, false, "Song One", false, true},
        {"taken over, the opening ended", false, true, "Song One", false, true},
        {"taken over, still marked", true, true, "Song One", false, true},
        {"given up", false, false, "Song One", false, false},
        {"another job's title", true, false, "Song Two", false, false},
        {"title in other letters", true, false, "SONG ONE", false, true},
        {"the manager gone", true, false, "Song One", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = std::make_unique<ManagerWindow>();
        if (c.marked) manager->openings.emplace_back(manager->h, "Song One");
        jobtest::StandInEditor editor(c.title, "");
        if (c.takenOver) vb::SetPropA(editor.h, "Song One", editor.h);
        if (c.managerGone) manager.reset();
        EXPECT_EQ(protocol::OpeningGoesOn(editor.h, "Song One"), c.goesOn);
        // Once the mark goes, only a window taken over goes on.
        if (manager) manager->openings.clear();
        EXPECT_EQ(protocol::OpeningGoesOn(editor.h, "Song One"), c.goesOn && c.takenOver);
    }
}

// The editor never ends without a word: when no hand-over comes, whether none was written or the
// settings store is held by another program all the while, it says that the job cannot start (and
// the store tells once that it is busy and that "JobName" took its default).
TEST_F(Editor, MainWithoutAHandOverSaysTheJobCannotStart) {
    const std::string store = (TestFolder() / "settings.db").string();
    const std::string cannotStart = "The job cannot start: no job was handed over by Talmor Tonewright Demo.";
    const std::string busy = "The settings are busy: another program holds the settings store " + store +
                             ". The default was taken for Talmor\\HLManagerKx\\JobName, and for any other setting "
                             "read while the store stays busy.";
    struct Case {
        const char* name;
        bool held;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"none written", false, {cannotStart}},
        {"store held", true, {busy, cannotStart}},
    };
    for (const Case& c : cases) {
        vb::DeleteSection(kApp, kSection);
        if (c.held) vb::SaveSetting(kApp, kSection, "JobName", root + "/Song One\\4");
        ManagerWindow manager;
        std::optional<jobtest::HeldStore> holder;
        if (c.held) {
            jobtest::LetGoOfStore();
            holder.emplace(store);
            ASSERT_TRUE(holder->Held()) << c.name;
        }
        RecordingMsgBox boxes;
        EXPECT_EQ(editor::Main(), nullptr) << c.name;
        EXPECT_EQ(boxes.Prompts(), c.boxes) << c.name;
        EXPECT_FALSE(fs::exists(jobtest::JobRootFolder() / "MusicJob0")) << c.name;
    }
    // Once the holder has let go, the hand-over is still there for the editor.
    EXPECT_EQ(vb::GetSetting(kApp, kSection, "JobName"), root + "/Song One\\4");
}

TEST(ModPlatform, InStrRevIAndPurgeFolder) {
    EXPECT_EQ(editor::InStrRevI("C:\\Prog/a/Song One\\4", "/"), 10);
    EXPECT_EQ(editor::InStrRevI("abc", "/"), 0);
    EXPECT_EQ(editor::InStrRevI("aXa", "x"), 0);  // with case
    const fs::path folder = TestFolder() / "purge";
    Touch(folder / "a.wav");
    Touch(folder / "b");
    std::string path = folder.string() + "/";
    editor::PurgeFolder(path, false);
    EXPECT_EQ(path, folder.string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    editor::PurgeFolder(path, true);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_THROW(editor::PurgeFolder(path, true), vb::VbError);
}

TEST(ModPlatform, AddressesAreSettingsWithDefaults) {
    jobtest::JobRootFolder();
    vb::DeleteSection(kApp, "Addresses");
    EXPECT_EQ(editor::WebAddress(), "https://www.talmor-tonewright.example");
    EXPECT_EQ(editor::SupportAddress(), "mailto:support@talmor-tonewright.example");
    vb::SaveSetting(kApp, "Addresses", "WebSite", "https://example.org");
    EXPECT_EQ(editor::WebAddress(), "https://example.org");
}

}  // namespace
