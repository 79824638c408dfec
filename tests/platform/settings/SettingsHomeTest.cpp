// Without HOME and XDG_CONFIG_HOME the store lies in the home the system's user database gives the
// user, never in the current folder: a store planted in the current folder by someone else is not
// read, and a user without a usable home runs on defaults and is told at the first read that
// settings cannot be used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/settings/SettingsWorker.h"
#include "tests/support/ProcessState.h"

namespace settings_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

TEST(SettingsHome, AStorePlantedInTheCurrentFolderIsNotTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    const fs::path folder = fs::temp_directory_path() / ("tonewright-home-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path planted = folder / ".config" / "tonewright" / "settings.db";
    {
        const testsupport::Environment db("TONEWRIGHT_SETTINGS_DB", planted.string());
        fs::create_directories(planted.parent_path());
        ASSERT_EQ(RunWorker("save Kept planted").output, "save Kept: ok\n");
    }
    // Everyone may read what was planted.
    for (const auto& e : fs::recursive_directory_iterator(folder)) fs::permissions(e.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    const fs::path cwd = fs::current_path();
    fs::current_path(folder);
    {
        testsupport::Environment unset;
        for (const char* name : {"TONEWRIGHT_SETTINGS_DB", "HOME", "XDG_CONFIG_HOME"}) unset.Set(name, std::nullopt);
        // The other user's home in the user database is not a folder he can use.
        const WorkerResult r = RunWorker("get Kept\nsave Kept mine", kNobody);
        EXPECT_EQ(r.output.rfind("box: Settings cannot be used: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("\nKept=(none)\n"), std::string::npos) << r.output;
        EXPECT_EQ(r.exitCode, 0);
    }
    fs::current_path(cwd);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace settings_test
