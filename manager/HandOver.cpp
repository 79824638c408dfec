/*
 * Picks the folder that holds the job folders, packs a job's folder, name and kind into one text
 * and splits it again, and lets one process at a time own a job number. Ownership is an flock on
 * one file per number: the descriptor inside JobNumberClaim carries the lock, so moving the claim
 * moves the ownership. JobNumberInUse tries the same lock without keeping it. The lock files lie
 * under the root, so programs exclude each other only when they use the same root.
 */
#include "manager/HandOver.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime/PrivateFolder.h"
#include "platform/shell/Shell.h"

namespace handover {

namespace fs = std::filesystem;

namespace {

// The per-user data folder; `shared` tells whether it lies in the temporary folder, where other
// users could have made it first.
fs::path UserDataFolder(bool& shared) {
    shared = false;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "tonewright";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tonewright";
    shared = true;
    return fs::temp_directory_path() / ("tonewright-" + std::to_string(getuid()));
}

// A lone "/" is kept; stripping it would turn the file system's root into an empty path.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

std::string JobRoot() {
    if (const char* root = std::getenv("TONEWRIGHT_JOB_ROOT"); root && *root) return WithoutTrailingSeparator(root);
    const std::string program = vb::App::Path();
    if (access(program.c_str(), W_OK) == 0) return WithoutTrailingSeparator(program);
    bool shared = false;
    const fs::path data = UserDataFolder(shared);
    // In the temporary folder only a folder of this user that nobody else can enter will do.
    if (shared) return vb::MakePrivateFolder(data) ? WithoutTrailingSeparator(data.string()) : std::string();
    std::error_code ec;
    fs::create_directories(data, ec);
    return WithoutTrailingSeparator(data.string());
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(fs::path(a), ea);
    const fs::path pb = fs::weakly_canonical(fs::path(b), eb);
    if (ea || eb) return false;
    // A folder that does not exist yet can keep its trailing separator, and "x/" and "x" differ as
    // paths; comparing the stripped texts makes them equal.
    return pa.lexically_normal() == pb.lexically_normal() ||
           WithoutTrailingSeparator(pa.string()) == WithoutTrailingSeparator(pb.string());
}

std::string HandOverText(const std::string& folder, const std::string& name, int kind) {
    return folder + "/" + name + "\\" + std::to_string(kind);
}

std::optional<HandOver> SplitHandOver(const std::string& text) {
    const auto slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::nullopt;
    const auto back = text.find('\\', slash + 1);
    if (back == std::string::npos || back == slash + 1) return std::nullopt;
    const char last = text.back();
    if (last < '0' || last > '9') return std::nullopt;
    // For "/jobs/MusicJob3/Song\4" slash is 15 and back is 20, so the name is the 4 characters
    // from 16, "Song", and the kind is 4.
    return HandOver{text.substr(0, slash), text.substr(slash + 1, back - slash - 1), last - '0'};
}

// --- Job numbers -----------------------------------------------------------------------------

namespace {

std::string LockPath(const std::string& root, int n) {
    return (fs::path(root) / (".MusicJob" + std::to_string(n) + ".lock")).string();
}

// Opens and locks the lock file of number n without waiting; -1 when another process holds it.
int TryLock(const std::string& root, int n) {
    // O_CLOEXEC matters: a program started from here would otherwise inherit the descriptor and
    // keep the number locked after this process has closed it.
    const int fd = open(LockPath(root, n).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<JobNumberClaim> JobNumberClaim::Take(const std::string& root) {
    // A number whose lock file cannot be opened is passed over just like one that is held.
    for (int n = 0; n <= kLastJobNumber; ++n) {
        const int fd = TryLock(root, n);
        if (fd >= 0) return JobNumberClaim(fd, n);
    }
    return std::nullopt;
}

JobNumberClaim::JobNumberClaim(JobNumberClaim&& other) noexcept : fd_(other.fd_), number_(other.number_) {
    // Without this both objects would close the same descriptor, and the moved-from one would free
    // the number.
    other.fd_ = -1;
}

JobNumberClaim& JobNumberClaim::operator=(JobNumberClaim&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        number_ = other.number_;
        other.fd_ = -1;
    }
    return *this;
}

JobNumberClaim::~JobNumberClaim() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool JobNumberInUse(const std::string& root, int n) {
    // TryLock creates a missing file, so this check keeps a mere question from leaving lock files
    // behind.
    if (!fs::exists(LockPath(root, n))) return false;
    const int fd = TryLock(root, n);
    if (fd < 0) return true;
    close(fd);
    return false;
}

bool WaitFor(const std::function<bool()>& done, long limitMs, long pollMs) {
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration<double, std::milli>(static_cast<double>(limitMs) * vb::SleepScale());
    const auto start = Clock::now();
    for (;;) {
        // Tested before the time limit, so the condition is checked at least once, even with a
        // limit of 0, and once more after the last sleep.
        if (done()) return true;
        if (Clock::now() - start >= limit) return false;
        vb::Sleep(pollMs);
    }
}

}  // namespace handover
