// The element-wise functions of the complex scalar z = x + iy: the trigonometric and hyperbolic
// functions and their inverses, the logarithms, the exponential and the square root. Nine of them
// are also the per-cell fallback of the real and integer kinds where a cell leaves the real
// domain, so their messages and substitute values reach those kinds' results too.
//
// The inverse functions go through a principal square root and this class's own LogM, whose
// guards and messages apply to every intermediate value. The quotient functions take the
// hyperbolic parts of a reduced argument, which keeps e^t finite.
#include <cmath>

#include "matrix/core/Conventions.h"
#include "matrix/core/OperandTests.h"
#include "matrix/scalar/clsComplex.h"
#include "platform/runtime/VbError.h"

namespace {

using matrix::kDivideByZero;
using matrix::kOverflow;
using matrix::ShowMessage;

struct C {
    double re, im;
};

ComplexRef Make(C c) {
    return MakeComplex(c.re, c.im);
}

// A square or product that leaves the floating-point range raises the runtime's overflow error.
double Checked(double v) {
    if (std::isinf(v)) vb::Raise(vb::Overflow);
    return v;
}
double Sq(double v) {
    return Checked(v * v);
}

// cosh t and sinh t from E = e^t, 1/E formed first.
struct Hyper {
    double ch, sh;
};
Hyper HyperbolicParts(double t) {
    const double E = std::exp(t);
    const double inv = 1 / E;
    return {(inv + E) / 2, (E - inv) / 2};
}

// The argument of the quotient functions: divided by 10 until its magnitude is below 100.
double Reduced(double t) {
    while (std::fabs(t) >= 100) t /= 10;
    return t;
}

// The principal square root of w = A + iB at half the angle (a negative real w keeps a small
// real residue, as the angle is half of the 15-digit pi).
C PrincipalSqrt(double A, double B) {
    const double rho = std::sqrt(Checked(Sq(A) + Sq(B)));
    const double phi = Atan2(B, A) / 2;
    const double r = std::sqrt(rho);
    return {r * std::cos(phi), r * std::sin(phi)};
}

// The principal logarithm with the guards of LogM.
C Log(C w) {
    if (w.re <= 1e153 && w.im <= 1e153) {
        const double m = std::sqrt(Checked(Sq(w.im) + Sq(w.re)));
        if (m == 0) {
            ShowMessage("Log of zero.");
            return {-kDivideByZero, 0};
        }
        return {std::log(m), Atan2(w.im, w.re)};
    }
    ShowMessage("Overflow.");
    return {-kOverflow, 0};
}

// P / Q by the squared modulus of Q.
C Quotient(C P, C Q) {
    const double D = Checked(Sq(Q.re) + Sq(Q.im));
    return {(P.re * Q.re + P.im * Q.im) / D, (P.im * Q.re - P.re * Q.im) / D};
}

// 1/z, or nothing when z = 0.
bool Reciprocal(C z, C& out) {
    const double m2 = Checked(Sq(z.re) + Sq(z.im));
    if (m2 == 0) return false;
    out = {z.re / m2, -z.im / m2};
    return true;
}

// Log base c of z (the guards of Log2M and Log10M: no overflow guard).
C LogTo(C z, double c) {
    const double m = std::sqrt(Checked(Sq(z.re) + Sq(z.im)));
    if (m == 0) {
        ShowMessage("Log of zero.");
        return {-kDivideByZero, 0};
    }
    return {std::log(m) / c, Atan2(z.im, z.re) / c};
}

// The results of the inverse functions from L = log(w): -i L, or L itself.
C MinusI(C L) {
    return {L.im, -L.re};
}

}  // namespace

// --- Direct functions: the guard replaces the whole result by (1e305, 1e305) -------------------

ComplexRef clsComplex::SinM() const {
    if (std::fabs(Image) > 709) {
        ShowMessage("Overflow");
        return Make({kOverflow, kOverflow});
    }
    const Hyper h = HyperbolicParts(Image);
    return Make({std::sin(Real) * h.ch, std::cos(Real) * h.sh});
}

ComplexRef clsComplex::SinhM() const {
    if (std::fabs(Real) > 709) {
        ShowMessage("Overflow");
        return Make({kOverflow, kOverflow});
    }
    const Hyper h = HyperbolicParts(Real);
    return Make({std::cos(Image) * h.sh, std::sin(Image) * h.ch});
}

ComplexRef clsComplex::CosM() const {
    if (std::fabs(Image) > 709) {
        ShowMessage("Overflow");
        return Make({kOverflow, kOverflow});
    }
    const Hyper h = HyperbolicParts(Image);
    return Make({std::cos(Real) * h.ch, std::sin(Real) * -h.sh});
}

ComplexRef clsComplex::CoshM() const {
    if (std::fabs(Real) > 709) {
        ShowMessage("Overflow");
        return Make({kOverflow, kOverflow});
    }
    const Hyper h = HyperbolicParts(Real);
    return Make({std::cos(Image) * h.ch, std::sin(Image) * h.sh});
}

