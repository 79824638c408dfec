// The cells of one matrix by the storage rule that every kind keeps:
//  - cells are addressed from 1 as (row, column);
//  - a matrix of one row (1 x 1 included) has a one-dimensional store 1..size2 and finds a cell
//    by its column alone;
//  - any other matrix has a two-dimensional store (1..size1, 1..size2) in column-major order.
// Both shapes lay the cells out column by column, so one vector serves; the rank shows only in
// what GetRealAll hands out and in which positions are still reachable after an index message.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/core/Array.h"
#include "matrix/core/Conventions.h"

template <class T>
class CellStore {
public:
    CellStore() = default;

    // A new store of m x n cells, all `zero`; the previous one is dropped.
    void Allocate(int32_t m, int32_t n, const T& zero = T{}) {
        rows_ = m;
        cols_ = n;
        allocated_ = true;
        cells_.assign(CellCount(m, n), zero);
    }

    // Takes the cells of an array of one or two dimensions with any lower bounds: the counts
    // become the extents, cells are re-based to 1, a one-dimensional array becomes one row.
    template <class U, class Convert>
    void Fill(const Array<U>& a, Convert convert) {
        if (!a.HasStorage()) vb::Raise(vb::SubscriptOutOfRange);
        if (a.Rank() == 1) {
            rows_ = 1;
            cols_ = a.Count(1);
        } else {
            rows_ = a.Count(1);
            cols_ = a.Count(2);
        }
        allocated_ = true;
        cells_.resize(a.size());
        const auto& src = a.Cells();
        for (size_t k = 0; k < src.size(); ++k) cells_[k] = convert(src[k]);
    }
    void Fill(const Array<T>& a) {
        Fill(a, [](const T& v) { return v; });
    }
    // Takes the array over without copying its cells.
    void Fill(Array<T>&& a) {
        if (!a.HasStorage()) vb::Raise(vb::SubscriptOutOfRange);
        rows_ = a.Rank() == 1 ? 1 : a.Count(1);
        cols_ = a.Rank() == 1 ? a.Count(1) : a.Count(2);
        allocated_ = true;
        cells_ = std::move(a.Cells());
    }

    // The store in its own shape: one dimension 1..cols for one row, else (1..rows, 1..cols).
    Array<T> ToArray() const {
        if (!allocated_) vb::Raise(vb::SubscriptOutOfRange);
        Array<T> a = rows_ == 1 ? Array<T>::Vector(1, cols_) : Array<T>::Matrix(1, rows_, 1, cols_);
        a.Cells() = cells_;
        return a;
    }

    // The cell at (i, j) for an accessor: checks the position against the kind's public sizes
    // and shows "Index exceeds matrix dimensions." when it lies outside them. The access still
    // takes place when the position lies within the store (a one-row store uses the column
    // alone); otherwise nullptr.
    T* Cell(int32_t i, int32_t j, int32_t size1, int32_t size2) {
        if (i < 1 || i > size1 || j < 1 || j > size2) matrix::ShowMessage(matrix::kIndexExceeds);
        return Reach(i, j);
    }
    const T* Cell(int32_t i, int32_t j, int32_t size1, int32_t size2) const {
        return const_cast<CellStore*>(this)->Cell(i, j, size1, size2);
    }
    // The cell at (i, j) for the kinds whose access outside the store is a fault: the position
    // check and message of Cell, then the access, which raises run-time error 9 when it reaches no
    // cell. The store's shape must agree with the sizes (one row or not), as the access chooses
    // its form by size1.
    T& At(int32_t i, int32_t j, int32_t size1, int32_t size2) {
        T* cell = Cell(i, j, size1, size2);
        if (!cell || (size1 == 1) != (rows_ == 1)) vb::Raise(vb::SubscriptOutOfRange);
        return *cell;
    }
    const T& At(int32_t i, int32_t j, int32_t size1, int32_t size2) const {
        return const_cast<CellStore*>(this)->At(i, j, size1, size2);
    }
    // True when (i, j) lies within the sizes; otherwise shows "Index exceeds matrix dimensions."
    // (for the accessors that touch no cell after the message).
    static bool InRange(int32_t i, int32_t j, int32_t size1, int32_t size2) {
        if (i >= 1 && i <= size1 && j >= 1 && j <= size2) return true;
        matrix::ShowMessage(matrix::kIndexExceeds);
        return false;
    }

    // The rows and columns that filling from `a` gives: (1, n) for a one-dimensional array of n
    // cells, the two counts of a two-dimensional one. An array without storage raises error 9.
    template <class U>
    static std::pair<int32_t, int32_t> ShapeOf(const Array<U>& a) {
        if (!a.HasStorage()) vb::Raise(vb::SubscriptOutOfRange);
        return a.Rank() == 1 ? std::pair{int32_t{1}, a.Count(1)} : std::pair{a.Count(1), a.Count(2)};
    }

    // A store of the given extents taking over cells in column-major order.
    static CellStore FromCells(int32_t m, int32_t n, std::vector<T> cells) {
        CellStore s;
        if (cells.size() != CellCount(m, n)) vb::Raise(vb::SubscriptOutOfRange);
        s.rows_ = m;
        s.cols_ = n;
        s.allocated_ = true;
        s.cells_ = std::move(cells);
        return s;
    }

    // The cell at (i, j) without the check, or nullptr outside the store.
    T* Reach(int32_t i, int32_t j) {
        if (!allocated_) return nullptr;
        if (rows_ == 1) return (j >= 1 && j <= cols_) ? &cells_[static_cast<size_t>(j - 1)] : nullptr;
        if (i < 1 || i > rows_ || j < 1 || j > cols_) return nullptr;
        return &cells_[Index(i, j)];
    }

    // Sets the number of columns in place; a store of fewer than two rows becomes one row.
    // Cells that remain keep their values, new cells are `zero`.
    void RedimPreserve(int32_t j, const T& zero = T{}) {
        if (!allocated_ || rows_ < 2) {
            rows_ = 1;
        }
        cells_.resize(CellCount(rows_, j), zero);
        cols_ = j;
        allocated_ = true;
    }

    bool Allocated() const { return allocated_; }
    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    // Cells in column-major order (0-based).
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }
    T& operator()(int32_t i, int32_t j) { return cells_[Index(i, j)]; }
    const T& operator()(int32_t i, int32_t j) const { return cells_[Index(i, j)]; }

    // Drops the store (when the object's last reference goes).
    void Release() {
        cells_.clear();
        cells_.shrink_to_fit();
        rows_ = cols_ = 0;
        allocated_ = false;
    }

private:
    static size_t CellCount(int32_t m, int32_t n) {
        if (m < 0 || n < 0) vb::Raise(vb::SubscriptOutOfRange);
        return static_cast<size_t>(m) * static_cast<size_t>(n);
    }
    size_t Index(int32_t i, int32_t j) const {
        return static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(rows_);
    }

    std::vector<T> cells_;
    int32_t rows_ = 0;
    int32_t cols_ = 0;
    bool allocated_ = false;
};
