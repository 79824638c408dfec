// A table of calls and the run-time error each must raise (0: none), checked case by case.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "tests/support/VbErrorCapture.h"

struct ErrorCase {
    const char* what;
    std::function<void()> call;
    int error;
};

inline void ExpectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VbErrorNumber(c.call), c.error);
    }
}
