// The shape operations of the matrix kinds (see ShapeOps.h), one body for every kind.
#include "matrix/core/ShapeOps.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"

namespace matrix {

namespace {

// Calls f(dst, src) for each pair of stores of the two tuples.
template <class D, class S, class F>
void ForStorePairs(D&& dst, S&& src, F f) {
    // The fold visits the stores in tuple order and takes its length from src, so dst needs a
    // store at each of those positions.
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f(std::get<I>(dst), std::get<I>(src)), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_reference_t<S>>>{});
}

// The lines picked by an index vector, as a new store.
template <class T>
CellStore<T> Picked(const CellStore<T>& s, const VectorPick& p) {
    // Both ends of the range count: first 2 and last 4 give a span of 3.
    const int32_t n = static_cast<int32_t>(p.index.size()), span = p.last - p.first + 1;
    std::vector<T> cells;
    cells.reserve(static_cast<size_t>(n) * static_cast<size_t>(span));
    // The index values and the range count from 1. Columns {3, 1} within rows 2..3 push (2,3),
    // (3,3), (2,1), (3,1), which FromCells takes as a 2 x 2 store. A repeated index repeats its
    // line.
    if (p.columns) {
        for (int32_t k : p.index)
            for (int32_t r = p.first; r <= p.last; ++r) cells.push_back(s(r, k));
        return CellStore<T>::FromCells(span, n, std::move(cells));
    }
    // The column loop stays outside although the index now picks rows, because the cells must be
    // pushed in column-major order. Rows {3, 1} within columns 1..2 push (3,1), (1,1), (3,2),
    // (1,2).
    for (int32_t c = p.first; c <= p.last; ++c)
        for (int32_t k : p.index) cells.push_back(s(k, c));
    return CellStore<T>::FromCells(n, span, std::move(cells));
}

}  // namespace

// --- The template -------------------------------------------------------------------------

template <class K>
template <class F>
std::shared_ptr<K> ShapeOps<K>::Map(F f) const {
    // Checked before f runs, so that f may index each store by the receiver's size1 and size2.
    RequireCells();
    auto r = std::make_shared<K>();
    ForStorePairs(r->Stores(), Self().Stores(), [&](auto& to, const auto& from) { to = f(from); });
    // The new sizes are read from the first store after f has run, so a transpose or reshape needs
    // no size arithmetic here. In return, f must give every store the same shape.
    const auto& first = std::get<0>(r->Stores());
    r->size1 = first.Rows();
    r->size2 = first.Cols();
    r->TypeOfMatrix = Kind::Tag();
    return r;
}

template <class K>
void ShapeOps<K>::RequireCells() const {
    const K& k = Self();
    std::apply(
        [&](const auto&... s) {
            // One store that disagrees is enough to raise. Allocated() comes first, so the
            // dimensions of a store without storage are not asked for.
            const bool agree = ((s.Allocated() && s.Rows() == k.size1 && s.Cols() == k.size2) && ...);
            if (!agree) vb::Raise(vb::SubscriptOutOfRange);
        },
        k.Stores());
}

