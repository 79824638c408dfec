// Reductions of the complex matrix and the complex-element matrix, which share them: Min, Max,
// Minmax, the extremes and their positions per column or row (each line on its own), ordered by
// squared modulus within a tolerance (missing: 1e-14), the first of level cells kept; All, AnyObj,
// AllAll, AnyAny and AbsM; and each kind's cell-by-cell extremes against an operand of every kind,
// with the receiver itself after "Matrix dimensions must agree.".
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/kinds/LateBound.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/ErrorCases.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

// Passing this reads as leaving the optional argument out, so a table row can cover the call
// without it.
const Variant kMissing = Variant::MissingArg();
// With tolerance 0 two cells are level only when their squared moduli are exactly equal, which
// keeps the expected winners independent of any band.
const Variant kZero = Variant(0.0);

// A matrix of kind K from its real and imaginary parts, each given row by row.
template <class K>
std::shared_ptr<K> Make(std::initializer_list<std::initializer_list<double>> re,
                        std::initializer_list<std::initializer_list<double>> im) {
    // The branch has to be settled at compile time: the two return different pointer types, and
    // the one not chosen is dropped for this K instead of failing to convert.
    if constexpr (std::is_same_v<K, clsComplexMatrix>)
        return Cplx(re, im);
    else
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows(re), Array<double>::Rows(im));
}
// A matrix of kind K with the given real cells (imaginary parts 0).
template <class K>
std::shared_ptr<K> Real(std::initializer_list<std::initializer_list<double>> re) {
    // The real cells serve as imaginary parts too, only to get an imaginary array of the right
    // shape and rank; its cells are then set to 0 and stored back.
    auto c = Cplx(re, re);
    Array<double> zero = c->GetImageAll();
    std::fill(zero.Cells().begin(), zero.Cells().end(), 0.0);
    c->SetComplexAll(c->GetRealAll(), zero);
    if constexpr (std::is_same_v<K, clsComplexMatrix>)
        return c;
    else
        return std::make_shared<clsMatrixComplex>()->CopyObject_C(*c);
}

// Equality is exact on both parts, with no rounding allowance, so expected values must be numbers
// the reductions copy through unchanged.
struct Parts {
    Rows re, im;
    bool operator==(const Parts&) const = default;
};
Parts PartsOf(const clsComplexMatrix& m) {
    return {RealRows(m), ImageRows(m)};
}
std::pair<double, double> Of(const ComplexRef& z) {
    return {z->Real, z->Image};
}

// The fixture holds nothing; it exists so that each typed test runs once per kind in Kinds, with K
// as the kind under test.
template <class K>
class ComplexReductions : public testing::Test {};
using Kinds = testing::Types<clsComplexMatrix, clsMatrixComplex>;
TYPED_TEST_SUITE(ComplexReductions, Kinds);

}  // namespace

