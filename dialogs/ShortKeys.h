// The program's shortcut-key table in memory (ShortKeys) and how its cells read: a text matrix of
// five rows (category, function, modifier mask, key code, description), one column per entry, as
// loaded from the table file in the program folder. The viewer FrmWizard lists it; the programs'
// key handlers search it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "matrix/scalar/clsString.h"

namespace dialogs {

// The table of this program, empty (no columns) until a table is loaded.
std::shared_ptr<clsString>& ShortKeys();

// Loads a table file into ShortKeys. A missing file leaves ShortKeys as it was (false); a file that
// holds no five-row text matrix leaves it as it was too (false), so every key but the keypad does
// nothing. So does a file that another user may have put or changed (see vb::OpenTrustedFile),
// after the user is told why it is not used; the table read is the file as it was checked.
bool LoadShortKeyTable(const std::string& file);

// The first entry (column) of ShortKeys whose key code (row 4) and modifier mask (row 3) are the
// ones given, 0 when none is; the search runs over at most 32767 columns.
int FindShortKey(int keyCode, int shift);

// The entry a key released in a program's window selects: the first entry of ShortKeys with the
// key and its modifier mask while the table keys are switched on (`active` non-zero), and always for
// Ctrl+F10, the key that switches them; 0 when none.
int ShortcutEntry(int keyCode, int shift, int active);

// The table keys' switch (0: only Ctrl+F10 works; -1: every table key works) turned over, and the
// caption of the menu row that offers the switch's other state.
std::int16_t SwitchedShortKeys(std::int16_t active);
const char* ShortKeysSwitchCaption(std::int16_t active);

// One row of a window's entry -> action table: the entry (column of ShortKeys), what the action
// does, and the action.
template <class Window>
struct ShortcutAction {
    int entry;
    const char* name;
    void (*run)(Window&);
};

// Runs the action of `entry` in `table` on `window`; false when the entry has none.
template <class Window>
bool RunShortcut(std::span<const ShortcutAction<Window>> table, int entry, Window& window) {
    for (const ShortcutAction<Window>& action : table) {
        if (action.entry != entry) continue;
        action.run(window);
        return true;
    }
    return false;
}

// The number at the start of a cell's text, 0 when it starts with none (blanks, a sign, digits, a
// decimal point and an exponent are read as far as they go).
double CellNumber(const std::string& text);

// How the viewer names a key code and a modifier mask (the mask's text exactly).
std::string KeyName(int keyCode);
std::string ModifierPrefix(const std::string& mask);

}  // namespace dialogs
