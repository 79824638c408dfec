// Stand-in windows of this process for the program tests: a window target that ignores every
// request (tests override the ones they watch), and the manager's window as the editor looks for it.
#pragma once

#include <cstdint>

#include "platform/windows/WindowRegistry.h"

namespace jobtest {

struct IgnoringWindowTarget : vb::WindowTarget {
    void OnCloseRequest() override {}
    void OnShowRequest(bool) override {}
    void OnPositionRequest(vb::HWND, std::uint32_t) override {}
    void OnMinimiseRequest() override {}
    void OnCaptionDrag() override {}
    void OnRegion(const vb::Region*) override {}
};

// Registered, hidden, under the manager's caption for as long as it lives.
struct ManagerWindow : IgnoringWindowTarget {
    vb::HWND h = vb::RegisterWindow(this, "Talmor Tonewright Demo", false);
    ManagerWindow() = default;
    ManagerWindow(const ManagerWindow&) = delete;
    ManagerWindow& operator=(const ManagerWindow&) = delete;
    ~ManagerWindow() override { vb::UnregisterWindow(h); }
};

}  // namespace jobtest
