// The settings store: get with default, save, delete a key and a section, names without case,
// and two processes writing the same database at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;
using vb::DeleteSection;
using vb::DeleteSetting;
using vb::GetSetting;
using vb::SaveSetting;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tonewright-settings-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        UseStore(folder_ / "sub" / "settings.db");
    }
    void TearDown() override { fs::remove_all(folder_); }
    void UseStore(const fs::path& path) { environment_.Set("TONEWRIGHT_SETTINGS_DB", path.string()); }

    // The store's variable goes back to what it was when the test ends.
    testsupport::Environment environment_;
    fs::path folder_;
};

TEST_F(SettingsStore, MissingKeyGivesDefault) {
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount", "7"), "7");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount"), "");
    EXPECT_TRUE(fs::exists(folder_ / "sub" / "settings.db"));
}

TEST_F(SettingsStore, SaveReplaceAndNamesWithoutCase) {
    SaveSetting("Talmor", "HLManagerKx", "JobsCount", "0");
    SaveSetting("TALMOR", "hlmanagerkx", "jobscount", "3");
    EXPECT_EQ(GetSetting("talmor", "HLMANAGERKX", "JOBSCOUNT", "x"), "3");
    SaveSetting("Talmor", "HLManagerKx", "JobName", "");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobName", "x"), "");
    // Values keep their case and any characters.
    SaveSetting("Talmor", "DubbingKx", "Msg4", "A b;'\"\n\xC3\xA9");
    EXPECT_EQ(GetSetting("Talmor", "DubbingKx", "Msg4"), "A b;'\"\n\xC3\xA9");
    // The same key in another section or application is another setting.
    EXPECT_EQ(GetSetting("Talmor", "DubbingKx", "JobsCount", "none"), "none");
    EXPECT_EQ(GetSetting("Other", "HLManagerKx", "JobsCount", "none"), "none");
}

TEST_F(SettingsStore, DeleteKeyAndSection) {
    SaveSetting("Talmor", "HLManagerKx", "JobsCount", "2");
    SaveSetting("Talmor", "HLManagerKx", "HLManager", "1234");
    SaveSetting("Talmor", "DubbingKx", "Msg6", "1");
    DeleteSetting("talmor", "hlmanagerkx", "JOBSCOUNT");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount", "gone"), "gone");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "HLManager"), "1234");
    DeleteSetting("Talmor", "HLManagerKx", "NoSuchKey");  // nothing to delete: no error
    DeleteSection("TALMOR", "HLMANAGERKX");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "HLManager", "gone"), "gone");
    EXPECT_EQ(GetSetting("Talmor", "DubbingKx", "Msg6"), "1");
    DeleteSection("Talmor", "NoSuchSection");
}

TEST_F(SettingsStore, AllKeysOfASectionInKeyOrder) {
    EXPECT_TRUE(vb::GetAllSettings("Talmor", "HLManagerKx").empty());
    SaveSetting("Talmor", "HLManagerKx", "JobsCount", "2");
    SaveSetting("Talmor", "HLManagerKx", "4097", "4097\\0\\0\\Show\\0\\0\\0\\MusicJob0");
    SaveSetting("Talmor", "DubbingKx", "Msg6", "1");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(vb::GetAllSettings("talmor", "HLMANAGERKX"),
              (Rows{{"4097", "4097\\0\\0\\Show\\0\\0\\0\\MusicJob0"}, {"JobsCount", "2"}}));
    EXPECT_EQ(vb::GetAllSettings("Talmor", "DubbingKx"), (Rows{{"Msg6", "1"}}));
}

TEST_F(SettingsStore, FollowsTheDatabasePathWhenItChanges) {
    SaveSetting("Talmor", "HLManagerKx", "JobsCount", "5");
    UseStore(folder_ / "other.db");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount", "none"), "none");
    UseStore(folder_ / "sub" / "settings.db");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount"), "5");
}

TEST_F(SettingsStore, UnwritableStoreRaisesOnSave) {
    UseStore("/proc/no-such-folder/settings.db");
    EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", "JobsCount", "d"), "d");
    EXPECT_THROW(SaveSetting("Talmor", "HLManagerKx", "JobsCount", "1"), vb::VbError);
}

TEST_F(SettingsStore, TwoProcessesWriteAtOnce) {
    constexpr int kWrites = 300;
    SaveSetting("Talmor", "HLManagerKx", "Start", "1");  // the parent holds an open connection
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string who = child == 0 ? "child" : "parent";
    bool ok = true;
    for (int i = 0; i < kWrites; ++i) {
        try {
            SaveSetting("Talmor", "HLManagerKx", who + std::to_string(i), std::to_string(i));
            SaveSetting("Talmor", "HLManagerKx", "Shared", who);
            if (i % 10 == 0) DeleteSetting("Talmor", "HLManagerKx", who + std::to_string(i));
            ok = ok && !GetSetting("Talmor", "HLManagerKx", "Shared").empty();
        } catch (...) {
            ok = false;
        }
    }
    if (child == 0) _exit(ok ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ok);
    for (const std::string name : {"child", "parent"}) {
        for (int i = 0; i < kWrites; ++i) {
            EXPECT_EQ(GetSetting("Talmor", "HLManagerKx", name + std::to_string(i), "deleted"),
                      i % 10 == 0 ? "deleted" : std::to_string(i))
                << name << i;
        }
    }
    const std::string last = GetSetting("Talmor", "HLManagerKx", "Shared");
    EXPECT_TRUE(last == "child" || last == "parent");
}

}  // namespace
