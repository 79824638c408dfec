// The real matrix: the storage rule, filling from arrays with any lower bounds, cell access with
// its message, shape changes in place, copies and conversions, and the error styles.
#include <gtest/gtest.h>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

// Fills real matrices through SetRealAll or Initial_matrix and reads them back in two ways: RowsOf
// goes through Real cell by cell, while the Rank of GetRealAll shows the form of the store. A
// single row is held in one dimension and several rows in two, counted from 1 whatever bounds the
// source array had. Tests that expect message boxes, or their absence, create a RecordingMsgBox
// before the calls and then examine its list. The last two tests turn to matrix::ErrorBox and
// matrix::OnceWarning with the same recorder.
std::shared_ptr<clsMatrix> NewMatrix() { return std::make_shared<clsMatrix>(); }

// The cells of a matrix row by row, as they read on the page.
std::vector<double> RowsOf(const clsMatrix& m) {
    // An unfilled matrix has both sizes 0, so the loops do not run and the list stays empty. The
    // flat list does not show the shape: {1, 2, 3, 4} can be 1 x 4 or 2 x 2, so the shape needs
    // checks of its own.
    std::vector<double> v;
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) v.push_back(m.Real(i, j));
    return v;
}

}  // namespace

TEST(clsMatrixStorage, NewMatrixIsUninitialised) {
    auto m = NewMatrix();
    EXPECT_EQ(m->size1, 0);
    EXPECT_EQ(m->size2, 0);
    EXPECT_EQ(m->TypeOfMatrix, "");
    EXPECT_EQ(m->Name, "");
}

TEST(clsMatrixStorage, InitialMatrixFollowsTheStorageRule) {
    // The rank follows the number of rows alone: 1 x 3 is stored with rank 1 and 3 x 1 with rank
    // 2, though both have three cells. 1 x 1 counts as a row.
    struct Case {
        int32_t m, n;
        int rank;
    } cases[] = {{1, 1, 1}, {1, 3, 1}, {3, 1, 2}, {2, 3, 2}};
    for (const auto& c : cases) {
        auto m = NewMatrix();
        m->Initial_matrix(c.m, c.n, "x");
        EXPECT_EQ(m->TypeOfMatrix, "r");
        EXPECT_EQ(m->Name, "x");
        EXPECT_EQ(m->size1, c.m);
        EXPECT_EQ(m->size2, c.n);
        Array<double> all = m->GetRealAll();
        EXPECT_EQ(all.Rank(), c.rank) << c.m << "x" << c.n;
        EXPECT_EQ(all.LBound(1), 1);
        // Together with the lower bound 1 this rules out a spare cell at index 0: a 2 x 3 matrix
        // has exactly 6 cells.
        EXPECT_EQ(all.size(), size_t(c.m * c.n));
        for (double v : all.Cells()) EXPECT_EQ(v, 0);
    }
}

TEST(clsMatrixStorage, SetRealAllRebasesAnyLowerBounds) {
    {  // one dimension 0..4 keeps its order
        auto m = NewMatrix()->SetRealAll(Array<double>::Vector(0, {1, 2, 3, 4, 5}), "v");
        EXPECT_EQ(m->size1, 1);
        EXPECT_EQ(m->size2, 5);
        EXPECT_EQ(m->Name, "v");
        EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3, 4, 5}));
    }
    {  // a two-dimensional array of one row (3..3, 0..3) is stored in one dimension
        Array<double> a = Array<double>::Matrix(3, 3, 0, 3);
        // Row 3 becomes row 1, and columns 0 to 3 become 1 to 4, so the 10 at index 0 is read as
        // cell (1, 1).
        for (int32_t j = 0; j <= 3; ++j) a(3, j) = 10 + j;
        auto m = NewMatrix()->SetRealAll(a);
        EXPECT_EQ(m->size1, 1);
        EXPECT_EQ(m->size2, 4);
        EXPECT_EQ(m->GetRealAll().Rank(), 1);
        EXPECT_EQ(RowsOf(*m), (std::vector<double>{10, 11, 12, 13}));
    }
    {  // (1..1, 1..4) too
        auto m = NewMatrix()->SetRealAll(Array<double>::Rows({{1, 2, 3, 4}}));
        EXPECT_EQ(m->GetRealAll().Rank(), 1);
    }
    {  // (0..1, 5..7): cell (1, 1) is element (0, 5)
        Array<double> a = Array<double>::Matrix(0, 1, 5, 7);
        a(0, 5) = 42;
        // Each index is shifted by its own lower bound: row 1 - 0 + 1 = 2, column 7 - 5 + 1 = 3.
        a(1, 7) = 7;
        auto m = NewMatrix()->SetRealAll(a);
        EXPECT_EQ(m->size1, 2);
        EXPECT_EQ(m->size2, 3);
        EXPECT_EQ(m->Real(1, 1), 42);
        EXPECT_EQ(m->Real(2, 3), 7);
    }
}

