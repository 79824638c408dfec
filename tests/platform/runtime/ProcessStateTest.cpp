// The guards through which tests change process-wide state leave it as they found it: a variable
// that had no value has none again, one that had a value gets it back, however often the guard
// changed it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/ProcessState.h"

namespace {

using testsupport::Environment;

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ProcessState, TheEnvironmentGuardLeavesEveryVariableAsItFoundIt) {
    constexpr const char* kUnset = "TONEWRIGHT_GUARD_TEST_UNSET";
    constexpr const char* kSet = "TONEWRIGHT_GUARD_TEST_SET";
    using V = std::optional<std::string>;
    struct Case {
        V before;
        V first, second;  // the guard's two changes of the variable
    };
    const Case cases[] = {
        {V{}, "during", V{}},   {V{}, "during", "again"}, {V{}, "", V{}},
        {"before", V{}, V{}},   {"before", "during", V{}}, {"before", V{}, "again"},
    };
    for (const Case& c : cases) {
        const char* name = c.before ? kSet : kUnset;
        Environment outside(name, c.before);
        {
            Environment guard;
            guard.Set(name, c.first);
            ASSERT_EQ(Variable(name), c.first);
            guard.Set(name, c.second);
            ASSERT_EQ(Variable(name), c.second);
        }
        EXPECT_EQ(Variable(name), c.before) << name << " " << c.first.value_or("(unset)") << " "
                                            << c.second.value_or("(unset)");
    }
    EXPECT_EQ(Variable(kUnset), std::nullopt);
    EXPECT_EQ(Variable(kSet), std::nullopt);
}

}  // namespace
