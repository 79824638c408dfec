// Extreme values and logical reductions of the real matrix: the smallest and largest cell, the
// extremes and their positions along a dimension, the cell-by-cell extremes against a second
// operand, and the tests for zero cells. Every search keeps the first extreme it finds: a later
// cell replaces the running extreme only when it is strictly smaller or strictly larger.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/OperandTests.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace {

using matrix::CellsView;
using matrix::Shape;

CellsView<double> View(const clsMatrix& m) {
    return CellsView<double>::Of(m.size1, m.size2, m.Cells());
}

// The dimension a reduction works along: the number given, or when it is missing 2 for a
// receiver of one row and 1 for any other. A value that is not a number matches neither 1 nor 2.
double Dimension(const Variant& dimention, int32_t size1) {
    if (dimention.IsMissing()) return size1 == 1 ? 2 : 1;
    return dimention.IsNumeric() ? dimention.ToDouble() : std::numeric_limits<double>::quiet_NaN();
}

// A new real matrix of the given shape (storage rule, empty name) holding `cells` column-major.
std::shared_ptr<clsMatrix> RealOf(Shape s, std::vector<double> cells) {
    Array<double> a = matrix::StoreShaped(s);
    a.Cells() = std::move(cells);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

std::shared_ptr<clsLong> LongOf(Shape s, std::vector<int32_t> cells) {
    Array<int32_t> a =
        s.rows == 1 ? Array<int32_t>::Vector(1, s.cols) : Array<int32_t>::Matrix(1, s.rows, 1, s.cols);
    a.Cells() = std::move(cells);
    return std::make_shared<clsLong>()->SetRealAll(std::move(a));
}

// Comparisons of the searches: Better(a, b) when a replaces the running extreme b.
struct Smaller {
    bool operator()(double a, double b) const { return a < b; }
};
struct Larger {
    bool operator()(double a, double b) const { return a > b; }
};

// The extreme over all cells, rows searched in turn (a receiver of one row from cell 1 on).
template <class Better>
double Extreme(const clsMatrix& m, Better better) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return 0;
    const size_t rows = static_cast<size_t>(x.shape.rows);
    double best = x[0];
    for (size_t i = 0; i < rows; ++i)
        for (size_t j = 0; j < static_cast<size_t>(x.shape.cols); ++j)
            if (better(x[i + j * rows], best)) best = x[i + j * rows];
    return best;
}

// Position (0-based) of the first extreme of `count` cells starting at `first`, `stride` apart.
template <class Better>
size_t ExtremeAt(const double* first, size_t count, size_t stride, Better better) {
    size_t at = 0;
    for (size_t k = 1; k < count; ++k)
        if (better(first[k * stride], first[at * stride])) at = k;
    return at;
}

// The extreme of each column (along dimension 1) or each row: positions (0-based) per line.
template <class Better>
std::vector<size_t> LineExtremes(CellsView<double> x, bool columns, Better better) {
    const size_t rows = static_cast<size_t>(x.shape.rows), cols = static_cast<size_t>(x.shape.cols);
    std::vector<size_t> at;
    if (columns) {
        at.reserve(cols);
        for (size_t j = 0; j < cols; ++j) at.push_back(ExtremeAt(x.data + j * rows, rows, 1, better));
    } else {
        at.reserve(rows);
        for (size_t i = 0; i < rows; ++i) at.push_back(ExtremeAt(x.data + i, cols, rows, better));
    }
    return at;
}

// MinDim and MaxDim: the extreme values along the dimension, or the receiver itself along a
// dimension of extent 1.
template <class Better>
std::shared_ptr<clsMatrix> DimExtremes(clsMatrix& m, const Variant& dimention, Better better,
                                       std::shared_ptr<clsMatrix> self) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return nullptr;
    const double dim = Dimension(dimention, m.size1);
    const size_t rows = static_cast<size_t>(x.shape.rows);
    bool columns;
    if (m.size1 != 1 && m.size2 != 1) {
        columns = dim == 1;
    } else if (m.size1 != 1) {  // one column of several rows
        if (dim == 2) return self;
        columns = true;
    } else {  // one row
        if (dim == 1) return self;
        columns = false;
    }
    const std::vector<size_t> at = LineExtremes(x, columns, better);
    std::vector<double> values(at.size());
    for (size_t l = 0; l < at.size(); ++l) values[l] = columns ? x[at[l] + l * rows] : x[l + at[l] * rows];
    const Shape shape =
        columns ? Shape{1, static_cast<int32_t>(at.size())} : Shape{static_cast<int32_t>(at.size()), 1};
    return RealOf(shape, std::move(values));
}

