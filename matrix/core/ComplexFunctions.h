// The element-wise functions of a complex argument, written once for every complex kind (the
// complex scalar, the complex matrix and the complex-element matrix): each function is one row, a
// cell formula over z = x + iy with its guards. What the kinds do differently (substitute values,
// the texts and the stops of the messages, what a logarithm does with a value beyond range) is not
// in the rows but in one table per kind, Rules.
//
// The inverse functions run in two stages: a row computes the argument q of a logarithm for every
// cell (or a substitute for it at a singular point), then the logarithm of every q is taken and
// rearranged. Each stage warns at most once per call with a flag of its own, so one call can show
// the row's message and then the logarithm's.
//
// No std::complex: its division scales the divisor, and these formulas divide by the plain squared
// modulus, so that a divisor whose square underflows counts as zero.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matrix/core/ComplexFunctionMembers.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/core/OperandTests.h"
#include "matrix/core/OperatorFrame.h"
#include "matrix/core/Result.h"
#include "platform/runtime/VbError.h"

namespace matrix::complexfn {

inline const std::string kOverflowNoStop = "Overflow";
inline const std::string kDivideByZeroTwoStops = "Divide by zero..";
inline const std::string kDivideByZeroCapital = "Divide by Zero.";
inline const std::string kLogOfZero = "Log of zero.";
inline const std::string kSingularAtan = "Singularity in Atan";
inline const std::string kSingularAtanh = "Singularity in Atanh";
inline const std::string kSingularAcot = "Singularity in Acot.";

// What a logarithm does with a value whose squared modulus leaves the floating-point range:
// raise run-time error 6; give (-1e305, 0) with "Overflow." for a part above 1e153 (and raise for
// the rest); or take the modulus scaled by the larger part, which stays finite.
enum class HugeLog { Raise, GuardAbove1e153, Scaled };

// A guarded cell's value and the message it shows (nullptr: silent).
struct Substitute {
    ComplexCell value;
    const std::string* message = nullptr;
};

// A reciprocal inverse function at z = 0: its value, its message, and whether the value is the
// result itself (final) or the logarithm's argument in place of q.
struct AtZero {
    ComplexCell value;
    const std::string* message = nullptr;
    bool final = false;
};

// The numbers and texts in which the complex kinds differ.
struct Rules {
    const std::string* sinOverflow;   // SinM beyond |y| > 709
    const std::string* overflow;      // SinhM, CosM, CoshM beyond 709
    ComplexCell tanZero, tanhZero, cotZero;     // a zero divisor, with "Divide by zero."
    const std::string* cothOrigin;    // CothM at 0, (1e306, 1e306)
    const std::string* cothOriginOneRow;
    Substitute sec, sech, csc, csch;  // a zero divisor of the reciprocals
    ComplexCell atanSingular;                   // AtanM at i, AcotM at i and -i: the logarithm's argument
    ComplexCell atanhSingular;                  // AtanhM and AcothM at 1
    AtZero asec, acsc, asech, acsch;  // the reciprocal inverses at 0
    HugeLog logM;                     // LogM
    HugeLog inverseLog;               // the logarithm stage of the inverse functions
};

extern const Rules kScalarRules;         // clsComplex
extern const Rules kComplexMatrixRules;  // clsComplexMatrix
extern const Rules kElementMatrixRules;  // clsMatrixComplex

// One call of a function: the kind's rules, whether the receiver has one row, and the warning.
struct Call {
    explicit Call(const Rules& r, bool oneRowReceiver = false) : rules(r), oneRow(oneRowReceiver) {}

    const Rules& rules;
    bool oneRow;
    OnceWarning warn;  // the first guarded cell shows its text; all guards of one call share it

