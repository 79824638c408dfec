// Pitch-synchronous overlap-add: rendering of mark tables (where a piece lands, what it takes
// from the input, weighted means where pieces overlap, the cut after the last position), the
// tables laid end to end with per-frame gains, and the scaling of marks with its time stretch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "tests/voice/AnalysisTables.h"
#include "voice/transform/Psola.h"
#include "voice/transform/SolaStretch.h"

namespace {

using Vec = std::vector<double>;
using analysis_test::RowOf;
using Rows = std::vector<Vec>;

std::shared_ptr<clsMatrix> Table(const Rows& rows) {
    auto m = std::make_shared<clsMatrix>();
    const int32_t n = int32_t(rows.size()), c = int32_t(rows[0].size());
    m->Initial_matrix(n, c);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= c; ++j) m->Real(i, j, rows[size_t(i - 1)][size_t(j - 1)]);
    return m;
}

Rows RowsOf(const clsMatrix& m) {
    Rows r(size_t(m.size1), Vec(size_t(m.size2)));
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) r[size_t(i - 1)][size_t(j - 1)] = m.Real(i, j);
    return r;
}

// A signal whose samples are told apart by their values: x(i) = 1 + i / 1000.
std::shared_ptr<clsMatrix> Ramp(int n) {
    Vec v(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) v[size_t(i - 1)] = 1 + i / 1000.0;
    return RowOf(v);
}

double SquaredHann(int k, int P) {
    const double h = 0.5 - 0.5 * std::cos(M_PI * (k - 1) / P);
    return h * h;
}

// --- ApplyMarkTable ---------------------------------------------------------------------------

TEST(ApplyMarkTable, OnePieceLandsCentredOnItsOutputPosition) {
    auto x = Ramp(1000);
    const Vec y = ApplyMarkTable(x, *Table({{500, 100, 1, 800}}))->Cells();
    // E = 900; the half period after the position is cut off: 800 samples.
    ASSERT_EQ(y.size(), 800u);
    for (int q = 1; q <= 700; ++q) ASSERT_EQ(y[size_t(q - 1)], 0.0) << q;
    // Output q takes input q - 300 with its weight divided by the same weight plus 1e-11.
    for (int q = 701; q <= 800; ++q) {
        const double w = SquaredHann(q - 800 + 101, 100);
        ASSERT_NEAR(y[size_t(q - 1)], x->Cells()[size_t(q - 301)] * w / (w + 1e-11), 1e-15) << q;
    }
    EXPECT_NEAR(y[799], x->Cells()[499], 1e-10);
}

TEST(ApplyMarkTable, OverlappingPiecesGiveTheirWeightedMean) {
    auto x = Ramp(1000);
    // Piece of 300 (period 50) at 400 and of 600 (period 50) at 430: they overlap on 380 .. 450.
    const Vec y = ApplyMarkTable(x, *Table({{300, 50, 1, 400}, {600, 50, 1, 430}}))->Cells();
    ASSERT_EQ(y.size(), 430u);
    for (int q = 380; q <= 430; ++q) {
        const int k1 = q - 400 + 51, k2 = q - 430 + 51;
        const double w1 = k1 <= 101 ? SquaredHann(k1, 50) : 0, w2 = SquaredHann(k2, 50);
        const double a = x->Cells()[size_t(300 - 51 + k1 - 1)], b = x->Cells()[size_t(600 - 51 + k2 - 1)];
        ASSERT_NEAR(y[size_t(q - 1)], (a * w1 + b * w2) / (w1 + w2 + 1e-11), 1e-12) << q;
    }
    // At a piece's centre its own weight is 1.
    EXPECT_NEAR(y[399], (x->Cells()[299] * 1 + x->Cells()[600 - 51 + 21 - 1] * SquaredHann(21, 50)) /
                            (1 + SquaredHann(21, 50) + 1e-11), 1e-12);
}

