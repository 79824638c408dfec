#include "platform/runtime/PrivateFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vb {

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

std::filesystem::path RuntimeFolderPath() {
    namespace fs = std::filesystem;
    const auto set = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = set("TONEWRIGHT_WINDOW_REGISTRY")) return dir;
    if (const char* run = set("XDG_RUNTIME_DIR")) return fs::path(run) / "tonewright-windows";
    if (const char* state = set("XDG_STATE_HOME")) return fs::path(state) / "tonewright" / "windows";
    if (const fs::path home = HomeFolder(); !home.empty()) return home / ".local" / "state" / "tonewright" / "windows";
    return {};
}

}  // namespace vb
