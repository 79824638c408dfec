// The editor's pitch change as numbers: whole tones T (an octave is six) plus a fine part N/D of a
// tone, the carry of whole tones out of the fine part, the quarter and half steps, the pitch-period
// factor handed to processing, the fine read-out's text, and the five-entry undo history. The
// window (frmMusic) keeps T, N and D and drives its controls from these rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace editor {

inline constexpr int kToneLimit = 6;  // whole tones of an octave, the change's limit either way

// Carries whole tones out of N when |N| >= D (D != 0): T gains N/D truncated toward zero and N
// keeps the remainder with its own sign, so T + N/D keeps its value; T is then held to -6..+6 and,
// when it stands at a limit, N becomes 0. True when a carry took place.
bool CarryWholeTones(std::int16_t& T, std::int16_t& N, std::int16_t D);

// The fine read-out: |N| "/" D, padded so the figures line up: 13/16 bare, " 5/16", " 5/8 ".
std::string FineFigure(int N, int D);

// The pitch-period factor of a change: 2 ^ (-(T + N/D) / 6), the exponent computed as
// (-N) / (6 D) + (-T) / 6. D must not be 0.
double PitchPeriodFactor(int T, int N, int D);

// The quarter and half steps of the function bar (QuarterDownButton -1/4, QuarterUpButton +1/4,
// HalfDownButton -1/2, HalfUpButton +1/2):
// sets N and D for the step (another index leaves them) and returns true when T + N/D stays
// within -6..+6; otherwise puts N and D back and returns false.
bool QuarterHalfStep(int index, int T, std::int16_t& N, std::int16_t& D);

// The undo history: five entries (T, N, D), entry 5 the newest, all zero at start.
class PitchHistory {
  public:
    struct Entry {
        double T = 0, N = 0, D = 0;
        bool IsZero() const { return T == 0 && N == 0 && D == 0; }
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // All five entries zero.
    void Clear() { entries_ = {}; }
    // Entries 1 to 4 take entries 2 to 5; entry 5 becomes `current`.
    void Push(const Entry& current);
    // The change an undo restores: entry 4.
    const Entry& Previous() const { return entries_[3]; }
    // The shift of an undo: entries 5 down to 2 take entries 4 down to 1, entry 1 becomes zero and
    // entry 5 the change as it stands after the undo.
    void ShiftBack(const Entry& current);
    // Entry k, 1 to 5.
    const Entry& At(int k) const { return entries_.at(static_cast<std::size_t>(k - 1)); }

  private:
    std::array<Entry, 5> entries_{};
};

}  // namespace editor
