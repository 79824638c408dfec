#include "platform/runtime/Trust.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

using files::UniqueFd;

// --- Groups ------------------------------------------------------------------------------------

// Whether the user and group databases can be listed whole: every source of both is the local
// files or systemd's users, which list all they know. A directory service may list only on request,
// so a group could hold users it never lists.
bool DatabasesListable() {
    std::ifstream conf("/etc/nsswitch.conf");
    if (!conf) return true;  // without the file the system reads the local files alone
    std::string line;
    while (std::getline(conf, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string database;
        words >> database;
        if (database != "passwd:" && database != "group:") continue;
        for (std::string source; words >> source;) {
            if (source.starts_with('[')) continue;  // an action, not a source
            if (source != "files" && source != "systemd" && source != "compat") return false;
        }
    }
    return true;
}

// Whether the group `gid` holds this user alone (see the header); read from the whole user and group
// databases.
bool ReadGroupOfTheUserAlone(gid_t gid) {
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
        name != found->gr_name || !DatabasesListable()) {
        return false;
    }
    // Every entry with the number counts, not only the first: an administrator may have added a
    // group of another name that shares it.
    bool alone = true;
    ::setgrent();
    while (const group* each = ::getgrent()) {
        if (each->gr_gid != gid) continue;
        for (char** member = each->gr_mem; *member; ++member) {
            if (name != *member) alone = false;
        }
    }
    ::endgrent();
    ::setpwent();
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == gid && other->pw_uid != ::geteuid()) alone = false;
    }
    ::endpwent();
    return alone;
}

// The same, kept while the user and group files stay as they were: the walks ask it often. The cache
// is never destroyed, so that a walk made while the process ends (after some static objects have
// gone) still finds it: it is the member of a static union, whose destructor leaves its member
// alone, and it lives as long as the process.
bool GroupOfTheUserAlone(gid_t gid) {
    struct Cache {
        std::mutex mutex;
        std::map<gid_t, bool> known;
        std::vector<std::tuple<dev_t, ino_t, off_t, long, long>> seen;
    };
    static union Forever {
        Forever() : cache() {}
        ~Forever() {}
        Cache cache;
    } forever;
    auto& [mutex, known, seen] = forever.cache;
    std::vector<std::tuple<dev_t, ino_t, off_t, long, long>> now;
    for (const char* file : {"/etc/passwd", "/etc/group", "/etc/nsswitch.conf"}) {
        struct stat st {};
        if (::stat(file, &st) == 0) {
            now.emplace_back(st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        } else {
            now.emplace_back();
        }
    }
    std::lock_guard lock(mutex);
    if (now != seen) {
        known.clear();
        seen = now;
    }
    const auto [at, added] = known.try_emplace(gid, false);
    if (added) at->second = ReadGroupOfTheUserAlone(gid);
    return at->second;
}

// --- Access lists ------------------------------------------------------------------------------

// The access list of the entry open at `fd`, as the system keeps it in its extended attribute.
struct AccessList {
    enum class Kind { None, Entries, Unknown } kind = Kind::None;
    struct Entry {
        std::uint16_t tag = 0;
        std::uint16_t perm = 0;
        std::uint32_t id = 0;
    };
    std::vector<Entry> entries;
};

AccessList ReadAccessList(int fd) {
    AccessList list;
    if (fd < 0) {
        list.kind = AccessList::Kind::Unknown;
        return list;
    }
    // Through the descriptor's name, which serves any descriptor (one opened only as a path too).
    const std::string name = files::DescriptorPath(fd);
    std::vector<char> data(256);
    ssize_t size = -1;
    for (int tries = 0; tries < 4; ++tries) {
        size = ::getxattr(name.c_str(), "system.posix_acl_access", data.data(), data.size());
        if (size >= 0 || errno != ERANGE) break;
        const ssize_t needed = ::getxattr(name.c_str(), "system.posix_acl_access", nullptr, 0);
        data.resize(needed > 0 ? static_cast<size_t>(needed) : data.size() * 2);
    }
    if (size < 0) {
        // No list (or none on this file system): the mode bits say everything.
        if (errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP) list.kind = AccessList::Kind::Unknown;
        return list;
    }
    constexpr size_t kHeader = 4, kEntry = 8;
    std::uint32_t version = 0;
    if (static_cast<size_t>(size) < kHeader || (static_cast<size_t>(size) - kHeader) % kEntry != 0) {
        list.kind = AccessList::Kind::Unknown;
        return list;
    }
    std::memcpy(&version, data.data(), 4);
    if (le32toh(version) != 2) {
        list.kind = AccessList::Kind::Unknown;
        return list;
    }
    list.kind = AccessList::Kind::Entries;
    for (size_t at = kHeader; at < static_cast<size_t>(size); at += kEntry) {
        AccessList::Entry e;
        std::memcpy(&e.tag, data.data() + at, 2);
        std::memcpy(&e.perm, data.data() + at + 2, 2);
        std::memcpy(&e.id, data.data() + at + 4, 4);
        list.entries.push_back({le16toh(e.tag), le16toh(e.perm), le32toh(e.id)});
    }
    return list;
}

// Whether anyone but this user (and root) may write the entry `st` describes, open at `fd`.
bool OthersMayWrite(const struct stat& st, int fd) {
    if ((st.st_mode & S_IWOTH) != 0) return true;
    // With an access list the group bits show its mask, which bounds every entry but the owner's and
    // the others': without the bit nobody else may write.
    if ((st.st_mode & S_IWGRP) == 0) return false;
    const AccessList list = ReadAccessList(fd);
    switch (list.kind) {
        case AccessList::Kind::None:
            return !GroupOfTheUserAlone(st.st_gid);
        case AccessList::Kind::Unknown:
            return true;
        case AccessList::Kind::Entries:
            break;
    }
    for (const AccessList::Entry& e : list.entries) {
        if ((e.perm & ACL_WRITE) == 0) continue;
        switch (e.tag) {
            case ACL_USER:
                if (e.id != ::geteuid()) return true;
                break;
            case ACL_GROUP_OBJ:
                if (!GroupOfTheUserAlone(st.st_gid)) return true;
                break;
            case ACL_GROUP:
                if (!GroupOfTheUserAlone(e.id)) return true;
                break;
            case ACL_OTHER:
                return true;
            default:  // the owner's entry and the mask itself
                break;
        }
    }
    return false;
}

// The most links one walk follows, as the system allows.
constexpr int kMostLinks = 40;

// One name of a path still to walk; `fromLink` when it comes from the text of a link, `folder` when
// a "/" follows it in its text ("x/", "x/."): the system then takes it only as a folder.
struct Step {
    std::string name;
    bool fromLink = false;
    bool folder = false;
};

// The names of `text` ("" and "." left out, ".." kept), in front of `rest`. `folder`: what the text
// reaches must be a folder (the text stands for a step that must).
void PutInFront(const std::string& text, bool fromLink, bool folder, std::deque<Step>& rest) {
    std::vector<Step> steps;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        if (std::string name = text.substr(start, end - start); !name.empty() && name != ".") {
            steps.push_back({std::move(name), fromLink, false});
        }
        // A name followed by a slash, even one of nothing or ".", must be a folder.
        if (end < text.size() && !steps.empty()) steps.back().folder = true;
        start = end + 1;
    }
    if (folder && !steps.empty()) steps.back().folder = true;
    rest.insert(rest.begin(), steps.begin(), steps.end());
}

