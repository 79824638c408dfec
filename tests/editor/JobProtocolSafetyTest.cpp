// The job protocol against another process of the same user, with the real editor program: a
// hand-over naming a folder through a link made during the editor's start-up wait, a link in a
// lock file's place, a hand-over taken twice, every job number taken; what the editor makes is
// private to the user while an export gets the user's usual permissions; a sound device that does
// not open is told once; in a job root another user may write, nothing of that user's is used; and
// an editor whose job folders could only lie where another user could swap them says why and ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "tests/support/OtherUser.h"
#include "tests/support/ProcessState.h"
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
    void HandOver(const std::string& text) { manager.HandOver(text); }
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
    EXPECT_EQ(jobtest::LoggedMessages(),
              std::vector<std::string>{"HarluneAppKx|The job \"evil\" cannot open: the folder \"" +
                                       (root / "ghost").string() + "/..\" cannot be opened as the folder of the job "
                                       "folders (\"" + fs::canonical(root).string() + "\")."});
}

// A runtime folder of the user's own that others may write holds no window registry: the editor
// cannot find the manager there, and says why instead of ending without a word.
TEST_F(JobProtocolSafety, AnEditorWithoutAPrivateRuntimeFolderSaysWhy) {
    const fs::path run = TestFolder() / "open-runtime";
    fs::remove_all(run);
    fs::create_directories(run);
    fs::permissions(run, fs::perms::all);
    HandOver(root.string() + "/Unregistered\\4");
    QProcess& editor = Start({}, {{"TONEWRIGHT_WINDOW_REGISTRY", std::nullopt}, {"XDG_RUNTIME_DIR", run.string()}});
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(jobtest::LoggedMessages(),
              std::vector<std::string>{"HarluneAppKx|The job cannot start: no folder private to you can be had for "
                                       "the run-time files (the runtime folder " + run.string() + " is not safe: \"" +
                                       run.string() + "\" can be written by other users)."});
    EXPECT_TRUE(fs::is_empty(run));
    fs::remove_all(run);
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

// A lock file or job folder of the user's own that its group (one with another user in it) may
// write is not used, as one that everyone may write is not: the job takes the next number free of both, the user is told of the
// first and why, and the folder keeps what it holds.
TEST_F(JobProtocolSafety, ALockFileOrJobFolderTheGroupMayWriteIsNotUsed) {
    const fs::path lock = root / ".MusicJob0.lock", folder = root / "MusicJob1";
    std::ofstream(lock.string()) << "";
    fs::permissions(lock, static_cast<fs::perms>(0660));
    EXPECT_TRUE(othertest::GiveOtherUsersGroup(lock.c_str()));
    fs::create_directory(folder);
    std::ofstream(folder / "precious.wav") << "precious";
    fs::permissions(folder, static_cast<fs::perms>(0770));
    EXPECT_TRUE(othertest::GiveOtherUsersGroup(folder.c_str()));
    HandOver(root.string() + "/Grouped\\4");
    Start();
    const vb::HWND h = WaitForWindow("Grouped");
    ASSERT_NE(h, 0);
    EXPECT_TRUE(Status(h).ends_with("\\Show\\0\\0\\0\\MusicJob2")) << Status(h);
    EXPECT_EQ(jobtest::LoggedMessages(),
              std::vector<std::string>{"HarluneAppKx|\"" + lock.string() +
                                       "\" can be written by other users, so it is not used."});
    EXPECT_EQ(Mode(lock), 0660u);
    EXPECT_EQ(Mode(folder), 0770u);
    EXPECT_TRUE(fs::exists(folder / "precious.wav"));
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

// An editor whose program folder others may write makes no job folder there (another user could
// swap it for a link), nor in a data folder another user could move away: it says why and ends.
TEST_F(JobProtocolSafety, AJobRootOtherUsersCouldSwapEndsTheStartWithItsReason) {
    const fs::path bin = TestFolder() / "shared-editor-bin", home = TestFolder() / "shared-editor-home";
    fs::create_directories(bin);
    fs::create_directories(home);
    fs::copy_file(EDITOR_PROGRAM, bin / "HarluneAppKx", fs::copy_options::overwrite_existing);
    ::chmod(bin.c_str(), 0777);
    ::chmod(home.c_str(), 0777);
    HandOver(root.string() + "/Shared\\4");
    programs.push_back(jobtest::StartProgram((bin / "HarluneAppKx").string(), {},
                                             {{"TONEWRIGHT_JOB_ROOT", std::nullopt},
                                              {"XDG_DATA_HOME", std::nullopt},
                                              {"HOME", home.string()}}));
    QProcess& editor = *programs.back();
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Shared"), 0);
    EXPECT_FALSE(fs::exists(bin / "MusicJob0"));
    EXPECT_FALSE(fs::exists(root / "MusicJob0"));
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"HarluneAppKx|The job \"Shared\" cannot open: the folder for the job folders, \"" +
                                        (home / ".local/share/tonewright").string() + "\", is not safe: \"" +
                                        home.string() + "\" can be written by other users."}));
}

