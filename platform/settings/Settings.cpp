// The settings store on SQLite. One table keyed by (app, section, key) compared without case.
// The database runs in WAL mode with a busy timeout so that the manager and its editors can read
// and write at once; every write is one immediate transaction. A write made now is tried again for a
// while when another process holds the store (with the program's events running between the
// tries); a save that may land later is tried once and otherwise kept. What this process asked and
// has not made yet (the saves kept and the writes made now that wait) is one queue in the order it
// was asked, and every transaction makes the whole queue, oldest first: nothing this process asked
// lands before what it asked earlier, whichever call asked it. A read waits one short try at most: a
// program never stands still long for another that keeps the store. Each process keeps one
// connection per database path; a forked child opens its own instead of using its parent's.
//
// The store counts its changes itself: every transaction that changes it raises the count by one,
// and a second table notes, at that count, each key last saved or deleted and each section last
// deleted as a whole. A kept save remembers the count it saw when it was kept (read then: in WAL
// mode a process may read while another writes), and is made only when nothing was noted for its
// key above that count, so that a process that gets the store late never undoes what another
// process changed since, whatever the clocks of the machine say. When even that read is refused
// (another process holds the whole file, which it can take only while this process has not opened
// the store), the save takes the last count this process read of the file, or none: a change noted
// above it may have come before the save was asked, but is taken as newer, and the save is dropped
// rather than undo it.
//
// The store is private to the user: its folder is made 0700 and its files 0600 (SQLite gives the
// -wal and -shm files the database file's mode). It is judged at opening and again, as opened, at
// every write: one that others may write, or that belongs to another user, is not used from then on.
// A damaged database file is moved aside, kept for the user, and a fresh store takes its place; a
// store that cannot be written is still read. Both are told once per process through the message
// box.
#include "Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/files/UniqueFd.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/VbError.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

using std::chrono::milliseconds;

struct Location {
    std::string path;
    bool ownFolder = false;  // the folder is the store's own (the default place), not one named by the user
};

Location StoreLocation() {
    if (const char* path = std::getenv("TONEWRIGHT_SETTINGS_DB"); path && *path) return {path, false};
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const fs::path home = vb::HomeFolder(); !home.empty()) {
        base = home / ".config";
    } else {
        return {"", false};  // no home: no store (never one in the current folder)
    }
    return {(base / "tonewright" / "settings.db").string(), true};
}

std::string SystemText(int error) { return std::generic_category().message(error); }

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }
bool IsWriteRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN;
}

// SQLite's reason for the last failure of `db`, with the system's reason when there is one.
std::string SqliteReason(sqlite3* db) {
    std::string reason = sqlite3_errmsg(db);
    if (const int error = sqlite3_system_errno(db); error != 0) reason += " (" + SystemText(error) + ")";
    return reason;
}

// Whether the file or folder at `path` is marked read-only for this user: its owner's write bit is
// off (respected even by root) or the system refuses to write it (permissions, read-only mount).
bool MarkedReadOnly(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_uid == ::getuid() && (st.st_mode & S_IWUSR) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

// Why the store's folder or one of its files, as `st` describes it (open at `fd`, -1 for none), may
// not hold this user's settings: it is not a folder (or not a regular file, or a link), or somebody
// else can have changed it (see Trust.h). `what` names it. Empty when it may.
std::string Distrust(const struct stat& st, int fd, const std::string& what, bool folder) {
    if (!folder && S_ISLNK(st.st_mode)) return what + " is a link";
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
        return what + " is not a " + (folder ? "folder" : "regular file");
    }
    if (const std::string why = WhyNotTrustedEntry(st, fd); !why.empty()) return what + " " + why;
    return {};
}

// The folder or file the store's entry `what` names, as opened at `fd` (none: it is not there).
std::string Distrust(const files::UniqueFd& fd, const std::string& what, bool folder) {
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) return {};
    return Distrust(st, fd.Get(), what, folder);
}

std::string FolderName(const fs::path& folder) { return "the settings folder " + folder.string(); }
std::string FileName(const std::string& file) { return "the settings file " + file; }

// The same for the folder or file at `path`: a link to the folder is followed (the user's own
// configuration may be linked), a file is never followed. Empty also for a file that is not there.
// The folder must also be reached by a way that nobody else can change, as the job folders' is.
// A folder that may hold the store is left open at `opened` (as a place only).
std::string Distrust(const fs::path& path, bool folder, files::UniqueFd* opened = nullptr) {
    const std::string what = folder ? FolderName(path) : FileName(path.string());
    files::UniqueFd fd(::open(path.c_str(), O_PATH | O_CLOEXEC | (folder ? 0 : O_NOFOLLOW)));
    if (fd.Get() < 0) return folder ? what + " cannot be opened (" + SystemText(errno) + ")" : std::string();
    if (std::string why = Distrust(fd, what, folder); !why.empty() || !folder) return why;
    if (const std::string why = WhyNotTrusted(path); !why.empty()) return what + " is not safe: " + why;
    if (opened) *opened = std::move(fd);
    return {};
}

