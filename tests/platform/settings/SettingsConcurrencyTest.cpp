// Many processes starting on one new settings store at the same moment and writing at once: every
// write lands, whole, and each process reads back what it wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/settings/Settings.h"

namespace settings_test {
namespace {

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

// Another program holds the store's file for longer than a statement waits for a lock: a read
// and a write made meanwhile (here and in another process) are tried again until it lets go, and
// both see its change.
TEST_F(SettingsConcurrency, ReadAndWriteWaitOutALockHeldBeyondTheBusyTimeout) {
    using namespace std::chrono;
    // The holder can take the file only while no other process has the store open: this one
    // opens it first while it is held.
    ASSERT_EQ(RunWorker("save Held before").output, "save Held: ok\n");
    Workers holder;
    holder.Add("hold 12 Held after");
    holder.Start();
    ASSERT_EQ(holder.ReadLine(0), "held");
    Workers writer;
    writer.Add("save Written mine\nget Held");
    writer.Start();
    const auto start = steady_clock::now();
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Held", "(none)"), "after");
    EXPECT_GE(steady_clock::now() - start, seconds(10));  // the lock was still held past the timeout
    EXPECT_EQ(holder.Finish().front().output, "released\n");
    EXPECT_EQ(writer.Finish().front().output, "save Written: ok\nHeld=after\n");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Written", "(none)"), "mine");
}

}  // namespace
}  // namespace settings_test
