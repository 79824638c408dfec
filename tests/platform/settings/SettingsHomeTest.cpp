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

namespace settings_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// An environment variable unset (or set) for the life of the object.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Variable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsHome, AStorePlantedInTheCurrentFolderIsNotTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    const fs::path folder = fs::temp_directory_path() / ("tonewright-home-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path planted = folder / ".config" / "tonewright" / "settings.db";
    {
        const Variable db("TONEWRIGHT_SETTINGS_DB", planted.c_str());
        fs::create_directories(planted.parent_path());
        ASSERT_EQ(RunWorker("save Kept planted").output, "save Kept: ok\n");
    }
    // Everyone may read what was planted.
    for (const auto& e : fs::recursive_directory_iterator(folder)) fs::permissions(e.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    const fs::path cwd = fs::current_path();
    fs::current_path(folder);
    {
        const Variable db("TONEWRIGHT_SETTINGS_DB", nullptr), home("HOME", nullptr), config("XDG_CONFIG_HOME", nullptr);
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
