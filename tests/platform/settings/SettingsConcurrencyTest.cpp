// Many processes starting on one new settings store at the same moment and writing at once: every
// write lands, whole, and each process reads back what it wrote. A store that another program holds
// for a while: reads do not wait for it, writes wait it out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "tests/support/HeldStore.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

namespace settings_test {
namespace {

using testsupport::Replaced;

constexpr int kProcesses = 8;

using SettingsConcurrency = StoreFolder;

TEST_F(SettingsConcurrency, EightProcessesWriteTwoThousandKeysEachAndReadThemBack) {
    constexpr int kKeys = 2000;
    LeaveStore();
    UseStore(folder_ / "store" / "settings.db");
    Workers workers;
    for (int w = 0; w < kProcesses; ++w) workers.Add("wait\nburst " + std::to_string(w) + " " + std::to_string(kKeys));
    workers.Start();
    const auto results = workers.Finish();
    for (int w = 0; w < kProcesses; ++w) {
        EXPECT_EQ(results[w].exitCode, 0) << "worker " << w;
        EXPECT_EQ(results[w].output, "burst ok\n") << "worker " << w;
    }
    int wrong = 0;
    for (int w = 0; w < kProcesses; ++w) {
        for (int i = 0; i < kKeys; ++i) {
            if (vb::GetSetting("Talmor", "Test", BurstKey(w, i), "(none)") != BurstValue(w, i)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << kProcesses * kKeys << " values";
}

// The first write of each process is the one that met the store while the others were making it.
TEST_F(SettingsConcurrency, ProcessesStartingTogetherOnANewStoreKeepTheirFirstWrite) {
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        UseStore(folder_ / ("round" + std::to_string(round)) / "settings.db");
        Workers workers;
        for (int w = 0; w < kProcesses; ++w) {
            const std::string key = "First" + std::to_string(w);
            workers.Add("wait\nsave " + key + " " + std::to_string(w) + "\nget " + key);
        }
        workers.Start();
        const auto results = workers.Finish();
        for (int w = 0; w < kProcesses; ++w) {
            const std::string key = "First" + std::to_string(w);
            EXPECT_EQ(results[w].output, "save " + key + ": ok\n" + key + "=" + std::to_string(w) + "\n")
                << "round " << round << ", worker " << w;
            EXPECT_EQ(vb::GetSetting("Talmor", "Test", key, "(none)"), std::to_string(w)) << "round " << round;
        }
    }
}

// While another program holds the store's file, reads do not wait for it: each gives its default
// after a moment, and the user is told once that the settings are busy and which value was taken
// as its default. Once the holder lets go, the values read are the stored ones again.
TEST_F(SettingsConcurrency, ReadsWhileAnotherProgramHoldsTheStoreTakeTheirDefaultsAndTellOnce) {
    using namespace std::chrono;
    // The holder can take the file only while no other process has the store open: this one
    // opens it first while it is held.
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    Workers holder;
    holder.Add("hold 4 Held after");
    holder.Start();
    ASSERT_EQ(holder.ReadLine(0), "held");
    const auto start = steady_clock::now();
    const WorkerResult reader = RunWorker("get Held\nget Other\nget Held");
    EXPECT_LT(steady_clock::now() - start, seconds(3));  // well before the holder lets go
    EXPECT_EQ(reader.output, "box: The settings are busy: another program holds the settings store " + db_.string() +
                                 ". The default was taken for Talmor\\Test\\Held, and for any other setting read "
                                 "while the store stays busy.\nHeld=(none)\nOther=(none)\nHeld=(none)\n");
    EXPECT_EQ(holder.Finish().front().output, "released\n");
    EXPECT_EQ(RunWorker("get Held").output, "Held=after\n");
}

// Once a read has found the store held, the reads that follow take their defaults at once instead of
// each waiting a try: here a try would wait far longer than the holder keeps the store, so a read
// that waited would read the holder's value once it let go. The user is told once.
TEST_F(SettingsConcurrency, OnceAReadFoundTheStoreHeldTheNextReadsTakeTheirDefaultsAtOnce) {
    using std::chrono::milliseconds;
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    const Replaced<std::string> title(vb::SetProgramTitle, "Talmor Tonewright Demo");
    std::vector<std::string> boxes;
    const vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
        boxes.push_back(r.Title + ": " + r.Prompt.substr(0, r.Prompt.find(':')));
        return vb::vbOK;
    });
    Workers holder;
    holder.Add("hold 3 Held after");
    holder.Start();
    ASSERT_EQ(holder.ReadLine(0), "held");
    {
        const Replaced<vb::SettingsWaits> shortTry(vb::SetSettingsWaits, {milliseconds(100), milliseconds(100)});
        EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "(none)");
    }
    const Replaced<vb::SettingsWaits> longTry(vb::SetSettingsWaits, {milliseconds(60000), milliseconds(60000)});
    std::vector<std::string> read;
    for (int i = 0; i < 20; ++i) {
        read.push_back(vb::GetSetting("Talmor", "Test", i % 2 ? "Held" : "Other", "(none)"));
    }
    EXPECT_EQ(read, std::vector<std::string>(20, "(none)"));
    EXPECT_TRUE(vb::GetAllSettings("Talmor", "Test").empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"Talmor Tonewright Demo: The settings are busy"});  // told once
    EXPECT_EQ(holder.Finish().front().output, "released\n");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "after");  // had again: read as stored
}