// MinIndex and MaxIndex: the positions of the extremes along the dimension. Along a dimension of
// extent 1 every cell is its own line, and the result counts the cells: 1, 2, ..., n.
template <class Better>
std::shared_ptr<clsLong> DimPositions(const clsMatrix& m, const Variant& dimention, Better better) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return nullptr;
    const double dim = Dimension(dimention, m.size1);
    const bool column = m.size1 != 1 && m.size2 == 1, row = m.size1 == 1;
    if ((column && dim == 2) || (row && dim == 1)) {
        std::vector<int32_t> counts(x.Count());
        for (size_t k = 0; k < counts.size(); ++k) counts[k] = static_cast<int32_t>(k) + 1;
        return LongOf(x.shape, std::move(counts));
    }
    const bool columns = column || (!row && dim == 1);
    const std::vector<size_t> at = LineExtremes(x, columns, better);
    std::vector<int32_t> positions(at.size());
    for (size_t l = 0; l < at.size(); ++l) positions[l] = static_cast<int32_t>(at[l]) + 1;
    const Shape shape =
        columns ? Shape{1, static_cast<int32_t>(at.size())} : Shape{static_cast<int32_t>(at.size()), 1};
    return LongOf(shape, std::move(positions));
}

// MinRR, MaxRR, MinRL, MaxRL: the cell of `a` where it is strictly better, else the receiver's;
// operands of other sizes show "Matrix dimensions must agree." and give the receiver itself.
template <class T, class Better>
std::shared_ptr<clsMatrix> PairExtremes(clsMatrix& m, int32_t size1, int32_t size2,
                                        const std::vector<T>& cells, Better better) {
    if (size1 != m.size1 || size2 != m.size2) {
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return std::static_pointer_cast<clsMatrix>(m.shared_from_this());
    }
    const CellsView<double> x = View(m);
    const CellsView<T> a = CellsView<T>::Of(size1, size2, cells);
    if (!x.HasCells() || !a.HasCells()) return nullptr;
    std::vector<double> out(x.Count());
    for (size_t k = 0; k < out.size(); ++k) {
        const double y = static_cast<double>(a[k]);
        out[k] = better(y, x[k]) ? y : x[k];
    }
    return RealOf(x.shape, std::move(out));
}

template <class Better>
std::shared_ptr<clsMatrix> NumberExtremes(const clsMatrix& m, double a, Better better) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return nullptr;
    std::vector<double> out(x.Count());
    for (size_t k = 0; k < out.size(); ++k) out[k] = better(a, x[k]) ? a : x[k];
    return RealOf(x.shape, std::move(out));
}

// MinComplexNum (wanted = -1) and MaxComplexNum (wanted = 1): a cell takes a when the comparison
// of squared moduli gives `wanted`; real when no cell took a nonzero imaginary part.
Variant ComplexExtremes(const clsMatrix& m, const clsComplex& a, const Variant& Tolerance, int wanted) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return Variant(std::shared_ptr<clsMatrix>());
    Array<double> re = matrix::StoreShaped(x.shape), im = matrix::StoreShaped(x.shape);
    const double aRe = a.Real, aIm = a.Image;
    for (size_t k = 0; k < x.Count(); ++k) {
        if (CompareComplexAbs(aRe, aIm, x[k], 0, Tolerance) == wanted) {
            re.Cells()[k] = aRe;
            im.Cells()[k] = aIm;
        } else {
            re.Cells()[k] = x[k];
        }
    }
    Array<double> any = Any(im);
    if (im.Rank() == 2) any = Any(any);
    if (any.Cells()[0] == 0) return Variant(std::make_shared<clsMatrix>()->SetRealAll(std::move(re)));
    return Variant(MakeComplexMatrix(std::move(re), std::move(im)));
}

// All (every = true) and AnyObj (every = false): per line, whether every cell is nonzero / some cell is
// nonzero.
std::shared_ptr<clsLong> LineTests(const clsMatrix& m, const Variant& dimention, bool every) {
    const CellsView<double> x = View(m);
    if (!x.HasCells()) return nullptr;
    const double dim = Dimension(dimention, m.size1);
    const size_t rows = static_cast<size_t>(x.shape.rows), cols = static_cast<size_t>(x.shape.cols);
    // A line decides at its first cell that differs from the answer `every` starts with.
    auto line = [&](size_t first, size_t count, size_t stride) -> int32_t {
        for (size_t k = 0; k < count; ++k) {
            const bool nonzero = x[first + k * stride] != 0;
            if (nonzero != every) return every ? 0 : 1;
        }
        return every ? 1 : 0;
    };
    std::vector<int32_t> out;
    Shape shape;
    if (m.size1 != 1) {
        if (dim == 1) {
            for (size_t j = 0; j < cols; ++j) out.push_back(line(j * rows, rows, 1));
            shape = {1, static_cast<int32_t>(cols)};
        } else {
            for (size_t i = 0; i < rows; ++i) out.push_back(line(i, cols, rows));
            shape = {static_cast<int32_t>(rows), 1};
        }
    } else if (m.size2 == 1 || dim == 2) {
        out.push_back(line(0, cols, 1));
        shape = {1, 1};
    } else {
        for (size_t j = 0; j < cols; ++j) out.push_back(x[j] != 0 ? 1 : 0);
        shape = {1, static_cast<int32_t>(cols)};
    }
    return LongOf(shape, std::move(out));
}

}  // namespace

