// Arrays as the matrix language hands them around: one or two dimensions, any lower bounds,
// cells kept in column-major order (the first index varies fastest). An array without storage
// has rank 0. Subscripts outside the bounds raise run-time error 9.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/runtime/VbError.h"

template <class T>
class Array {
public:
    Array() = default;

    // A one-dimensional array lb..ub (ub = lb - 1 gives an array without cells).
    static Array Vector(int32_t lb, int32_t ub, const T& fill = T{}) {
        Array a;
        a.rank_ = 1;
        a.lb_[0] = lb;
        a.n_[0] = Extent(lb, ub);
        a.cells_.assign(a.n_[0], fill);
        return a;
    }
    // A one-dimensional array from lb on, holding the given values.
    static Array Vector(int32_t lb, std::initializer_list<T> values) {
        Array a = Vector(lb, lb + static_cast<int32_t>(values.size()) - 1);
        std::copy(values.begin(), values.end(), a.cells_.begin());
        return a;
    }
    // A two-dimensional array (lb1..ub1, lb2..ub2).
    static Array Matrix(int32_t lb1, int32_t ub1, int32_t lb2, int32_t ub2, const T& fill = T{}) {
        Array a;
        a.rank_ = 2;
        a.lb_[0] = lb1;
        a.lb_[1] = lb2;
        a.n_[0] = Extent(lb1, ub1);
        a.n_[1] = Extent(lb2, ub2);
        a.cells_.assign(static_cast<size_t>(a.n_[0]) * a.n_[1], fill);
        return a;
    }
    // A two-dimensional array based at (1, 1), given row by row (as it reads on the page).
    static Array Rows(std::initializer_list<std::initializer_list<T>> rows) {
        const int32_t r = static_cast<int32_t>(rows.size());
        const int32_t c = r ? static_cast<int32_t>(rows.begin()->size()) : 0;
        Array a = Matrix(1, r, 1, c);
        int32_t i = 1;
        for (const auto& row : rows) {
            int32_t j = 1;
            for (const T& v : row) a(i, j++) = v;
            ++i;
        }
        return a;
    }

    int Rank() const { return rank_; }
    bool HasStorage() const { return rank_ > 0; }
    // Bounds of dimension 1 or 2; asking for a dimension the array lacks raises error 9.
    int32_t LBound(int dim = 1) const { return lb_[CheckDim(dim)]; }
    int32_t UBound(int dim = 1) const { return lb_[CheckDim(dim)] + n_[dim - 1] - 1; }
    int32_t Count(int dim = 1) const { return n_[CheckDim(dim)]; }
    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }

    T& operator()(int32_t i) { return cells_[Offset(i)]; }
    const T& operator()(int32_t i) const { return cells_[Offset(i)]; }
    T& operator()(int32_t i, int32_t j) { return cells_[Offset(i, j)]; }
    const T& operator()(int32_t i, int32_t j) const { return cells_[Offset(i, j)]; }

    // The cells in column-major order.
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

    // True when every dimension starts at 1.
    bool BasedAtOne() const { return rank_ > 0 && lb_[0] == 1 && (rank_ == 1 || lb_[1] == 1); }

    bool operator==(const Array&) const = default;

private:
    static int32_t Extent(int32_t lb, int32_t ub) {
        const int64_t n = int64_t{ub} - lb + 1;
        if (n < 0 || n > INT32_MAX) vb::Raise(vb::SubscriptOutOfRange);
        return static_cast<int32_t>(n);
    }
    int CheckDim(int dim) const {
        if (dim < 1 || dim > rank_) vb::Raise(vb::SubscriptOutOfRange);
        return dim - 1;
    }
    size_t Offset(int32_t i) const {
        if (rank_ != 1) vb::Raise(vb::SubscriptOutOfRange);
        const int64_t k = int64_t{i} - lb_[0];
        if (k < 0 || k >= n_[0]) vb::Raise(vb::SubscriptOutOfRange);
        return static_cast<size_t>(k);
    }
    size_t Offset(int32_t i, int32_t j) const {
        if (rank_ != 2) vb::Raise(vb::SubscriptOutOfRange);
        const int64_t r = int64_t{i} - lb_[0], c = int64_t{j} - lb_[1];
        if (r < 0 || r >= n_[0] || c < 0 || c >= n_[1]) vb::Raise(vb::SubscriptOutOfRange);
        return static_cast<size_t>(r + c * n_[0]);
    }

    int rank_ = 0;
    int32_t lb_[2] = {0, 0};
    int32_t n_[2] = {0, 0};
    std::vector<T> cells_;
};
