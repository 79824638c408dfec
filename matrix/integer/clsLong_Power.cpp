// Logarithms, power and square root of the integer matrix. The cells are taken as 64-bit floats;
// the power goes through the shared power rule (ComplexPower.h), so zero and negative cells behave
// as in every other kind; the square root is the real kind's.
#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/ComplexPower.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/core/ComplexFunctions.h"
#include "matrix/kinds/Sqrt.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace {

const std::string kLogOfZero = "Log of zero.";

// The cells as 64-bit floats in column-major order.
std::vector<double> AsDoubles(const std::vector<int32_t>& cells) { return {cells.begin(), cells.end()}; }

// The shape of an array result: one dimension for one row, else two, indexed from 1.
Array<double> Shaped(matrix::Shape s, std::vector<double> cells) {
    Array<double> a = s.rows == 1 ? Array<double>::Vector(1, s.cols) : Array<double>::Matrix(1, s.rows, 1, s.cols);
    a.Cells() = std::move(cells);
    return a;
}

// The logarithm family: ln x / D for each cell (no division when D is absent).
Variant Logarithm(const clsLong& m, const double* D) {
    const auto view = matrix::View<int32_t>::Of(m.size1, m.size2, m.Cells());
    if (!view.HasCells()) return Variant();
    const size_t n = view.Count();
    const std::vector<double> x = AsDoubles(m.Cells());
    const bool complex = std::any_of(x.begin(), x.end(), [](double v) { return v < 0; });
    std::vector<double> re(n, 0.0), im(complex ? n : 0, 0.0);
    matrix::OnceWarning logOfZero(kLogOfZero);
    auto divide = [&](double v) {
        if (!D) return v;
        if (*D == 0 || !std::isfinite(*D)) {
            if (*D == 0) vb::Raise(v == 0 ? vb::Overflow : vb::DivisionByZero);
            vb::Raise(vb::InvalidProcedureCall);  // the logarithm of a base of 0 or below
        }
        return v / *D;
    };
    matrix::ForCellsRowByRow(view.shape, [&](size_t k) {
        if (x[k] == 0) {
            re[k] = matrix::kDivideByZero;
            logOfZero();
            return;
        }
        if (x[k] > 0) {
            re[k] = divide(std::log(x[k]));
            return;
        }
        auto z = std::make_shared<clsComplex>();
        z->SetComplex(x[k], 0);
        const auto l = z->LogM();
        re[k] = divide(l->Real);
        im[k] = divide(l->Image);
    });
    if (!complex) return std::make_shared<clsMatrix>()->SetRealAll(Shaped(view.shape, std::move(re)));
    auto out = std::make_shared<clsMatrixComplex>();
    out->SetComplexAll(Shaped(view.shape, std::move(re)), Shaped(view.shape, std::move(im)));
    return out;
}

// ln of a base; NaN (not raised yet) for a base of 0 or below, which only a nonzero cell needs.
double LogOfBase(double a) { return a > 0 ? std::log(a) : std::nan(""); }

}  // namespace

Variant clsLong::LogM() const { return Logarithm(*this, nullptr); }

Variant clsLong::Log2M() const {
    const double D = std::log(2.0);
    return Logarithm(*this, &D);
}

Variant clsLong::Log10M() const {
    const double D = std::log(10.0);
    return Logarithm(*this, &D);
}

Variant clsLong::LogBaseM(const Variant& base) const {
    const double D = LogOfBase(base.ToDouble());
    return Logarithm(*this, &D);
}

Variant clsLong::Power(const Variant& Arr) const {
    const auto view = matrix::View<int32_t>::Of(size1, size2, Cells());
    if (!view.HasCells()) return Variant();
    matrix::complexfn::Exponents e;
    if (!matrix::complexfn::ReadExponent(Arr, view.shape, e)) return Variant();
    const size_t n = view.Count();
    const bool negativeCell = std::any_of(view.re, view.re + n, [](int32_t x) { return x < 0; });
    const bool complex = e.Complex() || negativeCell;
    std::vector<double> re(n, 0.0), im(complex ? n : 0, 0.0);
    matrix::ForCellsRowByRow(view.shape, [&](size_t k) {
        const matrix::PowerBase base(view[k], 0.0);
        const auto [r, i] = e.Complex() ? base.To(e.re[k], e.im[k]) : base.To(e.re[k], matrix::Zero{});
        re[k] = r;
        if (complex) im[k] = i;
    });
    return matrix::RealOrComplexResult(view.shape, std::move(re), std::move(im));
}

Variant clsLong::SqrM() const {
    clsMatrix cells;
    if (size1 >= 1 && size2 >= 1) cells.SetRealAll_L(GetRealAll());
    return SqrtOfCells(cells);
}
