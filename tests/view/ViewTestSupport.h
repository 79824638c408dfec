// Shared pieces of the view tests: a window that plays sound and records its end-of-play events,
// and bounded waits that let the event loop run.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/sound/DirectSound.h"

namespace viewtest {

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

inline void RunEvents(int ms) {
    WaitFor([] { return false; }, ms);
}

// A window that owns a player, as the editor does: it records every DXCallback.
class PlayingForm : public vb::Form, public vb::sound::DirectXEvent8 {
public:
    using vb::Form::Form;
    std::vector<int32_t> events;
    void DXCallback(int32_t eventID) override { events.push_back(eventID); }
};

}  // namespace viewtest