TEST(clsMatrixStorage, SetRealAllFromIntegers) {
    auto m = NewMatrix();
    m->SetRealAll_L(Array<int32_t>::Vector(1, {7, -2, 5}));
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{7, -2, 5}));
    // One row again, this time with row index 2 and in two dimensions. It goes into the same
    // object, so the second fill must replace the earlier cells and set the name.
    Array<int32_t> row = Array<int32_t>::Matrix(2, 2, 1, 3);
    row(2, 1) = 1, row(2, 2) = 2, row(2, 3) = 3;
    m->SetRealAll_L(row, "n");
    EXPECT_EQ(m->size1, 1);
    EXPECT_EQ(m->Name, "n");
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3}));
}

TEST(clsMatrixStorage, IndexMessageThenAccessOnlyWithinTheStore) {
    RecordingMsgBox box;
    auto row = NewMatrix()->SetRealAll(Array<double>::Vector(1, {1, 2, 3}));
    EXPECT_EQ(row->Real(2, 2), 2);  // a one-row store is found by the column alone
    EXPECT_EQ(row->Real(2, 1), 1);
    // Row 2 does not exist in a one-row matrix, so both reads show the message, yet they still
    // return a cell.
    ASSERT_EQ(box.Prompts(), (std::vector<std::string>{"Index exceeds matrix dimensions.",
                                                       "Index exceeds matrix dimensions."}));
    // Writing follows the same rule as reading: row 5 is ignored and column 3 is written, as the
    // next read shows.
    row->Real(5, 3, 9.0);
    EXPECT_EQ(row->Real(1, 3), 9);

    box.Clear();
    auto square = NewMatrix()->SetRealAll(Array<double>::Rows({{1, 2}, {3, 4}}));
    EXPECT_EQ(square->Real(3, 1), 0);  // outside the store: no cell is read
    square->Real(1, 3, 5.0);           // nor written
    // One message for the refused read and one for the refused write.
    EXPECT_EQ(box.Count(), 2u);
    EXPECT_EQ(RowsOf(*square), (std::vector<double>{1, 2, 3, 4}));
}

TEST(clsMatrixStorage, GetArrRoundsIndicesHalfToEven) {
    RecordingMsgBox box;
    auto m = NewMatrix()->SetRealAll(Array<double>::Vector(1, {10, 20, 30}));
    // 2.5 goes to the even neighbour 2 and gives 20; rounding halves upwards would give 30. The
    // next line shows that a text holding a number serves as an index too.
    EXPECT_EQ(m->GetArr(Variant(1.0), Variant(2.5)).ToDouble(), 20);
    EXPECT_EQ(m->GetArr(Variant(int32_t{1}), Variant("3")).ToDouble(), 30);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixStorage, RedimPreserveKeepsCellsAndPadsWithZeros) {
    auto m = NewMatrix()->SetRealAll(Array<double>::Vector(1, {1, 2, 3}), "keep");
    m->RedimPreserve(5);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3, 0, 0}));
    // Shrinking cuts cells off at the end, here the padding and the 3, and the name survives both
    // changes.
    m->RedimPreserve(2);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2}));
    EXPECT_EQ(m->Name, "keep");

    auto two = NewMatrix()->SetRealAll(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}));
    // The argument is the new number of columns. Both rows stay, so the first column {1, 4} is
    // left, not the first cell alone.
    two->RedimPreserve(1);
    EXPECT_EQ(two->size2, 1);
    EXPECT_EQ(RowsOf(*two), (std::vector<double>{1, 4}));

    auto fresh = NewMatrix();
    // An unfilled matrix has nothing to preserve: it becomes a single row of zeros and gets its
    // type mark.
    fresh->RedimPreserve(3);
    EXPECT_EQ(fresh->TypeOfMatrix, "r");
    EXPECT_EQ(RowsOf(*fresh), (std::vector<double>{0, 0, 0}));
}

TEST(clsMatrixStorage, CatRefreshAppendsColumnsAndClearsTheCallersReference) {
    auto a = NewMatrix()->SetRealAll(Array<double>::Rows({{1, 2}, {3, 4}}));
    auto b = NewMatrix()->SetRealAll(Array<double>::Rows({{5, 6, 7}, {8, 9, 10}}));
    // The columns of b go to the right of those of a, row by row: 1, 2 is followed by 5, 6, 7,
    // which makes 2 + 3 = 5 columns. The pointer is taken by reference and reset, so b cannot be
    // used after the call.
    a->CatRefresh(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a->size2, 5);
    EXPECT_EQ(RowsOf(*a), (std::vector<double>{1, 2, 5, 6, 7, 3, 4, 8, 9, 10}));

    auto fresh = NewMatrix();
    auto c = NewMatrix()->SetRealAll(Array<double>::Rows({{5, 6}, {8, 9}}));
    fresh->CatRefresh(c);
    EXPECT_EQ(RowsOf(*fresh), (std::vector<double>{5, 6}));  // the first row of b only
}

