/*
 * Writes a file by building a temporary beside the target and renaming it into place. A
 * Replacement opens the target's folder once and does the check, the creation, the rename and any
 * removal relative to that descriptor, so all of them act on the same folder even if its path
 * changes meanwhile. Data goes in through Descriptor(), then Commit publishes it; each way out,
 * successful or not, ends in Drop, which releases whatever is still held.
 */
#include "platform/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <utility>

#include "platform/files/FileRuntime.h"
#include "platform/runtime/VbError.h"

namespace vb::files {

namespace {

// The umask in force, read without changing it (a change, even for a moment, would give files
// that other threads make meanwhile the wrong permissions).
mode_t CurrentMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The value is octal text behind a tab, which stoul skips: "0022" becomes 022.
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    // Without that line the mask can be read only by setting one. 077 errs on the private side: a
    // file another thread makes in between gets too few permissions, not too many.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The folder part of a path ("." when there is none) and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    // "a/b.wav" gives "a" and "b.wav", "/b.wav" gives "/" and "b.wav"; "a/" gives an empty name,
    // which EntryRefusal reports as a folder.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Why the entry `name` of the open folder may not be written; empty when it may.
std::string EntryRefusal(int folder, const std::string& name, const std::string& input) {
    if (name.empty() || name == "." || name == "..") return "it is a folder.";
    struct stat st {};
    // Not following links makes the entry itself visible; otherwise the S_ISLNK test below could
    // not succeed.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};  // a new file
    if (S_ISDIR(st.st_mode)) return "it is a folder.";
    if (S_ISLNK(st.st_mode)) return "it is a link.";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file.";
    struct stat in {};
    // Here links are followed, and device and inode are compared instead of names, so a second
    // hard link to the input is recognised too.
    if (!input.empty() && ::stat(NativePath(input).c_str(), &in) == 0 && in.st_dev == st.st_dev &&
        in.st_ino == st.st_ino) {
        return "it is the file being read.";
    }
    return {};
}

std::string RefusalText(const std::string& target, const std::string& reason) {
    return "Cannot write " + target + ": " + reason;
}

// A name for the temporary: hidden, beside the target, unlikely to be taken.
std::string TemporaryName(const std::string& name) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string t(1, '.');
    // At most 200 bytes of the name are kept; with two dots and eight letters that makes 210,
    // within the usual limit of 255 for a name.
    t.append(name, 0, 200).push_back('.');
    for (int i = 0; i < 8; ++i) t += kLetters[random() % (sizeof kLetters - 1)];
    return t;
}

}  // namespace

mode_t UsualMask() {
    static const mode_t mask = CurrentMask();
    return mask;
}

std::string TargetRefusal(const std::string& target, const std::string& input) {
    const auto [folderPath, name] = SplitPath(NativePath(target));
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return {};  // the writer reports a folder it cannot open
    const std::string reason = EntryRefusal(folder, name, input);
    ::close(folder);
    return reason.empty() ? std::string() : RefusalText(target, reason);
}

Replacement::Replacement(const std::string& target, Permissions permissions, const std::string& input)
    : permissions_(permissions) {
    const auto [folderPath, name] = SplitPath(NativePath(target));
    name_ = name;
    folder_ = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) Raise(errno == ENOENT || errno == ENOTDIR ? PathNotFound : RuntimeErrorFor(errno, PathNotFound));
    if (const std::string reason = EntryRefusal(folder_, name_, input); !reason.empty()) {
        // A destructor does not run for a constructor that throws, so the folder is closed by
        // hand.
        Drop();
        Raise(PathFileAccessError, RefusalText(target, reason));
    }
    // O_EXCL makes a taken name fail with EEXIST, and another is drawn, up to 101 in all; other
    // errors end the loop at once.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(name_);
        fd_ = ::openat(folder_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int err = errno;
            // The name was not created here and may be someone else's file, so it is forgotten
            // before Drop could unlink it.
            temporary_.clear();
            Drop();
            Raise(RuntimeErrorFor(err, PathFileAccessError));
        }
    }
}

Replacement::Replacement(Replacement&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      permissions_(other.permissions_) {}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        Drop();
        folder_ = std::exchange(other.folder_, -1);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
        temporary_ = std::move(other.temporary_);
        permissions_ = other.permissions_;
    }
    return *this;
}

Replacement::~Replacement() { Drop(); }

// The unlink needs the folder still open, so that is closed last. An empty temporary_ means there
// is nothing to remove, and a second call does nothing.
void Replacement::Drop() noexcept {
    if (fd_ >= 0) ::close(fd_);
    if (folder_ >= 0 && !temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0) ::close(folder_);
    fd_ = folder_ = -1;
    temporary_.clear();
}

// Data still in a caller's stream buffer is not covered by fsync and must be flushed first. The
// descriptor is closed afterwards, so a second Commit raises BadFileNameOrNumber.
void Replacement::Commit() {
    if (fd_ < 0) Raise(BadFileNameOrNumber);
    const mode_t mask = permissions_ == Permissions::Usual ? UsualMask() : CurrentMask();
    // Contents and permissions are settled before the rename makes them visible under the target's
    // name; a mask of 022 gives 0644.
    if (::fsync(fd_) != 0 || ::fchmod(fd_, 0666 & ~mask) != 0 ||
        ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        const int err = errno;
        Drop();
        Raise(RuntimeErrorFor(err, PathFileAccessError));
    }
    temporary_.clear();  // it has the target's name now
    Drop();
}

}  // namespace vb::files
