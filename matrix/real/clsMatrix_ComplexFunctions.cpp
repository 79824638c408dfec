// The element-wise functions of the real matrix whose value is real on only part of the real
// line: the inverse sine, cosine, secant and cosecant, the inverse hyperbolic cosine, tangent,
// cotangent and secant, and the three logarithms. Each is one row of a table (domain, value
// inside it, guard, complex fallback) run through the shared frame of ElementWiseComplex.h: a
// real result while every cell lies in the domain, else a complex one whose cells outside the
// domain take the complex scalar's function of the same name.
#include <cmath>

#include "matrix/core/ElementWiseComplex.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace {

using matrix::CellGuard;

const std::string kLogOfZero = "Log of zero.";

double Sgn(double x) {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}
bool Never(double) {
    return false;
}
double One() {
    return 1.0;
}
double Ln2() {
    return std::log(2.0);
}
double Ln10() {
    return std::log(10.0);
}

// One function that leaves the real domain.
struct DomainFunction {
    bool (*outside)(double x);                   // the cell falls back to the complex scalar
    double (*value)(double x);                   // the value of a cell inside the domain
    ComplexRef (clsComplex::*fallback)() const;  // the complex scalar's function of the same name
    bool (*guarded)(double x) = Never;           // the cell takes the guard's substitute
    CellGuard guard = {};
    double (*divisor)() = One;  // both parts of the fallback are divided by it
};

const CellGuard kDivideByZeroGuard{matrix::kDivideByZero, &matrix::kDivideByZeroMessage};
const CellGuard kLogOfZeroGuard{matrix::kDivideByZero, &kLogOfZero};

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

const DomainFunction kAsin{.outside = AbsAboveOne,
                           .value =
                               [](double x) {
                                   return std::fabs(x) < 1 ? std::atan(x / std::sqrt(1 - x * x))
                                                           : Sgn(x) * 2 * std::atan(1.0);
                               },
                           .fallback = &clsComplex::AsinM};

const DomainFunction kAcos{.outside = AbsAboveOne,
                           .value =
                               [](double x) {
                                   if (x == 1) return 0.0;
                                   if (x == -1) return 4 * std::atan(1.0);
                                   return 2 * std::atan(1.0) - std::atan(x / std::sqrt(1 - x * x));
                               },
                           .fallback = &clsComplex::AcosM};

const DomainFunction kAcosh{.outside = [](double x) { return x < 1; },
                            .value = [](double x) { return std::log(x + std::sqrt(x * x - 1)); },
                            .fallback = &clsComplex::AcoshM};

const DomainFunction kAtanh{.outside = AbsAboveOne,
                            .value = [](double x) { return std::log((x + 1) / (1 - x)) / 2; },
                            .fallback = &clsComplex::AtanhM,
                            .guarded = AbsIsOne,
                            .guard = kDivideByZeroGuard};

const DomainFunction kAcoth{.outside = AbsBelowOne,
                            .value = [](double x) { return std::log((x + 1) / (x - 1)) / 2; },
                            .fallback = &clsComplex::AcothM,
                            .guarded = AbsIsOne,
                            .guard = kDivideByZeroGuard};

const DomainFunction kAsec{.outside = AbsBelowOne,
                           .value =
                               [](double x) {
                                   if (x == 1) return 0.0;
                                   if (x == -1) return 4 * std::atan(1.0);
                                   return 2 * std::atan(1.0) -
                                          Sgn(x) * std::atan(1 / std::sqrt(std::pow(x, 2) - 1));
                               },
                           .fallback = &clsComplex::AsecM};

const DomainFunction kAsech{.outside = [](double x) { return x < 0 || x > 1; },
                            .value = [](double x) { return std::log((1 + std::sqrt(1 - x * x)) / x); },
                            .fallback = &clsComplex::AsechM,
                            .guarded = IsZero,
                            .guard = kDivideByZeroGuard};

const DomainFunction kAcsc{.outside = AbsBelowOne,
                           .value =
                               [](double x) {
                                   if (std::fabs(x) == 1) return Sgn(x) * 2 * std::atan(1.0);
                                   return Sgn(x) * std::atan(1 / std::sqrt(std::pow(x, 2) - 1));
                               },
                           .fallback = &clsComplex::AcscM};

// The three logarithms all fall back to the complex scalar's natural logarithm.
const DomainFunction kLog{.outside = Negative,
                          .value = [](double x) { return std::log(x); },
                          .fallback = &clsComplex::LogM,
                          .guarded = IsZero,
                          .guard = kLogOfZeroGuard};

const DomainFunction kLog2{.outside = Negative,
                           .value = [](double x) { return std::log(x) / std::log(2.0); },
                           .fallback = &clsComplex::LogM,
                           .guarded = IsZero,
                           .guard = kLogOfZeroGuard,
                           .divisor = Ln2};

const DomainFunction kLog10{.outside = Negative,
                            .value = [](double x) { return std::log(x) / std::log(10.0); },
                            .fallback = &clsComplex::LogM,
                            .guarded = IsZero,
                            .guard = kLogOfZeroGuard,
                            .divisor = Ln10};

// The one walk of the eleven members: a tagged value holding a clsMatrix or a clsComplexMatrix of
// the receiver's shape with an empty name; a receiver without cells gives the empty value.
Variant Apply(const clsMatrix& m, const DomainFunction& f) {
    const auto view = matrix::CellsView<double>::Of(m.size1, m.size2, m.Cells());
    if (!view.HasCells()) return Variant();
    const auto fallback = [&](double x) {
        const ComplexRef z = (MakeComplex(x, 0).get()->*f.fallback)();
        const double d = f.divisor();
        return std::pair{z->Real / d, z->Image / d};
    };
    matrix::DomainCells cells = matrix::MapCellsLeavingDomain(view.data, view.shape, f.outside, f.value,
                                                              f.guarded, f.guard, fallback);
    return matrix::RealOrComplexResult(view.shape, std::move(cells.re), std::move(cells.im));
}

}  // namespace

Variant clsMatrix::AsinM() const {
    return Apply(*this, kAsin);
}
Variant clsMatrix::AcosM() const {
    return Apply(*this, kAcos);
}
Variant clsMatrix::AcoshM() const {
    return Apply(*this, kAcosh);
}
Variant clsMatrix::AtanhM() const {
    return Apply(*this, kAtanh);
}
Variant clsMatrix::AcothM() const {
    return Apply(*this, kAcoth);
}
Variant clsMatrix::AsecM() const {
    return Apply(*this, kAsec);
}
Variant clsMatrix::AsechM() const {
    return Apply(*this, kAsech);
}
Variant clsMatrix::AcscM() const {
    return Apply(*this, kAcsc);
}
Variant clsMatrix::LogM() const {
    return Apply(*this, kLog);
}
Variant clsMatrix::Log2M() const {
    return Apply(*this, kLog2);
}
Variant clsMatrix::Log10M() const {
    return Apply(*this, kLog10);
}
