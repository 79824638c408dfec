// The job protocol against another process of the same user, with the real editor program: a
// hand-over naming a folder through a link made during the editor's start-up wait, a link in a
// lock file's place, a hand-over taken twice, every job number taken; what the editor makes is
// private to the user while an export gets the user's usual permissions; and a sound device that
// does not open is told once.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/JobFolder.h"
#include "protocol/Names.h"
#include "protocol/WindowStatus.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"
#include "tests/support/WavBytes.h"

namespace fs = std::filesystem;

namespace {

using protocol::kSection;
using protocol::kSettingsApp;

class JobProtocolSafety : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        root = jobtest::JobRootFolder();
        fs::remove_all(root);
        fs::create_directories(root);
        elsewhere = TestFolder() / "planted-elsewhere";
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere / "MusicJob0");
        std::ofstream(elsewhere / "MusicJob0" / "precious.wav") << "precious";
        vb::DeleteSection(kSettingsApp, kSection);
        fs::remove(jobtest::MessageLog());
    }
    void TearDown() override {
        jobtest::KillAll(programs);
        // Nothing planted here reaches the next test: links, locks, folders, stored values.
        std::error_code ec;
        fs::remove_all(elsewhere, ec);
        fs::remove(jobtest::MessageLog(), ec);
        fs::remove_all(root, ec);
        fs::create_directories(root, ec);
        vb::DeleteSection(kSettingsApp, kSection);
    }
    QProcess& Start(const std::string& pressFile = {}, const jobtest::EnvChanges& changes = {}) {
        programs.push_back(jobtest::StartProgram(EDITOR_PROGRAM, pressFile, changes));
        return *programs.back();
    }
    static void HandOver(const std::string& text) { vb::SaveSetting(kSettingsApp, kSection, "JobName", text); }
    static std::string JobName() { return vb::GetSetting(kSettingsApp, kSection, "JobName", "(none)"); }
    static std::string Status(vb::HWND h) { return vb::GetSetting(kSettingsApp, kSection, std::to_string(h), "(none)"); }
    static vb::HWND WaitForWindow(const std::string& title) {
        vb::HWND h = 0;
        jobtest::WaitUntil([&] { return (h = vb::FindWindowA(nullptr, title)) != 0; });
        return h;
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    }

    fs::path root, elsewhere;
    jobtest::ManagerWindow manager;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(JobProtocolSafety, AFolderRedirectedDuringTheStartUpWaitIsNeverEmptied) {
    // "<root>/ghost/.." names the job root while "ghost" is missing; a link made at "ghost" after
    // the editor has read the hand-over would make it name "elsewhere".
    fs::create_directories(elsewhere / "sub");
    HandOver((root / "ghost").string() + "/../evil\\4");
    QProcess& editor = Start();
    ASSERT_TRUE(jobtest::WaitUntil([] { return JobName() == "(none)"; }));  // taken
    fs::create_directory_symlink(elsewhere / "sub", root / "ghost");
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "evil"), 0);
    EXPECT_TRUE(fs::exists(elsewhere / "MusicJob0" / "precious.wav"));
    EXPECT_FALSE(fs::exists(elsewhere / "MusicJob0" / "segments"));
    EXPECT_FALSE(fs::exists(root / "MusicJob0"));
}

TEST_F(JobProtocolSafety, ALinkInALockFilesPlaceIsNeverFollowed) {
    const fs::path planted = elsewhere / "planted";
    fs::create_symlink(planted, root / ".MusicJob0.lock");
    HandOver(root.string() + "/Linked\\4");
    Start();
    const vb::HWND h = WaitForWindow("Linked");
    ASSERT_NE(h, 0);
    EXPECT_TRUE(Status(h).ends_with("\\Show\\0\\0\\0\\MusicJob1")) << Status(h);  // number 0 cannot be had
    EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / ".MusicJob0.lock")));
    vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
}

