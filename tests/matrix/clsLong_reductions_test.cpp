// Reductions of the integer matrix: Min, Max, Minmax, the extremes and their positions per column
// or row (the first of equal cells), the cell-by-cell extremes against an integer matrix, a number
// and a complex number, All, AnyObj, AllAll, AnyAny and AbsM, with their run-time errors.
#include <gtest/gtest.h>


#include "matrix/kinds/LateBound.h"
#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/ErrorCases.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

// Stands for an omitted optional argument, so that a table row can hold "no dimension given"
// beside real dimension values.
const Variant kMissing = Variant::MissingArg();

}  // namespace

// The tables vary the cell count between even and odd as well as the shape, and place the extremes
// first, in the middle and last. The case with INT32_MIN and INT32_MAX requires that both ends of
// the range can be returned as results.
TEST(LongReductions, MinMaxAndMinmax) {
    struct C {
        const char* what;
        std::shared_ptr<clsLong> x;
        int32_t min, max;
    } cases[] = {
        {"matrix", LongMat({{3, -7}, {5, -7}}), -7, 5},
        {"1 x 1", LongRow({4}), 4, 4},
        {"row in pairs", LongRow({2, 9, -1, 4}), -1, 9},
        {"column in pairs", LongMat({{5}, {1}, {8}, {3}}), 1, 8},
        {"odd count", LongRow({6, -2, 7}), -2, 7},
        {"extremes of the 32-bit range", LongRow({0, INT32_MIN, INT32_MAX}), INT32_MIN, INT32_MAX},
    };
    RecordingMsgBox box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x->Min(), c.min);
        EXPECT_EQ(c.x->Max(), c.max);
        // Minmax returns a new integer matrix of one row, the minimum first and then the maximum,
        // held in an array of rank 1 like any other single row here.
        const auto mm = c.x->Minmax();
        ASSERT_TRUE(mm);
        EXPECT_EQ(mm->TypeOfMatrix, "L");
        EXPECT_EQ(RowsOf(*mm), (LongRows{{c.min, c.max}}));
        EXPECT_EQ(mm->GetRealAll().Rank(), 1);
    }
    EXPECT_EQ(box.Count(), 0u);
}

// Without a dimension, a matrix or a column is reduced per column, but a single row is reduced
// along itself. For [1 5; 3 7] the column minima are 1 and 5, both at position 1; the row minima
// are 1 and 3. A dimension of 3 picks the direction whose extent is not 1, so it acts as 1 for a
// column and as 2 for a row.
TEST(LongReductions, ExtremesPerLine) {
    struct C {
        const char* what;
        std::shared_ptr<clsLong> x;
        Variant dim;
        LongRows min, max, minAt, maxAt;
    } cases[] = {
        {"missing: per column", LongMat({{1, 5}, {3, 7}}), kMissing, {{1, 5}}, {{3, 7}}, {{1, 1}}, {{2, 2}}},
        {"2: per row", LongMat({{1, 5}, {3, 7}}), Variant(2.0), {{1}, {3}}, {{5}, {7}}, {{1}, {1}}, {{2}, {2}}},
        {"-1 acts as 2", LongMat({{1, 5}, {3, 7}}), Variant(-1.0), {{1}, {3}}, {{5}, {7}}, {{1}, {1}}, {{2}, {2}}},
        {"each line afresh", LongMat({{9, 0}, {1, 5}}), Variant(1.0), {{1, 0}}, {{9, 5}}, {{2, 1}}, {{1, 2}}},
        {"first of equal minima", LongRow({4, 2, 2}), kMissing, {{2}}, {{4}}, {{2}}, {{1}}},
        {"column, missing", LongMat({{4}, {2}, {9}}), kMissing, {{2}}, {{9}}, {{2}}, {{3}}},
        {"column, 3 acts as 1", LongMat({{4}, {2}, {9}}), Variant(3.0), {{2}}, {{9}}, {{2}}, {{3}}},
        {"row, 3 acts as 2", LongRow({4, 2, 9}), Variant(3.0), {{2}}, {{9}}, {{2}}, {{3}}},
        {"1 x 1, missing", LongRow({6}), kMissing, {{6}}, {{6}}, {{1}}, {{1}}},
    };
    // The case "each line afresh" guards the restart of the running extreme. In [9 0; 1 5] a
    // maximum of 9 carried over from the first column would hide the 5 of the second, whose
    // expected position is 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto min = c.x->MinDim(c.dim), max = c.x->MaxDim(c.dim);
        ASSERT_TRUE(min && max);
        // This compares pointers: a reduction that really runs must give a new object, even for
        // the 1 x 1 matrix with a missing dimension, where the value is unchanged.
        EXPECT_NE(min, c.x);
        EXPECT_EQ(RowsOf(*min), c.min);
        EXPECT_EQ(RowsOf(*max), c.max);
        EXPECT_EQ(RowsOf(*c.x->MinIndex(c.dim)), c.minAt);
        EXPECT_EQ(RowsOf(*c.x->MaxIndex(c.dim)), c.maxAt);
        EXPECT_EQ(min->GetRealAll().Rank(), min->size1 == 1 ? 1 : 2);
    }
    // Along a dimension of extent 1: the receiver itself, and the positions 1 .. n.
    auto row = LongRow({4, 2, 9});
    // Pointer equality again: no copy is made here, so a caller that writes to the result also
    // changes the receiver.
    EXPECT_EQ(row->MinDim(Variant(1.0)), row);
    // Each cell is a line of its own, yet the expected positions count through the cells as 1, 2,
    // 3 rather than giving 1 for each of them.
    EXPECT_EQ(RowsOf(*row->MinIndex(Variant(1.0))), (LongRows{{1, 2, 3}}));
    auto column = LongMat({{4}, {2}, {9}});
    EXPECT_EQ(column->MaxDim(Variant(2.0)), column);
    EXPECT_EQ(RowsOf(*column->MinIndex(Variant(2.0))), (LongRows{{1}, {2}, {3}}));
    // For a 1 x 1 matrix the explicit dimension 1 returns the receiver, while the missing
    // dimension in the table above returns a new object.
    auto one = LongRow({6});
    EXPECT_EQ(one->MinDim(Variant(1.0)), one);
}

