// Job folders: a folder is opened only along real folders, never through a link; emptying removes
// links themselves and leaves what they lead to; the job-number claim takes the lowest free number,
// never one in use or kept by the manager, and never follows a link in a lock file's place; what is
// made is private.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "protocol/HandOver.h"
#include "protocol/JobFolder.h"
#include "tests/support/AccessList.h"
#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;
using protocol::Folder;
using protocol::JobNumberClaim;

namespace {

class JobFolders : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("tonewright-jobfolders-" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "root");
        fs::create_directories(base / "elsewhere" / "inner");
        std::ofstream(base / "elsewhere" / "keep.txt") << "precious";
        std::ofstream(base / "elsewhere" / "inner" / "keep.txt") << "precious";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    void ExpectElsewhereUntouched() const {
        EXPECT_TRUE(fs::exists(base / "elsewhere" / "keep.txt"));
        EXPECT_TRUE(fs::exists(base / "elsewhere" / "inner" / "keep.txt"));
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    fs::path base;
};

TEST_F(JobFolders, OpenRefusesALinkAnywhereOnTheWay) {
    fs::create_directory_symlink(base / "elsewhere", base / "root" / "link");
    std::ofstream(base / "root" / "file") << "x";
    struct Case {
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {(base / "root").string(), true},
        {(base / "root").string() + "/", true},
        {(base / "root" / ".." / "root").string(), true},    // ".." along real folders
        {(base / "root" / "link").string(), false},          // the link itself
        {(base / "root" / "link" / "inner").string(), false},  // a link on the way
        {(base / "root" / "link" / "..").string(), false},
        {(base / "root" / "ghost" / "..").string(), false},  // a folder that is not there
        {(base / "root" / "file").string(), false},
        {"root", false},                                     // not absolute
        {"", false},
    };
    const auto root = Folder::Open((base / "root").string());
    ASSERT_TRUE(root);
    for (const Case& c : cases) {
        const auto f = Folder::Open(c.path);
        EXPECT_EQ(f.has_value(), c.opens) << c.path;
        if (f) {
            EXPECT_TRUE(f->SameAs(*root)) << c.path;
        }
    }
}

TEST_F(JobFolders, SubFoldersArePrivateAndEmptyingNeverFollowsALink) {
    const auto root = Folder::Open((base / "root").string());
    ASSERT_TRUE(root);
    fs::create_directory_symlink(base / "elsewhere", base / "root" / "linked");
    EXPECT_FALSE(root->Sub("linked", true));  // a link under the name is refused, never followed
    EXPECT_FALSE(root->Sub("../elsewhere", true));
    ExpectElsewhereUntouched();

    fs::create_directories(base / "root" / "MusicJob0");
    ::chmod((base / "root" / "MusicJob0").c_str(), 0755);
    const auto job = root->Sub("MusicJob0", true);
    ASSERT_TRUE(job);
    EXPECT_EQ(Mode(base / "root" / "MusicJob0"), 0700u);  // a folder left open is closed
    const auto made = job->Sub("segments", true);
    ASSERT_TRUE(made);
    EXPECT_EQ(Mode(base / "root" / "MusicJob0" / "segments"), 0700u);

    fs::create_directories(base / "root" / "MusicJob0" / "donefiles" / "deep" / "deeper");
    std::ofstream(base / "root" / "MusicJob0" / "donefiles" / "deep" / "deeper" / "a.wav") << "x";
    std::ofstream(base / "root" / "MusicJob0" / "PlayChanges.wav") << "x";
    fs::create_directory_symlink(base / "elsewhere", base / "root" / "MusicJob0" / "other");
    fs::create_symlink(base / "elsewhere" / "keep.txt", base / "root" / "MusicJob0" / "file-link");
    job->Empty();
    EXPECT_TRUE(fs::is_empty(base / "root" / "MusicJob0"));
    ExpectElsewhereUntouched();

    // A folder swapped for a link after it was opened: the open folder is still the one emptied.
    std::ofstream(base / "root" / "MusicJob0" / "mine.wav") << "x";
    fs::rename(base / "root" / "MusicJob0", base / "root" / "moved");
    fs::create_directory_symlink(base / "elsewhere", base / "root" / "MusicJob0");
    job->Empty();
    EXPECT_FALSE(fs::exists(base / "root" / "moved" / "mine.wav"));
    ExpectElsewhereUntouched();
    root->Remove("MusicJob0");  // the link itself goes
    EXPECT_FALSE(fs::exists(fs::symlink_status(base / "root" / "MusicJob0")));
    ExpectElsewhereUntouched();
}

TEST_F(JobFolders, TheClaimTakesTheLowestFreeNumberNeverOneInUse) {
    const auto root = Folder::Open((base / "root").string());
    ASSERT_TRUE(root);
    auto a = JobNumberClaim::Take(*root);
    auto b = JobNumberClaim::Take(*root);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Number(), 0);
    EXPECT_EQ(b->Number(), 1);
    EXPECT_TRUE(protocol::JobNumberInUse(*root, 0));
    EXPECT_EQ(Mode(base / "root" / ".MusicJob0.lock"), 0600u);
    a.reset();  // the first job ends: its number is free again, the second keeps its own
    EXPECT_FALSE(protocol::JobNumberInUse(*root, 0));
    auto c = JobNumberClaim::Take(*root);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Number(), 0);
    EXPECT_TRUE(protocol::JobNumberInUse(*root, 1));
    EXPECT_FALSE(protocol::JobNumberInUse(*root, 2));
}