TYPED_TEST(ComplexReductions, MinMaxAndMinmaxByModulus) {
    using K = TypeParam;
    // The squared moduli of that row are 0, 0.6, 1.2 and 1.8. With band 1, Max leaves 0 only at
    // 1.2 and then stays, since 1.8 is just 0.6 above it.
    const double root = std::sqrt(0.6);
    struct C {
        const char* what;
        std::shared_ptr<K> x;
        // A cell replaces the best one only when the squared moduli differ by more than this. For
        // 1 and 1.2 the difference is 1.44 - 1 = 0.44: a band of 0.5 keeps 1, a band of 0.4 lets
        // 1.2 win.
        Variant tolerance;
        // min and max are the cells from Min and Max, lo and hi those from Minmax. They are listed
        // apart because Minmax works in pairs and settles ties differently: for 1, -1 Max gives 1
        // but Minmax gives -1 as the greatest.
        std::pair<double, double> min, max, lo, hi;
    } cases[] = {
        {"by modulus, not value", Make<K>({{3, 0, 2}}, {{0, -4, 2}}), kZero, {2, 2}, {0, -4}, {2, 2}, {0, -4}},
        {"level pair: the first cell; Minmax keeps the pair's order", Real<K>({{1, -1}}), kZero, {1, 0}, {1, 0},
         {1, 0}, {-1, 0}},
        {"ties in a pair go to its second cell", Real<K>({{5, 1, -1}}), kZero, {1, 0}, {5, 0}, {-1, 0}, {5, 0}},
        {"equal moduli", Make<K>({{3, -5, 0}}, {{4, 0, 5}}), kZero, {3, 4}, {3, 4}, {3, 4}, {3, 4}},
        {"a band of 0.5 in squared modulus", Real<K>({{1, 1.2}}), Variant(0.5), {1, 0}, {1, 0}, {1, 0}, {1.2, 0}},
        {"a band of 0.4", Real<K>({{1, 1.2}}), Variant(0.4), {1, 0}, {1.2, 0}, {1, 0}, {1.2, 0}},
        {"the band runs from the best so far", Real<K>({{0, root, std::sqrt(1.2), std::sqrt(1.8)}}), Variant(1.0),
         {0, 0}, {std::sqrt(1.2), 0}, {0, 0}, {root, 0}},
        {"a negative tolerance: the last of level cells is the minimum", Real<K>({{1, -1}}), Variant(-1.0),
         {-1, 0}, {1, 0}, {-1, 0}, {1, 0}},
        {"1 x 1 compares nothing, so needs no tolerance", Make<K>({{2}}, {{7}}), Variant("no number"), {2, 7},
         {2, 7}, {2, 7}, {2, 7}},
        {"matrix, row by row", Real<K>({{1, 2}, {0, 3}}), kZero, {0, 0}, {3, 0}, {0, 0}, {3, 0}},
        {"column in pairs", Real<K>({{4}, {-7}, {2}, {0}}), kZero, {0, 0}, {-7, 0}, {0, 0}, {-7, 0}},
        {"text tolerance that reads as a number", Real<K>({{1, 1.2}}), Variant("0.5"), {1, 0}, {1, 0}, {1, 0},
         {1.2, 0}},
    };
    // Records message boxes during the calls, so the check after the loop can show that no case,
    // not even the text tolerances, raised one.
    RecordingMsgBox box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ComplexRef min = c.x->Min(c.tolerance), max = c.x->Max(c.tolerance);
        // Stops the test here on a null result, since the checks below dereference both.
        ASSERT_TRUE(min && max);
        EXPECT_EQ(Of(min), c.min);
        EXPECT_EQ(Of(max), c.max);
        // The single extreme is a complex number object with an empty kind tag, unlike the
        // matrices from MinDim, which carry "c".
        EXPECT_EQ(min->TypeOfMatrix, "");
        const auto mm = c.x->Minmax(c.tolerance);
        ASSERT_TRUE(mm);
        // Minmax returns one row of two cells, the least in column 1 and the greatest in column 2.
        EXPECT_EQ(PartsOf(*mm), (Parts{{{c.lo.first, c.hi.first}}, {{c.lo.second, c.hi.second}}}));
        // A single row is stored as a one-dimensional array, not as 1 x n; code that reads the raw
        // array depends on this rank.
        EXPECT_EQ(mm->GetRealAll().Rank(), 1);
    }
    EXPECT_EQ(box.Count(), 0u);
}

TYPED_TEST(ComplexReductions, MissingToleranceIsOneEMinus14) {
    using K = TypeParam;
    // 2^-50 is four times the spacing of doubles just above 1, so x is truly different from 1, yet
    // its square exceeds 1 by less than 1e-14. The default tolerance therefore keeps the first
    // cell, while tolerance 0 picks the second.
    const double x = 1 + std::ldexp(1.0, -50);  // squared modulus 1 + 1.8e-15
    auto m = Real<K>({{1, x}});
    EXPECT_EQ(Of(m->Max()), std::make_pair(1.0, 0.0));
    EXPECT_EQ(Of(m->Max(kZero)), std::make_pair(x, 0.0));
    // The position must follow the same tie rule as the value: 1 when the cells count as level, 2
    // when they do not.
    EXPECT_EQ(RowsOf(*m->MaxIndex()), (LongRows{{1}}));
    EXPECT_EQ(RowsOf(*m->MaxIndex(kZero)), (LongRows{{2}}));
}