TEST(clsMatrixStorage, FillObjectCountsFromOne) {
    auto m = NewMatrix();
    // The name is set beforehand to show that FillObject replaces cells and type but leaves the
    // name alone.
    m->Name = "n";
    m->FillObject(4);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(m->Name, "n");
    EXPECT_EQ(m->TypeOfMatrix, "r");
}

TEST(clsMatrixStorage, TransposeShapes) {
    // The sizes and the rank are those of the result. The second and third cases change the form
    // of the store: a 3 x 1 column of rank 2 becomes a row of rank 1, and a row becomes a column
    // of rank 2.
    struct Case {
        Array<double> cells;
        int32_t rows, cols;
        int rank;
    } cases[] = {
        {Array<double>::Vector(1, {7}), 1, 1, 1},
        {Array<double>::Rows({{1}, {2}, {3}}), 1, 3, 1},
        {Array<double>::Vector(1, {1, 2, 3}), 3, 1, 2},
        {Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}), 3, 2, 2},
    };
    for (const auto& c : cases) {
        auto m = NewMatrix()->SetRealAll(c.cells, "named");
        auto t = m->Transpose();
        // Even a 1 x 1 matrix gives a new object, and the name "named" is not carried over to it.
        EXPECT_NE(t, m);
        EXPECT_EQ(t->size1, c.rows);
        EXPECT_EQ(t->size2, c.cols);
        EXPECT_EQ(t->GetRealAll().Rank(), c.rank);
        EXPECT_EQ(t->Name, "");
        for (int32_t i = 1; i <= m->size1; ++i)
            for (int32_t j = 1; j <= m->size2; ++j) EXPECT_EQ(t->Real(j, i), m->Real(i, j));
    }
}

TEST(clsMatrixStorage, ConjIsTheReceiverAndCopyObjectIsNot) {
    auto m = NewMatrix()->SetRealAll(Array<double>::Vector(1, {1, 2}), "orig");
    // Conj hands out the same object, so the 9 written through the result appears in m.
    auto same = m->Conj();
    same->Real(1, 1, 9.0);
    EXPECT_EQ(m->Real(1, 1), 9);

    // A copy has cells of its own: the 5 written to it leaves m(1, 2) at 2. Its name comes from
    // the argument and is empty without one, not "orig".
    auto copy = m->CopyObject("c");
    copy->Real(1, 2, 5.0);
    EXPECT_EQ(m->Real(1, 2), 2);
    EXPECT_EQ(copy->Name, "c");
    EXPECT_EQ(m->CopyObject()->Name, "");
}

TEST(clsMatrixStorage, ConversionsFromIntegerAndComplexKinds) {
    auto l = std::make_shared<clsLong>();
    l->SetRealAll(Array<int32_t>::Rows({{1, 2}, {3, 4}}));
    auto m = NewMatrix();
    // The conversions fill the receiver, so one m serves for all three. Each call replaces the
    // previous contents: 2 x 2 from the integers, then 1 x 2 from the real part and 1 x 2 from the
    // imaginary part.
    m->CopyObjectLongToDouble(*l, "d");
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(m->Name, "d");

    auto c = std::make_shared<clsComplexMatrix>();
    c->SetComplexAll(Array<double>::Vector(1, {1, 2}), Array<double>::Vector(1, {-1, -2}));
    m->CopyObjectComplexRealToDouble(*c);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2}));
    m->CopyObjectComplexImageToDouble(*c);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{-1, -2}));
}

TEST(ErrorStyles, ErrorBoxTextAndOutcomes) {
    RecordingMsgBox box;
    // The answers are used in order: OK for the first box, Cancel for the second. OK yields a
    // marker matrix with -1 in cell (1, 1), Cancel yields a null pointer, so a caller has two
    // outcomes to tell apart.
    box.Answer(vb::vbOK);
    box.Answer(vb::vbCancel);
    auto ok = matrix::ErrorBox("Eye", "detail");
    // The third argument sets the length of the dashed line, 22 here; without it the line is
    // longer.
    auto cancel = matrix::ErrorBox("Rearrange", "detail", 22);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(matrix::IsFailureMarker(ok.get()));
    EXPECT_EQ(ok->Real(1, 1), -1);
    EXPECT_EQ(ok->TypeOfMatrix, "r");
    EXPECT_EQ(cancel, nullptr);
    ASSERT_EQ(box.Count(), 2u);
    EXPECT_EQ(box.Shown()[0].Prompt, "Error using Eye\r\n---------------------------\r\ndetail");
    EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
    EXPECT_EQ(box.Shown()[1].Prompt, "Error using Rearrange\r\n----------------------\r\ndetail");
}

TEST(ErrorStyles, NumericWarningShowsOncePerCall) {
    RecordingMsgBox box;
    // The object itself remembers that its text was shown, so three calls leave a single prompt.
    matrix::OnceWarning divide("Divide by zero.");
    for (int k = 0; k < 3; ++k) divide();
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{"Divide by zero."}));
    EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKOnly);
}