// SQLite answers "busy" at once, without waiting, when a store not yet in WAL mode is switched to it
// while another program is writing (the switch needs a write of its own): the store's open tries the
// switch again for as long as one try may wait, so the read that opens it reads the other program's
// value once it has written, instead of taking the default.
TEST_F(SettingsConcurrency, TheSwitchToWalModeWaitsOutAnotherProgramsWrite) {
    fs::create_directories(db_.parent_path());
    Workers writer;
    writer.Add("write 1 Held theirs");
    writer.Start();
    ASSERT_EQ(writer.ReadLine(0), "writing");
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                            {std::chrono::milliseconds(30000), std::chrono::milliseconds(30000)});
    const vb::MsgBoxCapture quiet;
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "theirs");
    EXPECT_FALSE(vb::SettingsHeld());
    EXPECT_EQ(writer.Finish().front().output, "written\n");
}

// Another program holds the store's file for longer than one try waits, but less than a write is
// tried again: a save made meanwhile waits, lets the program's events run while it waits, and
// lands once the holder lets go; another process's save does the same.
TEST_F(SettingsConcurrency, ASaveWaitsOutALockHeldBeyondOneTryAndLetsEventsRunMeanwhile) {
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits, {std::chrono::milliseconds(200), std::chrono::seconds(8)});
    int events = 0;
    const Replaced<vb::DoEventsHandler> handler(vb::SetDoEventsHandler, [&] { ++events; });
    Workers holder;
    holder.Add("hold 2 Held after");
    holder.Start();
    ASSERT_EQ(holder.ReadLine(0), "held");
    Workers writer;
    writer.Add("waits 200 8000\nsave Written theirs");
    writer.Start();
    EXPECT_NO_THROW(vb::SaveSetting("Talmor", "Test", "Mine", "mine"));
    EXPECT_GT(events, 0);
    EXPECT_EQ(holder.Finish().front().output, "released\n");
    EXPECT_EQ(writer.Finish().front().output, "save Written: ok\n");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Mine", "(none)"), "mine");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Written", "(none)"), "theirs");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "after");
}

// A save made now that gave up waiting raises with the reason and tells nobody (its caller does);
// while the store stays held the next saves try once instead of waiting the whole retry again, and
// once it is free they land.
TEST_F(SettingsConcurrency, AfterASaveGaveUpTheNextOnesTryOnceUntilTheStoreIsFree) {
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                            {std::chrono::milliseconds(100), std::chrono::milliseconds(500)});
    int events = 0;
    const Replaced<vb::DoEventsHandler> handler(vb::SetDoEventsHandler, [&] { ++events; });
    std::vector<std::string> boxes;
    const vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
        boxes.push_back(r.Prompt);
        return vb::vbOK;
    });
    Workers holder;
    holder.Add("hold 3 Held after");
    holder.Start();
    ASSERT_EQ(holder.ReadLine(0), "held");
    const std::string held = "Settings store: the settings file " + db_.string() + " is held by another program";
    for (const char* key : {"First", "Second"}) {
        events = 0;
        try {
            vb::SaveSetting("Talmor", "Test", key, "x");
            ADD_FAILURE() << key << " was saved while the store was held";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, 75);
            EXPECT_EQ(std::string(e.what()), held);
        }
        EXPECT_EQ(events > 0, std::string(key) == "First") << key;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(holder.Finish().front().output, "released\n");
    EXPECT_NO_THROW(vb::SaveSetting("Talmor", "Test", "Third", "x"));
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Third", "(none)"), "x");
}

