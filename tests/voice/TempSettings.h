// A throw-away settings database for a test, with a log of every value stored in it (an SQLite
// trigger), so that tests can check the exact sequence of status writes.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"
#include "tests/support/ProcessState.h"

class TempSettings {
public:
    TempSettings() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tonewright-voice-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "settings.db").string();
        environment_.Set("TONEWRIGHT_SETTINGS_DB", path_);
        vb::SaveSetting("Talmor", "HLManagerKx", "JobsCount", "0");  // creates the table
        Exec(
            "CREATE TABLE IF NOT EXISTS log (id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
            "CREATE TRIGGER IF NOT EXISTS log_insert AFTER INSERT ON settings BEGIN"
            " INSERT INTO log (key, value) VALUES (new.key, new.value); END;"
            "CREATE TRIGGER IF NOT EXISTS log_update AFTER UPDATE ON settings BEGIN"
            " INSERT INTO log (key, value) VALUES (new.key, new.value); END;");
    }
    ~TempSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    // The values stored under `key`, oldest first.
    std::vector<std::string> Stored(const std::string& key) const {
        std::vector<std::string> values;
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM log WHERE key = ?1 ORDER BY id", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return values;
    }
    const std::filesystem::path& Folder() const { return folder_; }
    // Points the store elsewhere (a database that cannot be had, say) until the end.
    void PointElsewhere(const std::string& path) { environment_.Set("TONEWRIGHT_SETTINGS_DB", path); }

private:
    void Exec(const char* sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    static inline int counter_ = 0;
    testsupport::Environment environment_;  // the store's variable, given back its earlier value at the end
    std::filesystem::path folder_;
    std::string path_;
};
