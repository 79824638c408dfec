// clsComplex: one complex number, kind tag "" (the empty text). The cell object of the
// complex-element matrix, the scalar operand of every operator, and the per-cell fallback of the
// real and integer kinds where a result leaves the real domain. It has no sizes and no store;
// `Real` and `Image` are plain public fields.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "matrix/core/Array.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Operators.h"
#include "matrix/core/Variant.h"

class clsComplex;
class clsString;
class clsComplexMatrix;
using ComplexRef = std::shared_ptr<clsComplex>;

// --- Operators ------------------------------------------------------------------------------
// The complex scalar's operators: the receiver is one complex cell, so the product and the
// element-wise product are one computation. Combined with a complex scalar or a number the result
// is a new clsComplex; with a matrix or an array, a new clsComplexMatrix of the operand's shape
// (complex even when every imaginary part is 0). A part beyond the floating-point range raises
// run-time error 6. A zero divisor (a complex one by its squared modulus) gives 1e306 + 0i with
// "Divide by zero." once per call; a zero element of an integer array gives 1e306 + 1e306i.
template <>
struct matrix::KindTraits<clsComplex> {
    template <Family, Suffix S>
    using Result = std::conditional_t<S == Suffix::ComplexNum || S == Suffix::Num, clsComplex, clsComplexMatrix>;
    static constexpr OnOverflow kOverflow = OnOverflow::Raise;
    static constexpr bool kUnfilledAfterProductRefusal = false;
    static constexpr double ZeroDivisorImage(Suffix s) { return s == Suffix::LArray ? kDivideByZero : 0.0; }

    // How the frames read it: one complex cell (View.h).
    static ComplexView ViewOf(const clsComplex& a);
};

class clsComplex : public MatrixObject, public matrix::Operators<clsComplex> {
  public:
    double Real = 0.0;
    double Image = 0.0;

    void SetReal(double a) { Real = a; }
    void SetImage(double a) { Image = a; }
    // Sets both parts and the empty tag; Name is left alone.
    void SetComplex(double a, double b);

    // A new scalar with the same parts; its Name and tag are empty.
    ComplexRef CopyObject() const;
    // The conjugate as a new scalar.
    ComplexRef Conj() const;
    ComplexRef CTranspose() const { return Conj(); }
    // The receiver itself.
    ComplexRef Transpose() { return SelfAs<clsComplex>(); }
    // The modulus; a square beyond the floating-point range raises run-time error 6.
    double AbsM() const;

    // The display text as a new 1 x 1 text matrix named s: z scaled by a power of ten (in its
    // PowerOfExp) so that the larger part has Field integer digits (missing: 1 when it is below
    // 10, else 2), both parts with Tolerance decimals (missing: 4), as "re + |im|i" or
    // "re - |im|i", a positive real part led by one blank. NotePad is not read.
    std::shared_ptr<clsString> MatrixToString(const Variant& Field = Variant::MissingArg(),
                                              const Variant& Tolerance = Variant::MissingArg(),
                                              const std::string& s = {},
                                              const Variant& NotePad = Variant::MissingArg()) const;

    // (e^a + e^-a) / 2 and (e^a - e^-a) / 2; an overflow raises run-time error 6.
    static double Hcos(double a);
    static double Hsin(double a);
    ComplexRef Mul_z(const clsComplex& objE1) const;
    ComplexRef Plus_z(const clsComplex& objE1) const;
    ComplexRef Minus_z(const clsComplex& objE1) const;
    // The argument in (-pi, pi], pi written 3.14159265358979.
    double Atan2_z() const;
    // The principal square root (a negative real number gives a real part of exactly 0).
    ComplexRef Sqrt_z() const;
    double Angle_z() const { return 0.0; }

    // --- Element-wise functions (clsComplex_Functions.cpp) -------------------------------------
    // Each leaves the receiver unchanged and returns a new scalar. Where a value would leave the
    // floating-point range or a pole is met, the result holds the library's substitute values and
    // a plain message is shown (per function, as stated at its definition); an intermediate square
    // beyond the range raises run-time error 6.

    ComplexRef SinM() const;
    ComplexRef SinhM() const;
    ComplexRef CosM() const;
    ComplexRef CoshM() const;
    ComplexRef ExpM() const;
    ComplexRef TanM() const;
    ComplexRef TanhM() const;
    ComplexRef CotM() const;
    ComplexRef CothM() const;
    ComplexRef SecM() const;
    ComplexRef SechM() const;
    ComplexRef CscM() const;
    ComplexRef CschM() const;
    ComplexRef AsinM() const;
    ComplexRef AcosM() const;
    ComplexRef AsinhM() const;
    ComplexRef AcoshM() const;
    ComplexRef AtanM() const;
    ComplexRef AtanhM() const;
    ComplexRef AcotM() const;
    ComplexRef AcothM() const;
    ComplexRef AsecM() const;
    ComplexRef AcscM() const;
    ComplexRef AsechM() const;
    ComplexRef AcschM() const;
    // The principal logarithm (ln |z|, angle); a part above 1e153 gives (-1e305, 0) with
    // "Overflow.", zero gives (-1e306, 0) with "Log of zero.".
    ComplexRef LogM() const;
    ComplexRef Log2M() const;
    ComplexRef Log10M() const;
    // The principal square root at half the angle.
    ComplexRef SqrM() const;

    // --- Power and logarithm to any base (clsComplex_Power.cpp) --------------------------------
    // The receiver to the power a: a new clsComplex for a number or a complex scalar, a new
    // clsComplexMatrix of the exponent's shape for a matrix of the numeric kinds or an array
    // (rebased to 1), the empty value for an object of another kind or an array of other values;
    // any other value shows "Parametr must be number or cls" and gives 0 + 0i. The zero receiver
    // gives 0 to an exponent of positive real part and 1 to the exponent 0; any other exponent
    // raises run-time error 5. A power beyond the range raises run-time error 6.
    Variant Power(const Variant& a) const;
    // log z / log base as a new clsComplex, base a positive number or a complex scalar; any other
    // base shows " Incorrect type of object." and gives no object. The zero receiver or a number
    // base of 0 or below raise run-time error 5; a base whose logarithm is 0 (the number 1)
    // raises run-time error 11 (6 when the dividend is 0 too).
    Variant LogBaseM(const Variant& base) const;
};

inline matrix::ComplexView matrix::KindTraits<clsComplex>::ViewOf(const clsComplex& a) {
    return ComplexView::One(a.Real, a.Image);
}

// A new complex scalar re + im i.
ComplexRef MakeComplex(double re, double im);

// An array of object references seen as complex scalars: null references stay null, an object of
// another class raises run-time error 13.
Array<ComplexRef> AsComplexArray(const Array<ObjRef>& a);
