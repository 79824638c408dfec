// Power, logarithm to any base and square root of the cells of the real matrix. The exponent of
// Power may be of any kind the library knows; it is classified once by the operators' dispatch
// (Operand.h) and turned into one real or complex exponent per cell. Every power is formed
// through the logarithm of the cell: x^p = exp(p ln x), x^(a+bi) = exp(a ln x) (cos b ln x +
// i sin b ln x).
//
// Cells the logarithm does not reach are settled here: a negative cell takes the complex
// logarithm (ln |x|, pi), which turns the result complex; a zero cell gives 0 for a positive
// exponent, 1 for a zero exponent and 1e306 with "Divide by zero." for a negative one; a power
// beyond the floating-point range gives 1e305 with "Overflow.".
#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/ComplexFunctions.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/kinds/Operand.h"
#include "matrix/core/OperandTests.h"
#include "matrix/kinds/Sqrt.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace fn = matrix::complexfn;

namespace {

const std::string kIncorrectBase = "incorrect type of base";
const std::string kLogOfZero = "Log of zero.";

}  // namespace

Variant clsMatrix::Power(const Variant& Arr) const {
    const auto view = matrix::View<double>::Of(size1, size2, Cells());
    if (!view.HasCells()) return Variant();
    fn::Exponents e;
    if (!fn::ReadExponent(Arr, view.shape, e)) return Variant();
    const size_t n = view.Count();
    if (e.re.size() != n || (e.Complex() && e.im.size() != n)) {  // a matrix whose store lost its sizes
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return Variant();
    }

    const bool negativeCell = std::any_of(view.re, view.re + n, [](double x) { return x < 0; });
    const bool complex = e.Complex() || negativeCell;
    std::vector<double> re(n, 0.0), im(complex ? n : 0, 0.0);
    matrix::OnceWarning divideByZero(matrix::kDivideByZeroMessage);
    matrix::OnceWarning overflow(matrix::kOverflowMessage);

    matrix::ForCellsRowByRow(view.shape, [&](size_t k) {
        const double x = view[k];
        const double a = e.re[k], b = e.Complex() ? e.im[k] : 0.0;
        if (x == 0) {  // 0^(a+bi): 0 for a > 0, 1 for a zero exponent
            if (a > 0) return;
            if (a == 0 && b == 0) {
                re[k] = 1;
                return;
            }
            re[k] = matrix::kDivideByZero;
            divideByZero();
            return;
        }
        // The logarithm of the cell: (L, theta), theta = pi for a negative cell.
        const double L = std::log(std::fabs(x));
        const double theta = x < 0 ? Atan2(0, x) : 0.0;
        if (!complex) {
            re[k] = std::exp(a * L);
            return;
        }
        // (a + bi)(L + i theta) = u + iv
        const double u = a * L - b * theta, v = L * b + a * theta;
        re[k] = std::exp(u) * std::cos(v);
        im[k] = std::exp(u) * std::sin(v);
    });
    matrix::ReplaceNonFinite(re.data(), n, overflow);
    matrix::ReplaceNonFinite(im.data(), im.size(), overflow);
    return matrix::RealOrComplexResult(view.shape, std::move(re), std::move(im));
}

Variant clsMatrix::LogBaseM(const Variant& base) const {
    const auto view = matrix::View<double>::Of(size1, size2, Cells());
    if (!view.HasCells()) return Variant();
    const size_t n = view.Count();
    bool complex = std::any_of(view.re, view.re + n, [](double x) { return x < 0; });

    // The divisor: ln(base) for a number base, the logarithm of a complex base otherwise.
    const std::optional<fn::LogBase> lb = fn::ReadLogBase(base, kIncorrectBase);
    if (!lb) return Variant();
    const bool complexBase = lb->complex;
    complex = complex || complexBase;

    std::vector<double> re(n, 0.0), im(complex ? n : 0, 0.0);
    matrix::OnceWarning logOfZero(kLogOfZero);
    matrix::OnceWarning overflow(matrix::kOverflowMessage);
    matrix::ForCellsRowByRow(view.shape, [&](size_t k) {
        const double x = view[k];
        if (x == 0) {  // positive whatever the base
            re[k] = matrix::kDivideByZero;
            logOfZero();
            return;
        }
        if (x > 0 && !complexBase) {
            re[k] = std::log(x) / lb->lnBase;
            return;
        }
        const double l = std::log(std::fabs(x)), s = Atan2(0, x);
        const matrix::ComplexCell z = fn::LogToBase(*lb, l, s);
        re[k] = z.re;
        im[k] = z.im;
    });
    // A base of 1, 0 or below (a zero or undefined divisor) leaves values that no store may hold.
    matrix::ReplaceNonFinite(re.data(), n, overflow);
    matrix::ReplaceNonFinite(im.data(), im.size(), overflow);
    return matrix::RealOrComplexResult(view.shape, std::move(re), std::move(im));
}

Variant clsMatrix::SqrM() const {
    return SqrtOfCells(*this);
}
