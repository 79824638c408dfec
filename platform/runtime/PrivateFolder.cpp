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

// `what` and why it was refused, as a folder that is not safe or cannot be had.
std::string Refused(const std::string& what, const std::string& why, bool unsafe) {
    return what + (unsafe ? " is not safe: " : " cannot be had: ") + why;
}

}  // namespace

std::filesystem::path RuntimeFolderPath() { return FindRuntimePlace().folder; }

std::filesystem::path OpenedFolder::Name() const { return files::DescriptorPath(Fd.Get()); }

OpenedFolder OpenPrivateFolder(const std::filesystem::path& folder) {
    OpenedFolder opened;
    const fs::path name = folder.filename();
    if (name.empty() || name == "." || name == "..") {
        opened.Refusal = Quoted(folder) + " is not a folder of its own";
        return opened;
    }
    // The way there (made where missing) must be trusted; the folder itself is judged as opened.
    const Reached way = ReachTrusted(folder.has_parent_path() ? folder.parent_path() : fs::path("."),
                                    {.MakeFolders = true, .OnTheWay = true});
    if (!way.Refusal.empty()) {
        opened.Refusal = way.Refusal;
        opened.Unsafe = way.Unsafe;
        return opened;
    }
    fs::path path = way.Path / name;
    const bool made = ::mkdirat(way.Fd.Get(), name.c_str(), 0700) == 0;
    files::UniqueFd fd(::openat(way.Fd.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    int error = errno;
    std::string named = Quoted(path);
    std::string why;
    struct stat st {};
    if (fd.Get() < 0 && (error == ELOOP || error == ENOTDIR) &&
        ::fstatat(way.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        // A link under the name leads to the folder only when the user's own and private already:
        // what it leads to is never changed here.
        Reached end = ReachTrusted(folder);
        if (!end.Refusal.empty()) {
            opened.Refusal = std::move(end.Refusal);
            opened.Unsafe = end.Unsafe;
            return opened;
        }
        named = Quoted(path) + " is a link to " + Quoted(end.Path) + ": " + Quoted(end.Path);
        path = std::move(end.Path);
        fd = files::UniqueFd(::open(files::DescriptorPath(end.Fd.Get()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        error = errno;
        if (fd.Get() >= 0 && ::fstat(fd.Get(), &st) == 0 && (st.st_mode & 077) != 0) why = "is not private to you";
    } else if (fd.Get() >= 0 && ::fstat(fd.Get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 &&
               ::fchmod(fd.Get(), st.st_mode & 07700) != 0) {
        // The user's own folder under the name is closed to everyone else, as opened.
        why = "cannot be closed to other users (" + std::generic_category().message(errno) + ")";
    }
    if (fd.Get() < 0) {
        why = error == ENOTDIR ? "is not a folder"
                               : "cannot be opened (" + std::generic_category().message(error) + ")";
    }
    if (why.empty()) why = WhyNotOwnOpened(fd.Get());
    if (!why.empty()) {
        if (made) ::unlinkat(way.Fd.Get(), name.c_str(), AT_REMOVEDIR);
        opened.Refusal = named + " " + why;
        return opened;
    }
    opened.Fd = std::move(fd);
    opened.Path = path;
    return opened;
}

OpenedFolder OpenRuntimeFolder() {
    const RuntimePlace place = FindRuntimePlace();
    OpenedFolder refused;
    if (place.folder.empty()) {
        refused.Refusal = "there is no home folder";
        return refused;
    }
    if (place.inRuntimeFolder) {
        // The system's runtime folder of the user is never made here, only walked.
        const fs::path run = place.folder.parent_path();
        if (const Reached reached = ReachTrusted(run); !reached.Refusal.empty()) {
            refused.Refusal = Refused("the runtime folder " + run.string(), reached.Refusal, reached.Unsafe);
            refused.Unsafe = reached.Unsafe;
            return refused;
        }
    }
    OpenedFolder opened = OpenPrivateFolder(place.folder);
    if (!opened.Refusal.empty()) {
        opened.Refusal = Refused("the folder " + place.folder.string(), opened.Refusal, opened.Unsafe);
    }
    return opened;
}

}  // namespace vb
