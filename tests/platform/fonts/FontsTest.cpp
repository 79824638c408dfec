// Fonts for the user: a font file is copied into the user's font folder once and loaded.
#include <gtest/gtest.h>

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
