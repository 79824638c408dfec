// The shortcut-key table in memory, its loading, and the reading of its cells.
#include "dialogs/ShortKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <charconv>
#include <filesystem>

#include "audio/ArrayFile.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/VbError.h"
#include "platform/shell/Shell.h"

namespace dialogs {

// Keeps one table for the whole program, created empty on first use and handed out by reference so
// that LoadShortKeyTable can replace it. A key press goes through ShortcutEntry and FindShortKey
// to become a column number, with 0 for no match. The cells are text, so CellNumber reads them as
// numbers for the search, while KeyName and ModifierPrefix turn a code and a mask into words for
// display.
std::shared_ptr<clsString>& ShortKeys() {
    static std::shared_ptr<clsString> table = std::make_shared<clsString>();
    return table;
}

bool LoadShortKeyTable(const std::string& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the check below instead of being passed over silently.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
    // The array-file reader parses whatever it is given: only a table that nobody but the user or
    // the system can have put or changed is read, through the descriptor it was checked by.
    const vb::TrustedFile checked = vb::OpenTrustedFile(file);
    if (!checked.Refusal.empty()) {
        vb::MsgBox("The shortcut-key table \"" + file + "\" is not used: " + checked.Refusal + ".", vb::vbExclamation,
                   vb::App::Title());
        return false;
    }
    const int16_t fid = vb::files::FreeFile();
    try {
        vb::files::Open(fid, vb::files::DescriptorPath(checked.Fd.Get()), vb::files::Access::Read);
    } catch (const vb::VbError&) {
        return false;
    }
    const vb::files::FileNumber open(fid);
    const Variant loaded = audio::LoadArr(fid);
    if (!loaded.IsObject() || !loaded.Object()) return false;
    auto table = std::dynamic_pointer_cast<clsString>(loaded.Object());
    if (!table || table->size1 != 5) return false;
    // The table is replaced as the last step, so the failure returns above leave the old one in
    // use.
    ShortKeys() = std::move(table);
    return true;
}

int FindShortKey(int keyCode, int shift) {
    const auto& table = ShortKeys();
    if (!table || table->size1 < 4) return 0;
    const int entries = std::min<std::int32_t>(table->size2, INT16_MAX);
    for (int i = 1; i <= entries; ++i) {
        // A blank cell reads as 0. When two columns hold the same key and mask, the lower column
        // wins.
        if (CellNumber(table->Real(4, i)) == keyCode && CellNumber(table->Real(3, i)) == shift) return i;
    }
    return 0;
}

int ShortcutEntry(int keyCode, int shift, int active) {
    constexpr int kCtrl = 2;
    constexpr int kF10 = 121;
    // While the keys are off, code 121 with shift 2 still goes on to the search, but 121 with
    // shift 3 gives 0.
    if (active == 0 && !(keyCode == kF10 && shift == kCtrl)) return 0;
    return FindShortKey(keyCode, shift);
}

// Swaps 0 and -1. The argument must be one of these: 1 would become -2, which still counts as on.
std::int16_t SwitchedShortKeys(std::int16_t active) { return static_cast<std::int16_t>(~active); }

const char* ShortKeysSwitchCaption(std::int16_t active) { return active == 0 ? "   Activate" : "   Inactivate"; }

double CellNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        // digits() stands first so that it runs even when whole digits were found; the other order
        // would stop "3.25" at the point.
        any = digits() || any;
    }
    if (!any) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent counts only when it has digits: "12e" is read as 12, "1.5e2" as 150.
        if (digits()) end = i;
    }
    const char* first = text.data() + start;
    // from_chars does not accept a leading plus. On overflow it leaves value at 0.
    if (*first == '+') ++first;
    double value = 0;
    std::from_chars(first, text.data() + end, value);
    return value;
}

// The tests work down from the top: 96 to 105 give "0" to "9", 112 gives "F1", and the third test
// is left with 41 to 90, taken as characters, so 65 is "A".
std::string KeyName(int code) {
    if (code > 90 && code < 106) return std::to_string(code - 96);
    if (code >= 106) return "F" + std::to_string(code - 111);
    if (code >= 41) return std::string(1, static_cast<char>(code));
    switch (code) {
        case 32: return "Space Bar";
        case 33: return "Page Up";
        case 34: return "Page Down";
        case 37: return "Arrow Left";
        case 38: return "Arrow Up";
        case 39: return "Arrow Right";
        case 40: return "Arrow Down";
        default: return "";
    }
}

std::string ModifierPrefix(const std::string& mask) {
    if (mask == "1") return "Shift  +  ";
    if (mask == "2") return "Ctrl  +  ";
    if (mask == "3") return "Ctrl + Shift  +  ";
    if (mask == "4") return "Alt  +  ";
    if (mask == "5") return "Alt + Shift  +  ";
    return "";
}

}  // namespace dialogs
