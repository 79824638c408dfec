// Sums, reversal and running sums of the real matrix along one dimension. A vector (one row, or
// one column of several rows) is worked along its length; across it, Sum gives a copy and
// Reverse and Cumsum give the receiver itself under the new name. A missing dimension takes the
// vector's length (1 for a general matrix) and is written back. A matrix without cells (or whose
// sizes no longer agree with its store) gives no result.
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/real/clsMatrix.h"

namespace {

enum class Layout { Row, Column, General };

// Which dimension a call works along: 1, 2, or 0 for any other value. A missing dimention is
// filled with the default of the receiver's shape.
int Dimension(Variant& dimention, Layout shape) {
    if (dimention.IsMissing()) dimention = Variant(int32_t{shape == Layout::Row ? 2 : 1});
    if (!dimention.IsNumeric()) return 0;
    const double d = dimention.ToDouble();
    return d == 1 ? 1 : d == 2 ? 2 : 0;
}

// The receiver's cells with the order of its rows (along = 1) or columns (along = 2) reversed.
std::vector<double> Reversed(const std::vector<double>& c, int32_t m, int32_t n, int along) {
    std::vector<double> r(c.size());
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < m; ++i) {
            const int32_t si = along == 1 ? m - 1 - i : i, sj = along == 1 ? j : n - 1 - j;
            r[static_cast<size_t>(i + j * m)] = c[static_cast<size_t>(si + sj * m)];
        }
    return r;
}

// Running sums down the columns (along = 1) or along the rows (along = 2).
std::vector<double> RunningSums(const std::vector<double>& c, int32_t m, int32_t n, int along) {
    std::vector<double> r(c);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < m; ++i) {
            const size_t k = static_cast<size_t>(i + j * m);
            if (along == 1 && i > 0) r[k] = c[k] + r[k - 1];
            if (along == 2 && j > 0) r[k] = c[k] + r[k - static_cast<size_t>(m)];
        }
    return r;
}

Layout LayoutOf(int32_t size1, int32_t size2) {
    if (size1 == 1) return Layout::Row;  // a 1 x 1 matrix counts as a row
    return size2 == 1 ? Layout::Column : Layout::General;
}

// The way Reverse and Cumsum go: along dimension 1 or 2 (a new result), 0 across a vector (the
// receiver itself), -1 for another dimension of a vector (no result). A general matrix goes along
// 1, or along 2 for any other value.
int Direction(Variant& dimention, Layout shape) {
    const int dim = Dimension(dimention, shape);
    if (shape == Layout::General) return dim == 1 ? 1 : 2;
    if (dim == 0) return -1;
    return dim == (shape == Layout::Row ? 2 : 1) ? dim : 0;
}

}  // namespace

Variant clsMatrix::Sum(Variant& dimention, const std::string& s) const {
    if (!matrix::View<double>::Of(size1, size2, Cells()).HasCells()) return Variant();
    const Layout shape = LayoutOf(size1, size2);
    const int dim = Dimension(dimention, shape);
    const std::vector<double>& c = Cells();

    if (shape != Layout::General) {
        const int along = shape == Layout::Row ? 2 : 1;  // the vector's length
        if (dim == along || (shape == Layout::Row && size2 == 1 && dim == 1)) {
            double total = 0;
            for (double x : c) total += x;
            return total;
        }
        if (dim == 0) return Variant();
        return CopyObject(s);
    }
    if (dim == 1) {
        std::vector<double> sums(static_cast<size_t>(size2), 0.0);
        for (int32_t j = 0; j < size2; ++j)
            for (int32_t i = 0; i < size1; ++i)
                sums[static_cast<size_t>(j)] += c[static_cast<size_t>(i + j * size1)];
        return matrix::MakeResult(matrix::ResultCells(matrix::Shape{1, size2}, std::move(sums)), s);
    }
    std::vector<double> sums(static_cast<size_t>(size1), 0.0);
    for (int32_t i = 0; i < size1; ++i)
        for (int32_t j = 0; j < size2; ++j)
            sums[static_cast<size_t>(i)] += c[static_cast<size_t>(i + j * size1)];
    return matrix::MakeResult(matrix::ResultCells(matrix::Shape{size1, 1}, std::move(sums)), s);
}

Variant clsMatrix::Sum(const Variant& dimention, const std::string& s) const {
    Variant d = dimention;
    return Sum(d, s);
}

namespace {

// Reverse and Cumsum share their frame: a new matrix of the transformed cells along the chosen
// dimension, or the receiver itself, renamed, when that dimension is across a vector.
template <class Transform>
std::shared_ptr<clsMatrix> AlongDimension(clsMatrix& m, Variant& dimention, const std::string& s,
                                          Transform transform) {
    if (!matrix::View<double>::Of(m.size1, m.size2, m.Cells()).HasCells()) return nullptr;
    const int direction = Direction(dimention, LayoutOf(m.size1, m.size2));
    if (direction < 0) return nullptr;
    if (direction == 0) {
        m.Name = s;
        return std::static_pointer_cast<clsMatrix>(m.shared_from_this());
    }
    return matrix::MakeResult(matrix::ResultCells(matrix::Shape{m.size1, m.size2},
                                                  transform(m.Cells(), m.size1, m.size2, direction)),
                              s);
}

}  // namespace

std::shared_ptr<clsMatrix> clsMatrix::Reverse(Variant& dimention, const std::string& s) {
    return AlongDimension(*this, dimention, s, Reversed);
}

std::shared_ptr<clsMatrix> clsMatrix::Reverse(const Variant& dimention, const std::string& s) {
    Variant d = dimention;
    return Reverse(d, s);
}

std::shared_ptr<clsMatrix> clsMatrix::Cumsum(Variant& dimention, const std::string& s) {
    return AlongDimension(*this, dimention, s, RunningSums);
}

std::shared_ptr<clsMatrix> clsMatrix::Cumsum(const Variant& dimention, const std::string& s) {
    Variant d = dimention;
    return Cumsum(d, s);
}
