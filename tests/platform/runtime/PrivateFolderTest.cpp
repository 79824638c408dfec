// Private folders in a shared place: a real directory of the user is made or closed to group and
// others; a symbolic link (to a folder or elsewhere) and a plain file are refused, and a link's
// target is never changed.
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

TEST_F(PrivateFolder, AnOwnFolderOfAnyModeIsClosed) {
    for (const mode_t mode : {0700, 0750, 0705, 0777, 0710, 01777}) {
        const fs::path p = root / ("m" + std::to_string(mode));
        fs::create_directory(p);
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        EXPECT_TRUE(vb::MakePrivateFolder(p)) << mode;
        EXPECT_EQ(Mode(p) & 0777, 0700u) << mode;
    }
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

}  // namespace
