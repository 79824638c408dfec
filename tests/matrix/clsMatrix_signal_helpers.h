// Small builders and readers shared by the tests of the real matrix's numerical and signal
// methods.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "matrix/real/clsMatrix.h"

namespace sigtest {

// A 1 x n row.
inline std::shared_ptr<clsMatrix> Row(std::vector<double> v) {
    Array<double> a = Array<double>::Vector(1, static_cast<int32_t>(v.size()));
    a.Cells() = std::move(v);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}
// An n x 1 column.
inline std::shared_ptr<clsMatrix> Col(std::vector<double> v) {
    Array<double> a = Array<double>::Matrix(1, static_cast<int32_t>(v.size()), 1, 1);
    a.Cells() = std::move(v);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}
// A matrix given row by row.
inline std::shared_ptr<clsMatrix> Mat(std::initializer_list<std::initializer_list<double>> rows) {
    return std::make_shared<clsMatrix>()->SetRealAll(Array<double>::Rows(rows));
}
// The cells row by row, as they read on the page.
inline std::vector<double> RowsOf(const clsMatrix& m) {
    std::vector<double> v;
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) v.push_back(m.Real(i, j));
    return v;
}

}  // namespace sigtest
