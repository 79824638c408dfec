/*
 * Opens folders one path component at a time, then lists, clears and locks entries relative to the
 * descriptors so obtained. A job number is decided by advisory locks on files in the job root: a
 * claim locks the number's lock file, then tests its keep file and its job folder, and owns the
 * number while its descriptor stays open. Claims, holds and the in-use test all go through
 * TryLock, so ownership checks and lock results mean the same in each. Refusals come back as short
 * reasons that NotUsedText joins to the path.
 */
#include "protocol/JobFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/SafeWrite.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Trust.h"
#include "protocol/Names.h"

namespace protocol {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A folder passed on the way, which need only be searchable.
constexpr int kPassFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A name of one entry: no separator, not "." or "..".
bool PlainName(const std::string& name) {
    // A slash or ".." would let a call relative to the open folder reach an entry outside it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The names in an open folder, "." and ".." left out.
std::vector<std::string> Entries(int fd) {
    std::vector<std::string> names;
    // The listing works on a duplicate because closedir closes the descriptor it was given, and
    // the caller still needs its own. Both share one read position, so without the rewind a second
    // listing of the same folder would start where the last ended and find nothing.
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

// Works depth first, since a folder can be unlinked only once it is empty. Failures are not
// reported: an entry that cannot be removed stays, and so do the folders above it.
void RemoveAt(int fd, const std::string& name) {
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(fd, name.c_str(), 0);  // a file, or a link itself
        return;
    }
    // If the folder was replaced by a link after the check above, this open fails and the link's
    // target is left alone.
    const int sub = ::openat(fd, name.c_str(), kFolderFlags);
    if (sub < 0) return;
    for (const std::string& entry : Entries(sub)) RemoveAt(sub, entry);
    ::close(sub);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
}

std::string LockName(int n) { return "." + JobFolderName(n) + ".lock"; }
std::string KeepName(int n) { return "." + JobFolderName(n) + ".keep"; }

}  // namespace

// --- Folder ----------------------------------------------------------------------------------

std::optional<Folder> Folder::Open(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::vector<std::string> parts;
    // Empty components are dropped: "/a//b/" gives "a" and "b", as the rounds starting at 3 and 6
    // find no characters before the next slash or the end.
    for (size_t start = 1; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // The walk starts at the root folder, which needs to be readable only when it is itself the
    // folder asked for; otherwise passing through is enough.
    UniqueFd fd(::open("/", (parts.empty() ? kFolderFlags : kPassFlags) & ~O_NOFOLLOW));
    for (size_t i = 0; i < parts.size() && fd.Get() >= 0; ++i) {
        // Each component is opened relative to the one before, so renaming a folder already passed
        // cannot redirect the rest of the walk. The first failure ends the loop with an invalid
        // descriptor.
        fd = UniqueFd(::openat(fd.Get(), parts[i].c_str(), i + 1 == parts.size() ? kFolderFlags : kPassFlags));
    }
    if (fd.Get() < 0) return std::nullopt;
    std::string shown = path;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return Folder(std::move(fd), shown);
}

bool Folder::SameAs(const Folder& other) const {
    struct stat a {}, b {};
    // Device and inode together identify a folder, however its path was spelled. If either cannot
    // be read, the answer is false.
    return ::fstat(Descriptor(), &a) == 0 && ::fstat(other.Descriptor(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

std::optional<Folder> Folder::Sub(const std::string& name, bool make, std::string* why) const {
    std::string reason;
    if (!PlainName(name)) {
        reason = "is not a folder of its own";
    } else if (make && ::mkdirat(Descriptor(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot be made (" + std::generic_category().message(errno) + ")";
    } else if (UniqueFd fd(::openat(Descriptor(), name.c_str(), kFolderFlags)); fd.Get() < 0) {
        // Saved at once, because WhyNotUsed makes further system calls that may change errno. Its
        // reason comes first, since opening a link with these flags can fail with ENOTDIR and
        // would otherwise be reported as "is not a folder".
        const int error = errno;
        reason = WhyNotUsed(name);  // a link, or not the user's own
        if (reason.empty()) {
            reason = error == ENOTDIR ? "is not a folder"
                                      : "cannot be opened (" + std::generic_category().message(error) + ")";
        }
    } else if (reason = vb::WhyNotOwnOpened(fd.Get()); reason.empty()) {
        // Checked on the folder as opened: only the user's own is used.
        if (make) ::fchmod(fd.Get(), 0700);
        return Folder(std::move(fd), path_ + "/" + name);
    }
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// An empty answer is also given for a name that is not plain, so it does not show that the entry
// exists.
std::string Folder::WhyNotUsed(const std::string& name) const {
    return PlainName(name) ? vb::WhyNotOwnAt(Descriptor(), name) : std::string();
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
    // O_NONBLOCK keeps the open from waiting when the entry is a pipe without a writer. The type
    // is then read from the opened descriptor, so it describes the very file that is returned.
    UniqueFd fd(::openat(Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return UniqueFd();
    return fd;
}

bool Folder::RemoveFile(const std::string& name) const {
    if (!PlainName(name)) return false;
    struct stat st {};
    // An entry that is already missing counts as removed, here and when it vanishes before the
    // unlink.
    if (::fstatat(Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return !S_ISDIR(st.st_mode) && (::unlinkat(Descriptor(), name.c_str(), 0) == 0 || errno == ENOENT);
}

bool Folder::RemoveEmptyFolder(const std::string& name) const {
    return PlainName(name) && (::unlinkat(Descriptor(), name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// --- Job numbers -----------------------------------------------------------------------------

std::string JobFolderName(int number) { return "MusicJob" + std::to_string(number); }

// The caller's `lock` changes only on Taken. On Held, `why` is empty, which is how callers tell a
// busy lock from a refused file.
LockResult TryLock(const Folder& root, const std::string& name, UniqueFd& lock, std::string& why) {
    why = root.WhyNotUsed(name);
    if (!why.empty()) return LockResult::NotUsed;
    UniqueFd fd(::openat(root.Descriptor(), name.c_str(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) {
        why = errno == ELOOP ? "is a link" : "cannot be opened (" + std::generic_category().message(errno) + ")";
        return LockResult::NotUsed;
    }
    // Checked again on the file as opened, which nobody can swap any more.
    why = S_ISREG(st.st_mode) ? vb::WhyNotOwnOpened(fd.Get()) : "is not a regular file";
    if (!why.empty()) return LockResult::NotUsed;
    // The lock belongs to this one opening of the file, so a second try within the same process
    // also finds it held. Any failure of flock counts as Held.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return LockResult::Held;
    lock = std::move(fd);
    return LockResult::Taken;
}

std::string NotUsedText(const Folder& folder, const std::string& name, const std::string& why) {
    return "\"" + folder.Path() + "/" + name + "\" " + why;
}

void TellNotUsed(const std::string& text, const std::string& title) {
    static bool told = false;
    // The flag is set before the box opens, so a call made while it is showing returns at once.
    if (std::exchange(told, true)) return;
    vb::MsgBox(text + ", so it is not used.", vb::vbExclamation, title);
}

namespace {

// Whether the lock file `name` of the job root is free: missing, or not held by anybody. `why`
// gets the reason when it is not the user's own.
bool Free(const Folder& root, const std::string& name, std::string& why) {
    why.clear();
    // Tested first because TryLock would create the missing file. A lock taken below is dropped on
    // return, so the answer holds only for that moment.
    if (!root.Has(name)) return true;
    UniqueFd lock;
    return TryLock(root, name, lock, why) == LockResult::Taken;
}

}  // namespace

std::optional<JobNumberClaim> JobNumberClaim::Take(const Folder& root, std::string* notUsed) {
    for (int n = 0; n <= kLastJobNumber; ++n) {
        UniqueFd lock;
        std::string why;
        // Follows the entry being examined, so that the reason below names the lock file, keep
        // file or folder that was refused. For example, if number 0 is locked by another editor
        // and 1 is kept, both rounds leave `why` empty, the lock on 1 is released at the end of
        // its round, and 2 is claimed.
        std::string entry = LockName(n);
        if (TryLock(root, entry, lock, why) == LockResult::Taken) {
            // A number the manager keeps belongs to a job whose results have not been offered
            // yet; a job folder that is not the user's own is not the user's to make or empty.
            entry = KeepName(n);
            if (Free(root, entry, why)) {
                entry = JobFolderName(n);
                why = root.WhyNotUsed(entry);
                if (why.empty()) return JobNumberClaim(std::move(lock), n);
            }
        }
        if (notUsed && notUsed->empty() && !why.empty()) *notUsed = NotUsedText(root, entry, why);
    }
    return std::nullopt;
}

// Looks at the editor's lock only: a number that is merely kept by the manager is not in use here.
bool JobNumberInUse(const Folder& root, int n, std::string* notUsed) {
    std::string why;
    if (Free(root, LockName(n), why)) return false;
    if (notUsed && !why.empty()) *notUsed = NotUsedText(root, LockName(n), why);
    return true;
}

std::optional<JobNumberHold> JobNumberHold::Take(const Folder& root, int n, std::string* notUsed) {
    if (n < 0 || n > kLastJobNumber) return std::nullopt;
    UniqueFd lock;
    std::string why;
    // The keep file is created when missing, but its presence alone keeps nothing; only the lock
    // on it does.
    const LockResult result = TryLock(root, KeepName(n), lock, why);
    if (result == LockResult::NotUsed && notUsed) *notUsed = NotUsedText(root, KeepName(n), why);
    if (result != LockResult::Taken) return std::nullopt;
    return JobNumberHold(std::move(lock), n);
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
    // At most four digits get here, so the conversion cannot overflow. "MusicJob12" gives 12,
    // while "MusicJob012" and "MusicJob" were turned away above.
    const int n = std::stoi(digits);
    if (n > kLastJobNumber) return std::nullopt;
    return n;
}

// --- Permissions -----------------------------------------------------------------------------

void MakeNewFilesPrivate() {
    // The new mask strips group and other permissions: a file requested as 0666 becomes 0600, a
    // folder requested as 0777 becomes 0700. It applies to all threads and is inherited by
    // programs started later.
    vb::files::UsualMask();  // read before it changes
    ::umask(077);
}

}  // namespace protocol
