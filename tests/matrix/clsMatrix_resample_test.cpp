// Resampling of the real matrix: Compression_Expansion, Compression_ExpansionPrec and
// Compression_Expansion_Matrix on rows, columns and matrices, against a direct interpolation, the
// failure marker with its messages, and the guard that keeps sample picking inside the source.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "matrix/core/Conventions.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {

// The texts are compared whole, double spaces included, so a change of wording has to be made on
// both sides.
const std::string kZero = "Koef for Compression-Expansion equal zero";
const std::string kSmall = "Koef for Compression-Expansion it is  very Small";
const std::string kMatrixZero = "Koef for Compression-Expansion_Matrix equal zero";
const std::string kMatrixSmall = "Koef for Compression-Expansion_Matrix it is  very Small";

// Names the method under test, so that one table or loop can run the three through the same
// checks.
enum class Kind { Expansion, Prec, Pick };

std::shared_ptr<clsMatrix> Resample(Kind k, const clsMatrix& m, double koef) {
    switch (k) {
        case Kind::Expansion:
            return m.Compression_Expansion(koef);
        case Kind::Prec:
            return m.Compression_ExpansionPrec(koef);
        case Kind::Pick:
            return m.Compression_Expansion_Matrix(koef);
    }
    // Reached only by a value outside the three kinds; it gives the function a result on that path
    // too.
    return nullptr;
}

}  // namespace

TEST(clsMatrixResample, KnownResults) {
    RecordingMsgBox box;
    // From 3 samples and factor 2, Expansion makes floor(2 * (3 - 1) + 1) = 5, while Prec makes 3
    // * 2 = 6 and repeats the last sample because position 3.5 has no right neighbour. On the
    // 3-row matrix, however, Prec gives 5 rows, as Expansion does. A negative factor counts by its
    // size in Expansion.
    struct Case {
        Kind kind;
        std::shared_ptr<clsMatrix> x;
        double koef;
        int32_t rows, cols;
        std::vector<double> want;  // row by row
    } cases[] = {
        {Kind::Expansion, Row({0, 10, 20}), 2, 1, 5, {0, 5, 10, 15, 20}},
        {Kind::Expansion, Row({0, 10, 20}), -2, 1, 5, {0, 5, 10, 15, 20}},
        {Kind::Expansion, Row({0, 10, 20, 30, 40}), 0.5, 1, 3, {0, 20, 40}},
        {Kind::Expansion, Col({1, 2}), 3, 4, 1, {1, 4.0 / 3, 5.0 / 3, 2}},
        {Kind::Expansion, Mat({{0, 1}, {2, 3}, {4, 5}}), 2, 5, 2, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
        {Kind::Expansion, Row({7}), 3, 1, 1, {7}},
        {Kind::Prec, Row({0, 10, 20}), 2, 1, 6, {0, 5, 10, 15, 20, 20}},
        {Kind::Prec, Row({0, 10, 20, 30, 40}), 0.5, 1, 2, {0, 20}},  // 2.5 rounds to 2
        {Kind::Prec, Col({0, 10, 20}), 2, 6, 1, {0, 5, 10, 15, 20, 20}},
        {Kind::Prec, Mat({{0, 1}, {2, 3}, {4, 5}}), 2, 5, 2, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
        {Kind::Pick, Row({1, 2, 3}), 2, 1, 6, {1, 1, 2, 2, 3, 3}},
        {Kind::Pick, Row({1, 2, 3, 4, 5, 6}), 0.5, 1, 3, {2, 4, 6}},
        {Kind::Pick, Row({7}), 3, 3, 1, {7, 7, 7}},  // a 1 x 1 receiver is a one-cell column
        {Kind::Pick, Mat({{1, 10}, {2, 20}}), 1.5, 3, 2, {1, 10, 2, 20, 2, 20}},
    };
    for (const auto& c : cases) {
        auto y = Resample(c.kind, *c.x, c.koef);
        ASSERT_TRUE(y);
        EXPECT_EQ(y->size1, c.rows);
        EXPECT_EQ(y->size2, c.cols);
        EXPECT_EQ(y->Name, "");
        const auto got = RowsOf(*y);
        // The count is asserted first because the loop below indexes the expected cells by the
        // size of the result.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << i;
    }
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixResample, UnusableFactorsGiveTheFailureMarkerAfterTheirMessage) {
    // The small factors are those that leave no output sample: 4 * 0.1 = 0.4 rounds to 0, and 3 *
    // 0.2 = 0.6 is cut to 0. Unlike Expansion, Pick refuses a negative factor.
    struct Case {
        Kind kind;
        std::shared_ptr<clsMatrix> x;
        double koef;
        std::string message;
    } cases[] = {
        {Kind::Expansion, Row({1, 2, 3}), 0, kZero},
        {Kind::Prec, Row({1, 2, 3}), 0, kZero},
        {Kind::Prec, Row({1, 2, 3, 4}), 0.1, kSmall},
        {Kind::Expansion, std::make_shared<clsMatrix>(), 2, kSmall},
        {Kind::Pick, Row({1, 2, 3}), 0, kMatrixZero},
        {Kind::Pick, Row({1, 2, 3}), -1, kMatrixSmall},
        {Kind::Pick, Row({1, 2, 3}), 0.2, kMatrixSmall},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        auto y = Resample(c.kind, *c.x, c.koef);
        // A failure is a matrix, not null, so callers have to ask IsFailureMarker; a null test
        // would let the marker through as data.
        ASSERT_TRUE(y);
        EXPECT_TRUE(matrix::IsFailureMarker(y.get()));
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKOnly);
    }
}

// Against the interpolation written out per sample, for many lengths and factors.
TEST(clsMatrixResample, MatchesDirectInterpolation) {
    // The fixed seed repeats the same samples from run to run, so a failure can be reproduced.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int N : {1, 2, 3, 17, 220}) {
        std::vector<double> x(N);
        for (auto& v : x) v = u(gen);
        for (double koef : {0.37, 0.5, 0.9999, 1.0, 1.0594630943592953, 2.0, 3.3}) {
            for (Kind kind : {Kind::Expansion, Kind::Prec}) {
                RecordingMsgBox box;
                auto y = Resample(kind, *Row(x), koef);
                const double a = std::fabs(koef);
                // The two methods differ in their length. Expansion gives at least 1 here, since N
                // is at least 1; Prec rounds halves to even, so N = 1 with 0.5 gives 0 and the
                // failure marker is expected.
                const int Nout =
                    kind == Kind::Expansion ? int(std::floor(a * (N - 1) + 1)) : int(std::nearbyint(N * a));
                if (Nout < 1) {
                    EXPECT_TRUE(matrix::IsFailureMarker(y.get()));
                    continue;
                }
                ASSERT_EQ(y->size2, Nout);
                // The step is formed once and then multiplied, not added up or replaced by a
                // division, because the comparison below is exact and another order of operations
                // could differ in the last bit.
                const double step = 1 / a;
                for (int i = 1; i <= Nout; ++i) {
                    double want = x[0];
                    if (i > 1) {
                        // Positions count from 1. With factor 2 and i = 2, t = 1.5 and k = 1, so
                        // the result lies halfway between x[0] and x[1].
                        const double t = (i - 1) * step + 1;
                        const int k = int(std::floor(t));
                        // At or beyond the last sample there is no right neighbour to read, so the
                        // last sample itself is taken.
                        want = k + 1 > N ? x[k - 1] : (x[k] - x[k - 1]) * (t - k) + x[k - 1];
                    }
                    EXPECT_EQ(y->Real(1, i), want) << N << " " << koef << " " << i;
                }
            }
        }
    }
}

