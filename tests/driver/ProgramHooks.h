// The test hooks of the programs as the tests' own drivers run them: $TONEWRIGHT_TEST_SLEEP_SCALE
// shortens every blocking wait, $TONEWRIGHT_TEST_SLEEP_LOG names a file that receives the
// milliseconds asked of each blocking wait (one a line), and $TONEWRIGHT_TEST_MSGBOX_LOG names a
// file that receives each platform message box ("title|text" a line) instead of showing it, and
// $TONEWRIGHT_TEST_SETTINGS_WAITS ("BUSY RETRY", in milliseconds) sets the settings store's waits.
// The user's programs have none of this.
#pragma once

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/runtime/MsgBox.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"

namespace testdriver {

// The text of a command file, or nothing while there is none; the file is removed once read.
inline std::optional<std::string> TakeCommand(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::string text = f.readAll().trimmed().toStdString();
    f.close();
    QFile::remove(path);
    return text;
}

// Installed for the lifetime of the object (the driver's whole run).
class ProgramHooks {
public:
    ProgramHooks() {
        if (const char* scale = std::getenv("TONEWRIGHT_TEST_SLEEP_SCALE"); scale && *scale) {
            vb::SetSleepScale(std::atof(scale));
        }
        if (const char* waits = std::getenv("TONEWRIGHT_TEST_SETTINGS_WAITS"); waits && *waits) {
            long busy = 0, retry = 0;
            std::istringstream(waits) >> busy >> retry;
            vb::SetSettingsWaits({std::chrono::milliseconds(busy), std::chrono::milliseconds(retry)});
        }
        if (const char* log = std::getenv("TONEWRIGHT_TEST_SLEEP_LOG"); log && *log) {
            const std::string path = log;
            previousSleepRecorder_ = vb::SetSleepRecorder(
                [path](const vb::SleepRequest& r) { std::ofstream(path, std::ios::app) << r.Ms << "\n"; });
        }
        if (const char* log = std::getenv("TONEWRIGHT_TEST_MSGBOX_LOG"); log && *log) {
            const std::string path = log;
            boxes_.emplace([path](const vb::MsgBoxRequest& r) {
                std::ofstream(path, std::ios::app) << r.Title << "|" << r.Prompt << "\n";
                return vb::DefaultButton(r.Buttons);
            });
        }
    }
    ~ProgramHooks() { vb::SetSleepRecorder(std::move(previousSleepRecorder_)); }
    ProgramHooks(const ProgramHooks&) = delete;
    ProgramHooks& operator=(const ProgramHooks&) = delete;

private:
    std::optional<vb::MsgBoxCapture> boxes_;
    vb::SleepRecorder previousSleepRecorder_;
};

}  // namespace testdriver