TEST(ApplyMarkTable, SamplesBeforeTheSignalCountAsZero) {
    auto x = Ramp(1000);
    // Mark 30, period 100: piece places 72 .. 201 take input 1 .. 130, places 1 .. 71 are 0.
    const Vec y = ApplyMarkTable(x, *Table({{30, 100, 1, 200}}))->Cells();
    ASSERT_EQ(y.size(), 200u);
    for (int q = 100; q <= 170; ++q) EXPECT_EQ(y[size_t(q - 1)], 0.0) << q;
    for (int q = 171; q <= 200; ++q) {
        const double w = SquaredHann(q - 99, 100);
        EXPECT_NEAR(y[size_t(q - 1)], x->Cells()[size_t(q - 171)] * w / (w + 1e-11), 1e-15) << q;
    }
}

TEST(ApplyMarkTable, CountsOfPositionsPerRow) {
    auto x = Ramp(1000);
    // A row with two positions is added at both; a row with none adds nothing and sets no end.
    const Vec two = ApplyMarkTable(x, *Table({{500, 50, 2, 100, 300}}))->Cells();
    ASSERT_EQ(two.size(), 300u);
    EXPECT_NEAR(two[99], x->Cells()[499], 1e-10);
    EXPECT_NEAR(two[299], x->Cells()[499], 1e-10);
    const Vec none = ApplyMarkTable(x, *Table({{500, 50, 1, 200, 0}, {700, 50, 0, 900, 0}}))->Cells();
    EXPECT_EQ(none.size(), 200u);
}

TEST(ApplyMarkTable, AColumnIsTurnedIntoARowInTheCallersVariable) {
    auto column = Ramp(400)->Transpose();
    ASSERT_EQ(column->size2, 1);
    const Vec y = ApplyMarkTable(column, *Table({{200, 40, 1, 200}}))->Cells();
    EXPECT_EQ(column->size1, 1);
    EXPECT_EQ(column->size2, 400);
    EXPECT_NEAR(y[199], 1.2, 1e-10);
}

TEST(ApplyMarkTable, RowsThatCannotPlaceAPieceAreLeftOut) {
    auto x = Ramp(1000);
    // A period rounding to 0 or below places nothing; positions before sample 1 are dropped.
    const Vec y = ApplyMarkTable(x, *Table({{500, 0.4, 1, 900}, {400, -20, 1, 950}, {300, 50, 1, -10},
                                            {600, 50, 1, 200}}))
                      ->Cells();
    ASSERT_EQ(y.size(), 200u);
    EXPECT_NEAR(y[199], x->Cells()[599], 1e-10);
    EXPECT_TRUE(ApplyMarkTable(x, *Table({{500, 0, 1, 900}}))->Cells().empty());
}

// --- MarkTableFromMarks -----------------------------------------------------------------------

TEST(MarkTableFromMarks, LaysThePiecesEndToEndWithTheGainOfTheirFrame) {
    struct Case {
        Vec gains;
        Rows table;
    };
    const Rows marks = {{100, 80}, {180, 80}, {260, 80}};
    const Case cases[] = {
        // Every previous output position lies in frame 1.
        {{1.0, 1.25}, {{100, 80, 1, 100}, {180, 80, 1, 180}, {260, 80, 1, 260}}},
        // The third row takes the gain of frame 2 (its previous position 225 lies beyond 220).
        {{1.25, 1.25}, {{100, 100, 1, 125}, {180, 100, 1, 225}, {260, 100, 1, 325}}},
        // With one frame of gains the table stops at the mark whose previous position is beyond it.
        {{1.25}, {{100, 100, 1, 125}, {180, 100, 1, 225}}},
    };
    for (const Case& c : cases) {
        auto gains = RowOf(c.gains);
        EXPECT_EQ(RowsOf(*MarkTableFromMarks(*Table(marks), gains, 220)), c.table);
    }
}

TEST(MarkTableFromMarks, AColumnOfGainsIsTurnedIntoARow) {
    auto gains = RowOf(Vec{1.0, 2.0})->Transpose();
    const Rows table = RowsOf(*MarkTableFromMarks(*Table({{100, 80}, {180, 80}}), gains, 220));
    EXPECT_EQ(gains->size1, 1);
    EXPECT_EQ(table, (Rows{{100, 80, 1, 100}, {180, 80, 1, 180}}));
}

