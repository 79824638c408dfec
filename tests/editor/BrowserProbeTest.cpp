// Whether the desktop has a browser is asked of the desktop: the probe writes no file anywhere
// (not into the temporary folder, not into the root), follows $BROWSER first and the desktop's
// opener next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/ModPlatform.h"
#include "tests/support/QtTestApp.h"

namespace {

namespace fs = std::filesystem;

class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~Env() { had_ ? (void)setenv(name_, previous_.c_str(), 1) : (void)unsetenv(name_); }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

private:
    const char* name_;
    std::string previous_;
    bool had_ = false;
};

TEST(BrowserProbe, AsksTheDesktopAndWritesNothing) {
    TestApp();
    const fs::path folder = TestFolder() / "browser-probe";
    fs::remove_all(folder);
    fs::create_directories(folder / "tmp");
    fs::create_directories(folder / "bin");
    std::ofstream(folder / "bin" / "web-browser") << "#!/bin/sh\nexit 0\n";
    ::chmod((folder / "bin" / "web-browser").c_str(), 0755);
    const Env tmp("TMPDIR", (folder / "tmp").string());
    const Env path("PATH", (folder / "bin").string());
    struct Case {
        const char* browser;  // $BROWSER, nullptr for unset
        bool found;
    };
    const Case cases[] = {{"web-browser", true}, {"missing-browser:web-browser %s", true}, {"missing-browser", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        if (c.browser) {
            setenv("BROWSER", c.browser, 1);
        } else {
            unsetenv("BROWSER");
        }
        EXPECT_EQ(editor::BrowserExists(), c.found) << (c.browser ? c.browser : "(unset)");
        EXPECT_TRUE(fs::is_empty(folder / "tmp"));
    }
    unsetenv("BROWSER");
    EXPECT_FALSE(fs::exists("/TEST.HTM"));
}

}  // namespace