TEST(LongReductions, CellByCell) {
    RecordingMsgBox box;
    EXPECT_EQ(RowsOf(*LongRow({1, 5})->MinLL(*LongRow({3, 2}))), (LongRows{{1, 2}}));
    EXPECT_EQ(RowsOf(*LongMat({{1}, {5}})->MaxLL(*LongMat({{3}, {2}}))), (LongRows{{3}, {5}}));
    // The number is not rounded to fit the integer cells; the result becomes a real matrix
    // instead, so min(4, 2.5) stays 2.5.
    const auto r = LongRow({1, 4})->MinNum(2.5);
    EXPECT_EQ(r->TypeOfMatrix, "r");
    EXPECT_EQ(RowsOf(*r), (Rows{{1, 2.5}}));
    EXPECT_EQ(RowsOf(*LongRow({1, 4})->MaxRNum(2.5)), (Rows{{2.5, 4}}));
    EXPECT_EQ(box.Count(), 0u);

    auto x = LongMat({{1, 2}, {3, 4}});
    // A mismatch shows a message and hands back the receiver, neither null nor an error. A 1 x 1
    // operand is not spread over the cells, and four cells in a row do not match a 2 x 2 matrix:
    // the shape counts, not the number of cells.
    EXPECT_EQ(x->MinLL(*LongRow({1})), x);
    EXPECT_EQ(x->MaxLL(*LongRow({1, 2, 3, 4})), x);
    // Two copies of the same text, one for each refused call.
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(2, "Matrix dimensions must agree."));
}

