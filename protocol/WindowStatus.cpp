/*
 * Turns the status record into one line of text joined by backslashes and back again. Both ways of
 * storing write the same text under the same key, so a later status replaces the earlier one.
 * Parsing gives a whole record or none, never a half-filled one.
 */
#include "protocol/WindowStatus.h"

#include <charconv>
#include <vector>

#include "platform/settings/Settings.h"
#include "protocol/Names.h"

namespace {

// from_chars stops at the first character it cannot use, so the end is checked too: "12x" yields
// 12 but is refused because ptr stops at the x. 2147483648 is refused through ec.
std::optional<std::int32_t> ToInt32(const std::string& field) {
    std::int32_t value = 0;
    const char* first = field.data();
    const char* last = first + field.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || field.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string WindowStatusRecord::Text() const {
    return std::to_string(Handle) + "\\" + std::to_string(Left) + "\\" + std::to_string(Top) + "\\" + State +
           "\\" + Kind + "\\" + std::to_string(Done) + "\\" + std::to_string(Progress) + "\\" + JobFolder;
}

void WindowStatusRecord::Store() const {
    vb::SaveSetting(protocol::kSettingsApp, protocol::kSection, std::to_string(Handle), Text());
}

void WindowStatusRecord::StoreWhenFree() const {
    vb::SaveSettingWhenFree(protocol::kSettingsApp, protocol::kSection, std::to_string(Handle), Text());
}

std::optional<WindowStatusRecord> ParseWindowStatus(const std::string& text) {
    if (text.size() > 32767) return std::nullopt;
    std::vector<std::string> fields;
    size_t start = 0;
    // Seven cuts leave an eighth field whole, so JobFolder may contain backslashes:
    // "5\0\0\Run\M\0\0\C:\Jobs" gives "C:\Jobs". A backslash inside State or Kind would shift the
    // fields after it.
    for (int i = 0; i < 7; ++i) {
        const auto cut = text.find('\\', start);
        if (cut == std::string::npos) return std::nullopt;
        fields.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    fields.push_back(text.substr(start));  // the last field takes the rest
    const auto handle = ToInt32(fields[0]), left = ToInt32(fields[1]), top = ToInt32(fields[2]);
    const auto done = ToInt32(fields[5]), progress = ToInt32(fields[6]);
    if (!handle || !left || !top || !done || !progress) return std::nullopt;
    WindowStatusRecord r;
    r.Handle = *handle;
    r.Left = *left;
    r.Top = *top;
    r.State = fields[3];
    r.Kind = fields[4];
    r.Done = *done;
    r.Progress = *progress;
    r.JobFolder = fields[7];
    return r;
}
