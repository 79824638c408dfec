// Access lists for the tests, written as setfacl would write them (the system's extended attribute),
// so that no extra tool is needed: an entry that lets another user write while the mode's bits seem
// to keep him out.
#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace othertest {

// One entry: its tag, its permissions (4 read, 2 write, 1 search) and its user or group.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id = 0xffffffff;
};
inline constexpr std::uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08,
                               kAclMask = 0x10, kAclOther = 0x20;

// Gives `path` the access list `entries` (with `inherited`, the default list that what is made in
// the folder `path` starts with); false when the file system keeps none.
inline bool SetAccessList(const std::filesystem::path& path, const std::vector<AclEntry>& entries,
                          bool inherited = false) {
    std::vector<char> data(4 + 8 * entries.size());
    const std::uint32_t version = 2;
    std::memcpy(data.data(), &version, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(data.data() + 4 + 8 * i, &entries[i].tag, 2);
        std::memcpy(data.data() + 6 + 8 * i, &entries[i].perm, 2);
        std::memcpy(data.data() + 8 + 8 * i, &entries[i].id, 4);
    }
    const char* name = inherited ? "system.posix_acl_default" : "system.posix_acl_access";
    return ::setxattr(path.c_str(), name, data.data(), data.size(), 0) == 0;
}

// The list that lets user `uid` read and write besides the owner, everyone else only read.
inline std::vector<AclEntry> WritableBy(std::uint32_t uid) {
    return {{kAclUserObj, 7}, {kAclUser, 7, uid}, {kAclGroupObj, 5}, {kAclMask, 7}, {kAclOther, 5}};
}

}  // namespace othertest
