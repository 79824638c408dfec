// The real matrix's linear algebra: SolutionOfSistem, Inv and LeastSqures on known systems, their
// messages, and the guards against a short right-hand side and a failed product.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "matrix/core/Conventions.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/CheckedCast.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {
// Expected from the solver, the inverse and the least-squares fit alike, and compared as an exact
// string.
const std::string kSingular = "Matrix is singular to working precision.";
}

TEST(clsMatrixLinear, SolvesKnownSystemsInTheOrientationOfTheRightHandSide) {
    RecordingMsgBox box;
    struct Case {
        std::shared_ptr<clsMatrix> A, X;
        // Expected shape of the answer, kept apart from its values because those are compared as a
        // flat list.
        int32_t rows, cols;
        std::vector<double> x;
    } cases[] = {
        {Mat({{2, 1}, {1, 3}}), Col({3, 5}), 2, 1, {0.8, 1.4}},
        {Mat({{2, 1}, {1, 3}}), Row({3, 5}), 1, 2, {0.8, 1.4}},
        {Mat({{0, 1}, {1, 0}}), Col({2, 3}), 2, 1, {3, 2}},          // the zero pivot is passed by exchange
        {Mat({{2, 1}, {1, 3}}), Col({3, 5, 99}), 2, 1, {0.8, 1.4}},  // only the first n values
        {Mat({{2, 1}, {1, 3}}), Mat({{3, 7}, {5, 8}}), 2, 1, {0.8, 1.4}},  // the first column of X
        {Row({4}), Row({2}), 1, 1, {0.5}},
    };
    for (const auto& c : cases) {
        auto x = c.A->SolutionOfSistem(*c.X);
        ASSERT_TRUE(x);
        EXPECT_EQ(x->size1, c.rows);
        EXPECT_EQ(x->size2, c.cols);
        EXPECT_EQ(x->Name, "");
        // The cells come out as one flat list, so the same index works for a row and for a column.
        const auto got = RowsOf(*x);
        for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(got[i], c.x[i], 1e-12);
    }
    // One recorder spans the whole table, so a message from any case fails here, including the one
    // whose first pivot is zero.
    EXPECT_EQ(box.Count(), 0u);
}

// A refusal is a null pointer plus one message. In the first case row 2 minus twice row 1 leaves 4
// - 2 * 2 = 0 as the second pivot. The non-square receiver gets a text naming the member that was
// called, while the singular text is common to both members.
TEST(clsMatrixLinear, SingularAndNonSquareReceiversGiveNoResult) {
    struct Case {
        std::shared_ptr<clsMatrix> A;
        std::string solveMessage, invMessage;
    } cases[] = {
        {Mat({{1, 2}, {2, 4}}), kSingular, kSingular},  // W(2, 2) is 0 after the first step
        {Mat({{0, 0}, {0, 1}}), kSingular, kSingular},  // no pivot in the first column
        {Row({0}), kSingular, kSingular},
        {Mat({{1, 2, 3}, {4, 5, 6}}), "Error using ==> SolutionOfSistem Matrix must be square.",
         "Error using ==> inv Matrix must be square."},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        // Two values are enough for each square receiver here, so the refusal comes from the
        // matrix and not from a short right-hand side.
        EXPECT_FALSE(c.A->SolutionOfSistem(*Col({1, 2})));
        EXPECT_FALSE(c.A->Inv());
        // The list is compared whole: one message from each call, in the order of the calls.
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>{c.solveMessage, c.invMessage}));
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKOnly);
    }
}

