// The window registry on SQLite, with a local socket per process for messages between programs.
// An entry records the owning process id and that process's start time, so that an entry left by a
// killed process (or one whose id was reused) is never taken for a window.
#include "WindowRegistry.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include "platform/runtime/PrivateFolder.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 5000;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 3000;
// Internal message number of a position change carried to another process.
constexpr std::uint32_t kPositionMessage = 0x46;
constexpr std::uint32_t kMinimiseMessage = 0x112;  // the system command message carries the minimise

// The start time of a live process in clock ticks since boot; -1 when it has ended (or is a zombie).
long long ProcessStartTime(long long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line)) return -1;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X" || state == "x") return -1;
    std::string skip;
    for (int i = 0; i < 18; ++i) fields >> skip;  // ppid .. itrealvalue
    long long start = -1;
    fields >> start;
    return fields ? start : -1;
}

long long OwnStartTime() {
    static const long long start = ProcessStartTime(getpid());
    return start;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, long long v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& text) {
        if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    bool Run() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    long long Int(int i) { return sqlite3_column_int64(stmt_, i); }
    std::string Text(int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// SQLite resolves the links in a database's name and then opens the file by the name it found, which
// another user could have swapped meanwhile. This way of opening files keeps the name as given, so
// that a name through this process's descriptor of the checked folder reaches that very folder (and
// so do the database's -wal and -shm files beside it).
const char* AsGivenVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v = *sqlite3_vfs_find("unix");
        v.pNext = nullptr;
        v.zName = "tonewright-as-given";
        v.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            const std::string_view given(name);
            if (!given.starts_with('/') || given.size() >= static_cast<size_t>(size)) return SQLITE_CANTOPEN;
            given.copy(out, given.size());
            out[given.size()] = '\0';
            return SQLITE_OK;
        };
        sqlite3_vfs_register(&v, 0);
        return v;
    }();
    return vfs.zName;
}

// The process's connection to the registry database; reopened when the folder changes (tests) or in
// a forked child.
class Database {
public:
    ~Database() { Close(); }

    sqlite3* Get() {
        const fs::path folder = RuntimeFolderPath();
        if (db_ && folder == folder_ && pid_ == getpid()) return db_;
        if (pid_ == getpid()) Close();
        db_ = nullptr;
        folder_ = folder;
        pid_ = getpid();
        // Only a folder of this user that nobody else can enter holds the registry (a folder made, or
        // linked elsewhere, by another user first is refused); it is reached only as it was opened.
        opened_ = OpenRuntimeFolder();
        if (opened_.Fd.Get() < 0) return nullptr;
        if (sqlite3_open_v2((opened_.Name() / "windows.db").c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, AsGivenVfs()) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return nullptr;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_exec(db_,
                     // What lives only as long as the processes need not survive a power cut: no
                     // flush to the disk on every change.
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS windows(handle INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " pid INTEGER, started INTEGER, title TEXT, visible INTEGER, endpoint TEXT);"
                     "CREATE TABLE IF NOT EXISTS props(handle INTEGER, name TEXT COLLATE NOCASE,"
                     " value INTEGER, PRIMARY KEY(handle, name));"
                     "INSERT INTO sqlite_sequence(name, seq) SELECT 'windows', 4095 WHERE NOT EXISTS"
                     " (SELECT 1 FROM sqlite_sequence WHERE name = 'windows');",
                     nullptr, nullptr, nullptr);
        return db_;
    }
    // The registry folder as configured (it changes in tests), and a name of it as opened.
    const fs::path& Folder() const { return folder_; }
    fs::path Opened() const { return opened_.Name(); }

private:
    void Close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
    fs::path folder_;
    OpenedFolder opened_;
    pid_t pid_ = 0;
};

Database& Db() {
    static Database db;
    return db;
}

struct Entry {
    long long pid = 0;
    long long started = 0;
    std::string title;
    bool visible = false;
    std::string endpoint;
};

bool Alive(const Entry& e) { return e.pid > 0 && ProcessStartTime(e.pid) == e.started; }

// The live entry of a handle, if any.
bool LiveEntry(HWND hWnd, Entry& out) {
    if (hWnd <= 0) return false;
    Statement q(Db().Get(), "SELECT pid, started, title, visible, endpoint FROM windows WHERE handle = ?");
    q.Bind(1, hWnd);
    if (!q.Row()) return false;
    out = Entry{q.Int(0), q.Int(1), q.Text(2), q.Int(3) != 0, q.Text(4)};
    return Alive(out);
}

std::map<HWND, WindowTarget*>& LocalTargets() {
    static std::map<HWND, WindowTarget*> targets;
    return targets;
}

WindowTarget* LocalTarget(HWND hWnd) {
    const auto it = LocalTargets().find(hWnd);
    return it == LocalTargets().end() ? nullptr : it->second;
}

void Dispatch(HWND hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
    WindowTarget* target = LocalTarget(hWnd);
    if (!target) return;
    switch (msg) {
        case WM_CLOSE: target->OnCloseRequest(); break;
        case WM_SHOWWINDOW: target->OnShowRequest(wParam != 0); break;
        case kPositionMessage: target->OnPositionRequest(static_cast<HWND>(wParam), static_cast<std::uint32_t>(lParam)); break;
        case kMinimiseMessage: target->OnMinimiseRequest(); break;
        default: break;
    }
}

// One frame on the socket: handle, message, wParam, lParam.
using Frame = std::array<std::int64_t, 4>;

// The file name of a process's message socket in the registry folder.
std::string EndpointName(long long pid) { return "ep-" + std::to_string(pid); }

// The process's message endpoint: a local socket in the registry folder, open to this user only.
// Entries name it by its file name; every process reaches it through its own opened registry folder.
class Endpoint;
Endpoint& OwnEndpoint();

class Endpoint {
public:
    std::string Name() {
        if (server_ && folder_ == Db().Folder()) return EndpointName(getpid());
        if (!QCoreApplication::instance()) return {};
        folder_ = Db().Folder();
        const QString name = QString::fromStdString((Db().Opened() / EndpointName(getpid())).string());
        QLocalServer::removeServer(name);
        server_ = std::make_unique<QLocalServer>();
        // The server must go while the application's event dispatcher still exists.
        qAddPostRoutine([] { OwnEndpoint().server_.reset(); });
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(name)) return {};
        QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [server = server_.get()] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Receive(socket); });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                if (socket->bytesAvailable() > 0) Receive(socket);
            }
        });
        return EndpointName(getpid());
    }