// A file:// address of `path` for SQLite's URI names.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// An advisory lock on the store's folder: shared while a process opens the store, exclusive while
// one replaces a damaged store, so nobody opens a file that is being moved aside.
class FolderLock {
public:
    FolderLock(const fs::path& folder, int operation) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, operation) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// One prepared statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
        if (rc_ != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    int PrepareResult() const { return rc_; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t number) { sqlite3_bind_int64(stmt_, index, number); }
    int Step() { return sqlite3_step(stmt_); }
    std::string Column(int index) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
    }
    std::int64_t Number(int index) { return sqlite3_column_int64(stmt_, index); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs `attempt` (which returns an SQLite result code) again while the store is busy, with short
// growing pauses, until it gives another result or `wait` is over. Only for what SQLite answers
// "busy" at once without its busy wait: a read lock that would have to grow into a write lock while
// another process writes (SQLite refuses to wait there, as both could wait for ever).
template <class Attempt>
int RetryWhileBusy(milliseconds wait, Attempt&& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int rc = attempt();
        if (!IsBusy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, milliseconds(50));
    }
}

// One write of the store.
struct Change {
    enum class Kind { Save, Delete, DeleteSection };
    Kind kind;
    std::string app, section, key, value;

    // Whether this save is of the key (app, section, key), names compared without case as the store
    // compares them.
    bool Of(const std::string& a, const std::string& s, const std::string& k) const {
        return SameText(app, a) && SameText(section, s) && SameText(key, k);
    }
};

// What this process asked of the store and has not made yet, in the order it asked: the saves kept
// while other processes held the store, and the writes made now that wait for it (their callers let
// the program's events run meanwhile, and those may ask more). Each transaction makes the whole
// queue, so an entry leaves it when it is made, when a write made now is given up by its own caller,
// or when the kept saves are dropped.
class Queue {
public:
    struct Entry {
        Change change;
        std::uint64_t number;  // the order of asking, counted by this process
        bool now;              // a write made now, whose caller waits for it; else a kept save
        std::int64_t seen;     // a kept save: the store's count of changes when it was kept
    };

    // Queues a write made now; returns its number.
    std::uint64_t AddNow(Change change) {
        entries_.push_back({std::move(change), ++asked_, true, 0});
        return asked_;
    }

    // Queues a save that may land later, in place of an earlier kept save of its key (a write made
    // now stays: it may still be given up); returns its number. Until it is kept (Seen), it is being
    // asked now: nothing noted in the store so far is newer.
    std::uint64_t AddKept(Change change) {
        std::erase_if(entries_,
                      [&](const Entry& e) { return !e.now && e.change.Of(change.app, change.section, change.key); });
        entries_.push_back({std::move(change), ++asked_, false, kAskedNow});
        return asked_;
    }

    // The count of changes the store had when the kept save `number` was kept.
    void Seen(std::uint64_t number, std::int64_t count) {
        for (Entry& e : entries_) {
            if (e.number == number) e.seen = count;
        }
    }

    // Counts seen in another file (a damaged store replaced by a fresh one, whose count starts
    // again) say nothing there: every change noted in it is taken as newer than a kept save.
    void Unseen() {
        for (Entry& e : entries_) {
            if (e.seen != kAskedNow) e.seen = 0;
        }
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Holds(std::uint64_t number) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.number == number; });
    }
    bool HasKept() const {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.now; });
    }

    // The latest kept save of the key, if there is one.
    const Change* Kept(const std::string& app, const std::string& section, const std::string& key) const {
        const auto kept = std::find_if(entries_.rbegin(), entries_.rend(),
                                       [&](const Entry& e) { return !e.now && e.change.Of(app, section, key); });
        return kept == entries_.rend() ? nullptr : &kept->change;
    }

    // Everything queued was made, in one transaction.
    void Made() { entries_.clear(); }

    // The write made now `number` leaves the queue: its caller is done with it.
    void Withdraw(std::uint64_t number) {
        std::erase_if(entries_, [&](const Entry& e) { return e.number == number; });
    }

    // The kept saves will never be made (the store refused them, or they were meant for another
    // store or process). The writes made now stay for their callers, who meet the refusal themselves.
    void DropKept() {
        std::erase_if(entries_, [](const Entry& e) { return !e.now; });
    }

private:
    static constexpr std::int64_t kAskedNow = std::numeric_limits<std::int64_t>::max();

    std::vector<Entry> entries_;  // oldest first
    std::uint64_t asked_ = 0;
};

// A failure's reason as the store's callers get it.
std::string StoreReason(const std::string& why) { return "Settings store: " + why; }

// Messages for the user, shown once the store's lock is released (a message box lets events run,
// and those may use the store).
using Notices = std::vector<std::string>;

void Show(const Notices& notices) {
    for (const std::string& text : notices) MsgBox(text, vbOKOnly | vbExclamation, ProgramTitle());
}

// The process's connection to the current database path; reopened when the path changes, when
// another process replaced the file at the path, or when the process is a fork of the one that
// opened it (a connection must not cross a fork).
class Store {
public:
    // Only closes the connection: the kept saves are made by the program's own call at its end
    // (SaveKeptSettingsAtEnd), never here, while other static objects may already be gone.
    ~Store() {
        if (pid_ == ::getpid()) Close(false);
    }

