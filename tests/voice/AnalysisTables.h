// Small matrices for the analysis tests: rows, columns and key tables of the documented form
// (one row per 220-sample frame: first sample, last sample, class).
#pragma once

#include <memory>
#include <vector>

#include "matrix/real/clsMatrix.h"

namespace analysis_test {

inline std::shared_ptr<clsMatrix> RowOf(const std::vector<double>& v) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(1, static_cast<int32_t>(v.size()));
    m->Cells() = v;
    return m;
}

inline std::shared_ptr<clsMatrix> ColumnOf(const std::vector<double>& v) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(static_cast<int32_t>(v.size()), 1);
    m->Cells() = v;
    return m;
}

inline std::shared_ptr<clsMatrix> KeyTable(const std::vector<double>& classes, int32_t frame = 220) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(static_cast<int32_t>(classes.size()), 3);
    for (size_t f = 0; f < classes.size(); ++f) {
        const auto row = static_cast<int32_t>(f + 1);
        m->Real(row, 1, static_cast<double>(f) * frame + 1);
        m->Real(row, 2, static_cast<double>(f + 1) * frame);
        m->Real(row, 3, classes[f]);
    }
    return m;
}

}  // namespace analysis_test
