// Plain-value access to the vectors and tables the synthesis steps work on: the samples of a row or
// a column, a new row from values, a range of columns, the frame length and the runs of equal class
// in a key table. They keep the sample loops on plain arrays.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/SignalPrimitives.h"

// A new 1 x n row holding a copy of `values`; a 1 x 0 row when there are none (RowOf of the
// analysis cells gives an empty matrix then).
inline std::shared_ptr<clsMatrix> CopiedRow(std::span<const double> values) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(1, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), m->Cells().begin());
    return m;
}

// Columns first .. last of m (all rows) as a new matrix.
inline std::shared_ptr<clsMatrix> ColumnsOf(const clsMatrix& m, int32_t first, int32_t last) {
    auto r = std::make_shared<clsMatrix>();
    r->Initial_matrix(m.size1, last - first + 1);
    const auto from = m.Cells().begin() + static_cast<ptrdiff_t>(first - 1) * m.size1;
    std::copy(from, from + static_cast<ptrdiff_t>(last - first + 1) * m.size1, r->Cells().begin());
    return r;
}

// The frame length of a key table: its first frame's last sample minus its first sample plus 1,
// rounded half to even.
int32_t KeyFrameLength(const clsMatrix& key);

// The last frame of the run of equal class that starts at frame `start`: the first f in
// start .. last-1 whose class (column 3 of key) differs from that of f+1, else `last`.
int32_t RunEnd(const clsMatrix& key, int32_t start, int32_t last);
