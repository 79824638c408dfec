// The real editor program: started without a manager it ends at once, waits for nothing and writes
// nothing; started by a stand-in manager it takes the hand-over, and the manager's close message
// ends it without a status. Each test gives the program a job root and a log of the waits it asks
// of its own, so no test sees the job folders of another.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"

namespace {

namespace fs = std::filesystem;
using jobtest::ManagerWindow;

class EditorProgram : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        own_ = TestFolder() / ("editor-" + name);
        fs::remove_all(own_);
        fs::create_directories(root());
    }
    fs::path root() const { return own_ / "jobs"; }
    fs::path sleepLog() const { return own_ / "sleeps.log"; }

    // Starts the editor with this test's job root and wait log.
    std::unique_ptr<QProcess> Start() const {
        return jobtest::StartProgram(EDITOR_PROGRAM, {},
                                     {{"TONEWRIGHT_JOB_ROOT", root().string()},
                                      {"TONEWRIGHT_TEST_SLEEP_LOG", sleepLog().string()}});
    }

    // The milliseconds the program asked of each blocking wait, in order.
    std::vector<long> Sleeps() const {
        std::vector<long> asked;
        std::ifstream log(sleepLog());
        for (long ms; log >> ms;) asked.push_back(ms);
        return asked;
    }

    fs::path own_;
};

TEST_F(EditorProgram, WithoutAManagerItEndsAtOnceAndWritesNothing) {
    vb::SaveSetting("Talmor", "HLManagerKx", "JobName", root().string() + "/Song\\4");
    const int rows = jobtest::SettingsRowCount();
    auto p = Start();
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(Sleeps(), std::vector<long>{});  // no hand-over wait, no 3-s sleep
    EXPECT_EQ(jobtest::SettingsRowCount(), rows);
    EXPECT_TRUE(fs::is_empty(root()));  // no job folder
}

TEST_F(EditorProgram, TakesTheHandOverAndEndsOnTheCloseMessage) {
    ManagerWindow manager;
    manager.HandOver(root().string() + "/Song One\\4");
    auto p = Start();
    vb::HWND h = 0;
    ASSERT_TRUE(jobtest::WaitUntil([&] { return (h = vb::FindWindowA(nullptr, "Song One")) != 0; }));
    const std::string key = std::to_string(h);
    const std::string status = vb::GetSetting("Talmor", "HLManagerKx", key);
    EXPECT_TRUE(status.ends_with("\\Show\\0\\0\\0\\MusicJob0")) << status;
    EXPECT_TRUE(vb::SetPropA(h, "Song One", h));
    EXPECT_EQ(vb::GetPropA(h, "Song One"), h);
    vb::SendMessageA(h, vb::WM_CLOSE, 0, 0);
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(vb::FindWindowA(nullptr, "Song One"), 0);
    EXPECT_EQ(vb::GetPropA(h, "Song One"), 0);  // the property went with the window
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", key), status);
    EXPECT_TRUE(fs::is_directory(root() / "MusicJob0" / "segments"));
    // The 3-s waits of the start-up and of the window's load.
    EXPECT_EQ(Sleeps(), (std::vector<long>{3000, 3000}));
}

}  // namespace
