// The one reduction engine of the matrix kinds: the smallest and largest cell, both at once, the
// extremes and their positions per column or per row, the cell-by-cell extremes of a receiver and
// an operand, and the tests for nonzero cells. It works over a view of cells (shape and values in
// column-major order) and an order, never over a kind:
//   NumberOrder   the real and integer kinds: plain comparison of the values;
//   TextOrder     the text kind: texts by their 16-bit code units;
//   ModulusOrder  the complex kinds: squared moduli, level within a tolerance (CompareComplexAbs).
// The engine reads every kind through its view (View.h). An order answers 1, 0 or -1 for (a, b). A candidate replaces a running minimum only when the
// order of (best, candidate) is 1 and a running maximum only when it is -1, so of cells that the
// order finds level the one met first stays.
//
// Every line (column or row) is searched on its own; nothing carries over from one line to the
// next. The kinds reach the engine through their members: the real kind through its own one-line
// members, the integer and text kinds through OrderReductions, the complex kinds through
// ModulusReductions (bases of the kinds, named after them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "matrix/core/Cell.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/OperandTests.h"
#include "matrix/core/Result.h"
#include "matrix/core/Variant.h"

class clsMatrix;
class clsLong;
class clsString;
class clsComplex;
class clsComplexMatrix;
class clsMatrixComplex;

namespace matrix {

enum class Extreme { Min, Max };

// --- Orders ------------------------------------------------------------------------------------

// kFirstPairTieSwaps: Minmax of a vector of even length starts from its first two cells; when they
// are level the real kind takes the second as the minimum, the complex kinds the first.
struct NumberOrder {
    static constexpr bool kFirstPairTieSwaps = true;
    template <class T>
    int operator()(const T& a, const T& b) const {
        return a > b ? 1 : (a < b ? -1 : 0);
    }
};

struct TextOrder {
    static constexpr bool kFirstPairTieSwaps = true;
    int operator()(const std::string& a, const std::string& b) const;
};

// By squared modulus within a tolerance. The tolerance is read at the first comparison (a matrix
// of one cell compares nothing and so needs none); a missing one stands for `missing`.
class ModulusOrder {
  public:
    static constexpr bool kFirstPairTieSwaps = false;
    ModulusOrder(const Variant& tolerance, double missing) : tolerance_(tolerance), missing_(missing) {}
    int operator()(const ComplexCell& a, const ComplexCell& b) const {
        return CompareSquaredModuli(a.re, a.im, b.re, b.im, Tolerance());
    }

