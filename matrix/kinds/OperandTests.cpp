/*
 * Answers questions about the values inside a Variant: whether the cells of an array are all
 * numeric, whole or complex, how large the array is, and whether a text reads as a complex number.
 * The array tests share EveryCell, and the text test works backwards with small string helpers
 * that accept empty strings. ClassifyOperand uses the integral, numeric and complex array tests to
 * choose a worker. Beside them stand helpers for angles, moduli and nonzero flags, and
 * CopyMatrixObject, which passes objects on to the late-bound copies.
 */
#include "matrix/core/OperandTests.h"

#include <cmath>
#include <string>

#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace {

// Calls test(cell) for every cell of the array held in a, until one fails.
template <class Test>
bool EveryCell(const Variant& a, Test test) {
    // A value that is not an array fails, while an array without cells passes every test, since no
    // cell can fail it.
    if (!a.IsArray()) return false;
    const AnyArray& arr = a.Arr();
    for (size_t k = 0; k < arr.size(); ++k)
        if (!test(arr.At(k))) return false;
    return true;
}

bool IsNumericText(const std::string& s) {
    double ignored;
    return ParseDecimal(s, ignored);
}

// Blanks inside the text stay; IsComplexText removes those next to a part as it cuts that part
// off.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Cut(const std::string& s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The null character for an empty text matches no sign, point or letter, so callers can compare
// without a length check.
char Last(const std::string& s) { return s.empty() ? '\0' : s.back(); }

std::string DropLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

// The position (1-based) of the last character that is not a digit, or 0.
size_t DigitScan(const std::string& s) {
    // Cutting a text to this length keeps the character that stopped the scan at its end: "3+42"
    // gives 2, which leaves "3+". The cast is needed because isdigit is undefined for negative
    // char values.
    size_t k = s.size();
    while (k >= 1 && std::isdigit(static_cast<unsigned char>(s[k - 1]))) --k;
    return k;
}

bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsLoneSign(const std::string& s) { return s.size() == 1 && IsSign(s[0]); }
bool IsE(char c) { return c == 'e' || c == 'E'; }

// The complex-notation parser: walks the text from its end, past the "i", the imaginary part
// (with its fraction and exponent), to the sign that separates it from the real part.
bool IsComplexText(const Variant& value) {
    // "3+4i" becomes "3+4", then "3+", then "3", which is numeric, so it passes. A text that does
    // not end in "i" only has to be numeric.
    std::string s = Trim(value.ToText());
    char c = Last(s);
    if (c != 'i') return value.IsNumeric();

    s = Cut(DropLast(s));
    // These are the purely imaginary forms: "i", "4i" and "-i".
    if (s.empty() || IsNumericText(s) || IsLoneSign(s)) return true;

    size_t k = DigitScan(s);
    if (k == 0) return true;
    s = Cut(s.substr(0, k));
    c = Last(s);
    // The digits before the "i" must follow a point, a sign or an exponent letter; "3*4i" stops
    // here.
    if (c != '.' && !IsSign(c) && !IsE(c)) return false;

    enum class Step { Exponent, Fraction, Final } step;
    if (c == '.') {
        step = Step::Fraction;
    } else {
        // A sign can separate the two parts or belong to an exponent. Dropping it shows which: an
        // "e" now at the end means exponent, and a numeric remainder means that the real part has
        // been reached.
        if (!IsE(c)) s = Cut(DropLast(s));
        if (IsE(Last(s))) {
            step = Step::Exponent;
        } else if (IsNumericText(s)) {
            c = Last(s);
            step = Step::Final;
        } else {
            step = Step::Fraction;
        }
    }

    if (step == Step::Exponent) {
        // "2+1.5e-3i" arrives as "2+1.5e". Without the "e" it is "2+1.5"; the first scan strips
        // the fraction, the second the integer digits, which leaves "2+", and without the sign the
        // real part "2" is tested.
        s = Cut(DropLast(s));
        if (IsNumericText(s)) return true;
        if (Last(s) == '.') s = Cut(DropLast(s));
        k = DigitScan(s);
        if (k == 0 || IsLoneSign(s)) return true;
        s = Cut(s.substr(0, k));
        if (Last(s) == '.') s = Cut(DropLast(s));
        k = DigitScan(s);
        if (k == 0 || IsLoneSign(s)) return true;
        s = Cut(s.substr(0, k));
        if (IsSign(Last(s))) s = DropLast(s);
        return IsNumericText(s);
    }
    if (step == Step::Fraction) {
        // "3+4.5i" arrives as "3+4."; the point and the integer digits go, which leaves "3+". Here
        // a sign is required, so "3x4.5i" fails.
        s = Cut(DropLast(s));
        k = DigitScan(s);
        if (k == 0 || IsLoneSign(s)) return true;
        s = Cut(s.substr(0, k));
        c = Last(s);
        if (!IsSign(c)) return false;
        s = DropLast(s);
        if (!IsNumericText(s)) return false;
        c = Last(Cut(s));
    }
    return !IsSign(c);
}

// Infinity minus infinity is NaN, so infinities and NaN are not whole, and an array that holds one
// is not integral.
bool IsWhole(double x) { return x - std::floor(x) == 0; }

}  // namespace

std::shared_ptr<clsLong> GetSizeOfArray(const Variant& a) {
    if (!a.IsArray()) {
        matrix::ShowMessage("Error using  GetSizeOfArray . Type of Parrametr must be array.");
        return nullptr;
    }
    const AnyArray& arr = a.Arr();
    auto size = std::make_shared<clsLong>();
    size->Initial_matrix(1, 2);
    // Measured by the array's real rank: a second dimension may start at any bound, -1 included.
    if (arr.Rank() == 2) {
        // Extents come from both bounds: a dimension from 0 to 4 counts 5.
        size->Real(1, 1, arr.UBound(1) - arr.LBound(1) + 1);
        size->Real(1, 2, arr.UBound(2) - arr.LBound(2) + 1);
    } else {
        // One dimension counts as a single row, in line with MatrixOf; an array of rank 0 gives 1
        // by 0.
        size->Real(1, 1, 1);
        size->Real(1, 2, arr.Rank() == 1 ? arr.UBound(1) - arr.LBound(1) + 1 : 0);
    }
    return size;
}