private:
    // The sender waits for the answer, which is written once the window has handled the message:
    // what the sender does next (or tells another channel) always comes after the message's effect.
    // The message is handled from the event loop, not inside the socket's own signal.
    static void Receive(QLocalSocket* socket) {
        while (socket->bytesAvailable() >= static_cast<qint64>(sizeof(Frame))) {
            Frame f{};
            socket->read(reinterpret_cast<char*>(f.data()), sizeof(Frame));
            const auto hWnd = static_cast<HWND>(f[0]);
            if (!LocalTarget(hWnd)) {  // not a window of this process: ignored
                Answer(socket);
                continue;
            }
            const auto msg = static_cast<std::uint32_t>(f[1]);
            const auto wParam = static_cast<std::intptr_t>(f[2]);
            const auto lParam = static_cast<std::intptr_t>(f[3]);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [=, sender = QPointer<QLocalSocket>(socket)] {
                    Dispatch(hWnd, msg, wParam, lParam);
                    if (sender) Answer(sender);
                },
                Qt::QueuedConnection);
        }
    }
    static void Answer(QLocalSocket* socket) {
        const std::int64_t reply = 0;
        socket->write(reinterpret_cast<const char*>(&reply), sizeof reply);
        socket->flush();
    }

    friend Endpoint& OwnEndpoint();
    std::unique_ptr<QLocalServer> server_;
    fs::path folder_;
};

Endpoint& OwnEndpoint() {
    static Endpoint endpoint;
    return endpoint;
}

// Delivers a message to a live window: at once when it is ours, over its process's socket otherwise.
bool Deliver(HWND hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
    if (LocalTarget(hWnd)) {
        Dispatch(hWnd, msg, wParam, lParam);
        return true;
    }
    Entry e;
    if (!LiveEntry(hWnd, e) || e.endpoint.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString((Db().Opened() / fs::path(e.endpoint).filename()).string()));
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    const Frame f{hWnd, msg, wParam, lParam};
    socket.write(reinterpret_cast<const char*>(f.data()), sizeof(Frame));
    if (!socket.waitForBytesWritten(kConnectTimeoutMs)) return false;
    while (socket.bytesAvailable() < static_cast<qint64>(sizeof(std::int64_t))) {
        if (!socket.waitForReadyRead(kReplyTimeoutMs)) break;
    }
    socket.disconnectFromServer();
    return true;
}


// Removes the entries of ended processes with their properties, and the message sockets that no
// live process serves any more (a killed process leaves its socket file behind).
void SweepEndedProcesses(sqlite3* db) {
    std::vector<long long> dead;
    {
        Statement all(db, "SELECT handle, pid, started FROM windows");
        while (all.Row()) {
            Entry e{all.Int(1), all.Int(2), {}, false, {}};
            if (!Alive(e)) dead.push_back(all.Int(0));
        }
    }
    for (long long h : dead) {
        Statement(db, "DELETE FROM props WHERE handle = ?").Bind(1, h).Run();
        Statement(db, "DELETE FROM windows WHERE handle = ?").Bind(1, h).Run();
    }
    // Sockets are named "ep-<pid>"; one whose process has ended and that no entry names goes.
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(Db().Opened(), ec)) {
        const std::string name = file.path().filename().string();
        if (name.rfind("ep-", 0) != 0) continue;
        long long pid = 0;
        try {
            pid = std::stoll(name.substr(3));
        } catch (...) {
            continue;
        }
        if (pid == getpid() || ProcessStartTime(pid) != -1) continue;
        Statement used(db, "SELECT 1 FROM windows WHERE endpoint = ?");
        used.Bind(1, name);
        if (!used.Row()) fs::remove(file.path(), ec);
    }
}

}  // namespace

