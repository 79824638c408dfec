// The rows of the functions that leave the real domain, and their frame (see CellFunctions.h).
#include "matrix/core/CellFunctions.h"

#include "matrix/core/ElementWiseComplex.h"
#include "matrix/scalar/clsComplex.h"

namespace matrix::cells {
namespace {

// Computes inverse trigonometric, inverse hyperbolic and logarithm functions on real or integer
// cells, switching to complex numbers where the real formula has no answer. Each Leaving row holds
// a test for cells outside the real domain, the real formula and the clsComplex member that takes
// over. Some rows also mark a cell value where the formula would divide by zero or take the log of
// zero, with the guard for it. Both Map overloads pass their row to MapLeaving, which runs the
// cells through it and builds the result.
bool AbsAboveOne(double x) {
    return std::fabs(x) > 1;
}
bool AbsBelowOne(double x) {
    return std::fabs(x) < 1;
}
bool AbsIsOne(double x) {
    return std::fabs(x) == 1;
}
bool IsZero(double x) {
    return x == 0;
}
bool Negative(double x) {
    return x < 0;
}

}  // namespace

const Leaving Asin{.outside = AbsAboveOne,
                   .value =
                       [](double x) {
                           // At 1 and -1 the square root is 0 and the quotient would divide by it,
                           // so the ends return plus or minus pi/2 directly. For x = 0.5 the
                           // formula gives atan(0.5 / 0.8660) = 0.5236.
                           return std::fabs(x) < 1 ? std::atan(x / std::sqrt(1 - x * x))
                                                   : Sgn(x) * 2 * std::atan(1.0);
                       },
                   .fallback = &clsComplex::AsinM};

const Leaving Acos{.outside = AbsAboveOne,
                   .value =
                       [](double x) {
                           // Both ends are answered before the formula, which would divide by zero
                           // there: 1 gives 0 and -1 gives pi. For x = 0.5 it gives 1.5708 -
                           // 0.5236 = 1.0472.
                           if (x == 1) return 0.0;
                           if (x == -1) return 4 * std::atan(1.0);
                           return 2 * std::atan(1.0) - std::atan(x / std::sqrt(1 - x * x));
                       },
                   .fallback = &clsComplex::AcosM};

// The end x = 1 needs no guard, as the formula gives log(1) = 0.
const Leaving Acosh{.outside = [](double x) { return x < 1; },
                    .value = [](double x) { return std::log(x + std::sqrt(x * x - 1)); },
                    .fallback = &clsComplex::AcoshM};

// The guarded ends are inside the outside test's limit but break the formula: 1 divides by zero
// and -1 takes the log of zero.
const Leaving Atanh{.outside = AbsAboveOne,
                    .value = [](double x) { return std::log((x + 1) / (1 - x)) / 2; },
                    .fallback = &clsComplex::AtanhM,
                    .guarded = AbsIsOne,
                    .guard = kDivideGuard};

// The mirror of Atanh: here cells between -1 and 1 go to the complex fallback, and x = 2 gives
// log(3 / 1) / 2 = 0.5493.
const Leaving Acoth{.outside = AbsBelowOne,
                    .value = [](double x) { return std::log((x + 1) / (x - 1)) / 2; },
                    .fallback = &clsComplex::AcothM,
                    .guarded = AbsIsOne,
                    .guard = kDivideGuard};

const Leaving Asec{.outside = AbsBelowOne,
                   .value =
                       [](double x) {
                           if (x == 1) return 0.0;
                           if (x == -1) return 4 * std::atan(1.0);
                           // Sgn puts negative cells in the upper half of the range: 2 gives
                           // 1.5708 - 0.5236 = 1.0472 and -2 gives 1.5708 + 0.5236 = 2.0944.
                           return 2 * std::atan(1.0) - Sgn(x) * std::atan(1 / std::sqrt(std::pow(x, 2) - 1));
                       },
                   .fallback = &clsComplex::AsecM};

// Zero passes the domain test but is the formula's divisor, hence its guard.
const Leaving Asech{.outside = [](double x) { return x < 0 || x > 1; },
                    .value = [](double x) { return std::log((1 + std::sqrt(1 - x * x)) / x); },
                    .fallback = &clsComplex::AsechM,
                    .guarded = IsZero,
                    .guard = kDivideGuard};

const Leaving Acsc{.outside = AbsBelowOne,
                   .value =
                       [](double x) {
                           if (std::fabs(x) == 1) return Sgn(x) * 2 * std::atan(1.0);
                           return Sgn(x) * std::atan(1 / std::sqrt(std::pow(x, 2) - 1));
                       },
                   .fallback = &clsComplex::AcscM};

// The three logarithms all fall back to the complex scalar's natural logarithm.
const Leaving Log{.outside = Negative,
                  .value = [](double x) { return std::log(x); },
                  .fallback = &clsComplex::LogM,
                  .guarded = IsZero,
                  .guard = kLogOfZeroGuard};

// The divisor serves the fallback alone, because the real formula already divides by log(2). A
// cell of -8 becomes (2.0794 + 3.1416i) / 0.6931, about 3 + 4.5324i.
const Leaving Log2{.outside = Negative,
                   .value = [](double x) { return std::log(x) / std::log(2.0); },
                   .fallback = &clsComplex::LogM,
                   .guarded = IsZero,
                   .guard = kLogOfZeroGuard,
                   .divisor = std::log(2.0)};

const Leaving Log10{.outside = Negative,
                    .value = [](double x) { return std::log(x) / std::log(10.0); },
                    .fallback = &clsComplex::LogM,
                    .guarded = IsZero,
                    .guard = kLogOfZeroGuard,
                    .divisor = std::log(10.0)};

template <class T>
Variant MapLeaving(const View<T>& x, const Leaving& f) {
    if (!x.HasCells()) return Variant();
    const auto fallback = [&](double v) {
        // The temporary complex number lives until the end of this statement, long enough for the
        // member call made through its raw pointer.
        const ComplexRef z = (MakeComplex(v, 0).get()->*f.fallback)();
        return std::pair{z->Real / f.divisor, z->Image / f.divisor};
    };
    DomainCells cells =
        MapCellsLeavingDomain(x.re, x.shape, f.outside, f.value, f.guarded, f.guard, fallback);
    return RealOrComplexResult(x.shape, std::move(cells.re), std::move(cells.im));
}

Variant Map(const RealView& x, const Leaving& f) {
    return MapLeaving(x, f);
}
Variant Map(const LongView& x, const Leaving& f) {
    return MapLeaving(x, f);
}

}  // namespace matrix::cells
