// Bounded waits of the GUI and sound tests that let the event loop run meanwhile.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>

namespace eventwait {

// Lets events run until `done` or a bound of a few seconds (normally a few tens of ms).
inline bool WaitFor(const std::function<bool()>& done, int boundMs = 4000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets events run for `ms` milliseconds.
inline void RunEvents(int ms) {
    WaitFor([] { return false; }, ms);
}

}  // namespace eventwait