TYPED_TEST(ComplexReductions, EachLineOnItsOwn) {
    using K = TypeParam;
    struct C {
        const char* what;
        std::shared_ptr<K> x;
        // 1 gives one result per column and 2 one per row. When it is missing, a row is reduced
        // along 2, and a column or a matrix along 1.
        Variant dim;
        Rows min, max;
        // Positions count from 1 within their own line. For [3 1; 2 4] by rows the minima 1 and 2
        // stand in columns 2 and 1, so minAt is {2}, {1}.
        LongRows minAt, maxAt;
    } cases[] = {
        {"by columns", Real<K>({{1, 3}, {2, 4}}), Variant(1.0), {{1, 3}}, {{2, 4}}, {{1, 1}}, {{2, 2}}},
        {"by rows", Real<K>({{4, 3}, {2, 1}}), Variant(2.0), {{3}, {1}}, {{4}, {2}}, {{2}, {2}}, {{1}, {1}}},
        {"by rows, positions per row", Real<K>({{3, 1}, {2, 4}}), Variant(2.0), {{1}, {2}}, {{3}, {4}}, {{2}, {1}},
         {{1}, {2}}},
        {"by columns, missing", Real<K>({{1, 5}, {4, 2}}), kMissing, {{1, 2}}, {{4, 5}}, {{1, 2}}, {{2, 1}}},
        {"by rows of [1 5; 4 2]", Real<K>({{1, 5}, {4, 2}}), Variant(2.0), {{1}, {2}}, {{5}, {4}}, {{1}, {2}},
         {{2}, {1}}},
        {"3 acts as 2 on a matrix", Real<K>({{1, 5}, {4, 2}}), Variant(3.0), {{1}, {2}}, {{5}, {4}}, {{1}, {2}},
         {{2}, {1}}},
        {"row, missing: the whole row", Real<K>({{2, 1, 3}}), kMissing, {{1}}, {{3}}, {{2}}, {{3}}},
        {"row, 3 acts as 2", Real<K>({{2, 1, 3}}), Variant(3.0), {{1}}, {{3}}, {{2}}, {{3}}},
        {"column, missing: the whole column", Real<K>({{2}, {1}, {3}}), kMissing, {{1}}, {{3}}, {{2}}, {{3}}},
        {"column, 3 acts as 1", Real<K>({{2}, {1}, {3}}), Variant(3.0), {{1}}, {{3}}, {{2}}, {{3}}},
        {"2 x 3, missing: one per column", Real<K>({{1, 0, 5}, {2, 7, 4}}), kMissing, {{1, 0, 4}}, {{2, 7, 5}},
         {{1, 1, 2}}, {{2, 2, 1}}},
        {"first of level cells", Real<K>({{4, -4, 4}}), kMissing, {{4}}, {{4}}, {{1}}, {{1}}},
    };
    RecordingMsgBox box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto min = c.x->MinDim(kZero, c.dim), max = c.x->MaxDim(kZero, c.dim);
        ASSERT_TRUE(min && max);
        // Comparing the real parts is enough here because the cells in this table are all real.
        EXPECT_EQ(RealRows(*min), c.min);
        EXPECT_EQ(RealRows(*max), c.max);
        // The result stays a complex matrix although its imaginary parts are all 0; it does not
        // turn into a real one as the cell-by-cell extremes do.
        EXPECT_EQ(min->TypeOfMatrix, "c");
        const auto minAt = c.x->MinIndex(kZero, c.dim), maxAt = c.x->MaxIndex(kZero, c.dim);
        ASSERT_TRUE(minAt && maxAt);
        EXPECT_EQ(RowsOf(*minAt), c.minAt);
        EXPECT_EQ(RowsOf(*maxAt), c.maxAt);
        // Positions follow the same storage rule as values: one row is a one-dimensional array,
        // while a column of results needs two dimensions.
        EXPECT_EQ(minAt->GetRealAll().Rank(), minAt->size1 == 1 ? 1 : 2);
    }
    EXPECT_EQ(box.Count(), 0u);
}

