// The window registry only uses a folder private to the user: a registry folder that is a symbolic
// link, or a folder open to others that is not the user's own to close, gives no registry (windows
// get local handles, nothing is found or stored), and nothing is written where the link leads. A
// runtime folder in which another user keeps swapping the registry folder for his own is refused,
// and the registry never gets into his folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/PrivateFolder.h"
#include "platform/windows/WindowRegistry.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

struct SilentTarget : WindowTarget {
    void OnCloseRequest() override {}
    void OnShowRequest(bool) override {}
    void OnPositionRequest(HWND, std::uint32_t) override {}
    void OnMinimiseRequest() override {}
    void OnCaptionDrag() override {}
    void OnRegion(const Region*) override {}
};

class RegistryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tonewright-regfolder-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Registers a window in the registry at `folder` and tells whether it can be found there.
    bool RegistryWorksAt(const fs::path& folder, const std::string& title) {
        environment.Set("TONEWRIGHT_WINDOW_REGISTRY", folder.string());
        SilentTarget target;
        const HWND h = RegisterWindow(&target, title, true);
        EXPECT_NE(h, 0);
        const bool found =
            FindWindowA(nullptr, title) == h && SetPropA(h, "Probe", 7) && GetPropA(h, "Probe") == 7;
        UnregisterWindow(h);
        return found;
    }
    fs::path root;
    // The variables a test changes go back to what they were when the test ends.
    testsupport::Environment environment;
};

