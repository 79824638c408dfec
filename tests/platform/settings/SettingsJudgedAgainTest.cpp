// The settings store is judged again, as opened, at every write: a store that others may write now,
// that was given to another user, or whose file is no longer the one opened, is refused at the next
// write for the reason a program opening it would be given, and is not used from then on: reads give
// the defaults and the user is told once, as for a store refused at opening.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "tests/support/RecordingMsgBox.h"

namespace settings_test {
namespace {

constexpr uid_t kNobody = 65534;

using SettingsJudgedAgain = StoreFolder;

TEST_F(SettingsJudgedAgain, AStoreNoLongerTheUsersAloneIsRefusedAtTheNextWrite) {
    struct Case {
        const char* name;
        // Changes the open store; returns the reason it is refused for.
        std::function<std::string(const fs::path& db)> change;
        bool needsRoot = false;  // the case hands a file to another user
    };
    using fs::perms;
    const Case cases[] = {
        {"the file made writable by others",
         [](const fs::path& db) {
             fs::permissions(db, perms::owner_read | perms::owner_write | perms::group_write | perms::others_write);
             return "the settings file " + db.string() + " can be written by other users";
         }},
        {"the folder made writable by others",
         [](const fs::path& db) {
             fs::permissions(db.parent_path(), perms::all);
             return "the settings folder " + db.parent_path().string() + " can be written by other users";
         }},
        {"the file given to another user",
         [](const fs::path& db) {
             EXPECT_EQ(::chown(db.c_str(), kNobody, kNobody), 0);
             return "the settings file " + db.string() + " belongs to another user";
         },
         true},
        {"the -wal file given to another user",
         [](const fs::path& db) {
             const fs::path wal = db.string() + "-wal";
             EXPECT_EQ(::chown(wal.c_str(), kNobody, kNobody), 0);
             return "the settings file " + wal.string() + " belongs to another user";
         },
         true},
        {"the file replaced by a link",
         [](const fs::path& db) {
             fs::rename(db, db.parent_path() / "real.db");
             fs::create_symlink(db.parent_path() / "real.db", db);
             return "the settings file " + db.string() + " is a link";
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::getuid() != 0) continue;
        UseStore(folder_ / ("case" + std::to_string(++round)) / "settings.db");
        vb::SaveSetting("Talmor", "Test", "Kept", "stored");  // opened, and open from here on
        ASSERT_EQ(vb::SettingsRefusal(), "");
        RecordingMsgBox boxes;
        const std::string why = c.change(db_), reason = "Settings store: " + why;
        try {
            vb::SaveSetting("Talmor", "Test", "Kept", "changed");
            ADD_FAILURE() << "saved in a store no longer the user's alone";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, 75);
            EXPECT_EQ(std::string(e.what()), reason);
        }
        // A program opening the store now is given the same reason.
        EXPECT_EQ(RunWorker("save Other x").output, "save Other: error 75 " + reason + "\n");
        // Not used from now on: saves refused, reads give the defaults, the user told once.
        EXPECT_EQ(vb::SaveSettingWhenFree("Talmor", "Test", "Kept", "later"),
                  (vb::SaveOutcome{vb::SaveOutcome::Kind::Refused, reason}));
        EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Kept", "(none)"), "(none)");
        EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Kept", "(none)"), "(none)");
        EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{"Settings cannot be used: " + why +
                                                            ". The default settings are used, and changes are not "
                                                            "saved."});
        EXPECT_EQ(vb::SettingsRefusal(), reason);
    }
}

// Asked before anything is written, the store is judged anew as at a write: a store that others may
// write now is refused from then on, with the reason, and the next save meets the same refusal. The
// caller that asked tells the user why, so the store's reads do not tell it again.
TEST_F(SettingsJudgedAgain, TheRefusalAskedAheadJudgesTheStoreAnew) {
    vb::SaveSetting("Talmor", "Test", "Kept", "stored");
    ASSERT_EQ(vb::SettingsRefusal(), "");
    fs::permissions(db_.parent_path(), fs::perms::all);
    const std::string reason =
        "Settings store: the settings folder " + db_.parent_path().string() + " can be written by other users";
    EXPECT_EQ(vb::SettingsRefusal(), reason);
    RecordingMsgBox boxes;
    EXPECT_EQ(vb::SaveSettingWhenFree("Talmor", "Test", "Kept", "later").reason, reason);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Kept", "(none)"), "(none)");
    EXPECT_EQ(boxes.Count(), 0u);
}

}  // namespace
}  // namespace settings_test
