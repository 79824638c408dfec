// The element-wise functions of real cells, as data: for each function its cell formula, the
// guard that gives some cells a substitute instead (with the substitute and the message), and for
// the functions whose value is real on part of the line only, the domain and the complex scalar's
// function that serves the cells outside it. A kind's member is one line that runs a row through
// one of the two frames below (RealFunctionMembers.h); the integer kind runs the same rows, with
// the few of its own below that guard both sides of the line.
//
// Numbers that differ between kinds stand in the rows: the substitutes (kOverflow, kDivideByZero
// or 0), the messages, and the reduction that keeps TanhM and CothM within range (divide by 10
// until |x| <= 700).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "matrix/core/ElementWise.h"
#include "matrix/core/OperatorFrame.h"
#include "matrix/core/Variant.h"

class clsComplex;
class clsMatrix;

namespace matrix::cells {

inline const std::string kLogOfZero = "Log of zero.";

inline const CellGuard kOverflowGuard{kOverflow, &kOverflowMessage};
inline const CellGuard kDivideGuard{kDivideByZero, &kDivideByZeroMessage};
inline const CellGuard kLogOfZeroGuard{kDivideByZero, &kLogOfZero};
inline const CellGuard kSilentZero{0.0, nullptr};

inline double Sgn(double x) {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}
// x divided by 10 until its magnitude is at most 700, so that exp and 1/exp of it stay finite;
// beyond 700 TanhM and CothM are exactly sgn(x).
inline double Reduced(double x) {
    double y = x;
    while (std::fabs(y) > 700 && std::isfinite(y)) y /= 10;
    return y;
}
// e - 1/e with e = exp(y): the denominator of CothM and CschM. It is 0 not only for y = 0 but also
// for cells so small that exp rounds to 1, which their guards treat alike.
inline double ExpDifference(double y) {
    const double e = std::exp(y);
    return e - 1 / e;
}

// --- Functions within the real domain ---------------------------------------------------------

// A cell formula, the cells it does not serve (guarded) and what they take instead.
template <class Value, class Guarded>
struct Within {
    Value value;
    Guarded guarded;
    CellGuard guard = {};
};
template <class Value, class Guarded>
Within(Value, Guarded) -> Within<Value, Guarded>;
template <class Value, class Guarded>
Within(Value, Guarded, CellGuard) -> Within<Value, Guarded>;

inline const auto Sin = Within{[](double x) { return std::sin(x); }, kNoGuard};
inline const auto Cos = Within{[](double x) { return std::cos(x); }, kNoGuard};
inline const auto Tan = Within{[](double x) { return std::tan(x); }, kNoGuard};
inline const auto Atan = Within{[](double x) { return std::atan(x); }, kNoGuard};
inline const auto Exp = Within{[](double x) { return std::exp(x); }, kNoGuard};
inline const auto Abs = Within{[](double x) { return std::fabs(x); }, kNoGuard};

inline const auto Sinh = Within{[](double x) {
                                    const double e = std::exp(x);
                                    return (e - 1 / e) / 2;
                                },
                                [](double x) { return x > 709; }, kOverflowGuard};
inline const auto Cosh = Within{[](double x) {
                                    const double e = std::exp(x);
                                    return (1 / e + e) / 2;
                                },
                                [](double x) { return x > 709; }, kOverflowGuard};
inline const auto Sech = Within{[](double x) {
                                    const double e = std::exp(x);
                                    return 2 / (1 / e + e);
                                },
                                [](double x) { return x > 709; }, kSilentZero};
inline const auto Tanh = Within{[](double x) {
                                    const double e = std::exp(Reduced(x));
                                    return (e - 1 / e) / (1 / e + e);
                                },
                                kNoGuard};
inline const auto Coth =
    Within{[](double x) {
               const double e = std::exp(Reduced(x));
               return (1 / e + e) / (e - 1 / e);
           },
           [](double x) { return x == 0 || ExpDifference(Reduced(x)) == 0; }, kDivideGuard};
inline const auto Csch = Within{[](double x) { return 2 / ExpDifference(x); },
                                [](double x) { return x == 0 || ExpDifference(x) == 0; }, kDivideGuard};
inline const auto Cot =
    Within{[](double x) { return 1 / std::tan(x); }, [](double x) { return x == 0; }, kDivideGuard};
inline const auto Sec =
    Within{[](double x) { return 1 / std::cos(x); }, [](double x) { return std::cos(x) == 0; }, kDivideGuard};
inline const auto Csc =
    Within{[](double x) { return 1 / std::sin(x); }, [](double x) { return std::sin(x) == 0; }, kDivideGuard};
inline const auto Acot =
    Within{[](double x) { return Sgn(x) * 2 * std::atan(1.0) - std::atan(x); }, kNoGuard};
// The logarithmic formulas lose the value where x * x overflows or the sum under the logarithm
// cancels to zero (large negative cells); there the cell takes the library's own asinh, which
// stays finite for every finite cell.
inline const auto Asinh = Within{[](double x) {
                                     const double v = std::log(x + std::sqrt(x * x + 1));
                                     return std::isfinite(v) ? v : std::asinh(x);
                                 },
                                 kNoGuard};
inline const auto Acsch = Within{[](double x) {
                                     const double v = std::log((Sgn(x) * std::sqrt(x * x + 1) + 1) / x);
                                     return std::isfinite(v) ? v : std::asinh(1 / x);
                                 },
                                 [](double x) { return x == 0; }, kDivideGuard};

// The integer kind's own rows. Its hyperbolic functions guard both sides of the line, as the
// complex kinds do: beyond |x| > 709 SinhM and CoshM take 1e305 with "Overflow.", SechM and CschM
// 0 silently (their values there are below 1e-307). AsinhM is taken odd-symmetrically, so that a
// negative cell is computed from its magnitude and x + sqrt(x^2 + 1) never cancels.
inline bool BeyondExp(double x) {
    return std::fabs(x) > 709;
}
inline const auto SinhBothSides = Within{Sinh.value, BeyondExp, kOverflowGuard};
inline const auto CoshBothSides = Within{Cosh.value, BeyondExp, kOverflowGuard};
inline const auto SechBothSides = Within{Sech.value, BeyondExp, kSilentZero};
inline const auto CschBothSides =
    Within{[](double x) { return BeyondExp(x) ? 0.0 : Csch.value(x); }, Csch.guarded, Csch.guard};
inline const auto AsinhOdd =
    Within{[](double x) { return x < 0 ? -Asinh.value(-x) : Asinh.value(x); }, kNoGuard};

// The frame of these functions: a new real matrix of x's shape (empty name) whose cells are the
// row's formula or its guard's substitute, one message per call; a value beyond range is
// substituted or raises run-time error 6 (rule). Null for x without cells.
template <class T, class Value, class Guarded>
std::shared_ptr<clsMatrix> Map(const View<T>& x, const Within<Value, Guarded>& f,
                               OnOverflow rule = OnOverflow::Substitute) {
    if (!x.HasCells()) return nullptr;
    ResultCells<false> r(x.shape);
    MapCells(x.re, x.shape, r.re.Cells().data(), f.value, f.guarded, f.guard, rule);
    return MakeResult(std::move(r));
}

// --- Functions leaving the real domain ----------------------------------------------------------

// A cell outside the domain takes the complex scalar's function of the same name (both parts
// divided by `divisor`); the other cells are served as a Within row serves them.
struct Leaving {
    bool (*outside)(double x);
    double (*value)(double x);
    std::shared_ptr<clsComplex> (clsComplex::*fallback)() const;
    bool (*guarded)(double x) = [](double) { return false; };
    CellGuard guard = {};
    double divisor = 1;
};

extern const Leaving Asin, Acos, Acosh, Atanh, Acoth, Asec, Asech, Acsc, Log, Log2, Log10;

// The frame of these functions: a tagged value holding a new real matrix of x's shape when every
// cell lies in the domain, else a new complex matrix; the empty value for x without cells.
Variant Map(const RealView& x, const Leaving& f);
Variant Map(const LongView& x, const Leaving& f);

}  // namespace matrix::cells