TEST(MarkTableFromMarks, RefusesWhatItCannotBuild) {
    auto gains = RowOf(Vec{1.0});
    auto none = RowOf(Vec{});
    EXPECT_ANY_THROW(MarkTableFromMarks(*Table({{100, 80}}), gains, 0));
    EXPECT_ANY_THROW(MarkTableFromMarks(*Table({{100, 80}}), none, 220));
}

// --- PsolaScaleMarks --------------------------------------------------------------------------

Vec Tone(int n, double period) {
    Vec v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = 0.5 * std::sin(2 * M_PI * i / period) + 0.2 * std::sin(4 * M_PI * i / period);
    return v;
}

std::shared_ptr<clsMatrix> MarksEvery(int first, int period, int last) {
    Rows r;
    for (int p = first; p <= last; p += period) r.push_back({double(p), double(period)});
    return Table(r);
}

TEST(PsolaScaleMarks, WithoutAChangeOfSpacingOnlyStretchesAndResamples) {
    const auto x = RowOf(Tone(8000, 100));
    const auto marks = MarksEvery(50, 100, 7950);
    // r = round(220 * 1.0011) / 220 = 1: no table; Q_P = Q_VT: r = 1 too.
    for (const auto& [qp, qvt] : {std::pair{1.0011, 1.0}, std::pair{1.2, 1.2}}) {
        const auto stretched = SolaStretchWhole(*x, 1 / qp, 220, 147, 5);
        const Vec want = stretched->Compression_Expansion(8000.0 / stretched->size2)->Cells();
        EXPECT_EQ(PsolaScaleMarks(*x, *x, *marks, 1.0, qp, qvt, 220)->Cells(), want) << qp;
    }
}

TEST(PsolaScaleMarks, SpreadsTheMarksByTheRoundedRatioAndKeepsTheFirst) {
    const auto x = RowOf(Tone(8000, 100));
    const auto marks = MarksEvery(50, 100, 7950);
    // r = round(286) / 220 = 1.3; the first mark keeps its place, the others move to 1.3 m.
    Rows table;
    for (int32_t i = 1; i <= marks->size1; ++i) {
        const double m = marks->Real(i, 1);
        table.push_back({m, 100, 1, i == 1 ? m : m * 1.3});
    }
    auto copy = x->CopyObject();
    const auto rendered = ApplyMarkTable(copy, *Table(table));
    const auto stretched = SolaStretchWhole(*rendered, 1 / 1.3, 220, 147, 5);
    const Vec want = stretched->Compression_Expansion(8000.0 / stretched->size2)->Cells();
    const auto y = PsolaScaleMarks(*x, *x, *marks, 1.0, 1.3, 1.0, 220);
    EXPECT_EQ(y->Cells(), want);
    // About the input's length.
    EXPECT_NEAR(double(y->size2), 8000, 2);
}

TEST(PsolaScaleMarks, ChangesNoneOfItsArguments) {
    const auto x = RowOf(Tone(3000, 90));
    const auto marks = MarksEvery(45, 90, 2955);
    const Vec xs = x->Cells(), ms = marks->Cells();
    PsolaScaleMarks(*x, *x, *marks, 1.0, 0.8, 1.0, 220);
    EXPECT_EQ(x->Cells(), xs);
    EXPECT_EQ(marks->Cells(), ms);
}

TEST(PsolaScaleMarks, RefusesAZeroTractRatioAndAnEmptyMarkList) {
    const auto x = RowOf(Tone(3000, 90));
    auto empty = std::make_shared<clsMatrix>();
    empty->Initial_matrix(0, 2);
    EXPECT_ANY_THROW(PsolaScaleMarks(*x, *x, *MarksEvery(45, 90, 2955), 1.0, 1.0, 0.0, 220));
    EXPECT_ANY_THROW(PsolaScaleMarks(*x, *x, *empty, 1.0, 1.0, 1.0, 220));
}

}  // namespace