TEST_F(RegistryFolder, OnlyAPrivateRealFolderHoldsTheRegistry) {
    EXPECT_TRUE(RegistryWorksAt(root / "own", "Registry Folder Own"));
    struct stat st {};
    ASSERT_EQ(::lstat((root / "own").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    // A link named like the registry folder, leading to a folder somebody else prepared.
    fs::create_directory(root / "target");
    ::chmod((root / "target").c_str(), 0755);
    fs::create_directory_symlink(root / "target", root / "linked");
    EXPECT_FALSE(RegistryWorksAt(root / "linked", "Registry Folder Linked"));
    EXPECT_TRUE(fs::is_empty(root / "target"));
    ASSERT_EQ(::lstat((root / "target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    // A plain file where the folder should be.
    std::ofstream((root / "file").string()) << "x";
    EXPECT_FALSE(RegistryWorksAt(root / "file", "Registry Folder File"));
}

// A runtime folder ($XDG_RUNTIME_DIR) that is not the user's own, that others may write, or is a
// link to one that others may write, holds no registry: nothing is made in it, and the refusal says
// why. A link of the user's own to a folder of his that nobody else may write is followed.
TEST_F(RegistryFolder, ARuntimeFolderNotTheUsersOwnHoldsNoRegistry) {
    struct Case {
        const char* name;
        bool needsOtherUser;
        std::function<void(const fs::path&)> make;
        std::string why;
    };
    const Case cases[] = {
        {"another user's", true,
         [](const fs::path& run) {
             fs::create_directory(run);
             ::chmod(run.c_str(), 0777);
             ASSERT_EQ(::chown(run.c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
         },
         "belongs to another user"},
        {"open to others", false,
         [](const fs::path& run) {
             fs::create_directory(run);
             ::chmod(run.c_str(), 0777);
         },
         "can be written by other users"},
        {"a link", false,
         [this](const fs::path& run) {
             fs::create_directory(root / "open-real");
             ::chmod((root / "open-real").c_str(), 0777);
             fs::create_directory_symlink(root / "open-real", run);
         },
         "is a link to \"" + (root / "open-real").string() + "\": \"" + (root / "open-real").string() +
             "\" can be written by other users"},
    };
    environment.Set("TONEWRIGHT_WINDOW_REGISTRY", std::nullopt);
    for (const Case& c : cases) {
        if (c.needsOtherUser && !othertest::CanBeOtherUser()) continue;
        const fs::path run = root / c.name;
        c.make(run);
        environment.Set("XDG_RUNTIME_DIR", run.string());
        EXPECT_EQ(vb::OpenRuntimeFolder().Refusal,
                  "the runtime folder " + run.string() + " is not safe: \"" + run.string() + "\" " + c.why)
            << c.name;
        SilentTarget target;
        const HWND h = RegisterWindow(&target, "Registry Runtime", true);
        EXPECT_NE(FindWindowA(nullptr, "Registry Runtime"), h) << c.name;
        UnregisterWindow(h);
        EXPECT_TRUE(fs::is_empty(run)) << c.name;
    }
    fs::create_directory(root / "real");
    ::chmod((root / "real").c_str(), 0700);
    fs::create_directory_symlink(root / "real", root / "linked");
    environment.Set("XDG_RUNTIME_DIR", (root / "linked").string());
    EXPECT_EQ(vb::OpenRuntimeFolder().Refusal, "");
    EXPECT_TRUE(fs::is_directory(root / "real" / "tonewright-windows"));
}

// Without a runtime folder the registry lives in the user's state folder, and only when every
// folder on the way there is one that nobody else can change.
TEST_F(RegistryFolder, AStateFolderAnotherUserCouldMoveHoldsNoRegistry) {
    environment.Set("TONEWRIGHT_WINDOW_REGISTRY", std::nullopt);
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    const fs::path open = root / "open";
    fs::create_directories(open);
    ::chmod(root.c_str(), 0755);
    ::chmod(open.c_str(), 0777);
    environment.Set("XDG_STATE_HOME", (open / "state").string());
    EXPECT_EQ(vb::OpenRuntimeFolder().Refusal, "the folder " + (open / "state" / "tonewright" / "windows").string() +
                                                   " is not safe: \"" + open.string() +
                                                   "\" can be written by other users");
    EXPECT_FALSE(fs::exists(open / "state"));  // nothing is made where the way is refused
    environment.Set("XDG_STATE_HOME", (root / "closed" / "state").string());
    EXPECT_EQ(vb::OpenRuntimeFolder().Refusal, "");
}

// The runtime folder is the user's, but others may write it: another user keeps swapping the
// registry folder for a folder of his own holding a database of his own, which everyone may write.
// The runtime folder is refused at every opening, with its reason: no window is found by its title,
// no registry folder of the user's is made, and nothing gets into his folder.
TEST_F(RegistryFolder, ARuntimeFolderWhereAnotherUserSwapsTheRegistryIsRefused) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path run = root / "run";
    const fs::path quiet = root / "quiet";  // a second runtime folder: each change opens the registry again
    fs::create_directory(run);
    fs::create_directory(quiet);
    ::chmod(root.c_str(), 0755);
    ::chmod(run.c_str(), 0777);
    environment.Set("TONEWRIGHT_WINDOW_REGISTRY", std::nullopt);
    const fs::path registry = run / "tonewright-windows";
    othertest::OtherUserProcess attacker([&] {
        const std::string his = (run / "his").string(), aside = (run / "aside").string(), reg = registry.string();
        ::mkdir(his.c_str(), 0777);
        ::chmod(his.c_str(), 0777);
        const std::string db = his + "/windows.db";
        ::close(::open(db.c_str(), O_WRONLY | O_CREAT, 0666));
        ::chmod(db.c_str(), 0666);
        for (;;) {
            ::rename(reg.c_str(), aside.c_str());
            ::rename(his.c_str(), reg.c_str());
            ::rename(reg.c_str(), his.c_str());
            ::rename(aside.c_str(), reg.c_str());
        }
    });
    SilentTarget target;
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        environment.Set("XDG_RUNTIME_DIR", run.string());
        ASSERT_EQ(vb::OpenRuntimeFolder().Refusal,
                  "the runtime folder " + run.string() + " is not safe: \"" + run.string() + "\" can be written by other users")
            << "round " << round;
        const HWND h = RegisterWindow(&target, "Secret Job", true);
        SetPropA(h, "Secret", 7);
        if (FindWindowA(nullptr, "Secret Job") == h) ++found;
        UnregisterWindow(h);
        environment.Set("XDG_RUNTIME_DIR", quiet.string());
        FindWindowA(nullptr, "Elsewhere");
    }
    attacker.Stop();
    EXPECT_EQ(found, 0) << "rounds in which the window was found by its title";
    // Whatever name his folder has now, it is the only entry, and nothing of the registry is in it.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(run)) {
        ++entries;
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, othertest::kOtherUser) << entry.path() << " was made by the registry";
        if (st.st_uid != othertest::kOtherUser) continue;
        for (const auto& file : fs::directory_iterator(entry.path())) {
            ASSERT_EQ(::lstat(file.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, othertest::kOtherUser) << file.path() << " was made in his folder";
            EXPECT_EQ(st.st_size, 0) << file.path() << " was written";
        }
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