ComplexRef clsComplex::ExpM() const {
    if (Real > 709) {  // signed: a large negative part only underflows to 0
        ShowMessage("Overflow.");
        return Make({kOverflow, kOverflow});
    }
    const double E = std::exp(Real);
    return Make({std::cos(Image) * E, std::sin(Image) * E});
}

// --- Quotient functions of the reduced argument -------------------------------------------------

ComplexRef clsComplex::TanM() const {
    if (Real == 0 && Image == 0) return Make({0, 0});
    const Hyper h = HyperbolicParts(Reduced(Image));
    const C P{std::sin(Real) * h.ch, std::cos(Real) * h.sh};
    const C Q{std::cos(Real) * h.ch, std::sin(Real) * -h.sh};
    if (Sq(Q.re) + Sq(Q.im) == 0) {
        ShowMessage("Divide by zero.");
        return Make({kOverflow, 0});
    }
    return Make(Quotient(P, Q));
}

ComplexRef clsComplex::TanhM() const {
    if (Real == 0 && Image == 0) return Make({0, 0});
    const Hyper h = HyperbolicParts(Reduced(Real));
    const C P{std::cos(Image) * h.sh, std::sin(Image) * h.ch};
    const C Q{std::cos(Image) * h.ch, std::sin(Image) * h.sh};
    if (Sq(Q.re) + Sq(Q.im) == 0) {
        ShowMessage("Divide by zero.");
        return Make({kOverflow, 0});
    }
    return Make(Quotient(P, Q));
}

ComplexRef clsComplex::CotM() const {
    const Hyper h = HyperbolicParts(Reduced(Image));
    const C P{std::cos(Real) * h.ch, std::sin(Real) * -h.sh};
    const C Q{std::sin(Real) * h.ch, std::cos(Real) * h.sh};
    if (Sq(Q.re) + Sq(Q.im) == 0) {
        ShowMessage("Divide by zero.");
        return Make({kOverflow, 0});
    }
    return Make(Quotient(P, Q));
}

ComplexRef clsComplex::CothM() const {
    if (Real == 0 && Image == 0) {
        ShowMessage("Divide by zero.");
        return Make({kDivideByZero, kDivideByZero});
    }
    const Hyper h = HyperbolicParts(Reduced(Real));
    const C P{std::cos(Image) * h.ch, std::sin(Image) * h.sh};
    const C Q{std::cos(Image) * h.sh, std::sin(Image) * h.ch};
    if (Sq(Q.re) + Sq(Q.im) == 0) {
        ShowMessage("Divide by zero.");
        return Make({kDivideByZero, 0});
    }
    return Make(Quotient(P, Q));
}

namespace {

// 1/Q, or the substitute when Q is zero.
C InverseOr(C Q, C substitute) {
    const double D = Checked(Sq(Q.re) + Sq(Q.im));
    if (D == 0) return substitute;
    return {Q.re / D, -Q.im / D};
}

}  // namespace

ComplexRef clsComplex::SecM() const {
    const Hyper h = HyperbolicParts(Reduced(Image));
    return Make(InverseOr({std::cos(Real) * h.ch, std::sin(Real) * -h.sh}, {kOverflow, kOverflow}));
}

ComplexRef clsComplex::SechM() const {
    const Hyper h = HyperbolicParts(Reduced(Real));
    return Make(InverseOr({std::cos(Image) * h.ch, std::sin(Image) * h.sh}, {kOverflow, kOverflow}));
}

ComplexRef clsComplex::CscM() const {
    const Hyper h = HyperbolicParts(Reduced(Image));
    const C Q{std::sin(Real) * h.ch, std::cos(Real) * h.sh};
    if (Sq(Q.re) + Sq(Q.im) == 0) {
        auto z = Make({kDivideByZero, kDivideByZero});  // the values are set before the message
        ShowMessage("Divide by Zero.");
        return z;
    }
    return Make(InverseOr(Q, {}));
}

ComplexRef clsComplex::CschM() const {
    const Hyper h = HyperbolicParts(Reduced(Real));
    return Make(InverseOr({std::cos(Image) * h.sh, std::sin(Image) * h.ch}, {kOverflow, kOverflow}));
}

// --- Inverse functions by a square root and a logarithm -----------------------------------------

ComplexRef clsComplex::AsinM() const {
    const double x = Real, y = Image;
    const C s = PrincipalSqrt(Sq(y) + 1 - Sq(x), y * -2 * x);  // 1 - z^2
    return Make(MinusI(Log({s.re - y, s.im + x})));
}

ComplexRef clsComplex::AcosM() const {
    const double x = Real, y = Image;
    const C s = PrincipalSqrt(Sq(y) + 1 - Sq(x), y * -2 * x);
    return Make(MinusI(Log({x - s.im, s.re + y})));
}

ComplexRef clsComplex::AsinhM() const {
    const double x = Real, y = Image;
    const C s = PrincipalSqrt(1 - Sq(y) + Sq(x), (y + y) * x);  // 1 + z^2
    return Make(Log({s.re + x, y + s.im}));
}

