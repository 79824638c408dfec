// The shape operations of every matrix kind that keeps its cells in stores of one shape: the
// transposes and the conjugate, the sub-matrices by ranges and by an index vector, the reshape,
// and the three operations in place (more or fewer columns, appending the columns of another
// matrix, exchanging two rows or columns). One template, ShapeOps<K>, is a base of each kind
// (class clsLong : ..., public matrix::ShapeOps<clsLong>) and gives it these members with the same
// defaults, write-backs and messages for every kind.
//
// What differs between kinds is said once per kind in its traits (KindTraits, View.h), deriving
// from ShapeDefaults and stating only where the kind differs:
//   static const std::string& Tag()        the tag of the new matrices;
//   kConjugation                            what Conj and CTranspose do (below; default None);
//   kInPlace                                RedimPreserve and CatRefresh exist (default yes);
//   kRearrange                              Rearrange exchanges two lines in place (default yes);
//   kNegateOddDistance                      Rearrange negates the line moved to m when N and m
//                                           are an odd distance apart (default no);
//   kByVector                               OutMatrixByVector exists (default no);
//   kMissingDimensionPicksColumns           OutMatrixByVector without dimention picks columns
//                                           (default no: rows);
// and, where the kind needs them, Conjugate(stores...) (negates the imaginary parts of a new
// result's stores, making new cell objects where cells are objects) and GetCell / SetCell (the
// cell accessors that Rearrange and CatRefresh go through; by default the kind's Real, so each
// kind's position test and cell copying apply).
//
// Every operation that makes a new matrix is one pick: the result's shape and, for each of its
// cells, the position of the receiver's cell it takes. Each store of the receiver is read through
// its view (View.h), as every frame reads its operands, and the picked cells become the new
// matrix's store. Each kind reaches its stores through a private Stores() (a tuple of references)
// that it opens to ShapeOps<K>.
//
// Sharing: the results hold copies of the receiver's cells, so cells that are references (the
// complex scalars of the complex-element matrix, the objects in a variant matrix) are shared with
// the receiver, except where Conjugate makes new ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "matrix/core/CellStore.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/Variant.h"
#include "matrix/core/View.h"
#include "platform/runtime/MsgBox.h"

class clsLong;

namespace matrix {

inline const std::string kNewSizeMismatch = "Parameters Must be as NewSize1*NewSize2=size1*size2";
inline const std::string kMissingTwoParameters = "Missing two parametrs";
inline const std::string kOutRangeRow = "Index exceeds matrix dimensions  Or  Left > Right.";
inline const std::string kOutRangeColumn = "Index exceeds matrix dimensions Or Top > Buttom  .";
inline const std::string kOutRangeBoth = "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right.";
inline const std::string kRearrangeRows = "Number of rows must be <=Size1 .";
inline const std::string kRearrangeColumns = "Number of Columns must be <=Size2 .";
inline const std::string kSubscriptsInteger = "Subscript indices must be integer values.";

// Conj and CTranspose of a kind:
//   None      no Conj; CTranspose is Transpose (text, variant);
//   Receiver  Conj is the receiver itself; CTranspose is Transpose (real, integer);
//   Cells     Conj and CTranspose are new matrices with every imaginary part negated.
enum class Conjugation { None, Receiver, Cells };

// The defaults of the shape traits; the cell accessors of Rearrange and CatRefresh are the kind's Real.
struct ShapeDefaults {
    static constexpr Conjugation kConjugation = Conjugation::None;
    static constexpr bool kInPlace = true;
    static constexpr bool kRearrange = true;
    static constexpr bool kNegateOddDistance = false;
    static constexpr bool kByVector = false;
    static constexpr bool kMissingDimensionPicksColumns = false;

    template <class K>
    static auto GetCell(const K& k, int32_t i, int32_t j) {
        return k.Real(i, j);
    }
    template <class K, class V>
    static void SetCell(K& k, int32_t i, int32_t j, const V& v) {
        k.Real(i, j, v);
    }
};

template <class K>
class ShapeOps {
    using Kind = KindTraits<K>;

