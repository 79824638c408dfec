// The manager's reads and writes of the hand-over section: a key's text, a count, a job's status
// by its window handle, and a save that may land later and goes without when the store refuses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/Names.h"
#include "protocol/WindowStatus.h"

namespace manager {

inline std::string Setting(const std::string& key, const std::string& defaultValue) {
    return vb::GetSetting(protocol::kSettingsApp, protocol::kSection, key, defaultValue);
}

inline std::int32_t ToCount(const std::string& text) {
    try {
        return static_cast<std::int32_t>(std::stol(text));
    } catch (...) {
        return 0;
    }
}

// The job's status as its editor stored it; no value when it is missing or malformed.
inline std::optional<WindowStatusRecord> ReadJobStatus(vb::HWND h) {
    return ParseWindowStatus(Setting(std::to_string(h), "-1"));
}

inline void SaveManagerSetting(const std::string& key, const std::string& value) {
    vb::SaveSettingWhenFree(protocol::kSettingsApp, protocol::kSection, key, value);
}

}  // namespace manager
