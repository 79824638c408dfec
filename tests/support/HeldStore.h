// Another process of the user that holds the settings store, as a program in the middle of a long
// write could: a child changes a value inside its transaction and keeps the transaction open until
// the object goes. Held wholly, the child takes the database file's exclusive lock, so that nobody
// may even read; it can take the file only while no other connection has it open, so the test lets
// go of its own first (see LetGoOfStore). Held for writes only, the others still read what was
// stored before.
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/settings/Settings.h"

namespace jobtest {

// Closes this process's connection to the store at $TONEWRIGHT_SETTINGS_DB: the store is pointed
// elsewhere for one read and then back.
inline void LetGoOfStore() {
    const std::string path = std::getenv("TONEWRIGHT_SETTINGS_DB");
    setenv("TONEWRIGHT_SETTINGS_DB", (path + ".elsewhere").c_str(), 1);
    vb::GetSetting("Talmor", "Elsewhere", "Nothing");
    setenv("TONEWRIGHT_SETTINGS_DB", path.c_str(), 1);
}

class HeldStore {
public:
    enum class Hold { Wholly, Writes };

    // Holds the store at `path`; Held() tells whether the child got it.
    explicit HeldStore(const std::string& path, Hold hold = Hold::Wholly) {
        const std::string sql =
            std::string(hold == Hold::Wholly ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;" : "BEGIN IMMEDIATE;") +
            "INSERT OR REPLACE INTO settings VALUES ('Talmor', 'Held', 'By', 'other')";
        int ready[2], release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            const char held = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                                  ? 'y'
                                  : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            char byte = 0;
            while (::read(release[0], &byte, 1) > 0) {
            }
            ::_exit(0);  // the lock goes with the process, the change uncommitted
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char held = 'n';
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~HeldStore() {
        if (release_ >= 0) ::close(release_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

}  // namespace jobtest
