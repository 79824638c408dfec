// Extreme values and logical reductions of the real matrix: Min, Max, Minmax, the extremes and
// their positions along a dimension (with the receiver itself along a dimension of extent 1), the
// cell-by-cell extremes against a matrix, a number or a complex number, and All, AnyObj, AllAll,
// AnyAny.
#include <gtest/gtest.h>

#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

// Stands for an optional argument left out, which the methods treat differently from a dimension
// passed as a number.
const Variant kMissing = Variant::MissingArg();

}  // namespace

TEST(Reductions, MinMaxAndMinmax) {
    // The negative row would expose a maximum started at 0 and the equal fours a minimum started
    // at 0. Even and odd counts, with extremes at the front, in the middle and at the end, would
    // expose a scan that drops a cell.
    struct C {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        double min, max;
    } cases[] = {
        {"2 x 2", Mat({{1, 5}, {3, 2}}), 1, 5},
        {"negative row", Row({-5, -2, -9}), -9, -2},
        {"equal cells", Row({4, 4, 4}), 4, 4},
        {"1 x 1", Row({7}), 7, 7},
        {"pairs, even count", Row({3, -1}), -1, 3},
        {"pairs, odd count", Row({0.5, -0.8, 0.2}), -0.8, 0.5},
        {"column", Mat({{4}, {-7}, {2}, {0}}), -7, 4},
        {"equal, even count", Row({6, 6, 6, 6}), 6, 6},
        {"extremes in the last pair", Row({0, 1, -3, 9}), -3, 9},
        {"3 x 2", Mat({{1, -4}, {8, 2}, {0, 3}}), -4, 8},
    };
    RecordingMsgBox box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x->Min(), c.min);
        EXPECT_EQ(c.x->Max(), c.max);
        auto mm = c.x->Minmax();
        ASSERT_TRUE(mm);
        EXPECT_EQ(RowsOf(*mm), (Rows{{c.min, c.max}}));
        // The pair is one row, minimum first, and so follows the one-dimensional storage of a
        // single row.
        EXPECT_EQ(mm->GetRealAll().Rank(), 1);
        EXPECT_EQ(mm->Name, "");
    }
    // The recorder lives through the whole loop, so this one check covers all the cases.
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Reductions, MinmaxOfAbsMIsTheWavWritersPeak) {
    // Minmax gives {-0.8, 0.5}, AbsM turns it into {0.8, 0.5}, and Max picks 0.8. Without the
    // middle step the answer would be 0.5, because the largest swing is negative.
    EXPECT_EQ(Row({0.5, -0.8, 0.2})->Minmax()->AbsM()->Max(), 0.8);
}

