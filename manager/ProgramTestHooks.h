// Hooks of test builds only (TONEWRIGHT_TEST_HOOKS), for the tests that run the real programs:
// $TONEWRIGHT_TEST_SLEEP_SCALE shortens every blocking wait, and $TONEWRIGHT_TEST_MSGBOX_LOG names
// a file that receives each platform message box ("title|text" a line) instead of showing it.
// A user's build has none of this.
#pragma once

#ifdef TONEWRIGHT_TEST_HOOKS

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/runtime/MsgBox.h"
#include "platform/shell/Shell.h"

namespace handover {

inline void InstallProgramTestHooks() {
    if (const char* scale = std::getenv("TONEWRIGHT_TEST_SLEEP_SCALE"); scale && *scale) {
        vb::SetSleepScale(std::atof(scale));
    }
    if (const char* log = std::getenv("TONEWRIGHT_TEST_MSGBOX_LOG"); log && *log) {
        const std::string path = log;
        vb::SetMsgBoxHandler([path](const vb::MsgBoxRequest& r) {
            std::ofstream(path, std::ios::app) << r.Title << "|" << r.Prompt << "\n";
            return vb::DefaultButton(r.Buttons);
        });
    }
}

}  // namespace handover

#endif