// Works in place on m and returns the same pointer, so callers pass a matrix they have just made.
// Passing the receiver would change its own cells.
template <class K>
std::shared_ptr<K> ShapeOps<K>::Conjugated(std::shared_ptr<K> m) const
    requires(Kind::kConjugation == Conjugation::Cells)
{
    std::apply([](auto&... s) { Kind::Conjugate(s...); }, m->Stores());
    return m;
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::Transpose() const {
    return Map([](const auto& s) { return s.Transposed(); });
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
    requires(Kind::kConjugation != Conjugation::None)
{
    // No copy is made here: a change through the returned pointer changes the receiver.
    // shared_from_this needs the receiver to be owned by a shared_ptr already.
    if constexpr (Kind::kConjugation == Conjugation::Receiver)
        return std::static_pointer_cast<K>(Self().shared_from_this());
    else
        return Conjugated(Map([](const auto& s) { return s; }));
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom, int32_t& Right) const {
    const K& k = Self();
    // Top and Left are this call's own copies, while Buttom and Right are the caller's variables.
    // Those two may already hold resolved values when the range is then refused and null is
    // returned.
    if (!ResolveOutMatrix(k.size1, k.size2, Top, Left, Buttom, Right)) return nullptr;
    // A one-row receiver gives its columns Left..Right whatever the rows, a one-column receiver
    // its rows Top..Buttom whatever the columns.
    const int32_t top = k.size1 == 1 ? 1 : Top, bottom = k.size1 == 1 ? 1 : Buttom;
    const int32_t left = k.size2 == 1 ? 1 : Left, right = k.size2 == 1 ? 1 : Right;
    return Map([&](const auto& s) { return s.Block(top, left, bottom, right); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrix(int32_t Top, int32_t Left, const int32_t& Buttom,
                                       const int32_t& Right) const {
    // The non-const locals select the overload with write-back, which avoids a call to itself, and
    // they absorb the values written back.
    int32_t b = Buttom, r = Right;
    return OutMatrix(Top, Left, b, r);
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::NewSizeOfMatrix(int32_t X, int32_t Y) {
    K& k = Self();
    // The count is compared before the signs. On a 2 x 3 receiver, 0 x 5 shows the message and
    // gives a copy, while -2 x -3 has the matching product 6 and is stopped by the next check.
    if (!NewSizeAgrees(X, Y, k.size1, k.size2)) return Map([](const auto& s) { return s; });
    if (X < 1 || Y < 1) vb::Raise(vb::SubscriptOutOfRange);
    // The counts agree here, so X = 1 on one row means Y equals size2 and nothing would change.
    // The caller then shares the receiver instead of owning a copy.
    if (X == 1 && k.size1 == 1) return std::static_pointer_cast<K>(k.shared_from_this());
    // Both storage shapes count their cells in column-major order, which is the order of a store.
    return Map([&](const auto& s) { return s.Reshaped(X, Y); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrixByVector(const clsLong& b, int32_t& nsize1, int32_t& nsize2,
                                               const Variant& dimention) const
    requires Kind::kByVector
{
    const K& k = Self();
    const bool pickColumns = dimention.IsMissing() ? Kind::kMissingDimensionPicksColumns
                                                   : dimention.IsNumeric() && dimention.ToDouble() == 1;
    const std::optional<VectorPick> pick = ResolveByVector(b, k.size1, k.size2, nsize1, nsize2, pickColumns);
    if (!pick) return nullptr;
    return Map([&](const auto& s) { return Picked(s, *pick); });
}

template <class K>
std::shared_ptr<K> ShapeOps<K>::OutMatrixByVector(const clsLong& b, const int32_t& nsize1, const int32_t& nsize2,
                                               const Variant& dimention) const
    requires Kind::kByVector
{
    int32_t first = nsize1, last = nsize2;
    return OutMatrixByVector(b, first, last, dimention);
}

template <class K>
void ShapeOps<K>::RedimPreserve(int32_t j)
    requires Kind::kInPlace
{
    if (j < 1) vb::Raise(vb::SubscriptOutOfRange);
    K& k = Self();
    if (k.size1 < 2) k.size1 = 1;
    // size2 is updated after the stores, so a resize that throws leaves the old column count in
    // place.
    std::apply([&](auto&... s) { (s.RedimPreserve(j), ...); }, k.Stores());
    k.TypeOfMatrix = Kind::Tag();
    k.size2 = j;
}

template <class K>
void ShapeOps<K>::CatRefresh(std::shared_ptr<K>& b)
    requires Kind::kInPlace
{
    if (!b) vb::Raise(vb::ObjectVariableNotSet);
    K& k = Self();
    const int32_t n = b->size2;
    // Every row of the widened receiver takes a row of b: check before anything changes.
    const int32_t rows = std::max(k.size1, int32_t{1});
    // A b without columns passes whatever its row count. If the receiver has no columns either,
    // the width is 0 and RedimPreserve raises error 9.
    if (n > 0 && b->size1 < rows) {
        ShowMessage(kIndexExceeds);
        return;
    }
    const int64_t wide = int64_t{k.size2} + n;
    if (wide > INT32_MAX) vb::Raise(vb::Overflow);
    // Must be read before RedimPreserve, which overwrites size2. With 3 old columns and 2 in b,
    // the new cells go to columns 4 and 5.
    const int32_t old = k.size2;
    RedimPreserve(static_cast<int32_t>(wide));
    // size1 is read again because RedimPreserve may have raised it to 1. Since n was taken before
    // the widening, appending a matrix to itself copies just its former columns.
    for (int32_t i = 1; i <= k.size1; ++i)
        for (int32_t j = 1; j <= n; ++j) Kind::SetCell(k, i, old + j, Kind::GetCell(*b, i, j));
    b.reset();
}

template <class K>
void ShapeOps<K>::Rearrange(int32_t N, int32_t m, const Variant& dimention)
    requires Kind::kRearrange
{
    K& k = Self();
    // Missing: the library's default dimension (2 for one row, else 1).
    const int dim = dimention.IsMissing() ? (k.size1 == 1 ? 2 : 1) : dimention.ToDouble() == 1 ? 1 : 2;
    const int32_t limit = dim == 1 ? k.size1 : k.size2;
    // The upper limit is tested first, so N = 0 with m = 9 on three rows shows the box and returns
    // without raising.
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

// --- Pieces shared with the kinds' own operations -------------------------------------------

bool ResolveOutMatrix(int32_t size1, int32_t size2, int32_t& Top, int32_t& Left, int32_t& Buttom,
                      int32_t& Right) {
    // The two given numbers arrive as Top and Left. For a 1 x 5 receiver, (2, 4) becomes columns
    // 2..4 of row 1; Right must take Left before Left is overwritten by Top.
    if (Buttom == 0 && Right == 0) {
        if (size1 == 1) {
            Right = Left;
            Left = Top;
            Top = Buttom = 1;
        } else if (size2 == 1) {
            // Top already holds the start, so just the end moves: (2, 4) on a 5 x 1 receiver
            // becomes rows 2..4.
            Buttom = Left;
            Left = Right = 1;
        } else {
            ShowMessage(kMissingTwoParameters);
            return false;
        }
    }
    const bool columnsOk = Left >= 1 && Left <= Right && Right <= size2;
    const bool rowsOk = Top >= 1 && Top <= Buttom && Buttom <= size1;
    // A 1 x 1 receiver takes this branch, so its column range alone decides.
    if (size1 == 1) {
        if (!columnsOk) ShowMessage(kOutRangeRow);
        return columnsOk;
    }
    if (size2 == 1) {
        if (!rowsOk) ShowMessage(kOutRangeColumn);
        return rowsOk;
    }
    if (!(rowsOk && columnsOk)) ShowMessage(kOutRangeBoth);
    return rowsOk && columnsOk;
}

bool NewSizeAgrees(int32_t X, int32_t Y, int32_t size1, int32_t size2) {
    // The products are formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and could match
    // an empty matrix.
    const int64_t want = int64_t{X} * Y, have = int64_t{size1} * size2;
    if (want > INT32_MAX || want < INT32_MIN || have > INT32_MAX || have < INT32_MIN) vb::Raise(vb::Overflow);
    if (want == have) return true;
    ShowMessage(kNewSizeMismatch);
    return false;
}

std::optional<VectorPick> ResolveByVector(const clsLong& b, int32_t size1, int32_t size2, int32_t& nsize1,
                                          int32_t& nsize2, bool pickColumns) {
    // The test reads the tag field, since the type clsLong alone does not say how the object is
    // tagged.
    if (b.TypeOfMatrix != tag::Long) {
        ShowMessage(kSubscriptsInteger);
        return std::nullopt;
    }
    const auto refuse = [] {
        ShowMessage(kIndexExceeds);
        return std::nullopt;
    };
    if (size1 < 1 || size2 < 1) return refuse();  // nothing to pick from
    // The index list picks columns within a range of rows (dimention 1), or rows within a range
    // of columns.
    const int32_t rangeLimit = pickColumns ? size1 : size2;
    // On a 4 x 6 receiver, picking columns limits the range to 4 and the index values to 6;
    // picking rows swaps the two limits.
    const int32_t pickLimit = pickColumns ? size2 : size1;
    // The defaults go straight into the caller's variables and stay there even if a later check
    // refuses. Picking rows of a 4 x 6 receiver with 0 and 0 gives the range 1..6.
    if (nsize1 < 1) nsize1 = 1;
    if (nsize1 > rangeLimit) return refuse();
    if (nsize2 < 1) nsize2 = rangeLimit;
    if (nsize2 > rangeLimit) return refuse();
    // Every index value and the range must lie within the matrix: nothing outside it is read.
    const std::vector<int32_t>& index = b.Cells();
    // all_of is true for an empty list, hence the separate test for emptiness below.
    const bool inside = std::all_of(index.begin(), index.end(), [&](int32_t v) { return v >= 1 && v <= pickLimit; });
    if (nsize1 > nsize2 || index.empty() || !inside) return refuse();
    // The pick holds its own copy of the index list, so it does not depend on b afterwards.
    return VectorPick{pickColumns, index, nsize1, nsize2};
}

// Each line instantiates the class for one kind, leaving out members whose requires clause the
// kind's traits do not meet. The kinds must be complete types here, which the includes provide.
template class ShapeOps<clsMatrix>;
template class ShapeOps<clsLong>;
template class ShapeOps<clsString>;
template class ShapeOps<clsVariant>;
template class ShapeOps<clsComplexMatrix>;
template class ShapeOps<clsMatrixComplex>;

}  // namespace matrix