TEST_F(JobProtocolSafety, AHandOverStartsOneJobOnly) {
    HandOver(root.string() + "/Once\\4");
    Start();
    const vb::HWND first = WaitForWindow("Once");
    ASSERT_NE(first, 0);
    EXPECT_EQ(JobName(), "(none)");  // taken and cleared
    // Later starts find no hand-over: they wait their bounded while and end without a window.
    QProcess& second = Start();
    QProcess& third = Start();
    ASSERT_TRUE(second.waitForFinished(jobtest::kGenerousWaitMs));
    ASSERT_TRUE(third.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Once"), first);
    EXPECT_EQ(jobtest::Section(kSettingsApp, kSection).size(), 1u);  // the first editor's status only
    EXPECT_FALSE(fs::exists(root / "MusicJob1"));
    vb::SendMessageA(first, vb::WM_CLOSE, 0, 0);
}

TEST_F(JobProtocolSafety, WhenEveryJobNumberIsTakenTheEditorSaysWhy) {
    // This process holds every number, as 1001 running editors would.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &files);
    const auto folder = protocol::Folder::Open(root.string());
    ASSERT_TRUE(folder);
    std::vector<protocol::JobNumberClaim> claims;
    while (auto claim = protocol::JobNumberClaim::Take(*folder)) claims.push_back(std::move(*claim));
    ASSERT_EQ(claims.size(), 1001u);

    HandOver(root.string() + "/Full\\4");
    QProcess& editor = Start();
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Full"), 0);
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"HarluneAppKx|The job \"Full\" cannot open. Every job number from 0 to 1000 is "
                                        "in use by a running editor. Close a job and open this one again."}));
}

TEST_F(JobProtocolSafety, TheJobFolderIsPrivateAndAnExportGetsTheUsualPermissions) {
    const mode_t usual = ::umask(022);
    jobtest::CommandFile script(TestFolder() / "private-script");
    HandOver(root.string() + "/Private\\4");
    QProcess& editor = Start({}, {{"TONEWRIGHT_TEST_SCRIPT", script.Path().string()},
                                  {"SDL_AUDIODRIVER", std::string("dummy")}});
    const vb::HWND h = WaitForWindow("Private");
    ASSERT_NE(h, 0);
    const fs::path job = root / "MusicJob0";
    EXPECT_EQ(Mode(job), 0700u);
    EXPECT_EQ(Mode(job / "segments"), 0700u);
    EXPECT_EQ(Mode(job / "donefiles"), 0700u);
    EXPECT_EQ(Mode(root / ".MusicJob0.lock"), 0600u);

    const fs::path source = TestFolder() / "private-source" / "tune.wav";
    const fs::path exported = TestFolder() / "private-export" / "tune out.wav";
    fs::create_directories(source.parent_path());
    fs::create_directories(exported.parent_path());
    wavbytes::WriteSine16(source, 0.5, 440);
    ASSERT_TRUE(script.Run("drop " + source.string()));
    EXPECT_EQ(Mode(job / "segments" / "tune.wav"), 0600u);
    ASSERT_TRUE(script.Run("click 5"));  // apply (and keep) the change
    ASSERT_TRUE(script.Run("export " + exported.string()));
    ASSERT_TRUE(fs::exists(job / "donefiles" / "tune.wav"));
    EXPECT_EQ(Mode(job / "donefiles" / "tune.wav"), 0600u);
    EXPECT_EQ(Mode(job / "donefiles" / "[M#1]tune.wav"), 0600u);
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_EQ(Mode(exported), 0644u);  // what a new file of this user gets
    // With the tests' silent driver chosen on purpose, nothing is said about the sound device.
    ASSERT_TRUE(script.Run("play"));
    EXPECT_EQ(jobtest::LoggedMessages(), std::vector<std::string>{});
    ASSERT_TRUE(script.Run("exit"));
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
    ::umask(usual);
}

TEST_F(JobProtocolSafety, ASoundDeviceThatDoesNotOpenIsToldOnce) {
    jobtest::CommandFile script(TestFolder() / "silent-script");
    HandOver(root.string() + "/Silent\\4");
    QProcess& editor = Start({}, {{"TONEWRIGHT_TEST_SCRIPT", script.Path().string()},
                                  {"SDL_AUDIODRIVER", std::string("no-such-driver")}});
    ASSERT_NE(WaitForWindow("Silent"), 0);
    const fs::path source = TestFolder() / "silent-source" / "tune.wav";
    fs::create_directories(source.parent_path());
    wavbytes::WriteSine16(source, 0.3, 440);
    ASSERT_TRUE(script.Run("drop " + source.string()));
    EXPECT_TRUE(jobtest::LoggedMessages().empty());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(script.Run("play"));
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"HarluneAppKx|No sound device was found, so playback will be silent."}));
    ASSERT_TRUE(script.Run("exit"));
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
}

}  // namespace
