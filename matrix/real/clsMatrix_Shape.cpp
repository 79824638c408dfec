// Shape operations of the real matrix: the identity pattern, the exchange of two lines, a
// rectangular part, the cells in another shape and the lines picked by an index vector. None of
// them changes the receiver's cells; the range rules and messages shared with the other kinds
// live in ShapeOps.h.
#include <algorithm>
#include <cstdlib>

#include "matrix/core/Conventions.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/core/LateBound.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"

namespace {

const std::string kEyeDetail = "Unknown command option. Imposible argument must be size()";
const std::string kSubscriptsInteger = "Subscript indices must be integer values.";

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

    auto result = CopyObject();
    // The line that moves from N to m changes its sign when the two are an odd distance apart.
    const double s = std::llabs(int64_t{N} - m) % 2 == 1 ? -1.0 : 1.0;
    if (rows) {
        for (int32_t j = 1; j <= size2; ++j) {
            result->Real(N, j, Real(m, j));
            result->Real(m, j, s * Real(N, j));
        }
    } else {
        for (int32_t i = 1; i <= size1; ++i) {
            result->Real(i, N, Real(i, m));
            result->Real(i, m, s * Real(i, N));
        }
    }
    return result;
}

std::shared_ptr<clsMatrix> clsMatrix::Rearrange(int32_t N, int32_t m, const int16_t& Index) const {
    int16_t index = Index;
    return Rearrange(N, m, index);
}

std::shared_ptr<clsMatrix> clsMatrix::OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom,
                                                int32_t& Right) const {
    if (!matrix::ResolveOutMatrix(size1, size2, Top, Left, Buttom, Right)) return nullptr;
    CellStore<double> part = matrix::OutBlock(Elements, size1, size2, Top, Left, Buttom, Right);
    return matrix::RealResult({part.Rows(), part.Cols()}, std::move(part.Cells()));
}

std::shared_ptr<clsMatrix> clsMatrix::OutMatrix(int32_t Top, int32_t Left, const int32_t& Buttom,
                                                const int32_t& Right) const {
    int32_t b = Buttom, r = Right;
    return OutMatrix(Top, Left, b, r);
}

std::shared_ptr<clsMatrix> clsMatrix::NewSizeOfMatrix(int32_t X, int32_t Y) {
    if (!matrix::NewSizeAgrees(X, Y, size1, size2)) return CopyObject();
    if (X == 1 && size1 == 1) return SelfAs<clsMatrix>();
    // Both shapes count their cells in column-major order, which is the order of the store.
    return matrix::RealResult({X, Y}, Cells());
}

std::shared_ptr<clsMatrix> clsMatrix::OutMatrixByVector(const clsLong& b, int32_t& nsize1, int32_t& nsize2,
                                                        const Variant& dimention) const {
    if (b.TypeOfMatrix != tag::Long) {
        matrix::ShowMessage(kSubscriptsInteger);
        return nullptr;
    }
    if (!matrix::CellsView<double>::Of(size1, size2, Cells()).HasCells()) {  // nothing to pick from
        matrix::ShowMessage(matrix::kIndexExceeds);
        return nullptr;
    }
    const std::vector<int32_t>& index = b.Cells();  // b's cells in column-major order
    const int32_t n = static_cast<int32_t>(index.size());

    // dimention 1: the index list picks columns and nsize1..nsize2 is a range of rows; otherwise
    // the list picks rows within a range of columns.
    const bool pickColumns = dimention.IsNumeric() && dimention.ToDouble() == 1;
    const int32_t rangeLimit = pickColumns ? size1 : size2;
    const int32_t pickLimit = pickColumns ? size2 : size1;

    if (nsize1 < 1) nsize1 = 1;
    if (nsize1 > rangeLimit) {
        matrix::ShowMessage(matrix::kIndexExceeds);
        return nullptr;
    }
    if (nsize2 < 1) nsize2 = rangeLimit;
    if (nsize2 > rangeLimit) {
        matrix::ShowMessage(matrix::kIndexExceeds);
        return nullptr;
    }
    // Every index value and the range must lie within the matrix: nothing outside the store is read.
    const bool indicesInside =
        std::all_of(index.begin(), index.end(), [&](int32_t k) { return k >= 1 && k <= pickLimit; });
    if (nsize1 > nsize2 || n < 1 || !indicesInside) {
        matrix::ShowMessage(matrix::kIndexExceeds);
        return nullptr;
    }

    // The store is column-major for every shape, a one-row store included (its row is always 1).
    const int32_t span = nsize2 - nsize1 + 1;
    std::vector<double> cells;
    cells.reserve(static_cast<size_t>(span) * static_cast<size_t>(n));
    if (pickColumns) {
        for (int32_t k : index)
            for (int32_t r = nsize1; r <= nsize2; ++r) cells.push_back(Elements(r, k));
        return matrix::RealResult({span, n}, std::move(cells));
    }
    for (int32_t c = nsize1; c <= nsize2; ++c)
        for (int32_t k : index) cells.push_back(Elements(k, c));
    return matrix::RealResult({n, span}, std::move(cells));
}

std::shared_ptr<clsMatrix> clsMatrix::OutMatrixByVector(const clsLong& b, const int32_t& nsize1,
                                                        const int32_t& nsize2,
                                                        const Variant& dimention) const {
    int32_t first = nsize1, last = nsize2;
    return OutMatrixByVector(b, first, last, dimention);
}
