// Shell calls: what a launch would start (through the recording hook), a real detached start, the
// program for a file, the application object and the previous-instance test across processes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/shell/Shell.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        dir_ = TestFolder() / "program";
        fs::create_directories(dir_);
        std::ofstream(dir_ / "HarluneAppKx") << "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n";
        ::chmod((dir_ / "HarluneAppKx").c_str(), 0755);
        std::ofstream(dir_ / "notes.txt") << "text";
    }
    fs::path dir_;
};

TEST_F(Shell, ClassifiesWhatItWouldStart) {
    std::vector<ShellRequest> seen;
    const auto previous = SetShellHandler([&](const ShellRequest& r) {
        seen.push_back(r);
        return kShellSuccess;
    });
    struct Case {
        std::string verb, file;
        ShellTarget target;
        std::string resolved;
    };
    const Case cases[] = {
        {"open", "HarluneAppKx.exe", ShellTarget::Program, (dir_ / "HarluneAppKx").string()},
        {"OPEN", "notes.txt", ShellTarget::Document, (dir_ / "notes.txt").string()},
        {"Open", "https://example.org/documents.asp", ShellTarget::Address, "https://example.org/documents.asp"},
        {"Open", "mailto:support@example.org", ShellTarget::Address, "mailto:support@example.org"},
        {"OPEN", "Tonewright_Help.exe", ShellTarget::Missing, (dir_ / "Tonewright_Help.exe").string()},
        {"find", "", ShellTarget::Unsupported, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellExecuteA(0, c.verb, c.file, "", dir_.string(), 1), kShellSuccess);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().Target, c.target) << c.file;
        EXPECT_EQ(seen.back().Resolved, c.resolved) << c.file;
        EXPECT_EQ(seen.back().Verb, c.verb);
    }
    SetShellHandler(previous);
}

TEST_F(Shell, ABareProgramNameIsFoundOnTheSearchPath) {
    const fs::path bin = TestFolder() / "search-path";
    fs::create_directories(bin);
    std::ofstream(bin / "tw-stand-in-tool") << "#!/bin/sh\n";
    ::chmod((bin / "tw-stand-in-tool").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    std::vector<ShellRequest> seen;
    const auto previous = SetShellHandler([&](const ShellRequest& r) {
        seen.push_back(r);
        return kShellSuccess;
    });
    for (const std::string& folder : {std::string(), dir_.string(), std::string("/")}) {
        ShellExecuteA(0, "Open", "tw-stand-in-tool", "", folder, 1);
        EXPECT_EQ(seen.back().Target, ShellTarget::Program) << folder;
        EXPECT_EQ(seen.back().Resolved, (bin / "tw-stand-in-tool").string()) << folder;
    }
    // A name with a folder part is never looked up; a name on no path stays missing.
    ShellExecuteA(0, "Open", "sub/tw-stand-in-tool", "", dir_.string(), 1);
    EXPECT_EQ(seen.back().Target, ShellTarget::Missing);
    ShellExecuteA(0, "Open", "tw-no-such-tool", "", dir_.string(), 1);
    EXPECT_EQ(seen.back().Target, ShellTarget::Missing);
    EXPECT_EQ(seen.back().Resolved, (dir_ / "tw-no-such-tool").string());
    SetShellHandler(previous);
    setenv("PATH", path.c_str(), 1);
}

TEST_F(Shell, StartsAProgramOfTheProgramFolder) {
    fs::remove(dir_ / "started.txt");
    ASSERT_GT(ShellExecuteA(0, "open", "HarluneAppKx.exe", "", dir_.string(), 1), 32);
    EXPECT_TRUE(eventwait::WaitFor([&] { return fs::exists(dir_ / "started.txt"); }));
}

TEST_F(Shell, MissingFilesAndUnknownVerbsFail) {
    EXPECT_EQ(ShellExecuteA(0, "open", "nothing.exe", "", dir_.string(), 1), SE_ERR_FNF);
    EXPECT_EQ(ShellExecuteA(0, "find", "", "", "", 1), SE_ERR_NOASSOC);
    std::string program = "x";
    EXPECT_EQ(FindExecutableA("TEST.HTM", dir_.string(), program), SE_ERR_FNF);
    EXPECT_EQ(program, "");
}

TEST_F(Shell, ProgramFolderAndTitle) {
    EXPECT_EQ(fs::path(App::Path()), fs::path(QCoreApplication::applicationDirPath().toStdString()));
    App::SetTitle("Talmor Tonewright Demo");
    EXPECT_EQ(App::Title(), "Talmor Tonewright Demo");
}

TEST_F(Shell, PreviousInstanceIsSeenByASecondProcess) {
    const std::string title = "Instance Test " + std::to_string(getpid());
    App::SetTitle(title);
    EXPECT_FALSE(App::PrevInstance());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(WINDOW_PROBE, {"--instance", QString::fromStdString(title)});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), "1");
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(WINDOW_PROBE, {"--instance", QString::fromStdString(title + " other")});
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(other.readAllStandardOutput().trimmed().toStdString(), "0");
}

TEST_F(Shell, SleepFollowsTheScale) {
    struct Case {
        double scale;
        long ms;
        double waited;
    };
    // Waits asked of a test are kept short: the recorder sees them before they run.
    const Case cases[] = {
        {1, 4, 4},          {0.25, 8, 2},    {0.001, 3000, 3}, {0, 3000, 0},
        {-2, 3000, 0},  // a negative scale counts as 0
        {1, 0, 0},          {1, -40, 0},
    };
    std::vector<SleepRequest> seen;
    const auto previous = SetSleepRecorder([&](const SleepRequest& r) { seen.push_back(r); });
    for (const Case& c : cases) {
        SetSleepScale(c.scale);
        Sleep(c.ms);
        ASSERT_EQ(seen.size(), static_cast<size_t>(&c - cases + 1)) << c.scale << " " << c.ms;
        EXPECT_EQ(seen.back().Ms, c.ms);
        EXPECT_DOUBLE_EQ(seen.back().ScaledMs, c.waited) << c.scale << " " << c.ms;
        EXPECT_DOUBLE_EQ(SleepScale(), c.scale < 0 ? 0 : c.scale);
    }
    SetSleepRecorder(previous);
    SetSleepScale(1);
    Sleep(1);
    EXPECT_EQ(seen.size(), std::size(cases));  // the recorder is gone with its restore
}

}  // namespace
