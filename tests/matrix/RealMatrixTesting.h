// Small helpers for the tests of the real matrix's arithmetic, reductions and functions: making
// matrices from rows as they read on the page, and reading any kind's cells back as rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"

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

}  // namespace testing_real
