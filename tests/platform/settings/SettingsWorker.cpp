// The worker side and the starting side of the settings store's multi-process tests.
#include "SettingsWorker.h"

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"

extern char** environ;

namespace vb {

void PrintTo(const SaveOutcome& outcome, std::ostream* out) {
    switch (outcome.kind) {
        case SaveOutcome::Kind::Made:
            *out << "made";
            return;
        case SaveOutcome::Kind::Kept:
            *out << "kept";
            return;
        case SaveOutcome::Kind::Refused:
            *out << "refused " << outcome.reason;
            return;
    }
}

}  // namespace vb

namespace settings_test {

namespace {

constexpr const char* kScriptVariable = "TONEWRIGHT_SETTINGS_WORKER";
constexpr int kStartDescriptor = 3;  // where a worker finds the start signal
constexpr const char* kApp = "Talmor";
constexpr const char* kSection = "Test";

void Print(const std::string& line) {
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string Burst(int worker, int count) {
    for (int i = 0; i < count; ++i) {
        vb::SaveSetting(kApp, kSection, BurstKey(worker, i), BurstValue(worker, i));
        const std::string back = vb::GetSetting(kApp, kSection, BurstKey(worker, i), "(none)");
        if (back != BurstValue(worker, i)) return "burst: " + BurstKey(worker, i) + " read back as " + back;
    }
    for (int i = 0; i < count; ++i) {
        const std::string back = vb::GetSetting(kApp, kSection, BurstKey(worker, i), "(none)");
        if (back != BurstValue(worker, i)) return "burst: " + BurstKey(worker, i) + " read again as " + back;
    }
    return "burst ok";
}

// Another program's transaction on the store, kept open for a while: how the store is opened, what
// runs first (ending in the transaction's BEGIN), and the change made in it, with ?1 to ?4 the
// application, section, key and value.
struct HeldTransaction {
    const char* name;     // the command, which starts a failure's text
    int openFlags;
    const char* begin;
    const char* change;
    const char* started;  // printed once the change is made
    const char* ended;    // returned once it is committed
};

// Runs `held` with `key` and `value`, keeps it open `seconds` long, then commits it.
std::string Keep(const HeldTransaction& held, int seconds, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    const auto failed = [&] {
        const std::string reason = std::string(held.name) + ": " + (db ? sqlite3_errmsg(db) : "no connection");
        sqlite3_close(db);
        return reason;
    };
    if (sqlite3_open_v2(std::getenv("TONEWRIGHT_SETTINGS_DB"), &db, held.openFlags, nullptr) != SQLITE_OK) {
        return failed();
    }
    // Another program's connection waits for the others as the store's own connections do (a busy
    // timeout): without one, the commit of a store not in WAL mode is answered "database is locked"
    // at once whenever another process reads the file at that moment, as the store opening meanwhile
    // does at each try of its switch to WAL mode.
    sqlite3_busy_timeout(db, 30000);
    sqlite3_stmt* change = nullptr;
    if (sqlite3_exec(db, held.begin, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, held.change, -1, &change, nullptr) != SQLITE_OK) {
        return failed();
    }
    sqlite3_bind_text(change, 1, kApp, -1, SQLITE_STATIC);
    sqlite3_bind_text(change, 2, kSection, -1, SQLITE_STATIC);
    sqlite3_bind_text(change, 3, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(change, 4, value.c_str(), -1, SQLITE_TRANSIENT);
    const int step = sqlite3_step(change);
    sqlite3_finalize(change);
    if (step != SQLITE_DONE) return failed();
    Print(held.started);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    sqlite3_close(db);
    return held.ended;
}

// Another program holding the store's file wholly: an exclusive lock, so that nobody may even read.
constexpr HeldTransaction kHold{"hold", SQLITE_OPEN_READWRITE, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE",
                                "UPDATE settings SET value = ?4 WHERE app = ?1 AND section = ?2 AND key = ?3",
                                "held", "released"};

// Another program in the middle of a write to a store that is not in WAL mode: the store is made
// with a rollback journal when missing, and the transaction keeps the store's write lock (not the
// whole file: others may still read).
constexpr HeldTransaction kWrite{"write", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 "PRAGMA journal_mode=DELETE;"
                                 "CREATE TABLE IF NOT EXISTS settings (app TEXT NOT NULL COLLATE NOCASE,"
                                 " section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,"
                                 " value TEXT NOT NULL, PRIMARY KEY (app, section, key));"
                                 "BEGIN IMMEDIATE",
                                 "INSERT OR REPLACE INTO settings VALUES (?1, ?2, ?3, ?4)", "writing", "written"};

// `done` when `write` returns, else the error it raised.
std::string Outcome(const std::function<void()>& write, const std::string& done) {
    try {
        write();
        return done;
    } catch (const vb::VbError& e) {
        return "error " + std::to_string(e.Number) + " " + e.what();
    }
}

// What the "atexit" command reads at the end (a handler of the process's end takes no arguments).
std::string atExitKey, atExitPath;

void RunLine(const std::string& line) {
    std::istringstream words(line);
    std::string command, key;
    words >> command;
    if (command == "wait") {
        char byte = 0;
        while (::read(kStartDescriptor, &byte, 1) > 0) {
        }
    } else if (command == "get") {
        words >> key;
        Print(key + "=" + vb::GetSetting(kApp, kSection, key, "(none)"));
    } else if (command == "save") {
        words >> key;
        std::string value;
        std::getline(words >> std::ws, value);
        Print("save " + key + ": " + Outcome([&] { vb::SaveSetting(kApp, kSection, key, value); }, "ok"));
    } else if (command == "keep") {
        words >> key;
        std::string value;
        std::getline(words >> std::ws, value);
        std::ostringstream outcome;
        vb::PrintTo(vb::SaveSettingWhenFree(kApp, kSection, key, value), &outcome);
        Print("keep " + key + ": " + outcome.str());
    } else if (command == "delete") {
        words >> key;
        Print("delete " + key + ": " + Outcome([&] { vb::DeleteSetting(kApp, kSection, key); }, "ok"));
    } else if (command == "clear") {
        Print("clear: " + Outcome([] { vb::DeleteSection(kApp, kSection); }, "ok"));
    } else if (command == "made") {
        Print(vb::SaveKeptSettings() ? "still kept" : "made");
    } else if (command == "atexit") {
        words >> key;
        std::getline(words >> std::ws, atExitPath);
        atExitKey = key;
        std::atexit([] { Print("at exit: " + atExitKey + "=" + StoredValue(atExitPath, atExitKey)); });
    } else if (command == "burst") {
        int worker = 0, count = 0;
        words >> worker >> count;
        try {
            Print(Burst(worker, count));
        } catch (const vb::VbError& e) {
            Print("burst: error " + std::to_string(e.Number) + " " + e.what());
        }
    } else if (command == "hold") {
        int seconds = 0;
        std::string value;
        words >> seconds >> key >> value;
        Print(Keep(kHold, seconds, key, value));
    } else if (command == "write") {
        int seconds = 0;
        std::string value;
        words >> seconds >> key >> value;
        Print(Keep(kWrite, seconds, key, value));
    } else if (command == "clock") {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        Print("clock " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    } else if (command == "waits") {
        long busy = 0, retry = 0;
        words >> busy >> retry;
        vb::SetSettingsWaits({std::chrono::milliseconds(busy), std::chrono::milliseconds(retry)});
    } else if (!command.empty()) {
        Print("unknown command " + command);
    }
}

int RunScript(const std::string& script) {
    vb::SetMsgBoxHandler([](const vb::MsgBoxRequest& request) {
        Print("box: " + request.Prompt);
        return vb::DefaultButton(request.Buttons);
    });
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) RunLine(line);
    vb::SaveKeptSettingsAtEnd();
    return 0;
}

// A test program started with the worker variable set is a worker: it runs the script and ends
// before any test starts.
[[maybe_unused]] const bool kWorker = [] {
    const char* script = std::getenv(kScriptVariable);
    if (script == nullptr) return false;
    std::exit(RunScript(script));
}();

}  // namespace

std::string StoredValue(const std::string& path, const std::string& key) {
    std::string value = "(none)";
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3", -1, &select,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(select, 1, kApp, -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, kSection, -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 3, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

std::string BurstKey(int worker, int index) {
    std::string key = "W";
    key += std::to_string(worker);
    key += 'K';
    key += std::to_string(index);
    return key;
}

std::string BurstValue(int worker, int index) {
    std::string value = BurstKey(worker, index) + ":";
    value.append(150, static_cast<char>('a' + (worker * 7 + index) % 26));
    return value + ":" + std::to_string(index);
}

Workers::~Workers() {
    Start();
    Finish();
}

size_t Workers::Add(const std::string& script, std::optional<uid_t> uid, const std::vector<std::string>& variables) {
    if (start_[0] < 0 && ::pipe2(start_, O_CLOEXEC) != 0) std::abort();
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) std::abort();
    // Everything the child needs is made before the fork.
    std::vector<std::string> environment = variables;
    environment.push_back(std::string(kScriptVariable) + "=" + script);
    const size_t given = environment.size();
    for (char** v = environ; *v; ++v) {
        // What the worker is given takes the place of the test's own.
        const std::string variable(*v), name = variable.substr(0, variable.find('=') + 1);
        const auto end = environment.begin() + static_cast<std::ptrdiff_t>(given);
        if (std::none_of(environment.begin(), end, [&](const std::string& g) { return g.starts_with(name); })) {
            environment.push_back(variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& v : environment) envp.push_back(v.data());
    envp.push_back(nullptr);
    char name[] = "settings_worker";
    char* argv[] = {name, nullptr};

    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        // The start signal's descriptor must stay open across the exec; dup2 onto itself would
        // leave it marked to close.
        if (start_[0] == kStartDescriptor) {
            ::fcntl(kStartDescriptor, F_SETFD, 0);
        } else {
            ::dup2(start_[0], kStartDescriptor);
        }
        if (uid) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0) ::_exit(120);
        }
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(121);
    }
    ::close(output[1]);
    children_.push_back({pid, output[0]});
    return children_.size() - 1;
}

void Workers::Start() {
    if (start_[1] >= 0) ::close(start_[1]);
    start_[1] = -1;
}

std::string Workers::ReadLine(size_t index) {
    std::string line;
    char c = 0;
    for (ssize_t n; (n = ::read(children_.at(index).output, &c, 1)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (c == '\n') break;
        line += c;
    }
    return line;
}

std::vector<WorkerResult> Workers::Finish() {
    std::vector<WorkerResult> results;
    for (Child& child : children_) {
        WorkerResult result;
        char buffer[4096];
        for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) != 0;) {
            if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
            else if (errno != EINTR) break;
        }
        ::close(child.output);
        int status = 0;
        if (::waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        results.push_back(std::move(result));
    }
    children_.clear();
    if (start_[0] >= 0) ::close(start_[0]);
    start_[0] = -1;
    return results;
}

WorkerResult RunWorker(const std::string& script, std::optional<uid_t> uid, const std::vector<std::string>& variables) {
    Workers workers;
    workers.Add(script, uid, variables);
    workers.Start();
    return workers.Finish().front();
}

}  // namespace settings_test
