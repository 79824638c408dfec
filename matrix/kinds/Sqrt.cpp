// The square root of any operand (see Sqrt.h) and the real part of a complex matrix as a real
// matrix.
#include "matrix/kinds/Sqrt.h"

#include <cmath>
#include <utility>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace {

// The principal square root of a + bi (real part never negative; b = 0 gives an imaginary part
// that is not negative).
std::pair<double, double> ComplexRoot(double a, double b) {
    const double root2 = std::sqrt(2.0);
    double r = std::sqrt(std::pow(a, 2) + std::pow(b, 2));
    double re, im;
    if (std::isfinite(r) || !std::isfinite(a) || !std::isfinite(b)) {
        re = std::sqrt(r + a) / root2;
        im = std::sqrt(std::fabs(r - a)) / root2;
    } else {
        // The squares left the floating-point range: the same root from halves of the modulus.
        r = std::hypot(a, b);
        re = std::sqrt(r / 2 + a / 2);
        im = std::sqrt(std::fabs(r / 2 - a / 2));
    }
    if (b < 0) im = -im;
    return {re, im};
}

// The roots of the parts of a complex matrix or a complex-element matrix, in their stored shape.
std::pair<Array<double>, Array<double>> Roots(const Array<double>& re, const Array<double>& im) {
    Array<double> outRe = re, outIm = im;
    for (size_t k = 0; k < re.size(); ++k)
        std::tie(outRe.Cells()[k], outIm.Cells()[k]) = ComplexRoot(re.Cells()[k], im.Cells()[k]);
    return {std::move(outRe), std::move(outIm)};
}

template <class K>
K* As(const ObjRef& o) {
    return dynamic_cast<K*>(o.get());
}

}  // namespace

Variant SqrtOfCells(const clsMatrix& m) {
    const auto view = matrix::View<double>::Of(m.size1, m.size2, m.Cells());
    if (!view.HasCells()) return Variant();
    std::vector<double> re(view.Count(), 0.0), im(view.Count(), 0.0);
    bool negative = false;
    for (size_t k = 0; k < view.Count(); ++k) {
        const double x = view[k];
        if (x >= 0) {
            re[k] = std::sqrt(x);
        } else {
            im[k] = std::sqrt(std::fabs(x));
            negative = true;
        }
    }
    if (!negative) im.clear();
    return matrix::RealOrComplexResult(view.shape, std::move(re), std::move(im));
}

Variant Sqrt(const Variant& a) {
    if (a.IsObject()) {
        const ObjRef& o = a.Object();
        if (!o) return Variant();
        if (o->TypeOfMatrix == tag::Real) {
            if (auto* m = As<clsMatrix>(o)) return SqrtOfCells(*m);
        } else if (o->TypeOfMatrix == tag::Complex) {
            if (auto* c = As<clsComplexMatrix>(o)) {
                auto [re, im] = Roots(c->GetRealAll(), c->GetImageAll());
                return MakeComplexMatrix(std::move(re), std::move(im));
            }
        } else if (o->TypeOfMatrix == tag::MatrixComplex) {
            if (auto* mc = As<clsMatrixComplex>(o)) {
                auto [re, im] = Roots(mc->GetRealArrAll(), mc->GetImageArrAll());
                return std::make_shared<clsMatrixComplex>()->SetComplexAll(re, im);
            }
        } else if (o->TypeOfMatrix == tag::Scalar) {
            if (auto* z = As<clsComplex>(o)) {
                const auto [re, im] = ComplexRoot(z->Real, z->Image);
                return MakeComplex(re, im);
            }
        }
        return Variant();
    }
    if (a.IsNumeric()) {
        const double x = a.ToDouble();
        if (x >= 0) return std::sqrt(x);
        return MakeComplex(0.0, std::sqrt(std::fabs(x)));
    }
    return matrix::ErrorBox("Sqrt", "Type not option.", 22);
}

std::shared_ptr<clsMatrix> RealPartToMatrix(const clsComplexMatrix& a) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(a.size1, a.size2);
    m->SetRealAll(a.GetRealAll());
    return m;
}
