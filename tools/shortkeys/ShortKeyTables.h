// The shortcut-key tables the programs read from their program folder, as rows of the source:
// one entry per column of the table file (category, function, modifier mask, key code,
// description). The column number of an entry selects its action in the program, so the order of
// the rows is part of the contract.
#pragma once

#include <span>
#include <string_view>

namespace shortkeys {

struct Entry {
    std::string_view Category;  // empty except at the first entry of each category
    std::string_view Function;
    int Mask;  // Shift 1, Ctrl 2, Alt 4, added
    int Key;   // virtual-key code; 0 for none
    std::string_view Description;
};

// The entries of a table file by its name ("shortkeysmusic.arr"); empty for an unknown name.
std::span<const Entry> Table(std::string_view fileName);

}  // namespace shortkeys
