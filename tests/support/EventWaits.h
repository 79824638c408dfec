// Bounded waits of the GUI and sound tests that let the event loop run meanwhile.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace eventwait {

// The bound of every wait: generous, as a machine busy with other work can be slow; a wait that
// succeeds ends as soon as its condition holds.
inline constexpr int kGenerousWaitMs = 90000;

// Lets events run until `done` holds or the bound passes; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int boundMs = kGenerousWaitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets every event posted so far, from any thread, run: a marker posted now runs after them. A
// check that something did not happen follows this instead of a pause of some milliseconds.
inline bool RunPostedEvents() {
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return WaitFor([reached] { return *reached; });
}

}  // namespace eventwait