    // The value under the key, or `defaultValue` when there is none or the store cannot be read. A
    // save of the key still kept is what this process reads.
    std::string Read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& defaultValue, Notices& notices) {
        MakeKept(notices, milliseconds(0));
        defaulted_ = false;
        if (const Change* kept = queue_.Kept(app, section, key)) return kept->value;
        std::optional<std::string> value;
        const int rc = Run(notices, false, TryWait(), [&] {
            Statement statement(db_, "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
            if (!statement.Ok()) return statement.PrepareResult();
            statement.Bind(1, app);
            statement.Bind(2, section);
            statement.Bind(3, key);
            const int step = statement.Step();
            if (step == SQLITE_ROW) value = statement.Column(0);
            return step == SQLITE_ROW ? SQLITE_DONE : step;
        });
        if (rc != SQLITE_DONE) Unread(rc, app + "\\" + section + "\\" + key, notices);
        return rc == SQLITE_DONE && value ? *value : defaultValue;
    }

    // Every (key, value) of the section, ordered by key, with the saves of it still kept; empty when
    // the store cannot be read.
    std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& app, const std::string& section,
                                                                 Notices& notices) {
        MakeKept(notices, milliseconds(0));
        defaulted_ = false;
        std::vector<std::pair<std::string, std::string>> rows;
        const int rc = Run(notices, false, TryWait(), [&] {
            rows.clear();  // a busy store is read again from the start
            Statement statement(db_, "SELECT key, value FROM settings WHERE app = ?1 AND section = ?2 ORDER BY key");
            if (!statement.Ok()) return statement.PrepareResult();
            statement.Bind(1, app);
            statement.Bind(2, section);
            int step = SQLITE_ROW;
            while ((step = statement.Step()) == SQLITE_ROW) rows.emplace_back(statement.Column(0), statement.Column(1));
            return step;
        });
        if (rc != SQLITE_DONE) {
            Unread(rc, "every key of " + app + "\\" + section, notices);
            return {};
        }
        for (const Queue::Entry& entry : queue_.Entries()) {
            const Change& kept = entry.change;
            if (entry.now || !SameText(kept.app, app) || !SameText(kept.section, section)) continue;
            const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return SameText(row.first, kept.key); });
            if (same != rows.end()) {
                same->second = kept.value;
            } else {
                rows.emplace_back(kept.key, kept.value);
            }
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return LCase(a.first) < LCase(b.first); });
        return rows;
    }

    // What one try of a write made now came to.
    struct WriteResult {
        bool busy = false;                   // other processes held the store: try again later
        std::optional<std::string> failure;  // why the write cannot be done
    };

    // Queues a write made now after everything this process asked before; returns its number for
    // TryNow and Withdraw.
    std::uint64_t AskNow(const Change& change) { return queue_.AddNow(change); }

    // Tries once to make the write made now `number`, with the whole queue, in one immediate
    // transaction; nothing is left to do when a transaction asked meanwhile (by the program's events
    // while the write waited) made it. Reports a busy store as such unless it is the `last` try, and
    // then as a failure. Nobody is told of a failure: the caller gets its reason.
    WriteResult TryNow(std::uint64_t number, bool last, Notices& notices) {
        if (!queue_.Holds(number)) return {};
        std::string failure;
        const int rc = Run(notices, true, waits_.busy, [&] { return Transaction(failure); });
        if (rc == SQLITE_DONE) return {};
        if (!IsBusy(rc)) return {false, Failed(rc, failure)};
        if (!last) return {true, std::nullopt};
        gaveUp_ = true;
        return {false, FileName(path_) + " is held by another program"};
    }

    // The write made now `number` leaves the queue, made or given up.
    void Withdraw(std::uint64_t number) { queue_.Withdraw(number); }

    // Tries once (one short try, none while the store is known to be held) to make a save that may
    // land later, with the whole queue; kept while other processes hold the store, with the count of
    // changes the store had then.
    SaveOutcome SaveWhenFree(Change change, Notices& notices) {
        Ensure(notices);  // the store it is meant for: the saves kept for another one are forgotten first
        const std::uint64_t number = queue_.AddKept(std::move(change));
        std::string failure;
        const int rc = Run(notices, true, TryWait(), [&] { return Transaction(failure); });
        if (rc == SQLITE_DONE) return {SaveOutcome::Kind::Made, {}};
        if (!IsBusy(rc)) return {SaveOutcome::Kind::Refused, StoreReason(Failed(rc, failure))};
        gaveUp_ = true;
        queue_.Seen(number, CountNow());
        return {SaveOutcome::Kind::Kept, {}};
    }

    // How long a write is tried again: not at all once one gave up, until the store is had again.
    milliseconds RetryWindow() const { return gaveUp_ ? milliseconds(0) : waits_.retry; }

    SettingsWaits SetWaits(SettingsWaits waits) { return std::exchange(waits_, waits); }

    // Makes the queue, in one transaction, waiting `wait` at most for other processes, when it holds
    // kept saves; they stay kept while the store is busy. Saves the store refuses are dropped: they
    // would never be made. True while some are still kept.
    bool MakeKept(Notices& notices, milliseconds wait) {
        if (!queue_.HasKept()) return false;
        std::string failure;
        const int rc = Run(notices, true, wait, [&] { return Transaction(failure); });
        if (rc != SQLITE_DONE && !IsBusy(rc)) Failed(rc, failure);
        return queue_.HasKept();
    }

    // Why saves are refused for good now, the store judged again as at a write; empty when they may
    // be made, or kept while other processes hold the store. The caller tells the user why, so the
    // store's own notice does not tell it again.
    std::string Refusal(Notices& notices) {
        Ensure(notices);
        if (db_) JudgeAgain();
        // As a write finds it (Run): without a connection only other programs holding the store
        // leave saves to be kept.
        const bool connected = db_ && mode_ != Mode::Unavailable;
        if (connected ? mode_ == Mode::Writable : busy_) return {};
        toldRefusal_ = true;
        return StoreReason(refusal_);
    }

    bool Defaulted() const { return defaulted_; }
    milliseconds BusyWait() const { return waits_.busy; }

