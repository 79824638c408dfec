// Stand-in windows of this process for the program tests: a window target that ignores every
// request (tests override the ones they watch), the manager's window as the editor looks for it
// (which hands jobs over as the manager does), and an editor window as the manager sees it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/HandOver.h"
#include "protocol/Opening.h"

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
    // The openings it marks, for as long as it lives.
    std::list<protocol::OpeningMark> openings;
    ManagerWindow() = default;
    ManagerWindow(const ManagerWindow&) = delete;
    ManagerWindow& operator=(const ManagerWindow&) = delete;
    ~ManagerWindow() override {
        openings.clear();
        vb::UnregisterWindow(h);
    }
    // Hands a job over as the manager does: marks the opening of the job that `text` names, then
    // stores the hand-over text.
    void HandOver(const std::string& text) {
        if (const auto job = protocol::SplitHandOver(text)) openings.emplace_back(h, job->Name);
        vb::SaveSetting("Talmor", "HLManagerKx", "JobName", text);
    }
};

// An editor window of this process: registered under a title, stores a status (none when `state`
// is empty), records the messages it gets.
struct StandInEditor : IgnoringWindowTarget {
    vb::HWND h = 0;
    std::vector<std::string> log;
    StandInEditor(const std::string& title, const std::string& state) {
        h = vb::RegisterWindow(this, title, true);
        if (!state.empty()) {
            vb::SaveSetting("Talmor", "HLManagerKx", std::to_string(h),
                            std::to_string(h) + "\\0\\0\\" + state + "\\0\\0\\0\\MusicJob0");
        }
    }
    ~StandInEditor() override {
        if (h) vb::UnregisterWindow(h);
    }
    StandInEditor(const StandInEditor&) = delete;
    StandInEditor& operator=(const StandInEditor&) = delete;
    void Gone() { vb::UnregisterWindow(h); }
    void OnCloseRequest() override { log.push_back("close"); }
    void OnShowRequest(bool show) override { log.push_back(show ? "show" : "hide"); }
    void OnPositionRequest(vb::HWND, std::uint32_t) override { log.push_back("front"); }
};

}  // namespace jobtest
