// The number formatting of the display text (see Display.h).
#include "matrix/core/Display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "matrix/core/Conventions.h"
#include "matrix/scalar/clsString.h"

namespace {

// The number of decimals as a whole number; below 0 it becomes 0 in the caller's variable too.
int Decimals(Variant& digits) {
    // Only a negative request is written back; a count of 0 or more leaves the caller's variable
    // as it was, even when it held a fraction.
    const int32_t d = matrix::ToLongHalfEven(digits.ToDouble());
    if (d >= 0) return d;
    digits = Variant(int32_t{0});
    return 0;
}

// x with at least one integer digit, no grouping, a leading minus when negative and exactly
// `digits` decimals (no decimal point for 0). A zero is written without a sign.
std::string Fixed(double x, int digits) {
    // Negative zero compares equal to 0, so this replaces it with plain zero; printf would
    // otherwise write "-0.00". A tiny negative number is not caught: -0.001 with 2 decimals still
    // prints as "-0.00".
    if (x == 0) x = 0.0;
    // A first pass without a buffer only measures the text, so a value of any magnitude gets a
    // string of exactly the right length.
    const int n = std::snprintf(nullptr, 0, "%.*f", digits, x);
    std::string s(static_cast<size_t>(n), '\0');
    // The extra byte is for printf's terminator, which lands on the string's own; without it the
    // last digit would be cut off.
    std::snprintf(s.data(), s.size() + 1, "%.*f", digits, x);
    return s;
}

// w blank units: two spaces each for a proportional font (NotePad 0), one for a fixed width.
std::string Units(const Variant& NotePad, int32_t w) {
    const size_t unit = NotePad.ToDouble() == 0 ? 2 : 1;
    // A negative w gives no blanks. Without the clamp its conversion to size_t would ask for an
    // enormous string.
    return std::string(static_cast<size_t>(std::max(w, 0)) * unit, ' ');
}

int32_t Whole(const Variant& v) {
    return matrix::ToLongHalfEven(v.ToDouble());
}

}  // namespace

// A positive value gets one blank where a negative one has its minus, so both take the same width.
// With w 3, NotePad 0 and one decimal, 2.5 becomes six blanks, one more blank and "2.5".
std::string FormatReal(const Variant& x, const Variant& NotePad, const Variant& w, Variant& digits) {
    // This exit comes before Decimals, so digits stays untouched here; the exit for a negative
    // width below comes after it, when a negative digits has already been set to 0.
    if (!x.IsNumeric() || std::isnan(x.ToDouble())) return "0";
    const int d = Decimals(digits);
    const int32_t units = Whole(w);
    if (units < 0) return "0";
    const double value = x.ToDouble();
    return Units(NotePad, units) + (value > 0 ? " " : "") + Fixed(value, d);
}

std::string FormatReal(const Variant& x, const Variant& NotePad, const Variant& w, const Variant& digits) {
    // The copy takes the possible reset to 0, so the caller's digits does not change.
    Variant d = digits;
    return FormatReal(x, NotePad, w, d);
}

// The imaginary part is written as a magnitude, and its sign goes into the separator. With NotePad
// 0, both widths 0 and one decimal, 3 and -4 give " 3.0 - 4.0i". A negative w1 replaces the real
// part by "0", while a negative w2 drops the imaginary part, unless w1 is negative too.
std::string FormatComplex(double re, double im, const Variant& NotePad, const Variant& w1, const Variant& w2,
                          Variant& digits) {
    const std::string minus = NotePad.ToDouble() == 0 ? " - " : " -  ";
    const std::string plus = " + ";
    const int d = Decimals(digits);
    const int32_t lead1 = Whole(w1), lead2 = Whole(w2);
    const std::string imagText = Fixed(std::fabs(im), d) + "i";
    const std::string separator = im < 0 ? minus : plus;
    if (lead1 < 0) return "0" + separator + Units(NotePad, lead2) + imagText;

    std::string realText = Fixed(re, d);
    if (re < 0 && realText.front() != '-') realText.insert(realText.begin(), '-');
    std::string text = Units(NotePad, lead1) + (re > 0 ? " " : "") + realText;
    if (lead2 >= 0) text += separator + Units(NotePad, lead2) + imagText;
    return text;
}

std::string FormatComplex(double re, double im, const Variant& NotePad, const Variant& w1, const Variant& w2,
                          const Variant& digits) {
    Variant d = digits;
    return FormatComplex(re, im, NotePad, w1, w2, d);
}

// The result is the exponent of scientific notation: 250 is divided three times until it is 0.25,
// giving 2; 0.05 is multiplied once to 0.5, giving -2; values from 0.1 up to 1 give -1. Zero gives
// 0, as it could never be scaled up to 0.1.
int16_t DecimalExponent(double x) {
    double a = std::fabs(x);
    if (a == 0 || !std::isfinite(a)) return 0;  // an infinity would never scale below 1
    int counter = 0;
    if (a < 0.1) {
        while (a < 0.1) {
            a *= 10;
            --counter;
        }
        return static_cast<int16_t>(counter - 1);
    }
    if (a >= 1) {
        while (a >= 1) {
            a /= 10;
            ++counter;
        }
        return static_cast<int16_t>(counter - 1);
    }
    return -1;
}

