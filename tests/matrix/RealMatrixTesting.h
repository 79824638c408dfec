// Small helpers for the tests of the real matrix's arithmetic, reductions and functions: making
// matrices from rows as they read on the page, and reading any kind's cells back as rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"

namespace testing_real {

using Rows = std::vector<std::vector<double>>;
using LongRows = std::vector<std::vector<int32_t>>;

// A one-row matrix [a b c ...].
inline std::shared_ptr<clsMatrix> Row(std::initializer_list<double> cells) {
    return MakeMatrix(Array<double>::Vector(1, cells));
}
// A matrix given row by row: Mat({{1, 2}, {3, 4}}); Mat({{4}, {5}}) is a column.
inline std::shared_ptr<clsMatrix> Mat(std::initializer_list<std::initializer_list<double>> rows) {
    return MakeMatrix(Array<double>::Rows(rows));
}
inline std::shared_ptr<clsLong> LongRow(std::initializer_list<int32_t> cells) {
    return MakeLong(Array<int32_t>::Vector(1, cells));
}
inline std::shared_ptr<clsLong> LongMat(std::initializer_list<std::initializer_list<int32_t>> rows) {
    return MakeLong(Array<int32_t>::Rows(rows));
}
// A complex matrix from its real and imaginary parts, each given row by row.
inline std::shared_ptr<clsComplexMatrix> Cplx(std::initializer_list<std::initializer_list<double>> re,
                                              std::initializer_list<std::initializer_list<double>> im) {
    Array<double> r = Array<double>::Rows(re), i = Array<double>::Rows(im);
    return MakeComplexMatrix(std::move(r), std::move(i));
}

// The cells of a matrix row by row, read through its own accessors.
template <class K, class Get>
auto RowsBy(const K& m, Get get) {
    std::vector<std::vector<decltype(get(m, 1, 1))>> rows(static_cast<size_t>(m.size1));
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) rows[static_cast<size_t>(i - 1)].push_back(get(m, i, j));
    return rows;
}
inline Rows RowsOf(const clsMatrix& m) {
    return RowsBy(m, [](const clsMatrix& k, int32_t i, int32_t j) { return k.Real(i, j); });
}
inline LongRows RowsOf(const clsLong& m) {
    return RowsBy(m, [](const clsLong& k, int32_t i, int32_t j) { return k.Real(i, j); });
}
inline Rows RealRows(const clsComplexMatrix& m) {
    return RowsBy(m, [](const clsComplexMatrix& k, int32_t i, int32_t j) { return k.Real(i, j); });
}
inline Rows ImageRows(const clsComplexMatrix& m) {
    return RowsBy(m, [](const clsComplexMatrix& k, int32_t i, int32_t j) { return k.Image(i, j); });
}

// The object a tagged value holds, as the given kind (nullptr when it holds another).
template <class K>
std::shared_ptr<K> As(const Variant& v) {
    return v.IsObject() ? std::dynamic_pointer_cast<K>(v.Object()) : nullptr;
}

// One case of an element-wise function of the kind K whose result is a real matrix (R: the
// matrix itself, or a tagged value holding it): the cells it gives and the messages it shows.
template <class K, class R = std::shared_ptr<clsMatrix>>
struct FunctionCase {
    const char* what;
    R (K::*fn)() const;
    std::shared_ptr<K> x;
    Rows expected;
    std::vector<std::string> boxes;
};

inline std::shared_ptr<clsMatrix> AsRealMatrix(const std::shared_ptr<clsMatrix>& r) {
    return r;
}
inline std::shared_ptr<clsMatrix> AsRealMatrix(const Variant& r) {
    return As<clsMatrix>(r);
}

void ExpectCellsNear(const Rows& got, const Rows& want, double tolerance = 1e-15);

// Runs each case and checks its cells (exactly, or within a relative tolerance), its messages,
// and that the receiver is as before.
template <class K, class R = std::shared_ptr<clsMatrix>>
void ExpectFunctionCases(std::initializer_list<FunctionCase<K, R>> cases, double tolerance = 0) {
    for (const FunctionCase<K, R>& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = RowsOf(*c.x);
        RecordingMsgBox box;
        auto r = AsRealMatrix(((*c.x).*c.fn)());
        ASSERT_TRUE(r) << "not a clsMatrix";
        if (tolerance == 0)
            EXPECT_EQ(RowsOf(*r), c.expected);
        else
            ExpectCellsNear(RowsOf(*r), c.expected, tolerance);
        EXPECT_EQ(box.Prompts(), c.boxes);
        EXPECT_EQ(RowsOf(*c.x), before);
    }
}

// Cells within a relative tolerance (at least the tolerance itself near 0).
inline void ExpectCellsNear(const Rows& got, const Rows& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size());
        for (size_t j = 0; j < got[i].size(); ++j)
            EXPECT_NEAR(got[i][j], want[i][j], tolerance * std::max(1.0, std::fabs(want[i][j])))
                << i << "," << j;
    }
}

}  // namespace testing_real