  public:
    // The transpose: cell (j, i) is the receiver's cell (i, j); a 1 x 1 matrix gives a copy.
    // A matrix without cells raises run-time error 9.
    std::shared_ptr<K> Transpose() const;
    // The conjugate transpose (the transpose where the cells are not complex).
    std::shared_ptr<K> CTranspose() const;
    // The conjugate: a new matrix with every imaginary part negated, or the receiver itself where
    // the cells are real.
    std::shared_ptr<K> Conj()
        requires(KindTraits<K>::kConjugation != Conjugation::None);

    // Rows Top..Buttom and columns Left..Right as a new matrix, or null after a message. With
    // Buttom and Right both 0 the two numbers given are the range of a vector (the columns of a
    // one-row matrix, the rows of a one-column matrix), and the resolved Buttom and Right are
    // written back; on any other shape "Missing two parametrs". A one-row receiver checks only the
    // columns, a one-column receiver only the rows.
    std::shared_ptr<K> OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom, int32_t& Right) const;
    std::shared_ptr<K> OutMatrix(int32_t Top, int32_t Left, const int32_t& Buttom = 0,
                                 const int32_t& Right = 0) const;

    // The cells in column-major order as X x Y; X = 1 on a one-row receiver gives the receiver
    // itself. Another cell count shows "Parameters Must be as NewSize1*NewSize2=size1*size2" and
    // gives a copy; a count below 1 raises run-time error 9, a product beyond 32 bits error 6.
    std::shared_ptr<K> NewSizeOfMatrix(int32_t X, int32_t Y);

    // The rows (dimention not 1) or columns (dimention 1) listed in b, a clsLong read in
    // column-major order, within the range nsize1..nsize2 of the other dimension (below 1: 1 and
    // the size, written back). Null after "Subscript indices must be integer values." (b not
    // tagged "L") or "Index exceeds matrix dimensions." (a range or an index value outside the
    // matrix). A one-row receiver is read as its one row.
    std::shared_ptr<K> OutMatrixByVector(const clsLong& b, int32_t& nsize1, int32_t& nsize2,
                                         const Variant& dimention = Variant::MissingArg()) const
        requires KindTraits<K>::kByVector;
    std::shared_ptr<K> OutMatrixByVector(const clsLong& b, const int32_t& nsize1 = 0, const int32_t& nsize2 = 0,
                                         const Variant& dimention = Variant::MissingArg()) const
        requires KindTraits<K>::kByVector;

    // Sets the number of columns in place: fewer than two rows become one row; cells that remain
    // keep their values, new cells are zero (empty); Name stays. A j below 1 raises error 9.
    void RedimPreserve(int32_t j)
        requires KindTraits<K>::kInPlace;
    // Appends the columns of b to the receiver in place, cell by cell through the kinds' accessors
    // (rows of b beyond the receiver's are not read), and clears the caller's reference b. A b of
    // fewer rows than the receiver shows "Index exceeds matrix dimensions." and changes nothing;
    // no object raises run-time error 91.
    void CatRefresh(std::shared_ptr<K>& b)
        requires KindTraits<K>::kInPlace;
    // Exchanges rows (dimention 1; missing: 2 for one row, else 1) or columns (any other number)
    // N and m in place. A number beyond the size shows the error box "Error using Rearrange"
    // (OK and Cancel) and changes nothing; a number below 1 shows "Index exceeds matrix
    // dimensions." and raises run-time error 9, changing nothing.
    void Rearrange(int32_t N, int32_t m, const Variant& dimention = Variant::MissingArg())
        requires KindTraits<K>::kRearrange;

  protected:
    // For the kinds with one store. The start of Initial_matrix: m x N cells of the store's
    // default value, the kind's tag and Name = s; a count below 1 raises run-time error 9 and
    // changes nothing.
    void InitialCells(int32_t m, int32_t N, const std::string& s);
    // The fill of a kind's one store from an array of one or two dimensions (cells converted
    // when a conversion is given): the tag and Name = s are set first, and an array without
    // storage raises run-time error 9 with the sizes left at 0 and the cells unchanged.
    template <class A, class... Convert>
    void FillCells(A&& Arr, const std::string& s, const Convert&... convert);

