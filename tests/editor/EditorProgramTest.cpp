// The real editor program: started without a manager it ends at once and writes nothing; started by
// a stand-in manager it takes the hand-over, and the manager's close message ends it without a
// status.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <filesystem>
#include <string>

#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"

namespace {

using jobtest::ManagerWindow;

class EditorProgram : public jobtest::ProgramTest {};

TEST_F(EditorProgram, WithoutAManagerItEndsAtOnceAndWritesNothing) {
    vb::SaveSetting("Talmor", "HLManagerKx", "JobName", jobtest::JobRootFolder().string() + "/Song\\4");
    const int rows = jobtest::SettingsRowCount();
    QElapsedTimer clock;
    clock.start();
    auto p = jobtest::StartProgram(EDITOR_PROGRAM);
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 3000);  // no hand-over wait, no 3-s sleep
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(jobtest::SettingsRowCount(), rows);
    EXPECT_FALSE(std::filesystem::exists(jobtest::JobRootFolder() / "MusicJob0"));
}

TEST_F(EditorProgram, TakesTheHandOverAndEndsOnTheCloseMessage) {
    ManagerWindow manager;
    vb::SaveSetting("Talmor", "HLManagerKx", "JobName", jobtest::JobRootFolder().string() + "/Song One\\4");
    auto p = jobtest::StartProgram(EDITOR_PROGRAM);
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
    EXPECT_TRUE(std::filesystem::is_directory(jobtest::JobRootFolder() / "MusicJob0" / "segments"));
}

}  // namespace
