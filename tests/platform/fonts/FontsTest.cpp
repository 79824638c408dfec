// Fonts for the user: a font file is copied into the user's font folder once and loaded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fonts/Fonts.h"
#include "tests/support/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST(Fonts, InstallsIntoTheUserFolderAndLoads) {
    TestApp();
    if (!fs::exists(kFont)) GTEST_SKIP() << "no DejaVu font on this machine";
    const fs::path folder = TestFolder() / "fonts";
    const auto families = vb::InstallUserFont(kFont, folder.string());
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "DejaVu Sans Mono");
    EXPECT_TRUE(fs::exists(folder / "DejaVuSansMono.ttf"));
    EXPECT_TRUE(vb::FontFamilyAvailable("dejavu sans mono"));
    // A second install finds the file there and only loads it.
    EXPECT_FALSE(vb::InstallUserFont(kFont, folder.string()).empty());
}

// The user's font folder is made only where nobody else can change it: none in a folder that
// others may write, and nothing is copied there.
TEST(Fonts, NoFontFolderIsMadeWhereOthersMayWrite) {
    TestApp();
    if (!fs::exists(kFont)) GTEST_SKIP() << "no DejaVu font on this machine";
    const fs::path open = TestFolder() / "open-data";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    EXPECT_TRUE(vb::InstallUserFont(kFont, (open / "fonts").string()).empty());
    EXPECT_FALSE(fs::exists(open / "fonts"));
}

// A font is loaded from the file as it was opened: its name gone meanwhile changes nothing.
TEST(Fonts, AFontLoadsFromTheOpenedFile) {
    TestApp();
    if (!fs::exists(kFont)) GTEST_SKIP() << "no DejaVu font on this machine";
    const fs::path copy = TestFolder() / "opened.ttf";
    fs::copy_file(kFont, copy, fs::copy_options::overwrite_existing);
    const int font = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(font, 0);
    fs::remove(copy);
    const auto families = vb::AddFontResource(font);
    ::close(font);
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "DejaVu Sans Mono");
}

TEST(Fonts, MissingOrBrokenFilesLoadNothing) {
    TestApp();
    const fs::path folder = TestFolder() / "fonts2";
    EXPECT_TRUE(vb::InstallUserFont((TestFolder() / "Digit.ttf").string(), folder.string()).empty());
    fs::create_directories(TestFolder());
    const fs::path broken = TestFolder() / "broken.ttf";
    { std::FILE* f = std::fopen(broken.c_str(), "w"); std::fputs("not a font", f); std::fclose(f); }
    EXPECT_TRUE(vb::AddFontResource(broken.string()).empty());
}

}  // namespace