HWND RegisterWindow(WindowTarget* target, const std::string& title, bool visible) {
    sqlite3* db = Db().Get();
    HWND handle = 0;
    if (db) {
        SweepEndedProcesses(db);
        const std::string endpoint = OwnEndpoint().Name();
        Statement add(db, "INSERT INTO windows(pid, started, title, visible, endpoint) VALUES(?, ?, ?, ?, ?)");
        add.Bind(1, getpid()).Bind(2, OwnStartTime()).Bind(3, title).Bind(4, visible ? 1 : 0).Bind(5, endpoint);
        if (add.Run()) handle = static_cast<HWND>(sqlite3_last_insert_rowid(db));
    }
    if (handle <= 0) {
        // No registry: the window still needs a handle that is unique in this process.
        static HWND next = 0x7FFF0000;
        handle = next++;
    }
    LocalTargets()[handle] = target;
    return handle;
}

void UpdateWindowEntry(HWND hWnd, const std::string& title, bool visible) {
    Statement(Db().Get(), "UPDATE windows SET title = ?, visible = ? WHERE handle = ? AND pid = ?")
        .Bind(1, title)
        .Bind(2, visible ? 1 : 0)
        .Bind(3, hWnd)
        .Bind(4, getpid())
        .Run();
}

void UnregisterWindow(HWND hWnd) {
    LocalTargets().erase(hWnd);
    sqlite3* db = Db().Get();
    Statement(db, "DELETE FROM props WHERE handle = ?").Bind(1, hWnd).Run();
    Statement(db, "DELETE FROM windows WHERE handle = ? AND pid = ?").Bind(1, hWnd).Bind(2, getpid()).Run();
}

HWND FindWindowA(const char* /*className*/, const std::string& title) {
    const QString wanted = QString::fromStdString(title);
    Statement q(Db().Get(), "SELECT handle, pid, started, title FROM windows ORDER BY handle DESC");
    while (q.Row()) {
        Entry e{q.Int(1), q.Int(2), q.Text(3), false, {}};
        if (QString::fromStdString(e.title).compare(wanted, Qt::CaseInsensitive) == 0 && Alive(e)) {
            return static_cast<HWND>(q.Int(0));
        }
    }
    return 0;
}

bool IsWindow(HWND hWnd) {
    Entry e;
    return LiveEntry(hWnd, e);
}

std::string GetWindowTextA(HWND hWnd) {
    Entry e;
    return LiveEntry(hWnd, e) ? e.title : std::string();
}

bool IsWindowVisible(HWND hWnd) {
    Entry e;
    return LiveEntry(hWnd, e) && e.visible;
}

bool SetPropA(HWND hWnd, const std::string& name, std::int32_t value) {
    Entry e;
    if (!LiveEntry(hWnd, e)) return false;
    return Statement(Db().Get(), "INSERT OR REPLACE INTO props(handle, name, value) VALUES(?, ?, ?)")
        .Bind(1, hWnd)
        .Bind(2, name)
        .Bind(3, value)
        .Run();
}

std::int32_t GetPropA(HWND hWnd, const std::string& name) {
    Entry e;
    if (!LiveEntry(hWnd, e)) return 0;
    Statement q(Db().Get(), "SELECT value FROM props WHERE handle = ? AND name = ?");
    q.Bind(1, hWnd).Bind(2, name);
    return q.Row() ? static_cast<std::int32_t>(q.Int(0)) : 0;
}

std::int32_t RemovePropA(HWND hWnd, const std::string& name) {
    const std::int32_t value = GetPropA(hWnd, name);
    Statement(Db().Get(), "DELETE FROM props WHERE handle = ? AND name = ?").Bind(1, hWnd).Bind(2, name).Run();
    return value;
}

std::intptr_t SendMessageA(HWND hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
        case WM_CLOSE:
        case WM_SHOWWINDOW: Deliver(hWnd, msg, wParam, lParam); break;
        case WM_NCLBUTTONDOWN:
            // Dragging by the caption makes sense only for a window under this process's mouse.
            if (wParam == HTCAPTION) {
                if (WindowTarget* target = LocalTarget(hWnd)) target->OnCaptionDrag();
            }
            break;
        default: break;  // WM_FONTCHANGE and anything else: nothing to do here
    }
    return 0;
}

bool SetWindowPos(HWND hWnd, HWND insertAfter, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, std::uint32_t flags) {
    return Deliver(hWnd, kPositionMessage, insertAfter, static_cast<std::intptr_t>(flags));
}

bool CloseWindow(HWND hWnd) { return Deliver(hWnd, kMinimiseMessage, 0, 0); }

bool ReleaseCapture() { return true; }

HWND GetDesktopWindow() { return 0; }

Region CreatePolygonRgn(const POINTAPI* points, int count, int /*fillMode*/) {
    Region region;
    if (points && count > 0) region.Points.assign(points, points + count);
    return region;
}

bool SetWindowRgn(HWND hWnd, const Region* region, bool /*redraw*/) {
    WindowTarget* target = LocalTarget(hWnd);
    if (!target) return false;
    target->OnRegion(region);
    return true;
}

}  // namespace vb
