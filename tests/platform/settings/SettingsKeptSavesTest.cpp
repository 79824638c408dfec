// Saves that may land later, kept while another program holds the store: what became of each is
// told to its caller; they land in the order this process asked them among its other writes, never
// over what another process stored since they were kept (told by the store's own count of its
// changes, whatever the clocks say), and at the program's end by its own last call, before its
// static objects go.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/runtime/DoEvents.h"
#include "platform/settings/Settings.h"
#include "tests/support/HeldStore.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

namespace settings_test {
namespace {

using jobtest::HeldStore;
using std::chrono::milliseconds;
using testsupport::Replaced;

class SettingsKeptSaves : public StoreFolder {
protected:
    // A worker keeps its save of Status ("mine") while another program holds the store for writes;
    // the holder then lets go, `meanwhile` runs, and the worker makes its kept saves and reads Status
    // back. What it prints then ("made\nStatus=...\n"); empty when the hold or the keep failed.
    std::string KeepMineWhileHeld(const std::function<void()>& meanwhile) {
        std::optional<HeldStore> holder(std::in_place, db_.string(), HeldStore::Hold::Writes);
        if (!holder->Held()) {
            ADD_FAILURE() << "the store was not held";
            return {};
        }
        Workers a;
        a.Add("waits 50 50\nkeep Status mine\nwait\nmade\nget Status");
        if (const std::string kept = a.ReadLine(0); kept != "keep Status: kept") {
            ADD_FAILURE() << kept;
            return {};
        }
        holder.reset();
        meanwhile();
        a.Start();
        return a.Finish().front().output;
    }
};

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

// What became of a save that may land later is told to its caller, who may read it or not, and
// nobody else: made while the store is free; kept while another program holds it, and made once it
// is free; refused for good, never made, with the reason a save made now would raise (a store that
// cannot be written, or that others may write now). The store's refusal, asked ahead, says the same.
TEST_F(SettingsKeptSaves, WhatBecameOfASaveThatMayLandLaterIsTold) {
    using Kind = vb::SaveOutcome::Kind;
    struct Case {
        const char* name;
        // Sets the store up after it holds "before"; returns why saves are refused for good, if so.
        std::function<std::string()> prepare;
        bool held;           // another program holds the store for writes while the save is asked
        Kind kind;
        std::string stored;  // the value in the end, read in the database directly
    };
    const auto none = [] { return std::string(); };
    const Case cases[] = {
        {"a free store", none, false, Kind::Made, "mine"},
        {"a store held by another program", none, true, Kind::Kept, "mine"},
        {"a read-only store",
         [&] {
             LeaveStore();
             vb::GetSetting("Talmor", "Test", "x");
             fs::permissions(db_, fs::perms::owner_read);
             UseStore(db_);
             return "the settings file " + db_.string() + " is read-only";
         },
         false, Kind::Refused, "before"},
        {"a store that others may write now",
         [&] {
             vb::GetSetting("Talmor", "Test", "x");  // open
             fs::permissions(db_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
             return "the settings file " + db_.string() + " can be written by other users";
         },
         false, Kind::Refused, "before"},
    };
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits, {milliseconds(50), milliseconds(50)});
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseStore(folder_ / ("case" + std::to_string(++round)) / "settings.db");
        ASSERT_EQ(RunWorker("save Status before").output, "save Status: ok\n");
        const std::string why = c.prepare();
        const std::string refusal = why.empty() ? why : "Settings store: " + why;
        RecordingMsgBox boxes;
        std::optional<HeldStore> holder;
        if (c.held) {
            holder.emplace(db_.string(), HeldStore::Hold::Writes);
            ASSERT_TRUE(holder->Held());
        }
        EXPECT_EQ(vb::SaveSettingWhenFree("Talmor", "Test", "Status", "mine"), (vb::SaveOutcome{c.kind, refusal}));
        EXPECT_EQ(vb::SettingsRefusal(), refusal);
        holder.reset();
        EXPECT_FALSE(vb::SaveKeptSettings());
        EXPECT_EQ(StoredValue(db_.string(), "Status"), c.stored);
        EXPECT_EQ(boxes.Count(), 0u) << boxes.Prompts().front();
    }
}

// Within one program a save asked later lands later, whichever call asked it: while a save made now
// waits for another program to let go of the store, one of the program's events asks a save of the
// same key that may land later. The later value is the one that stays, whether the store was still
// held when the event asked it (it is kept) or had been let go (it is made at once).
TEST_F(SettingsKeptSaves, ASaveAskedDuringTheWaitOfAnEarlierSaveLandsAfterIt) {
    using Kind = vb::SaveOutcome::Kind;
    struct Case {
        const char* name;
        bool stillHeld;  // the holder lets go after the later save was asked, else before
        Kind later;      // what became of the later save when it was asked
    };
    const Case cases[] = {{"asked while still held", true, Kind::Kept}, {"asked once let go", false, Kind::Made}};
    ASSERT_EQ(RunWorker("save Status before").output, "save Status: ok\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HeldStore> holder(std::in_place, db_.string(), HeldStore::Hold::Writes);
        ASSERT_TRUE(holder->Held());
        // The save made now would wait far longer than the test: the event ends the hold.
        const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits, {milliseconds(50), milliseconds(600000)});
        int events = 0;
        std::optional<vb::SaveOutcome> later;
        const Replaced<vb::DoEventsHandler> handler(vb::SetDoEventsHandler, [&] {
            if (++events > 1) return;
            if (!c.stillHeld) holder.reset();
            later = vb::SaveSettingWhenFree("Talmor", "Test", "Status", "later");
            holder.reset();
        });
        vb::SaveSetting("Talmor", "Test", "Status", "earlier");
        EXPECT_EQ(events, 1);
        ASSERT_TRUE(later);
        EXPECT_EQ(later->kind, c.later);
        EXPECT_EQ(RunWorker("get Status").output, "Status=later\n");
    }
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
        ASSERT_EQ(a.ReadLine(0), "keep Status: kept");
        if (c.otherKeeps) {
            b.Add("waits 50 50\n" + c.other + "\nwait\nmade");
            ASSERT_EQ(b.ReadLine(0), "keep Status: kept");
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

// What comes after what is told by the store's own count of its changes, never by a clock: here
// process B's wall clock is set off (as a clock set back, or a second program whose clock runs
// ahead). B saving the key after A kept its save wins over it, however far B's clock stands behind;
// B having saved it before A asked does not stop A's save, however far B's clock stands ahead.
TEST_F(SettingsKeptSaves, AKeptSaveIsJudgedByTheStoresCountWhateverTheClocksSay) {
    using std::chrono::system_clock;
    struct Case {
        const char* name;
        long offset;         // seconds B's clock stands off (negative: behind)
        bool otherFirst;     // B saves before A asks, else once the holder has let go
        std::string stored;  // the key's value in the end
    };
    const Case cases[] = {
        {"an hour behind, saved after", -3600, false, "Status=theirs"},
        {"two seconds behind, saved after", -2, false, "Status=theirs"},
        {"an hour ahead, saved before", 3600, true, "Status=mine"},
    };
    const auto milliseconds = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> shifted = {std::string("LD_PRELOAD=") + CLOCK_SHIFT_LIBRARY,
                                                  "TONEWRIGHT_TEST_CLOCK_OFFSET=" + std::to_string(c.offset)};
        // B's clock really stands off.
        const auto before = milliseconds();
        const std::string clock = RunWorker("clock", std::nullopt, shifted).output;
        const auto after = milliseconds();
        ASSERT_EQ(clock.rfind("clock ", 0), 0u) << clock;
        const long long seen = std::stoll(clock.substr(6)) - c.offset * 1000;
        EXPECT_TRUE(before <= seen && seen <= after) << c.offset << " s off: " << seen - before << " ms";

        ASSERT_EQ(RunWorker("save Status before").output, "save Status: ok\n");
        const auto otherSaves = [&] { return RunWorker("save Status theirs", std::nullopt, shifted).output; };
        if (c.otherFirst) {
            ASSERT_EQ(otherSaves(), "save Status: ok\n");
        }
        const std::string made = KeepMineWhileHeld([&] {
            if (!c.otherFirst) {
                EXPECT_EQ(otherSaves(), "save Status: ok\n");
            }
        });
        EXPECT_EQ(made, "made\n" + c.stored + "\n");
    }
}

// A save kept while this process cannot even read the store (another program holds its whole file,
// taken before this process opened it) cannot read the store's count of changes: it takes the last
// count this process read of the store, none here. A change of its key noted above it may have come
// after the save was asked, so the save is dropped rather than undo it; a key never stored takes it.
TEST_F(SettingsKeptSaves, ASaveKeptWhileTheStoreCannotBeReadNeverUndoesAChange) {
    struct Case {
        const char* name;
        std::string key;
        std::string other;   // another process's script, run before the hold
        std::string stored;  // the key's value in the end
    };
    const Case cases[] = {
        {"a key never stored", "Fresh", "", "Fresh=mine"},
        {"a key stored before", "Stored", "save Stored theirs", "Stored=theirs"},
    };
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits, {milliseconds(50), milliseconds(50)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.other.empty()) {
            ASSERT_EQ(RunWorker(c.other).exitCode, 0);
        }
        jobtest::LetGoOfStore();
        {
            const HeldStore holder(db_.string());
            ASSERT_TRUE(holder.Held());
            EXPECT_EQ(vb::SaveSettingWhenFree("Talmor", "Test", c.key, "mine").kind, vb::SaveOutcome::Kind::Kept);
        }
        EXPECT_FALSE(vb::SaveKeptSettings());
        EXPECT_EQ(RunWorker("get " + c.key).output, c.stored + "\n");
    }
}

