// Reading and making the small real matrices of the analysis steps (key tables, tracks, mark
// lists, coefficient columns) without the matrix's index message: a position outside the matrix
// reads as 0, since these steps clamp or skip such positions themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "matrix/real/clsMatrix.h"

// Cell (i, j) of a matrix in either storage shape, 0 outside it.
inline double CellOrZero(const clsMatrix& m, int32_t i, int32_t j) {
    if (i < 1 || j < 1 || i > m.size1 || j > m.size2) return 0;
    const auto& cells = m.Cells();
    const size_t at = static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(m.size1);
    return at < cells.size() ? cells[at] : 0;
}

// The number of values of a vector: the larger of its extents.
inline int32_t VectorLength(const clsMatrix& v) { return std::max(v.size1, v.size2); }

// A new m x n matrix whose cells, in column-major order, are `cells`.
inline std::shared_ptr<clsMatrix> MatrixOf(int32_t m, int32_t n, const std::vector<double>& cells) {
    auto r = std::make_shared<clsMatrix>();
    r->Initial_matrix(m, n);
    std::copy_n(cells.begin(), std::min(cells.size(), r->Cells().size()), r->Cells().begin());
    return r;
}

// A new row holding `cells`, taken over without a copy; an empty matrix when there are none.
inline std::shared_ptr<clsMatrix> RowOf(std::vector<double> cells) {
    auto m = std::make_shared<clsMatrix>();
    if (cells.empty()) return m;
    Array<double> a = Array<double>::Vector(1, static_cast<int32_t>(cells.size()));
    a.Cells() = std::move(cells);
    m->SetRealAll(std::move(a));
    return m;
}
