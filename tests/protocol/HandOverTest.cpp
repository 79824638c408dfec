// The hand-over text and its split, the taking of a hand-over in turns, and the parse of a stored
// status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>

#include "platform/settings/Settings.h"
#include "protocol/HandOver.h"
#include "protocol/WindowStatus.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProcessState.h"

namespace {

TEST(HandOver, TextAndSplit) {
    EXPECT_EQ(protocol::HandOverText("/opt/tw", "Music Job", 4), "/opt/tw/Music Job\\4");
    struct Case {
        std::string text;
        bool ok;
        std::string folder, name;
        int kind;
    };
    const Case cases[] = {
        {"C:\\Prog/Song One\\4", true, "C:\\Prog", "Song One", 4},
        {"/home/u/a/b/Song\\4", true, "/home/u/a/b", "Song", 4},  // splits at the last "/"
        {"/x/Job\\x\\3", true, "/x", "Job", 3},
        {"/x/Job\\4a", false, "", "", 0},   // no digit at the end
        {"no slash\\4", false, "", "", 0},
        {"/x/\\4", false, "", "", 0},       // no name
        {"/x/Job4", false, "", "", 0},      // no "\" after the name
        {"0", false, "", "", 0},
    };
    for (const Case& c : cases) {
        const auto h = protocol::SplitHandOver(c.text);
        ASSERT_EQ(h.has_value(), c.ok) << c.text;
        if (!h) continue;
        EXPECT_EQ(h->Folder, c.folder);
        EXPECT_EQ(h->Name, c.name);
        EXPECT_EQ(h->Kind, c.kind);
    }
}

// Taking a hand-over never waits on the hand-over lock: while another process holds it, an attempt
// takes nothing and says so; a lock file that is not the user's alone is never used, and says why
// (waiting would not help). The hand-over stays for the attempt that may take it.
TEST(HandOver, TakingNeverWaitsOnTheLockAndUsesOnlyTheUsersOwn) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tonewright-handover-" + std::to_string(getpid()));
    const fs::path root = base / "root", lockFile = root / ".handover.lock";
    fs::remove_all(base);
    fs::create_directories(root);
    testsupport::Environment environment;
    environment.Set("TONEWRIGHT_JOB_ROOT", root.string());
    environment.Set("TONEWRIGHT_SETTINGS_DB", (base / "settings.db").string());
    const std::string text = protocol::HandOverText(root.string(), "Song", 4);
    const auto stored = [] {
        return vb::GetSetting(protocol::kSettingsApp, protocol::kSection, protocol::kJobNameKey, "0");
    };
    vb::SaveSetting(protocol::kSettingsApp, protocol::kSection, protocol::kJobNameKey, text);

    struct Case {
        const char* name;
        std::function<void()> plant;  // puts the lock file in its state
        std::string trouble;          // what stands in the way, after the lock file's name
        bool lasting;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"held by another program", [] {}, "is held by another program", false},
        {"a link", [&] { fs::create_symlink(base / "elsewhere", lockFile); }, "is a link", true},
        {"writable by others",
         [&] {
             std::ofstream(lockFile.string()) << "";
             fs::permissions(lockFile, fs::perms::all);
         },
         "can be written by other users", true},
        {"writable by the group",
         [&] {
             std::ofstream(lockFile.string()) << "";
             fs::permissions(lockFile, static_cast<fs::perms>(0660));
             EXPECT_TRUE(othertest::GiveOtherUsersGroup(lockFile.c_str()));
         },
         "can be written by other users", true},
        {"another user's",
         [&] {
             std::ofstream(lockFile.string()) << "";
             ASSERT_EQ(::chown(lockFile.c_str(), 65534, 65534), 0);
         },
         "belongs to another user", true, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;
        fs::remove(lockFile);
        c.plant();
        // This test is the other program holding the lock (when it can be had at all).
        const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (held >= 0) ::flock(held, LOCK_EX);
        const protocol::HandOverTaking taken = protocol::TakeHandOver();
        EXPECT_EQ(taken.Text, "") << c.name;
        EXPECT_EQ(taken.Trouble, "the hand-over lock \"" + lockFile.string() + "\" " + c.trouble) << c.name;
        EXPECT_EQ(taken.Lasting, c.lasting) << c.name;
        EXPECT_EQ(stored(), text) << c.name;
        if (held >= 0) ::close(held);
    }
    fs::remove(lockFile);
    const protocol::HandOverTaking taken = protocol::TakeHandOver();
    EXPECT_EQ(taken.Text, text);
    EXPECT_EQ(taken.Trouble, "");
    EXPECT_EQ(stored(), "0");  // taken once
    EXPECT_EQ(protocol::TakeHandOver().Text, "");
    fs::remove_all(base);
}

