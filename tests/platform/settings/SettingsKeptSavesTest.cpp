// Saves that may land later, kept while another program holds the store: they land before anything
// this process writes after them, never over what another process stored since they were asked
// for, and at the program's end by its own last call, before its static objects go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/settings/Settings.h"
#include "tests/support/HeldStore.h"
#include "tests/support/ProcessState.h"

namespace settings_test {
namespace {

using jobtest::HeldStore;
using std::chrono::milliseconds;
using testsupport::Replaced;

using SettingsKeptSaves = StoreFolder;

// A save made now goes after the saves kept before it, in one transaction with them: here the
// holder lets go while the save waits for it (the kept save was last tried before), and another
// process then finds both.
TEST_F(SettingsKeptSaves, ASaveMadeNowLandsTogetherWithTheSavesKeptBeforeIt) {
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    std::optional<HeldStore> holder(std::in_place, db_.string(), HeldStore::Hold::Writes);
    ASSERT_TRUE(holder->Held());
    {
        const Replaced<vb::SettingsWaits> shortTry(vb::SetSettingsWaits, {milliseconds(50), milliseconds(50)});
        vb::SaveSettingWhenFree("Talmor", "Test", "Earlier", "kept");
    }
    const Replaced<vb::SettingsWaits> longTry(vb::SetSettingsWaits, {milliseconds(60000), milliseconds(60000)});
    std::thread letGo([&] {
        std::this_thread::sleep_for(milliseconds(300));
        holder.reset();
    });
    vb::SaveSetting("Talmor", "Test", "Later", "now");
    letGo.join();
    EXPECT_EQ(RunWorker("get Earlier\nget Later").output, "Earlier=kept\nLater=now\n");
}

// Process A keeps a save of a key while another program holds the store; once it is free, process
// B changes the key (or not) before A makes its kept save. A's save lands only when nothing was
// stored for the key since A asked for it: it never undoes B's later save or delete, nor brings
// back a key whose section B deleted, nor wins over a save that B kept after it.
TEST_F(SettingsKeptSaves, AKeptSaveNeverUndoesWhatAnotherProcessStoredSince) {
    struct Case {
        const char* name;
        std::string other;   // B's script, run once the holder has let go
        bool otherKeeps;     // B keeps its save during the hold too, after A, and makes it first
        std::string stored;  // the key's value in the end
    };
    const Case cases[] = {
        {"nothing since", "", false, "Status=mine"},
        {"deleted since", "delete Status", false, "Status=(none)"},
        {"saved since", "save Status theirs", false, "Status=theirs"},
        {"section deleted since", "clear", false, "Status=(none)"},
        {"kept later by the other", "keep Status theirs", true, "Status=theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunWorker("save Status before").output, "save Status: ok\n");
        std::optional<HeldStore> holder(std::in_place, db_.string(), HeldStore::Hold::Writes);
        ASSERT_TRUE(holder->Held());
        Workers a, b;
        a.Add("waits 50 50\nkeep Status mine\nwait\nmade\nget Status");
        ASSERT_EQ(a.ReadLine(0), "keep Status: done");
        if (c.otherKeeps) {
            b.Add("waits 50 50\n" + c.other + "\nwait\nmade");
            ASSERT_EQ(b.ReadLine(0), "keep Status: done");
        }
        holder.reset();
        if (c.otherKeeps) {
            b.Start();
            EXPECT_EQ(b.Finish().front().output, "made\n");
        } else if (!c.other.empty()) {
            EXPECT_EQ(RunWorker(c.other).exitCode, 0);
        }
        a.Start();
        EXPECT_EQ(a.Finish().front().output, "made\n" + c.stored + "\n");
    }
}

// A save still kept as a program ends is made by the program's own last call, while every object of
// the program is still there, even when the store must be opened again through a folder that the
// user's group may write (~/.config as a program made it under the user's umask of 002): the worker
// looks at the store directly as the process's end begins, and ends normally (a use of freed memory
// would end it with AddressSanitizer's report).
TEST_F(SettingsKeptSaves, ASaveKeptAtTheEndIsMadeByTheProgramsLastCall) {
    const fs::path home = folder_ / "home";
    const Replaced<mode_t> mask(::umask, 002);
    fs::create_directories(home / ".config");
    fs::permissions(home / ".config", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                          fs::perms::others_exec);
    testsupport::Environment environment;
    environment.Set("TONEWRIGHT_SETTINGS_DB", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    environment.Set("HOME", home.string());
    const fs::path db = home / ".config" / "tonewright" / "settings.db";
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    std::optional<HeldStore> holder(std::in_place, db.string());
    ASSERT_TRUE(holder->Held());
    Workers ending;
    ending.Add("waits 50 0\nkeep Status last\natexit Status " + db.string() + "\nwaits 30000 0\nwait");
    ASSERT_EQ(ending.ReadLine(0), "keep Status: done");
    holder.reset();
    ending.Start();
    const WorkerResult ended = ending.Finish().front();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.output, "at exit: Status=last\n");
    EXPECT_EQ(RunWorker("get Status").output, "Status=last\n");
}

}  // namespace
}  // namespace settings_test
