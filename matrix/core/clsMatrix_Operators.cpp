// The five operators of the real matrix with an operand of any kind: MTimes, Times, Plus, Minus
// and Rdivide. Each dispatcher classifies its operand once (Operand.h); each family has one kernel
// for a real operand and one for a complex operand, built on the shape rule of ElementWise.h, and
// the named workers are thin: the converting ones (MC, RArray, LArray, CArray) make the matrix the
// family works on and call the matching worker.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/Operand.h"
#include "matrix/core/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace {

using matrix::CellsView;
using matrix::Shape;

const std::string kMtimesSize = "Error using ==> Mtimes(*) Inner matrix dimensions must agree.";
const std::string kTimesSize = "Error using ==> Times(*) Inner matrix dimensions must agree.";
const std::string kPlusSize = "Error using ==> Plus(*) Inner matrix dimensions must agree.";
const std::string kMinusSize = "Error using ==> Minus(*) Inner matrix dimensions must agree.";
const std::string kRdivideSize = "Error using ==> Rdivide(*) Inner matrix dimensions must agree.";

// --- Operands as cell views ---------------------------------------------------------------------

CellsView<double> View(const clsMatrix& m) {
    return CellsView<double>::Of(m.size1, m.size2, m.Cells());
}
CellsView<int32_t> View(const clsLong& m) {
    return CellsView<int32_t>::Of(m.size1, m.size2, m.Cells());
}
CellsView<double> ScalarView(const double& a) {
    return {Shape{1, 1}, &a};
}

struct ComplexView {
    CellsView<double> re;
    CellsView<double> im;
    bool HasCells() const { return re.HasCells() && im.HasCells(); }
};
ComplexView View(const clsComplexMatrix& m) {
    return {CellsView<double>::Of(m.size1, m.size2, m.RealCells()),
            CellsView<double>::Of(m.size1, m.size2, m.ImageCells())};
}
ComplexView ScalarView(const clsComplex& a) {
    return {ScalarView(a.Real), ScalarView(a.Image)};
}

// The matrices the converting workers hand on (each released when the worker returns).
std::shared_ptr<clsMatrix> AsMatrix(const Array<double>& a) {
    return std::make_shared<clsMatrix>()->SetRealAll(a);
}
std::shared_ptr<clsLong> AsLong(const Array<int32_t>& a) {
    return std::make_shared<clsLong>()->SetRealAll(a);
}
std::shared_ptr<clsComplexMatrix> AsComplex(const clsMatrixComplex& a) {
    return std::make_shared<clsComplexMatrix>()->CopyObject_mc(a);
}
std::shared_ptr<clsComplexMatrix> AsComplex(const Array<ComplexRef>& a) {
    auto c = std::make_shared<clsComplexMatrix>();
    c->CopyObject_mcArray(a);
    return c;
}

// --- Results ------------------------------------------------------------------------------------

// A new real result of shape s (empty name, storage rule), all cells 0.
std::shared_ptr<clsMatrix> NewReal(Shape s) {
    auto r = std::make_shared<clsMatrix>();
    r->Initial_matrix(s.rows, s.cols);
    return r;
}

std::shared_ptr<clsMatrix> Finished(std::shared_ptr<clsMatrix> r) {
    matrix::OnceWarning overflow(matrix::kOverflowMessage);
    matrix::ReplaceNonFinite(r->Cells().data(), r->Cells().size(), overflow);
    return r;
}

std::shared_ptr<clsComplexMatrix> Finished(Array<double> re, Array<double> im) {
    matrix::OnceWarning overflow(matrix::kOverflowMessage);
    matrix::ReplaceNonFinite(re.Cells().data(), re.size(), overflow);
    matrix::ReplaceNonFinite(im.Cells().data(), im.size(), overflow);
    return MakeComplexMatrix(std::move(re), std::move(im));
}

// --- Kernels ------------------------------------------------------------------------------------

// The element-wise kernel of a family with a real operand: each result cell is op(x, y) of the
// cells the shape rule pairs. `warning`, when given, is shown once the cells are computed.
template <class T, class Op>
std::shared_ptr<clsMatrix> CombineReal(const clsMatrix& receiver, CellsView<T> a,
                                       const std::string& sizeMessage, Op op,
                                       const std::string* warning = nullptr) {
    const CellsView<double> x = View(receiver);
    if (!x.HasCells() || !a.HasCells()) return nullptr;
    const auto shape = matrix::ElementWiseShape(x.shape, a.shape, sizeMessage);
    if (!shape) return nullptr;
    auto r = NewReal(*shape);
    double* out = r->Cells().data();
    const double* xs = x.data;
    const T* as = a.data;
    matrix::ForPairedCells(x.shape, a.shape, shape->Count(), [&](size_t k, size_t xk, size_t ak) {
        out[k] = op(xs[xk], static_cast<double>(as[ak]));
    });
    if (warning) matrix::ShowMessage(*warning);
    return Finished(std::move(r));
}

