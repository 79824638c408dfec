/*
 * Holds the arithmetic of the pitch change, kept as whole tones plus a fraction of a tone. The
 * functions keep no state: they take the numbers from the caller and write changed ones back
 * through the references. Only the undo history stores anything, as a fixed row of entries shifted
 * by hand.
 */
#include "editor/PitchState.h"

#include <cmath>
#include <cstdlib>

#include "editor/EditPages.h"

namespace editor {

bool CarryWholeTones(std::int16_t& T, std::int16_t& N, std::int16_t D) {
    if (D == 0 || std::abs(N) < std::abs(D)) return false;
    // With T 2 and 21/16, one tone moves over, giving 3 and 5/16; with -21/16 it gives 1 and
    // -5/16.
    int t = T + N / D;  // C++ division truncates toward zero; % keeps the sign of N
    int n = N % D;
    if (t > kToneLimit) t = kToneLimit;
    if (t < -kToneLimit) t = -kToneLimit;
    if (t == kToneLimit || t == -kToneLimit) n = 0;
    T = static_cast<std::int16_t>(t);
    N = static_cast<std::int16_t>(n);
    return true;
}

std::string FineFigure(int N, int D) {
    const int a = std::abs(N);
    std::string text = std::to_string(a) + "/" + std::to_string(D);
    // Both paddings bring the text to five characters, the width of 13/16.
    if (a <= 9 && D > 9) return " " + text;
    if (a <= 9 && D < 9) return " " + text + " ";
    return text;
}

double PitchPeriodFactor(int T, int N, int D) {
    const double exponent = static_cast<double>(-N) / (6.0 * D) + static_cast<double>(-T) / 6.0;
    return std::pow(2.0, exponent);
}

bool QuarterHalfStep(int index, int T, std::int16_t& N, std::int16_t& D) {
    const std::int16_t oldN = N;
    const std::int16_t oldD = D;
    int n = N;
    int d = D;
    int step = 0;
    if (index >= QuarterDownButton && index <= HalfUpButton) {
        const int sign = (index == QuarterUpButton || index == HalfUpButton) ? 1 : -1;
        const bool quarter = index == QuarterDownButton || index == QuarterUpButton;
        if (d >= 8) {
            step = sign * (quarter ? d / 4 : d / 2);
        } else {
            const int q = quarter ? 4 : 2;
            step = sign;
            // A quarter step on 1/2 rewrites it as 2/4 and ends at 3/4.
            if (q > d && n != 0) {
                d *= 2;
                n *= 2;
            } else if (q < d && n != 0) {
                // A half step on 1/4 counts as two quarters and also ends at 3/4.
                step *= 2;
            }
            if (d < 8 && n == 0) d = 0;
            if (d == 0) d = q;
        }
    }
    n += step;
    const double change = d == 0 ? T : T + static_cast<double>(n) / d;
    if (change >= -kToneLimit && change <= kToneLimit) {
        N = static_cast<std::int16_t>(n);
        D = static_cast<std::int16_t>(d);
        return true;
    }
    N = oldN;
    D = oldD;
    return false;
}

void PitchHistory::Push(const Entry& current) {
    for (std::size_t k = 0; k < 4; ++k) entries_[k] = entries_[k + 1];
    entries_[4] = current;
}

void PitchHistory::ShiftBack(const Entry& current) {
    // Runs from the newest entry down, so that each is read before it is overwritten.
    for (std::size_t k = 4; k >= 1; --k) entries_[k] = entries_[k - 1];
    entries_[0] = Entry{};
    entries_[4] = current;
}

}  // namespace editor