// The row [3 -1] is compared with one complex number. With 2i the maximum keeps 3 and replaces -1,
// giving real parts 3, 0 and imaginary parts 0, 2. In the tolerance case 3 and 2.9 differ by 0.1,
// less than the tolerance of 1, so the cell keeps its 3 although 2.9 is smaller.
TEST(LongReductions, AgainstAComplexNumber) {
    struct C {
        const char* what;
        bool min;
        double re, im;
        Variant tolerance;
        const char* kind;
        Rows re_out, im_out;
    } cases[] = {
        {"min with 2: real", true, 2, 0, Variant(0.0), "r", {{2, -1}}, {{0, 0}}},
        {"min with 1+i", true, 1, 1, Variant(0.0), "c", {{1, -1}}, {{1, 0}}},
        {"max with 2i", false, 0, 2, Variant(0.0), "c", {{3, 0}}, {{0, 2}}},
        {"missing tolerance counts as 0", false, 0, 3, kMissing, "c", {{3, 0}}, {{0, 3}}},
        {"within the tolerance", true, 2.9, 0, Variant(1.0), "r", {{3, -1}}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = MakeComplex(c.re, c.im);
        const auto x = LongRow({3, -1});
        const Variant r = c.min ? x->MinComplexNum(*a, c.tolerance) : x->MaxComplexNum(*a, c.tolerance);
        ASSERT_TRUE(r.IsObject());
        // The kind of the result varies: the numbers with imaginary part 0 give a real matrix
        // here, the others a complex one.
        EXPECT_EQ(r.Object()->TypeOfMatrix, c.kind);
        // One of the two casts succeeds, according to the kind. The imaginary cells of a case are
        // read only in the complex branch.
        if (auto m = As<clsMatrix>(r)) {
            EXPECT_EQ(RowsOf(*m), c.re_out);
        }
        if (auto z = As<clsComplexMatrix>(r)) {
            EXPECT_EQ(RealRows(*z), c.re_out);
            EXPECT_EQ(ImageRows(*z), c.im_out);
        }
    }
}

// Results are 1 or 0 per line, whatever the cell values. In [1 0; 2 3] the second column holds a
// zero, so All gives 0 there, while AnyObj gives 1 because of the 3. Along dimension 1 of a row
// each cell is its own line, and both results become its nonzero flag.
TEST(LongReductions, AllAnyAndAbs) {
    struct C {
        const char* what;
        std::shared_ptr<clsLong> x;
        Variant dim;
        LongRows all, any;
    } cases[] = {
        {"per column", LongMat({{1, 0}, {2, 3}}), kMissing, {{1, 0}}, {{1, 1}}},
        {"per row", LongMat({{1, 0}, {2, 3}}), Variant(2.0), {{0}, {1}}, {{1}, {1}}},
        {"row, missing: whole row", LongRow({0, 0, 5}), kMissing, {{0}}, {{1}}},
        {"row, 1: each cell", LongRow({0, 0, 5}), Variant(1.0), {{0, 0, 1}}, {{0, 0, 1}}},
        {"1 x 1 zero", LongRow({0}), Variant(2.0), {{0}}, {{0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowsOf(*c.x->All(c.dim)), c.all);
        EXPECT_EQ(RowsOf(*c.x->AnyObj(c.dim)), c.any);
    }
    EXPECT_EQ(LongMat({{1, 2}, {3, 0}})->AllAll(), 0);
    EXPECT_EQ(LongMat({{1, 2}, {3, 0}})->AnyAny(), 1);
    EXPECT_EQ(LongRow({0, 0})->AnyAny(), 0);
    // With no cells at all, "all are nonzero" holds and "any is nonzero" does not. These two
    // whole-matrix calls accept an empty object, whereas All per line raises error 9 for it.
    EXPECT_EQ(std::make_shared<clsLong>()->AllAll(), 1);
    EXPECT_EQ(std::make_shared<clsLong>()->AnyAny(), 0);

    const auto abs = LongRow({-3, 0, 7})->AbsM();
    EXPECT_EQ(abs->TypeOfMatrix, "L");
    EXPECT_EQ(RowsOf(*abs), (LongRows{{3, 0, 7}}));
    // The same method reached through the late-bound call: the result arrives as a Variant, still
    // an integer matrix and still a column.
    const Variant byName = late::AbsM(LongMat({{-1}, {2}}));
    ASSERT_TRUE(As<clsLong>(byName));
    EXPECT_EQ(RowsOf(*As<clsLong>(byName)), (LongRows{{1}, {2}}));
}

// Error 6 is an overflow: the magnitude of -2147483648 is 2147483648, one more than a 32-bit
// integer can hold. Error 9 is a subscript out of range, which a matrix that was never given cells
// raises in the calls listed here.
TEST(LongReductions, RuntimeErrors) {
    auto none = [] { return std::make_shared<clsLong>(); };
    ExpectErrors({
        {"AbsM of -2147483648", [] { LongRow({1, INT32_MIN})->AbsM(); }, 6},
        {"Min without cells", [&] { none()->Min(); }, 9},
        {"Minmax without cells", [&] { none()->Minmax(); }, 9},
        {"MinDim without cells", [&] { none()->MinDim(); }, 9},
        {"MaxIndex without cells", [&] { none()->MaxIndex(); }, 9},
        {"All without cells", [&] { none()->All(); }, 9},
    });
}
