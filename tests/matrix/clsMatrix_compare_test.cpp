// Comparison and scalar product of the real matrix: Gt against numbers and against every numeric
// kind (complex ones by their real parts), the size message with its [-1] result, the operands it
// refuses, and ScallProd over two stretches of a row.
#include <gtest/gtest.h>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {

// The cells of an integer matrix row by row.
std::vector<int32_t> RowsOfLong(const clsLong& l) {
    // The array is fetched once and kept in a named local, so the loop reads from one copy rather
    // than asking the matrix again for every cell.
    const Array<int32_t> a = l.GetRealAll();
    std::vector<int32_t> v;
    // A one-row result can come back as a one-dimensional array, which takes the column index
    // alone, so the rank and not size1 picks the form of access.
    for (int32_t i = 1; i <= l.size1; ++i)
        for (int32_t j = 1; j <= l.size2; ++j) v.push_back(a.Rank() == 1 ? a(j) : a(i, j));
    return v;
}

std::shared_ptr<clsLong> LongRow(std::initializer_list<int32_t> v) {
    // The lower bound of 1 matches the 1-based cells. SetRealAll hands the object back, so the
    // returned pointer is what keeps the new matrix alive.
    return std::make_shared<clsLong>()->SetRealAll(Array<int32_t>::Vector(1, v));
}

std::shared_ptr<clsComplexMatrix> ComplexRow(std::initializer_list<double> re,
                                             std::initializer_list<double> im) {
    auto c = std::make_shared<clsComplexMatrix>();
    // Real and imaginary parts go in as two separate arrays, so callers pass lists of the same
    // length.
    c->SetComplexAll(Array<double>::Vector(1, re), Array<double>::Vector(1, im));
    return c;
}

}  // namespace

TEST(clsMatrixCompare, GreaterThanAnOperandOfAnyNumericKind) {
    RecordingMsgBox box;
    // The real parts are 2, 2, 2 and 0. The last cell, 5i, tells the real part from the modulus: 4
    // > 0 gives 1, while 4 > 5 would give 0.
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->Initial_matrix(2, 2);
    mc->Real(1, 1, *MakeComplex(2, 1));
    mc->Real(1, 2, *MakeComplex(2, -1));
    mc->Real(2, 1, *MakeComplex(2, 0));
    mc->Real(2, 2, *MakeComplex(0, 5));
    // The expected cells are listed row by row, as RowsOfLong returns them. The comparison is
    // strict, so equal cells give 0: {1, 5; 3, 3} against {2, 4; 3, 1} gives 0, 1, 0, 1.
    struct Case {
        std::shared_ptr<clsMatrix> x;
        Variant a;
        int32_t rows, cols;
        std::vector<int32_t> want;
    } cases[] = {
        {Row({1, 2, 3}), Variant(2.0), 1, 3, {0, 0, 1}},
        {Row({1, 2, 3}), Variant(int32_t{1}), 1, 3, {0, 1, 1}},
        {Row({-1, 0, 1}), Variant(), 1, 3, {0, 0, 1}},  // the empty value counts as 0
        {Mat({{1, 5}, {3, 3}}), Variant(Mat({{2, 4}, {3, 1}})), 2, 2, {0, 1, 0, 1}},
        {Row({1.5, 2}), Variant(LongRow({1, 2})), 1, 2, {1, 0}},
        {Row({1, 2}), Variant(ComplexRow({0, 3}, {5, -1})), 1, 2, {1, 0}},
        {Row({1, 2}), Variant(MakeComplex(1.5, 9)), 1, 2, {0, 1}},
        {Mat({{1, 2}, {3, 4}}), Variant(mc), 2, 2, {0, 0, 1, 1}},
        {Col({3, 1}), Variant(Col({2, 2})), 2, 1, {1, 0}},
    };
    for (const auto& c : cases) {
        auto r = c.x->Gt(c.a);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "L");
        EXPECT_EQ(r->Name, "");
        EXPECT_EQ(r->size1, c.rows);
        EXPECT_EQ(r->size2, c.cols);
        EXPECT_EQ(RowsOfLong(*r), c.want);
    }
    // One recorder spans all the cases, so this also proves that no operand kind shows a message
    // on the way.
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixCompare, DifferentSizesGiveMinusOneAfterTheMessage) {
    auto x = Mat({{1, 2}, {3, 4}});
    // The first operand has four cells like x but lies in one row, so the shape has to agree and
    // not just the count. The last is a 1 x 1 matrix, which is not spread over the cells as a
    // scalar is.
    for (Variant a : {Variant(Row({1, 2, 3, 4})), Variant(LongRow({1, 2})), Variant(ComplexRow({1}, {1}))}) {
        RecordingMsgBox box;
        auto r = x->Gt(a);
        // The refusal is a real object with one cell. Callers can tell it from a comparison, whose
        // cells are 0 or 1, and must not take it for the null result of the next test.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size1, 1);
        EXPECT_EQ(r->size2, 1);
        EXPECT_EQ(RowsOfLong(*r), (std::vector<int32_t>{-1}));
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>{"Matrix dimensions must agree."}));
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKOnly);
    }
}

