// The shape operations that every kind with a cell store shares: transposes, sub-matrices by
// ranges and by an index vector, reshaping, more or fewer columns, appended columns and exchanged
// lines. Each test runs over the kinds that have the operation, through a small adapter per kind
// that makes a matrix from whole numbers and reads its cells back, so one table of cases checks
// every kind; what only some kinds do (signs, conjugates, shared cells) is tested after them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

namespace {

using Grid = std::vector<std::vector<int>>;
using Texts = std::vector<std::string>;

// The tests compare box texts as whole strings, so spelling and spacing count, down to the two
// spaces before "Or" in some of them.
const std::string kIndexExceeds = "Index exceeds matrix dimensions.";
const std::string kNewSize = "Parameters Must be as NewSize1*NewSize2=size1*size2";
const std::string kMissingTwo = "Missing two parametrs";
const std::string kOutRow = "Index exceeds matrix dimensions  Or  Left > Right.";
const std::string kOutColumn = "Index exceeds matrix dimensions Or Top > Buttom  .";
const std::string kOutBoth = "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right.";
const std::string kSubscripts = "Subscript indices must be integer values.";
// Builds the whole prompt in three parts joined by CR LF: the heading, a rule of exactly 27 dashes
// and the detail line.
std::string RearrangeBox(const std::string& detail) {
    return "Error using Rearrange\r\n" + std::string(27, '-') + "\r\n" + detail;
}

// An array of the storage shape of a grid (one row: one dimension) filled by f(value).
template <class T, class F>
Array<T> ArrayOf(const Grid& g, F f) {
    // The first row sets the width, so every row must be at least that long or the loop below
    // reads past its end. An empty grid gives n = 0 without touching g[0].
    const auto m = static_cast<int32_t>(g.size()), n = static_cast<int32_t>(g.empty() ? 0 : g[0].size());
    Array<T> a = m == 1 ? Array<T>::Vector(1, n) : Array<T>::Matrix(1, m, 1, n);
    // Cells are stored column by column with zero-based offsets: in a 2x3 grid the last value has
    // i = 1, j = 2 and lands at 1 + 2 * 2 = 5. With one row m is 1, so the offset is simply j,
    // which fits the one-dimensional array as well.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) a.Cells()[size_t(i + j * m)] = f(g[size_t(i)][size_t(j)]);
    return a;
}

// The cells of a matrix as a grid, read through f(k, i, j).
template <class K, class F>
Grid GridOf(const K& k, F f) {
    // The shape comes from size1 and size2 rather than from the stored array, so comparing the
    // grid with an expected one also checks both sizes. The matrix counts from 1, the grid from 0.
    Grid g(static_cast<size_t>(k.size1), std::vector<int>(static_cast<size_t>(k.size2)));
    for (int32_t i = 1; i <= k.size1; ++i)
        for (int32_t j = 1; j <= k.size2; ++j) g[size_t(i - 1)][size_t(j - 1)] = f(k, i, j);
    return g;
}

// Per kind: how a whole number v is stored (the complex kinds hold v - 2v i, so both parts are
// seen to move together), how it is read back, the rank of the stored array and the kind's tag.
template <class K>
struct Kind;

// The real and integer kinds hold the number itself.
template <class K, class T>
struct NumberKind {
    static std::shared_ptr<K> Make(const Grid& g) {
        return std::make_shared<K>()->SetRealAll(ArrayOf<T>(g, [](int v) { return T(v); }));
    }
    static Grid Read(const K& k) { return GridOf(k, [](auto& m, int i, int j) { return int(m.Real(i, j)); }); }
    static int Rank(const K& k) { return k.GetRealAll().Rank(); }
    // The reference is passed on as an lvalue because the call sets the caller's own pointer to
    // null; a by-value parameter here would hide that from the tests.
    static void Cat(K& k, std::shared_ptr<K>& b) { k.CatRefresh(b); }
};
template <>
struct Kind<clsMatrix> : NumberKind<clsMatrix, double> {
    static constexpr const char* kTag = "r";
};
template <>
struct Kind<clsLong> : NumberKind<clsLong, int32_t> {
    static constexpr const char* kTag = "L";
};

template <>
struct Kind<clsString> {
    static std::shared_ptr<clsString> Make(const Grid& g) {
        return std::make_shared<clsString>()->SetRealAll(ArrayOf<std::string>(g, [](int v) { return std::to_string(v); }));
    }
    // std::stoi throws when a cell holds no number, so this reader is only for cells that were
    // filled with whole numbers.
    static Grid Read(const clsString& k) {
        return GridOf(k, [](auto& m, int i, int j) { return std::stoi(m.Real(i, j)); });
    }
    static int Rank(const clsString& k) { return k.GetRealAll().Rank(); }
    static void Cat(clsString& k, std::shared_ptr<clsString>& b) { k.CatRefresh(b); }
    static constexpr const char* kTag = "s";
};

template <>
struct Kind<clsVariant> {
    // The object is kept in v and returned separately, so nothing here depends on what SetRealAll
    // returns, unlike the adapters that chain the call.
    static std::shared_ptr<clsVariant> Make(const Grid& g) {
        auto v = std::make_shared<clsVariant>();
        v->SetRealAll(ArrayOf<Variant>(g, [](int x) { return Variant(double(x)); }));
        return v;
    }
    static Grid Read(const clsVariant& k) {
        return GridOf(k, [](auto& m, int i, int j) { return int(m.Real(i, j).ToDouble()); });
    }
    // The stored cells come back wrapped in a Variant, hence the extra Arr() before the rank can
    // be asked.
    static int Rank(const clsVariant& k) { return k.GetRealAll().Arr().Rank(); }
    static void Cat(clsVariant& k, std::shared_ptr<clsVariant>& b) { k.CatRefreshVariant(b); }
    static constexpr const char* kTag = "v";
};

template <>
struct Kind<clsComplexMatrix> {
    static std::shared_ptr<clsComplexMatrix> Make(const Grid& g) {
        return MakeComplexMatrix(ArrayOf<double>(g, [](int v) { return double(v); }),
                                 ArrayOf<double>(g, [](int v) { return -2.0 * v; }));
    }
    // Only the real part goes into the grid. The imaginary part is checked on the way: 3 is stored
    // as 3 - 6i, so an operation that moved just one of the two parts fails here even if the grid
    // matches. A matrix that was conjugated once cannot be read this way.
    static Grid Read(const clsComplexMatrix& k) {
        return GridOf(k, [](auto& m, int i, int j) {
            EXPECT_EQ(m.Image(i, j), -2 * m.Real(i, j)) << "(" << i << ", " << j << ")";
            return int(m.Real(i, j));
        });
    }
    static int Rank(const clsComplexMatrix& k) {
        // The two parts are separate arrays and must agree in rank; the value returned below
        // stands for both.
        EXPECT_EQ(k.GetImageAll().Rank(), k.GetRealAll().Rank());
        return k.GetRealAll().Rank();
    }
    static void Cat(clsComplexMatrix& k, std::shared_ptr<clsComplexMatrix>& b) { k.CatRefresh(b); }
    static constexpr const char* kTag = "c";
};

template <>
struct Kind<clsMatrixComplex> {
    static std::shared_ptr<clsMatrixComplex> Make(const Grid& g) {
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(
            ArrayOf<double>(g, [](int v) { return double(v); }), ArrayOf<double>(g, [](int v) { return -2.0 * v; }));
    }
    static Grid Read(const clsMatrixComplex& k) {
        return GridOf(k, [](auto& m, int i, int j) {
            // Each cell is a reference to a complex object and is dereferenced at once, so every
            // cell must be filled before a matrix is read through this adapter.
            const ComplexRef z = m.Real(i, j);
            EXPECT_EQ(z->Image, -2 * z->Real) << "(" << i << ", " << j << ")";
            return int(z->Real);
        });
    }
    static int Rank(const clsMatrixComplex& k) { return k.GetRealAll().Rank(); }
    // There is no Cat in this adapter, which is enough for the suites this kind takes part in; the
    // suite of in-place changes calls Cat and leaves this kind out.
    static constexpr const char* kTag = "mc";
};

// Checks a result: the kind's tag, an empty name, the cells, and the storage rule.
template <class K>
void ExpectCells(const std::shared_ptr<K>& m, const Grid& cells) {
    // A failed ASSERT leaves only this helper, not the calling test. It is needed because the
    // lines below dereference m.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TypeOfMatrix, Kind<K>::kTag);
    EXPECT_EQ(m->Name, "");
    EXPECT_EQ(Kind<K>::Read(*m), cells);
    // A single row, a 1x1 matrix included, must be stored with one dimension and everything else
    // with two. A result with the right cells but the wrong rank fails here.
    EXPECT_EQ(Kind<K>::Rank(*m), m->size1 == 1 ? 1 : 2);
}

const Grid k2x3 = {{1, 2, 3}, {4, 5, 6}};
const Grid k3x3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
const Grid kRow5 = {{10, 20, 30, 40, 50}};
const Grid kColumn5 = {{10}, {20}, {30}, {40}, {50}};

// --- Every kind with a store ----------------------------------------------------------------

template <class K>
class EveryKind : public ::testing::Test {};
using StoreKinds = ::testing::Types<clsMatrix, clsLong, clsString, clsVariant, clsComplexMatrix, clsMatrixComplex>;
// Each test of the suite is compiled and run once per listed kind. A kind added to the list needs
// a Kind specialization with Make, Read, Rank and kTag.
TYPED_TEST_SUITE(EveryKind, StoreKinds);

// The cases cross the storage rule in both directions: one row of three becomes a two-dimensional
// column, and the column becomes a one-dimensional row again. Even the 1x1 case must give a new
// object, and the receiver is read again afterwards to show it is unchanged.
TYPED_TEST(EveryKind, TransposeMovesCellsAndKeepsTheStorageRule) {
    using K = TypeParam;
    const struct {
        Grid in, out;
    } cases[] = {
        {{{7}}, {{7}}},
        {{{1, 2, 3}}, {{1}, {2}, {3}}},
        {{{1}, {2}, {3}}, {{1, 2, 3}}},
        {k2x3, {{1, 4}, {2, 5}, {3, 6}}},
    };
    RecordingMsgBox box;
    for (const auto& c : cases) {
        auto m = Kind<K>::Make(c.in);
        auto t = m->Transpose();
        EXPECT_NE(t, m);
        ExpectCells(t, c.out);
        EXPECT_EQ(Kind<K>::Read(*m), c.in);
    }
    EXPECT_EQ(box.Count(), 0u);
    // An object that never received cells has no array to transpose, which raises the subscript
    // error instead of giving an empty result.
    EXPECT_EQ(VbErrorNumber([] { std::make_shared<K>()->Transpose(); }), vb::SubscriptOutOfRange);
}

// With bottom and right both 0 on a single row or column, top and left are the first and last
// position of a vector range. The call then stores the real bounds: 2, 4 on the row of five
// selects columns 2 to 4 and leaves bottom = 1, right = 4, while on the column it leaves bottom =
// 4, right = 1.
TYPED_TEST(EveryKind, OutMatrixTakesRangesAndWritesTheVectorRangeBack) {
    using K = TypeParam;
    const struct {
        Grid in;
        int32_t top, left, bottom, right;
        Grid out;
        int32_t bottomAfter, rightAfter;
    } cases[] = {
        {kRow5, 2, 4, 0, 0, {{20, 30, 40}}, 1, 4},
        {kColumn5, 2, 4, 0, 0, {{20}, {30}, {40}}, 4, 1},
        {kColumn5, 3, 3, 0, 0, {{30}}, 3, 1},
        {{{5}}, 1, 1, 0, 0, {{5}}, 1, 1},
        {k3x3, 2, 1, 2, 3, {{4, 5, 6}}, 2, 3},
        {k3x3, 1, 2, 3, 3, {{2, 3}, {5, 6}, {8, 9}}, 3, 3},
        {{{1, 2, 3, 4}}, 7, 2, 9, 3, {{2, 3}}, 9, 3},  // the rows of one row are not looked at
        {kColumn5, 2, 8, 3, 9, {{20}, {30}}, 3, 9},    // nor the columns of one column
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        // These are copies because the call writes through both arguments and the table is const.
        int32_t bottom = c.bottom, right = c.right;
        ExpectCells(Kind<K>::Make(c.in)->OutMatrix(c.top, c.left, bottom, right), c.out);
        EXPECT_EQ(bottom, c.bottomAfter);
        EXPECT_EQ(right, c.rightAfter);
        EXPECT_EQ(box.Count(), 0u);
    }
    // The range given by value: nothing to write back.
    ExpectCells(Kind<K>::Make(kRow5)->OutMatrix(4, 5), {{40, 50}});
}

// The shape of the receiver chooses the text, not the bound that failed: a 3x3 matrix gets the
// combined message both for top 3 > bottom 2 and for right 4 of 3 columns. A vector range on a
// real matrix is refused as two missing parameters.
TYPED_TEST(EveryKind, OutMatrixRefusesRangesOutsideWithTheShapesMessage) {
    using K = TypeParam;
    const struct {
        Grid in;
        int32_t top, left, bottom, right;
        std::string message;
    } cases[] = {
        {k3x3, 2, 2, 0, 0, kMissingTwo},
        {kRow5, 4, 2, 0, 0, kOutRow},
        {kRow5, 0, 2, 0, 0, kOutRow},
        {kRow5, 1, 1, 1, 6, kOutRow},
        {kColumn5, 3, 6, 0, 0, kOutColumn},
        {kColumn5, 0, 1, 2, 1, kOutColumn},
        {k3x3, 3, 1, 2, 3, kOutBoth},
        {k3x3, 0, 1, 2, 2, kOutBoth},
        {k3x3, 1, 1, 2, 4, kOutBoth},
    };
    for (const auto& c : cases) {
        // A recorder per case keeps the prompts apart, and comparing with a list of one text also
        // requires that exactly one box was shown.
        RecordingMsgBox box;
        int32_t bottom = c.bottom, right = c.right;
        EXPECT_EQ(Kind<K>::Make(c.in)->OutMatrix(c.top, c.left, bottom, right), nullptr);
        EXPECT_EQ(box.Prompts(), Texts{c.message});
    }
}

TYPED_TEST(EveryKind, NewSizeOfMatrixReshapesInColumnMajorOrder) {
    using K = TypeParam;
    RecordingMsgBox box;
    auto m = Kind<K>::Make(k2x3);
    // The cells of the 2x3 matrix lie in the order 1 4 2 5 3 6. Reshaping keeps that order and
    // only cuts it anew: with three rows the columns become 1 4 2 and 5 3 6.
    ExpectCells(m->NewSizeOfMatrix(3, 2), {{1, 5}, {4, 3}, {2, 6}});
    auto row = m->NewSizeOfMatrix(1, 6);
    ExpectCells(row, {{1, 4, 2, 5, 3, 6}});
    ExpectCells(row->NewSizeOfMatrix(6, 1), {{1}, {4}, {2}, {5}, {3}, {6}});
    // One row to one row: the receiver itself.
    EXPECT_EQ(row->NewSizeOfMatrix(1, 6), row);
    EXPECT_EQ(box.Count(), 0u);

    // 4 * 2 = 8 does not match the 6 cells. After the message the caller still gets a matrix, a
    // separate copy in the old shape, and not null.
    auto copy = m->NewSizeOfMatrix(4, 2);
    EXPECT_EQ(box.Prompts(), Texts{kNewSize});
    EXPECT_NE(copy, m);
    ExpectCells(copy, k2x3);

    box.Clear();
    // The product of -2 and -3 is 6 and matches the cell count, so it is the negative bounds that
    // raise the error. 65536 * 65536 is 2^32, too large for 32 bits, and must raise overflow
    // rather than wrap to 0 and show the size message.
    EXPECT_EQ(VbErrorNumber([&] { m->NewSizeOfMatrix(-2, -3); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(VbErrorNumber([&] { m->NewSizeOfMatrix(65536, 65536); }), vb::Overflow);
    EXPECT_EQ(box.Count(), 0u);
    // A copy of an object without cells cannot be made.
    EXPECT_EQ(VbErrorNumber([] { std::make_shared<K>()->NewSizeOfMatrix(1, 2); }), vb::SubscriptOutOfRange);
}

// --- The kinds that select by an index vector ---------------------------------------------------

template <class K>
class ByVector : public ::testing::Test {};
using ByVectorKinds = ::testing::Types<clsMatrix, clsLong, clsComplexMatrix, clsMatrixComplex>;
TYPED_TEST_SUITE(ByVector, ByVectorKinds);

// Dimention 2 means that the index picks rows and first..last limits the columns; 1 means that it
// picks columns and the range limits the rows. Zeros stand for the full range and are replaced by
// its bounds: index 3, 1 with 2 on the 3x4 matrix gives rows 3 and 1, with first = 1 and last = 4.
// Order and duplicates in the index are kept, and it may be a row or a column.
TYPED_TEST(ByVector, PicksRowsOrColumnsWithinARangeAndWritesTheRangeBack) {
    using K = TypeParam;
    const Grid k3x4 = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const struct {
        Grid in, index;
        int32_t first, last;
        Variant dimention;
        Grid out;
        int32_t firstAfter, lastAfter;
    } cases[] = {
        {k3x4, {{3, 1}}, 0, 0, Variant(2.0), {{9, 10, 11, 12}, {1, 2, 3, 4}}, 1, 4},
        {k3x4, {{3, 1}}, 0, 0, Variant(1.0), {{3, 1}, {7, 5}, {11, 9}}, 1, 3},
        {{{1, 2}, {3, 4}}, {{2}, {1}}, 2, 2, Variant(1.0), {{4, 3}}, 2, 2},
        {{{1, 2}, {3, 4}, {5, 6}}, {{2, 2}}, 0, 0, Variant(2.0), {{3, 4}, {3, 4}}, 1, 2},
        {k3x4, {{2}}, 2, 3, Variant(2.0), {{6, 7}}, 2, 3},
        {{{10, 20, 30, 40}}, {{4, 2, 2}}, 0, 0, Variant(1.0), {{40, 20, 20}}, 1, 1},  // one row
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        int32_t first = c.first, last = c.last;
        auto b = MakeLong(ArrayOf<int32_t>(c.index, [](int v) { return int32_t(v); }));
        ExpectCells(Kind<K>::Make(c.in)->OutMatrixByVector(*b, first, last, c.dimention), c.out);
        EXPECT_EQ(first, c.firstAfter);
        EXPECT_EQ(last, c.lastAfter);
        EXPECT_EQ(box.Count(), 0u);
    }
}

// The index 3, 1 on a 2x3 matrix tells the defaults apart, since it is valid for columns and not
// for rows. Code that works on several kinds should therefore pass the dimention explicitly.
TYPED_TEST(ByVector, MissingDimentionPicksColumnsOnlyInTheComplexElementKind) {
    using K = TypeParam;
    RecordingMsgBox box;
    auto m = Kind<K>::Make(k2x3);
    const auto picked = m->OutMatrixByVector(*MakeLong(Array<int32_t>::Vector(1, {3, 1})));
    if constexpr (std::is_same_v<K, clsMatrixComplex>)
        ExpectCells(picked, {{3, 1}, {6, 4}});
    else
        EXPECT_EQ(picked, nullptr);  // rows 3 and 1 of a 2-row matrix
    EXPECT_EQ(box.Count(), (std::is_same_v<K, clsMatrixComplex> ? 0u : 1u));
}

// An index object without cells has its own message. The bad ranges and bad indices share one
// text, so each case breaks just one bound to show which check is meant. The result is null each
// time.
TYPED_TEST(ByVector, RefusesOtherIndexObjectsAndRangesOrIndicesOutside) {
    using K = TypeParam;
    const auto index = [](const Grid& g) { return MakeLong(ArrayOf<int32_t>(g, [](int v) { return int32_t(v); })); };
    const struct {
        std::shared_ptr<clsLong> b;
        int32_t first, last;
        double dimention;
        std::string message;
    } cases[] = {
        {std::make_shared<clsLong>(), 0, 0, 2, kSubscripts},
        {index({{1}}), 4, 0, 2, kIndexExceeds},   // columns 4.. of 3
        {index({{1}}), 0, 3, 1, kIndexExceeds},   // rows ..3 of 2
        {index({{1}}), 3, 2, 2, kIndexExceeds},   // a reversed range
        {index({{3}}), 0, 0, 2, kIndexExceeds},   // row 3 of 2
        {index({{0}}), 0, 0, 1, kIndexExceeds},   // column 0
        {index({{1, 4}}), 0, 0, 1, kIndexExceeds},  // column 4 of 3
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        int32_t first = c.first, last = c.last;
        EXPECT_EQ(Kind<K>::Make(k2x3)->OutMatrixByVector(*c.b, first, last, Variant(c.dimention)), nullptr);
        EXPECT_EQ(box.Prompts(), Texts{c.message});
    }
}

// --- The kinds that change in place ----------------------------------------------------------

template <class K>
class InPlace : public ::testing::Test {};
using InPlaceKinds = ::testing::Types<clsMatrix, clsLong, clsString, clsVariant, clsComplexMatrix>;
// The kinds listed here need a Cat adapter besides the members that the other suites use.
TYPED_TEST_SUITE(InPlace, InPlaceKinds);

TYPED_TEST(InPlace, RedimPreserveKeepsRowsAndName) {
    using K = TypeParam;
    const struct {
        Grid in;
        int32_t columns;
        Grid kept;  // the cells that were there before, the rest must be new
    } cases[] = {
        {k2x3, 5, k2x3},
        {k2x3, 2, {{1, 2}, {4, 5}}},
        {k2x3, 1, {{1}, {4}}},
        {{{5, 6}}, 4, {{5, 6}}},
        {{{5, 6, 7}}, 1, {{5}}},
    };
    for (const auto& c : cases) {
        auto m = Kind<K>::Make(c.in);
        m->Name = "kept";
        m->RedimPreserve(c.columns);
        EXPECT_EQ(m->Name, "kept");
        EXPECT_EQ(m->TypeOfMatrix, Kind<K>::kTag);
        EXPECT_EQ(m->size1, int32_t(c.in.size()));
        EXPECT_EQ(m->size2, c.columns);
        EXPECT_EQ(Kind<K>::Rank(*m), m->size1 == 1 ? 1 : 2);
        // Cuts the result back to the columns that existed before, so the values in added columns
        // are not compared. Both bounds are nonzero, so OutMatrix does not take the call for a
        // vector range: after 2x3 grows to five columns, this reads rows 1 to 2 and columns 1 to
        // 3.
        int32_t bottom = m->size1, right = int32_t(c.kept[0].size());
        EXPECT_EQ(Kind<K>::Read(*m->OutMatrix(1, 1, bottom, right)), c.kept);
    }
    // An object without cells has no row count to keep and becomes a single row.
    auto fresh = std::make_shared<K>();
    fresh->RedimPreserve(2);
    EXPECT_EQ(fresh->TypeOfMatrix, Kind<K>::kTag);
    EXPECT_EQ(fresh->size1, 1);
    EXPECT_EQ(fresh->size2, 2);

    auto m = Kind<K>::Make(k2x3);
    // Zero columns is an error, and it must be raised before the old cells are lost.
    EXPECT_EQ(VbErrorNumber([&] { m->RedimPreserve(0); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(Kind<K>::Read(*m), k2x3);
}

TYPED_TEST(InPlace, CatRefreshAppendsColumnsAndClearsTheCallersReference) {
    using K = TypeParam;
    const struct {
        Grid receiver, appended, out;
    } cases[] = {
        {{{1, 2}, {3, 4}}, {{5}, {6}}, {{1, 2, 5}, {3, 4, 6}}},
        {{{1}, {2}}, {{7, 8}, {9, 10}}, {{1, 7, 8}, {2, 9, 10}}},
        {{{1, 2}}, {{3, 4}, {5, 6}}, {{1, 2, 3, 4}}},  // rows of b beyond the receiver's are not read
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        auto m = Kind<K>::Make(c.receiver);
        auto b = Kind<K>::Make(c.appended);
        // A second reference keeps the appended matrix alive after the call sets b to null, so its
        // cells can still be read.
        const auto held = b;
        Kind<K>::Cat(*m, b);
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(Kind<K>::Read(*m), c.out);
        EXPECT_EQ(Kind<K>::Read(*held), c.appended);  // the argument itself lives on unchanged
        EXPECT_EQ(box.Count(), 0u);
    }
}

// The receiver has two rows and b only one, so its second row could not be filled. Here b must
// stay set, which lets a caller tell a refused call from a completed one.
TYPED_TEST(InPlace, CatRefreshWithFewerRowsChangesNothing) {
    using K = TypeParam;
    RecordingMsgBox box;
    auto m = Kind<K>::Make(k2x3);
    auto b = Kind<K>::Make({{7, 8}});
    const auto held = b;
    Kind<K>::Cat(*m, b);
    EXPECT_EQ(box.Prompts(), Texts{kIndexExceeds});
    EXPECT_EQ(b, held);
    EXPECT_EQ(m->size2, 3);
    EXPECT_EQ(Kind<K>::Read(*m), k2x3);

    // A null reference raises an error instead of showing the box.
    std::shared_ptr<K> none;
    EXPECT_EQ(VbErrorNumber([&] { Kind<K>::Cat(*m, none); }), vb::ObjectVariableNotSet);
}

// --- Rearrange in place ----------------------------------------------------------------------

template <class K>
class Exchange : public ::testing::Test {};
using ExchangeKinds = ::testing::Types<clsLong, clsString, clsVariant, clsComplexMatrix>;
TYPED_TEST_SUITE(Exchange, ExchangeKinds);

// Here dimention 1 exchanges rows and 2 columns, the opposite sense to OutMatrixByVector. In the
// integer kind the line that goes from N to m is negated when the distance is odd, while the line
// coming back keeps its sign: N = 1, m = 2 turns rows 1 2 and 3 4 into 3 4 and -1 -2. Equal
// positions change nothing.
TYPED_TEST(Exchange, RearrangeExchangesLinesAndOnlyTheIntegerKindChangesSigns) {
    using K = TypeParam;
    const bool negates = std::is_same_v<K, clsLong>;
    const auto s = [&](int v) { return negates ? -v : v; };  // the sign of a line moved an odd distance
    const struct {
        Grid in;
        int32_t N, m;
        Variant dimention;
        Grid out;
    } cases[] = {
        {{{1, 2}, {3, 4}}, 1, 2, Variant(1.0), {{3, 4}, {s(1), s(2)}}},
        {{{1, 2}, {3, 4}}, 1, 2, Variant(2.0), {{2, s(1)}, {4, s(3)}}},
        {{{1}, {2}, {3}}, 1, 3, Variant(1.0), {{3}, {2}, {1}}},  // an even distance
        {{{1, 2}, {3, 4}, {5, 6}}, 3, 1, Variant(1.0), {{5, 6}, {3, 4}, {1, 2}}},
        {{{1, 2}, {3, 4}}, 2, 2, Variant(1.0), {{1, 2}, {3, 4}}},
        {{{1, 2}, {3, 4}}, 2, 1, Variant::MissingArg(), {{s(3), s(4)}, {1, 2}}},  // missing: rows
        {{{1, 2, 3}}, 3, 2, Variant::MissingArg(), {{1, s(3), 2}}},  // missing on one row: columns
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        auto m = Kind<K>::Make(c.in);
        m->Rearrange(c.N, c.m, c.dimention);
        EXPECT_EQ(Kind<K>::Read(*m), c.out);
        EXPECT_EQ(box.Count(), 0u);
    }
}

TYPED_TEST(Exchange, RearrangeBeyondTheSizeShowsTheBoxAndChangesNothing) {
    using K = TypeParam;
    const struct {
        int32_t N, m;
        double dimention;
        std::string detail;
    } cases[] = {
        {1, 4, 1, "Number of rows must be <=Size1 ."},
        {3, 1, 1, "Number of rows must be <=Size1 ."},
        {1, 4, 2, "Number of Columns must be <=Size2 ."},
    };
    for (const auto& c : cases) {
        // The box offers OK and Cancel, but the answer must make no difference: either way the
        // call returns normally and the cells stay as they were.
        for (vb::MsgBoxResult answer : {vb::vbOK, vb::vbCancel}) {
            RecordingMsgBox box;
            box.Answer(answer);
            auto m = Kind<K>::Make(k2x3);
            m->Rearrange(c.N, c.m, Variant(c.dimention));
            // This has to be an ASSERT, because the next lines index the first recorded box.
            ASSERT_EQ(box.Count(), 1u);
            EXPECT_EQ(box.Shown()[0].Prompt, RearrangeBox(c.detail));
            EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
            EXPECT_EQ(Kind<K>::Read(*m), k2x3);
        }
    }
    RecordingMsgBox box;
    auto m = Kind<K>::Make(k2x3);
    // A position below 1 takes another path than one beyond the size: the general index message is
    // shown and the subscript error is raised as well, still before any cell is changed.
    EXPECT_EQ(VbErrorNumber([&] { m->Rearrange(0, 1, Variant(2.0)); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Prompts(), Texts{kIndexExceeds});
    EXPECT_EQ(Kind<K>::Read(*m), k2x3);
}

// --- What only some kinds do ------------------------------------------------------------------

TEST(ShapeOfKinds, IntegerRearrangeWrapsTheSmallestValue) {
    // Row 1 moves by one place and is negated, but the negative of -2147483648 does not fit in 32
    // bits. The expected result is the same value again, without an error; a plain negation of it
    // in a signed int is undefined in C++.
    auto m = MakeLong(Array<int32_t>::Rows({{INT32_MIN}, {5}}));
    m->Rearrange(1, 2, Variant(1.0));
    EXPECT_EQ(m->Real(1, 1), 5);
    EXPECT_EQ(m->Real(2, 1), INT32_MIN);
}

TEST(ShapeOfKinds, ConjugateOfTheRealKindsIsTheReceiver) {
    auto r = MakeMatrix(Array<double>::Vector(1, {1, 2}));
    // No copy is made here, so a later change to the result also changes the receiver. CTranspose
    // below does give a new object.
    EXPECT_EQ(r->Conj(), r);
    auto l = MakeLong(Array<int32_t>::Vector(1, {1, 2}));
    EXPECT_EQ(l->Conj(), l);
    auto t = l->CTranspose();
    EXPECT_NE(t, l);
    EXPECT_EQ(t->size1, 2);
}

TEST(ShapeOfKinds, ComplexConjugatesNegateTheImaginaryParts) {
    auto row = MakeComplexMatrix(Array<double>::Vector(1, {1, 2, 3}), Array<double>::Vector(1, {1, 0, -2}));
    auto ct = row->CTranspose();
    ASSERT_EQ(ct->size1, 3);
    EXPECT_EQ(ct->GetRealAll(), Array<double>::Rows({{1}, {2}, {3}}));
    // Comparing doubles treats -0.0 and 0.0 as equal, so this line cannot show the sign of the
    // zero; the signbit check after it does.
    EXPECT_EQ(ct->GetImageAll(), Array<double>::Rows({{-1}, {-0.0}, {2}}));
    EXPECT_TRUE(std::signbit(ct->Image(2, 1)));  // a zero imaginary part becomes negative zero
    EXPECT_EQ(row->Transpose()->GetImageAll(), Array<double>::Rows({{1}, {0}, {-2}}));

    // A single cell looks the same when transposed, yet the result must be a new object, or
    // negating the imaginary part would change the receiver from 5 to -5.
    auto one = MakeComplexMatrix(Array<double>::Vector(1, {2}), Array<double>::Vector(1, {5}));
    auto c1 = one->CTranspose();
    EXPECT_NE(c1, one);
    EXPECT_EQ(c1->Image(1, 1), -5);
    EXPECT_EQ(one->Image(1, 1), 5);

    auto sq = MakeComplexMatrix(Array<double>::Rows({{1, 2}, {3, 4}}), Array<double>::Rows({{5, -6}, {0, 8}}));
    auto conj = sq->Conj();
    EXPECT_NE(conj, sq);
    EXPECT_EQ(conj->GetRealAll(), sq->GetRealAll());
    EXPECT_EQ(conj->GetImageAll(), Array<double>::Rows({{-5, 6}, {-0.0, -8}}));
    EXPECT_EQ(sq->Image(1, 1), 5);
}

// The cell objects of a complex-element matrix, column-major.
std::vector<ComplexRef> CellsOf(const clsMatrixComplex& m) {
    // Copies the references and not the numbers, so the comparisons below ask which objects the
    // cells hold.
    return {m.Cells().begin(), m.Cells().end()};
}

TEST(ShapeOfKinds, ComplexElementResultsShareCellObjectsExceptTheConjugates) {
    auto m = Kind<clsMatrixComplex>::Make({{1, 2}, {3, 4}, {5, 6}});
    const auto cells = CellsOf(*m);
    const auto& c = cells;  // column-major: 1 3 5 2 4 6
    int32_t bottom = 3, right = 2;
    // The transpose reads 1 3 5 over 2 4 6, column by column 1 2 3 4 5 6, which are the old cells
    // 0, 3, 1, 4, 2, 5.
    EXPECT_EQ(CellsOf(*m->Transpose()), (std::vector<ComplexRef>{c[0], c[3], c[1], c[4], c[2], c[5]}));
    EXPECT_EQ(CellsOf(*m->OutMatrix(2, 1, bottom, right)), (std::vector<ComplexRef>{c[1], c[2], c[4], c[5]}));
    EXPECT_EQ(CellsOf(*m->NewSizeOfMatrix(2, 3)), cells);
    {
        RecordingMsgBox box;
        EXPECT_EQ(CellsOf(*m->NewSizeOfMatrix(4, 2)), cells);  // the copy after the message shares too
    }
    // No dimention is given, so this kind picks column 2, the last three cells of the old order.
    EXPECT_EQ(CellsOf(*m->OutMatrixByVector(*MakeLong(Array<int32_t>::Vector(1, {2})))), (std::vector<ComplexRef>{c[3], c[4], c[5]}));

    // A value written into a shared cell shows in the receiver.
    m->Transpose()->Set_elements_matrix(1, 2, *MakeComplex(9, -18));
    // Cell (1, 2) of the transpose is cell (2, 1) of m. The write has to go into the existing
    // object, since replacing the reference would leave m unchanged. 9 - 18i keeps the -2 ratio
    // that Read checks further down.
    EXPECT_EQ(m->Real(2, 1)->Real, 9);

    for (const auto& conj : {m->Conj(), m->CTranspose()}) {
        // Each new cell is compared with each old one, since a shared cell would let the conjugate
        // change the receiver's numbers.
        for (const ComplexRef& z : CellsOf(*conj))
            for (const ComplexRef& old : cells) EXPECT_NE(z, old);
    }
    // Conjugating twice restores the sign, which also makes the result readable: after one
    // conjugation the imaginary part is +2 times the real part and Read would report every nonzero
    // cell.
    EXPECT_EQ(Kind<clsMatrixComplex>::Read(*m->Conj()->Conj()), Kind<clsMatrixComplex>::Read(*m));
    auto ct = m->CTranspose();
    EXPECT_EQ(ct->Real(1, 3)->Image, 10);  // cell (3, 1) = 5 - 10i, conjugated
    EXPECT_EQ(m->Real(3, 1)->Image, -10);

    // Empty cells travel as empty cells; the conjugates need a value in every cell.
    auto holes = std::make_shared<clsMatrixComplex>();
    // This sets the size but puts no object into the cells, which the checks below rely on.
    holes->Initial_matrix(2, 2);
    auto t = holes->Transpose();
    for (const ComplexRef& z : CellsOf(*t)) EXPECT_EQ(z, nullptr);
    EXPECT_EQ(VbErrorNumber([&] { holes->Conj(); }), vb::ObjectVariableNotSet);
    EXPECT_EQ(VbErrorNumber([&] { holes->CTranspose(); }), vb::ObjectVariableNotSet);
}

TEST(ShapeOfKinds, VariantCellsMovedInPlaceArriveAsCopiesOtherwiseShared) {
    auto M = MakeMatrix(Array<double>::Vector(1, {1.0}));
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 2);
    v->Set_elements_matrix(1, 1, Variant(M));
    // Zero for both bounds makes 1, 1 a vector range on the single row, so only the first cell,
    // the one with the object, is taken.
    int32_t bottom = 0, right = 0;
    EXPECT_EQ(v->Transpose()->GetArr(Variant(1.0), Variant(1.0)).Object(), ObjRef(M));
    EXPECT_EQ(v->OutMatrix(1, 1, bottom, right)->GetArr(Variant(1.0), Variant(1.0)).Object(), ObjRef(M));
    // Exchanges the two columns, so the object has to be looked for in column 2 afterwards.
    v->Rearrange(1, 2, Variant(2.0));
    const ObjRef moved = v->GetArr(Variant(1.0), Variant(2.0)).Object();
    EXPECT_NE(moved, ObjRef(M));
    // The copy must still be a matrix with the same content, so the exchange may change the
    // identity of the object but not its value.
    EXPECT_EQ(std::dynamic_pointer_cast<clsMatrix>(moved)->Real(1, 1), 1.0);
}

}  // namespace
