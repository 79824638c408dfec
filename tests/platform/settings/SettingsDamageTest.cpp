// A damaged settings store is moved aside, kept byte for byte for the user, and a fresh store takes
// its place; the user is told once. Each case runs in a process of its own, as a program would.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/settings/Settings.h"

namespace settings_test {
namespace {

constexpr size_t kPage = 4096;

// The damages, applied to the bytes of a sound store holding a few keys.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

std::string Overwrite(std::string bytes, size_t from, size_t count, char with) {
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] = with;
    return bytes;
}

const std::vector<Damage> kDamages = {
    {"TextInsteadOfAStore", [](std::string) { return std::string(600, 'x') + "\nnot a settings store\n"; }},
    {"RandomBytes",
     [](std::string bytes) {
         unsigned state = 12345;
         for (char& c : bytes) {
             state = state * 1103515245u + 12345u;
             c = static_cast<char>(state >> 16);
         }
         return bytes;
     }},
    {"HeaderZeroed", [](std::string bytes) { return Overwrite(std::move(bytes), 0, 100, '\0'); }},
    {"TablePageOverwritten", [](std::string bytes) { return Overwrite(std::move(bytes), kPage, kPage, '\xA5'); }},
    {"IndexPageOverwritten", [](std::string bytes) { return Overwrite(std::move(bytes), 2 * kPage + 8, 64, '\x7F'); }},
    {"CutInTheTable", [](std::string bytes) { return bytes.substr(0, kPage + kPage / 2); }},
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class SettingsDamage : public StoreFolder {
protected:
    // Makes a sound store with a few keys, damages its file and returns the damaged bytes.
    std::string MakeDamagedStore(const Damage& damage) {
        for (int i = 0; i < 40; ++i) vb::SaveSetting("Talmor", "Test", "Kept" + std::to_string(i), std::string(50, 'k'));
        LeaveStore();
        vb::GetSetting("Talmor", "Test", "x");  // closes this process's connection: everything is in the file
        UseStore(db_);
        EXPECT_FALSE(fs::exists(db_.string() + "-wal"));
        const std::string damaged = damage.apply(Bytes(db_));
        WriteBytes(db_, damaged);
        return damaged;
    }

    // The damaged files kept beside the store.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(db_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
};

class SettingsDamageCase : public SettingsDamage, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsDamageCase, IsKeptAsideAndAFreshStoreStartsWithOneMessage) {
    const std::string damaged = MakeDamagedStore(GetParam());
    const WorkerResult result = RunWorker("get Kept0\nsave New fresh\nget New\nsave New again\nget Kept0");
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u) << result.output;
    EXPECT_TRUE(Bytes(kept.front()) == damaged) << "the kept file differs from the damaged one";
    EXPECT_EQ(result.output, "box: The settings store was damaged. A fresh store with the default settings was started; "
                             "the damaged file was kept as " + kept.front().string() + ".\n"
                             "Kept0=(none)\nsave New: ok\nNew=fresh\nsave New: ok\nKept0=(none)\n");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "New", "(none)"), "again");
}

INSTANTIATE_TEST_SUITE_P(Damages, SettingsDamageCase, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Processes that find the same damaged store at once replace it once, say so once and all go on
// with the one fresh store.
TEST_F(SettingsDamage, ProcessesFindingItTogetherReplaceItOnce) {
    constexpr int kProcesses = 8;
    MakeDamagedStore(kDamages[3]);
    Workers workers;
    std::vector<std::string> keys;
    for (int w = 0; w < kProcesses; ++w) {
        keys.push_back(std::string("P").append(std::to_string(w)));
        workers.Add("wait\nsave " + keys[w] + " " + std::to_string(w));
    }
    workers.Start();
    const auto results = workers.Finish();
    int boxes = 0;
    for (int w = 0; w < kProcesses; ++w) {
        const std::string& output = results[w].output;
        EXPECT_NE(output.find("save " + keys[w] + ": ok\n"), std::string::npos) << output;
        if (output.rfind("box: The settings store was damaged.", 0) == 0) ++boxes;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Kept().size(), 1u);
    for (int w = 0; w < kProcesses; ++w) {
        EXPECT_EQ(vb::GetSetting("Talmor", "Test", keys[w], "(none)"), std::to_string(w));
    }
}

// A process that holds the store open when another process replaces it goes on with the fresh
// store, and leaves the kept files as they were.
TEST_F(SettingsDamage, ARunningProcessFollowsTheFreshStore) {
    vb::SaveSetting("Talmor", "Test", "Before", "1");
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "x");
    UseStore(db_);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Before"), "1");  // held open from here on
    const std::string damaged = std::string(3 * kPage, '\xEE');
    WriteBytes(db_, damaged);
    const WorkerResult result = RunWorker("save After 2");
    ASSERT_EQ(Kept().size(), 1u) << result.output;
    EXPECT_NE(result.output.find("save After: ok\n"), std::string::npos) << result.output;
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "After", "(none)"), "2");
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Before", "(none)"), "(none)");
    vb::SaveSetting("Talmor", "Test", "Later", "3");
    EXPECT_EQ(RunWorker("get Later").output, "Later=3\n");
    EXPECT_TRUE(Bytes(Kept().front()) == damaged);
}

}  // namespace
}  // namespace settings_test
