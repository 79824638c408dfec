#include "platform/runtime/Trust.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

using files::UniqueFd;

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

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

// Walks `path` from the root folder down, each entry checked as it is (a link never followed
// before it is checked); `strictEnd`: the last entry must be closed to others even when sticky.
std::string WalkTrusted(const fs::path& path, bool strictEnd, int links) {
    if (links > 16) return Quoted(path) + " leads through too many links";
    std::vector<fs::path> parts;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty() && part != ".") parts.push_back(part);
    }
    fs::path current = "/";
    for (std::size_t i = 0; i <= parts.size(); ++i) {
        const bool last = i == parts.size();
        const fs::path next = i == 0 ? current : parts[i - 1] == ".." ? current.parent_path() : current / parts[i - 1];
        const UniqueFd entry(::open(next.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (entry.Get() < 0 || ::fstat(entry.Get(), &st) != 0) {
            return Quoted(next) + (errno == ENOENT || errno == ENOTDIR ? " does not exist" : " cannot be read");
        }
        if (std::string why = WhyNotTrustedEntry(st, entry.Get(), !(last && strictEnd)); !why.empty()) {
            return Quoted(next) + " " + why;
        }
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::canonical(next, ec);
            if (ec) return Quoted(next) + " leads nowhere";
            if (std::string why = WalkTrusted(target, last && strictEnd, links + 1); !why.empty()) return why;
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

std::string WhyNotTrustedEntry(const struct stat& st, int fd, bool onTheWay) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return S_ISLNK(st.st_mode) ? "is a link of another user" : "belongs to another user";
    }
    if (S_ISLNK(st.st_mode)) return {};  // its own bits mean nothing; where it leads is checked
    if (onTheWay && (st.st_mode & S_ISVTX) != 0) return {};
    return OthersMayWrite(st, fd) ? "can be written by other users" : std::string();
}

std::string WhyNotTrustedOpened(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "cannot be examined (" + std::generic_category().message(errno) + ")";
    return WhyNotTrustedEntry(st, fd);
}

std::string WhyNotTrustedAt(int folder, const std::string& name) {
    const UniqueFd entry(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (entry.Get() < 0 || ::fstat(entry.Get(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return "is a link";
    return WhyNotTrustedEntry(st, entry.Get());
}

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
    // A file reached through a link lies in another folder, which must be closed to others too.
    if (target != file) {
        if (std::string why = WhyNotTrusted(target.parent_path()); !why.empty()) return why;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Quoted(file) + " is not a regular file";
    return {};
}

}  // namespace vb
