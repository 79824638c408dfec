// Private folders in a shared place: a real directory of the user is made or closed to group and
// others; a link of the user's is followed only to a folder private to him, a plain file is refused,
// and a link's target is never changed; nothing is made where another user could change it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/Trust.h"
#include "tests/support/AccessList.h"
#include "tests/support/OtherUser.h"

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

TEST_F(PrivateFolder, AnOwnFolderOfAnyModeIsClosed) {
    for (const mode_t mode : {0700, 0750, 0705, 0777, 0710, 01777}) {
        const fs::path p = root / ("m" + std::to_string(mode));
        fs::create_directory(p);
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        EXPECT_EQ(vb::OpenPrivateFolder(p).Refusal, "") << mode;
        EXPECT_EQ(Mode(p) & 0777, 0700u) << mode;
    }
}

// A link of the user's under the name is followed to a folder that is private to him already, and
// used there; a link to any other folder is refused, as a link with where it leads, and what it leads
// to is never changed.
TEST_F(PrivateFolder, MakeClosesOwnFoldersAndFollowsOnlyLinksToPrivateOnes) {
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    // Made fresh, with missing parents.
    const vb::OpenedFolder made = vb::OpenPrivateFolder(root / "a" / "b");
    EXPECT_EQ(made.Refusal, "");
    EXPECT_EQ(made.Path, root / "a" / "b");
    EXPECT_EQ(Mode(root / "a"), 0700u);
    EXPECT_EQ(Mode(root / "a" / "b"), 0700u);
    // The user's own folder left open is closed.
    fs::create_directory(root / "open");
    ::chmod((root / "open").c_str(), 0777);
    EXPECT_EQ(vb::OpenPrivateFolder(root / "open").Refusal, "");
    EXPECT_EQ(Mode(root / "open"), 0700u);
    // A link to a folder that is not private is refused, and the folder keeps its mode.
    fs::create_directory(root / "elsewhere");
    ::chmod((root / "elsewhere").c_str(), 0755);
    fs::create_directory_symlink(root / "elsewhere", root / "planted");
    EXPECT_EQ(vb::OpenPrivateFolder(root / "planted").Refusal,
              quoted(root / "planted") + " is a link to " + quoted(root / "elsewhere") + ": " +
                  quoted(root / "elsewhere") + " is not private to you");
    EXPECT_EQ(Mode(root / "elsewhere"), 0755u);
    // A link to a private folder of the user's (his data moved to another disk) is used where it leads.
    fs::create_directory(root / "moved");
    ::chmod((root / "moved").c_str(), 0700);
    fs::create_directory_symlink(root / "moved", root / "linked");
    const vb::OpenedFolder linked = vb::OpenPrivateFolder(root / "linked");
    EXPECT_EQ(linked.Refusal, "");
    EXPECT_EQ(linked.Path, root / "moved");
    // A dangling link and a plain file are refused too; nothing is made where the link leads.
    fs::create_symlink(root / "nowhere", root / "dangling");
    EXPECT_EQ(vb::OpenPrivateFolder(root / "dangling").Refusal,
              quoted(root / "dangling") + " is a link to " + quoted(root / "nowhere") + ": " +
                  quoted(root / "nowhere") + " does not exist");
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    std::ofstream(root / "plain") << "x";
    EXPECT_EQ(vb::OpenPrivateFolder(root / "plain").Refusal, quoted(root / "plain") + " is not a folder");
}

// A folder is made only inside a folder that the walk trusts, one at a time and private from the
// start: none is made in a folder that others may write, and none that a default access list of the
// folder above would open to another user is left for him to write.
TEST_F(PrivateFolder, NothingIsMadeWhereAnotherUserCouldChangeIt) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    ::chmod(root.c_str(), 0755);
    const fs::path open = root / "open", shared = root / "shared";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    const vb::OpenedFolder refused = vb::OpenPrivateFolder(open / "x" / "y");
    EXPECT_EQ(refused.Refusal, "\"" + open.string() + "\" can be written by other users");
    EXPECT_TRUE(refused.Unsafe);
    EXPECT_FALSE(fs::exists(open / "x"));

    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0755);
    ASSERT_TRUE(othertest::SetAccessList(shared, othertest::WritableBy(othertest::kOtherUser), true));
    EXPECT_EQ(vb::OpenPrivateFolder(shared / "a" / "b" / "c").Refusal, "");
    for (const fs::path& made : {shared / "a", shared / "a" / "b", shared / "a" / "b" / "c"}) {
        EXPECT_EQ(vb::WhyNotTrusted(made), "") << made;
        othertest::OtherUserProcess other([&] {
            if (::mkdir((made / "his").c_str(), 0777) == 0) ::_exit(1);
        });
        EXPECT_EQ(other.Wait(), 0) << made << " could be written by the other user";
    }
}

}  // namespace