// The job root is searched once per run: the search closes the data folder and walks the way there,
// which a program must not repeat on every tick of its watch. What the search reads changing (a
// test's environment) searches again.
TEST(JobRoot, IsSearchedOncePerRun) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tonewright-jobroot-once-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "home");
    fs::create_directories(base / "other-home");
    testsupport::Environment environment;
    environment.Set("TONEWRIGHT_JOB_ROOT", std::nullopt);
    environment.Set("XDG_DATA_HOME", std::nullopt);
    const std::string program = (base / "no-program").string();
    // What an earlier test (or an earlier round of this one) searched is not this search.
    environment.Set("HOME", (base / "other-home").string());
    protocol::FindJobRoot(program);
    environment.Set("HOME", (base / "home").string());
    const fs::path folder = base / "home" / ".local/share/tonewright";
    ASSERT_EQ(protocol::FindJobRoot(program).Path, folder.string());
    // Opened by hand meanwhile: a second search would close it again.
    fs::permissions(folder, static_cast<fs::perms>(0750));
    EXPECT_EQ(protocol::FindJobRoot(program).Path, folder.string());
    EXPECT_EQ(fs::status(folder).permissions(), static_cast<fs::perms>(0750));
    environment.Set("HOME", (base / "other-home").string());
    EXPECT_EQ(protocol::FindJobRoot(program).Path, (base / "other-home" / ".local/share/tonewright").string());
    environment.Set("HOME", (base / "home").string());
    EXPECT_EQ(protocol::FindJobRoot(program).Path, folder.string());
    EXPECT_EQ(fs::status(folder).permissions(), static_cast<fs::perms>(0700));
    fs::remove_all(base);
}

