// A temporary folder per test for the settings store's database, named by the running test, and
// the store pointed at a database in it for the test's lifetime.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
        UseStore(folder_ / "store" / "settings.db");
    }
    void TearDown() override {
        unsetenv("TONEWRIGHT_SETTINGS_DB");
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
        setenv("TONEWRIGHT_SETTINGS_DB", path.c_str(), 1);
    }
    // Points this process elsewhere, so that it holds no connection to the test's database.
    void LeaveStore() { setenv("TONEWRIGHT_SETTINGS_DB", (folder_ / "elsewhere" / "other.db").c_str(), 1); }

    fs::path folder_;
    fs::path db_;
};

}  // namespace settings_test