// A store of the earlier version, which noted its changes at moments of the system clock, is taken
// over when it is opened: its settings stay, and its notes, which no count can be compared with,
// go; a save kept since lands unless a change of its key is noted after it. Here the old note of
// the key stands an hour ahead of the clock, as a note by a program whose clock ran ahead would.
TEST_F(SettingsKeptSaves, AStoreOfTheEarlierVersionIsTakenOver) {
    fs::create_directories(db_.parent_path());
    const std::int64_t anHourAhead = std::chrono::duration_cast<std::chrono::microseconds>(
                                         (std::chrono::system_clock::now() + std::chrono::hours(1)).time_since_epoch())
                                         .count();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    const std::string earlier =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE settings (app TEXT NOT NULL COLLATE NOCASE, section TEXT NOT NULL COLLATE NOCASE,"
        " key TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, PRIMARY KEY (app, section, key));"
        "CREATE TABLE changes (app TEXT NOT NULL COLLATE NOCASE, section TEXT NOT NULL COLLATE NOCASE,"
        " key TEXT COLLATE NOCASE, moment INTEGER NOT NULL);"
        "CREATE INDEX changes_of_key ON changes (app, section, key);"
        "INSERT INTO settings VALUES ('Talmor', 'Test', 'Status', 'earlier');"
        "INSERT INTO changes VALUES ('Talmor', 'Test', 'Status', " + std::to_string(anHourAhead) + ");";
    EXPECT_EQ(sqlite3_exec(db, earlier.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    EXPECT_EQ(RunWorker("get Status\nsave Other new\nget Other").output, "Status=earlier\nsave Other: ok\nOther=new\n");
    EXPECT_EQ(KeepMineWhileHeld([] {}), "made\nStatus=mine\n");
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
    ASSERT_EQ(ending.ReadLine(0), "keep Status: kept");
    holder.reset();
    ending.Start();
    const WorkerResult ended = ending.Finish().front();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.output, "at exit: Status=last\n");
    EXPECT_EQ(RunWorker("get Status").output, "Status=last\n");
}

}  // namespace
}  // namespace settings_test
