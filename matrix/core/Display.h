// The number formatting of the display text that every numeric kind's MatrixToString uses: the
// text of one real or complex number with leading blank units that line decimal points up, the
// power of ten of a number's leading digit, and small array helpers (scale, largest cell,
// absolute values, any nonzero cell). They keep no state. Arrays may have any lower bounds; a
// result array has the bounds of its argument.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/Variant.h"

class clsString;

// The text of x: w blank units (two spaces when NotePad is 0, else one), one space in the place
// of a minus sign when x > 0, then x with `digits` decimals (none and no point for 0). x not a
// number, or w below 0, gives "0". A digits below 0 becomes 0, also in the caller's variable.
std::string FormatReal(const Variant& x, const Variant& NotePad, const Variant& w, Variant& digits);
std::string FormatReal(const Variant& x, const Variant& NotePad, const Variant& w, const Variant& digits);

// The text of re + im i, "re - |im|i" for a negative im (the minus separator " - ", or " -  " when
// NotePad is not 0; the plus separator " + "). w1 and w2 blank units lead the real and the
// imaginary part; w1 below 0 shows the imaginary part alone after "0", w2 below 0 the real part
// alone. A digits below 0 becomes 0, also in the caller's variable.
std::string FormatComplex(double re, double im, const Variant& NotePad, const Variant& w1, const Variant& w2,
                          Variant& digits);
std::string FormatComplex(double re, double im, const Variant& NotePad, const Variant& w1, const Variant& w2,
                          const Variant& digits);

// The power of ten of the leading digit of x (floor of log10 |x|) by repeated scaling; 0 for 0,
// and 0 at once for an infinity or NaN.
int16_t DecimalExponent(double x);

// A copy of a (f = 1) or every cell times f.
Array<double> ScaleArray(const Array<double>& a, double f);
// The largest cell (rows scanned first; of equal ones the first stays). An array without cells
// raises run-time error 9.
double MaxOfArray(const Array<double>& a);
// Every cell replaced by its absolute value.
Array<double> AbsArray(const Array<double>& a);
// Whether a number is not 0, or an array holds a cell that is not 0.
bool AnyNonzero(const Variant& a);

// The common power of ten of a display. The largest displayed value gets `field` integer digits
// when the leading digit of the largest value has the power of ten e (a missing Field: 1 when e
// is below 1, else 2); the displayed numbers are the values times `scale`, and the values are the
// displayed numbers times 10^power.
struct DisplayScale {
    int32_t field;
    double scale;
    int16_t power;
};
DisplayScale CommonScale(int32_t e, const Variant& Field);

// The number of decimals of a display: Tolerance, or 4 when it is missing.
Variant DisplayDecimals(const Variant& Tolerance);

// The display text of real cells kept by the storage rule (one dimension for one row), as the
// real matrix shows them: a new text matrix of the same shape named s, each cell the value scaled
// by the common power of ten (in its PowerOfExp) with Tolerance decimals (missing: 4) and leading
// blank units that line the decimal points up; NotePad 0 (the default) for a proportional font,
// else fixed width. All cells 0 show " 0". Null for an array without cells.
std::shared_ptr<clsString> RealCellsToString(const Array<double>& cells, const Variant& Field,
                                             const Variant& Tolerance, const std::string& s,
                                             const Variant& NotePad);