// Along a dimension of extent 1 every cell is its own line: the complex matrix gives itself, the
// complex-element matrix a new complex matrix of its values; the positions are 1, 2, ..., n.
TYPED_TEST(ComplexReductions, AlongADimensionOfExtentOne) {
    using K = TypeParam;
    struct C {
        const char* what;
        std::shared_ptr<K> x;
        Variant dim;
        LongRows positions;
    } cases[] = {
        {"row along 1", Make<K>({{1, 2, 3}}, {{1, 0, -1}}), Variant(1.0), {{1, 2, 3}}},
        {"column along 2", Make<K>({{1}, {2}, {3}}, {{1}, {0}, {-1}}), Variant(2.0), {{1}, {2}, {3}}},
        {"1 x 1 along 1", Make<K>({{5}}, {{-5}}), Variant(1.0), {{1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One call passes tolerance 0 and the other leaves it out; the result is the same because
        // lines of one cell leave nothing to compare.
        for (auto d : {c.x->MinDim(kZero, c.dim), c.x->MaxDim(kMissing, c.dim)}) {
            ASSERT_TRUE(d);
            if constexpr (std::is_same_v<K, clsComplexMatrix>) {
                // This compares pointers, not values. A caller who writes to such a result also
                // writes to the receiver.
                EXPECT_EQ(d, c.x);
            } else {
                // Copying the values into a complex matrix gives the expected result in the type
                // MinDim returns, so both can be read by PartsOf.
                const auto values = std::make_shared<clsComplexMatrix>()->CopyObject_mc(*c.x);
                EXPECT_EQ(PartsOf(*d), PartsOf(*values));
            }
        }
        // Counted within its own line each position would be 1; the expected numbers run along the
        // cells instead.
        EXPECT_EQ(RowsOf(*c.x->MinIndex(kZero, c.dim)), c.positions);
        EXPECT_EQ(RowsOf(*c.x->MaxIndex(kZero, c.dim)), c.positions);
    }
    // A 1 x 1 matrix along 2 (or missing) gives a new 1 x 1 matrix of its cell.
    auto one = Make<K>({{5}}, {{-5}});
    auto d = one->MinDim();
    // Unlike the 1 x 1 case along 1 above, the complex matrix does not give itself here. The casts
    // to void pointers let one comparison serve both kinds, whose result and receiver types can
    // differ.
    EXPECT_NE(static_cast<const void*>(d.get()), static_cast<const void*>(one.get()));
    EXPECT_EQ(PartsOf(*d), (Parts{{{5}}, {{-5}}}));
}

TYPED_TEST(ComplexReductions, ResultsAreNewObjects) {
    using K = TypeParam;
    auto x = Make<K>({{3, 1}}, {{4, 1}});
    ComplexRef max = x->Max(kZero);
    // Writing to the returned number must not reach the matrix: if Max handed out the cell itself,
    // the second call would find 100+4i instead of 3+4i.
    max->Real = 100;
    EXPECT_EQ(Of(x->Max(kZero)), std::make_pair(3.0, 4.0));
    EXPECT_EQ(x->Minmax()->Name, "");
}

TYPED_TEST(ComplexReductions, AllAnyAndModulus) {
    using K = TypeParam;
    struct C {
        const char* what;
        std::shared_ptr<K> x;
        // The rule for 3 is not that of MinDim: on a row it acts as 1 here, giving one answer per
        // cell, whereas MinDim treats it as 2 and reduces the whole row.
        Variant dim;
        // Answers are 1 or 0. A cell counts as zero only when both parts are 0, so the row i, 0
        // gives 0 for all and 1 for any.
        LongRows all, any;
    } cases[] = {
        {"row, missing: the whole row", Real<K>({{1, 0, 2}}), kMissing, {{0}}, {{1}}},
        {"row, 1: cell by cell", Real<K>({{1, 0, 2}}), Variant(1.0), {{1, 0, 1}}, {{1, 0, 1}}},
        {"row, 3 acts as 1", Real<K>({{1, 0, 2}}), Variant(3.0), {{1, 0, 1}}, {{1, 0, 1}}},
        {"matrix, missing: per column", Real<K>({{1, 0}, {2, 3}}), kMissing, {{1, 0}}, {{1, 1}}},
        {"matrix, 2: per row", Real<K>({{1, 0}, {2, 3}}), Variant(2.0), {{0}, {1}}, {{1}, {1}}},
        {"matrix, 3 acts as 2", Real<K>({{1, 0}, {2, 3}}), Variant(3.0), {{0}, {1}}, {{1}, {1}}},
        {"an imaginary part counts", Make<K>({{0, 0}}, {{1, 0}}), kMissing, {{0}}, {{1}}},
        {"1 x 1 zero, any dimension", Real<K>({{0}}), Variant(1.0), {{0}}, {{0}}},
        {"1 x 1 nonzero", Make<K>({{0}}, {{2}}), Variant(2.0), {{1}}, {{1}}},
        {"column, missing: the column", Real<K>({{1}, {0}}), kMissing, {{0}}, {{1}}},
        {"column, 2: each row", Real<K>({{1}, {0}}), Variant(2.0), {{1}, {0}}, {{1}, {0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto all = c.x->All(c.dim), any = c.x->AnyObj(c.dim);
        ASSERT_TRUE(all && any);
        EXPECT_EQ(RowsOf(*all), c.all);
        EXPECT_EQ(RowsOf(*any), c.any);
        EXPECT_EQ(all->Name, "");
    }
    // The cells are i and 2, both nonzero. Without the imaginary part the first becomes 0, so
    // AllAll below drops to 0 while AnyAny stays 1.
    EXPECT_EQ(Make<K>({{0, 2}}, {{1, 0}})->AllAll(), 1);
    EXPECT_EQ(Make<K>({{0, 2}}, {{0, 0}})->AllAll(), 0);
    EXPECT_EQ(Make<K>({{0, 2}}, {{0, 0}})->AnyAny(), 1);
    EXPECT_EQ(Real<K>({{0, 0}, {0, 0}})->AnyAny(), 0);

    // The cells 3+4i, -2 and 0 have moduli 5, 2 and 0. The result is a real matrix, tagged "r".
    const auto abs = Make<K>({{3, -2, 0}}, {{4, 0, 0}})->AbsM();
    ASSERT_TRUE(abs);
    EXPECT_EQ(abs->TypeOfMatrix, "r");
    EXPECT_EQ(RowsOf(*abs), (Rows{{5, 2, 0}}));
    EXPECT_EQ(abs->GetRealAll().Rank(), 1);
    // The same member reached by name returns a Variant, so its kind is checked before the cell is
    // read; -2i gives 2.
    const Variant byName = late::AbsM(Make<K>({{0}}, {{-2}}));
    ASSERT_TRUE(As<clsMatrix>(byName));
    EXPECT_EQ(As<clsMatrix>(byName)->Real(1, 1), 2);
}

TYPED_TEST(ComplexReductions, RuntimeErrors) {
    using K = TypeParam;
    // Each entry ends with the expected Visual Basic error number, 0 for none: 6 is overflow, 9 a
    // subscript out of range, 13 a type mismatch. Doubles end near 1.8e308, so squaring 1e200,
    // 2e154 or 1e160 overflows, although the values themselves fit. A lone cell passes through Max
    // unsquared, but AbsM squares it and fails.
    ExpectErrors({
        {"a square beyond the range", [] { Real<K>({{1e200, 1}})->Min(kZero); }, 6},
        {"squares beyond the range in a pair", [] { Real<K>({{1, 2e154}})->Minmax(kZero); }, 6},
        {"per line", [] { Real<K>({{1}, {1e160}})->MaxDim(kZero); }, 6},
        {"one cell is never compared", [] { Real<K>({{1e200}})->Max(kZero); }, 0},
        {"a tolerance that is no number", [] { Real<K>({{1, 2}})->Min(Variant("abc")); }, 13},
        {"modulus beyond the range", [] { Real<K>({{1e200}})->AbsM(); }, 6},
        {"Min without cells", [] { std::make_shared<K>()->Min(); }, 9},
        {"MinDim without cells", [] { std::make_shared<K>()->MinDim(); }, 9},
        {"All without cells", [] { std::make_shared<K>()->All(); }, 9},
    });
    // With no cells AllAll is true and AnyAny false, without an error, although All on the same
    // empty matrix raises 9.
    EXPECT_EQ(std::make_shared<K>()->AllAll(), 1);
    EXPECT_EQ(std::make_shared<K>()->AnyAny(), 0);
}

// --- Cell-by-cell extremes -------------------------------------------------------------------------

namespace {

// The members of each kind by the kind of their operand: (Min, Max).
template <class K>
struct Pairwise;
// The general template has no body, so a kind added to Kinds without its own specialization fails
// to compile instead of running with the wrong members.
template <>
struct Pairwise<clsComplexMatrix> {
    using K = clsComplexMatrix;
    // The pair's type is deduced from the two member addresses, and Call accepts it only if both
    // have the same signature.
    static constexpr std::pair Same{&K::MinCC, &K::MaxCC};
    static constexpr std::pair Real{&K::MinCD, &K::MaxCD};
    static constexpr std::pair Long{&K::MinCL, &K::MaxCL};
};
template <>
struct Pairwise<clsMatrixComplex> {
    using K = clsMatrixComplex;
    static constexpr std::pair Same{&K::MinMCMC, &K::MaxMCMC};
    static constexpr std::pair Real{&K::MinMCD, &K::MaxMCD};
    static constexpr std::pair Long{&K::MinMCL, &K::MaxMCL};
};
// Default arguments are lost through a member pointer, so the tolerance always has to be passed;
// kMissing stands for leaving it out.
template <class F, class K, class A>
Variant Call(const std::pair<F, F>& members, K& x, const A& a, const Variant& t, bool min) {
    return (x.*(min ? members.first : members.second))(a, t);
}

// A result: its kind ("r" or "c") and its parts.
struct Result {
    // The kind is part of the comparison because a cell-by-cell extreme returns a real matrix when
    // no cell keeps an imaginary part, and a complex one otherwise.
    std::string kind;
    Parts parts;
    bool operator==(const Result&) const = default;
};
Result ResultOf(const Variant& v) {
    if (auto r = As<clsMatrix>(v)) {
        // Copies the rows only for their shape; filled with zeros they become the imaginary parts,
        // so real and complex results compare in one form.
        Rows zero = RowsOf(*r);
        for (auto& row : zero) std::fill(row.begin(), row.end(), 0.0);
        return {"r", {RowsOf(*r), zero}};
    }
    if (auto c = As<clsComplexMatrix>(v)) return {"c", PartsOf(*c)};
    // No expected result has this kind, so a value of another type shows up as a failed comparison
    // and not as a null dereference.
    return {"?", {}};
}

}  // namespace

TYPED_TEST(ComplexReductions, CellByCellExtremes) {
    using K = TypeParam;
    using P = Pairwise<K>;
    // The squared moduli are 25, 2 and 4, the numbers by which the rows below are decided. Against
    // -2, with 4, MaxNum keeps 3+4i, replaces 1+i and leaves the level 2i alone.
    const auto x = Make<K>({{3, 1, 0}}, {{4, 1, 2}});  // 3+4i, 1+i, 2i
    struct C {
        const char* what;
        // The calls run while the table is being built, all on the same x. A call that changed the
        // receiver would spoil the rows after it.
        Variant got;
        Result expected;
    } cases[] = {
        {"MinNum 0 turns every nonzero cell into 0: a real result", x->MinNum(0, kZero), {"r", {{{0, 0, 0}}, {{0, 0, 0}}}}},
        {"MaxNum 0 gives the receiver's values", x->MaxNum(0, kZero), {"c", {{{3, 1, 0}}, {{4, 1, 2}}}}},
        {"by modulus, not value: -2", x->MaxNum(-2, kZero), {"c", {{{3, -2, 0}}, {{4, 0, 2}}}}},
        {"a level cell stays the receiver's", x->MinNum(5, kZero), {"c", {{{3, 1, 0}}, {{4, 1, 2}}}}},
        {"MinNum 5 with -1: level stays", x->MinNum(5, Variant(-1.0)), {"c", {{{3, 1, 0}}, {{4, 1, 2}}}}},
        {"MaxNum 5 with -1: level goes to the operand", x->MaxNum(5, Variant(-1.0)),
         {"r", {{{5, 5, 5}}, {{0, 0, 0}}}}},
        {"a band of 10 keeps what is within it", x->MinNum(0, Variant(10.0)), {"c", {{{0, 1, 0}}, {{0, 1, 2}}}}},
        {"MinComplex 2i", x->MinComplex(*MakeComplex(0, 2), kZero), {"c", {{{0, 1, 0}}, {{2, 1, 2}}}}},
        {"MaxComplex 2i", x->MaxComplex(*MakeComplex(0, 2), kZero), {"c", {{{3, 0, 0}}, {{4, 2, 2}}}}},
        {"MinCD: the real operand's cell with imaginary part 0", Call(P::Real, *x, *Row({2, 5, 1}), kZero, true),
         {"c", {{{2, 1, 1}}, {{0, 1, 0}}}}},
        {"MaxCD", Call(P::Real, *x, *Row({2, 5, 1}), kZero, false), {"c", {{{3, 5, 0}}, {{4, 0, 2}}}}},
        {"MinCL", Call(P::Long, *x, *LongRow({-7, 0, 2}), kZero, true), {"c", {{{3, 0, 0}}, {{4, 0, 2}}}}},
        {"MaxCL", Call(P::Long, *x, *LongRow({-7, 0, 2}), kZero, false), {"c", {{{-7, 1, 0}}, {{0, 1, 2}}}}},
        {"the same values whatever the tolerance", Call(P::Same, *x, *Make<K>({{3, 1, 0}}, {{4, 1, 2}}), Variant(-5.0), true),
         {"c", {{{3, 1, 0}}, {{4, 1, 2}}}}},
        {"MaxCC", Call(P::Same, *x, *Make<K>({{5, 0, 0}}, {{0, -3, 0}}), kZero, false), {"c", {{{3, 0, 0}}, {{4, -3, 2}}}}},
        // A result whose only nonzero imaginary parts are negative is complex.
        {"MinNum keeps 1-i", Make<K>({{1, 5}}, {{-1, 0}})->MinNum(3, kZero), {"c", {{{1, 3}}, {{-1, 0}}}}},
        {"MaxComplex -2i", Real<K>({{1, 0}})->MaxComplex(*MakeComplex(0, -2), kZero), {"c", {{{0, 0}}, {{-2, -2}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResultOf(c.got), c.expected);
    }
    // A column gives a column, and a real result keeps the storage rule.
    const auto column = Real<K>({{1}, {-4}});
    // The cell -4 has modulus 4, above 2, so it becomes 2 although it is the smaller value.
    EXPECT_EQ(ResultOf(column->MinNum(2, kZero)), (Result{"r", {{{1}, {2}}, {{0}, {0}}}}));
    EXPECT_EQ(As<clsMatrix>(Real<K>({{1, 2}})->MinNum(0, kZero))->GetRealAll().Rank(), 1);
    // Band in squared modulus: 1 against 1.2.
    EXPECT_EQ(ResultOf(Real<K>({{1}})->MaxNum(1.2, Variant(0.5))).parts.re, (Rows{{1}}));
    // The squares are 0.44 apart: within 0.5 the receiver's 1 stays, beyond 0.4 the operand's 1.2
    // wins.
    EXPECT_EQ(ResultOf(Real<K>({{1}})->MaxNum(1.2, Variant(0.4))).parts.re, (Rows{{1.2}}));
    // A missing tolerance is 1e-14.
    const double y = 1 + std::ldexp(1.0, -50);
    EXPECT_EQ(ResultOf(Real<K>({{1}})->MaxNum(y)).parts.re, (Rows{{1}}));
    EXPECT_EQ(ResultOf(Real<K>({{1}})->MaxNum(y, kZero)).parts.re, (Rows{{y}}));
    // The receiver is never changed.
    EXPECT_EQ(ResultOf(x->MaxNum(0, kZero)), (Result{"c", {{{3, 1, 0}}, {{4, 1, 2}}}}));
}

TYPED_TEST(ComplexReductions, CellByCellSizesMustAgree) {
    using K = TypeParam;
    using P = Pairwise<K>;
    RecordingMsgBox box;
    auto x = Real<K>({{1, 2}, {3, 4}});
    auto column = Real<K>({{1}, {2}, {3}});
    const std::vector<Variant> got = {
        Call(P::Same, *x, *Real<K>({{1}}), kZero, true),       // no stretching of a 1 x 1 operand
        Call(P::Real, *x, *Row({1, 2, 3, 4}), kZero, false),  // the same cell count is not enough
        Call(P::Long, *x, *LongRow({1}), kMissing, true),
        Call(P::Same, *column, *Real<K>({{1, 2, 3}}), kZero, false),
    };
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(got[k].IsObject());
        // Only the last call was made on the column; the first three have x as their receiver.
        const MatrixObject* self = k == 3 ? column.get() : x.get();
        // Pointer identity shows that a size mismatch hands back the unchanged receiver, so a
        // caller can't tell it from a result by its type.
        EXPECT_EQ(got[k].Object().get(), self);
    }
    // One message per call, four in all. The last call pairs 3 x 1 with 1 x 3: equal cell counts
    // do not make the shapes agree.
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(4, "Matrix dimensions must agree."));
    // The number and complex-number members take any shape without a message.
    box.Clear();
    EXPECT_EQ(ResultOf(x->MinNum(0, kZero)).kind, "r");
    EXPECT_EQ(ResultOf(x->MaxComplex(*MakeComplex(0, 9), kZero)).kind, "c");
    EXPECT_EQ(box.Count(), 0u);
    // A number whose square overflows raises error 6; it is not reported through a message box.
    EXPECT_EQ(VbErrorNumber([&] { x->MaxNum(1e200, kZero); }), 6);
}

// A plain test, not a typed one, because these members exist for one pairing only: a complex
// matrix as receiver and a complex-element matrix as operand.
TEST(ComplexReductions, ComplexAgainstComplexElement) {
    auto x = Cplx({{3, 1}}, {{4, 1}});
    auto same = std::make_shared<clsMatrixComplex>()->CopyObject_C(*x);
    // Both operands hold equal values, so the result must be the same whichever side a tolerance
    // of -3 or 3 favours.
    EXPECT_EQ(ResultOf(x->MinMatrixComplex(*same, Variant(-3.0))), (Result{"c", PartsOf(*x)}));
    EXPECT_EQ(ResultOf(x->MaxMatrixComplex(*same, Variant(3.0))), (Result{"c", PartsOf(*x)}));
    auto small = std::make_shared<clsMatrixComplex>()->CopyObject_C(*Cplx({{0, 0}}, {{1, 0}}));
    // The operand's cells i and 0 have squared moduli 1 and 0, below the receiver's 25 and 2, so
    // both are taken from the operand.
    EXPECT_EQ(ResultOf(x->MinMatrixComplex(*small)), (Result{"c", {{{0, 0}}, {{1, 0}}}}));
    RecordingMsgBox box;
    auto wide = std::make_shared<clsMatrixComplex>()->CopyObject_C(*Cplx({{0, 0, 0}}, {{1, 0, 0}}));
    EXPECT_EQ(x->MaxMatrixComplex(*wide).Object().get(), x.get());
    EXPECT_EQ(box.Count(), 1u);
}

TEST(ComplexReductions, AnEmptyCellOfAComplexElementMatrix) {
    auto m = std::make_shared<clsMatrixComplex>();
    // This sets the size but creates no cell objects. Reading a cell then raises 91, object not
    // set, where a matrix that was never sized raises 9.
    m->Initial_matrix(1, 2);
    EXPECT_EQ(VbErrorNumber([&] { m->Min(); }), 91);
    EXPECT_EQ(VbErrorNumber([&] { m->MinNum(0); }), 91);
}