// Operands that are neither numbers nor numeric matrices, an uninitialised matrix (whose tag is
// the complex scalar's) and a receiver without cells give no result, silently.
TEST(clsMatrixCompare, OtherOperandsGiveNoResult) {
    RecordingMsgBox box;
    auto x = Row({1, 2});
    // Text is refused even when it reads as a number, unlike in ScallProd, which accepts "1" as a
    // position.
    EXPECT_FALSE(x->Gt(Variant("3")));
    EXPECT_FALSE(x->Gt(Variant(Array<double>::Vector(1, {1, 2}))));
    EXPECT_FALSE(x->Gt(Variant(std::make_shared<clsMatrix>())));
    // A null pointer gives no result, whereas the empty Variant in the first test is compared as
    // 0.
    EXPECT_FALSE(x->Gt(Variant(nullptr)));
    EXPECT_FALSE(std::make_shared<clsMatrix>()->Gt(Variant(1.0)));
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixCompare, ScalarProductOfTwoStretches) {
    RecordingMsgBox box;
    auto x = Row({1, 2, 3, 4});
    // The arguments are two 1-based start columns and a length. Starts 1 and 3 with length 2 give
    // 1*3 + 2*4 = 11. A length of 0 or below leaves the sum empty. Halves round to the even
    // neighbour, so 1.5 and 2.5 both mean column 2 and give 2*2 = 4.
    struct Case {
        Variant first, second, length;
        double want;
    } cases[] = {
        {Variant(1.0), Variant(3.0), Variant(2.0), 11},        {Variant(2.0), Variant(2.0), Variant(3.0), 29},
        {Variant(1.0), Variant(1.0), Variant(0.0), 0},         {Variant(1.0), Variant(1.0), Variant(-3.0), 0},
        {Variant("1"), Variant(int32_t{3}), Variant(2.0), 11},  // any values that read as numbers
        {Variant(1.5), Variant(2.5), Variant(1.0), 4},          // 1.5 -> 2, 2.5 -> 2
    };
    for (const auto& c : cases) EXPECT_EQ(x->ScallProd(c.first, c.second, c.length), c.want);
    EXPECT_EQ(Row({5})->ScallProd(Variant(1.0), Variant(1.0), Variant(1.0)), 25);
    // A column gives 0 rather than 1*1 + 2*2 = 5, and does so without a message.
    EXPECT_EQ(Col({1, 2, 3})->ScallProd(Variant(1.0), Variant(1.0), Variant(2.0)), 0);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixCompare, ScalarProductOutsideTheRowReadsThroughTheCellAccessor) {
    RecordingMsgBox box;
    // The stretch covers columns 2, 3 and 4 of a row of three. Column 4 is read once for each
    // factor, hence two messages, and it adds nothing to the sum.
    EXPECT_EQ(Row({1, 2, 3})->ScallProd(Variant(2.0), Variant(2.0), Variant(3.0)), 4 + 9);
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>(2, matrix::kIndexExceeds)));
}