// The element-wise kernel of a family with a complex operand: the real part of each result cell
// is re(x, real part), the imaginary part im(x, imaginary part).
template <class ReOp, class ImOp>
std::shared_ptr<clsComplexMatrix> CombineComplex(const clsMatrix& receiver, ComplexView a,
                                                 const std::string& sizeMessage, ReOp reOp, ImOp imOp) {
    const CellsView<double> x = View(receiver);
    if (!x.HasCells() || !a.HasCells()) return nullptr;
    const auto shape = matrix::ElementWiseShape(x.shape, a.re.shape, sizeMessage);
    if (!shape) return nullptr;
    Array<double> re = matrix::StoreShaped(*shape), im = matrix::StoreShaped(*shape);
    double* outRe = re.Cells().data();
    double* outIm = im.Cells().data();
    const double *xs = x.data, *ar = a.re.data, *ai = a.im.data;
    matrix::ForPairedCells(x.shape, a.re.shape, shape->Count(), [&](size_t k, size_t xk, size_t ak) {
        outRe[k] = reOp(xs[xk], ar[ak]);
        outIm[k] = imOp(xs[xk], ai[ak]);
    });
    return Finished(std::move(re), std::move(im));
}

// Division by a real divisor: a zero divisor gives +1e306 whatever the dividend, with "Divide by
// zero." once per call. Every operand cell is a divisor of some result cell, so the warning is
// due exactly when the operand holds a zero.
template <class T>
std::shared_ptr<clsMatrix> DivideReal(const clsMatrix& receiver, CellsView<T> a) {
    const bool zero = a.HasCells() && std::find(a.data, a.data + a.Count(), T{0}) != a.data + a.Count();
    return CombineReal(
        receiver, a, kRdivideSize, [](double x, double d) { return d == 0 ? matrix::kDivideByZero : x / d; },
        zero ? &matrix::kDivideByZeroMessage : nullptr);
}

// Division by a complex divisor re + i im: D = re re + im im; the real part (x re) / D, the
// imaginary part (-im x) / D; D = 0 gives the real part +1e306 (warned once) and imaginary part 0.
std::shared_ptr<clsComplexMatrix> DivideComplex(const clsMatrix& receiver, ComplexView a) {
    auto real = [](double x, double re, double D) { return D == 0 ? matrix::kDivideByZero : (x * re) / D; };
    auto imag = [](double x, double im, double D) { return D == 0 ? 0.0 : (-im * x) / D; };
    const CellsView<double> x = View(receiver);
    if (!x.HasCells() || !a.HasCells()) return nullptr;
    const auto shape = matrix::ElementWiseShape(x.shape, a.re.shape, kRdivideSize);
    if (!shape) return nullptr;
    std::vector<double> D(a.re.Count());
    bool zero = false;
    for (size_t k = 0; k < D.size(); ++k) {
        D[k] = a.re[k] * a.re[k] + a.im[k] * a.im[k];
        zero |= D[k] == 0;
    }
    Array<double> re = matrix::StoreShaped(*shape), im = matrix::StoreShaped(*shape);
    double* outRe = re.Cells().data();
    double* outIm = im.Cells().data();
    const double *xs = x.data, *ar = a.re.data, *ai = a.im.data, *ds = D.data();
    matrix::ForPairedCells(x.shape, a.re.shape, shape->Count(), [&](size_t k, size_t xk, size_t ak) {
        outRe[k] = real(xs[xk], ar[ak], ds[ak]);
        outIm[k] = imag(xs[xk], ai[ak], ds[ak]);
    });
    if (zero) matrix::ShowMessage(matrix::kDivideByZeroMessage);
    return Finished(std::move(re), std::move(im));
}

