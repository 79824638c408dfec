// A desktop program's end: a settings save that the program kept while another program held the
// store is made as the program returns from main (its DesktopProgram gives the kept saves their last
// try), once the holder has let go. The program runs no events meanwhile, so nothing else makes it.
#include <gtest/gtest.h>

#include <QProcess>
#include <optional>
#include <string>

#include "platform/settings/Settings.h"
#include "tests/platform/settings/SettingsFolder.h"
#include "tests/support/EventWaits.h"
#include "tests/support/HeldStore.h"
#include "tests/support/QtTestApp.h"

namespace {

using DesktopProgramEnd = settings_test::StoreFolder;

TEST_F(DesktopProgramEnd, MakesTheSavesTheProgramKept) {
    TestApp();
    vb::SaveSetting("Talmor", "Test", "Status", "before");
    std::optional<jobtest::HeldStore> holder(std::in_place, db_.string(), jobtest::HeldStore::Hold::Writes);
    ASSERT_TRUE(holder->Held());
    QProcess program;
    program.start(ENDING_PROGRAM, {"last"});
    ASSERT_TRUE(program.waitForStarted(eventwait::kGenerousWaitMs));
    ASSERT_TRUE(program.waitForReadyRead(eventwait::kGenerousWaitMs));
    EXPECT_EQ(program.readLine().trimmed().toStdString(), "kept");
    holder.reset();
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(eventwait::kGenerousWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(vb::GetSetting("Talmor", "Test", "Status", "(none)"), "last");
}

}  // namespace
