// Test support for the two programs: a temporary settings store, window registry, job root and
// user data folder for the test program (on top of TestFolder), short waits through the
// platform's time scale, the rows of the hand-over section, waiting with events running (with a
// generous bound), and starting the real editor or manager with the same environment.
#pragma once

#include <sqlite3.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/UnexpectedBoxes.h"

namespace jobtest {

// Sets up the folders and the environment once per test program; returns the job root.
inline const std::filesystem::path& JobRootFolder() {
    static const std::filesystem::path root = [] {
        const auto& f = TestFolder();
        std::filesystem::create_directories(f / "jobs");
        std::filesystem::create_directories(f / "data");
        setenv("TONEWRIGHT_JOB_ROOT", (f / "jobs").c_str(), 1);
        setenv("XDG_DATA_HOME", (f / "data").c_str(), 1);
        return f / "jobs";
    }();
    return root;
}

// Empties the job root, so that a manager's load finds no job folder of an earlier test.
inline void ClearJobRoot() {
    for (const auto& e : std::filesystem::directory_iterator(JobRootFolder())) std::filesystem::remove_all(e.path());
}

// A test of the programs' windows or processes: the folders, the environment and the application
// are made before the suite's first test.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        JobRootFolder();
        TestApp();
    }
};

// A test of the manager's window in this process: an empty job root and hand-over section, the
// waits made short through the time scale; the hooks a test sets are taken away after it.
class ManagerWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        ClearJobRoot();
        vb::SetSleepScale(0.001);
        vb::DeleteSection("Talmor", "HLManagerKx");
    }
    void TearDown() override {
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
    }
};

// Every (key, value) of an application's section, read straight from the database.
inline std::map<std::string, std::string> Section(const std::string& app, const std::string& section) {
    std::map<std::string, std::string> rows;
    const std::string path = (TestFolder() / "settings.db").string();
    if (!std::filesystem::exists(path)) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE app = ?1 AND section = ?2", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, section.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The number of stored values of every application.
inline int SettingsRowCount() {
    const std::string path = (TestFolder() / "settings.db").string();
    if (!std::filesystem::exists(path)) return 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// The bound of every wait for the programs, and the wait itself (events run meanwhile).
using eventwait::kGenerousWaitMs;
inline bool WaitUntil(const std::function<bool()>& done, int boundMs = kGenerousWaitMs) {
    return eventwait::WaitFor(done, boundMs);
}

// The file that receives the started programs' platform message boxes, "title|text" a line.
inline std::filesystem::path MessageLog() { return TestFolder() / "msgbox.log"; }

// The lines of the message log that start with `prefix`.
inline std::vector<std::string> LoggedMessages(const std::string& prefix = {}) {
    std::vector<std::string> lines;
    std::ifstream log(MessageLog());
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// The time scale of the real programs in the two-process tests: a 3-s wait takes 0.3 s.
inline constexpr const char* kProgramSleepScale = "0.1";

// Changes to a started program's environment: a variable set to a value, or removed (no value).
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Starts a program with this test program's environment plus the programs' test hooks and the
// changes given, in `folder` when one is given.
inline std::unique_ptr<QProcess> StartProgram(const std::string& program, const std::string& pressFile = {},
                                              const EnvChanges& changes = {},
                                              const std::filesystem::path& folder = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TONEWRIGHT_TEST_SLEEP_SCALE", kProgramSleepScale);
    env.insert("TONEWRIGHT_TEST_MSGBOX_LOG", QString::fromStdString(MessageLog().string()));
    if (!pressFile.empty()) env.insert("TONEWRIGHT_TEST_PRESS_FILE", QString::fromStdString(pressFile));
    for (const auto& [name, value] : changes) {
        if (value) {
            env.insert(QString::fromStdString(name), QString::fromStdString(*value));
        } else {
            env.remove(QString::fromStdString(name));
        }
    }
    p->setProcessEnvironment(env);
    if (!folder.empty()) p->setWorkingDirectory(QString::fromStdString(folder.string()));
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QString::fromStdString(program), {});
    return p;
}

// The tests' shell answer when the manager starts an editor: starts `program` (into `editors`),
// then lets events run until it shows the window of job `job` or ends, so that the manager's own
// wait for the window (shortened by the time scale) finds it at once, however busy the machine.
inline std::intptr_t StartEditorForJob(std::vector<std::unique_ptr<QProcess>>& editors, const std::string& program,
                                       const std::string& job, const std::string& pressFile = {},
                                       const EnvChanges& changes = {}) {
    editors.push_back(StartProgram(program, pressFile, changes));
    QProcess& editor = *editors.back();
    if (!editor.waitForStarted(kGenerousWaitMs)) return vb::SE_ERR_FNF;
    WaitUntil([&] { return vb::FindWindowA(nullptr, job) != 0 || editor.state() == QProcess::NotRunning; });
    return vb::kShellSuccess;
}

// Ends every program of the list that still runs.
inline void KillAll(std::vector<std::unique_ptr<QProcess>>& programs) {
    for (auto& p : programs) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(kGenerousWaitMs);
        }
    }
}

// Hands a program a command through its command file: written beside it and renamed into place,
// so that the program never reads a file that is still being written.
inline void WriteCommand(const std::filesystem::path& file, const std::string& command) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::ofstream(temporary) << command;
    std::filesystem::rename(temporary, file);
}

// The command file of the editor driver ($TONEWRIGHT_TEST_SCRIPT): hands the editor one command at
// a time and waits until it is acknowledged in "<file>.done".
class CommandFile {
public:
    explicit CommandFile(std::filesystem::path file) : file_(std::move(file)) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        std::filesystem::remove(Done(), ec);
    }
    const std::filesystem::path& Path() const { return file_; }
    bool Run(const std::string& command) {
        if (!WaitUntil([&] { return !std::filesystem::exists(file_); })) return false;
        WriteCommand(file_, command);
        ++commands_;
        return WaitUntil([&] {
            std::ifstream done(Done());
            int lines = 0;
            for (std::string line; std::getline(done, line);) ++lines;
            return lines >= commands_;
        });
    }

private:
    std::filesystem::path Done() const { return file_.string() + ".done"; }
    std::filesystem::path file_;
    int commands_ = 0;
};

}  // namespace jobtest