// Saves that may land later, asked for while another program holds the store, are kept without a
// word (nothing raised, no box) and made once it is free, with the latest value of each key: at this
// process's next read, or when the program asks (its timer). Meanwhile this process reads what it
// kept. A save made now that could not be made changes nothing, not even a kept save of its key; a
// later save made now wins over a kept one. The test ends the hold itself. The first round's holder
// holds the whole file before this process has read anything of the store; the second's holds it
// for writes, so that this process reads the store's count of changes as it keeps the saves, and
// they land although their keys were stored in the first round (see the judgement of a save kept
// while the store cannot be read in SettingsKeptSavesTest.cpp).
TEST_F(SettingsConcurrency, SavesThatGaveUpAreMadeOnceTheStoreIsFree) {
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    const Replaced<vb::SettingsWaits> waits(vb::SetSettingsWaits,
                                            {std::chrono::milliseconds(50), std::chrono::milliseconds(200)});
    RecordingMsgBox boxes;
    const auto keep = [](const char* key, const std::string& value) {
        return vb::SaveSettingWhenFree("Talmor", "Test", key, value).kind;
    };
    constexpr auto kKept = vb::SaveOutcome::Kind::Kept;
    for (const bool byRead : {true, false}) {
        SCOPED_TRACE(byRead ? "made at the next read" : "made when asked");
        const std::string round = byRead ? "read" : "asked";
        // A holder of the whole file can take it only while this process has it closed.
        if (byRead) jobtest::LetGoOfStore();
        {
            const jobtest::HeldStore holder(db_.string(), byRead ? jobtest::HeldStore::Hold::Wholly
                                                                 : jobtest::HeldStore::Hold::Writes);
            ASSERT_TRUE(holder.Held());
            EXPECT_EQ(keep("Status", "first"), kKept);
            EXPECT_EQ(keep("Status", round), kKept);
            EXPECT_EQ(keep("Folders", round), kKept);
            EXPECT_EQ(keep("Gone", round), kKept);
            EXPECT_THROW(vb::DeleteSetting("Talmor", "Test", "Gone"), vb::VbError);
            EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Status", "(none)"), round);
            EXPECT_FALSE(vb::SettingsHeld());  // read as kept, not a default
            EXPECT_TRUE(vb::SaveKeptSettings());  // still held
        }
        if (byRead) {
            EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "before");
        } else {
            EXPECT_FALSE(vb::SaveKeptSettings());
        }
        // Another program reads what this one kept.
        EXPECT_EQ(RunWorker("get Status\nget Folders\nget Gone").output,
                  "Status=" + round + "\nFolders=" + round + "\nGone=" + round + "\n");
        vb::SaveSetting("Talmor", "Test", "Folders", "newer");
        EXPECT_FALSE(vb::SaveKeptSettings());
        EXPECT_EQ(RunWorker("get Folders").output, "Folders=newer\n");
    }
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{});
}

// A save still kept when the program ends is made by its last call (the worker ends as the
// programs do), which waits for the holder one try at most.
TEST_F(SettingsConcurrency, ASaveKeptAtTheEndIsTriedOnceMore) {
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    std::optional<jobtest::HeldStore> holder(std::in_place, db_.string());
    ASSERT_TRUE(holder->Held());
    // The save is kept at once; the try at the end may wait long enough for the holder to let go.
    Workers ending;
    ending.Add("waits 50 0\nkeep Status last\nwaits 30000 0\nwait");
    ASSERT_EQ(ending.ReadLine(0), "keep Status: kept");
    ending.Start();
    holder.reset();
    const WorkerResult ended = ending.Finish().front();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(RunWorker("get Status").output, "Status=last\n");
}

}  // namespace
}  // namespace settings_test
