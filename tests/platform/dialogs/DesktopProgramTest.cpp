// A desktop program's start and end. At its start the toolkit loads nothing from where the program
// lies: neither a "qt.conf" beside the program, naming another plugin folder, nor a plugin in the
// program's own folder is used (anyone who may write that folder could have put them there), while
// the user's own QT_* variables are still followed. At its end, a settings save that the program
// kept while another program held the store is made as the program returns from main (its
// DesktopProgram gives the kept saves their last try), once the holder has let go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/settings/Settings.h"
#include "tests/platform/settings/SettingsFolder.h"
#include "tests/support/EventWaits.h"
#include "tests/support/HeldStore.h"
#include "tests/support/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QStringList lines;  // what the program printed
    bool marked = false;  // a stand-in plugin was loaded
};

// Runs the program `program` as a desktop program starts (headless), with the stand-in theme asked
// for and `pluginPath` as the user's own QT_PLUGIN_PATH when given.
ProgramRun RunProgram(const fs::path& program, const fs::path& mark, const std::optional<fs::path>& pluginPath = {}) {
    fs::remove(mark);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QPA_PLATFORMTHEME", "twprobe");
    environment.insert("TONEWRIGHT_TEST_PLUGIN_MARK", QString::fromStdString(mark.string()));
    environment.remove("QT_PLUGIN_PATH");
    if (pluginPath) environment.insert("QT_PLUGIN_PATH", QString::fromStdString(pluginPath->string()));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()), {});
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.marked = fs::exists(mark);
    return run;
}

fs::path CopyTo(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
}

TEST(DesktopProgram, NothingBesideTheProgramChangesWhatTheToolkitLoads) {
    const fs::path base = TestFolder() / "toolkit";
    fs::remove_all(base);
    // A program folder open to all, as a public folder is, with his plugins and configuration in it.
    const fs::path programs = base / "programs";
    const fs::path program = CopyTo(TOOLKIT_PROBE, programs / "Toolkit Probe");
    ASSERT_EQ(::chmod(programs.c_str(), 01777), 0);
    const fs::path his = base / "his-plugins";
    CopyTo(PLATFORM_PLUGIN_PROBE, his / "platforms" / "libqoffscreen.so");
    CopyTo(THEME_PLUGIN_PROBE, his / "platformthemes" / "libtwprobe.so");
    for (const char* name : {"qt.conf", "qt6.conf"}) {
        std::ofstream(programs / name) << "[Paths]\nPrefix=" << his.string() << "\nPlugins=" << his.string() << "\n";
    }
    CopyTo(THEME_PLUGIN_PROBE, programs / "platformthemes" / "libtwprobe.so");
    CopyTo(PLATFORM_PLUGIN_PROBE, programs / "platforms" / "libqoffscreen.so");
    const fs::path mark = base / "loaded";

    const ProgramRun run = RunProgram(program, mark);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.front(), "started");
    EXPECT_FALSE(run.lines.contains(QString::fromStdString(fs::canonical(programs).string())))
        << run.lines.join(", ").toStdString();
    EXPECT_FALSE(run.marked) << "a plugin beside the program was loaded";

    // The user's own plugin folder is still searched: there the stand-in is loaded, as the user asked.
    const fs::path own = base / "own-plugins";
    CopyTo(THEME_PLUGIN_PROBE, own / "platformthemes" / "libtwprobe.so");
    const ProgramRun asked = RunProgram(program, mark, own);
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_TRUE(asked.marked) << "the user's own plugin folder was not searched";
}

using DesktopProgramEnd = settings_test::StoreFolder;

// The program runs no events meanwhile, so nothing but its end makes the save.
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
