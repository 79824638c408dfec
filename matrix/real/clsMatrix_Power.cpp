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
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/core/Operand.h"
#include "matrix/core/OperandTests.h"
#include "matrix/core/Sqrt.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace {

const std::string kIncorrectTypeStop = "Incorrect type of object.";
const std::string kIncorrectBase = "incorrect type of base";
const std::string kLogOfZero = "Log of zero.";

// One exponent per cell in column-major order; im is empty for a real exponent.
struct Exponents {
    std::vector<double> re;
    std::vector<double> im;
    bool Complex() const { return !im.empty(); }
};

// True when a matrix exponent has the receiver's size; otherwise shows the message.
template <class K>
bool SizesAgree(const K& k, matrix::Shape s) {
    if (k.size1 == s.rows && k.size2 == s.cols) return true;
    matrix::ShowMessage(matrix::kDimensionsMustAgree);
    return false;
}

// The exponent of every cell from an array indexed from 1 over the receiver's shape: element j
// for a one-row receiver, element (i, j) otherwise. An array of another rank, or too small, is
// refused.
template <class T, class Get>
bool FromArray(const Array<T>& a, matrix::Shape s, Get get) {
    const bool oneRow = s.rows == 1;
    if (a.Rank() != (oneRow ? 1 : 2)) return false;
    if (a.LBound(1) > 1 || a.UBound(1) < (oneRow ? s.cols : s.rows)) return false;
    if (!oneRow && (a.LBound(2) > 1 || a.UBound(2) < s.cols)) return false;
    for (int32_t j = 1; j <= s.cols; ++j)
        for (int32_t i = 1; i <= s.rows; ++i)
            if (!get(oneRow ? a(j) : a(i, j),
                     static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * s.rows))
                return false;
    return true;
}

// Classifies the exponent of Power. Returns false after the refusal's message.
bool ReadExponent(const Variant& Arr, matrix::Shape s, Exponents& e) {
    const size_t n = s.Count();
    matrix::Operand op = matrix::ClassifyOperand(Arr, false);
    bool ok = true;
    switch (op.index()) {
        case 1: {  // complex scalar
            const clsComplex& z = *std::get<1>(op);
            e.re.assign(n, z.Real);
            e.im.assign(n, z.Image);
            return true;
        }
        case 2: {
            const clsMatrix& m = *std::get<2>(op);
            if (!SizesAgree(m, s)) return false;
            e.re = m.Cells();
            return true;
        }
        case 3: {
            const clsLong& l = *std::get<3>(op);
            if (!SizesAgree(l, s)) return false;
            e.re.assign(l.Cells().begin(), l.Cells().end());
            return true;
        }
        case 4: {
            const clsComplexMatrix& c = *std::get<4>(op);
            if (!SizesAgree(c, s)) return false;
            e.re = c.RealCells();
            e.im = c.ImageCells();
            return true;
        }
        case 5: {
            const clsMatrixComplex& mc = *std::get<5>(op);
            if (!SizesAgree(mc, s)) return false;
            e.re = mc.GetRealArrAll().Cells();
            e.im = mc.GetImageArrAll().Cells();
            return true;
        }
        case 6:
            e.re.assign(n, 0.0);
            ok = FromArray(std::get<6>(op), s, [&](int32_t v, size_t k) { return (e.re[k] = v), true; });
            break;
        case 7:
            e.re.assign(n, 0.0);
            ok = FromArray(std::get<7>(op), s, [&](double v, size_t k) { return (e.re[k] = v), true; });
            break;
        case 8:
            e.re.assign(n, 0.0);
            e.im.assign(n, 0.0);
            ok = FromArray(std::get<8>(op), s, [&](const ComplexRef& z, size_t k) {
                if (!z) return false;
                e.re[k] = z->Real;
                e.im[k] = z->Image;
                return true;
            });
            break;
        case 9:
            e.re.assign(n, std::get<9>(op));
            return true;
        default:
            ok = false;
    }
    if (!ok) matrix::ShowMessage(kIncorrectTypeStop);
    return ok;
}

}  // namespace

Variant clsMatrix::Power(const Variant& Arr) const {
    const auto view = matrix::CellsView<double>::Of(size1, size2, Cells());
    if (!view.HasCells()) return Variant();
    Exponents e;
    if (!ReadExponent(Arr, view.shape, e)) return Variant();
    const size_t n = view.Count();
    if (e.re.size() != n || (e.Complex() && e.im.size() != n)) {  // a matrix whose store lost its sizes
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return Variant();
    }

    const bool negativeCell = std::any_of(view.data, view.data + n, [](double x) { return x < 0; });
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
    const auto view = matrix::CellsView<double>::Of(size1, size2, Cells());
    if (!view.HasCells()) return Variant();
    const size_t n = view.Count();
    bool complex = std::any_of(view.data, view.data + n, [](double x) { return x < 0; });

    // The divisor: ln(base) for a number base; for a complex base (m, t) = its logarithm and
    // D = t^2 + m^2, the squared modulus of that logarithm.
    bool complexBase = false;
    double lnBase = 0, m = 0, t = 0, D = 0;
    if (base.IsObject()) {
        const auto* z = dynamic_cast<const clsComplex*>(base.Object().get());
        if (!z || z->TypeOfMatrix != tag::Scalar) {
            matrix::ShowMessage(kIncorrectBase);
            return Variant();
        }
        m = std::log(std::sqrt(z->Real * z->Real + z->Image * z->Image));
        t = Atan2(z->Image, z->Real);
        D = t * t + m * m;
        complexBase = complex = true;
    } else if (base.IsNumeric()) {
        lnBase = std::log(base.ToDouble());
    } else {
        matrix::ShowMessage(kIncorrectBase);
        return Variant();
    }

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
            re[k] = std::log(x) / lnBase;
            return;
        }
        const double l = std::log(std::fabs(x)), s = Atan2(0, x);
        if (!complexBase) {
            re[k] = l / lnBase;
            im[k] = s / lnBase;
        } else {
            re[k] = (t * s + m * l) / D;
            im[k] = (s * m - t * l) / D;
        }
    });
    // A base of 1, 0 or below (a zero or undefined divisor) leaves values that no store may hold.
    matrix::ReplaceNonFinite(re.data(), n, overflow);
    matrix::ReplaceNonFinite(im.data(), im.size(), overflow);
    return matrix::RealOrComplexResult(view.shape, std::move(re), std::move(im));
}

Variant clsMatrix::SqrM() const {
    return SqrtOfCells(*this);
}