// The job root: the program folder only when it is the user's own and nobody else may write it or
// move it away (another user could swap a job folder there); else the user's data folder, made
// private; none, with the reason, when that cannot be made private or another user could move it.
TEST(JobRoot, OnlyAFolderWhereNobodyElseCanSwapAJobFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tonewright-jobroot-" + std::to_string(getpid()));
    fs::remove_all(base);
    const auto folder = [&](const fs::path& p, mode_t mode, uid_t owner = 0, gid_t group = 0) {
        fs::create_directories(p);
        EXPECT_EQ(::chown(p.c_str(), owner, owner ? owner : group), 0);
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    };
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    testsupport::Environment environment("TONEWRIGHT_JOB_ROOT", std::nullopt);
    const fs::path data = folder(base / "data", 0755), home = folder(base / "home", 0755);
    const fs::path openData = folder(base / "open-data", 0777), openHome = folder(base / "open-home", 0777);
    folder(base / "data-of-another" / "tonewright", 0700, 65534);
    struct Case {
        const char* name;
        fs::path program;        // the program folder ("p-none": none that could be used)
        const char* dataHome;    // $XDG_DATA_HOME, or nullptr
        fs::path homeFolder;     // $HOME
        std::string path;        // the job root chosen
        std::string trouble;     // or why there is none
    };
    const Case cases[] = {
        {"own and closed", folder(base / "p-closed", 0755), "data", home, (base / "p-closed").string(), ""},
        {"group may write", folder(base / "p-group", 0775, 0, 65534), "data", home, (data / "tonewright").string(), ""},
        // The user's own group (root's holds root alone) opens the folder to nobody else.
        {"own group may write", folder(base / "p-own-group", 0775), "data", home, (base / "p-own-group").string(), ""},
        {"others may write", folder(base / "p-others", 0777), "data", home, (data / "tonewright").string(), ""},
        {"sticky", folder(base / "p-sticky", 01777), "data", home, (data / "tonewright").string(), ""},
        {"another user's", folder(base / "p-another", 0755, 65534), "data", home, (data / "tonewright").string(), ""},
        {"in a folder others may write", folder(folder(base / "p-open", 0777) / "bin", 0755), "data", home,
         (data / "tonewright").string(), ""},
        {"data folder others may write", base / "p-none", "open-data", home, "",
         "the folder for the job folders, " + quoted(openData / "tonewright") + ", is not safe: " + quoted(openData) +
             " can be written by other users"},
        {"data folder of another user", base / "p-none", "data-of-another", home, "",
         "no folder private to you can be had for the job folders at " +
             quoted(base / "data-of-another" / "tonewright") + ": " + quoted(base / "data-of-another" / "tonewright") +
             " belongs to another user"},
        {"home others may write", base / "p-none", nullptr, openHome, "",
         "the folder for the job folders, " + quoted(openHome / ".local/share/tonewright") + ", is not safe: " +
             quoted(openHome) + " can be written by other users"},
        {"home closed", base / "p-none", nullptr, home, (home / ".local/share/tonewright").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.Set("XDG_DATA_HOME", c.dataHome ? std::optional((base / c.dataHome).string()) : std::nullopt);
        environment.Set("HOME", c.homeFolder.string());
        const protocol::JobRootFound found = protocol::FindJobRoot(c.program.string());
        EXPECT_EQ(found.Path, c.path);
        EXPECT_EQ(found.Trouble, c.trouble);
        if (!found.Path.empty() && found.Path != c.program.string()) {
            struct stat st {};
            ASSERT_EQ(::lstat(found.Path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
    fs::remove_all(base);
}

// The job root comes from one walk, whatever names it: the override is refused, with the reason,
// where others may write it or a link of another user leads to it; a link of the user's own is
// followed, to the override and to the data folder, which is then used where it leads when that
// folder is private to the user. A link to a folder that is not private is refused, as a link with
// where it leads, and the folder it leads to is left as it was.
TEST(JobRoot, TheOverrideAndTheDataFolderAreWalkedAlike) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tonewright-jobroot-walk-" + std::to_string(getpid()));
    fs::remove_all(base);
    const auto folder = [&](const fs::path& p, mode_t mode) {
        fs::create_directories(p);
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    };
    const auto link = [](const fs::path& target, const fs::path& at, uid_t owner = 0) {
        fs::create_directories(at.parent_path());
        fs::create_directory_symlink(target, at);
        EXPECT_EQ(::lchown(at.c_str(), owner, owner), 0);
        return at;
    };
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    folder(base, 0755);
    const fs::path open = folder(base / "open-root", 0777), real = folder(base / "real-root", 0755);
    const fs::path mine = folder(base / "private", 0700), shared = folder(base / "shared", 0755);
    const fs::path his = link(real, base / "his-link", othertest::kOtherUser);
    testsupport::Environment environment;
    environment.Set("HOME", (base / "home").string());
    struct Case {
        const char* name;
        std::optional<std::string> override;  // $TONEWRIGHT_JOB_ROOT
        fs::path dataHome;                    // $XDG_DATA_HOME
        std::string path;                     // the job root chosen
        std::string trouble;                  // or why there is none
    };
    const Case cases[] = {
        {"override others may write", open.string(), base / "data", "",
         "the folder for the job folders, " + quoted(open) + ", is not safe: " + quoted(open) +
             " can be written by other users"},
        {"override through his link", (his / ".").string(), base / "data", "",
         "the folder for the job folders, " + quoted(his / ".") + ", is not safe: " + quoted(his) +
             " is a link of another user"},
        {"override through the user's link", link(real, base / "own-link").string(), base / "data", real.string(), ""},
        {"data folder linked to a private one", std::nullopt,
         link(mine, base / "linked-data" / "tonewright").parent_path(), mine.string(), ""},
        {"data folder linked to a shared one", std::nullopt,
         link(shared, base / "shared-data" / "tonewright").parent_path(), "",
         "no folder private to you can be had for the job folders at " + quoted(base / "shared-data" / "tonewright") +
             ": " + quoted(base / "shared-data" / "tonewright") + " is a link to " + quoted(shared) + ": " +
             quoted(shared) + " is not private to you"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.Set("TONEWRIGHT_JOB_ROOT", c.override);
        environment.Set("XDG_DATA_HOME", c.dataHome.string());
        const protocol::JobRootFound found = protocol::FindJobRoot((base / "no-program").string());
        EXPECT_EQ(found.Path, c.path);
        EXPECT_EQ(found.Trouble, c.trouble);
    }
    struct stat st {};
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    fs::remove_all(base);
}

TEST(ParseWindowStatus, ReadsTheEightFields) {
    const auto s = ParseWindowStatus("1312\\3840\\2160\\Show\\Music\\1\\37\\MusicJob0");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Handle, 1312);
    EXPECT_EQ(s->Left, 3840);
    EXPECT_EQ(s->Top, 2160);
    EXPECT_EQ(s->State, "Show");
    EXPECT_EQ(s->Kind, "Music");
    EXPECT_EQ(s->Done, 1);
    EXPECT_EQ(s->Progress, 37);
    EXPECT_EQ(s->JobFolder, "MusicJob0");
    EXPECT_EQ(ParseWindowStatus(s->Text())->Text(), s->Text());
    const auto negative = ParseWindowStatus("7\\-120\\-45\\Hide\\0\\0\\0\\Music\\Job");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->Left, -120);
    EXPECT_EQ(negative->JobFolder, "Music\\Job");  // the last field takes the rest
}

TEST(ParseWindowStatus, RefusesMalformedTexts) {
    for (const char* text : {"-1", "", "1\\2\\3\\Show\\0\\0\\0", "x\\2\\3\\Show\\0\\0\\0\\MusicJob0",
                             "1\\2\\3\\Show\\0\\one\\0\\MusicJob0", "1\\2\\3\\Show\\0\\0\\99999999999\\MusicJob0",
                             "1\\ 2\\3\\Show\\0\\0\\0\\MusicJob0"}) {
        EXPECT_FALSE(ParseWindowStatus(text)) << text;
    }
}

}  // namespace