// Plain elimination on 1e-300 would give y = 1 and then x = (1 - 1) / 1e-300 = 0. The expected x =
// 1 needs the rows exchanged first, and the tiny value must not be reported as singular.
TEST(clsMatrixLinear, TinyNonzeroPivotIsUsed) {
    RecordingMsgBox box;
    auto x = Mat({{1e-300, 1}, {1, 1}})->SolutionOfSistem(*Col({1, 2}));
    ASSERT_TRUE(x);
    EXPECT_NEAR(x->Real(1, 1), 1, 1e-12);
    EXPECT_NEAR(x->Real(2, 1), 1, 1e-12);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixLinear, InverseOfKnownMatrices) {
    RecordingMsgBox box;
    struct Case {
        std::shared_ptr<clsMatrix> A;
        // Cells row by row. For the first matrix the determinant is 4 * 6 - 7 * 2 = 10, which
        // gives 6/10, -7/10, -2/10 and 4/10.
        std::vector<double> inv;
    } cases[] = {
        {Mat({{4, 7}, {2, 6}}), {0.6, -0.7, -0.2, 0.4}},
        {Mat({{0, 1}, {1, 0}}), {0, 1, 1, 0}},
        {Mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {Row({4}), {0.25}},
    };
    for (const auto& c : cases) {
        auto r = c.A->Inv();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size1, c.A->size1);
        EXPECT_EQ(r->size2, c.A->size2);
        const auto got = RowsOf(*r);
        for (size_t i = 0; i < c.inv.size(); ++i) EXPECT_NEAR(got[i], c.inv[i], 1e-12);
    }
    EXPECT_EQ(box.Count(), 0u);
}

// Random well-conditioned systems against the residual A x - b and A * inv(A) - I, computed here.
TEST(clsMatrixLinear, RandomSystemsSatisfyTheirEquations) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {2, 3, 5, 8}) {
        auto A = std::make_shared<clsMatrix>();
        A->Initial_matrix(n, n);
        // Adding n on the diagonal keeps it at n - 1 or more, while each of the n - 1 other cells
        // of the row is at most 1 in size. This keeps the matrices away from singular, which the
        // tight tolerance below relies on.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) A->Real(i, j, u(gen) + (i == j ? n : 0));
        std::vector<double> b(n);
        for (auto& v : b) v = u(gen);
        auto x = A->SolutionOfSistem(*Col(b));
        auto inv = A->Inv();
        ASSERT_TRUE(x && inv);
        for (int i = 1; i <= n; ++i) {
            // Starting from -b leaves A x - b after the sum. The vector counts from 0 and the
            // matrix from 1, hence the shift.
            double r = -b[i - 1];
            for (int k = 1; k <= n; ++k) r += A->Real(i, k) * x->Real(k, 1);
            EXPECT_NEAR(r, 0, 1e-12);
            for (int j = 1; j <= n; ++j) {
                double s = 0;
                for (int k = 1; k <= n; ++k) s += A->Real(i, k) * inv->Real(k, j);
                EXPECT_NEAR(s, i == j ? 1 : 0, 1e-12);
            }
        }
    }
}

// The normal equations are [3 6; 6 14] x = [5; 11] with determinant 6, so x = (4/6, 3/6). Unlike
// the solver, the fit returns a column whether the observations are a row or a column.
TEST(clsMatrixLinear, LeastSquaresFitsALine) {
    RecordingMsgBox box;
    auto A = Mat({{1, 1}, {1, 2}, {1, 3}});
    for (auto Y : {Col({1, 2, 2}), Row({1, 2, 2})}) {
        Variant v = A->LeastSqures(*Y);
        auto x = std::dynamic_pointer_cast<clsMatrix>(v.Object());
        ASSERT_TRUE(x);
        EXPECT_EQ(x->size1, 2);
        EXPECT_EQ(x->size2, 1);
        EXPECT_NEAR(x->Real(1, 1), 2.0 / 3, 1e-12);
        EXPECT_NEAR(x->Real(2, 1), 0.5, 1e-12);
    }
    EXPECT_EQ(box.Count(), 0u);
}

// The second column is twice the first, so the normal matrix [3 6; 6 12] has no second pivot. The
// caller still gets an object, with sizes 0 and an empty tag, so testing for null does not detect
// this failure.
TEST(clsMatrixLinear, LeastSquaresWithDependentColumnsGivesAMatrixWithoutCells) {
    RecordingMsgBox box;
    Variant v = Mat({{1, 2}, {1, 2}, {1, 2}})->LeastSqures(*Col({1, 2, 3}));
    auto x = std::dynamic_pointer_cast<clsMatrix>(v.Object());
    ASSERT_TRUE(x);
    EXPECT_EQ(x->size1, 0);
    EXPECT_EQ(x->size2, 0);
    EXPECT_EQ(x->TypeOfMatrix, "");
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kSingular}));
}

