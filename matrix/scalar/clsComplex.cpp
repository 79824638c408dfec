// The complex scalar: setters, copies, conjugate, modulus, display text and the small scalar
// helpers.
#include "matrix/scalar/clsComplex.h"

#include <algorithm>
#include <cmath>

#include "matrix/core/Display.h"
#include "matrix/scalar/clsString.h"
#include "platform/runtime/VbError.h"

namespace {

// A floating-point result that left the range raises the runtime's overflow error.
double Checked(double x) {
    // The test catches NaN as well as infinity, while a result that underflows to 0 passes.
    if (!std::isfinite(x)) vb::Raise(vb::Overflow);
    return x;
}

}  // namespace

// Clears TypeOfMatrix along with setting both parts; assigning Real and Image directly, as
// MakeComplex does, leaves that field alone.
void clsComplex::SetComplex(double a, double b) {
    Real = a;
    Image = b;
    TypeOfMatrix.clear();
}

// Only the two parts are carried over; TypeOfMatrix is not.
ComplexRef clsComplex::CopyObject() const {
    return MakeComplex(Real, Image);
}

ComplexRef clsComplex::Conj() const {
    return MakeComplex(Real, -Image);
}

// The squares are checked before the root is taken, so a part of 1e200 raises overflow even though
// the modulus itself would fit in a double.
double clsComplex::AbsM() const {
    return std::sqrt(Checked(Checked(Real * Real) + Checked(Image * Image)));
}

std::shared_ptr<clsString> clsComplex::MatrixToString(const Variant& Field, const Variant& Tolerance,
                                                      const std::string& s,
                                                      const Variant& /*NotePad*/) const {
    // The larger magnitude decides the power of ten (the real part when both are equal); a
    // leading digit below the ones counts as the ones.
    const double m = std::fabs(Image) > std::fabs(Real) ? std::fabs(Image) : std::fabs(Real);
    const int32_t e = std::max<int32_t>(DecimalExponent(m), 0);
    const DisplayScale scale = CommonScale(e, Field);
    // Both parts are multiplied by the same factor, so the single power stored in PowerOfExp
    // applies to the whole text.
    const std::string text =
        FormatComplex(scale.scale * Real, scale.scale * Image, Variant(int32_t{0}), Variant(int32_t{0}),
                      Variant(int32_t{0}), DisplayDecimals(Tolerance));
    auto result = std::make_shared<clsString>();
    result->Initial_matrix(1, 1);
    result->Real(1, 1, text);
    result->Name = s;
    result->PowerOfExp = Variant(scale.power);
    return result;
}

// Both exponentials are checked, so an argument beyond about 709.78 in either direction raises
// overflow; the opposite exponential merely shrinks towards 0.
double clsComplex::Hcos(double a) {
    const double em = Checked(std::exp(-a));
    const double ep = Checked(std::exp(a));
    return Checked((ep + em) / 2);
}

double clsComplex::Hsin(double a) {
    const double em = Checked(std::exp(-a));
    const double ep = Checked(std::exp(a));
    return Checked((ep - em) / 2);
}

// With the receiver 1+2i and objE1 3+4i, the real part is 3*1 - 4*2 = -5 and the imaginary part
// 3*2 + 4*1 = 10.
ComplexRef clsComplex::Mul_z(const clsComplex& objE1) const {
    const double c = objE1.Real, d = objE1.Image;
    return MakeComplex(Checked(Checked(c * Real) - Checked(d * Image)),
                       Checked(Checked(c * Image) + Checked(d * Real)));
}

ComplexRef clsComplex::Plus_z(const clsComplex& objE1) const {
    return MakeComplex(Checked(objE1.Real + Real), Checked(objE1.Image + Image));
}

// The receiver is the minuend, so the order of the operands matters here, unlike in Plus_z.
ComplexRef clsComplex::Minus_z(const clsComplex& objE1) const {
    return MakeComplex(Checked(Real - objE1.Real), Checked(Image - objE1.Image));
}

// The axes are settled before the division, so y / x never has a zero divisor, and 0+0i gives 0.
// For x < 0 the arctangent is moved by pi into the right quadrant: -1-1i gives pi/4 - pi = -3pi/4.
double clsComplex::Atan2_z() const {
    constexpr double pi = 3.14159265358979;
    const double x = Real, y = Image;
    if (y == 0) return x >= 0 ? 0.0 : pi;
    if (x == 0) return y > 0 ? pi / 2 : -pi / 2;
    const double t = std::atan(y / x);
    if (x > 0) return t;
    return y > 0 ? t + pi : t - pi;
}

// Takes the root of the modulus and half the angle. That half angle lies within -pi/2 to pi/2,
// which selects the root whose real part is not negative.
ComplexRef clsComplex::Sqrt_z() const {
    const double r = std::sqrt(Checked(Checked(Real * Real) + Checked(Image * Image)));
    const double phi = Atan2_z() / 2;
    auto z = std::make_shared<clsComplex>();
    z->Real = std::sqrt(r) * std::cos(phi);
    // For a negative real number the cosine of pi/2 leaves a tiny rounding residue, so the real
    // part is set to exactly 0: -4 gives 0+2i.
    if (Image == 0 && Real < 0) z->Real = 0;
    z->Image = std::sqrt(r) * std::sin(phi);
    return z;
}

ComplexRef MakeComplex(double re, double im) {
    auto z = std::make_shared<clsComplex>();
    z->Real = re;
    z->Image = im;
    return z;
}

// Keeps the rank and bounds of the source. The elements share their objects with it, so a change
// made through one array shows in the other.
Array<ComplexRef> AsComplexArray(const Array<ObjRef>& a) {
    Array<ComplexRef> out;
    if (!a.HasStorage()) return out;
    out = a.Rank() == 1 ? Array<ComplexRef>::Vector(a.LBound(1), a.UBound(1))
                        : Array<ComplexRef>::Matrix(a.LBound(1), a.UBound(1), a.LBound(2), a.UBound(2));
    for (size_t k = 0; k < a.size(); ++k) {
        const ObjRef& o = a.Cells()[k];
        // An empty element stays empty in the result and is not a type mismatch; only an object of
        // another class raises.
        if (!o) continue;
        auto z = std::dynamic_pointer_cast<clsComplex>(o);
        if (!z) vb::Raise(vb::TypeMismatch);
        out.Cells()[k] = std::move(z);
    }
    return out;
}