double clsMatrix::Min() const {
    return Extreme(*this, Smaller{});
}
double clsMatrix::Max() const {
    return Extreme(*this, Larger{});
}

std::shared_ptr<clsMatrix> clsMatrix::Minmax() const {
    const CellsView<double> x = View(*this);
    if (!x.HasCells()) return nullptr;
    double lo, hi;
    if (size1 == 1 || size2 == 1) {
        // A vector, searched in pairs: one comparison within the pair, one with each extreme.
        const size_t n = x.Count();
        size_t k;
        if (n % 2 == 0) {
            lo = x[0] < x[1] ? x[0] : x[1];
            hi = x[0] < x[1] ? x[1] : x[0];
            k = 2;
        } else {
            lo = hi = x[0];
            k = 1;
        }
        for (; k + 1 < n; k += 2) {
            const double a = x[k], b = x[k + 1];
            if (a < b) {
                if (a < lo) lo = a;
                if (b > hi) hi = b;
            } else {
                if (b < lo) lo = b;
                if (a > hi) hi = a;
            }
        }
    } else {
        lo = hi = x[0];
        const size_t rows = static_cast<size_t>(size1);
        for (size_t i = 0; i < rows; ++i)
            for (size_t j = 0; j < static_cast<size_t>(size2); ++j) {
                const double c = x[i + j * rows];
                if (c < lo) lo = c;
                if (c > hi) hi = c;
            }
    }
    return RealOf({1, 2}, {lo, hi});
}

std::shared_ptr<clsMatrix> clsMatrix::MinDim(const Variant& dimention) {
    return DimExtremes(*this, dimention, Smaller{}, std::static_pointer_cast<clsMatrix>(shared_from_this()));
}
std::shared_ptr<clsMatrix> clsMatrix::MaxDim(const Variant& dimention) {
    return DimExtremes(*this, dimention, Larger{}, std::static_pointer_cast<clsMatrix>(shared_from_this()));
}
std::shared_ptr<clsLong> clsMatrix::MinIndex(const Variant& dimention) const {
    return DimPositions(*this, dimention, Smaller{});
}
std::shared_ptr<clsLong> clsMatrix::MaxIndex(const Variant& dimention) const {
    return DimPositions(*this, dimention, Larger{});
}

std::shared_ptr<clsMatrix> clsMatrix::MinRR(const clsMatrix& a) {
    return PairExtremes(*this, a.size1, a.size2, a.Cells(), Smaller{});
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRR(const clsMatrix& a) {
    return PairExtremes(*this, a.size1, a.size2, a.Cells(), Larger{});
}
std::shared_ptr<clsMatrix> clsMatrix::MinRL(const clsLong& a) {
    return PairExtremes(*this, a.size1, a.size2, a.Cells(), Smaller{});
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRL(const clsLong& a) {
    return PairExtremes(*this, a.size1, a.size2, a.Cells(), Larger{});
}

std::shared_ptr<clsMatrix> clsMatrix::MinNum(double a) const {
    return NumberExtremes(*this, a, Smaller{});
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRNum(double a) const {
    return NumberExtremes(*this, a, Larger{});
}

Variant clsMatrix::MinComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return ComplexExtremes(*this, a, Tolerance, -1);
}
Variant clsMatrix::MaxComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return ComplexExtremes(*this, a, Tolerance, 1);
}

std::shared_ptr<clsLong> clsMatrix::All(const Variant& dimention) const {
    return LineTests(*this, dimention, true);
}
std::shared_ptr<clsLong> clsMatrix::AnyObj(const Variant& dimention) const {
    return LineTests(*this, dimention, false);
}

int32_t clsMatrix::AllAll() const {
    const CellsView<double> x = View(*this);
    for (size_t k = 0; x.HasCells() && k < x.Count(); ++k)
        if (x[k] == 0) return 0;
    return 1;
}

int32_t clsMatrix::AnyAny() const {
    const CellsView<double> x = View(*this);
    for (size_t k = 0; x.HasCells() && k < x.Count(); ++k)
        if (x[k] != 0) return 1;
    return 0;
}