private:
    enum class Mode { Closed, Writable, ReadOnly, Unavailable };
    enum class Attached { Yes, Damaged };

    // Runs one operation on the current connection (waiting through the busy timeout while other
    // processes hold the store), once more after a damaged store was replaced. Returns SQLITE_DONE
    // on success, else the failure's code. While the store is known to be held, a read tries once
    // without waiting (TryWait), so that a program reading many values is not held up by each. A
    // write first judges the store again as opened.
    template <class Operation>
    int Run(Notices& notices, bool write, milliseconds wait, Operation&& operation) {
        wait_ = wait;
        for (int replaced = 0;; ++replaced) {
            Ensure(notices);
            if (write && db_) JudgeAgain();
            if (mode_ == Mode::Unavailable || !db_) {
                held_ = busy_;
                return busy_ ? SQLITE_BUSY : SQLITE_READONLY;
            }
            if (write && mode_ == Mode::ReadOnly) return SQLITE_READONLY;
            sqlite3_busy_timeout(db_, static_cast<int>(wait_.count()));
            const int rc = operation();
            held_ = IsBusy(rc);
            if (rc == SQLITE_DONE) gaveUp_ = false;
            if (!IsDamage(rc) || mode_ != Mode::Writable || replaced > 0) return rc;
            Close(true);
            ReplaceDamaged(notices);
        }
    }

    // One try of a read, or of a save that may be kept: none while the store is known to be held.
    milliseconds TryWait() const { return held_ ? milliseconds(0) : waits_.busy; }

    // A read that failed with `rc` took its default for `what`: the user is told once why, when
    // other processes hold the store or when the store is not used at all.
    void Unread(int rc, const std::string& what, Notices& notices) {
        if (IsBusy(rc)) {
            held_ = defaulted_ = true;
            if (toldBusy_) return;
            toldBusy_ = true;
            notices.push_back("The settings are busy: another program holds the settings store " + path_ +
                              ". The default was taken for " + what +
                              ", and for any other setting read while the store stays busy.");
        } else if (!db_ && !refusal_.empty() && !toldRefusal_) {
            toldRefusal_ = true;
            notices.push_back("Settings cannot be used: " + refusal_ +
                              ". The default settings are used, and changes are not saved.");
        }
    }

    // The store as opened is judged again, as at opening, before each write (what was opened is
    // looked at, the way to it is not walked again): one whose folder or files others may now
    // write, or that was given to another user, is not used from now on, for the reason it would be
    // refused at opening. The store's own folder is first closed to others again, as at opening. The
    // connection goes without SQLite deleting anything by name in a folder that others may change.
    void JudgeAgain() {
        std::string why = Distrust(folder_, FolderName(Folder()), true);
        if (!why.empty() && ownFolder_) {
            CloseOwnFolder(Folder());
            why = Distrust(folder_, FolderName(Folder()), true);
        }
        for (size_t i = 0; i < kFileSuffixes.size() && why.empty(); ++i) {
            why = Distrust(files_[i], FileName(path_ + kFileSuffixes[i]), false);
        }
        if (why.empty()) return;
        Close(true);
        mode_ = Mode::Unavailable;
        busy_ = false;
        refusal_ = std::move(why);
    }

    // A write that failed with `rc`, not for a busy store: the kept saves go with it, as they would
    // fail the same way. Returns why it failed.
    std::string Failed(int rc, const std::string& failure) {
        queue_.DropKept();
        if (mode_ == Mode::Writable && IsWriteRefused(rc)) {
            // The system refuses writes that the checks at opening did not foresee: the store
            // stays readable and saves are refused from now on.
            mode_ = Mode::ReadOnly;
            refusal_ = FileName(path_) + " cannot be written (" + failure + ")";
        }
        return mode_ == Mode::Writable ? failure : refusal_;
    }

    // Runs one statement of a write with its texts (?1, ?2, ...; none stays NULL) and, last, a count.
    int Execute(std::string_view sql, std::initializer_list<const std::string*> texts,
                std::optional<std::int64_t> count = std::nullopt) {
        Statement statement(db_, sql);
        if (!statement.Ok()) return statement.PrepareResult();
        int index = 1;
        for (const std::string* text : texts) {
            if (text) statement.Bind(index, *text);
            ++index;
        }
        if (count) statement.Bind(index, *count);
        return statement.Step();
    }

    // Reads the store's count of changes into `count`.
    int ReadCount(std::int64_t& count) {
        Statement statement(db_, "SELECT coalesce((SELECT count FROM change_count WHERE id = 1), 0)");
        if (!statement.Ok()) return statement.PrepareResult();
        const int step = statement.Step();
        if (step != SQLITE_ROW) return step;
        count = statement.Number(0);
        return SQLITE_DONE;
    }

    // The store's count of changes now, for a save kept while another process writes, read without
    // waiting; when even that is refused, the last count this process read (see the top).
    std::int64_t CountNow() {
        if (db_ && mode_ == Mode::Writable) {
            sqlite3_busy_timeout(db_, 0);
            std::int64_t count = 0;
            if (ReadCount(count) == SQLITE_DONE) known_ = count;
        }
        return known_;
    }

    // Whether another process noted a change of the key of the kept save `kept` above the count it
    // saw, up to `before` (the count at this transaction's start: above it are only this
    // transaction's own changes): saved or deleted the key, or deleted its section.
    int ChangedSince(const Queue::Entry& kept, std::int64_t before, bool& changed) {
        Statement statement(db_,
                            "SELECT 1 FROM changes WHERE app = ?1 AND section = ?2 AND (key = ?3 OR key IS NULL)"
                            " AND count > ?4 AND count <= ?5 LIMIT 1");
        if (!statement.Ok()) return statement.PrepareResult();
        statement.Bind(1, kept.change.app);
        statement.Bind(2, kept.change.section);
        statement.Bind(3, kept.change.key);
        statement.Bind(4, kept.seen);
        statement.Bind(5, before);
        const int step = statement.Step();
        changed = step == SQLITE_ROW;
        return step == SQLITE_ROW ? SQLITE_DONE : step;
    }

    // Makes one change, and notes it at `count` for its key, or for its section when it deletes the
    // whole section (the note then stands for every key of it).
    int Apply(const Change& change, std::int64_t count) {
        const std::string &app = change.app, &section = change.section, &key = change.key;
        const bool whole = change.kind == Change::Kind::DeleteSection;
        int rc = SQLITE_DONE;
        switch (change.kind) {
            case Change::Kind::Save:
                rc = Execute("INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
                             " ON CONFLICT (app, section, key) DO UPDATE SET"
                             " app = excluded.app, section = excluded.section, key = excluded.key, value = excluded.value",
                             {&app, &section, &key, &change.value});
                break;
            case Change::Kind::Delete:
                rc = Execute("DELETE FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3", {&app, &section, &key});
                break;
            case Change::Kind::DeleteSection:
                rc = Execute("DELETE FROM settings WHERE app = ?1 AND section = ?2", {&app, &section});
                break;
        }
        if (rc == SQLITE_DONE) {
            rc = whole ? Execute("DELETE FROM changes WHERE app = ?1 AND section = ?2", {&app, &section})
                       : Execute("DELETE FROM changes WHERE app = ?1 AND section = ?2 AND key = ?3", {&app, &section, &key});
        }
        if (rc == SQLITE_DONE) {
            rc = Execute("INSERT INTO changes (app, section, key, count) VALUES (?1, ?2, ?3, ?4)",
                         {&app, &section, whole ? nullptr : &key}, count);
        }
        return rc;
    }

    // One immediate transaction that makes the queue, oldest first: each write made now as it is,
    // each kept save unless another process changed its key since it was kept (judged by what was
    // noted before this transaction). The store's count is raised by one and the changes are noted
    // at the new count.
    int Transaction(std::string& failure) {
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rc = rc == SQLITE_OK ? SQLITE_DONE : rc;
        std::int64_t count = 0;
        if (rc == SQLITE_DONE) rc = ReadCount(count);
        std::vector<bool> stale;
        for (const Queue::Entry& entry : queue_.Entries()) {
            bool changed = false;
            if (rc == SQLITE_DONE && !entry.now) rc = ChangedSince(entry, count, changed);
            stale.push_back(changed);
        }
        bool made = false;
        for (size_t i = 0; i < stale.size() && rc == SQLITE_DONE; ++i) {
            if (stale[i]) continue;
            rc = Apply(queue_.Entries()[i].change, count + 1);
            made = true;
        }
        if (rc == SQLITE_DONE && made) {
            rc = Execute("REPLACE INTO change_count (id, count) VALUES (1, ?1)", {}, count + 1);
        }
        if (rc == SQLITE_DONE) {
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                known_ = made ? count + 1 : count;
                queue_.Made();
                return SQLITE_DONE;
            }
        }
        failure = SqliteReason(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    // Makes the connection match the current path and process.
    void Ensure(Notices& notices) {
        const Location location = StoreLocation();
        if (pid_ != ::getpid()) {
            // A new process (a fork): the parent's handle is left alone, never closed here, and
            // this process tells its own messages.
            db_ = nullptr;
            files_ = decltype(files_)();
            mode_ = Mode::Closed;
            Forget();  // the parent's kept saves are made by the parent
            pid_ = ::getpid();
        } else if (mode_ != Mode::Closed && (location.path != path_ || NeedsReopen())) {
            Close(false);
        }
        // Another store tells its own messages; the kept saves were meant for the earlier one.
        if (location.path != path_) Forget();
        if (mode_ == Mode::Closed) Open(location, notices);
    }

    // What this process learnt of the store and the saves it kept for it, forgotten for another
    // store or process.
    void Forget() {
        toldRefusal_ = toldDamage_ = toldBusy_ = held_ = defaulted_ = gaveUp_ = false;
        known_ = 0;
        queue_.DropKept();
    }

    // Whether the connection must be made again: another process replaced the file at the path,
    // or the store was unavailable only because other processes held it too long.
    bool NeedsReopen() const { return mode_ == Mode::Unavailable ? busy_ : FileReplaced(); }

    // Whether the entry at the path is no longer the file opened (also when it is a link to it).
    bool FileReplaced() const {
        struct stat st {};
        return ::lstat(path_.c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_;
    }

    void Open(const Location& location, Notices& notices) {
        path_ = location.path;
        ownFolder_ = location.ownFolder;
        refusal_.clear();
        folder_ = files::UniqueFd();
        mode_ = Mode::Unavailable;
        if (path_.empty()) {
            refusal_ = "no home folder is known for this user";
            return;
        }
        const fs::path folder = fs::path(path_).parent_path();
        if (!folder.empty()) {
            if (!MakeFolder(folder)) return;
        }
        // Another user's store, or one that others can change or swap, is not used at all.
        refusal_ = Distrust(Folder(), true, &folder_);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (refusal_.empty()) refusal_ = Distrust(path_ + suffix, false);
        }
        if (!refusal_.empty()) return;
        {
            FolderLock shared(folder, LOCK_SH);
            if (Attach() != Attached::Damaged) return;
        }
        ReplaceDamaged(notices);
    }

    // Makes the store's folder, private when this layer makes it (and the folders on the way that
    // are missing, only where nobody else can change the way), and closes the store's own folder
    // when an earlier version left it open to others.
    bool MakeFolder(const fs::path& folder) {
        std::error_code ec;
        if (fs::is_directory(folder, ec)) {
            CloseOwnFolder(folder);
            return true;
        }
        const OpenedFolder made = OpenPrivateFolder(folder);
        if (made.Refusal.empty()) return true;
        refusal_ = FolderName(folder) + (made.Unsafe ? " is not safe: " : " cannot be made: ") +
                   made.Refusal;
        return false;
    }

    // Opens the file at the path, writable when it can be written, else read-only. Sets the mode,
    // and why saves are refused when they are.
    Attached Attach() {
        Close(false);
        mode_ = Mode::Unavailable;
        busy_ = false;
        const fs::path file(path_);
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        std::error_code ec;
        const bool exists = fs::exists(file, ec);
        std::string readOnly;
        if (MarkedReadOnly(folder)) readOnly = FolderName(folder) + " is read-only";
        if (exists && MarkedReadOnly(file)) readOnly = FileName(path_) + " is read-only";
        if (readOnly.empty()) {
            const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0) {
                refusal_ = FileName(path_) + " cannot be opened (" + SystemText(errno) + ")";
                return Attached::Yes;
            }
            // Checked again on the file as opened: nothing can have been swapped in since.
            struct stat st {};
            refusal_ = ::fstat(fd, &st) == 0
                           ? Distrust(st, fd, FileName(path_), false)
                           : FileName(path_) + " cannot be opened (" + SystemText(errno) + ")";
            if (!refusal_.empty()) {
                ::close(fd);
                return Attached::Yes;
            }
            MakePrivate(fd);
            ::close(fd);
            for (const char* suffix : {"-wal", "-shm"}) {
                const int side = ::open((path_ + suffix).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
                if (side >= 0) {
                    MakePrivate(side);
                    ::close(side);
                }
            }
            const Attached attached = AttachWritable(readOnly);
            if (attached == Attached::Damaged || mode_ == Mode::Writable || readOnly.empty()) return attached;
        } else if (!exists) {
            refusal_ = readOnly;
            return Attached::Yes;
        }
        AttachReadOnly(readOnly);
        return Attached::Yes;
    }

    static void MakePrivate(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) != 0) {
            ::fchmod(fd, st.st_mode & 0700);
        }
    }

    // Opens the store for writing: busy timeout first, then WAL mode (tried again while another
    // process writes a store not yet in WAL mode: the switch reads the file and then needs a write
    // of its own, which SQLite refuses at once instead of waiting), a check of the file, and the
    // tables; those wait through the busy timeout. Leaves `readOnly` set when the system turns out
    // to refuse writes.
    Attached AttachWritable(std::string& readOnly) {
        if (const int rc = OpenConnection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); rc != SQLITE_OK) {
            refusal_ = FileName(path_) + " cannot be opened (" + SqliteReason(db_) + ")";
            Close(false);
            return Attached::Yes;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) {
            readOnly = FileName(path_) + " is read-only";
            Close(false);
            return Attached::Yes;
        }
        int rc = RetryWhileBusy(wait_, [&] {
            Statement statement(db_, "PRAGMA journal_mode=WAL");
            if (!statement.Ok()) return statement.PrepareResult();
            const int step = statement.Step();
            return step == SQLITE_ROW ? SQLITE_OK : step;
        });
        if (rc == SQLITE_OK) rc = CheckFile();
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = MakeTables();
        std::int64_t count = 0;
        if (rc == SQLITE_OK) rc = ReadCount(count) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        if (rc == SQLITE_OK) {
            Opened(Mode::Writable);
            known_ = count;
            return Attached::Yes;
        }
        if (IsDamage(rc)) {
            Close(true);
            return Attached::Damaged;
        }
        if (IsWriteRefused(rc)) {
            readOnly = FileName(path_) + " cannot be written (" + SqliteReason(db_) + ")";
        } else {
            refusal_ = FileName(path_) + " cannot be opened (" + SqliteReason(db_) + ")";
            busy_ = IsBusy(rc);
        }
        Close(false);
        return Attached::Yes;
    }

    // Opens the store for reading only; saves are refused for `reason`. A WAL store in a folder that
    // cannot be written is read as it stands on disk.
    void AttachReadOnly(const std::string& reason) {
        refusal_ = reason;
        for (const bool immutable : {false, true}) {
            const std::string name = immutable ? FileUri(path_) + "?immutable=1" : path_;
            int rc = OpenConnection(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            if (rc == SQLITE_OK) rc = CheckFile();
            if (rc == SQLITE_OK) {
                Opened(Mode::ReadOnly);
                return;
            }
            if (IsDamage(rc)) refusal_ = FileName(path_) + " is damaged and read-only";
            Close(false);
            if (IsDamage(rc)) return;
        }
    }

    int OpenConnection(const std::string& name, int flags) {
        const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db_) sqlite3_busy_timeout(db_, static_cast<int>(wait_.count()));  // before any statement
        if (rc == SQLITE_OK) sqlite3_extended_result_codes(db_, 1);
        return rc;
    }

    // Makes the store's tables, when the file does not have them at this version yet, in one
    // immediate transaction (looked at again inside it: another process may have made them since):
    // a new store, or one of an earlier version, whose notes of changes were moments of the system
    // clock. Those cannot be compared with counts and are dropped; the count starts at 0.
    int MakeTables() {
        static constexpr int kVersion = 1;
        int version = 0;
        int rc = UserVersion(version);
        if (rc != SQLITE_OK || version >= kVersion) return rc;
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = UserVersion(version);
        if (rc == SQLITE_OK && version < kVersion) {
            rc = sqlite3_exec(db_,
                              "CREATE TABLE IF NOT EXISTS settings ("
                              " app TEXT NOT NULL COLLATE NOCASE,"
                              " section TEXT NOT NULL COLLATE NOCASE,"
                              " key TEXT NOT NULL COLLATE NOCASE,"
                              " value TEXT NOT NULL,"
                              " PRIMARY KEY (app, section, key));"
                              // The count of changes (one row; none before the first change),
                              // raised by every transaction that changes the store.
                              "CREATE TABLE IF NOT EXISTS change_count ("
                              " id INTEGER PRIMARY KEY CHECK (id = 1),"
                              " count INTEGER NOT NULL);"
                              // The count at which each key was last saved or deleted (key NULL: the
                              // whole section deleted), for the saves kept by other processes.
                              "DROP TABLE IF EXISTS changes;"
                              "CREATE TABLE changes ("
                              " app TEXT NOT NULL COLLATE NOCASE,"
                              " section TEXT NOT NULL COLLATE NOCASE,"
                              " key TEXT COLLATE NOCASE,"
                              " count INTEGER NOT NULL);"
                              "CREATE INDEX changes_of_key ON changes (app, section, key);"
                              "PRAGMA user_version = 1",
                              nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    // The version of the store's tables (SQLite's user version of the file; 0 before any).
    int UserVersion(int& version) {
        Statement statement(db_, "PRAGMA user_version");
        if (!statement.Ok()) return statement.PrepareResult();
        const int step = statement.Step();
        if (step != SQLITE_ROW) return step;
        version = static_cast<int>(statement.Number(0));
        return SQLITE_OK;
    }

    // SQLITE_OK when the file reads as a sound database, else the failure (SQLITE_CORRUPT when the
    // check finds damage).
    int CheckFile() {
        Statement statement(db_, "PRAGMA quick_check(1)");
        if (!statement.Ok()) return statement.PrepareResult();
        const int step = statement.Step();
        if (step != SQLITE_ROW) return step;
        return statement.Column(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }

    // The store's own folder (the default place), when it is the user's, is closed to others as
    // opened; a folder that the user named for the store keeps its permissions.
    void CloseOwnFolder(const fs::path& folder) const {
        if (ownFolder_ && !MarkedReadOnly(folder)) OpenPrivateFolder(folder);
    }

    // Holds the store's files as opened, to judge them again at each write (as places only: unlike
    // a descriptor opened to read or write, closing one of these drops none of SQLite's locks on
    // the file), and notes which file the connection is: the counts seen in another one say nothing
    // in it.
    void Opened(Mode mode) {
        mode_ = mode;
        for (size_t i = 0; i < kFileSuffixes.size(); ++i) {
            const std::string name = path_ + kFileSuffixes[i];
            files_[i] = files::UniqueFd(::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        struct stat st {};
        if (::fstat(files_[0].Get(), &st) != 0) return;
        if (st.st_dev != device_ || st.st_ino != inode_) {
            queue_.Unseen();
            known_ = 0;
        }
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }

    // Moves the damaged file aside and starts a fresh store, unless another process already did.
    void ReplaceDamaged(Notices& notices) {
        const fs::path folder = fs::path(path_).parent_path();
        FolderLock exclusive(folder, LOCK_EX);
        if (Attach() != Attached::Damaged) return;
        mode_ = Mode::Unavailable;
        const std::optional<std::string> aside = MoveAside();
        if (!aside) return;
        if (Attach() == Attached::Damaged) {
            mode_ = Mode::Unavailable;
            refusal_ = FileName(path_) + " is damaged";
            Close(true);
            return;
        }
        if (!toldDamage_) {
            toldDamage_ = true;
            notices.push_back("The settings store was damaged. A fresh store with the default settings was started; "
                              "the damaged file was kept as " + *aside + ".");
        }
    }

    // Renames the damaged file (with its -wal and -shm files) to a name of its own; the new name,
    // or nothing when it cannot be moved (then saves are refused with the reason).
    std::optional<std::string> MoveAside() {
        char stamp[32] = {};
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string aside = path_ + ".damaged-" + stamp;
        std::error_code ec;
        for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
            aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
        }
        if (::rename(path_.c_str(), aside.c_str()) != 0) {
            refusal_ = FileName(path_) + " is damaged and cannot be moved aside (" + SystemText(errno) + ")";
            return std::nullopt;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string side = path_ + suffix;
            if (::rename(side.c_str(), (aside + suffix).c_str()) != 0) ::unlink(side.c_str());
        }
        return aside;
    }

    // Closes the connection. `keepWal` keeps SQLite from deleting the -wal file by name, which must
    // not happen when the file at the path is no longer this connection's (moved aside, replaced).
    void Close(bool keepWal) {
        if (db_) {
            if (keepWal || FileReplaced()) {
                int persist = 1;
                sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
            }
            sqlite3_close(db_);
        }
        db_ = nullptr;
        files_ = decltype(files_)();
        mode_ = Mode::Closed;
    }

    fs::path Folder() const {
        const fs::path folder = fs::path(path_).parent_path();
        return folder.empty() ? fs::path(".") : folder;
    }

    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Closed;
    std::string path_;
    bool ownFolder_ = false;  // the folder is the store's own (the default place)
    std::string refusal_;  // why saves are refused, in ReadOnly and Unavailable modes
    bool busy_ = false;    // unavailable only because other processes held the store too long
    dev_t device_ = 0;
    ino_t inode_ = 0;
    pid_t pid_ = 0;
    bool toldRefusal_ = false;
    bool toldDamage_ = false;
    bool toldBusy_ = false;
    bool held_ = false;       // the last try found the store held by other processes
    bool defaulted_ = false;  // the latest read took its default because of that
    bool gaveUp_ = false;     // a write gave up waiting for other processes, and none has had the store since
    Queue queue_;              // what this process asked and has not made yet
    std::int64_t known_ = 0;   // the store's count of changes as this process last read it
    // The store's folder and files (the database, -wal and -shm) as opened and judged.
    static constexpr std::array<const char*, 3> kFileSuffixes = {"", "-wal", "-shm"};
    files::UniqueFd folder_;
    std::array<files::UniqueFd, kFileSuffixes.size()> files_;
    // How long one try waits while other processes hold the store (SQLite's busy timeout, and the
    // repeats of the switch to WAL mode, which SQLite answers at once), and how long a write is
    // tried again in all.
    SettingsWaits waits_;
    milliseconds wait_ = waits_.busy;  // what the current operation's tries wait
};

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

Store& TheStore() {
    static Store store;
    return store;
}

// A write made now, queued after what this process asked before, for as long as its call runs:
// it leaves the queue when the call ends, however it ends.
class WriteNow {
public:
    explicit WriteNow(const Change& change) {
        std::lock_guard lock(StoreMutex());
        number_ = TheStore().AskNow(change);
    }
    ~WriteNow() {
        std::lock_guard lock(StoreMutex());
        TheStore().Withdraw(number_);
    }
    WriteNow(const WriteNow&) = delete;
    WriteNow& operator=(const WriteNow&) = delete;

    // Makes the write, tried again while other processes hold the store, up to the retry window;
    // between the tries the store is let go and the program's events run, so its windows keep
    // answering (and what they ask of the store lands after this write). Raises when the write is
    // not made and will not be.
    void Make() {
        Notices notices;
        Store::WriteResult result;
        std::optional<std::chrono::steady_clock::time_point> deadline;
        for (;;) {
            {
                std::lock_guard lock(StoreMutex());
                if (!deadline) deadline = std::chrono::steady_clock::now() + TheStore().RetryWindow();
                result = TheStore().TryNow(number_, std::chrono::steady_clock::now() >= *deadline, notices);
            }
            if (!result.busy) break;
            DoEvents();
            std::this_thread::sleep_for(milliseconds(10));
        }
        Show(notices);
        if (result.failure) Raise(PathFileAccessError, StoreReason(*result.failure));
    }

private:
    std::uint64_t number_ = 0;
};

Change Save(const std::string& app, const std::string& section, const std::string& key, const std::string& value) {
    return {Change::Kind::Save, app, section, key, value};
}

}  // namespace

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    Notices notices;
    std::string value;
    {
        std::lock_guard lock(StoreMutex());
        value = TheStore().Read(app, section, key, defaultValue, notices);
    }
    Show(notices);
    return value;
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app, const std::string& section) {
    Notices notices;
    std::vector<std::pair<std::string, std::string>> rows;
    {
        std::lock_guard lock(StoreMutex());
        rows = TheStore().ReadSection(app, section, notices);
    }
    Show(notices);
    return rows;
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    WriteNow(Save(app, section, key, value)).Make();
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
    WriteNow({Change::Kind::Delete, app, section, key, {}}).Make();
}

void DeleteSection(const std::string& app, const std::string& section) {
    WriteNow({Change::Kind::DeleteSection, app, section, {}, {}}).Make();
}

SaveOutcome SaveSettingWhenFree(const std::string& app, const std::string& section, const std::string& key,
                                const std::string& value) {
    Notices notices;
    SaveOutcome outcome;
    {
        std::lock_guard lock(StoreMutex());
        outcome = TheStore().SaveWhenFree(Save(app, section, key, value), notices);
    }
    Show(notices);
    return outcome;
}

bool SaveKeptSettings() {
    Notices notices;
    bool kept = false;
    {
        std::lock_guard lock(StoreMutex());
        kept = TheStore().MakeKept(notices, milliseconds(0));
    }
    Show(notices);
    return kept;
}

void SaveKeptSettingsAtEnd() {
    std::lock_guard lock(StoreMutex());
    Notices unshown;  // the program is ending: nobody is told any more
    TheStore().MakeKept(unshown, TheStore().BusyWait());
}

std::string SettingsRefusal() {
    Notices notices;
    std::string refusal;
    {
        std::lock_guard lock(StoreMutex());
        refusal = TheStore().Refusal(notices);
    }
    Show(notices);
    return refusal;
}

bool SettingsHeld() {
    std::lock_guard lock(StoreMutex());
    return TheStore().Defaulted();
}

SettingsWaits SetSettingsWaits(SettingsWaits waits) {
    std::lock_guard lock(StoreMutex());
    return TheStore().SetWaits(waits);
}

}  // namespace vb
