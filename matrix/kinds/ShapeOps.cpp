// The parts of the shape operations that do not depend on the kind (see ShapeOps.h).
#include "matrix/core/ShapeOps.h"

#include <algorithm>

#include "matrix/core/MatrixObject.h"
#include "matrix/integer/clsLong.h"

namespace matrix {

// --- Pieces shared with the kinds' own operations -------------------------------------------

bool ResolveOutMatrix(int32_t size1, int32_t size2, int32_t& Top, int32_t& Left, int32_t& Buttom,
                      int32_t& Right) {
    if (Buttom == 0 && Right == 0) {
        if (size1 == 1) {
            Right = Left;
            Left = Top;
            Top = Buttom = 1;
        } else if (size2 == 1) {
            Buttom = Left;
            Left = Right = 1;
        } else {
            ShowMessage(kMissingTwoParameters);
            return false;
        }
    }
    const bool columnsOk = Left >= 1 && Left <= Right && Right <= size2;
    const bool rowsOk = Top >= 1 && Top <= Buttom && Buttom <= size1;
    if (size1 == 1) {
        if (!columnsOk) ShowMessage(kOutRangeRow);
        return columnsOk;
    }
    if (size2 == 1) {
        if (!rowsOk) ShowMessage(kOutRangeColumn);
        return rowsOk;
    }
    if (!(rowsOk && columnsOk)) ShowMessage(kOutRangeBoth);
    return rowsOk && columnsOk;
}

bool NewSizeAgrees(int32_t X, int32_t Y, int32_t size1, int32_t size2) {
    const int64_t want = int64_t{X} * Y, have = int64_t{size1} * size2;
    if (want > INT32_MAX || want < INT32_MIN || have > INT32_MAX || have < INT32_MIN) vb::Raise(vb::Overflow);
    if (want == have) return true;
    ShowMessage(kNewSizeMismatch);
    return false;
}

std::optional<VectorPick> ResolveByVector(const clsLong& b, int32_t size1, int32_t size2, int32_t& nsize1,
                                          int32_t& nsize2, bool pickColumns) {
    if (b.TypeOfMatrix != tag::Long) {
        ShowMessage(kSubscriptsInteger);
        return std::nullopt;
    }
    const auto refuse = [] {
        ShowMessage(kIndexExceeds);
        return std::nullopt;
    };
    if (size1 < 1 || size2 < 1) return refuse();  // nothing to pick from
    // The index list picks columns within a range of rows (dimention 1), or rows within a range
    // of columns.
    const int32_t rangeLimit = pickColumns ? size1 : size2;
    const int32_t pickLimit = pickColumns ? size2 : size1;
    if (nsize1 < 1) nsize1 = 1;
    if (nsize1 > rangeLimit) return refuse();
    if (nsize2 < 1) nsize2 = rangeLimit;
    if (nsize2 > rangeLimit) return refuse();
    // Every index value and the range must lie within the matrix: nothing outside it is read.
    const std::vector<int32_t>& index = b.Cells();
    const bool inside = std::all_of(index.begin(), index.end(), [&](int32_t v) { return v >= 1 && v <= pickLimit; });
    if (nsize1 > nsize2 || index.empty() || !inside) return refuse();
    return VectorPick{pickColumns, index, nsize1, nsize2};
}

}  // namespace matrix