ComplexRef clsComplex::AcoshM() const {
    const double x = Real, y = Image;
    const C s = PrincipalSqrt(Sq(x) - 1 - Sq(y), (y + y) * x);  // z^2 - 1
    return Make(Log({s.re + x, s.im + y}));
}

ComplexRef clsComplex::AsecM() const {
    C w;
    if (!Reciprocal({Real, Image}, w)) {
        ShowMessage("Divide by zero.");
        return Make({kDivideByZero, -kDivideByZero});
    }
    const double u = w.re, v = w.im;
    const C s = PrincipalSqrt(Sq(v) + 1 - Sq(u), v * -2 * u);
    return Make(MinusI(Log({u - s.im, s.re + v})));
}

ComplexRef clsComplex::AcscM() const {
    C w;
    if (!Reciprocal({Real, Image}, w)) {
        auto z = Make({kDivideByZero, kDivideByZero});  // the values are set before the message
        ShowMessage("Divide by zero.");
        return z;
    }
    const double u = w.re, v = w.im;
    const C s = PrincipalSqrt(Sq(v) + 1 - Sq(u), v * -2 * u);
    return Make(MinusI(Log({s.re - v, s.im + u})));
}

ComplexRef clsComplex::AsechM() const {
    C w;
    if (!Reciprocal({Real, Image}, w)) return Make({kOverflow, kOverflow});
    const double u = w.re, v = w.im;
    const C s = PrincipalSqrt(Sq(u) - 1 - Sq(v), (v + v) * u);
    return Make(Log({s.re + u, v + s.im}));
}

ComplexRef clsComplex::AcschM() const {
    C w;
    if (!Reciprocal({Real, Image}, w)) return Make(Log({kOverflow, kOverflow}));
    const double u = w.re, v = w.im;
    const C s = PrincipalSqrt(1 - Sq(v) + Sq(u), (v + v) * u);
    return Make(Log({s.re + u, v + s.im}));
}

// --- Inverse functions by a quotient and a logarithm --------------------------------------------
// The singular point is tested first; there the message is shown and the logarithm is taken of a
// substitute, whose own guard then applies as well.

ComplexRef clsComplex::AtanM() const {
    const double x = Real, y = Image;
    C w;
    if (x == 0 && y == 1) {
        ShowMessage("Singularity in Atan");
        w = {kOverflow, kOverflow};
    } else {  // (1 - iz) / (1 + iz)
        const double D = Checked(Sq(-x) + Sq(1 - y));
        w = {(x * -x + (1 + y) * (1 - y)) / D, (-x * (1 + y) - x * (1 - y)) / D};
    }
    const C L = Log(w);
    return Make({-L.im / 2, L.re / 2});
}

ComplexRef clsComplex::AtanhM() const {
    const double x = Real, y = Image;
    C w;
    if (x == 1 && y == 0) {
        ShowMessage("Singularity in Atanh");
        w = {kOverflow, 0};
    } else {  // (1 + z) / (1 - z)
        const double D = Checked(Sq(1 - x) + Sq(-y));
        w = {((1 + x) * (1 - x) + y * -y) / D, ((1 - x) * y - (1 + x) * -y) / D};
    }
    const C L = Log(w);
    return Make({L.re / 2, L.im / 2});
}

ComplexRef clsComplex::AcotM() const {
    const double x = Real, y = Image;
    C w;
    // z = i is the documented singular point; z = -i makes the quotient's divisor zero as well
    // and is treated the same way rather than dividing by zero.
    if (x == 0 && (y == 1 || y == -1)) {
        ShowMessage("Singularity in Acot.");
        w = {kOverflow, kOverflow};
    } else {  // (z - i) / (z + i)
        const double D = Checked(Sq(-1 - y) + Sq(x));
        w = {((1 - y) * (-1 - y) + x * x) / D, ((-1 - y) * x - (1 - y) * x) / D};
    }
    const C L = Log(w);
    return Make({-L.im / 2, L.re / 2});
}

ComplexRef clsComplex::AcothM() const {
    const double x = Real, y = Image;
    C w;
    if (x == 1 && y == 0) {
        ShowMessage("Divide by zero.");
        w = {kOverflow, 0};
    } else {  // (z + 1) / (z - 1)
        const double D = Checked(Sq(y) + Sq(x - 1));
        w = {(y * y + (x + 1) * (x - 1)) / D, (y * (x - 1) - y * (x + 1)) / D};
    }
    const C L = Log(w);
    return Make({L.re / 2, L.im / 2});
}

// --- Logarithms and the square root -------------------------------------------------------------

ComplexRef clsComplex::LogM() const {
    return Make(Log({Real, Image}));
}

ComplexRef clsComplex::Log2M() const {
    const double c = std::log(2.0);
    return Make(LogTo({Real, Image}, c));
}

ComplexRef clsComplex::Log10M() const {
    const double c = std::log(10.0);
    return Make(LogTo({Real, Image}, c));
}

ComplexRef clsComplex::SqrM() const {
    return Make(PrincipalSqrt(Real, Image));
}
