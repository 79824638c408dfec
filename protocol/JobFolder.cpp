#include "protocol/JobFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/files/SafeWrite.h"
#include "protocol/Names.h"

namespace protocol {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A name of one entry: no separator, not "." or "..".
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The names in an open folder, "." and ".." left out.
std::vector<std::string> Entries(int fd) {
    std::vector<std::string> names;
    const int copy = ::dup(fd);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void RemoveAt(int fd, const std::string& name) {
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(fd, name.c_str(), 0);  // a file, or a link itself
        return;
    }
    const int sub = ::openat(fd, name.c_str(), kFolderFlags);
    if (sub < 0) return;
    for (const std::string& entry : Entries(sub)) RemoveAt(sub, entry);
    ::close(sub);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
}

std::string LockName(int n) { return "." + JobFolderName(n) + ".lock"; }
std::string KeepName(int n) { return "." + JobFolderName(n) + ".keep"; }

// Opens and locks a lock file of the job root without waiting; -1 when another open of it holds
// the lock or the file cannot be had (a link in its place is refused, never followed).
int TryLock(const Folder& root, const std::string& name) {
    const int fd = ::openat(root.Descriptor(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// --- Folder ----------------------------------------------------------------------------------

std::optional<Folder> Folder::Open(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t start = 1;
    while (fd >= 0 && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const int next = ::openat(fd, part.c_str(), kFolderFlags);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return std::nullopt;
    return Folder(fd);
}

bool Folder::SameAs(const Folder& other) const {
    struct stat a {}, b {};
    return ::fstat(Descriptor(), &a) == 0 && ::fstat(other.Descriptor(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

std::optional<Folder> Folder::Sub(const std::string& name, bool make) const {
    if (!PlainName(name)) return std::nullopt;
    if (make) ::mkdirat(Descriptor(), name.c_str(), 0700);
    const int fd = ::openat(Descriptor(), name.c_str(), kFolderFlags);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (make && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0700);
    return Folder(fd);
}

void Folder::Empty() const {
    for (const std::string& name : Entries(Descriptor())) RemoveAt(Descriptor(), name);
}

void Folder::Remove(const std::string& name) const {
    if (PlainName(name)) RemoveAt(Descriptor(), name);
}

bool Folder::Has(const std::string& name) const {
    struct stat st {};
    return PlainName(name) && ::fstatat(Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::vector<std::string> Folder::Names() const { return Entries(Descriptor()); }

UniqueFd Folder::OpenFile(const std::string& name) const {
    if (!PlainName(name)) return UniqueFd();
    UniqueFd fd(::openat(Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return UniqueFd();
    return fd;
}

bool Folder::RemoveFile(const std::string& name) const {
    if (!PlainName(name)) return false;
    struct stat st {};
    if (::fstatat(Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return !S_ISDIR(st.st_mode) && (::unlinkat(Descriptor(), name.c_str(), 0) == 0 || errno == ENOENT);
}

bool Folder::RemoveEmptyFolder(const std::string& name) const {
    return PlainName(name) && (::unlinkat(Descriptor(), name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// --- Job numbers -----------------------------------------------------------------------------

std::string JobFolderName(int number) { return "MusicJob" + std::to_string(number); }

// Whether someone holds the lock file `name` of the job root; a missing file is held by nobody.
bool Held(const Folder& root, const std::string& name) {
    if (!root.Has(name)) return false;
    const int fd = TryLock(root, name);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

std::optional<JobNumberClaim> JobNumberClaim::Take(const Folder& root) {
    for (int n = 0; n <= kLastJobNumber; ++n) {
        UniqueFd lock(TryLock(root, LockName(n)));
        // A number the manager keeps belongs to a job whose results have not been offered yet.
        if (lock.Get() >= 0 && !Held(root, KeepName(n))) return JobNumberClaim(std::move(lock), n);
    }
    return std::nullopt;
}

bool JobNumberInUse(const Folder& root, int n) { return Held(root, LockName(n)); }

std::optional<JobNumberHold> JobNumberHold::Take(const Folder& root, int n) {
    if (n < 0 || n > kLastJobNumber) return std::nullopt;
    const int fd = TryLock(root, KeepName(n));
    if (fd < 0) return std::nullopt;
    return JobNumberHold(fd, n);
}

std::optional<int> JobNumberOf(const std::string& folderName) {
    const std::string prefix = "MusicJob";
    if (!folderName.starts_with(prefix)) return std::nullopt;
    const std::string digits = folderName.substr(prefix.size());
    // Plain decimal only: no sign, no leading zero, so that the name is the folder's own.
    if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0') ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int n = std::stoi(digits);
    if (n > kLastJobNumber) return std::nullopt;
    return n;
}

// --- Permissions -----------------------------------------------------------------------------

void MakeNewFilesPrivate() {
    vb::files::UsualMask();  // read before it changes
    ::umask(077);
}

}  // namespace protocol
