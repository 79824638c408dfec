// The keypad entry on the edit pages as data: the open entry (its sign key and the keys typed after
// it) and how a committed entry names a page button. The buffer holds only the keys a commit reads
// (three); later keys of an entry are not kept. The window's RunToneKey drives the page buttons
// from these rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace editor {

// Virtual-key codes of the keypad.
namespace vk {
inline constexpr int Enter = 13;
inline constexpr int Digit0 = 96;  // 96 to 105: digits 0 to 9
inline constexpr int Digit9 = 105;
inline constexpr int Multiply = 106;
inline constexpr int Plus = 107;
inline constexpr int Separator = 108;
inline constexpr int Minus = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
}  // namespace vk

// The value of a key as a digit (key code - 96); keys that are not digits give values outside 0..9.
inline int KeyDigit(int keyCode) {
    return keyCode - vk::Digit0;
}

// One entry: the sign key that opened it and the keys that followed, in typing order.
struct KeypadEntry {
    static constexpr int kCapacity = 3;

    std::int16_t KeySign = 0;  // 107, 109, or 0 when no entry is open
    std::int16_t KeyCount = 0;
    std::array<std::int16_t, kCapacity> KeyBuffer{};

    // Closes the entry: no sign, no keys.
    void Reset() {
        KeySign = 0;
        KeyCount = 0;
        KeyBuffer = {};
    }
    // Opens a new entry with a sign key.
    void Open(int signKey) {
        Reset();
        KeySign = static_cast<std::int16_t>(signKey);
    }
    // Stores a key; keys beyond the third are not kept (no commit reads them).
    void Store(int keyCode) {
        if (KeyCount >= kCapacity) return;
        KeyBuffer[static_cast<std::size_t>(KeyCount)] = static_cast<std::int16_t>(keyCode);
        ++KeyCount;
    }
    // Key `k` (0 based) of the entry, 0 when not typed.
    int Key(int k) const { return k >= 0 && k < kCapacity ? KeyBuffer[static_cast<std::size_t>(k)] : 0; }
};

// The octave page's commit: the digit 1, optionally followed by the divide key and 2 (half an
// octave). The element of `ImgOctavUp` (0 an octave up, 1 half up, 2 an octave down, 3 half down),
// or nullopt for an entry that names none.
std::optional<int> OctaveEntryElement(const KeypadEntry& e);

// The tone page's commit: a digit 0 to 6, optionally followed by the decimal point and 5 (a further
// half). The element of `ImgTonUp` / `ImgTonRedUp` (0 to 12), or nullopt for an entry that names no
// button (a digit above 6, or 6 and a half).
std::optional<int> ToneEntryElement(const KeypadEntry& e);

// The 1/16 page's count: one digit, or two read as tens and units (0 then 5 gives 5). The element
// of `ImgTon16Up` / `ImgTon16RedUp` (count - 1), or nullopt for a count outside 1 to 16.
std::optional<int> SixteenthEntryElement(const KeypadEntry& e);

}  // namespace editor