Array<double> ScaleArray(const Array<double>& a, double f) {
    Array<double> r = a;
    if (f != 1)
        for (double& x : r.Cells()) x *= f;
    return r;
}

double MaxOfArray(const Array<double>& a) {
    // The scans below start from the first cell, which an empty array does not have.
    if (a.empty()) vb::Raise(vb::SubscriptOutOfRange);
    if (a.Rank() == 1) {
        // Starting from a cell rather than from 0 gives the right answer when every value is
        // negative.
        double m = a.Cells().front();
        for (double x : a.Cells())
            if (x > m) m = x;
        return m;
    }
    double m = a(a.LBound(1), a.LBound(2));
    for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i)
        for (int32_t j = a.LBound(2); j <= a.UBound(2); ++j)
            if (a(i, j) > m) m = a(i, j);
    return m;
}

Array<double> AbsArray(const Array<double>& a) {
    Array<double> r = a;
    for (double& x : r.Cells()) x = std::fabs(x);
    return r;
}

// A cell that is not numeric counts as zero, so an array of plain words gives false.
bool AnyNonzero(const Variant& a) {
    if (a.IsArray()) {
        const AnyArray& arr = a.Arr();
        for (size_t k = 0; k < arr.size(); ++k) {
            const Variant cell = arr.At(k);
            if (cell.IsNumeric() && cell.ToDouble() != 0) return true;
        }
        return false;
    }
    return a.IsNumeric() && a.ToDouble() != 0;
}

// field is the number of integer digits the largest cell gets, and the two powers of ten cancel
// out: shown value times 10^power is the cell. For 250, e is 2, so field is 2, the scale 0.1 and
// the power 1, which shows 25. For 0.05, e is -2, so field is 1, the scale 100 and the power -2,
// which shows 5.
DisplayScale CommonScale(int32_t e, const Variant& Field) {
    const int32_t field = Field.IsMissing() ? (e < 1 ? 1 : 2) : matrix::ToLongHalfEven(Field.ToDouble());
    return {field, std::pow(10.0, field - e - 1), static_cast<int16_t>(e + 1 - field)};
}

Variant DisplayDecimals(const Variant& Tolerance) {
    return Tolerance.IsMissing() ? Variant(int32_t{4}) : Tolerance;
}

std::shared_ptr<clsString> RealCellsToString(const Array<double>& cells, const Variant& Field,
                                             const Variant& Tolerance, const std::string& s,
                                             const Variant& NotePad) {
    if (cells.empty()) return nullptr;
    const bool nonzero = AnyNonzero(cells);

    // e: the power of ten of the largest magnitude (1 when every cell is 0).
    const int32_t e = nonzero ? DecimalExponent(MaxOfArray(AbsArray(cells))) : 1;
    const DisplayScale scale = CommonScale(e, Field);
    // The largest cell has this many integer digits beyond the first; shorter cells are padded up
    // to it.
    const int32_t nd = std::max(scale.field - 1, 0);
    // A local copy: FormatReal may reset a negative count to 0 in it, and the later cells then use
    // that 0.
    Variant tolerance = DisplayDecimals(Tolerance);
    const Variant notePad = NotePad.IsMissing() ? Variant(int32_t{0}) : NotePad;

    // The texts take the bounds of the cells, so the same linear index k below addresses the same
    // cell in both arrays.
    Array<std::string> texts =
        cells.Rank() == 1
            ? Array<std::string>::Vector(cells.LBound(1), cells.UBound(1))
            : Array<std::string>::Matrix(cells.LBound(1), cells.UBound(1), cells.LBound(2), cells.UBound(2));
    if (!nonzero) {
        std::fill(texts.Cells().begin(), texts.Cells().end(), " 0");
    } else {
        const Array<double> scaled = ScaleArray(cells, scale.scale);
        for (size_t k = 0; k < scaled.size(); ++k) {
            const double x = scaled.Cells()[k];
            const int32_t d = std::max<int32_t>(DecimalExponent(x), 0);
            // Each missing integer digit becomes one blank unit. For 250 and 7.5 the scaled values
            // are 25 and 0.75 and nd is 1, so 25 gets no unit and 0.75 gets one, which lines up
            // the decimal points.
            texts.Cells()[k] = FormatReal(x, notePad, Variant(nd - d), tolerance);
        }
    }
    auto result = std::make_shared<clsString>()->SetRealAll(std::move(texts), s);
    // The texts show scaled values, so the common power of ten has to travel with them.
    result->PowerOfExp = Variant(scale.power);
    return result;
}
