// clsComplex: one complex number, kind tag "" (the empty text). The cell object of the
// complex-element matrix, the scalar operand of every operator, and the per-cell fallback of the
// real and integer kinds where a result leaves the real domain. It has no sizes and no store;
// `Real` and `Image` are plain public fields.
#pragma once

#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Variant.h"

class clsComplex;
class clsString;
using ComplexRef = std::shared_ptr<clsComplex>;

class clsComplex : public MatrixObject {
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
};

// A new complex scalar re + im i.
ComplexRef MakeComplex(double re, double im);

// An array of object references seen as complex scalars: null references stay null, an object of
// another class raises run-time error 13.
Array<ComplexRef> AsComplexArray(const Array<ObjRef>& a);
