// Test support for the two programs: a temporary settings store, window registry, job root and
// user data folder for the test program (on top of TestFolder), short waits through the
// platform's time scale, the rows of the hand-over section, waiting with events running, and
// starting the real editor or manager with the same environment.
#pragma once

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/shell/Shell.h"
#include "tests/support/QtTestApp.h"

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

// A test of the programs' windows or processes: the folders, the environment and the application
// are made before the suite's first test.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        JobRootFolder();
        TestApp();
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

// Lets events run until `done` holds or ten seconds pass.
inline bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The time scale of the real programs in the two-process tests: a 3-s wait takes 0.3 s.
inline constexpr const char* kProgramSleepScale = "0.1";

// Starts a program with this test program's environment plus the programs' test hooks.
inline std::unique_ptr<QProcess> StartProgram(const std::string& program, const std::string& pressFile = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TONEWRIGHT_TEST_SLEEP_SCALE", kProgramSleepScale);
    env.insert("TONEWRIGHT_TEST_MSGBOX_LOG", QString::fromStdString((TestFolder() / "msgbox.log").string()));
    if (!pressFile.empty()) env.insert("TONEWRIGHT_TEST_PRESS_FILE", QString::fromStdString(pressFile));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QString::fromStdString(program), {});
    return p;
}

}  // namespace jobtest
