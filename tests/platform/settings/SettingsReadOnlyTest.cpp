// A settings store that cannot be written is still read; every save, made now or when the store is
// free, is refused with the reason, which the caller gets (the store itself tells nobody of a save).
// A store that is not the user's alone (another user's folder or file, one that others may write, a
// link) is not used at all: the process runs on defaults and is told why once, at its first read. Each case runs in a process of its own. Marks that root could override (a read-only file or
// folder) are respected by the store itself, so the cases hold when run as root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFolder.h"
#include "SettingsWorker.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "tests/support/ProcessState.h"

namespace settings_test {
namespace {

constexpr uid_t kNobody = 65534;

struct Fixture {
    fs::path folder;  // the test's folder
    fs::path db;      // the store's file, holding "Kept" = "stored"
};

struct ReadOnlyCase {
    const char* name;
    // Makes the store unwritable; returns the reason saves are refused, and the database to use.
    std::function<std::string(const Fixture&, fs::path& db)> prepare;
    bool keepsValues;            // the stored value is still read
    bool needsRoot = false;      // the case hands files to another user, or runs the worker as one
    bool workerIsOther = false;  // the worker runs as the other user (the store is not his)
};

// Hands `path` to the other user (only root can).
void GiveAway(const fs::path& path) {
    if (::lchown(path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "cannot hand " << path << " over";
}

const std::vector<ReadOnlyCase> kCases = {
    {"FileReadOnly",
     [](const Fixture& f, fs::path&) {
         fs::permissions(f.db, fs::perms::owner_read);
         return "the settings file " + f.db.string() + " is read-only";
     },
     true},
    {"FolderReadOnly",
     [](const Fixture& f, fs::path&) {
         fs::permissions(f.db.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         return "the settings folder " + f.db.parent_path().string() + " is read-only";
     },
     true},
    {"FolderIsARegularFile",
     [](const Fixture& f, fs::path& db) {
         WriteBytes(f.folder / "plain", "a file, not a folder");
         db = f.folder / "plain" / "settings.db";
         return "the settings folder " + db.parent_path().string() + " cannot be made: \"" +
                db.parent_path().string() + "\" is not a folder";
     },
     false},
    // The system's store, which another user may read: read, as nobody but the system can have
    // changed it, and never written.
    {"StoreOfTheSystem",
     [](const Fixture& f, fs::path&) {
         using fs::perms;
         const perms readable = perms::owner_all | perms::group_read | perms::others_read;
         fs::permissions(f.db.parent_path(), readable | perms::group_exec | perms::others_exec);
         fs::permissions(f.db, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
         return "the settings file " + f.db.string() + " is read-only";
     },
     true, true, true},
    {"FolderOfAnotherUser",
     [](const Fixture& f, fs::path&) {
         GiveAway(f.db.parent_path());
         return "the settings folder " + f.db.parent_path().string() + " belongs to another user";
     },
     false, true},
    {"FileOfAnotherUser",
     [](const Fixture& f, fs::path&) {
         GiveAway(f.db);
         return "the settings file " + f.db.string() + " belongs to another user";
     },
     false, true},
    {"SideFileOfAnotherUser",
     [](const Fixture& f, fs::path&) {
         const fs::path wal = f.db.string() + "-wal";
         WriteBytes(wal, "");
         GiveAway(wal);
         return "the settings file " + wal.string() + " belongs to another user";
     },
     false, true},
    {"FolderWritableByOthers",
     [](const Fixture& f, fs::path&) {
         fs::permissions(f.db.parent_path(), fs::perms::all);
         return "the settings folder " + f.db.parent_path().string() + " can be written by other users";
     },
     false},
    {"FileWritableByOthers",
     [](const Fixture& f, fs::path&) {
         using fs::perms;
         fs::permissions(f.db, perms::owner_read | perms::owner_write | perms::group_write | perms::others_write);
         return "the settings file " + f.db.string() + " can be written by other users";
     },
     false},
    {"FileIsALink",
     [](const Fixture& f, fs::path&) {
         fs::rename(f.db, f.folder / "real.db");
         fs::create_symlink(f.folder / "real.db", f.db);
         return "the settings file " + f.db.string() + " is a link";
     },
     false},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class SettingsReadOnly : public StoreFolder, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(SettingsReadOnly, ReadsWhatItCanAndRefusesEverySaveWithTheReason) {
    const ReadOnlyCase& c = GetParam();
    if (c.needsRoot && ::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    vb::SaveSetting("Talmor", "Test", "Kept", "stored");
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "x");  // this process holds no connection to the store
    const fs::path stored = db_;
    fs::path db = db_;
    const std::string reason = c.prepare({folder_, stored}, db);
    const std::string before = Bytes(stored);
    UseStore(db);

    const WorkerResult result =
        RunWorker("get Kept\nsave Kept changed\nkeep Other x\nsave Other x\nget Kept\nget Other",
                  c.workerIsOther ? std::optional<uid_t>(kNobody) : std::nullopt);
    const std::string kept = c.keepsValues ? "Kept=stored\n" : "Kept=(none)\n";
    // A store that is not used is told at the first read.
    const std::string told = c.keepsValues ? kept
                                           : "box: Settings cannot be used: " + reason +
                                                 ". The default settings are used, and changes are not saved.\n" + kept;
    const std::string refused = "Settings store: " + reason + "\n";
    EXPECT_EQ(result.output, told + "save Kept: error 75 " + refused + "keep Other: refused " + refused +
                                 "save Other: error 75 " + refused + kept + "Other=(none)\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Bytes(stored) == before) << "the store's file changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsReadOnly, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The store's boxes carry the program's title, as every other box of the program does: here the
// one that says a refused store is not used. A refused save tells nobody: its caller does.
TEST_F(StoreFolder, TheStoresBoxesCarryTheProgramsTitle) {
    const testsupport::Replaced<std::string> title(vb::SetProgramTitle, "Talmor Tonewright Demo");
    std::vector<std::string> boxes;
    const vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
        boxes.push_back(r.Title + ": " + r.Prompt.substr(0, r.Prompt.find(':')));
        return vb::vbOK;
    });
    vb::SaveSetting("Talmor", "Test", "Kept", "stored");
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "x");
    fs::rename(db_, folder_ / "real.db");
    fs::create_symlink(folder_ / "real.db", db_);
    UseStore(db_);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Kept", "(none)"), "(none)");
    UseStore(folder_ / "read-only" / "settings.db");
    fs::create_directories(db_.parent_path());
    vb::SaveSetting("Talmor", "Test", "Kept", "stored");
    LeaveStore();
    vb::GetSetting("Talmor", "Test", "x");
    fs::permissions(db_, fs::perms::owner_read);
    UseStore(db_);
    EXPECT_THROW(vb::SaveSetting("Talmor", "Test", "Kept", "changed"), vb::VbError);
    EXPECT_EQ(vb::SaveSettingWhenFree("Talmor", "Test", "Kept", "changed").kind, vb::SaveOutcome::Kind::Refused);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Talmor Tonewright Demo: Settings cannot be used"}));
}

}  // namespace
}  // namespace settings_test
