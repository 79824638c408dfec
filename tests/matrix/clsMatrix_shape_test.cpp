// Shape operations of the real matrix: the identity pattern, the exchange of two lines (with the
// sign change of a line moved an odd distance), rectangular parts with their written-back ranges,
// reshaping (and the receiver itself for one row), and the selection by an index vector, also on
// a one-row receiver and with index values outside the matrix.
#include <gtest/gtest.h>

#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

const std::string kIndexExceeds = "Index exceeds matrix dimensions.";
// Builds the text of an error box: a title line, a rule of 27 dashes and the detail, joined by
// carriage return and line feed. The tests compare it character by character.
std::string Box(const std::string& op, const std::string& detail) {
    return "Error using " + op + "\r\n" + std::string(27, '-') + "\r\n" + detail;
}
const std::string kEyeBox = Box("Eye", "Unknown command option. Imposible argument must be size()");
const std::string kRowsBox = Box("Rearrange", "Number of rows must be <=Size1 .");
const std::string kColumnsBox = Box("Rearrange", "Number of Columns must be <=Size2 .");

// The null check comes first because the lines after it dereference the matrix. The cells are
// compared exactly, which suits these tests since the operations move, negate or copy whole
// numbers.
void ExpectMatrix(const std::shared_ptr<clsMatrix>& m, const Rows& rows) {
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TypeOfMatrix, "r");
    EXPECT_EQ(m->Name, "");
    EXPECT_EQ(RowsOf(*m), rows);
    // The storage rule: one row is kept in one dimension.
    EXPECT_EQ(m->GetRealAll().Rank(), m->size1 == 1 ? 1 : 2);
}

// A matrix from rows held in a table.
std::shared_ptr<clsMatrix> FromRows(const Rows& rows) {
    // Needs at least one row, since the width is read from the first. Cells are stored column by
    // column, so cell (i, j) goes to i + j * m: in a 2 x 3 table, (1, 2) lands at 1 + 2 * 2 = 5.
    // With one row this is just j, so the same formula fills the one-dimensional array.
    const auto m = static_cast<int32_t>(rows.size()), n = static_cast<int32_t>(rows[0].size());
    Array<double> a = m == 1 ? Array<double>::Vector(1, n) : Array<double>::Matrix(1, m, 1, n);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) a.Cells()[size_t(i + j * m)] = rows[size_t(i)][size_t(j)];
    return MakeMatrix(a);
}

// The marker is an ordinary real 1 x 1 matrix holding -1, so it passes a null test.
void ExpectFailureMarker(const std::shared_ptr<clsMatrix>& m) {
    ExpectMatrix(m, {{-1}});
}

