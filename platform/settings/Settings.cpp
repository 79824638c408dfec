// The settings store on SQLite. One table keyed by (app, section, key) compared without case.
// The database runs in WAL mode with a busy timeout so that the manager and its editors can read
// and write at once; every write is one immediate transaction. Each process keeps one connection
// per database path; a forked child opens its own instead of using its parent's.
#include "Settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "platform/runtime/VbError.h"

namespace vb {

namespace {

constexpr int kBusyTimeoutMs = 10000;

std::string DatabasePath() {
    if (const char* path = std::getenv("TONEWRIGHT_SETTINGS_DB"); path && *path) return path;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".config";
    }
    return (base / "tonewright" / "settings.db").string();
}

// One prepared statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(stmt_); }
    std::string Column(int index) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The process's connection to the current database path; reopened when the path changes or the
// process is a fork of the one that opened it (a connection must not cross a fork).
class Connection {
public:
    ~Connection() { Close(); }

    sqlite3* Get() {
        const std::string path = DatabasePath();
        if (db_ && path == path_ && pid_ == getpid()) return db_;
        if (pid_ == getpid()) {
            Close();
        } else {
            db_ = nullptr;  // the parent's handle: leave it alone, never close it here
        }
        db_ = Open(path);
        path_ = path;
        pid_ = getpid();
        return db_;
    }

private:
    static sqlite3* Open(const std::string& path) {
        std::error_code ignored;
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        const bool ready = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=NORMAL") &&
                           Exec(db,
                                "CREATE TABLE IF NOT EXISTS settings ("
                                " app TEXT NOT NULL COLLATE NOCASE,"
                                " section TEXT NOT NULL COLLATE NOCASE,"
                                " key TEXT NOT NULL COLLATE NOCASE,"
                                " value TEXT NOT NULL,"
                                " PRIMARY KEY (app, section, key))");
        if (!ready) {
            sqlite3_close(db);
            return nullptr;
        }
        return db;
    }

    void Close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    std::string path_;
    pid_t pid_ = 0;
};

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

Connection& TheConnection() {
    static Connection connection;
    return connection;
}

[[noreturn]] void StoreFailure(sqlite3* db) {
    Raise(PathFileAccessError,
          std::string("Settings store: ") + (db ? sqlite3_errmsg(db) : "the database cannot be opened"));
}

// Runs one write statement with up to three bound texts inside one immediate transaction.
void Write(std::string_view sql, const std::string* a, const std::string* b, const std::string* c,
           const std::string* d = nullptr) {
    std::lock_guard lock(StoreMutex());
    sqlite3* db = TheConnection().Get();
    if (!db) StoreFailure(nullptr);
    if (!Exec(db, "BEGIN IMMEDIATE")) StoreFailure(db);
    bool ok = false;
    {
        Statement statement(db, sql);
        if (statement.Ok()) {
            int index = 1;
            for (const std::string* text : {a, b, c, d}) {
                if (text) statement.Bind(index++, *text);
            }
            ok = statement.Step() == SQLITE_DONE;
        }
    }
    if (!ok || !Exec(db, "COMMIT")) {
        const std::string message = sqlite3_errmsg(db);
        Exec(db, "ROLLBACK");
        Raise(PathFileAccessError, "Settings store: " + message);
    }
}

}  // namespace

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    std::lock_guard lock(StoreMutex());
    sqlite3* db = TheConnection().Get();
    if (!db) return defaultValue;
    Statement statement(db, "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
    if (!statement.Ok()) return defaultValue;
    statement.Bind(1, app);
    statement.Bind(2, section);
    statement.Bind(3, key);
    return statement.Step() == SQLITE_ROW ? statement.Column(0) : defaultValue;
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    Write("INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
          " ON CONFLICT (app, section, key) DO UPDATE SET"
          " app = excluded.app, section = excluded.section, key = excluded.key, value = excluded.value",
          &app, &section, &key, &value);
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
    Write("DELETE FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3", &app, &section, &key);
}

void DeleteSection(const std::string& app, const std::string& section) {
    Write("DELETE FROM settings WHERE app = ?1 AND section = ?2", &app, &section, nullptr);
}

}  // namespace vb