    ComplexCell Guard(ComplexCell value, const std::string* message) {
        if (message) warn(*message);
        return value;
    }
};

// --- Building blocks --------------------------------------------------------------------------

// A square or sum that leaves the floating-point range raises the runtime's overflow error.
inline double Checked(double v) {
    if (std::isinf(v)) vb::Raise(vb::Overflow);
    return v;
}
inline double Sq(double v) {
    return Checked(v * v);
}

// cosh t and sinh t from E = e^t, 1/E formed first.
struct Hyper {
    double ch, sh;
};
inline Hyper HyperbolicParts(double t) {
    const double E = std::exp(t);
    const double inv = 1 / E;
    return {(inv + E) / 2, (E - inv) / 2};
}

// The exponent part of the quotient functions: divided by 10 until its magnitude is below 100,
// which keeps e^t and its square finite.
inline double Reduced(double t) {
    while (std::fabs(t) >= 100) t /= 10;
    return t;
}

// sin, cos of x + iy from the hyperbolic parts of y; sinh, cosh of x + iy from those of x.
inline ComplexCell SinOf(double x, Hyper h) {
    return {std::sin(x) * h.ch, std::cos(x) * h.sh};
}
inline ComplexCell CosOf(double x, Hyper h) {
    return {std::cos(x) * h.ch, std::sin(x) * -h.sh};
}
inline ComplexCell SinhOf(double y, Hyper h) {
    return {std::cos(y) * h.sh, std::sin(y) * h.ch};
}
inline ComplexCell CoshOf(double y, Hyper h) {
    return {std::cos(y) * h.ch, std::sin(y) * h.sh};
}

// P / Q by the squared modulus of Q; a zero modulus gives the substitute with "Divide by zero.".
inline ComplexCell QuotientOr(ComplexCell P, ComplexCell Q, ComplexCell zero, Call& c) {
    const double D = Sq(Q.re) + Sq(Q.im);
    if (D == 0) return c.Guard(zero, &kDivideByZeroMessage);
    return {(P.re * Q.re + P.im * Q.im) / D, (P.im * Q.re - P.re * Q.im) / D};
}

// 1 / Q, or the substitute when Q's squared modulus is zero.
inline ComplexCell ReciprocalOr(ComplexCell Q, const Substitute& zero, Call& c) {
    const double D = Checked(Sq(Q.re) + Sq(Q.im));
    if (D == 0) return c.Guard(zero.value, zero.message);
    return {Q.re / D, -Q.im / D};
}

// The principal square root of A + iB at half the angle (a negative real value keeps a tiny real
// residue, the angle being half of the 15-digit pi).
inline ComplexCell PrincipalSqrt(double A, double B) {
    const double rho = std::sqrt(Checked(Sq(A) + Sq(B)));
    const double phi = Atan2(B, A) / 2;
    const double r = std::sqrt(rho);
    return {r * std::cos(phi), r * std::sin(phi)};
}

// The natural logarithm of the modulus of w when its squared modulus is not finite: the modulus
// scaled by the larger part.
inline double LogOfHugeModulus(ComplexCell w) {
    const double s = std::fmax(std::fabs(w.re), std::fabs(w.im));
    const double a = w.re / s, b = w.im / s;
    return std::log(s) + std::log(a * a + b * b) / 2;
}

// The principal logarithm (ln |w|, angle); zero gives (-1e306, 0) with "Log of zero.".
inline ComplexCell LogOf(ComplexCell w, HugeLog huge, Call& c) {
    if (huge == HugeLog::GuardAbove1e153 && !(w.re <= 1e153 && w.im <= 1e153))
        return c.Guard({-kOverflow, 0}, &kOverflowMessage);
    const double s2 = w.im * w.im + w.re * w.re;
    if (std::isinf(s2)) {
        if (huge != HugeLog::Scaled) vb::Raise(vb::Overflow);
        return {LogOfHugeModulus(w), Atan2(w.im, w.re)};
    }
    const double m = std::sqrt(s2);
    if (m == 0) return c.Guard({-kDivideByZero, 0}, &kLogOfZero);
    return {std::log(m), Atan2(w.im, w.re)};
}

// The logarithm to base e^c: both parts divided by c; zero as LogOf (the substitute undivided).
inline ComplexCell LogTo(ComplexCell w, double c, Call& call) {
    const double m = std::sqrt(Checked(Sq(w.re) + Sq(w.im)));
    if (m == 0) return call.Guard({-kDivideByZero, 0}, &kLogOfZero);
    return {std::log(m) / c, Atan2(w.im, w.re) / c};
}

// 1/z, or false when the squared modulus of z is 0 (also when it underflows to 0).
inline bool ReciprocalOf(ComplexCell z, ComplexCell& w) {
    const double m2 = Checked(Sq(z.re) + Sq(z.im));
    if (m2 == 0) return false;
    w = {z.re / m2, -z.im / m2};
    return true;
}

// --- Direct functions: one row each -----------------------------------------------------------

// The four functions of e^t, t being y (circular) or x (hyperbolic): beyond |t| > 709 the cell
// is (1e305, 1e305), both positive, with the kind's message.
template <ComplexCell (*Of)(double, Hyper), bool Circular, const std::string* Rules::*message>
inline ComplexCell OfExponential(ComplexCell z, Call& c) {
    const double t = Circular ? z.im : z.re, other = Circular ? z.re : z.im;
    if (std::fabs(t) > 709) return c.Guard({kOverflow, kOverflow}, c.rules.*message);
    return Of(other, HyperbolicParts(t));
}
inline ComplexCell Sin(ComplexCell z, Call& c) {
    return OfExponential<&SinOf, true, &Rules::sinOverflow>(z, c);
}
inline ComplexCell Cos(ComplexCell z, Call& c) {
    return OfExponential<&CosOf, true, &Rules::overflow>(z, c);
}
inline ComplexCell Sinh(ComplexCell z, Call& c) {
    return OfExponential<&SinhOf, false, &Rules::overflow>(z, c);
}
inline ComplexCell Cosh(ComplexCell z, Call& c) {
    return OfExponential<&CoshOf, false, &Rules::overflow>(z, c);
}
// Signed: a large negative real part only underflows to 0.
inline ComplexCell Exp(ComplexCell z, Call& c) {
    if (z.re > 709) return c.Guard({kOverflow, kOverflow}, &kOverflowMessage);
    const double E = std::exp(z.re);
    return {std::cos(z.im) * E, std::sin(z.im) * E};
}

inline ComplexCell Tan(ComplexCell z, Call& c) {
    if (z.re == 0 && z.im == 0) return {0, 0};
    const Hyper h = HyperbolicParts(Reduced(z.im));
    return QuotientOr(SinOf(z.re, h), CosOf(z.re, h), c.rules.tanZero, c);
}
inline ComplexCell Tanh(ComplexCell z, Call& c) {
    if (z.re == 0 && z.im == 0) return {0, 0};
    const Hyper h = HyperbolicParts(Reduced(z.re));
    return QuotientOr(SinhOf(z.im, h), CoshOf(z.im, h), c.rules.tanhZero, c);
}
inline ComplexCell Cot(ComplexCell z, Call& c) {
    const Hyper h = HyperbolicParts(Reduced(z.im));
    return QuotientOr(CosOf(z.re, h), SinOf(z.re, h), c.rules.cotZero, c);
}
inline ComplexCell Coth(ComplexCell z, Call& c) {
    if (z.re == 0 && z.im == 0)
        return c.Guard({kDivideByZero, kDivideByZero}, c.oneRow ? c.rules.cothOriginOneRow : c.rules.cothOrigin);
    const Hyper h = HyperbolicParts(Reduced(z.re));
    return QuotientOr(CoshOf(z.im, h), SinhOf(z.im, h), {kDivideByZero, 0}, c);
}
inline ComplexCell Sec(ComplexCell z, Call& c) {
    return ReciprocalOr(CosOf(z.re, HyperbolicParts(Reduced(z.im))), c.rules.sec, c);
}
inline ComplexCell Sech(ComplexCell z, Call& c) {
    return ReciprocalOr(CoshOf(z.im, HyperbolicParts(Reduced(z.re))), c.rules.sech, c);
}
inline ComplexCell Csc(ComplexCell z, Call& c) {
    return ReciprocalOr(SinOf(z.re, HyperbolicParts(Reduced(z.im))), c.rules.csc, c);
}
inline ComplexCell Csch(ComplexCell z, Call& c) {
    return ReciprocalOr(SinhOf(z.im, HyperbolicParts(Reduced(z.re))), c.rules.csch, c);
}

inline ComplexCell Log(ComplexCell z, Call& c) {
    return LogOf(z, c.rules.logM, c);
}
inline ComplexCell Log2(ComplexCell z, Call& c) {
    return LogTo(z, std::log(2.0), c);
}
inline ComplexCell Log10(ComplexCell z, Call& c) {
    return LogTo(z, std::log(10.0), c);
}
inline ComplexCell Sqr(ComplexCell z, Call&) {
    return PrincipalSqrt(z.re, z.im);
}

// --- Inverse functions: the logarithm's argument q, then the result from L = log q ------------

// The first stage's value of a cell: q, or (final) the cell's result itself.
struct Step {
    ComplexCell q;
    bool final = false;
};

inline Step AtZeroStep(const AtZero& a, Call& c) {
    return {c.Guard(a.value, a.message), a.final};
}

// q = i z + sqrt(1 - z^2)
inline Step AsinArg(ComplexCell z, Call&) {
    const ComplexCell s = PrincipalSqrt(Sq(z.im) + 1 - Sq(z.re), z.im * -2 * z.re);
    return {{s.re - z.im, s.im + z.re}};
}
// q = z + i sqrt(1 - z^2)
inline Step AcosArg(ComplexCell z, Call&) {
    const ComplexCell s = PrincipalSqrt(Sq(z.im) + 1 - Sq(z.re), z.im * -2 * z.re);
    return {{z.re - s.im, s.re + z.im}};
}
// q = z + sqrt(1 + z^2)
inline Step AsinhArg(ComplexCell z, Call&) {
    const ComplexCell s = PrincipalSqrt(1 - Sq(z.im) + Sq(z.re), (z.im + z.im) * z.re);
    return {{s.re + z.re, z.im + s.im}};
}
// q = z + sqrt(z^2 - 1), the root of z^2 - 1 taken as one number
inline Step AcoshArg(ComplexCell z, Call&) {
    const ComplexCell s = PrincipalSqrt(Sq(z.re) - 1 - Sq(z.im), (z.im + z.im) * z.re);
    return {{s.re + z.re, s.im + z.im}};
}
// The reciprocal four: the same arguments of w = 1/z, with the kind's own value at z = 0.
template <Step (*Arg)(ComplexCell, Call&), AtZero Rules::*atZero>
inline Step OfReciprocal(ComplexCell z, Call& c) {
    ComplexCell w;
    if (!ReciprocalOf(z, w)) return AtZeroStep(c.rules.*atZero, c);
    return Arg(w, c);
}
inline Step AsecArg(ComplexCell z, Call& c) {
    return OfReciprocal<&AcosArg, &Rules::asec>(z, c);
}
inline Step AcscArg(ComplexCell z, Call& c) {
    return OfReciprocal<&AsinArg, &Rules::acsc>(z, c);
}
inline Step AsechArg(ComplexCell z, Call& c) {
    return OfReciprocal<&AcoshArg, &Rules::asech>(z, c);
}
inline Step AcschArg(ComplexCell z, Call& c) {
    return OfReciprocal<&AsinhArg, &Rules::acsch>(z, c);
}
// q = (1 - iz) / (1 + iz) = (i + z) / (i - z); singular at i
inline Step AtanArg(ComplexCell z, Call& c) {
    const double x = z.re, y = z.im;
    if (x == 0 && y == 1) return {c.Guard(c.rules.atanSingular, &kSingularAtan)};
    const double D = Checked(Sq(-x) + Sq(1 - y));
    return {{(x * -x + (1 + y) * (1 - y)) / D, (-x * (1 + y) - x * (1 - y)) / D}};
}
// q = (1 + z) / (1 - z); singular at 1
inline Step AtanhArg(ComplexCell z, Call& c) {
    const double x = z.re, y = z.im;
    if (x == 1 && y == 0) return {c.Guard(c.rules.atanhSingular, &kSingularAtanh)};
    const double D = Checked(Sq(1 - x) + Sq(-y));
    return {{((1 + x) * (1 - x) + y * -y) / D, ((1 - x) * y - (1 + x) * -y) / D}};
}
// q = (z - i) / (z + i); singular at i, and at -i where the divisor is zero
inline Step AcotArg(ComplexCell z, Call& c) {
    const double x = z.re, y = z.im;
    if (x == 0 && (y == 1 || y == -1)) return {c.Guard(c.rules.atanSingular, &kSingularAcot)};
    const double D = Checked(Sq(-1 - y) + Sq(x));
    return {{((1 - y) * (-1 - y) + x * x) / D, ((-1 - y) * x - (1 - y) * x) / D}};
}
// q = (z + 1) / (z - 1); singular at 1
inline Step AcothArg(ComplexCell z, Call& c) {
    const double x = z.re, y = z.im;
    if (x == 1 && y == 0) return {c.Guard(c.rules.atanhSingular, &kDivideByZeroMessage)};
    const double D = Checked(Sq(y) + Sq(x - 1));
    return {{(y * y + (x + 1) * (x - 1)) / D, (y * (x - 1) - y * (x + 1)) / D}};
}

// The results from L: -i L, (i/2) L, L / 2, or L itself.
inline ComplexCell MinusI(ComplexCell L) {
    return {L.im, -L.re};
}
inline ComplexCell HalfI(ComplexCell L) {
    return {-L.im / 2, L.re / 2};
}
inline ComplexCell Half(ComplexCell L) {
    return {L.re / 2, L.im / 2};
}
inline ComplexCell Same(ComplexCell L) {
    return L;
}

// --- The frames -------------------------------------------------------------------------------

// One value: a direct row, or an inverse row's two stages.
template <auto F>
ComplexCell Apply(ComplexCell z, const Rules& r) {
    Call c{r};
    return F(z, c);
}
template <auto Arg, auto Finish>
ComplexCell ApplyInverse(ComplexCell z, const Rules& r, bool oneRow = true) {
    Call c{r, oneRow};
    const Step s = Arg(z, c);
    if (s.final) return s.q;
    Call log{r, oneRow};
    return Finish(LogOf(s.q, r.inverseLog, log));
}

// A direct row over every cell, row by row (the order that decides which cell warns); nothing for
// a receiver without cells.
template <auto F>
std::optional<ResultCells<true>> Map(const ComplexView& x, const Rules& r) {
    if (!x.HasCells()) return std::nullopt;
    ResultCells<true> out(x.shape);
    double* re = out.re.Cells().data();
    double* im = out.im.Cells().data();
    Call c{r, x.shape.rows == 1};
    ForCellsRowByRow(x.shape, [&](size_t k) {
        const ComplexCell v = F(ComplexCell{x.re[k], x.im[k]}, c);
        re[k] = v.re;
        im[k] = v.im;
    });
    return out;
}

// An inverse row: the first stage over every cell, then the logarithm stage over every cell with
// a warning of its own.
template <auto Arg, auto Finish>
std::optional<ResultCells<true>> MapInverse(const ComplexView& x, const Rules& r) {
    if (!x.HasCells()) return std::nullopt;
    ResultCells<true> out(x.shape);
    double* re = out.re.Cells().data();
    double* im = out.im.Cells().data();
    std::vector<bool> final;  // only when a cell's first stage gave its result
    Call first{r, x.shape.rows == 1};
    ForCellsRowByRow(x.shape, [&](size_t k) {
        const Step s = Arg(ComplexCell{x.re[k], x.im[k]}, first);
        re[k] = s.q.re;
        im[k] = s.q.im;
        if (s.final) {
            if (final.empty()) final.assign(x.shape.Count(), false);
            final[k] = true;
        }
    });
    Call log{r, x.shape.rows == 1};
    ForCellsRowByRow(x.shape, [&](size_t k) {
        if (!final.empty() && final[k]) return;
        const ComplexCell v = Finish(LogOf({re[k], im[k]}, r.inverseLog, log));
        re[k] = v.re;
        im[k] = v.im;
    });
    return out;
}

// --- The readers of Power and LogBaseM (also the real kind's) --------------------------------------

// One exponent per cell in column-major order; im is empty for a real exponent.
struct Exponents {
    std::vector<double> re;
    std::vector<double> im;
    bool Complex() const { return !im.empty(); }
};

// Reads the exponent of Power for a receiver of shape s: a complex scalar or a number (one
// exponent for every cell), a real, integer, complex or complex-element matrix of the receiver's
// size, or an array of numbers or complex scalars read from index 1 (element j of one dimension
// for a one-row receiver, element (i, j) of two otherwise). A matrix of another size shows
// "Matrix dimensions must agree."; any other exponent, an array of another rank or too small
// included, shows "Incorrect type of object." — except, with silentPassOver, an object of another
// kind and an array that holds neither numbers nor complex values, which are refused silently.
// Returns false after a refusal.
bool ReadExponent(const Variant& Arr, Shape s, Exponents& e, bool silentPassOver = false);

// The base of LogBaseM: a number (lnBase = its logarithm) or a complex scalar (its logarithm
// (m, t) and D = t^2 + m^2).
struct LogBase {
    bool complex = false;
    double lnBase = 0, m = 0, t = 0, D = 0;
};
// Reads a number (numeric text and the empty value included) or a complex scalar; anything else
// shows `refusal` and gives nothing.
std::optional<LogBase> ReadLogBase(const Variant& base, const std::string& refusal);
// The logarithm to the base of a cell whose natural logarithm is (l, s).
inline ComplexCell LogToBase(const LogBase& b, double l, double s) {
    if (!b.complex) return {l / b.lnBase, s / b.lnBase};
    return {(b.t * s + b.m * l) / b.D, (s * b.m - b.t * l) / b.D};
}

}  // namespace matrix::complexfn
