// The one trust rule: an entry is trusted when nobody but the user or the system (root) can have put
// or changed it, nor moved anything on the way. Write access counts from the mode bits, the access
// list and the group database together.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/UniqueFd.h"
#include "platform/runtime/Trust.h"
#include "tests/support/AccessList.h"
#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;

namespace {

class Trust : public ::testing::Test {
protected:
    void SetUp() override {
        if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
        root = fs::temp_directory_path() / ("tonewright-trust-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        ::chmod(root.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static fs::path folder(const fs::path& p, mode_t mode, uid_t owner = 0, gid_t group = 0) {
        fs::create_directories(p);
        EXPECT_EQ(::chown(p.c_str(), owner, owner ? owner : group), 0);
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    }
    static fs::path file(const fs::path& p, mode_t mode) {
        std::ofstream(p) << "x";
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    }
    static std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
    fs::path root;
};

using othertest::AclEntry;
using othertest::SetAccessList;
constexpr std::uint16_t kUserObj = othertest::kAclUserObj, kUser = othertest::kAclUser,
                        kGroupObj = othertest::kAclGroupObj, kGroup = othertest::kAclGroup, kMask = othertest::kAclMask,
                        kOther = othertest::kAclOther;

// Trust in what a path names: only the user or the system can have put or changed the entry, nor
// moved anything on the way; a sticky folder on the way is trusted, but not as the entry itself. A
// file reached through a link must lie in a folder closed to others too.
TEST_F(Trust, TrustedOnlyWhenNobodyElseCanHavePutOrChangedIt) {
    const fs::path closed = folder(root / "closed", 0755), sticky = folder(root / "sticky", 01777);
    const fs::path open = folder(root / "open", 0777), another = folder(root / "another", 0755, 65534);
    fs::create_directory_symlink(closed, root / "own-link");
    fs::create_directory_symlink(closed, root / "their-link");
    ASSERT_EQ(::lchown((root / "their-link").c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(open, root / "link-to-open");
    // A file of the user's in a sticky folder, reached through a link from a closed one: the walk
    // passes the sticky folder on the way, but the file's own folder is open to others.
    fs::create_symlink(file(sticky / "reached", 0644), closed / "link-to-sticky-file");
    struct Case {
        fs::path path;
        bool isFile;
        std::string why;
    };
    const Case cases[] = {
        {closed, false, ""},
        // The group of another user may write it; the user's own group (root's, which holds root
        // alone) opens it to nobody else.
        {folder(root / "group", 0775, 0, 65534), false, quoted(root / "group") + " can be written by other users"},
        {folder(root / "own-group", 0775), false, ""},
        {sticky, false, quoted(sticky) + " can be written by other users"},
        {folder(sticky / "mine", 0755), false, ""},  // nobody else can move it out of the sticky folder
        {folder(open / "mine", 0755), false, quoted(open) + " can be written by other users"},
        {another, false, quoted(another) + " belongs to another user"},
        {root / "own-link", false, ""},
        {root / "their-link", false, quoted(root / "their-link") + " is a link of another user"},
        {root / "link-to-open", false,
         quoted(root / "link-to-open") + " is a link to " + quoted(open) + ": " + quoted(open) +
             " can be written by other users"},
        {root / "missing", false, quoted(root / "missing") + " does not exist"},
        {file(closed / "program", 0755), true, ""},
        {file(closed / "writable", 0757), true, quoted(closed / "writable") + " can be written by other users"},
        {file(sticky / "program", 0755), true, quoted(sticky) + " can be written by other users"},
        {closed, true, quoted(closed) + " is not a regular file"},
        {closed / "link-to-sticky-file", true,
         quoted(closed / "link-to-sticky-file") + " is a link to " + quoted(sticky / "reached") + ": " +
             quoted(sticky) + " can be written by other users"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFile ? vb::WhyNotTrustedFile(c.path) : vb::WhyNotTrusted(c.path), c.why) << c.path;
    }
}

// The walk resolves a path as the system does, one entry at a time: every link it meets, in the path
// or inside the text of another link, is checked and then walked by its own text; ".." goes up from
// the folder that the link before it reached, never from the name written before it. A refusal
// reached through a link names the link and where it leads.
TEST_F(Trust, EveryLinkIsWalkedByItsOwnText) {
    const fs::path closed = folder(root / "closed", 0755), sticky = folder(root / "sticky", 01777);
    const fs::path open = folder(root / "open", 0777), bin = folder(closed / "bin", 0755);
    const fs::path other = folder(root / "other", 0755);
    file(bin / "prog", 0755);
    file(other / "x", 0644);
    folder(open / "sub", 0755);
    folder(sticky / "mine", 0755);
    folder(other / "deep", 0755);
    // Another user's link in a public sticky folder, leading (for now) to the system's program.
    fs::create_directory_symlink(bin, sticky / "evil");
    ASSERT_EQ(::lchown((sticky / "evil").c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
    const auto link = [](const fs::path& at, const std::string& text) {
        fs::create_symlink(text, at);
        return at;
    };
    const auto via = [](const fs::path& at, const std::string& text) {
        return quoted(at) + " is a link to " + quoted(text) + ": ";
    };
    const std::string evil = quoted(sticky / "evil") + " is a link of another user";
    const std::string openWhy = quoted(open) + " can be written by other users";
    struct Case {
        const char* name;
        fs::path path;
        bool isFile;
        std::string why;
    };
    const Case cases[] = {
        // The system's link leads through his: he may point it elsewhere at any time.
        {"his link inside the target", link(closed / "prog", (sticky / "evil" / "prog").string()), true,
         via(closed / "prog", (sticky / "evil" / "prog").string()) + evil},
        {"his link inside a folder's target", link(closed / "tools", (sticky / "evil").string() + "/"), false,
         via(closed / "tools", (sticky / "evil").string() + "/") + evil},
        // A link of his in the middle of the path itself.
        {"his link in the middle", sticky / "evil" / "prog", true, evil},
        // ".." after a link goes up from where the link leads.
        {"up from a link", link(closed / "l2", (sticky / "mine").string()) / "..", false,
         via(closed / "l2", (sticky / "mine").string()) + quoted(sticky) + " can be written by other users"},
        {"up from a relative link", link(closed / "l3", "../other/deep") / ".." / "x", true, ""},
        {"up from a link to a file", link(closed / "l5", "../other/x") / "..", false,
         via(closed / "l5", "../other/x") + quoted(other / "x") + " is not a folder"},
        {"through a folder others may write", link(closed / "l6", (open / "sub").string()), false,
         via(closed / "l6", (open / "sub").string()) + openWhy},
        {"a relative link out", link(closed / "rel", "../open"), false, via(closed / "rel", "../open") + openWhy},
        {"a loop", link(closed / "loop", "loop"), false, quoted(closed / "loop") + " leads through too many links"},
        {"a trusted chain", link(closed / "chain", "l4"), true, ""},
    };
    link(closed / "l4", "bin/prog");
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFile ? vb::WhyNotTrustedFile(c.path) : vb::WhyNotTrusted(c.path), c.why) << c.name;
    }
}

// The walk ends where the system ends: the 40th link in a row is followed and the 41st refused, as
// the system refuses it; a name followed by "/" or "/." is taken only as a folder, also when a link
// leads to it.
TEST_F(Trust, TheWalkStopsWhereTheSystemStops) {
    const fs::path closed = folder(root / "closed", 0755);
    const fs::path program = file(closed / "program", 0755);
    const auto chain = [&](const std::string& name, int links) {
        // name-1 -> name-2 -> ... -> name-<links> -> program
        for (int i = links; i >= 1; --i) {
            const std::string to = i == links ? "program" : name + "-" + std::to_string(i + 1);
            fs::create_symlink(to, closed / (name + "-" + std::to_string(i)));
        }
        return closed / (name + "-1");
    };
    fs::create_symlink("program", closed / "to-program");
    fs::create_symlink("program/", closed / "to-program-as-folder");
    struct Case {
        const char* name;
        fs::path path;
        bool isFile;
        std::string why;
    };
    const fs::path forty = chain("forty", 40), fortyOne = chain("forty-one", 41);
    const Case cases[] = {
        {"40 links", forty, true, ""},
        {"41 links", fortyOne, true, quoted(fortyOne) + " leads through too many links"},
        {"a folder with a slash", closed.string() + "/", false, ""},
        {"a folder with a slash and a dot", closed.string() + "/.", false, ""},
        {"a file with a slash", program.string() + "/", true, quoted(program) + " is not a folder"},
        {"a file with a slash and a dot", program.string() + "/.", false, quoted(program) + " is not a folder"},
        {"a link to a file, with a slash", (closed / "to-program").string() + "/", true,
         quoted(closed / "to-program") + " is a link to " + quoted("program") + ": " + quoted(program) +
             " is not a folder"},
        {"a link to a file as a folder", closed / "to-program-as-folder", true,
         quoted(closed / "to-program-as-folder") + " is a link to " + quoted("program/") + ": " + quoted(program) +
             " is not a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFile ? vb::WhyNotTrustedFile(c.path) : vb::WhyNotTrusted(c.path), c.why) << c.name;
        // The system agrees on what may be opened.
        const vb::files::UniqueFd opened(::open(c.path.c_str(), O_PATH | O_CLOEXEC));
        EXPECT_EQ(opened.Get() >= 0, c.why.empty()) << c.name;
    }
}

// A file is opened once, as the walk judged it, and what is read through the descriptor is that file
// even when its name leads elsewhere afterwards; a file the walk refuses is not opened, with the
// walk's reason.
TEST_F(Trust, AFileIsUsedAsItWasJudged) {
    const fs::path closed = folder(root / "closed", 0755), sticky = folder(root / "sticky", 01777);
    file(closed / "table", 0644);
    std::ofstream(closed / "other") << "other";
    fs::create_symlink(closed / "table", closed / "link");
    vb::TrustedFile opened = vb::OpenTrustedFile(closed / "link");
    ASSERT_EQ(opened.Refusal, "");
    fs::rename(closed / "other", closed / "table");
    char read[8] = {};
    EXPECT_EQ(::pread(opened.Fd.Get(), read, sizeof read, 0), 1);
    EXPECT_EQ(std::string(read), "x");
    EXPECT_EQ(vb::OpenTrustedFile(closed / "table", O_PATH).Refusal, "");
    for (const fs::path& refused : {file(sticky / "table", 0644), file(closed / "open", 0666), closed}) {
        const vb::TrustedFile none = vb::OpenTrustedFile(refused);
        EXPECT_LT(none.Fd.Get(), 0) << refused;
        EXPECT_EQ(none.Refusal, vb::WhyNotTrustedFile(refused)) << refused;
        EXPECT_NE(none.Refusal, "") << refused;
    }
}

// An access list that lets another user write counts as his write access, whatever the mode's group
// bits (which show the list's mask) seem to say; a mask without write, or an entry of the user's
// own, lets nobody else write.
TEST_F(Trust, AnAccessListThatLetsAnotherUserWriteIsHisWriteAccess) {
    const std::uint32_t other = othertest::kOtherUser;
    struct Case {
        const char* name;
        std::vector<AclEntry> list;
        bool othersWrite;
    };
    const Case cases[] = {
        {"named user", othertest::WritableBy(other), true},
        {"named group", {{kUserObj, 7}, {kGroupObj, 5}, {kGroup, 7, other}, {kMask, 7}, {kOther, 5}}, true},
        {"masked named user", {{kUserObj, 7}, {kUser, 7, other}, {kGroupObj, 5}, {kMask, 5}, {kOther, 5}}, false},
        {"the user named", {{kUserObj, 7}, {kUser, 7, ::geteuid()}, {kGroupObj, 5}, {kMask, 7}, {kOther, 5}}, false},
        // The owning group (root's, which holds root alone) writing through the mask.
        {"own group", {{kUserObj, 7}, {kUser, 5, other}, {kGroupObj, 7}, {kMask, 7}, {kOther, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder(root / c.name, 0755);
        ASSERT_TRUE(SetAccessList(dir, c.list));
        const fs::path program = file(dir / "program", 0755);
        ASSERT_TRUE(SetAccessList(program, c.list));
        const std::string why = c.othersWrite ? " can be written by other users" : "";
        EXPECT_EQ(vb::WhyNotTrusted(dir), c.othersWrite ? quoted(dir) + why : "");
        EXPECT_EQ(vb::WhyNotTrustedFile(program), c.othersWrite ? quoted(dir) + why : "");
        const vb::files::UniqueFd opened(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        EXPECT_EQ(vb::WhyNotTrustedOpened(opened.Get()), c.othersWrite ? "can be written by other users" : "");
        EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "program"), c.othersWrite ? "can be written by other users" : "");
    }
    // The list is real: the other user replaces the program it lets him write.
    othertest::OtherUserProcess replace([&] {
        const fs::path program = root / "named user" / "program";
        if (::unlink(program.c_str()) != 0) ::_exit(1);
        std::ofstream(program) << "his";
    });
    EXPECT_EQ(replace.Wait(), 0);
}

// A group counts as the user's alone only when no entry of the group database with its number holds
// anyone else: an administrator's second entry under another name, with another user in it, opens
// the user's group-writable folder to that user. Where the databases cannot be listed whole (a
// directory service), that cannot be told, and the group counts as others'. Each is seen in a child
// with a system file of its own.
TEST_F(Trust, AGroupTheUserMayNotHoldAloneOpensTheFolder) {
    const fs::path shared = folder(root / "group-writable", 0775);
    ASSERT_EQ(vb::WhyNotTrusted(shared), "");  // root's group holds root alone
    struct Case {
        const char* name;
        const char* system;  // the file replaced
        std::string added;   // what the replacement adds to it
    };
    const Case cases[] = {
        {"second entry", "/etc/group", "shared:x:" + std::to_string(::getegid()) + ":nobody\n"},
        {"directory service", "/etc/nsswitch.conf", "group: files ldap\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path replacement = root / c.name;
        if (fs::exists(c.system)) fs::copy_file(c.system, replacement);
        std::ofstream(replacement, std::ios::app) << c.added;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(replacement.c_str(), c.system, nullptr, MS_BIND, nullptr) != 0) {
                ::_exit(2);
            }
            ::_exit(vb::WhyNotTrusted(shared) == quoted(shared) + " can be written by other users" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace for a system file of the test's own";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the group was taken for the user's alone";
    }
}

// An entry of an opened folder is judged without following it: a link is refused as such, a missing
// entry is nobody's concern.
TEST_F(Trust, AnEntryOfAnOpenedFolderIsNeverFollowed) {
    const fs::path dir = folder(root / "opened", 0755);
    folder(dir / "closed", 0700);
    folder(dir / "open", 0777);
    folder(dir / "theirs", 0700, othertest::kOtherUser);
    fs::create_directory_symlink(dir / "closed", dir / "link");
    const vb::files::UniqueFd opened(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "closed"), "");
    EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "open"), "can be written by other users");
    EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "theirs"), "belongs to another user");
    EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "link"), "is a link");
    EXPECT_EQ(vb::WhyNotOwnAt(opened.Get(), "missing"), "");
}

}  // namespace