// Mend: where i * (1 / koef) rounds just above N, the picked index would be N + 1; it stays at N.
TEST(clsMatrixResample, PickingNeverReadsPastTheSource) {
    RecordingMsgBox box;
    for (int N = 1; N <= 400; ++N) {
        std::vector<double> x(N);
        // The cells hold their own position from 1 to N, so a picked value shows which index was
        // read.
        for (int i = 0; i < N; ++i) x[i] = i + 1;
        for (double koef : {1.1, 1.3, 1.7, 2.9, 3.1, 6.7}) {
            auto y = Row(x)->Compression_Expansion_Matrix(koef);
            const std::vector<double> cells = y->GetRealAll().Cells();  // a 1 x 1 source gives a column
            ASSERT_EQ(int(cells.size()), int(std::floor(N * koef)));
            for (double v : cells) {
                ASSERT_GE(v, 1);
                ASSERT_LE(v, N);
            }
            // All the factors exceed 1, so the last pick lies less than one sample before N and
            // rounds up to it: for N = 3 and 1.7 there are 5 cells, and 5 / 1.7 = 2.94 picks 3.
            EXPECT_EQ(cells.back(), N);
        }
    }
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixResample, ReceiverIsUnchanged) {
    auto m = Col({1, 2, 3});
    // The results are dropped on purpose; what counts is that no method resizes or rewrites the
    // column it is called on.
    m->Compression_Expansion(2);
    m->Compression_ExpansionPrec(0.5);
    m->Compression_Expansion_Matrix(3);
    EXPECT_EQ(m->size1, 3);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3}));
}
