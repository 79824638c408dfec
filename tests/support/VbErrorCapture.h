// The number of the run-time error a call raises, or 0 when it raises none.
#pragma once

#include <functional>

#include "platform/runtime/VbError.h"

inline int VbErrorNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.Number;
    }
    return 0;
}