TEST_F(JobProtocolSafety, TheJobFolderIsPrivateAndAnExportGetsTheUsualPermissions) {
    const testsupport::Replaced<mode_t> mask(::umask, 022);  // the usual mask for the export below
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

// What another user put in the job root while it was shared (as /tmp is), before the user closed it
// again (a job root others may write is refused at the start): that user's job folder, lock files
// or hand-over lock are never used and the user is told which and why; a hand-over lock that
// another program keeps holding ends the start after a bounded wait, with a message.
class SharedJobRoot : public JobProtocolSafety {
protected:
    void SetUp() override {
        if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
        JobProtocolSafety::SetUp();
        std::ofstream(elsewhere / "precious.wav") << "precious";
    }
    // Shares the job root for a while, or closes it again.
    void Share(bool shared) const {
        fs::permissions(root, static_cast<fs::perms>(shared ? 01777 : 0755));
    }
    // Runs `body` as the other user to its end, in the job root shared meanwhile.
    void AsOtherUser(const std::function<void()>& body) const {
        Share(true);
        othertest::OtherUserProcess other(body);
        EXPECT_EQ(other.Wait(), 0);
        Share(false);
    }
    // Starts the editor for `job` and waits for it to end by itself; it must show no window.
    void ExpectNoJob(const std::string& job) {
        HandOver(root.string() + "/" + job + "\\4");
        QProcess& editor = Start();
        ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
        EXPECT_EQ(editor.exitCode(), 0);
        EXPECT_EQ(vb::FindWindowA(nullptr, job), 0);
    }
};

TEST_F(SharedJobRoot, AnotherUsersJobFolderIsNotTakenAndTheImportStaysInside) {
    const fs::path theirs = root / "MusicJob0";
    AsOtherUser([&] {
        if (::mkdir(theirs.c_str(), 0777) != 0 || ::chmod(theirs.c_str(), 0777) != 0) ::_exit(1);
        if (::symlink(elsewhere.c_str(), (theirs / "segments").c_str()) != 0) ::_exit(2);
    });
    jobtest::CommandFile script(TestFolder() / "shared-script");
    HandOver(root.string() + "/Shared\\4");
    QProcess& editor = Start({}, {{"TONEWRIGHT_TEST_SCRIPT", script.Path().string()}});
    const vb::HWND h = WaitForWindow("Shared");
    ASSERT_NE(h, 0);
    EXPECT_TRUE(Status(h).ends_with("\\Show\\0\\0\\0\\MusicJob1")) << Status(h);
    EXPECT_EQ(jobtest::LoggedMessages(),
              std::vector<std::string>{"HarluneAppKx|\"" + theirs.string() +
                                       "\" belongs to another user, so it is not used."});

    const fs::path source = TestFolder() / "shared-source" / "tune.wav";
    fs::create_directories(source.parent_path());
    wavbytes::WriteSine16(source, 0.3, 440);
    ASSERT_TRUE(script.Run("drop " + source.string()));
    EXPECT_TRUE(fs::exists(root / "MusicJob1" / "segments" / "tune.wav"));
    EXPECT_FALSE(fs::exists(elsewhere / "tune.wav"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(theirs / "segments")));
    EXPECT_EQ(fs::status(theirs).permissions(), fs::perms::all);
    ASSERT_TRUE(script.Run("exit"));
    ASSERT_TRUE(editor.waitForFinished(jobtest::kGenerousWaitMs));
}

TEST_F(SharedJobRoot, AnotherUsersLockFilesAreToldWhenTheyLeaveNoNumber) {
    AsOtherUser([&] {
        for (int n = 0; n <= protocol::kLastJobNumber; ++n) {
            const std::string lock = (root / (".MusicJob" + std::to_string(n) + ".lock")).string();
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) ::_exit(1);
            ::close(fd);
        }
    });
    ExpectNoJob("Blocked");
    EXPECT_EQ(jobtest::LoggedMessages(),
              std::vector<std::string>{"HarluneAppKx|The job \"Blocked\" cannot open. No job number from 0 to 1000 "
                                       "can be used: each is in use by a running editor or has files that are not "
                                       "yours alone (the first: \"" + (root / ".MusicJob0.lock").string() +
                                       "\" belongs to another user)."});
    EXPECT_FALSE(fs::exists(root / "MusicJob0"));
}

TEST_F(SharedJobRoot, AHandOverLockNotTheUsersOwnOrKeptHeldEndsTheStartWithAMessage) {
    const fs::path lock = root / ".handover.lock";
    const fs::path held = root / "held";
    struct Case {
        const char* name;
        bool otherUser;  // the lock file is the other user's (else this user's, held by this test)
        std::string trouble;
    };
    const Case cases[] = {
        {"another user's", true, "belongs to another user"},
        {"held by another program", false, "is held by another program"},
    };
    for (const Case& c : cases) {
        fs::remove(lock);
        fs::remove(held);
        fs::remove(jobtest::MessageLog());
        // The holder keeps the lock until it is stopped, as a program that hangs would.
        Share(true);
        othertest::OtherUserProcess holder([&] {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            std::ofstream(held.string()) << "held";
            for (;;) ::pause();
        });
        const bool holds = jobtest::WaitUntil([&] { return fs::exists(held); });
        Share(false);
        ASSERT_TRUE(holds) << c.name;
        int own = -1;
        if (!c.otherUser) {
            holder.Stop();
            fs::remove(lock);
            own = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(own, LOCK_EX), 0);
        }
        ExpectNoJob("Waiting");
        EXPECT_EQ(JobName(), root.string() + "/Waiting\\4") << c.name;  // left for a later start
        EXPECT_EQ(jobtest::LoggedMessages(),
                  std::vector<std::string>{"HarluneAppKx|The job cannot start: the hand-over lock \"" + lock.string() +
                                           "\" " + c.trouble + "."})
            << c.name;
        if (own >= 0) ::close(own);
    }
}

}  // namespace
