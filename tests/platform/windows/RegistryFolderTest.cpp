// The window registry only uses a folder private to the user: a registry folder that is a symbolic
// link, or a folder open to others that is not the user's own to close, gives no registry (windows
// get local handles, nothing is found or stored), and nothing is written where the link leads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/WindowRegistry.h"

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
        const char* old = std::getenv("TONEWRIGHT_WINDOW_REGISTRY");
        if (old) saved = old;
    }
    void TearDown() override {
        if (saved.empty()) {
            unsetenv("TONEWRIGHT_WINDOW_REGISTRY");
        } else {
            setenv("TONEWRIGHT_WINDOW_REGISTRY", saved.c_str(), 1);
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Registers a window in the registry at `folder` and tells whether it can be found there.
    static bool RegistryWorksAt(const fs::path& folder, const std::string& title) {
        setenv("TONEWRIGHT_WINDOW_REGISTRY", folder.c_str(), 1);
        SilentTarget target;
        const HWND h = RegisterWindow(&target, title, true);
        EXPECT_NE(h, 0);
        const bool found =
            FindWindowA(nullptr, title) == h && SetPropA(h, "Probe", 7) && GetPropA(h, "Probe") == 7;
        UnregisterWindow(h);
        return found;
    }
    fs::path root;
    std::string saved;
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

}  // namespace
