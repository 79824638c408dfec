// The manager against another user and odd names, with real processes: without $XDG_RUNTIME_DIR the
// registry and the single-instance lock go into a private folder in the user's own home, never a
// fixed name in the temporary folder another user can take first; without any private folder the
// manager says so plainly, as it does when the job folders would lie where another user could
// swap them; a job name with "/" or "\" is refused with its own reason and starts no
// editor.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;

namespace {

class ManagerSafety : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        jobtest::ClearJobRoot();
        vb::SetSleepScale(std::stod(jobtest::kProgramSleepScale));
        fs::remove(jobtest::MessageLog());
    }
    void TearDown() override {
        jobtest::KillAll(programs);
        fs::remove(jobtest::MessageLog());
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
    }
    // Starts the real manager with a home of its own and no runtime folder named anywhere.
    QProcess& StartManager(const fs::path& home) {
        programs.push_back(jobtest::StartProgram(MANAGER_PROGRAM, {},
                                                 {{"TONEWRIGHT_WINDOW_REGISTRY", std::nullopt},
                                                  {"XDG_RUNTIME_DIR", std::nullopt},
                                                  {"XDG_STATE_HOME", std::nullopt},
                                                  {"HOME", home.string()}}));
        return *programs.back();
    }

    std::vector<std::unique_ptr<QProcess>> programs;
    // The test program's own registry folder, changed by a test, comes back when the test ends.
    testsupport::Environment environment;
};

TEST_F(ManagerSafety, WithoutARuntimeFolderTheRegistryGoesIntoThePrivateHome) {
    // Another user took the temporary folder's old fixed name first.
    const fs::path squat = fs::temp_directory_path() / ("tonewright-windows-" + std::to_string(getuid()));
    const bool squatted = !fs::exists(squat) && getuid() == 0;
    if (squatted) {
        fs::create_directory(squat);
        ::chmod(squat.c_str(), 0777);
        ASSERT_EQ(::chown(squat.c_str(), 65534, 65534), 0);
    }
    // A home of each run's own: this process keeps its registry connection while the folder's name
    // stays the same, so a folder emptied and made again under that name would go unseen.
    static int run = 0;
    const fs::path home = TestFolder() / ("home-" + std::to_string(run++));
    fs::remove_all(home);
    fs::create_directories(home);
    QProcess& manager = StartManager(home);
    ASSERT_TRUE(manager.waitForStarted(jobtest::kGenerousWaitMs));
    const fs::path folder = home / ".local/state/tonewright/windows";
    environment.Set("TONEWRIGHT_WINDOW_REGISTRY", folder.string());
    vb::HWND h = 0;
    ASSERT_TRUE(jobtest::WaitUntil([&] { return (h = vb::FindWindowA(nullptr, "Talmor Tonewright Demo")) != 0; }));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(folder / "windows.db"));

    // The single-instance lock works there too.
    QProcess& second = StartManager(home);
    ASSERT_TRUE(second.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"Talmor Tonewright Demo|Talmor Tonewright Demo already running"}));
    EXPECT_EQ(manager.state(), QProcess::Running);
    if (squatted) {
        EXPECT_TRUE(fs::is_empty(squat));
        fs::remove(squat);
    }
}

TEST_F(ManagerSafety, WithoutAnyPrivateFolderTheManagerSaysSoAndEnds) {
    const fs::path file = TestFolder() / "not-a-folder";
    std::ofstream(file) << "x";
    const fs::path home = file / "home";  // nothing can be made under a regular file
    QProcess& manager = StartManager(home);
    ASSERT_TRUE(manager.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(manager.exitCode(), 0);
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"Talmor Tonewright Demo|Talmor Tonewright Demo cannot run: no folder private to "
                                        "you can be had for its run-time files (the folder " +
                                        (home / ".local/state/tonewright/windows").string() + " cannot be had: \"" +
                                        file.string() + "\" is not a folder)."}));
}

// A program folder that others may write holds no job folders (another user could swap one for a
// link); the user's data folder then must be safe from other users too, else the manager says why
// and ends.
TEST_F(ManagerSafety, AJobRootOtherUsersCouldSwapStopsTheManagerWithItsReason) {
    const fs::path bin = TestFolder() / "shared-bin", home = TestFolder() / "shared-home";
    fs::create_directories(bin);
    fs::create_directories(home);
    fs::copy_file(MANAGER_PROGRAM, bin / "Talmor Tonewright Demo", fs::copy_options::overwrite_existing);
    ::chmod(bin.c_str(), 0777);
    ::chmod(home.c_str(), 0777);
    programs.push_back(jobtest::StartProgram((bin / "Talmor Tonewright Demo").string(), {},
                                             {{"TONEWRIGHT_JOB_ROOT", std::nullopt},
                                              {"XDG_DATA_HOME", std::nullopt},
                                              {"HOME", home.string()}}));
    QProcess& manager = *programs.back();
    ASSERT_TRUE(manager.waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(manager.exitCode(), 0);
    EXPECT_FALSE(fs::exists(bin / "MusicJob0"));
    EXPECT_EQ(jobtest::LoggedMessages(),
              (std::vector<std::string>{"Talmor Tonewright Demo|Talmor Tonewright Demo cannot run: the folder for the "
                                        "job folders, \"" + (home / ".local/share/tonewright").string() +
                                        "\", is not safe: \"" + home.string() + "\" can be written by other users."}));
}

TEST_F(ManagerSafety, ANameTheHandOverCannotCarryHasItsOwnReason) {
    std::vector<std::unique_ptr<QProcess>>& editors = programs;
    vb::SetShellHandler([&](const vb::ShellRequest&) {
        editors.push_back(jobtest::StartProgram(EDITOR_PROGRAM));
        return editors.back()->waitForStarted(jobtest::kGenerousWaitMs) ? vb::kShellSuccess : vb::SE_ERR_FNF;
    });
    manager::frmHL form;
    form.Show();
    for (const char* name : {"a/b", "a\\b"}) {
        vb::SetDialogHandler([name](const vb::DialogRequest&) { return vb::DialogAnswer{false, name}; });
        std::vector<std::string> shown;
        vb::SetModalFormHook([&](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            shown.push_back(box.LabelHeader.Caption() + "|" + box.Label1.Caption());
            box.Button_Click(0);
        });
        form.ImgTras_MouseDown(1, 0, 1, 1);
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "NOTICE|A job's name cannot contain \"/\" or \"\\\", you must set a different name. "}))
            << name;
        EXPECT_TRUE(editors.empty()) << name;
        EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", "JobName", "(none)"), "(none)") << name;
        EXPECT_EQ(form.Jobs().JobCount(), 0) << name;
    }
}

}  // namespace
