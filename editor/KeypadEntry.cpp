/*
 * Turns the keys of a committed keypad entry into the index of a page button, or nullopt when they
 * name none. The functions read the entry without changing it, and an untyped key reads as 0.
 */
#include "editor/KeypadEntry.h"

#include "editor/EditPages.h"

namespace editor {

std::optional<int> OctaveEntryElement(const KeypadEntry& e) {
    const int k0 = e.Key(0), k1 = e.Key(1), k2 = e.Key(2);
    if (k0 != vk::Digit0 + 1) return std::nullopt;
    if (k1 != 0 && k1 != vk::Divide) return std::nullopt;
    if (k2 != 0 && k2 != vk::Digit0 + 2) return std::nullopt;
    // Minus, then 1 / 2, gives 1 + 2 = 3.
    int element = (k1 == vk::Divide && k2 == vk::Digit0 + 2) ? 1 : 0;
    if (e.KeySign == vk::Minus) element += 2;
    return element;
}

std::optional<int> ToneEntryElement(const KeypadEntry& e) {
    const int k = KeyDigit(e.Key(0));
    if (k < 0 || k > 6) return std::nullopt;
    int element = 2 * k;
    if (e.Key(1) == vk::Decimal && e.Key(2) == vk::Digit0 + 5) element += 1;
    // Six and a half tones is past the octave: no button names it.
    if (element >= kToneButtons) return std::nullopt;
    return element;
}

std::optional<int> SixteenthEntryElement(const KeypadEntry& e) {
    const int first = KeyDigit(e.Key(0));
    int v = first;
    // Keys 1 and 6 give 16, so element 15.
    if (e.Key(1) != 0) v = 10 * first + KeyDigit(e.Key(1));
    if (v < 1 || v > 16) return std::nullopt;
    return v - 1;
}

}  // namespace editor
