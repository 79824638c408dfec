// The settings store is private to the user: its folder 0700, its files 0600 (the database and
// SQLite's -wal and -shm files), also when an earlier version left them open to others. A folder
// that the user named for the store keeps its own permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "SettingsFolder.h"
#include "platform/settings/Settings.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

namespace settings_test {
namespace {

unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SettingsPrivacy : public StoreFolder {
protected:
    // Points the store at its default place, in a configuration folder of the test's own, until the
    // test ends; returns that place.
    fs::path UseDefaultPlace() {
        environment_.Set("TONEWRIGHT_SETTINGS_DB", std::nullopt);
        environment_.Set("XDG_CONFIG_HOME", (folder_ / "config").string());
        return folder_ / "config" / "tonewright";
    }
};

TEST_F(SettingsPrivacy, ANewStoreIsClosedToOthers) {
    vb::SaveSetting("Talmor", "Test", "Key", "value");
    EXPECT_EQ(Mode(db_.parent_path()), 0700u);
    EXPECT_EQ(Mode(db_), 0600u);
    // This process holds the store open, so SQLite's side files are there.
    for (const char* suffix : {"-wal", "-shm"}) {
        ASSERT_TRUE(fs::exists(db_.string() + suffix)) << suffix;
        EXPECT_EQ(Mode(db_.string() + suffix), 0600u) << suffix;
    }
}

TEST_F(SettingsPrivacy, TheDefaultPlaceIsClosedAlsoWhenAnEarlierVersionLeftItOpen) {
    const fs::path store = UseDefaultPlace();

    vb::SaveSetting("Talmor", "Test", "Key", "value");
    EXPECT_EQ(Mode(store), 0700u);
    EXPECT_EQ(Mode(store / "settings.db"), 0600u);

    LeaveStore();
    vb::GetSetting("Talmor", "Test", "Key");
    environment_.Set("TONEWRIGHT_SETTINGS_DB", std::nullopt);
    fs::permissions(store, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(store / "settings.db", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Key"), "value");
    EXPECT_EQ(Mode(store), 0700u);
    EXPECT_EQ(Mode(store / "settings.db"), 0600u);

    LeaveStore();
    vb::GetSetting("Talmor", "Test", "Key");
}

// The default place opened to others while the program runs is closed again at its next write, as
// it would be at opening, and the store is still used: nobody is told.
TEST_F(SettingsPrivacy, TheDefaultPlaceOpenedToOthersIsClosedAgainAtTheNextWrite) {
    const fs::path store = UseDefaultPlace();
    vb::SaveSetting("Talmor", "Test", "Key", "value");
    fs::permissions(store, fs::perms::all);
    RecordingMsgBox boxes;
    EXPECT_NO_THROW(vb::SaveSetting("Talmor", "Test", "Key", "changed"));
    EXPECT_EQ(Mode(store), 0700u);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Key"), "changed");
    EXPECT_EQ(boxes.Count(), 0u);

    LeaveStore();
    vb::GetSetting("Talmor", "Test", "Key");
}

// The store's folder, and any missing folder on the way to it, is made only inside a folder that
// nobody else can change: in a folder that others may write none is made, and the store is refused
// with the reason.
TEST_F(SettingsPrivacy, NoFolderIsMadeWhereOthersMayWrite) {
    const fs::path open = folder_ / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    UseStore(open / "config" / "tonewright" / "settings.db");
    RecordingMsgBox boxes;
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Key", "default"), "default");
    EXPECT_FALSE(fs::exists(open / "config"));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Prompts()[0].find("\"" + open.string() + "\" can be written by other users"), std::string::npos)
        << boxes.Prompts()[0];
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "Key");
}

TEST_F(SettingsPrivacy, AFolderNamedForTheStoreKeepsItsPermissions) {
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    fs::permissions(folder_, open);
    UseStore(folder_ / "settings.db");
    vb::SaveSetting("Talmor", "Test", "Key", "value");
    EXPECT_EQ(Mode(folder_), 0755u);
    EXPECT_EQ(Mode(db_), 0600u);
}

TEST_F(SettingsPrivacy, ARelativePathIsMadeInTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    for (const char* path : {"own/settings.db", "bare.db"}) {
        UseStore(path);
        vb::SaveSetting("Talmor", "Test", "Key", path);
        EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Key"), path);
        EXPECT_EQ(Mode(folder_ / path), 0600u) << path;
    }
    EXPECT_EQ(Mode(folder_ / "own"), 0700u);
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "Key");
    fs::current_path(previous);
}

}  // namespace
}  // namespace settings_test
