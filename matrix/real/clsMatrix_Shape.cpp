// Shape operations that are the real matrix's own: the identity pattern and the exchange of two
// lines into a copy. The shape operations it shares with the other kinds come from ShapeOps.h.
#include <algorithm>
#include <cstdlib>

#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"

namespace {

const std::string kEyeDetail = "Unknown command option. Imposible argument must be size()";

std::shared_ptr<clsMatrix> EyeBox() {
    return matrix::ErrorBox("Eye", kEyeDetail);
}

}  // namespace

std::shared_ptr<clsMatrix> clsMatrix::clsEye(const Variant& N, const Variant& m) const {
    int32_t rows = 0, cols = 0;
    if (N.IsObject()) {
        if (!m.IsMissing()) return EyeBox();
        const ObjRef& size = N.Object();
        if (late::size1(size) != 1 || late::size2(size) != 2) return EyeBox();
        rows = matrix::ToLongHalfEven(late::GetArr(size, 1, 1).ToDouble());
        cols = matrix::ToLongHalfEven(late::GetArr(size, 1, 2).ToDouble());
    } else {
        rows = matrix::ToLongHalfEven(N.ToDouble());
        cols = m.IsMissing() ? rows : matrix::ToLongHalfEven(m.ToDouble());
    }
    // No matrix has fewer than one row or column.
    if (rows < 1 || cols < 1) return EyeBox();
    auto eye = std::make_shared<clsMatrix>();
    eye->Initial_matrix(rows, cols);
    for (int32_t i = 1; i <= std::min(rows, cols); ++i) eye->Real(i, i, 1.0);
    return eye;
}

std::shared_ptr<clsMatrix> clsMatrix::Rearrange(int32_t N, int32_t m, int16_t& Index) const {
    if (Index != 2) Index = 1;
    const bool rows = Index == 1;
    const int32_t limit = rows ? size1 : size2;
    if (N > limit || m > limit)
        return matrix::ErrorBox("Rearrange", rows ? matrix::kRearrangeRows : matrix::kRearrangeColumns);

    // The line that moves from N to m changes its sign when the two are an odd distance apart.
    auto result = CopyObject();
    matrix::ExchangeLines(*result, N, m, rows ? 1 : 2, std::llabs(int64_t{N} - m) % 2 == 1);
    return result;
}

std::shared_ptr<clsMatrix> clsMatrix::Rearrange(int32_t N, int32_t m, const int16_t& Index) const {
    int16_t index = Index;
    return Rearrange(N, m, index);
}