// An editor that went without closing leaves its number free; while the manager keeps it, a new
// job takes the next number and the results in the folder stay until they have been offered.
TEST_F(JobFolders, ANumberTheManagerKeepsIsNotClaimed) {
    const auto root = Folder::Open((base / "root").string());
    ASSERT_TRUE(root);
    auto gone = JobNumberClaim::Take(*root);
    ASSERT_TRUE(gone);
    auto hold = protocol::JobNumberHold::Take(*root, 0);
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->Number(), 0);
    EXPECT_EQ(Mode(base / "root" / ".MusicJob0.keep"), 0600u);
    EXPECT_FALSE(protocol::JobNumberHold::Take(*root, 0)) << "one keeper at a time";
    gone.reset();  // the editor is killed
    EXPECT_FALSE(protocol::JobNumberInUse(*root, 0));
    auto next = JobNumberClaim::Take(*root);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Number(), 1);
    hold.reset();  // offered: the number is free for the job after
    auto after = JobNumberClaim::Take(*root);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Number(), 0);
    for (int n : {-1, 1001}) EXPECT_FALSE(protocol::JobNumberHold::Take(*root, n)) << n;
}

TEST(JobFolderNames, TheNumberOfAJobFoldersName) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"MusicJob0", 0},   {"MusicJob17", 17},  {"MusicJob1000", 1000}, {"MusicJob1001", std::nullopt},
        {"MusicJob", {}},   {"MusicJob07", {}},  {"MusicJob-1", {}},     {"MusicJob+1", {}},
        {"musicjob1", {}},  {"MusicJob1x", {}},  {"TransJob1", {}},      {"MusicJob99999999999", {}},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(protocol::JobNumberOf(name), number) << name;
    EXPECT_EQ(protocol::JobNumberOf(protocol::JobFolderName(42)), 42);
}

TEST_F(JobFolders, ALinkInALockFilesPlaceIsNeverFollowed) {
    const auto root = Folder::Open((base / "root").string());
    ASSERT_TRUE(root);
    const fs::path planted = base / "elsewhere" / "planted";
    fs::create_symlink(planted, base / "root" / ".MusicJob0.lock");
    auto claim = JobNumberClaim::Take(*root);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->Number(), 1);  // number 0 cannot be had
    EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
}

}  // namespace

