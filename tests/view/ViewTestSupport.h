// Shared pieces of the view tests: a window that plays sound and records its end-of-play events,
// and bounded waits that let the event loop run.
#pragma once

#include <vector>

#include "platform/forms/Form.h"
#include "platform/sound/DirectSound.h"
#include "tests/support/EventWaits.h"

namespace viewtest {

using eventwait::RunEvents;
using eventwait::WaitFor;

// A window that owns a player, as the editor does: it records every DXCallback.
class PlayingForm : public vb::Form, public vb::sound::DirectXEvent8 {
public:
    using vb::Form::Form;
    std::vector<int32_t> events;
    void DXCallback(int32_t eventID) override { events.push_back(eventID); }
};

}  // namespace viewtest