  private:
    const K& Self() const { return static_cast<const K&>(*this); }
    K& Self() { return static_cast<K&>(*this); }
    // A new matrix of shape `to`, with the kind's tag and an empty name, whose cell (i, j) (from
    // 0) in every store is the receiver's cell at position at(i, j) (column-major, from 0).
    template <class At>
    std::shared_ptr<K> Pick(Shape to, At at) const;
    // The same cells as a new matrix of shape `to` (all of them, in column-major order).
    std::shared_ptr<K> Copy(Shape to) const {
        return Pick(to, [to](int32_t i, int32_t j) { return to.At(i, j); });
    }
    // Raises run-time error 9 unless every store holds the receiver's cells.
    void RequireCells() const;
    // m with its cells conjugated by the kind's Conjugate.
    std::shared_ptr<K> Conjugated(std::shared_ptr<K> m) const
        requires(KindTraits<K>::kConjugation == Conjugation::Cells);
};

// --- Pieces shared with the operations that kinds keep of their own -------------------------

// Resolves and checks the range of OutMatrix for a size1 x size2 receiver (see ShapeOps::OutMatrix);
// false after a message.
bool ResolveOutMatrix(int32_t size1, int32_t size2, int32_t& Top, int32_t& Left, int32_t& Buttom,
                      int32_t& Right);

// True when X x Y holds as many cells as size1 x size2; otherwise shows the NewSizeOfMatrix
// message. A product beyond the 32-bit range raises run-time error 6.
bool NewSizeAgrees(int32_t X, int32_t Y, int32_t size1, int32_t size2);

// The lines that OutMatrixByVector takes: the index list (b's cells in column-major order) picks
// columns or rows, within first..last of the other dimension.
struct VectorPick {
    bool columns;
    std::vector<int32_t> index;
    int32_t first, last;
};
// Checks b and the range against a size1 x size2 receiver (see ShapeOps::OutMatrixByVector),
// writing the defaulted range back; nothing after a message.
std::optional<VectorPick> ResolveByVector(const clsLong& b, int32_t size1, int32_t size2, int32_t& nsize1,
                                          int32_t& nsize2, bool pickColumns);

// A negated cell: -x, and for 32-bit integers with wrap-around (-(-2^31) stays -2^31).
inline double NegatedCell(double x) { return -x; }
inline int32_t NegatedCell(int32_t x) { return static_cast<int32_t>(0u - static_cast<uint32_t>(x)); }

// Exchanges lines N and m (rows when dim is 1, else columns, all within the matrix) through the
// kind's cell accessors; with `negate` the line moved to m changes its sign.
template <class K>
void ExchangeLines(K& k, int32_t N, int32_t m, int dim, bool negate) {
    const auto moved = [negate](auto v) {
        if constexpr (std::is_arithmetic_v<decltype(v)>)
            if (negate) return NegatedCell(v);
        return v;
    };
    const int32_t count = dim == 1 ? k.size2 : k.size1;
    for (int32_t t = 1; t <= count; ++t) {
        const int32_t iN = dim == 1 ? N : t, jN = dim == 1 ? t : N;
        const int32_t im = dim == 1 ? m : t, jm = dim == 1 ? t : m;
        auto a = KindTraits<K>::GetCell(k, iN, jN);
        KindTraits<K>::SetCell(k, iN, jN, KindTraits<K>::GetCell(k, im, jm));
        KindTraits<K>::SetCell(k, im, jm, moved(a));
    }
}

namespace detail {

// Calls f(dst, src) for each pair of stores of the two tuples.
template <class D, class S, class F>
void ForStorePairs(D&& dst, S&& src, F f) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f(std::get<I>(dst), std::get<I>(src)), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_reference_t<S>>>{});
}

// A new store of shape `to` whose cell (i, j) is the view's cell at(i, j).
template <class T, class At>
CellStore<T> Picked(const View<T>& from, Shape to, At at) {
    std::vector<T> cells;
    cells.reserve(to.Count());
    for (int32_t j = 0; j < to.cols; ++j)
        for (int32_t i = 0; i < to.rows; ++i) cells.push_back(from[at(i, j)]);
    return CellStore<T>::FromCells(to.rows, to.cols, std::move(cells));
}

}  // namespace detail