// R (m x n, all 0) += X (m x p) times B (p x n), all column-major. Every cell adds its terms
// X(i, k) B(k, j) onto its running value in increasing k, so the result does not depend on the
// loop order; the order here walks columns of X and R (i innermost) and takes four columns of R
// at a time, so each column of X is read once per four columns of the result.
void MatrixProduct(const double* X, int32_t m, int32_t p, const double* B, int32_t n, double* R) {
    const size_t M = static_cast<size_t>(m), P = static_cast<size_t>(p);
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) {
        double* r0 = R + M * j;
        double* r1 = r0 + M;
        double* r2 = r1 + M;
        double* r3 = r2 + M;
        const double* b = B + P * j;
        for (size_t k = 0; k < P; ++k) {
            const double* x = X + M * k;
            const double b0 = b[k], b1 = b[k + P], b2 = b[k + 2 * P], b3 = b[k + 3 * P];
            for (size_t i = 0; i < M; ++i) {
                const double t = x[i];
                r0[i] = t * b0 + r0[i];
                r1[i] = t * b1 + r1[i];
                r2[i] = t * b2 + r2[i];
                r3[i] = t * b3 + r3[i];
            }
        }
    }
    for (; j < n; ++j) {
        double* r = R + M * j;
        for (size_t k = 0; k < P; ++k) {
            const double* x = X + M * k;
            const double b = B[k + P * j];
            for (size_t i = 0; i < M; ++i) r[i] = x[i] * b + r[i];
        }
    }
}

// The matrix product with a real operand B (q x n): a 1 x 1 factor on either side scales the
// other; otherwise the inner sizes must agree.
std::shared_ptr<clsMatrix> ProductReal(const clsMatrix& receiver, CellsView<double> b) {
    const CellsView<double> x = View(receiver);
    if (!x.HasCells() || !b.HasCells()) return nullptr;
    if (x.shape.IsScalar() || b.shape.IsScalar())
        return CombineReal(receiver, b, kMtimesSize, [](double s, double y) { return s * y; });
    if (x.shape.cols != b.shape.rows) {
        matrix::ShowMessage(kMtimesSize);
        return nullptr;
    }
    auto r = NewReal({x.shape.rows, b.shape.cols});
    MatrixProduct(x.data, x.shape.rows, x.shape.cols, b.data, b.shape.cols, r->Cells().data());
    return Finished(std::move(r));
}

// The matrix product with a complex operand: the product with the real parts gives the real
// parts, with the imaginary parts the imaginary parts.
std::shared_ptr<clsComplexMatrix> ProductComplex(const clsMatrix& receiver, ComplexView a) {
    const CellsView<double> x = View(receiver);
    if (!x.HasCells() || !a.HasCells()) return nullptr;
    auto times = [](double s, double y) { return s * y; };
    if (x.shape.IsScalar() || a.re.shape.IsScalar())
        return CombineComplex(receiver, a, kMtimesSize, times, times);
    if (x.shape.cols != a.re.shape.rows) {
        matrix::ShowMessage(kMtimesSize);
        return nullptr;
    }
    const Shape shape{x.shape.rows, a.re.shape.cols};
    Array<double> re = matrix::StoreShaped(shape), im = matrix::StoreShaped(shape);
    MatrixProduct(x.data, x.shape.rows, x.shape.cols, a.re.data, shape.cols, re.Cells().data());
    MatrixProduct(x.data, x.shape.rows, x.shape.cols, a.im.data, shape.cols, im.Cells().data());
    return Finished(std::move(re), std::move(im));
}

std::vector<double> ToDoubles(CellsView<int32_t> a) {
    return a.HasCells() ? std::vector<double>(a.data, a.data + a.Count()) : std::vector<double>();
}

// The cell operations of the families.
constexpr auto kTimes = [](double x, double y) { return x * y; };
constexpr auto kPlus = [](double x, double y) { return x + y; };
constexpr auto kMinus = [](double x, double y) { return x - y; };
constexpr auto kKeepImage = [](double, double im) { return im; };
constexpr auto kNegateImage = [](double, double im) { return -im; };

}  // namespace

// --- MTimes ---------------------------------------------------------------------------------------