TEST(Reductions, DimExtremes) {
    struct C {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        // Dimension 1 reduces down the columns to one row and 2 reduces along the rows to one
        // column; 7 acts like 2. Left out, it is 1 for a matrix or a column and 2 for a row.
        Variant dim;
        Rows min, max;
        bool itself;  // along a dimension of extent 1 the receiver itself
    } cases[] = {
        {"matrix, dim 1", Mat({{1, 5}, {3, 2}}), Variant(1.0), {{1, 2}}, {{3, 5}}, false},
        {"matrix, missing", Mat({{1, 5}, {3, 2}}), kMissing, {{1, 2}}, {{3, 5}}, false},
        {"matrix, dim 2", Mat({{1, 5}, {3, 2}}), Variant(2.0), {{1}, {2}}, {{5}, {3}}, false},
        {"matrix, dim 7", Mat({{1, 5}, {3, 2}}), Variant(7.0), {{1}, {2}}, {{5}, {3}}, false},
        {"column, missing", Mat({{3}, {1}, {2}}), kMissing, {{1}}, {{3}}, false},
        {"column, dim 2", Mat({{3}, {1}, {2}}), Variant(2.0), {}, {}, true},
        {"row, missing", Row({3, 1, 2}), kMissing, {{1}}, {{3}}, false},
        {"row, dim 1", Row({3, 1, 2}), Variant(int32_t{1}), {}, {}, true},
        {"1 x 1, dim 1", Row({4}), Variant(1.0), {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto min = c.x->MinDim(c.dim), max = c.x->MaxDim(c.dim);
        ASSERT_TRUE(min && max);
        if (c.itself) {
            // The same object is expected, not an equal copy, so writing into such a result also
            // changes the source.
            EXPECT_EQ(min, c.x);
            EXPECT_EQ(max, c.x);
        } else {
            EXPECT_NE(min, c.x);
            EXPECT_EQ(RowsOf(*min), c.min);
            EXPECT_EQ(RowsOf(*max), c.max);
        }
    }
}

TEST(Reductions, DimPositions) {
    // Positions count from 1 and ties go to the first cell. In the column {2, 2, 1} the minimum is
    // at 3 and the maximum at 1; in {0, 0, 5} they are at 1 and 3. Along a dimension of extent 1
    // the result is the running number of the cell, {1, 2, 3}, not a row of ones.
    struct C {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        Variant dim;
        LongRows min, max;
    } cases[] = {
        {"matrix, dim 1", Mat({{1, 5}, {3, 2}}), Variant(1.0), {{1, 2}}, {{2, 1}}},
        {"matrix, dim 2", Mat({{1, 5}, {3, 2}}), Variant(2.0), {{1}, {2}}, {{2}, {1}}},
        {"first of equal cells", Row({2, 1, 1}), kMissing, {{2}}, {{1}}},
        {"equal pair", Row({4, 4}), kMissing, {{1}}, {{1}}},
        {"row along dim 1", Row({7, 8, 9}), Variant(1.0), {{1, 2, 3}}, {{1, 2, 3}}},
        {"column along dim 2", Mat({{3}, {1}, {2}}), Variant(2.0), {{1}, {2}, {3}}, {{1}, {2}, {3}}},
        {"column, missing", Mat({{3}, {1}, {2}}), kMissing, {{2}}, {{1}}},
        {"matrix, ties in a column", Mat({{2, 0}, {2, 0}, {1, 5}}), Variant(1.0), {{3, 1}}, {{1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto min = c.x->MinIndex(c.dim), max = c.x->MaxIndex(c.dim);
        ASSERT_TRUE(min && max);
        // Positions come back as an integer matrix, whose type letter is "L", and it obeys the
        // same storage rule for one row.
        EXPECT_EQ(min->TypeOfMatrix, "L");
        EXPECT_EQ(RowsOf(*min), c.min);
        EXPECT_EQ(RowsOf(*max), c.max);
        EXPECT_EQ(min->GetRealAll().Rank(), min->size1 == 1 ? 1 : 2);
    }
}

TEST(Reductions, PairwiseWithMatricesAndNumbers) {
    auto x = Row({1, 5});
    EXPECT_EQ(RowsOf(*x->MinRR(*Row({2, 0}))), (Rows{{1, 0}}));
    EXPECT_EQ(RowsOf(*x->MaxRR(*Row({2, 0}))), (Rows{{2, 5}}));
    // The integer operand does not turn the result into integers: the maximum below keeps 1.5 from
    // the receiver, while the minimum takes 1 and -3 from the operand.
    EXPECT_EQ(RowsOf(*Row({1.5, -2})->MinRL(*LongRow({1, -3}))), (Rows{{1, -3}}));
    EXPECT_EQ(RowsOf(*Row({1.5, -2})->MaxRL(*LongRow({1, -3}))), (Rows{{1.5, -2}}));
    auto m = Mat({{1, 5}, {-2, 7}});
    // MinNum puts an upper bound of 3 on the cells and MaxRNum a lower bound of 3, so 5 and 7
    // become 3 in one and stay in the other.
    EXPECT_EQ(RowsOf(*m->MinNum(3)), (Rows{{1, 3}, {-2, 3}}));
    EXPECT_EQ(RowsOf(*m->MaxRNum(3)), (Rows{{3, 5}, {3, 7}}));
    // The bounds were applied to new matrices; the receiver still holds its own cells.
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 5}, {-2, 7}}));
    EXPECT_EQ(Row({1, 2, 3})->MinRR(*Row({0, 5, 1}))->GetRealAll().Rank(), 1);
}

TEST(Reductions, PairwiseSizeMismatchGivesTheReceiver) {
    auto x = Row({1, 2});
    RecordingMsgBox box;
    // A size mismatch gives the receiver itself, not null, so the caller cannot recognise the
    // refusal by a null test; the message is the sign of it.
    EXPECT_EQ(x->MinRR(*Mat({{1}, {2}})), x);
    EXPECT_EQ(x->MaxRL(*LongRow({1})), x);  // a 1 x 1 operand has no special treatment
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Matrix dimensions must agree.", "Matrix dimensions must agree."}));
}

TEST(Reductions, ComplexNumber) {
    // The number's imaginary part decides the kind of the result: with 2 + 0i it is a real matrix,
    // with 1 + i a complex one. For 1 + i the cell 3 is replaced by 1 + i, and -1 stays with a
    // zero imaginary part.
    struct C {
        const char* what;
        bool min;
        std::shared_ptr<clsMatrix> x;
        double re, im;
        // Within the tolerance the cell wins: 3 and 2.9 differ by 0.1, less than 1, so the minimum
        // stays 3. Left out, the tolerance still lets 2 replace 3.
        Variant tolerance;
        bool complex;
        Rows re_out, im_out;
    } cases[] = {
        {"min with 2", true, Row({3, -1}), 2, 0, Variant(0.0), false, {{2, -1}}, {}},
        {"min with 1+i", true, Row({3, -1}), 1, 1, Variant(0.0), true, {{1, -1}}, {{1, 0}}},
        {"max with 2i", false, Row({3, -1}), 0, 2, Variant(0.0), true, {{3, 0}}, {{0, 2}}},
        {"within tolerance", true, Row({3}), 2.9, 0, Variant(1.0), false, {{3}}, {}},
        {"tolerance missing", true, Mat({{3}, {1}}), 2, 0, kMissing, false, {{2}, {1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = MakeComplex(c.re, c.im);
        const Variant r = c.min ? c.x->MinComplexNum(*a, c.tolerance) : c.x->MaxComplexNum(*a, c.tolerance);
        if (c.complex) {
            auto z = As<clsComplexMatrix>(r);
            ASSERT_TRUE(z);
            EXPECT_EQ(RealRows(*z), c.re_out);
            EXPECT_EQ(ImageRows(*z), c.im_out);
        } else {
            auto m = As<clsMatrix>(r);
            ASSERT_TRUE(m);
            EXPECT_EQ(RowsOf(*m), c.re_out);
        }
    }
}

TEST(Reductions, AllAndAny) {
    // Any non-zero cell counts as true. Along dimension 1 the column {0, 3} gives 0 for All and 1
    // for AnyObj. A row along dimension 1 is judged cell by cell, so {1, 0, 2} becomes {1, 0, 1}
    // in both.
    struct C {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        Variant dim;
        LongRows all, any;
    } cases[] = {
        {"matrix, dim 1", Mat({{1, 0}, {2, 3}}), Variant(1.0), {{1, 0}}, {{1, 1}}},
        {"matrix, dim 2", Mat({{1, 0}, {2, 3}}), Variant(2.0), {{0}, {1}}, {{1}, {1}}},
        {"zeros and a four, dim 1", Mat({{0, 0}, {0, 4}}), Variant(1.0), {{0, 0}}, {{0, 1}}},
        {"zeros and a four, dim 2", Mat({{0, 0}, {0, 4}}), Variant(2.0), {{0}, {0}}, {{0}, {1}}},
        {"row, missing counts as 2", Row({1, 0, 2}), kMissing, {{0}}, {{1}}},
        {"row, dim 1: per cell", Row({1, 0, 2}), Variant(1.0), {{1, 0, 1}}, {{1, 0, 1}}},
        {"1 x 1 zero, any dim", Row({0}), Variant(1.0), {{0}}, {{0}}},
        {"1 x 1 zero, missing", Row({0}), kMissing, {{0}}, {{0}}},
        {"column, missing counts as 1", Mat({{1}, {0}}), kMissing, {{0}}, {{1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto all = c.x->All(c.dim), any = c.x->AnyObj(c.dim);
        ASSERT_TRUE(all && any);
        EXPECT_EQ(RowsOf(*all), c.all);
        EXPECT_EQ(RowsOf(*any), c.any);
    }
    EXPECT_EQ(Mat({{1, 0}, {2, 3}})->AllAll(), 0);
    EXPECT_EQ(Mat({{1, 2}, {2, 3}})->AllAll(), 1);
    EXPECT_EQ(Mat({{0, 0}, {0, 4}})->AnyAny(), 1);
    EXPECT_EQ(Mat({{0, 0}, {0, 0}})->AnyAny(), 0);
    auto none = std::make_shared<clsMatrix>();
    // With no cells nothing contradicts "all", so AllAll is 1, and nothing supports "any", so
    // AnyAny is 0. All without the second reduction gives null for the same matrix.
    EXPECT_EQ(none->AllAll(), 1);
    EXPECT_EQ(none->AnyAny(), 0);
}

TEST(Reductions, MatrixWithoutCells) {
    auto none = std::make_shared<clsMatrix>();
    RecordingMsgBox box;
    // The methods that return a number give 0 here, which a caller cannot tell from a true extreme
    // of 0; those that return a matrix give null. Neither shows a message.
    EXPECT_EQ(none->Min(), 0);
    EXPECT_EQ(none->Max(), 0);
    EXPECT_EQ(none->Minmax(), nullptr);
    EXPECT_EQ(none->MinDim(), nullptr);
    EXPECT_EQ(none->MaxIndex(), nullptr);
    EXPECT_EQ(none->All(), nullptr);
    EXPECT_EQ(none->MinNum(1), nullptr);
    EXPECT_EQ(box.Count(), 0u);
}
