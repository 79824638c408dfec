#include "platform/runtime/PrivateFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/runtime/Trust.h"

namespace vb {

namespace fs = std::filesystem;

bool MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Only a real directory of this user is closed, as opened: a link under the name is refused.
    const files::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.Get(), st.st_mode & 07700) != 0) return false;
    return WhyNotTrustedOpened(fd.Get()).empty();
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A login without HOME (a service, a cleared environment): the user's own entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

namespace {

// Where the run-time folder lies; `inRuntimeFolder` when in $XDG_RUNTIME_DIR.
struct RuntimePlace {
    fs::path folder;
    bool inRuntimeFolder = false;
};

RuntimePlace FindRuntimePlace() {
    const auto set = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = set("TONEWRIGHT_WINDOW_REGISTRY")) return {dir};
    if (const char* run = set("XDG_RUNTIME_DIR")) return {fs::path(run) / "tonewright-windows", true};
    if (const char* state = set("XDG_STATE_HOME")) return {fs::path(state) / "tonewright" / "windows"};
    if (const fs::path home = HomeFolder(); !home.empty()) return {home / ".local" / "state" / "tonewright" / "windows"};
    return {};
}

int OpenFolderAt(int at, const char* name, int flags) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
}

// Why the folder open at `fd` may not hold this user's run-time files; empty when it may: it must be
// a folder that nobody but the user (or root) can have changed. The user's own folder is then closed
// to group and others, when `close`.
std::string Distrust(int fd, const std::string& what, bool close) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return what + " cannot be examined (" + std::generic_category().message(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return what + " is not a folder";
    if (std::string why = WhyNotTrustedEntry(st, fd); !why.empty()) return what + " " + why;
    if (close && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0) {
        return what + " cannot be closed to other users (" + std::generic_category().message(errno) + ")";
    }
    return {};
}

// Why `name` in the folder `at` could not be opened as a folder, after the open failed with `error`.
std::string OpenFailure(int at, const char* name, const std::string& what, int error) {
    struct stat st {};
    if (error == ELOOP || (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))) {
        return what + " is a link";
    }
    if (error == ENOTDIR) return what + " is not a folder";
    return what + " cannot be opened (" + std::generic_category().message(error) + ")";
}

}  // namespace

std::filesystem::path RuntimeFolderPath() { return FindRuntimePlace().folder; }

std::filesystem::path OpenedFolder::Name() const { return files::DescriptorPath(Fd.Get()); }

OpenedFolder OpenRuntimeFolder() {
    OpenedFolder opened;
    const RuntimePlace place = FindRuntimePlace();
    if (place.folder.empty()) {
        opened.Refusal = "there is no home folder";
        return opened;
    }
    const fs::path parent = place.folder.has_parent_path() ? place.folder.parent_path() : fs::path(".");
    const std::string name = place.folder.filename().string();
    files::UniqueFd base;
    std::string where;
    if (place.inRuntimeFolder) {
        // The runtime folder is the user's own by definition: one that is not (or a link) is refused.
        base = files::UniqueFd(OpenFolderAt(AT_FDCWD, parent.c_str(), O_NOFOLLOW));
        where = "the runtime folder " + parent.string();
    } else {
        // A folder in the user's own home, or the tests' own.
        std::error_code ec;
        fs::create_directories(parent, ec);
        base = files::UniqueFd(OpenFolderAt(AT_FDCWD, parent.c_str(), 0));
        where = "the folder " + parent.string();
    }
    // The folder that holds it, and the way there, must be such that nobody else can change them.
    opened.Refusal = base.Get() < 0 ? OpenFailure(AT_FDCWD, parent.c_str(), where, errno) : Distrust(base.Get(), where, false);
    if (opened.Refusal.empty()) {
        if (const std::string why = WhyNotTrusted(parent); !why.empty()) opened.Refusal = where + " is not safe: " + why;
    }
    if (!opened.Refusal.empty()) return opened;
    const std::string what = "the folder " + place.folder.string();
    if (name.empty() || name == "." || name == "..") {
        opened.Refusal = what + " is not a folder of its own";
        return opened;
    }
    if (::mkdirat(base.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        opened.Refusal = what + " cannot be made (" + std::generic_category().message(errno) + ")";
        return opened;
    }
    files::UniqueFd folder(OpenFolderAt(base.Get(), name.c_str(), O_NOFOLLOW));
    opened.Refusal =
        folder.Get() < 0 ? OpenFailure(base.Get(), name.c_str(), what, errno) : Distrust(folder.Get(), what, true);
    if (opened.Refusal.empty()) opened.Fd = std::move(folder);
    return opened;
}

}  // namespace vb