std::string SystemText(int error) { return std::generic_category().message(error); }

// A path made absolute as the system takes it: relative to the working folder, nothing normalised.
fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute;
}

// What a walk must reach: any entry, or a regular file whose own folder is trusted as an end too.
enum class End { Any, File };

// Walks `given` as the system resolves it (see WhyNotTrusted), each entry opened without following
// it and checked as opened before a link's text is walked in its place. A name followed by a "/" in
// its text must be a folder, as the system takes it. For End::File the folder that holds the last
// entry of the path, or of a link's text, must be trusted as an end too, and the end must be a
// regular file. `options`: see ReachTrusted.
Reached Walk(const fs::path& given, End end, ReachOptions options = {}) {
    const bool file = end == End::File;
    Reached reached;
    const fs::path path = Absolute(given);
    std::string via;  // the first link met and where it leads, for a refusal behind it
    const auto refuse = [&](const fs::path& entry, const std::string& why, bool unsafe) {
        reached.Refusal = (via.empty() ? "" : via + ": ") + Quoted(entry) + " " + why;
        reached.Unsafe = unsafe;
        reached.Fd = UniqueFd();
        return std::move(reached);
    };
    std::deque<Step> rest;
    PutInFront(path.string(), false, false, rest);
    UniqueFd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    fs::path where = "/";
    struct stat st {};
    if (at.Get() < 0 || ::fstat(at.Get(), &st) != 0) return refuse(where, "cannot be read", false);
    if (std::string why = WhyNotTrustedEntry(st, at.Get(), Place::OnTheWay); !why.empty()) {
        return refuse(where, why, true);
    }
    int links = 0;
    while (!rest.empty()) {
        const Step step = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (step.name == "..") {
            // Up from the folder reached so far, which the walk has passed (as every folder above it).
            UniqueFd up(::openat(at.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.Get() < 0) return refuse(where, errno == ENOTDIR ? "is not a folder" : "cannot be read", false);
            at = std::move(up);
            where = where.parent_path();
            continue;
        }
        const fs::path next = where / step.name;
        const char* name = step.name.c_str();
        UniqueFd entry(::openat(at.Get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        bool made = false;
        if (entry.Get() < 0 && errno == ENOENT && options.MakeFolders && !step.fromLink) {
            // Made only here, inside a folder the walk trusts, and closed to everyone else from the
            // start: an inherited access list grants nothing beyond the mode's group bits.
            made = ::mkdirat(at.Get(), name, 0700) == 0;
            if (!made && errno != EEXIST) return refuse(next, "cannot be made (" + SystemText(errno) + ")", false);
            entry = UniqueFd(::openat(at.Get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (entry.Get() < 0 || ::fstat(entry.Get(), &st) != 0) {
            if (errno == ENOTDIR) return refuse(where, "is not a folder", false);
            return refuse(next, errno == ENOENT ? "does not exist" : "cannot be read", false);
        }
        if (file && last) {
            // The last entry lies in a folder that must be closed to others, sticky or not.
            struct stat folder {};
            if (::fstat(at.Get(), &folder) != 0) return refuse(where, "cannot be read", false);
            if (std::string why = WhyNotTrustedEntry(folder, at.Get()); !why.empty()) return refuse(where, why, true);
        }
        if (std::string why = WhyNotTrustedEntry(st, entry.Get(), Place::OnTheWay); !why.empty()) {
            if (made) ::unlinkat(at.Get(), name, AT_REMOVEDIR);
            return refuse(next, why, true);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (step.folder && !S_ISDIR(st.st_mode)) return refuse(next, "is not a folder", false);
            at = std::move(entry);
            where = next;
            continue;
        }
        if (++links > kMostLinks) {
            via.clear();
            return refuse(path, "leads through too many links", true);
        }
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t length = ::readlinkat(entry.Get(), "", text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) {
            return refuse(next, "cannot be read", false);
        }
        const std::string target(text.data(), static_cast<std::size_t>(length));
        if (via.empty()) via = Quoted(next) + " is a link to " + Quoted(target);
        PutInFront(target, true, step.folder, rest);
        if (target.starts_with('/')) {
            at = UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            where = "/";
        }
    }
    // The end is trusted as an end: a sticky folder others may write is not the user's alone.
    if (::fstat(at.Get(), &st) != 0) return refuse(where, "cannot be read", false);
    if (std::string why = WhyNotTrustedEntry(st, at.Get(), options.OnTheWay ? Place::OnTheWay : Place::End);
        !why.empty()) {
        return refuse(where, why, true);
    }
    if (file && !S_ISREG(st.st_mode)) {
        via.clear();
        return refuse(path, "is not a regular file", false);
    }
    reached.Fd = std::move(at);
    reached.Path = where;
    return reached;
}

}  // namespace

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string WhyNotTrustedEntry(const struct stat& st, int fd, Place place) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return S_ISLNK(st.st_mode) ? "is a link of another user" : "belongs to another user";
    }
    if (S_ISLNK(st.st_mode)) return {};  // its own bits mean nothing; where it leads is checked
    if (place == Place::OnTheWay && (st.st_mode & S_ISVTX) != 0) return {};
    return OthersMayWrite(st, fd) ? "can be written by other users" : std::string();
}

std::string WhyNotTrustedOpened(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "cannot be examined (" + SystemText(errno) + ")";
    return WhyNotTrustedEntry(st, fd);
}

std::string WhyNotOwnOpened(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "cannot be examined (" + SystemText(errno) + ")";
    if (st.st_uid == 0 && ::geteuid() != 0) return "belongs to root";
    return WhyNotTrustedEntry(st, fd);
}

std::string WhyNotOwnAt(int folder, const std::string& name) {
    const UniqueFd entry(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (entry.Get() < 0 || ::fstat(entry.Get(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return "is a link";
    return WhyNotOwnOpened(entry.Get());
}

std::string WhyNotTrusted(const std::filesystem::path& path) {
    if (path.empty()) return "no folder is given";
    return Walk(path, End::Any).Refusal;
}

std::string WhyNotTrustedFile(const std::filesystem::path& path) {
    if (path.empty()) return "no file is given";
    return Walk(path, End::File).Refusal;
}

Reached ReachTrusted(const std::filesystem::path& path, ReachOptions options) {
    if (!path.empty()) return Walk(path, End::Any, options);
    Reached none;
    none.Refusal = "no folder is given";
    return none;
}

TrustedFile OpenTrustedFile(const std::filesystem::path& path, int flags) {
    const auto refuse = [](std::string why) {
        TrustedFile refused;
        refused.Refusal = std::move(why);
        return refused;
    };
    if (path.empty()) return refuse("no file is given");
    Reached reached = Walk(path, End::File);
    if (!reached.Refusal.empty()) return refuse(std::move(reached.Refusal));
    // Opened again through the descriptor of the entry the walk judged: the same file, whatever its
    // name reaches meanwhile.
    UniqueFd fd = flags == O_PATH ? std::move(reached.Fd)
                                  : UniqueFd(::open(files::DescriptorPath(reached.Fd.Get()).c_str(),
                                                    flags | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return refuse(Quoted(path) + " cannot be opened (" + SystemText(errno) + ")");
    struct stat st {};
    std::string why = ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ? "is not a regular file"
                                                                            : WhyNotTrustedOpened(fd.Get());
    if (!why.empty()) return refuse(Quoted(path) + " " + why);
    TrustedFile opened;
    opened.Fd = std::move(fd);
    return opened;
}

}  // namespace vb