std::shared_ptr<clsComplexMatrix> clsMatrix::MtimesC(const clsComplexMatrix& a) const {
    return ProductComplex(*this, View(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MtimesR(const clsMatrix& a) const {
    return ProductReal(*this, View(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MtimesL(const clsLong& a) const {
    const CellsView<int32_t> l = View(a);
    const std::vector<double> cells = ToDoubles(l);
    return ProductReal(*this, {l.shape, l.HasCells() ? cells.data() : nullptr});
}
std::shared_ptr<clsMatrix> clsMatrix::MtimesNum(double a) const {
    return CombineReal(*this, ScalarView(a), kMtimesSize, kTimes);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MtimesComplexNum(const clsComplex& a) const {
    return CombineComplex(*this, ScalarView(a), kMtimesSize, kTimes, kTimes);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MtimesMC(const clsMatrixComplex& a) const {
    return MtimesC(*AsComplex(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MtimesRArray(const Array<double>& a) const {
    return MtimesR(*AsMatrix(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MtimesLArray(const Array<int32_t>& a) const {
    return MtimesL(*AsLong(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MtimesCArray(const Array<ComplexRef>& a) const {
    return MtimesC(*AsComplex(a));
}

Variant clsMatrix::MTimes(const Variant& Obj) const {
    return matrix::Dispatch(
        *this, Obj,
        matrix::Workers{&clsMatrix::MtimesComplexNum, &clsMatrix::MtimesR, &clsMatrix::MtimesL,
                        &clsMatrix::MtimesC, &clsMatrix::MtimesMC, &clsMatrix::MtimesLArray,
                        &clsMatrix::MtimesRArray, &clsMatrix::MtimesCArray, &clsMatrix::MtimesNum});
}

// --- Times ----------------------------------------------------------------------------------------

std::shared_ptr<clsComplexMatrix> clsMatrix::TimesC(const clsComplexMatrix& a) const {
    return CombineComplex(*this, View(a), kTimesSize, kTimes, kTimes);
}
std::shared_ptr<clsMatrix> clsMatrix::TimesR(const clsMatrix& a) const {
    return CombineReal(*this, View(a), kTimesSize, kTimes);
}
std::shared_ptr<clsMatrix> clsMatrix::TimesL(const clsLong& a) const {
    return CombineReal(*this, View(a), kTimesSize, kTimes);
}
std::shared_ptr<clsMatrix> clsMatrix::TimesNum(double a) const {
    return CombineReal(*this, ScalarView(a), kTimesSize, kTimes);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::TimesComplexNum(const clsComplex& a) const {
    return CombineComplex(*this, ScalarView(a), kTimesSize, kTimes, kTimes);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::TimesMC(const clsMatrixComplex& a) const {
    return TimesC(*AsComplex(a));
}
std::shared_ptr<clsMatrix> clsMatrix::TimesRArray(const Array<double>& a) const {
    return TimesR(*AsMatrix(a));
}
std::shared_ptr<clsMatrix> clsMatrix::TimesLArray(const Array<int32_t>& a) const {
    return TimesL(*AsLong(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::TimesCArray(const Array<ComplexRef>& a) const {
    return TimesC(*AsComplex(a));
}

Variant clsMatrix::Times(const Variant& Obj) const {
    return matrix::Dispatch(
        *this, Obj,
        matrix::Workers{&clsMatrix::TimesComplexNum, &clsMatrix::TimesR, &clsMatrix::TimesL,
                        &clsMatrix::TimesC, &clsMatrix::TimesMC, &clsMatrix::TimesLArray,
                        &clsMatrix::TimesRArray, &clsMatrix::TimesCArray, &clsMatrix::TimesNum});
}

// --- Plus -----------------------------------------------------------------------------------------

std::shared_ptr<clsComplexMatrix> clsMatrix::PlusC(const clsComplexMatrix& a) const {
    return CombineComplex(*this, View(a), kPlusSize, kPlus, kKeepImage);
}
std::shared_ptr<clsMatrix> clsMatrix::PlusR(const clsMatrix& a) const {
    return CombineReal(*this, View(a), kPlusSize, kPlus);
}
std::shared_ptr<clsMatrix> clsMatrix::PlusL(const clsLong& a) const {
    return CombineReal(*this, View(a), kPlusSize, kPlus);
}
std::shared_ptr<clsMatrix> clsMatrix::PlusNum(double a) const {
    return CombineReal(*this, ScalarView(a), kPlusSize, kPlus);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::PlusComplexNum(const clsComplex& a) const {
    return CombineComplex(*this, ScalarView(a), kPlusSize, kPlus, kKeepImage);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::PlusMC(const clsMatrixComplex& a) const {
    return PlusC(*AsComplex(a));
}
std::shared_ptr<clsMatrix> clsMatrix::PlusRArray(const Array<double>& a) const {
    return PlusR(*AsMatrix(a));
}
std::shared_ptr<clsMatrix> clsMatrix::PlusLArray(const Array<int32_t>& a) const {
    return PlusL(*AsLong(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::PlusCArray(const Array<ComplexRef>& a) const {
    return PlusC(*AsComplex(a));
}

Variant clsMatrix::Plus(const Variant& Obj) const {
    return matrix::Dispatch(
        *this, Obj,
        matrix::Workers{&clsMatrix::PlusComplexNum, &clsMatrix::PlusR, &clsMatrix::PlusL, &clsMatrix::PlusC,
                        &clsMatrix::PlusMC, &clsMatrix::PlusLArray, &clsMatrix::PlusRArray,
                        &clsMatrix::PlusCArray, &clsMatrix::PlusNum});
}

// --- Minus (receiver minus operand) ---------------------------------------------------------------

std::shared_ptr<clsComplexMatrix> clsMatrix::MinusC(const clsComplexMatrix& a) const {
    return CombineComplex(*this, View(a), kMinusSize, kMinus, kNegateImage);
}
std::shared_ptr<clsMatrix> clsMatrix::MinusR(const clsMatrix& a) const {
    return CombineReal(*this, View(a), kMinusSize, kMinus);
}
std::shared_ptr<clsMatrix> clsMatrix::MinusL(const clsLong& a) const {
    return CombineReal(*this, View(a), kMinusSize, kMinus);
}
std::shared_ptr<clsMatrix> clsMatrix::MinusNum(double a) const {
    return CombineReal(*this, ScalarView(a), kMinusSize, kMinus);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MinusComplexNum(const clsComplex& a) const {
    return CombineComplex(*this, ScalarView(a), kMinusSize, kMinus, kNegateImage);
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MinusMC(const clsMatrixComplex& a) const {
    return MinusC(*AsComplex(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MinusRArray(const Array<double>& a) const {
    return MinusR(*AsMatrix(a));
}
std::shared_ptr<clsMatrix> clsMatrix::MinusLArray(const Array<int32_t>& a) const {
    return MinusL(*AsLong(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::MinusCArray(const Array<ComplexRef>& a) const {
    return MinusC(*AsComplex(a));
}

Variant clsMatrix::Minus(const Variant& Obj) const {
    return matrix::Dispatch(
        *this, Obj,
        matrix::Workers{&clsMatrix::MinusComplexNum, &clsMatrix::MinusR, &clsMatrix::MinusL,
                        &clsMatrix::MinusC, &clsMatrix::MinusMC, &clsMatrix::MinusLArray,
                        &clsMatrix::MinusRArray, &clsMatrix::MinusCArray, &clsMatrix::MinusNum});
}

// --- Rdivide (receiver divided by operand) --------------------------------------------------------

std::shared_ptr<clsComplexMatrix> clsMatrix::RdivideC(const clsComplexMatrix& a) const {
    return DivideComplex(*this, View(a));
}
std::shared_ptr<clsMatrix> clsMatrix::RdivideR(const clsMatrix& a) const {
    return DivideReal(*this, View(a));
}
std::shared_ptr<clsMatrix> clsMatrix::RdivideL(const clsLong& a) const {
    return DivideReal(*this, View(a));
}
std::shared_ptr<clsMatrix> clsMatrix::RdivideNum(double a) const {
    return DivideReal(*this, ScalarView(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::RdivideComplexNum(const clsComplex& a) const {
    return DivideComplex(*this, ScalarView(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::RdivideMC(const clsMatrixComplex& a) const {
    return RdivideC(*AsComplex(a));
}
std::shared_ptr<clsMatrix> clsMatrix::RdivideRArray(const Array<double>& a) const {
    return RdivideR(*AsMatrix(a));
}
std::shared_ptr<clsMatrix> clsMatrix::RdivideLArray(const Array<int32_t>& a) const {
    return RdivideL(*AsLong(a));
}
std::shared_ptr<clsComplexMatrix> clsMatrix::RdivideCArray(const Array<ComplexRef>& a) const {
    return RdivideC(*AsComplex(a));
}

Variant clsMatrix::Rdivide(const Variant& Obj) const {
    return matrix::Dispatch(
        *this, Obj,
        matrix::Workers{&clsMatrix::RdivideComplexNum, &clsMatrix::RdivideR, &clsMatrix::RdivideL,
                        &clsMatrix::RdivideC, &clsMatrix::RdivideMC, &clsMatrix::RdivideLArray,
                        &clsMatrix::RdivideRArray, &clsMatrix::RdivideCArray, &clsMatrix::RdivideNum});
}
