// Sums, reversal and running sums of the real matrix: every shape (row, column, general matrix)
// along each dimension, the default dimension written back, a vector's sum given as a number, and
// the members that return the receiver itself under a new name.
#include <gtest/gtest.h>

#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

// Runs Sum, Reverse and Cumsum over rows, columns and general matrices and compares type, name,
// cells and storage rank of what comes back. Sum returns a Variant: a number along a vector,
// otherwise a matrix, or empty where the dimension does not fit. Reverse and Cumsum return a
// pointer, which is null in that last case. RowsOf yields nested rows here, so comparing cells
// also compares shapes. The ASSERT_TRUE in ExpectMatrix leaves only this helper on a null pointer;
// the calling test goes on.
void ExpectMatrix(const std::shared_ptr<clsMatrix>& m, const Rows& rows, const std::string& name = "") {
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TypeOfMatrix, "r");
    EXPECT_EQ(m->Name, name);
    EXPECT_EQ(RowsOf(*m), rows);
    EXPECT_EQ(m->GetRealAll().Rank(), m->size1 == 1 ? 1 : 2);
}

// Stands for an omitted dimension in the tables. Each case holds a copy, so a dimension written
// back cannot alter this constant.
const Variant kMissing = Variant::MissingArg();

TEST(clsMatrixSums, SumGivesANumberAlongAVector) {
    // A 1 x 1 matrix gives a number along either dimension. The last case pins down plain adding
    // in double precision: 1e16 + 1 rounds back to 1e16, and taking 1e16 away leaves 0, where the
    // exact sum is 1.
    struct Case {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        Variant dim;
        double expected;
    } cases[] = {
        {"row, default", Row({1, 2, 3}), kMissing, 6},
        {"row along", Row({1, 2, 3}), 2, 6},
        {"column, default", Mat({{1}, {2}, {3}}), kMissing, 6},
        {"column along", Mat({{1}, {2}, {3}}), 1, 6},
        {"1 x 1, default", Row({5}), kMissing, 5},
        {"1 x 1, 1", Row({5}), 1, 5},
        {"1 x 1, 2", Row({5}), 2, 5},
        {"from the first index", Row({1e16, 1, -1e16}), kMissing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Variant sum = c.x->Sum(c.dim);
        ASSERT_TRUE(sum.IsNumber());
        EXPECT_EQ(sum.ToDouble(), c.expected);
    }
}

TEST(clsMatrixSums, SumOfAMatrixAndAcrossAVector) {
    auto m = Mat({{1, 2}, {3, 4}});
    // Without a dimension a general matrix is summed down its columns: 1 + 3 = 4 and 2 + 4 = 6.
    ExpectMatrix(As<clsMatrix>(m->Sum()), {{4, 6}});
    ExpectMatrix(As<clsMatrix>(m->Sum(2, "rows")), {{3}, {7}}, "rows");
    // For a general matrix the dimension 5 works like 2 and gives the row sums.
    ExpectMatrix(As<clsMatrix>(m->Sum(5)), {{3}, {7}});

    auto row = Row({1, 2, 3});
    // Across a row each sum has a single term, so the cells stay as they are. The result must
    // still be a separate object, or the name "s" would land on the receiver.
    auto copy = As<clsMatrix>(row->Sum(1, "s"));
    ExpectMatrix(copy, {{1, 2, 3}}, "s");
    EXPECT_NE(copy, row);  // a copy, not the receiver
    EXPECT_EQ(row->Name, "");

    auto column = Mat({{1}, {2}, {3}});
    ExpectMatrix(As<clsMatrix>(column->Sum(2)), {{1}, {2}, {3}});

    // A vector is stricter than a general matrix: a dimension other than 1 and 2 gives an empty
    // Variant.
    EXPECT_TRUE(Row({5})->Sum(3).IsEmpty());
    EXPECT_TRUE(row->Sum(0).IsEmpty());
    EXPECT_TRUE(column->Sum(7).IsEmpty());
}

TEST(clsMatrixSums, MissingDimensionIsWrittenBack) {
    // The expected default is the direction along a vector: 2 for a row, 1 for a column. A 1 x 1
    // matrix counts as a row and gets 2, a general matrix gets 1.
    struct Case {
        std::shared_ptr<clsMatrix> x;
        double expected;
    } cases[] = {{Row({1, 2}), 2}, {Row({7}), 2}, {Mat({{1}, {2}}), 1}, {Mat({{1, 2}, {3, 4}}), 1}};
    for (const auto& c : cases) {
        for (int member = 0; member < 3; ++member) {
            // A new missing argument is needed for each member, because the call before has put a
            // number into the old one.
            Variant dim = Variant::MissingArg();
            if (member == 0) c.x->Sum(dim);
            if (member == 1) c.x->Reverse(dim);
            if (member == 2) c.x->Cumsum(dim);
            ASSERT_FALSE(dim.IsMissing());
            EXPECT_EQ(dim.ToDouble(), c.expected);
        }
    }
}

TEST(clsMatrixSums, ReverseAlongEachDimension) {
    ExpectMatrix(Row({1, 2, 3})->Reverse(), {{3, 2, 1}});
    ExpectMatrix(Row({1, 2, 3})->Reverse(2, "r"), {{3, 2, 1}}, "r");
    ExpectMatrix(Mat({{1}, {2}, {3}})->Reverse(), {{3}, {2}, {1}});
    // The default dimension 1 reverses the order of the rows. Dimension 2 reverses the cells
    // within each row, and so does 9.
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Reverse(), {{3, 4}, {1, 2}});
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Reverse(2), {{2, 1}, {4, 3}});
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Reverse(9), {{2, 1}, {4, 3}});
    ExpectMatrix(Row({4})->Reverse(), {{4}});
    // On a vector a dimension that is neither 1 nor 2 gives a null pointer.
    EXPECT_EQ(Row({1, 2, 3})->Reverse(7), nullptr);
    EXPECT_EQ(Mat({{1}, {2}})->Reverse(0), nullptr);
}

