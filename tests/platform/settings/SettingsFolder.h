// A temporary folder per test for the settings store's database, named by the running test, and
// the store pointed at a database in it for the test's lifetime. The folder is open to read for
// everyone and written by the test alone whatever the umask, so that a worker running as another
// user judges the store by what each test sets up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ProcessState.h"

namespace settings_test {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        folder_ = fs::temp_directory_path() / ("tonewright-settings-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::permissions(folder_, static_cast<fs::perms>(0755));
        UseStore(folder_ / "store" / "settings.db");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder_, ignored);
    }

    // Points this process and the workers it starts at the database `path`.
    void UseStore(const fs::path& path) {
        db_ = path;
        environment_.Set("TONEWRIGHT_SETTINGS_DB", path.string());
    }
    // Points this process elsewhere, so that it holds no connection to the test's database.
    void LeaveStore() { environment_.Set("TONEWRIGHT_SETTINGS_DB", (folder_ / "elsewhere" / "other.db").string()); }

    // The store's variable goes back to what it was when the test ends.
    testsupport::Environment environment_;
    fs::path folder_;
    fs::path db_;
};

}  // namespace settings_test
