#include "platform/runtime/PrivateFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vb {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Whether the group `gid` holds this user alone: the user's primary group, named after the user,
// with no other member and no other user's primary group. Where every user has such a group, files
// are made writable by the group (umask 002), and that opens them to nobody else.
bool GroupOfTheUserAlone(gid_t gid) {
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* me = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &me) != 0 || !me || me->pw_gid != gid) {
        return false;
    }
    const std::string name = me->pw_name;
    std::vector<char> groupBuffer(65536);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found ||
        name != found->gr_name) {
        return false;
    }
    for (char** member = found->gr_mem; *member; ++member) {
        if (name != *member) return false;
    }
    ::setpwent();
    bool alone = true;
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == gid && other->pw_uid != ::geteuid()) alone = false;
    }
    ::endpwent();
    return alone;
}

// Why the entry `p`, as `st` describes it, may have been put or changed by another user; `end`
// when it is the entry asked about (closed to group and others even when sticky).
std::string WhyNotTrustedEntry(const fs::path& p, const struct stat& st, bool end) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return Quoted(p) + (S_ISLNK(st.st_mode) ? " is a link of another user" : " belongs to another user");
    }
    if (S_ISLNK(st.st_mode)) return {};  // its own bits mean nothing; where it leads is checked
    const bool othersWrite =
        (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !GroupOfTheUserAlone(st.st_gid));
    if (othersWrite && (end || (st.st_mode & S_ISVTX) == 0)) return Quoted(p) + " can be written by other users";
    return {};
}

// Walks `path` from the root folder down, each entry checked as it is (a link never followed
// before it is checked); `strictEnd`: the last entry must be closed to group and others.
std::string WalkTrusted(const fs::path& path, bool strictEnd, int links) {
    if (links > 16) return Quoted(path) + " leads through too many links";
    std::vector<fs::path> parts;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty() && part != ".") parts.push_back(part);
    }
    fs::path current = "/";
    struct stat st {};
    if (::lstat("/", &st) != 0) return Quoted(current) + " cannot be read";
    if (std::string why = WhyNotTrustedEntry(current, st, parts.empty() && strictEnd); !why.empty()) return why;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool end = i + 1 == parts.size() && strictEnd;
        const fs::path next = parts[i] == ".." ? current.parent_path() : current / parts[i];
        if (::lstat(next.c_str(), &st) != 0) return Quoted(next) + " does not exist";
        if (std::string why = WhyNotTrustedEntry(next, st, end); !why.empty()) return why;
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::canonical(next, ec);
            if (ec) return Quoted(next) + " leads nowhere";
            if (std::string why = WalkTrusted(target, end, links + 1); !why.empty()) return why;
            current = target;
        } else {
            current = next;
        }
    }
    return {};
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

}  // namespace

std::string WhyNotTrusted(const std::filesystem::path& path) {
    if (path.empty()) return "no folder is given";
    return WalkTrusted(Absolute(path), true, 0);
}

std::string WhyNotTrustedFile(const std::filesystem::path& path) {
    if (path.empty()) return "no file is given";
    fs::path file = Absolute(path);
    if (!file.has_filename()) file = file.parent_path();
    if (std::string why = WhyNotTrusted(file.parent_path()); !why.empty()) return why;
    if (std::string why = WhyNotTrusted(file); !why.empty()) return why;
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    if (ec) return Quoted(file) + " leads nowhere";
    if (target != file) {
        if (std::string why = WhyNotTrusted(target.parent_path()); !why.empty()) return why;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Quoted(file) + " is not a regular file";
    return {};
}

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Only a real directory of this user is closed; the check below refuses anything else.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
        ::chmod(folder.c_str(), 0700);
    }
    return IsPrivateFolder(folder);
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

// Why the folder open at `fd` may not hold this user's run-time files; empty when it may. The
// user's own folder is closed to group and others first.
std::string Distrust(int fd, const std::string& what, bool close) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return what + " cannot be examined (" + std::generic_category().message(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return what + " is not a folder";
    if (st.st_uid != ::getuid()) return what + " belongs to another user";
    if (close && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0) {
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
    if (place.inRuntimeFolder) {
        // The runtime folder is the user's own by definition: one that is not (or a link) is refused.
        base = files::UniqueFd(OpenFolderAt(AT_FDCWD, parent.c_str(), O_NOFOLLOW));
        const std::string what = "the runtime folder " + parent.string();
        opened.Refusal =
            base.Get() < 0 ? OpenFailure(AT_FDCWD, parent.c_str(), what, errno) : Distrust(base.Get(), what, false);
    } else {
        // A folder in the user's own home, or the tests' own: the way there is the user's.
        std::error_code ec;
        fs::create_directories(parent, ec);
        base = files::UniqueFd(OpenFolderAt(AT_FDCWD, parent.c_str(), 0));
        if (base.Get() < 0) opened.Refusal = OpenFailure(AT_FDCWD, parent.c_str(), "the folder " + parent.string(), errno);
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
