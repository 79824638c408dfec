// The element-wise functions of the real matrix that stay within the real domain, and the
// absolute value. Each is one cell formula and, where the formula would divide by zero or
// overflow, a guard with its substitute and message, walked by the frame of ElementWise.h.
#include <cmath>
#include <memory>

#include "matrix/core/ElementWise.h"
#include "matrix/real/clsMatrix.h"

namespace {

using matrix::CellGuard;
using matrix::kNoGuard;

const CellGuard kOverflowGuard{matrix::kOverflow, &matrix::kOverflowMessage};
const CellGuard kDivideGuard{matrix::kDivideByZero, &matrix::kDivideByZeroMessage};
const CellGuard kSilentZero{0.0, nullptr};

double Sgn(double x) {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}

// TanhM and CothM take the exponential of x divided by 10 until its magnitude is at most 700, so
// that exp(y) and 1/exp(y) stay finite; beyond 700 the value is exactly sgn(x).
double Reduced(double x) {
    double y = x;
    while (std::fabs(y) > 700 && std::isfinite(y)) y /= 10;
    return y;
}

// The denominator e - 1/e of CothM and CschM; it is 0 not only for x = 0 but also for cells so
// small that exp rounds to 1, which the guard treats alike.
double ExpDifference(double y) {
    const double e = std::exp(y);
    return e - 1 / e;
}

// A new real matrix of the receiver's shape, its cells mapped through the frame.
template <class Value, class Guarded>
std::shared_ptr<clsMatrix> Map(const clsMatrix& m, Value value, Guarded guarded,
                               const CellGuard& guard = {}) {
    const auto x = matrix::CellsView<double>::Of(m.size1, m.size2, m.Cells());
    if (!x.HasCells()) return nullptr;
    auto r = std::make_shared<clsMatrix>();
    r->Initial_matrix(m.size1, m.size2);
    matrix::MapCells(x.data, x.shape, r->Cells().data(), value, guarded, guard);
    return r;
}

}  // namespace

std::shared_ptr<clsMatrix> clsMatrix::SinM() const {
    return Map(
        *this, [](double x) { return std::sin(x); }, kNoGuard);
}
std::shared_ptr<clsMatrix> clsMatrix::CosM() const {
    return Map(
        *this, [](double x) { return std::cos(x); }, kNoGuard);
}
std::shared_ptr<clsMatrix> clsMatrix::TanM() const {
    return Map(
        *this, [](double x) { return std::tan(x); }, kNoGuard);
}
std::shared_ptr<clsMatrix> clsMatrix::AtanM() const {
    return Map(
        *this, [](double x) { return std::atan(x); }, kNoGuard);
}
std::shared_ptr<clsMatrix> clsMatrix::ExpM() const {
    return Map(
        *this, [](double x) { return std::exp(x); }, kNoGuard);
}
std::shared_ptr<clsMatrix> clsMatrix::AbsM() const {
    return Map(
        *this, [](double x) { return std::fabs(x); }, kNoGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::SinhM() const {
    return Map(
        *this,
        [](double x) {
            const double e = std::exp(x);
            return (e - 1 / e) / 2;
        },
        [](double x) { return x > 709; }, kOverflowGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::CoshM() const {
    return Map(
        *this,
        [](double x) {
            const double e = std::exp(x);
            return (1 / e + e) / 2;
        },
        [](double x) { return x > 709; }, kOverflowGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::SechM() const {
    return Map(
        *this,
        [](double x) {
            const double e = std::exp(x);
            return 2 / (1 / e + e);
        },
        [](double x) { return x > 709; }, kSilentZero);
}

std::shared_ptr<clsMatrix> clsMatrix::TanhM() const {
    return Map(
        *this,
        [](double x) {
            const double e = std::exp(Reduced(x));
            return (e - 1 / e) / (1 / e + e);
        },
        kNoGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::CothM() const {
    return Map(
        *this,
        [](double x) {
            const double e = std::exp(Reduced(x));
            return (1 / e + e) / (e - 1 / e);
        },
        [](double x) { return x == 0 || ExpDifference(Reduced(x)) == 0; }, kDivideGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::CschM() const {
    return Map(
        *this, [](double x) { return 2 / ExpDifference(x); },
        [](double x) { return x == 0 || ExpDifference(x) == 0; }, kDivideGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::CotM() const {
    return Map(
        *this, [](double x) { return 1 / std::tan(x); }, [](double x) { return x == 0; }, kDivideGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::SecM() const {
    return Map(
        *this, [](double x) { return 1 / std::cos(x); }, [](double x) { return std::cos(x) == 0; },
        kDivideGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::CscM() const {
    return Map(
        *this, [](double x) { return 1 / std::sin(x); }, [](double x) { return std::sin(x) == 0; },
        kDivideGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::AcotM() const {
    return Map(
        *this, [](double x) { return Sgn(x) * 2 * std::atan(1.0) - std::atan(x); }, kNoGuard);
}

// The logarithmic formulas lose the value where x * x overflows or the sum under the logarithm
// cancels to zero (large negative cells); there the cell takes the same function by the library's
// own asinh, which stays finite for every finite cell.
std::shared_ptr<clsMatrix> clsMatrix::AsinhM() const {
    return Map(
        *this,
        [](double x) {
            const double v = std::log(x + std::sqrt(x * x + 1));
            return std::isfinite(v) ? v : std::asinh(x);
        },
        kNoGuard);
}

std::shared_ptr<clsMatrix> clsMatrix::AcschM() const {
    return Map(
        *this,
        [](double x) {
            const double v = std::log((Sgn(x) * std::sqrt(x * x + 1) + 1) / x);
            return std::isfinite(v) ? v : std::asinh(1 / x);
        },
        [](double x) { return x == 0; }, kDivideGuard);
}
