// Without HOME and XDG_CONFIG_HOME the store lies in the home the system's user database gives the
// user, never in the current folder: a store planted in the current folder by someone else is not
// read, and a user without a usable home runs on defaults and is told at the first read that
// settings cannot be used. A store in a folder that another user could swap is never used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/settings/SettingsWorker.h"
#include "tests/support/OtherUser.h"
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

// The store's folder is walked as the job folders' is: in a configuration folder that others may
// write, another user keeps swapping the store's folder for a link to a folder of his own. Each of
// thirty starts refuses the store with the reason, and nothing of it ever reaches his folder.
TEST(SettingsHome, AStoreWhoseFolderAnotherUserCanSwapIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    const fs::path home = fs::temp_directory_path() / ("tonewright-open-config-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const fs::path config = home / ".config", store = config / "tonewright";
    fs::create_directories(store);
    fs::permissions(home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(config, fs::perms::all);
    fs::permissions(store, fs::perms::owner_all);
    testsupport::Environment environment;
    environment.Set("TONEWRIGHT_SETTINGS_DB", std::nullopt);
    environment.Set("HOME", home.string());
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    const std::string refusal = "box: Settings cannot be used: the settings folder " + store.string() +
                                " is not safe: \"" + config.string() + "\" can be written by other users.";
    const std::string first = RunWorker("get Kept\nsave Kept mine").output;
    EXPECT_EQ(first.rfind(refusal, 0), 0u) << first;
    const fs::path his = config / "his";
    othertest::OtherUserProcess attacker([&] {
        ::mkdir(his.c_str(), 0777);
        ::chmod(his.c_str(), 0777);
        const std::string link = (config / "link").string(), aside = (config / "aside").string();
        ::symlink(his.c_str(), link.c_str());
        for (;;) {
            ::rename(store.c_str(), aside.c_str());
            ::rename(link.c_str(), store.c_str());
            ::rename(store.c_str(), link.c_str());
            ::rename(aside.c_str(), store.c_str());
        }
    });
    for (int start = 0; start < 30; ++start) {
        // Whatever the folder is at the moment of a start (the user's, his link, or away and made
        // anew), the store is refused: the first read tells, the save fails.
        const WorkerResult r = RunWorker("get Kept\nsave Kept mine");
        EXPECT_NE(r.output.find("box: Settings cannot "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("save Kept: error 75"), std::string::npos) << r.output;
    }
    attacker.Stop();
    for (const auto& e : fs::directory_iterator(his)) ADD_FAILURE() << e.path() << " was made in his folder";
    fs::remove_all(home);
}

}  // namespace
}  // namespace settings_test