namespace {

// A number whose lock file, keep file or job folder is not the user's alone is passed over, and
// the first such entry is named with the reason; the manager counts such a lock as held and cannot
// keep the number through such a keep file. Another
// user's entries are made by handing them over (the tests run as root then).
TEST_F(JobFolders, ANumberWithEntriesNotTheUsersAloneIsPassedOver) {
    const fs::path r = base / "root";
    const auto root = Folder::Open(r.string());
    ASSERT_TRUE(root);
    const bool asRoot = ::geteuid() == 0;
    struct Case {
        const char* entry;
        std::function<void(const fs::path&)> plant;
        const char* why;
        bool needsRoot;
    };
    const auto file = [](const fs::path& p) { std::ofstream(p.string()) << ""; };
    const auto giveAway = [](const fs::path& p) { ASSERT_EQ(::lchown(p.c_str(), 65534, 65534), 0); };
    // A file or folder of the user that others may write: all of them, or only the group (one that
    // holds another user).
    const auto openFile = [&](fs::perms mode) {
        return [&file, mode](const fs::path& p) {
            file(p);
            fs::permissions(p, mode);
            EXPECT_TRUE(othertest::GiveOtherUsersGroup(p.c_str()));
        };
    };
    const auto openFolder = [](fs::perms mode) {
        return [mode](const fs::path& p) {
            fs::create_directory(p);
            fs::permissions(p, mode);
            EXPECT_TRUE(othertest::GiveOtherUsersGroup(p.c_str()));
        };
    };
    const Case cases[] = {
        {".MusicJob0.lock",
         [&](const fs::path& p) {
             file(p);
             giveAway(p);
         },
         "belongs to another user", true},
        {".MusicJob0.keep",
         [&](const fs::path& p) {
             file(p);
             giveAway(p);
         },
         "belongs to another user", true},
        {"MusicJob0",
         [&](const fs::path& p) {
             fs::create_directory(p);
             giveAway(p);
         },
         "belongs to another user", true},
        {".MusicJob0.lock", openFile(fs::perms::all), "can be written by other users", false},
        {".MusicJob0.lock", openFile(static_cast<fs::perms>(0660)), "can be written by other users", false},
        {".MusicJob0.keep", openFile(static_cast<fs::perms>(0660)), "can be written by other users", false},
        {"MusicJob0", openFolder(fs::perms::all), "can be written by other users", false},
        {"MusicJob0", openFolder(static_cast<fs::perms>(0770)), "can be written by other users", false},
        {".MusicJob0.keep", [&](const fs::path& p) { fs::create_symlink(base / "elsewhere" / "planted", p); },
         "is a link", false},
        // An access list that lets another user write, behind mode bits of the user's own group.
        {".MusicJob0.lock",
         [&](const fs::path& p) {
             file(p);
             ASSERT_TRUE(othertest::SetAccessList(p, othertest::WritableBy(othertest::kOtherUser)));
         },
         "can be written by other users", false},
        {"MusicJob0",
         [&](const fs::path& p) {
             fs::create_directory(p);
             ASSERT_TRUE(othertest::SetAccessList(p, othertest::WritableBy(othertest::kOtherUser)));
         },
         "can be written by other users", false},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !asRoot) continue;
        for (const auto& e : fs::directory_iterator(r)) fs::remove_all(e.path());
        c.plant(r / c.entry);
        std::string notUsed;
        auto claim = JobNumberClaim::Take(*root, &notUsed);
        ASSERT_TRUE(claim) << c.entry;
        EXPECT_EQ(claim->Number(), 1) << c.entry << " " << c.why;
        EXPECT_EQ(notUsed, "\"" + r.string() + "/" + c.entry + "\" " + c.why) << c.entry;
        EXPECT_FALSE(fs::exists(fs::symlink_status(base / "elsewhere" / "planted")));
        if (std::string(c.entry) == ".MusicJob0.keep") {
            std::string kept;
            EXPECT_FALSE(protocol::JobNumberHold::Take(*root, 0, &kept)) << c.why;
            EXPECT_EQ(kept, notUsed);
        }
        if (std::string(c.entry) == ".MusicJob0.lock") {
            std::string held;
            EXPECT_TRUE(protocol::JobNumberInUse(*root, 0, &held)) << c.why;
            EXPECT_EQ(held, notUsed);
        }
    }
    ExpectElsewhereUntouched();
}

}  // namespace

