// Private folders in a shared place: a real directory of the user closed to others is accepted; a
// folder open to group or others is closed when it is the user's own; a symbolic link (to a folder
// or elsewhere), a plain file and a missing path are refused, and a link's target is never changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/PrivateFolder.h"

namespace fs = std::filesystem;

namespace {

class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tonewright-private-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
    fs::path root;
};

TEST_F(PrivateFolder, CheckByKindAndMode) {
    struct Case {
        const char* name;
        mode_t mode;
        bool ok;
    };
    for (const Case c : {Case{"m0700", 0700, true}, Case{"m0750", 0750, false}, Case{"m0705", 0705, false},
                         Case{"m0777", 0777, false}, Case{"m0710", 0710, false}}) {
        const fs::path p = root / c.name;
        fs::create_directory(p);
        ASSERT_EQ(::chmod(p.c_str(), c.mode), 0);
        EXPECT_EQ(vb::IsPrivateFolder(p), c.ok) << c.name;
    }
    const fs::path target = root / "m0700";
    fs::create_directory_symlink(target, root / "link");
    EXPECT_FALSE(vb::IsPrivateFolder(root / "link"));  // its target is private, the link is not a folder
    std::ofstream(root / "file") << "x";
    ::chmod((root / "file").c_str(), 0600);
    EXPECT_FALSE(vb::IsPrivateFolder(root / "file"));
    EXPECT_FALSE(vb::IsPrivateFolder(root / "missing"));
}

TEST_F(PrivateFolder, MakeClosesOwnFoldersAndRefusesLinks) {
    // Made fresh, with missing parents.
    EXPECT_TRUE(vb::MakePrivateFolder(root / "a" / "b"));
    EXPECT_EQ(Mode(root / "a" / "b"), 0700u);
    // The user's own folder left open is closed.
    fs::create_directory(root / "open");
    ::chmod((root / "open").c_str(), 0777);
    EXPECT_TRUE(vb::MakePrivateFolder(root / "open"));
    EXPECT_EQ(Mode(root / "open"), 0700u);
    // A link planted under the name is refused, and the folder it leads to keeps its mode.
    fs::create_directory(root / "elsewhere");
    ::chmod((root / "elsewhere").c_str(), 0755);
    fs::create_directory_symlink(root / "elsewhere", root / "planted");
    EXPECT_FALSE(vb::MakePrivateFolder(root / "planted"));
    EXPECT_EQ(Mode(root / "elsewhere"), 0755u);
    // A dangling link and a plain file are refused too.
    fs::create_symlink(root / "nowhere", root / "dangling");
    EXPECT_FALSE(vb::MakePrivateFolder(root / "dangling"));
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(vb::MakePrivateFolder(root / "plain"));
}

// Trust in what a path names: only the user or the system (root) can have put or changed the entry,
// nor moved anything on the way; a sticky folder on the way is trusted, but not as the entry itself.
TEST_F(PrivateFolder, TrustedOnlyWhenNobodyElseCanHavePutOrChangedIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    const auto folder = [&](const fs::path& p, mode_t mode, uid_t owner = 0, gid_t group = 0) {
        fs::create_directories(p);
        EXPECT_EQ(::chown(p.c_str(), owner, owner ? owner : group), 0);
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    };
    const auto file = [&](const fs::path& p, mode_t mode) {
        std::ofstream(p) << "x";
        EXPECT_EQ(::chmod(p.c_str(), mode), 0);
        return p;
    };
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const fs::path closed = folder(root / "closed", 0755), sticky = folder(root / "sticky", 01777);
    const fs::path open = folder(root / "open", 0777), another = folder(root / "another", 0755, 65534);
    fs::create_directory_symlink(closed, root / "own-link");
    fs::create_directory_symlink(closed, root / "their-link");
    ASSERT_EQ(::lchown((root / "their-link").c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(open, root / "link-to-open");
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
        {root / "link-to-open", false, quoted(open) + " can be written by other users"},
        {root / "missing", false, quoted(root / "missing") + " does not exist"},
        {file(closed / "program", 0755), true, ""},
        {file(closed / "writable", 0757), true, quoted(closed / "writable") + " can be written by other users"},
        {file(sticky / "program", 0755), true, quoted(sticky) + " can be written by other users"},
        {closed, true, quoted(closed) + " is not a regular file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isFile ? vb::WhyNotTrustedFile(c.path) : vb::WhyNotTrusted(c.path), c.why) << c.path;
    }
}

}  // namespace
