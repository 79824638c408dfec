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
#include "tests/support/ProcessState.h"

namespace {

using testsupport::Environment;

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