TEST(clsMatrixSums, CumsumAlongEachDimension) {
    ExpectMatrix(Row({1, 2, 3})->Cumsum(), {{1, 3, 6}});
    ExpectMatrix(Mat({{1}, {2}, {3}})->Cumsum(), {{1}, {3}, {6}});
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Cumsum(), {{1, 2}, {4, 6}});
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Cumsum(2, "c"), {{1, 3}, {3, 7}}, "c");
    // -4 is treated as 2, so the sums run along the rows: 1, 1 + 2 = 3 and 3, 3 + 4 = 7.
    ExpectMatrix(Mat({{1, 2}, {3, 4}})->Cumsum(-4), {{1, 3}, {3, 7}});
    EXPECT_EQ(Row({1, 2, 3})->Cumsum(3), nullptr);
}

TEST(clsMatrixSums, AcrossAVectorTheReceiverItselfIsRenamed) {
    // In these cases each line has just one cell, so reversing or adding up changes nothing and
    // the receiver is returned. A caller that asks for a name thereby renames its own matrix,
    // unlike with Sum, which copies.
    struct Case {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        int dim;
    } cases[] = {
        {"row", Row({1, 2, 3}), 1},
        {"1 x 1", Row({4}), 1},
        {"column", Mat({{1}, {2}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rows before = RowsOf(*c.x);
        c.x->Name = "old";
        EXPECT_EQ(c.x->Reverse(c.dim, "s"), c.x);
        EXPECT_EQ(c.x->Name, "s");
        EXPECT_EQ(c.x->Cumsum(c.dim), c.x);
        EXPECT_EQ(c.x->Name, "");  // a missing name empties it
        EXPECT_EQ(RowsOf(*c.x), before);
    }
}

TEST(clsMatrixSums, NewResultsLeaveTheReceiverAsItWas) {
    auto m = Mat({{1, 2}, {3, 4}});
    m->Name = "m";
    // Neither call passes a name; m must nevertheless keep its own, because both results are new
    // objects.
    auto r = m->Reverse();
    auto c = m->Cumsum(2);
    EXPECT_NE(r, m);
    EXPECT_NE(c, m);
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2}, {3, 4}}));
    EXPECT_EQ(m->Name, "m");
}

TEST(clsMatrixSums, AMatrixWithoutCellsGivesNothing) {
    auto none = std::make_shared<clsMatrix>();
    // The recorder proves that the empty results come silently, without a message.
    RecordingMsgBox box;
    EXPECT_TRUE(none->Sum().IsEmpty());
    EXPECT_EQ(none->Reverse(), nullptr);
    EXPECT_EQ(none->Cumsum(), nullptr);
    EXPECT_EQ(box.Count(), 0u);
}

}  // namespace