TEST(clsMatrixShape, EyeGivesIdentityPatterns) {
    // The receiver has never been filled; the pattern depends on the arguments alone.
    const clsMatrix any;
    // A row of two numbers, real or integer, gives both sizes at once. A single number gives a
    // square, and fractions are rounded, halves to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    struct Case {
        Variant N, m;
        Rows expected;
    } cases[] = {
        {3, Variant::MissingArg(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {2, 4, {{1, 0, 0, 0}, {0, 1, 0, 0}}},
        {2.5, Variant::MissingArg(), {{1, 0}, {0, 1}}},  // rounded half to even
        {3.5, 1, {{1}, {0}, {0}, {0}}},
        {Row({3, 2}), Variant::MissingArg(), {{1, 0}, {0, 1}, {0, 0}}},
        {LongRow({1, 3}), Variant::MissingArg(), {{1, 0, 0}}},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        ExpectMatrix(any.clsEye(c.N, c.m), c.expected);
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(clsMatrixShape, EyeRefusesOtherShapesWithItsBox) {
    const clsMatrix any;
    struct Case {
        Variant N, m;
    } cases[] = {
        {Row({3, 2, 1}), Variant::MissingArg()},  // not a size vector
        {Row({3, 2}), 2},                         // an object with a second size
        {0, Variant::MissingArg()},               // no matrix without rows
        {2, -1},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        // The same refused call runs twice, because the answer to the box picks the result: OK
        // gives the marker, Cancel gives null.
        box.Answer(vb::vbOK);
        ExpectFailureMarker(any.clsEye(c.N, c.m));
        box.Answer(vb::vbCancel);
        EXPECT_EQ(any.clsEye(c.N, c.m), nullptr);
        ASSERT_EQ(box.Count(), 2u);
        EXPECT_EQ(box.Prompts()[0], kEyeBox);
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
    }
}

TEST(clsMatrixShape, RearrangeNegatesALineMovedAnOddDistance) {
    // Only line N changes its sign, and only for an odd distance. Exchanging columns 3 and 2 of
    // {1, 2, 3} moves the 3 to place 2 as -3, while the 2 arrives at place 3 unchanged. Rows 1 and
    // 3 are two apart, so neither is negated.
    struct Case {
        const char* what;
        Rows x;
        int32_t N, m;
        int16_t index;
        Rows expected;
    } cases[] = {
        {"rows 1 and 2", {{1, 2}, {3, 4}}, 1, 2, 1, {{3, 4}, {-1, -2}}},
        {"rows of a column, distance 2", {{1}, {2}, {3}}, 1, 3, 1, {{3}, {2}, {1}}},
        {"columns 1 and 2", {{1, 2}, {3, 4}}, 1, 2, 2, {{2, -1}, {4, -3}}},
        {"columns 3 and 2 of a row", {{1, 2, 3}}, 3, 2, 2, {{1, -3, 2}}},
        {"a line with itself", {{1, 2}, {3, 4}}, 2, 2, 1, {{1, 2}, {3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = FromRows(c.x);
        RecordingMsgBox box;
        ExpectMatrix(x->Rearrange(c.N, c.m, c.index), c.expected);
        // The exchange has to work on a copy; the caller's matrix keeps its order and signs.
        EXPECT_EQ(RowsOf(*x), c.x) << "the receiver changed";
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(clsMatrixShape, RearrangeWritesTheDimensionBackAndChecksTheSizes) {
    auto x = Mat({{1, 2}, {3, 4}});
    // The dimension is passed as a variable because the method writes the value it used back into
    // it, here 1 for rows.
    int16_t index = 7;  // anything but 2 means rows
    ExpectMatrix(x->Rearrange(1, 2, index), {{3, 4}, {-1, -2}});
    EXPECT_EQ(index, 1);

    RecordingMsgBox box;
    box.Answer(vb::vbOK);
    // Without a third argument the lines are rows, and row 3 of two is refused; the call below
    // asks for columns and gets the message about columns.
    ExpectFailureMarker(x->Rearrange(1, 3));
    box.Answer(vb::vbCancel);
    EXPECT_EQ(x->Rearrange(3, 1, 2), nullptr);
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kRowsBox, kColumnsBox}));
    EXPECT_EQ(RowsOf(*x), (Rows{{1, 2}, {3, 4}}));
}

TEST(clsMatrixShape, OutMatrixCutsARangeAndWritesTheVectorRangeBack) {
    auto row = Row({1, 2, 3, 4, 5, 6});
    // Zero stands for a bound that was not given. For a vector the first two arguments are then
    // its first and last cell, and the method writes the full range back: the row ends at (1, 4),
    // the column at (4, 1).
    int32_t buttom = 0, right = 0;
    ExpectMatrix(row->OutMatrix(2, 4, buttom, right), {{2, 3, 4}});
    EXPECT_EQ(buttom, 1);
    EXPECT_EQ(right, 4);

    auto column = Mat({{1}, {2}, {3}, {4}, {5}, {6}});
    buttom = right = 0;
    ExpectMatrix(column->OutMatrix(2, 4, buttom, right), {{2}, {3}, {4}});
    EXPECT_EQ(buttom, 4);
    EXPECT_EQ(right, 1);
    ExpectMatrix(column->OutMatrix(5, 5), {{5}});

    auto square = Mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // With four arguments the order is top, left, bottom, right, so this is row 2, columns 1 to 3.
    ExpectMatrix(square->OutMatrix(2, 1, 2, 3), {{4, 5, 6}});
    ExpectMatrix(square->OutMatrix(2, 2, 3, 3), {{5, 6}, {8, 9}});
    ExpectMatrix(row->OutMatrix(9, 2, 9, 3), {{2, 3}});  // the rows play no part for one row
}

TEST(clsMatrixShape, OutMatrixMessages) {
    auto row = Row({1, 2, 3});
    auto column = Mat({{1}, {2}, {3}});
    auto square = Mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The wording depends on the shape: a row is checked by left and right, a column by top and
    // bottom, a matrix by both. A matrix also needs all four bounds, since two cannot describe a
    // rectangle in it.
    struct Case {
        std::shared_ptr<clsMatrix> x;
        int32_t top, left, buttom, right;
        std::string message;
    } cases[] = {
        {square, 2, 4, 0, 0, "Missing two parametrs"},
        {row, 2, 4, 0, 0, "Index exceeds matrix dimensions  Or  Left > Right."},
        {row, 3, 2, 0, 0, "Index exceeds matrix dimensions  Or  Left > Right."},
        {column, 0, 2, 0, 0, "Index exceeds matrix dimensions Or Top > Buttom  ."},
        {square, 1, 1, 4, 3, "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right."},
        {square, 1, 3, 3, 2, "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right."},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        // These refusals give null directly, without the choice between marker and null that
        // Rearrange offers.
        EXPECT_EQ(c.x->OutMatrix(c.top, c.left, c.buttom, c.right), nullptr);
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{c.message});
    }
}

TEST(clsMatrixShape, NewSizeOfMatrixReshapesInColumnMajorOrder) {
    // Read down its columns this matrix is 1 to 6, so a reshaped result shows the order directly:
    // 3 x 2 takes 1, 2, 3 as its first column.
    auto x = Mat({{1, 3, 5}, {2, 4, 6}});
    ExpectMatrix(x->NewSizeOfMatrix(3, 2), {{1, 4}, {2, 5}, {3, 6}});
    ExpectMatrix(x->NewSizeOfMatrix(1, 6), {{1, 2, 3, 4, 5, 6}});
    ExpectMatrix(x->NewSizeOfMatrix(6, 1), {{1}, {2}, {3}, {4}, {5}, {6}});

    RecordingMsgBox box;
    // 2 * 2 is not 6, so the message appears, but the result is an unchanged copy rather than null
    // or the marker.
    auto copy = x->NewSizeOfMatrix(2, 2);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Parameters Must be as NewSize1*NewSize2=size1*size2"});
    ExpectMatrix(copy, {{1, 3, 5}, {2, 4, 6}});
    EXPECT_NE(copy, x);

    auto row = Row({1, 2, 3, 4});
    // Asking one row for the size it already has gives the same object, so writing into the result
    // would change the source.
    EXPECT_EQ(row->NewSizeOfMatrix(1, 4), row);  // the receiver itself
    ExpectMatrix(row->NewSizeOfMatrix(2, 2), {{1, 3}, {2, 4}});
}

TEST(clsMatrixShape, OutMatrixByVectorPicksRowsOrColumns) {
    auto m32 = Mat({{1, 2}, {3, 4}, {5, 6}});
    // Without a dimension the vector picks rows, in the order given and with repeats allowed.
    ExpectMatrix(m32->OutMatrixByVector(*LongRow({3, 1})), {{5, 6}, {1, 2}});

    auto m23 = Mat({{1, 2, 3}, {4, 5, 6}});
    // Here 1 as the last argument selects columns, whereas Rearrange takes 2 for columns; the two
    // conventions must not be mixed up.
    ExpectMatrix(m23->OutMatrixByVector(*LongRow({3, 1}), 0, 0, 1), {{3, 1}, {6, 4}});
    // The index vector is read in column-major order whatever its shape.
    ExpectMatrix(m32->OutMatrixByVector(*LongMat({{2}, {2}})), {{3, 4}, {3, 4}});

    // A range of the other dimension; the defaults are written back.
    int32_t first = 0, last = 0;
    ExpectMatrix(m23->OutMatrixByVector(*LongRow({2}), first, last), {{4, 5, 6}});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    first = 2, last = 3;
    ExpectMatrix(m23->OutMatrixByVector(*LongRow({1, 2}), first, last), {{2, 3}, {5, 6}});
    // A bound of -1 is replaced by the full extent just as 0 is. Column 3 is picked, so the range
    // runs over the rows and last becomes 2, which leaves the cell in row 2, column 3.
    first = 2, last = -1;
    ExpectMatrix(m23->OutMatrixByVector(*LongRow({3}), first, last, 1), {{6}});
    EXPECT_EQ(last, 2);
}

TEST(clsMatrixShape, OutMatrixByVectorOnOneRowReadsTheOneRowStore) {
    auto row = Row({10, 20, 30, 40});
    // The one row is stored in one dimension, so a column is picked by its index alone, and an
    // index may repeat.
    ExpectMatrix(row->OutMatrixByVector(*LongRow({4, 2, 2}), 0, 0, 1), {{40, 20, 20}});
    ExpectMatrix(row->OutMatrixByVector(*LongRow({1})), {{10, 20, 30, 40}});
    int32_t first = 2, last = 3;
    // The only valid row index is 1; given twice, it yields two rows, both cut to columns 2 to 3.
    ExpectMatrix(row->OutMatrixByVector(*LongRow({1, 1}), first, last), {{20, 30}, {20, 30}});
}

TEST(clsMatrixShape, OutMatrixByVectorChecksTypeRangesAndIndexValues) {
    auto m23 = Mat({{1, 2, 3}, {4, 5, 6}});
    auto row = Row({10, 20, 30});
    // A clsLong that was never filled is refused with the message about integer subscripts, ahead
    // of any range message.
    const auto uninitialised = std::make_shared<clsLong>();
    struct Case {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        std::shared_ptr<clsLong> b;
        int32_t first, last;
        Variant dim;
        std::string message;
    } cases[] = {
        {"not an integer matrix", m23, uninitialised, 0, 0, Variant::MissingArg(),
         "Subscript indices must be integer values."},
        {"first beyond the columns", m23, LongRow({1}), 4, 0, Variant::MissingArg(), kIndexExceeds},
        {"last beyond the rows", m23, LongRow({1}), 1, 3, 1, kIndexExceeds},
        {"a row index beyond the rows", m23, LongRow({1, 3}), 0, 0, Variant::MissingArg(), kIndexExceeds},
        {"a column index of 0", m23, LongRow({0}), 0, 0, 1, kIndexExceeds},
        {"a row index 2 of one row", row, LongRow({2}), 0, 0, Variant::MissingArg(), kIndexExceeds},
        {"a column index beyond one row", row, LongRow({4}), 0, 0, 1, kIndexExceeds},
        {"an empty range", m23, LongRow({1}), 3, 2, Variant::MissingArg(), kIndexExceeds},
        {"a receiver without cells", std::make_shared<clsMatrix>(), LongRow({1}), 0, 0, Variant::MissingArg(),
         kIndexExceeds},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        // The bounds are copied into local variables because the method takes them as values it
        // may write back.
        int32_t first = c.first, last = c.last;
        EXPECT_EQ(c.x->OutMatrixByVector(*c.b, first, last, c.dim), nullptr);
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{c.message});
    }
}

}  // namespace
