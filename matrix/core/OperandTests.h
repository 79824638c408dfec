// Free support functions that every matrix kind calls: the operand tests that decide which worker
// an operator takes, the measure of an array, the four-quadrant arc tangent, the ordering of
// complex numbers by modulus, the nonzero marks of an array, and the copy of a value that may hold
// a matrix object of any kind. They keep no state and change none of their arguments.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "matrix/core/Array.h"
#include "matrix/core/Variant.h"

class clsLong;

// The extents of an array as a new 1 x 2 integer matrix [rows columns] ([1 n] for a
// one-dimensional array); a value that is not an array shows a message and gives nullptr.
std::shared_ptr<clsLong> GetSizeOfArray(const Variant& a);

// True for an array whose second dimension has at least one element.
bool Is2DArray(const Variant& a);
// True for an array whose every cell is numeric (an array without cells included).
bool IsNumericArray(const Variant& a);
// True for an array whose every cell is numeric and whole.
bool IsIntegralArray(const Variant& a);
// True for an array whose every cell is a complex value (see IsComplexValue); object cells must
// be complex scalars.
bool IsComplexArray(const Variant& a);
// True for a complex scalar object, a number, or a text in complex notation ("3+4i", "-2.5e-3i",
// "i"). A matrix object shows "Incorrect type of object." and gives false.
bool IsComplexValue(const Variant& a);

// The angle of the point (x, y), in (-pi, pi].
double Atan2(double y, double x);

// Orders two complex numbers by their squared moduli: 1 when the first exceeds the second plus the
// tolerance, else -1 when it is below the second minus the tolerance, else 0. A squared modulus
// beyond the floating-point range raises run-time error 6, and a missing tolerance, or one that is
// not a number, run-time error 13.
int16_t CompareComplexAbs(double re1, double im1, double re2, double im2, const Variant& tolerance);
inline int16_t CompareSquaredModuli(double re1, double im1, double re2, double im2, double tolerance) {
    const double a = im1 * im1 + re1 * re1;
    const double b = re2 * re2 + im2 * im2;
    if (!(a <= std::numeric_limits<double>::max() && b <= std::numeric_limits<double>::max()))
        vb::Raise(vb::Overflow);
    if (a > b + tolerance) return 1;
    if (a < b - tolerance) return -1;
    return 0;
}

// Marks, with 1 and 0, the lines of A that hold a nonzero cell (see the header of each case in the
// implementation). The result is indexed from 1.
Array<double> Any(const Array<double>& A, const Variant& dimention = Variant::MissingArg());

// A copy of the matrix object a value holds (a variant matrix comes back as itself), or the value
// itself when it holds no object; an object whose tag no kind uses gives the empty value.
Variant CopyMatrixObject(const Variant& a);
