// The editor's edit pages as rules and data: which page a function button opens and what it does
// to the change, what each octave and tone button sets, how a count is typed on the 1/32 and 1/64
// pads, and where every page button stands. The window (frmMusic) applies these to its controls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "dialogs/Layout.h"

namespace editor {

// The pitch change T + N/D tones as the page buttons set it.
struct PitchChange {
    std::int16_t T = 0, N = 0, D = 0;
    friend bool operator==(const PitchChange&, const PitchChange&) = default;
};

// The edit pages, each named by its index among the window's pages.
enum EditPage : int {
    NoPage = -1,
    OctavePage = 0,
    TonePage = 1,
    EighthPage = 2,     // 1/8 of a tone
    SixteenthPage = 3,  // 1/16 of a tone
    PadPage = 4,        // a count of 1/32 or 1/64 of a tone typed on the pads
};
inline constexpr int kEditPages = 5;

// The function bar's buttons, each named by its index in the bar.
enum FunctionButton : int {
    SourceButton = 0,      // work on the segment
    KeptResultButton = 1,  // work on the last kept result
    PlayButton = 2,        // play the change
    UndoButton = 3,
    ResetButton = 4,
    ApplyButton = 5,  // apply (keep) the change
    QuarterDownButton = 6,
    QuarterUpButton = 7,
    HalfDownButton = 8,
    HalfUpButton = 9,
    OctavePageButton = 10,
    TonePageButton = 11,
    EighthPageButton = 12,
    SixteenthPageButton = 13,
    Pad32PageButton = 14,
    Pad64PageButton = 15,
};
inline constexpr int kFunctionButtons = 16;

// What choosing a page does: the page shown, the fine unit it sets (nullopt keeps D), whether it
// sets T to 0, and the caption it gives the pad page ("" none).
struct PageChoice {
    EditPage page = NoPage;
    std::optional<std::int16_t> den;
    bool zeroTone = false;
    const char* padCaption = "";
};

// The choice of function button `index` (OctavePageButton to Pad64PageButton); NoPage for any other.
PageChoice ChoosePage(int index);

// Applies a page choice to a change: N always becomes 0; T and D as the choice says.
PitchChange ApplyPageChoice(const PageChoice& choice, PitchChange c);

// The octave page's buttons: element 0 an octave up, 1 half an octave up, 2 an octave down, 3 half
// an octave down. A full octave drops a fine part in its own direction.
PitchChange OctaveButton(int element, PitchChange c);

// The tone page's buttons, element 0 to 12 of the raising (`raising`) or lowering array: T is the
// whole part of element / 2 with the side's sign; an odd element adds half a tone (D = 2, N = +-1),
// an even one leaves no fine part (D = 0, N = 0).
PitchChange ToneButton(int element, bool raising, PitchChange c);

// The 1/8 and 1/16 pages' buttons: N = +-(element + 1) in `den`; T stays.
PitchChange FineButton(int element, bool raising, std::int16_t den, PitchChange c);

// A digit typed on a pad: the count `N` after the `count`-th digit (1 or 2) `digit` on the raising
// (`raising`) or lowering pad. The first digit gives +-digit; the second appends to the figures of N
// (1 then 5 gives 15, -1 then 5 gives -15) and, on the lowering pad, 0 then d gives -d.
std::int16_t PadDigit(int count, std::int16_t N, int digit, bool raising);

// Whether a committed pad count fits its unit (|N| <= D).
inline bool PadCountFits(int N, int D) {
    return N <= D && -N <= D;
}

// --- Layout ----------------------------------------------------------------------------------------

// A button's place inside its page, in twips.
using dialogs::Place;

inline constexpr int kToneButtons = 13;   // elements 0 to 12 of each tone array
inline constexpr int kOctaveButtons = 4;  // elements 0 to 3 of the octave array

// Places of the octave page's four buttons.
std::span<const Place> OctavePlaces();
// Places of the tone page's raising or lowering buttons, elements 0 to 12.
std::span<const Place> TonePlaces(bool raising);
// The pad page's commit buttons: element 0 (lowering pad) and 1 (raising pad); and the clear button.
std::span<const Place> ExecutePlaces();
Place ClearPlace();

// The faces' captions: tone element i is i / 2 tones ("0", "1/2" shown as "½"), octave elements as
// words.
std::string ToneCaption(int element);
std::string OctaveCaption(int element);

}  // namespace editor