namespace {

// A job root inside a folder that the user may pass through but not list (mode 711, as many home
// folders are): the root opens, from its path and from the hand-over, and a job number and its
// folder are had. Run as another user, for whom the folder on the way is not his own.
TEST_F(JobFolders, ARootUnderAFolderTheUserCanOnlyTraverseOpens) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path pass = base / "pass", jobs = pass / "jobs";
    fs::create_directories(jobs);
    // The test's folder open to read, whatever the umask: group-writable by root's group, it would
    // be refused to the other user, for whom that group is not his own.
    fs::permissions(base, static_cast<fs::perms>(0755));
    fs::permissions(pass, static_cast<fs::perms>(0711));
    ASSERT_EQ(::chown(jobs.c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
    fs::permissions(jobs, fs::perms::owner_all);
    othertest::OtherUserProcess user([&] {
        ::setenv("TONEWRIGHT_JOB_ROOT", jobs.c_str(), 1);
        const auto root = protocol::OpenJobRoot(jobs.string());
        if (!root) ::_exit(1);
        const auto claim = JobNumberClaim::Take(*root);
        if (!claim || claim->Number() != 0) ::_exit(2);
        if (!root->Sub(protocol::JobFolderName(0), true)) ::_exit(3);
        ::_exit(0);
    });
    EXPECT_EQ(user.Wait(), 0);
    EXPECT_TRUE(fs::is_directory(jobs / "MusicJob0"));
}

// Job folders, lock and keep files are used only when they are the user's own: what the system
// (root) left in the user's job root, after the programs once ran as root with the user's home, is
// passed over with the reason like another user's, and the next number is taken. Run as the other
// user, for whom root's entries are not his own.
TEST_F(JobFolders, EntriesRootLeftInTheJobRootArePassedOverWithTheReason) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path jobs = base / "his-jobs";
    fs::create_directories(jobs / "MusicJob0");
    std::ofstream(jobs / ".MusicJob1.keep") << "";
    std::ofstream(jobs / ".MusicJob2.lock") << "";
    ::chmod((jobs / "MusicJob0").c_str(), 0755);
    ASSERT_EQ(::chown(jobs.c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
    fs::permissions(jobs, fs::perms::owner_all);
    // What the claim and the manager's keep found, as the other user saw it.
    const fs::path report = jobs / "report.txt";
    othertest::OtherUserProcess user([&] {
        const auto root = Folder::Open(jobs.string());
        if (!root) ::_exit(1);
        std::string notUsed, kept;
        const auto claim = JobNumberClaim::Take(*root, &notUsed);
        const bool keeps = protocol::JobNumberHold::Take(*root, 1, &kept).has_value();
        // The manager's clean-up and restore open job folders the same way.
        const bool opens = root->Sub("MusicJob0", false).has_value();
        std::ofstream(report.string()) << (claim ? claim->Number() : -1) << "\n"
                                       << notUsed << "\n"
                                       << keeps << "\n"
                                       << kept << "\n"
                                       << opens << "\n"
                                       << root->WhyNotUsed("MusicJob0") << "\n";
    });
    ASSERT_EQ(user.Wait(), 0);
    std::ifstream in(report);
    std::string number, notUsed, keeps, kept, opens, why;
    for (std::string* line : {&number, &notUsed, &keeps, &kept, &opens, &why}) std::getline(in, *line);
    EXPECT_EQ(number, "3");
    EXPECT_EQ(notUsed, "\"" + (jobs / "MusicJob0").string() + "\" belongs to root");
    EXPECT_EQ(keeps, "0");
    EXPECT_EQ(kept, "\"" + (jobs / ".MusicJob1.keep").string() + "\" belongs to root");
    EXPECT_EQ(opens, "0");
    EXPECT_EQ(why, "belongs to root");
}

}  // namespace
