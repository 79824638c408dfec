/*
 * Turns button presses into pitch changes and supplies the places and captions of the buttons,
 * with pure functions over compile-time tables. A function bar index goes through ChoosePage to a
 * PageChoice, which ApplyPageChoice folds into the current change. The button functions take the
 * change by value and return the new one, so a caller must store the result. Nothing is remembered
 * between calls: even the number of digits typed on a pad is passed in. The returned spans view
 * static tables and stay valid for the whole run.
 */
#include "editor/EditPages.h"

#include <array>
#include <cstdlib>

namespace editor {

namespace {

constexpr int kOctave = 6;  // whole tones of an octave

// The tone page: Lefts of the six columns of each side (the raising side left to right, the
// lowering side right to left), the Tops of its rows of whole tones and halves, and element 0.
constexpr double kRaiseLefts[6] = {540, 1005, 1470, 1935, 2400, 2865};
constexpr double kLowerLefts[6] = {2760, 2295, 1830, 1380, 930, 465};
constexpr double kToneWidth = 375, kToneHeight = 465;

constexpr std::array<Place, kToneButtons> MakeTonePlaces(const double (&lefts)[6], double wholeTop,
                                                         double halfTop, Place zero) {
    std::array<Place, kToneButtons> places{};
    places[0] = zero;
    // Column k holds whole tone k at element 2k and the half below it at 2k - 1: k = 3 puts
    // elements 6 (3 tones) and 5 (2½) at lefts[2].
    for (int k = 1; k <= 6; ++k) {
        places[static_cast<std::size_t>(2 * k)] = {lefts[k - 1], wholeTop, kToneWidth, kToneHeight};
        places[static_cast<std::size_t>(2 * k - 1)] = {lefts[k - 1], halfTop, kToneWidth, kToneHeight};
    }
    return places;
}

constexpr std::array<Place, kToneButtons> kRaisePlaces = [] {
    auto p = MakeTonePlaces(kRaiseLefts, 300, 860, {60, 570, kToneWidth, kToneHeight});
    p[7].Left = 1950;  // the half of three tones stands a little to the right of its column
    return p;
}();
constexpr std::array<Place, kToneButtons> kLowerPlaces =
    MakeTonePlaces(kLowerLefts, 1500, 2040, {3225, 1800, kToneWidth, kToneHeight});

constexpr std::array<Place, kOctaveButtons> kOctavePlaces = {{
    {120, 465, 1575, 375},
    {120, 900, 1050, 375},
    {1980, 1605, 1575, 375},
    {2505, 2040, 1050, 375},
}};

constexpr std::array<Place, 2> kExecutePlaces = {{{585, 1845, 930, 465}, {2625, 1860, 930, 465}}};

}  // namespace

PageChoice ChoosePage(int index) {
    switch (index) {
        case OctavePageButton:
            return {OctavePage, std::nullopt, true, ""};
        case TonePageButton:
            // A unit of 0 is still a value and sets D to 0; only nullopt, as on the octave page,
            // keeps D.
            return {TonePage, std::int16_t{0}, true, ""};
        case EighthPageButton:
            // T is kept here and on the pads, so a fine part can be added to tones already chosen.
            return {EighthPage, std::int16_t{8}, false, ""};
        case SixteenthPageButton:
            return {SixteenthPage, std::int16_t{16}, false, ""};
        case Pad32PageButton:
            return {PadPage, std::int16_t{32}, false, "ADD or REDUCE 1/32 Tone"};
        case Pad64PageButton:
            return {PadPage, std::int16_t{64}, false, "ADD or REDUCE 1/64 Tone"};
        default:
            return {};
    }
}

PitchChange ApplyPageChoice(const PageChoice& choice, PitchChange c) {
    // Returns before N is cleared, so an index that opens no page leaves the change whole.
    if (choice.page == NoPage) return c;
    c.N = 0;
    if (choice.zeroTone) c.T = 0;
    if (choice.den) c.D = *choice.den;
    return c;
}

PitchChange OctaveButton(int element, PitchChange c) {
    switch (element) {
        case 0:
            c.T = kOctave;
            // With T = 6, N = 3 would pass the octave and is dropped, while N = -3 stays below it
            // and is kept.
            if (c.N > 0) c.N = 0;
            break;
        case 1:
            c.T = kOctave / 2;
            break;
        case 2:
            c.T = -kOctave;
            if (c.N < 0) c.N = 0;
            break;
        case 3:
            c.T = -kOctave / 2;
            break;
        default:
            break;
    }
    return c;
}

PitchChange ToneButton(int element, bool raising, PitchChange c) {
    if (element < 0 || element >= kToneButtons) return c;
    const int sign = raising ? 1 : -1;
    // Both parts carry the sign: lowering element 7 gives T = -3, N = -1, D = 2, which is -3½
    // tones.
    c.T = static_cast<std::int16_t>(sign * (element / 2));
    if (element % 2 == 1) {
        c.D = 2;
        c.N = static_cast<std::int16_t>(sign);
    } else {
        c.D = 0;
        c.N = 0;
    }
    return c;
}

PitchChange FineButton(int element, bool raising, std::int16_t den, PitchChange c) {
    c.D = den;
    c.N = static_cast<std::int16_t>(raising ? element + 1 : -(element + 1));
    return c;
}

std::int16_t PadDigit(int count, std::int16_t N, int digit, bool raising) {
    if (count <= 1) return static_cast<std::int16_t>(raising ? digit : -digit);
    // The second digit follows the figures of N: its sign stays, its size grows by a place.
    if (raising) return static_cast<std::int16_t>(N * 10 + (N < 0 ? -digit : digit));
    if (N == 0) return static_cast<std::int16_t>(-digit);
    return static_cast<std::int16_t>(N * 10 + (N < 0 ? -digit : digit));
}

std::span<const Place> OctavePlaces() {
    return kOctavePlaces;
}
std::span<const Place> TonePlaces(bool raising) {
    return raising ? std::span<const Place>(kRaisePlaces) : kLowerPlaces;
}
std::span<const Place> ExecutePlaces() {
    return kExecutePlaces;
}
Place ClearPlace() {
    return {1690, 645, 300, 1155};
}

std::string ToneCaption(int element) {
    const int whole = element / 2;
    if (element % 2 == 0) return std::to_string(whole);
    // Element 1 shows "½" without a leading 0, element 7 shows "3½"; the caller adds the sign.
    return (whole == 0 ? std::string() : std::to_string(whole)) + "\u00BD";
}

std::string OctaveCaption(int element) {
    switch (element) {
        case 0:
            return "+1 OCTAVE";
        case 1:
            return "+\u00BD OCT";
        case 2:
            return "-1 OCTAVE";
        case 3:
            return "-\u00BD OCT";
        default:
            return {};
    }
}

}  // namespace editor