// Mend: observations of the wrong length make the right-hand-side product fail; nothing is then
// solved and the result is a matrix without cells.
TEST(clsMatrixLinear, LeastSquaresAfterAFailedProductGivesAMatrixWithoutCells) {
    // The transposed matrix is 2 x 3 and the observations are 2 x 1, so the inner sizes 3 and 2
    // disagree.
    RecordingMsgBox box;
    Variant v = Mat({{1, 1}, {1, 2}, {1, 3}})->LeastSqures(*Col({1, 2}));
    auto x = std::dynamic_pointer_cast<clsMatrix>(v.Object());
    ASSERT_TRUE(x);
    EXPECT_EQ(x->size1, 0);
    EXPECT_EQ(x->size2, 0);
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Error using ==> Mtimes(*) Inner matrix dimensions must agree."}));
}

// Mend: a right-hand side of fewer than n values is refused instead of read past its end.
TEST(clsMatrixLinear, ShortRightHandSideIsRefused) {
    // The identity needs three values; the column and the row have two and the last matrix has
    // none. All three must give the same message.
    for (auto X : {Col({1, 2}), Row({1, 2}), std::make_shared<clsMatrix>()}) {
        RecordingMsgBox box;
        EXPECT_FALSE(Mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})->SolutionOfSistem(*X));
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>{matrix::kIndexExceeds}));
    }
}

// This matrix needs a row exchange, so elimination done in the receiver's own cells would show up
// as changed rows.
TEST(clsMatrixLinear, ReceiverAndArgumentAreUnchanged) {
    auto A = Mat({{0, 1}, {1, 0}});
    auto X = Col({2, 3});
    A->SolutionOfSistem(*X);
    A->Inv();
    EXPECT_EQ(RowsOf(*A), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(RowsOf(*X), (std::vector<double>{2, 3}));
}

// Every numerical and signal member is safe on a matrix that was never filled: no result, the
// failure marker or an empty answer, and no cell read.
TEST(clsMatrixNoCells, EveryMemberAnswersWithoutReadingCells) {
    // One recorder covers all the calls below, so the exact list at the end also proves that the
    // other members stay silent.
    RecordingMsgBox box;
    auto none = std::make_shared<clsMatrix>();
    auto other = std::make_shared<clsMatrix>();
    EXPECT_FALSE(none->SolutionOfSistem(*Row({1})));
    EXPECT_FALSE(none->Inv());
    EXPECT_EQ(matrixtest::ObjectAs<clsMatrix>(none->LeastSqures(*Row({1})))->size1, 0);
    // The width comes from the requested length 4, even though there is no input.
    EXPECT_EQ(matrixtest::ObjectAs<clsMatrix>(none->fftm(4))->size2, 4);
    // The resampling members report failure through a marker object, so a null check would miss
    // it.
    EXPECT_TRUE(matrix::IsFailureMarker(none->Compression_Expansion(2).get()));
    EXPECT_TRUE(matrix::IsFailureMarker(none->Compression_ExpansionPrec(2).get()));
    EXPECT_TRUE(matrix::IsFailureMarker(none->Compression_Expansion_Matrix(2).get()));
    EXPECT_FALSE(none->Parcor_Burg(2));
    EXPECT_FALSE(none->Pred_Lat());
    EXPECT_FALSE(none->Parcor_Resid(*Row({0}), *Row({0}), 1));
    // Here the receiver has cells and it is the first argument that has none.
    EXPECT_FALSE(Row({1, 2, 3})->Parcor_Direct(other, *Row({0, 0}), 1, 1));
    EXPECT_FALSE(none->Hanning_Normaliz(*none, 500, 22050));
    int32_t q = 1, left = 1, right = 1;
    EXPECT_EQ(sigtest::RowsOf(*none->SortExstremumMax(q)), (std::vector<double>{0, 0}));
    EXPECT_FALSE(none->SoundMinusAverage1(Variant(1.0)));
    EXPECT_EQ(none->BinSearchInArray(left, right, 1), 0);
    EXPECT_FALSE(none->MinmaxIndex());
    EXPECT_FALSE(none->Gt(Variant(1.0)));
    EXPECT_EQ(none->ScallProd(Variant(1.0), Variant(1.0), Variant(1.0)), 0);
    // Only the resampling and Burg messages of their own rules appear.
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Koef for Compression-Expansion it is  very Small",
                                        "Koef for Compression-Expansion it is  very Small",
                                        "Koef for Compression-Expansion_Matrix it is  very Small",
                                        "Vector of sound is veri small"}));
}