  private:
    double Tolerance() const {
        if (!resolved_) resolved_ = tolerance_.IsMissing() ? missing_ : tolerance_.ToDouble();
        return *resolved_;
    }
    const Variant& tolerance_;
    double missing_;
    mutable std::optional<double> resolved_;
};

// The tolerance of the complex kinds when the caller gives none.
inline constexpr double kDefaultTolerance = 1e-14;

// True when the running extreme `best` gives way to the candidate c.
template <class O, class T>
bool Replaces(const O& order, Extreme e, const T& best, const T& c) {
    return order(best, c) == (e == Extreme::Min ? 1 : -1);
}

// --- Cells ---------------------------------------------------------------------------------------

// Whether a cell counts as nonzero. A text is read as a number (run-time error 13 when it is none).
inline bool IsNonzero(double x) { return x != 0; }
inline bool IsNonzero(int32_t x) { return x != 0; }
inline bool IsNonzero(const ComplexCell& z) { return z.re != 0 || z.im != 0; }
bool IsNonzero(const std::string& text);

// The cells at the given positions (column-major), as a result of the given shape.
template <class V>
auto Picked(const V& v, const std::vector<size_t>& at, Shape s) {
    std::vector<std::decay_t<decltype(v[0])>> cells;
    cells.reserve(at.size());
    for (size_t k : at) cells.push_back(v[k]);
    return MakeResult(ResultCells(s, std::move(cells)));
}

// --- Whole-matrix extremes ---------------------------------------------------------------------------

// Min and Max: the position of the extreme cell, searched row by row from the first cell.
template <class V, class O>
std::optional<size_t> BestAt(const V& v, const O& order, Extreme e) {
    if (!v.HasCells()) return std::nullopt;
    size_t best = 0;
    ForCellsRowByRow(v.shape, [&](size_t k) {
        if (k != 0 && Replaces(order, e, v[best], v[k])) best = k;
    });
    return best;
}

// Minmax: the positions of the smallest and the largest cell. A vector (one row, or one column of
// several rows) is searched in pairs, three comparisons for every two cells; any other matrix
// offers every cell, row by row, to the minimum and then to the maximum.
template <class V, class O>
std::optional<std::pair<size_t, size_t>> MinmaxAt(const V& v, const O& order) {
    if (!v.HasCells()) return std::nullopt;
    size_t lo = 0, hi = 0;
    if (v.shape.rows == 1 || v.shape.cols == 1) {
        const size_t n = v.Count();
        size_t k = 1;
        if (n % 2 == 0) {
            const int r = order(v[0], v[1]);
            if (r == 1 || (r == 0 && O::kFirstPairTieSwaps)) lo = 1;
            else hi = 1;
            k = 2;
        }
        for (; k + 1 < n; k += 2) {
            const bool ascending = order(v[k], v[k + 1]) == -1;
            const size_t low = ascending ? k : k + 1, high = ascending ? k + 1 : k;
            if (Replaces(order, Extreme::Min, v[lo], v[low])) lo = low;
            if (Replaces(order, Extreme::Max, v[hi], v[high])) hi = high;
        }
    } else {
        ForCellsRowByRow(v.shape, [&](size_t k) {
            if (Replaces(order, Extreme::Min, v[lo], v[k])) lo = k;
            if (Replaces(order, Extreme::Max, v[hi], v[k])) hi = k;
        });
    }
    return std::pair{lo, hi};
}

// --- Extremes along a dimension ----------------------------------------------------------------------

// Which lines a reduction along `dimention` searches (missing: 2 for one row, else 1; only the
// numbers 1 and 2 are told apart): each column, each row, or none, where every cell is a line of
// its own (along 1 of a row, along 2 of a column): then MinDim gives the receiver itself (or its
// values) and MinIndex the positions 1, 2, ..., n.
enum class Along { Itself, Columns, Rows };
Along AlongOf(const Variant& dimention, Shape s);
// The number a reduction takes `dimention` for: missing, 2 for a matrix of one row and 1 for any
// other; a value that is not a number matches neither 1 nor 2.
double DimensionOf(const Variant& dimention, int32_t size1);

// The line (column or row) of every cell: the position (column-major) of the extreme of each line.
template <class V, class O>
std::vector<size_t> LineBestAt(const V& v, const O& order, Extreme e, bool columns) {
    const size_t rows = static_cast<size_t>(v.shape.rows), cols = static_cast<size_t>(v.shape.cols);
    const size_t lines = columns ? cols : rows, length = columns ? rows : cols;
    const size_t step = columns ? 1 : rows, next = columns ? rows : 1;
    std::vector<size_t> at(lines);
    for (size_t l = 0; l < lines; ++l) {
        size_t best = l * next;
        for (size_t k = 1; k < length; ++k)
            if (Replaces(order, e, v[best], v[l * next + k * step])) best = l * next + k * step;
        at[l] = best;
    }
    return at;
}

inline Shape LinesShape(size_t lines, bool columns) {
    const int32_t n = static_cast<int32_t>(lines);
    return columns ? Shape{1, n} : Shape{n, 1};
}

// MinDim, MaxDim over the lines of `along` (not Itself): the extreme cell of each line, a row of
// column extremes or a column of row extremes.
template <class V, class O>
auto DimExtremes(const V& v, Along along, const O& order, Extreme e) {
    const bool columns = along == Along::Columns;
    const std::vector<size_t> at = LineBestAt(v, order, e, columns);
    return Picked(v, at, LinesShape(at.size(), columns));
}

// MinIndex, MaxIndex: the position of each line's extreme within its line (from 1), or along a
// dimension of extent 1 the positions 1, 2, ..., n in the receiver's shape. Null without cells.
template <class V, class O>
std::shared_ptr<clsLong> DimPositions(const V& v, const Variant& dimention, const O& order, Extreme e) {
    if (!v.HasCells()) return nullptr;
    const Along along = AlongOf(dimention, v.shape);
    if (along == Along::Itself) {
        std::vector<int32_t> counts(v.Count());
        for (size_t k = 0; k < counts.size(); ++k) counts[k] = static_cast<int32_t>(k) + 1;
        return MakeResult(ResultCells(v.shape, std::move(counts)));
    }
    const bool columns = along == Along::Columns;
    const size_t rows = static_cast<size_t>(v.shape.rows);
    const std::vector<size_t> at = LineBestAt(v, order, e, columns);
    std::vector<int32_t> positions(at.size());
    for (size_t l = 0; l < at.size(); ++l)
        positions[l] = static_cast<int32_t>(columns ? at[l] % rows : at[l] / rows) + 1;
    return MakeResult(ResultCells(LinesShape(at.size(), columns), std::move(positions)));
}

// --- Tests for nonzero cells -----------------------------------------------------------------------

// All (every = true) and AnyObj (every = false) per line: 1 when every cell / some cell of the line
// is nonzero, else 0. A line stops at its first cell that decides it. Lines: along 1 the columns
// and along anything else the rows of a matrix of several rows; one row is tested whole along 2
// (also when missing) and cell by cell along anything else; a 1 x 1 matrix tests its cell.
template <class V>
std::shared_ptr<clsLong> LineTests(const V& v, const Variant& dimention, bool every) {
    if (!v.HasCells()) return nullptr;
    const Shape s = v.shape;
    const size_t rows = static_cast<size_t>(s.rows), cols = static_cast<size_t>(s.cols);
    auto line = [&](size_t first, size_t count, size_t stride) -> int32_t {
        for (size_t k = 0; k < count; ++k)
            if (IsNonzero(v[first + k * stride]) != every) return every ? 0 : 1;
        return every ? 1 : 0;
    };
    const double dim = DimensionOf(dimention, s.rows);
    std::vector<int32_t> out;
    Shape shape;
    if (s.rows != 1) {
        if (dim == 1) {
            for (size_t j = 0; j < cols; ++j) out.push_back(line(j * rows, rows, 1));
            shape = {1, s.cols};
        } else {
            for (size_t i = 0; i < rows; ++i) out.push_back(line(i, cols, rows));
            shape = {s.rows, 1};
        }
    } else if (s.cols == 1 || dim == 2) {
        out.push_back(line(0, cols, 1));
        shape = {1, 1};
    } else {
        for (size_t j = 0; j < cols; ++j) out.push_back(IsNonzero(v[j]) ? 1 : 0);
        shape = {1, s.cols};
    }
    return MakeResult(ResultCells(shape, std::move(out)));
}

// AllAll (every = true) and AnyAny: cells searched column by column up to the first that decides;
// a matrix without cells gives 1 and 0.
template <class V>
int32_t AllCells(const V& v, bool every) {
    for (size_t k = 0; v.HasCells() && k < v.Count(); ++k)
        if (IsNonzero(v[k]) != every) return every ? 0 : 1;
    return every ? 1 : 0;
}

// --- Cell-by-cell extremes of a receiver and an operand ------------------------------------------

// True for an operand that is one value (a number, a text, a complex scalar) rather than a matrix:
// it is the operand of every cell, without a size test.
template <class A>
inline constexpr bool kIsOneValue = !std::is_base_of_v<MatrixBase, A>;

// A cell read as the value type T of a comparison (integers exactly as 64-bit floating point, real
// numbers as complex values with imaginary part 0).
template <class T, class U>
T ValueAs(const U& u) {
    if constexpr (std::is_same_v<T, U>)
        return u;
    else if constexpr (std::is_same_v<T, ComplexCell>)
        return ComplexCell{static_cast<double>(u), 0.0};
    else
        return static_cast<T>(u);
}

// The size test of the members whose operand is a matrix: its sizes must equal the receiver's,
// a 1 x 1 operand included; otherwise "Matrix dimensions must agree." and false.
bool OperandSizesAgree(Shape receiver, Shape operand);

// The receiver itself as a shared reference (the result after the size message).
template <class K>
std::shared_ptr<K> SharedSelf(const K& k) {
    return std::const_pointer_cast<K>(std::static_pointer_cast<const K>(k.shared_from_this()));
}

// The result makers of the cell-by-cell extremes.
struct AsCells {
    template <class T>
    auto operator()(Shape s, std::vector<T> cells) const {
        return MakeResult(ResultCells(s, std::move(cells)));
    }
};
struct AsRealOrComplex {
    Variant operator()(Shape s, const std::vector<ComplexCell>& cells) const { return RealOrComplexResult(s, cells); }
};

// The cell-by-cell extremes of receiver x and operand a compared as values of type T: cell k is the
// operand's value where the order ranks it strictly below (Min) or above (Max) the receiver's, the
// operand first, else the receiver's (a level pair keeps the receiver's). The operand is one value
// for every cell (oneValue: a is 1 x 1) or a matrix of the receiver's cells; a matrix operand of
// other sizes shows "Matrix dimensions must agree." and gives `itself`; a side without cells
// gives an empty result.
template <class T, class X, class A, class O, class Itself, class Make>
auto PairwiseExtremes(Itself itself, const X& x, const A& a, bool oneValue, const O& order, Extreme e, Make make) {
    using R = decltype(itself());
    if (!oneValue && !OperandSizesAgree(x.shape, a.shape)) return itself();
    if (!x.HasCells() || !a.HasCells()) return R();
    const int wanted = e == Extreme::Min ? -1 : 1;
    std::vector<T> cells;
    cells.reserve(x.Count());
    for (size_t k = 0; k < x.Count(); ++k) {
        T xk = ValueAs<T>(x[k]), ak = ValueAs<T>(a[oneValue ? 0 : k]);
        cells.push_back(order(ak, xk) == wanted ? std::move(ak) : std::move(xk));
    }
    return make(x.shape, std::move(cells));
}

// The same by squared modulus within Tolerance (missing: `missing`): a real matrix when no chosen
// value has an imaginary part, else a complex matrix, as a tagged value.
template <class K, class A>
Variant ByModulus(const K& self, const A& a, const Variant& Tolerance, double missing, Extreme e) {
    return PairwiseExtremes<ComplexCell>([&] { return Variant(SharedSelf(self)); }, ViewOf(self), ViewOf(a), kIsOneValue<A>,
                                          ModulusOrder(Tolerance, missing), e, AsRealOrComplex{});
}

// A complex kind's member of that kind, one line each: MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix,
// MinCD, const clsMatrix&, Extreme::Min, ) (the last argument: const, or nothing).
#define MATRIX_PAIRWISE_BY_MODULUS(Kind, Member, Operand, Which, Const)                 \
    Variant Kind::Member(Operand a, const Variant& Tolerance) Const {                   \
        return matrix::ByModulus(*this, a, Tolerance, matrix::kDefaultTolerance, Which); \
    }

// The same in the plain order of the values of type T, the result of the kind of T.
template <class T, class K, class A>
auto ByOrder(const K& self, const A& a, Extreme e) {
    using R = decltype(MakeResult(ResultCells(Shape{}, std::vector<T>{})));
    const auto itself = [&] {
        if constexpr (std::is_same_v<R, std::shared_ptr<K>>)
            return SharedSelf(self);
        else
            return R();
    };
    if constexpr (std::is_same_v<T, std::string>)
        return PairwiseExtremes<T>(itself, ViewOf(self), ViewOf(a), kIsOneValue<A>, TextOrder{}, e, AsCells{});
    else
        return PairwiseExtremes<T>(itself, ViewOf(self), ViewOf(a), kIsOneValue<A>, NumberOrder{}, e, AsCells{});
}

// --- The members of the integer and text kinds ---------------------------------------------------

// Cells of type T (int32_t or std::string) in a strict order. Min, Max, Minmax and the line
// members raise run-time error 9 on a matrix without cells.
template <class K, class T>
class OrderReductions {
  public:
    // The smallest / largest cell (the first of equal ones, row by row).
    T Min() const;
    T Max() const;
    // 1 x 2: [smallest, largest].
    std::shared_ptr<K> Minmax() const;
    // The extreme of each column (dimention 1) or row (any other value; missing: 2 for one row,
    // else 1) as a row or a column; along a dimension of extent 1 the receiver itself.
    std::shared_ptr<K> MinDim(const Variant& dimention = Variant::MissingArg());
    std::shared_ptr<K> MaxDim(const Variant& dimention = Variant::MissingArg());
    // The positions (from 1) of those extremes within their lines; along a dimension of extent 1
    // the positions 1, 2, ..., n.
    std::shared_ptr<clsLong> MinIndex(const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> MaxIndex(const Variant& dimention = Variant::MissingArg()) const;
    // Per line along dimention: 1 where no cell is 0 (All) / some cell is not 0 (AnyObj).
    std::shared_ptr<clsLong> All(const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> AnyObj(const Variant& dimention = Variant::MissingArg()) const;
    // Over all cells: 1 when no cell is 0 (AllAll) / some cell is not 0 (AnyAny), else 0.
    int32_t AllAll() const;
    int32_t AnyAny() const;
};

// --- The members of the complex kinds --------------------------------------------------------------

// Ordered by squared modulus within Tolerance (missing: 1e-14), a number in units of squared
// modulus; a part whose square leaves the floating-point range raises run-time error 6. Results
// are new objects holding copies of the chosen values. Min, Max, Minmax and the line members
// raise run-time error 9 on a matrix without cells.
template <class K>
class ModulusReductions {
  public:
    // The cell of smallest / largest modulus as a new complex scalar.
    std::shared_ptr<clsComplex> Min(const Variant& Tolerance = Variant::MissingArg()) const;
    std::shared_ptr<clsComplex> Max(const Variant& Tolerance = Variant::MissingArg()) const;
    // 1 x 2: [smallest, largest].
    std::shared_ptr<clsComplexMatrix> Minmax(const Variant& Tolerance = Variant::MissingArg()) const;
    // The extreme of each column (dimention 1) or row (any other value; missing: 2 for one row,
    // else 1); along a dimension of extent 1 the complex matrix itself (a complex-element matrix:
    // a new complex matrix of its values).
    std::shared_ptr<clsComplexMatrix> MinDim(const Variant& Tolerance = Variant::MissingArg(),
                                             const Variant& dimention = Variant::MissingArg());
    std::shared_ptr<clsComplexMatrix> MaxDim(const Variant& Tolerance = Variant::MissingArg(),
                                             const Variant& dimention = Variant::MissingArg());
    // The positions (from 1) of those extremes within their lines; along a dimension of extent 1
    // the positions 1, 2, ..., n.
    std::shared_ptr<clsLong> MinIndex(const Variant& Tolerance = Variant::MissingArg(),
                                      const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> MaxIndex(const Variant& Tolerance = Variant::MissingArg(),
                                      const Variant& dimention = Variant::MissingArg()) const;
    // Per line along dimention: 1 where no cell is 0 + 0i (All) / some cell is not (AnyObj).
    std::shared_ptr<clsLong> All(const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> AnyObj(const Variant& dimention = Variant::MissingArg()) const;
    int32_t AllAll() const;
    int32_t AnyAny() const;
    // The modulus of every cell (the square root of re re + im im, not rescaled) as a new real
    // matrix of the receiver's shape; a sum beyond the floating-point range raises run-time error 6.
    std::shared_ptr<clsMatrix> AbsM() const;
};

}  // namespace matrix
