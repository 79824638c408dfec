// The trust rule as a process ends: a walk made by a handler of the process's end, after the static
// objects made since the handler was registered have gone, still finds what the rule keeps (its
// cache of the groups that hold the user alone). Seen in the test program started again as a child.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Trust.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "TONEWRIGHT_TRUST_AT_EXIT";

// A test program started with the variable set judges the folder it names, then ends. Its handler of
// the process's end, registered before the rule's first use, judges it again: 0 when both find it
// trusted. The handler ends the process itself, so that nothing runs after it.
[[maybe_unused]] const bool kAtExit = [] {
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) return false;
    std::atexit([] { ::_exit(vb::WhyNotTrusted(std::getenv(kFolderVariable)).empty() ? 0 : 3); });
    std::exit(vb::WhyNotTrusted(folder).empty() ? 0 : 4);
}();

TEST(TrustAtExit, AWalkAtTheProcessesEndStillFindsTheGroupCache) {
    const fs::path shared = fs::temp_directory_path() / ("tonewright-trust-at-exit-" + std::to_string(::getpid()));
    fs::remove_all(shared);
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec);  // writable by the user's own group
    if (!vb::WhyNotTrusted(shared).empty()) {
        fs::remove_all(shared);
        GTEST_SKIP() << "the user's group is not the user's alone here";
    }
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) variables.emplace_back(*v);
    variables.push_back(std::string(kFolderVariable) + "=" + shared.string());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char name[] = "trust_at_exit";
    char* argv[] = {name, nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(121);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::remove_all(shared);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // 3: the walk at the end did not find it trusted; 1: a sanitizer's report
}

}  // namespace
