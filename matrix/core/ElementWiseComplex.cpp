// The result builders of the element-wise frame (see ElementWiseComplex.h).
#include "matrix/core/ElementWiseComplex.h"

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace matrix {

std::shared_ptr<clsMatrix> RealResult(Shape s, std::vector<double> cells, const std::string& name) {
    Array<double> a = StoreShaped(s);
    // Only the cells are replaced, not the bounds, so the vector must hold s.Count() values in
    // column-major order.
    a.Cells() = std::move(cells);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a), name);
}

Variant RealOrComplexResult(Shape s, std::vector<double> re, std::vector<double> im) {
    // Emptiness alone decides the kind: an im filled with zeros still gives a complex matrix, so
    // callers leave it empty for a real result.
    if (im.empty()) return RealResult(s, std::move(re));
    Array<double> r = StoreShaped(s), i = StoreShaped(s);
    r.Cells() = std::move(re);
    i.Cells() = std::move(im);
    return MakeComplexMatrix(std::move(r), std::move(i));
}

}  // namespace matrix
