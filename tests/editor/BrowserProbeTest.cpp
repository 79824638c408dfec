// Whether the desktop has a browser is asked of the desktop: the probe writes no file anywhere
// (not into the temporary folder, not into the root), follows $BROWSER first and the desktop's
// opener next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "editor/ModPlatform.h"
#include "tests/support/ProcessState.h"
#include "tests/support/QtTestApp.h"

namespace {

namespace fs = std::filesystem;

TEST(BrowserProbe, AsksTheDesktopAndWritesNothing) {
    TestApp();
    const fs::path folder = TestFolder() / "browser-probe";
    fs::remove_all(folder);
    fs::create_directories(folder / "tmp");
    fs::create_directories(folder / "bin");
    std::ofstream(folder / "bin" / "web-browser") << "#!/bin/sh\nexit 0\n";
    ::chmod((folder / "bin" / "web-browser").c_str(), 0755);
    testsupport::Environment environment;
    environment.Set("TMPDIR", (folder / "tmp").string());
    environment.Set("PATH", (folder / "bin").string());
    struct Case {
        const char* browser;  // $BROWSER, nullptr for unset
        bool found;
    };
    const Case cases[] = {{"web-browser", true}, {"missing-browser:web-browser %s", true}, {"missing-browser", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        const testsupport::Environment browser(
            "BROWSER", c.browser ? std::optional<std::string>(c.browser) : std::nullopt);
        EXPECT_EQ(editor::BrowserExists(), c.found) << (c.browser ? c.browser : "(unset)");
        EXPECT_TRUE(fs::is_empty(folder / "tmp"));
    }
    EXPECT_FALSE(fs::exists("/TEST.HTM"));
}

}  // namespace
