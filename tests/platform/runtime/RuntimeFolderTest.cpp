// Where the programs keep their run-time files: the test override, the user's runtime folder, else
// a folder in the user's own home; never a fixed name in the temporary folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/PrivateFolder.h"

namespace {

// Sets or removes environment variables for its lifetime, restoring them after.
class Environment {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(RuntimeFolder, TakenFromTheUsersOwnPlacesInOrder) {
    using V = std::optional<std::string>;
    struct Case {
        V registry, runtime, state, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/t/reg", "/run/user/7", "/s", "/h", "/t/reg"},
        {V{}, "/run/user/7", "/s", "/h", "/run/user/7/tonewright-windows"},
        {V{}, V{}, "/s", "/h", "/s/tonewright/windows"},
        {V{}, V{}, V{}, "/h", "/h/.local/state/tonewright/windows"},
        {V{}, "", "", "/h", "/h/.local/state/tonewright/windows"},  // empty counts as unset
        // No HOME: the home of the system's user database, never the current folder.
        {V{}, V{}, V{}, V{}, std::string(::getpwuid(::geteuid())->pw_dir) + "/.local/state/tonewright/windows"},
    };
    for (const Case& c : cases) {
        Environment env;
        env.Set("TONEWRIGHT_WINDOW_REGISTRY", c.registry);
        env.Set("XDG_RUNTIME_DIR", c.runtime);
        env.Set("XDG_STATE_HOME", c.state);
        env.Set("HOME", c.home);
        EXPECT_EQ(vb::RuntimeFolderPath().string(), c.expected);
    }
}

}  // namespace