// --- The template's bodies -------------------------------------------------------------------------

template <class K>
template <class At>
std::shared_ptr<K> ShapeOps<K>::Pick(Shape to, At at) const {
    RequireCells();
    const K& k = Self();
    auto r = std::make_shared<K>();
    detail::ForStorePairs(r->Stores(), k.Stores(), [&](auto& store, const auto& from) {
        using T = std::decay_t<decltype(from.Cells()[0])>;
        store = detail::Picked(View<T>::Of(k.size1, k.size2, from.Cells()), to, at);
    });
    r->size1 = to.rows;
    r->size2 = to.cols;
    r->TypeOfMatrix = Kind::Tag();
    return r;
}

template <class K>
void ShapeOps<K>::RequireCells() const {
    const K& k = Self();
    std::apply(
        [&](const auto&... s) {
            const bool agree = ((s.Allocated() && s.Rows() == k.size1 && s.Cols() == k.size2) && ...);
            if (!agree) vb::Raise(vb::SubscriptOutOfRange);
        },
        k.Stores());
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::Conjugated(std::shared_ptr<K> m) const
    requires(KindTraits<K>::kConjugation == Conjugation::Cells)
{
    std::apply([](auto&... s) { Kind::Conjugate(s...); }, m->Stores());
    return m;
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::Transpose() const {
    const Shape s{Self().size1, Self().size2};
    return Pick({s.cols, s.rows}, [s](int32_t i, int32_t j) { return s.At(j, i); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::CTranspose() const {
    if constexpr (Kind::kConjugation == Conjugation::Cells)
        return Conjugated(Transpose());
    else
        return Transpose();
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::Conj()
    requires(KindTraits<K>::kConjugation != Conjugation::None)
{
    if constexpr (Kind::kConjugation == Conjugation::Receiver)
        return std::static_pointer_cast<K>(Self().shared_from_this());
    else
        return Conjugated(Copy({Self().size1, Self().size2}));
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom, int32_t& Right) const {
    const K& k = Self();
    if (!ResolveOutMatrix(k.size1, k.size2, Top, Left, Buttom, Right)) return nullptr;
    // A one-row receiver gives its columns Left..Right whatever the rows, a one-column receiver
    // its rows Top..Buttom whatever the columns.
    const int32_t top = k.size1 == 1 ? 1 : Top, bottom = k.size1 == 1 ? 1 : Buttom;
    const int32_t left = k.size2 == 1 ? 1 : Left, right = k.size2 == 1 ? 1 : Right;
    const Shape s{k.size1, k.size2};
    return Pick({bottom - top + 1, right - left + 1},
                [=](int32_t i, int32_t j) { return s.At(top - 1 + i, left - 1 + j); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrix(int32_t Top, int32_t Left, const int32_t& Buttom,
                                       const int32_t& Right) const {
    int32_t b = Buttom, r = Right;
    return OutMatrix(Top, Left, b, r);
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::NewSizeOfMatrix(int32_t X, int32_t Y) {
    K& k = Self();
    if (!NewSizeAgrees(X, Y, k.size1, k.size2)) return Copy({k.size1, k.size2});
    if (X < 1 || Y < 1) vb::Raise(vb::SubscriptOutOfRange);
    if (X == 1 && k.size1 == 1) return std::static_pointer_cast<K>(k.shared_from_this());
    // Both storage shapes count their cells in column-major order, which is the order of a store.
    return Copy({X, Y});
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrixByVector(const clsLong& b, int32_t& nsize1, int32_t& nsize2,
                                               const Variant& dimention) const
    requires KindTraits<K>::kByVector
{
    const K& k = Self();
    const bool pickColumns = dimention.IsMissing() ? Kind::kMissingDimensionPicksColumns
                                                   : dimention.IsNumeric() && dimention.ToDouble() == 1;
    const std::optional<VectorPick> pick = ResolveByVector(b, k.size1, k.size2, nsize1, nsize2, pickColumns);
    if (!pick) return nullptr;
    // Each listed line within first..last of the other dimension, in the order listed.
    const Shape s{k.size1, k.size2};
    const std::vector<int32_t>& index = pick->index;
    const int32_t n = static_cast<int32_t>(index.size()), first = pick->first - 1;
    const int32_t span = pick->last - first;
    if (pick->columns)
        return Pick({span, n}, [&](int32_t i, int32_t j) { return s.At(first + i, index[size_t(j)] - 1); });
    return Pick({n, span}, [&](int32_t i, int32_t j) { return s.At(index[size_t(i)] - 1, first + j); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrixByVector(const clsLong& b, const int32_t& nsize1, const int32_t& nsize2,
                                               const Variant& dimention) const
    requires KindTraits<K>::kByVector
{
    int32_t first = nsize1, last = nsize2;
    return OutMatrixByVector(b, first, last, dimention);
}

template <class K>
void ShapeOps<K>::RedimPreserve(int32_t j)
    requires KindTraits<K>::kInPlace
{
    if (j < 1) vb::Raise(vb::SubscriptOutOfRange);
    K& k = Self();
    if (k.size1 < 2) k.size1 = 1;
    std::apply([&](auto&... s) { (s.RedimPreserve(j), ...); }, k.Stores());
    k.TypeOfMatrix = Kind::Tag();
    k.size2 = j;
}

template <class K>
void ShapeOps<K>::InitialCells(int32_t m, int32_t N, const std::string& s)
{
    if (m < 1 || N < 1) vb::Raise(vb::SubscriptOutOfRange);
    K& k = Self();
    std::get<0>(k.Stores()).Allocate(m, N);
    k.size1 = m;
    k.size2 = N;
    k.TypeOfMatrix = Kind::Tag();
    k.Name = s;
}

template <class K>
template <class A, class... Convert>
void ShapeOps<K>::FillCells(A&& Arr, const std::string& s, const Convert&... convert)
{
    K& k = Self();
    k.size1 = k.size2 = 0;
    k.TypeOfMatrix = Kind::Tag();
    k.Name = s;
    auto& store = std::get<0>(k.Stores());
    store.Fill(std::forward<A>(Arr), convert...);
    k.size1 = store.Rows();
    k.size2 = store.Cols();
}

template <class K>
void ShapeOps<K>::CatRefresh(std::shared_ptr<K>& b)
    requires KindTraits<K>::kInPlace
{
    if (!b) vb::Raise(vb::ObjectVariableNotSet);
    K& k = Self();
    const int32_t n = b->size2;
    // Every row of the widened receiver takes a row of b: check before anything changes.
    const int32_t rows = std::max(k.size1, int32_t{1});
    if (n > 0 && b->size1 < rows) {
        ShowMessage(kIndexExceeds);
        return;
    }
    const int64_t wide = int64_t{k.size2} + n;
    if (wide > INT32_MAX) vb::Raise(vb::Overflow);
    const int32_t old = k.size2;
    RedimPreserve(static_cast<int32_t>(wide));
    for (int32_t i = 1; i <= k.size1; ++i)
        for (int32_t j = 1; j <= n; ++j) Kind::SetCell(k, i, old + j, Kind::GetCell(*b, i, j));
    b.reset();
}

template <class K>
void ShapeOps<K>::Rearrange(int32_t N, int32_t m, const Variant& dimention)
    requires KindTraits<K>::kRearrange
{
    K& k = Self();
    // Missing: the library's default dimension (2 for one row, else 1).
    const int dim = dimention.IsMissing() ? (k.size1 == 1 ? 2 : 1) : dimention.ToDouble() == 1 ? 1 : 2;
    const int32_t limit = dim == 1 ? k.size1 : k.size2;
    if (N > limit || m > limit) {
        vb::MsgBox("Error using Rearrange\r\n" + std::string(27, '-') + "\r\n" +
                       (dim == 1 ? kRearrangeRows : kRearrangeColumns),
                   vb::vbOKCancel | vb::vbExclamation);
        return;
    }
    if (N < 1 || m < 1) {
        ShowMessage(kIndexExceeds);
        vb::Raise(vb::SubscriptOutOfRange);
    }
    ExchangeLines(k, N, m, dim, Kind::kNegateOddDistance && std::llabs(int64_t{N} - m) % 2 == 1);
}

}  // namespace matrix