// A second dimension without columns does not count; the first dimension is not checked.
bool Is2DArray(const Variant& a) { return a.IsArray() && a.Arr().Rank() == 2 && a.Arr().UBound(2) >= a.Arr().LBound(2); }

bool IsNumericArray(const Variant& a) {
    return EveryCell(a, [](const Variant& cell) { return cell.IsNumeric(); });
}

bool IsIntegralArray(const Variant& a) {
    return EveryCell(a, [](const Variant& cell) { return cell.IsNumeric() && IsWhole(cell.ToDouble()); });
}

bool IsComplexArray(const Variant& a) {
    return EveryCell(a, [](const Variant& cell) {
        // The object test is repeated here instead of calling IsComplexValue, which would show a
        // message; a wrong object in an array fails silently.
        if (cell.IsObject()) return cell.Object() && cell.Object()->TypeOfMatrix.empty() &&
                                    std::dynamic_pointer_cast<clsComplex>(cell.Object()) != nullptr;
        return IsComplexValue(cell);
    });
}

bool IsComplexValue(const Variant& a) {
    if (a.IsObject()) {
        const ObjRef& object = a.Object();
        // An uninitialised matrix also carries the empty tag; only a complex scalar counts.
        if (object && object->TypeOfMatrix.empty() && std::dynamic_pointer_cast<clsComplex>(object)) return true;
        matrix::ShowMessage("Incorrect type of object.");
        return false;
    }
    // Other types fail without a message; only a wrong object shows one.
    if (!a.IsNumber() && !a.IsText() && !a.IsEmpty()) return false;
    return IsComplexText(a);
}

// The angle lies between -pi and pi, with 0 for the origin. For x below 0, atan gives the angle of
// the opposite direction, so pi is added or subtracted: (y 1, x -1) gives -0.785 + 3.142, about
// 2.356. The constant has 15 digits, so results can differ from std::atan2 in the last places.
double Atan2(double y, double x) {
    constexpr double pi = 3.14159265358979;
    if (y == 0) return x >= 0 ? 0.0 : pi;
    if (x == 0) return y > 0 ? pi / 2 : -pi / 2;
    if (x > 0) return std::atan(y / x);
    return y > 0 ? std::atan(y / x) + pi : std::atan(y / x) - pi;
}

int16_t CompareComplexAbs(double re1, double im1, double re2, double im2, const Variant& tolerance) {
    // There is no default tolerance; leaving it out is an error.
    if (tolerance.IsMissing()) vb::Raise(vb::TypeMismatch);
    return CompareSquaredModuli(re1, im1, re2, im2, tolerance.ToDouble());
}

// Flags are 1 for nonzero and 0 for zero. Without dimention a two-dimensional array gives one flag
// per column; with any value, which is not looked at, one per row. Other arrays give a single flag
// without dimention, one per cell for 1, and no cells for other values.
Array<double> Any(const Array<double>& A, const Variant& dimention) {
    if (A.Rank() != 2) {
        const auto& cells = A.Cells();
        if (dimention.IsMissing()) {
            bool any = false;
            for (double v : cells)
                if (v != 0) {
                    any = true;
                    break;
                }
            return Array<double>::Vector(1, {any ? 1.0 : 0.0});
        }
        if (dimention.ToDouble() == 1) {
            Array<double> r = Array<double>::Vector(1, static_cast<int32_t>(cells.size()));
            for (size_t k = 0; k < cells.size(); ++k) r.Cells()[k] = cells[k] != 0 ? 1.0 : 0.0;
            return r;
        }
        return Array<double>::Vector(1, 0);
    }
    const int32_t rows = A.Count(1), cols = A.Count(2);
    const auto& cells = A.Cells();
    // Cells lie column by column and the indices count from 0 whatever the array's bounds: with 3
    // rows, (1, 2) is cell 7.
    auto at = [&](int32_t i, int32_t j) { return cells[static_cast<size_t>(i) + static_cast<size_t>(j) * rows]; };
    if (dimention.IsMissing()) {
        // Only ones are written below, so the result relies on new cells starting at 0.
        Array<double> r = Array<double>::Vector(1, cols);
        for (int32_t j = 0; j < cols; ++j)
            for (int32_t i = 0; i < rows; ++i)
                if (at(i, j) != 0) {
                    r(j + 1) = 1;
                    break;
                }
        return r;
    }
    Array<double> r = Array<double>::Matrix(1, rows, 1, 1);
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            if (at(i, j) != 0) {
                r(i + 1, 1) = 1;
                break;
            }
    return r;
}

Variant CopyMatrixObject(const Variant& a) {
    if (!a.IsObject()) return a;
    const ObjRef& object = a.Object();
    if (!object) vb::Raise(vb::ObjectVariableNotSet);
    const std::string& t = object->TypeOfMatrix;
    // A matrix that was never filled has the empty tag of the scalar and so also takes this way;
    // late::CopyObject tells the two apart.
    if (t == tag::Scalar || t == tag::Real || t == tag::Complex || t == tag::MatrixComplex || t == tag::Long ||
        t == tag::String)
        return Variant(late::CopyObject(object));
    if (t == tag::Variant) return Variant(late::CopyObjectVariant(object));
    // An object with an unknown tag gives the empty value, not an error.
    return Variant();
}
