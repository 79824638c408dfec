// Frame synthesis: the per-frame error gain, the mean, the envelope transfer, the all-pole frame
// filter, the mark table that re-times the target residual (its marks used in turn, its rows as
// many as the span needs), and the runs of SynthFrames (unvoiced runs keep the source residual,
// voiced runs the re-timed target residual, joined by a one-frame cross-fade).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "SynthesisFixtures.h"
#include "voice/synthesis/FrameSynthesis.h"
#include "voice/synthesis/SynthesisVectors.h"

namespace {

using synthfix::Column;
using synthfix::Key;
using synthfix::Row;
using synthfix::Values;

// rows x columns given row by row.
std::shared_ptr<clsMatrix> Matrix(const std::vector<std::vector<double>>& rows) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) m->Real(int32_t(i + 1), int32_t(j + 1), rows[i][j]);
    return m;
}

std::vector<double> Wave(int32_t n, double period, double amplitude = 0.5) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = amplitude * std::sin(6.283185307179586 * i / period);
    return v;
}

// M x P reflection coefficients, every frame the same column.
std::shared_ptr<clsMatrix> Coefficients(const std::vector<double>& column, int32_t P) {
    auto k = std::make_shared<clsMatrix>();
    k->Initial_matrix(static_cast<int32_t>(column.size()), P);
    for (int32_t j = 1; j <= P; ++j)
        for (int32_t i = 1; i <= static_cast<int32_t>(column.size()); ++i) k->Real(i, j, column[i - 1]);
    return k;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected, double tol, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], tol) << what << " at " << i;
}

TEST(ParcorErrorGain, ProductOfOneMinusSquares) {
    const auto g = ParcorErrorGain(*Matrix({{0, 0.5, 1, 0.2}, {0, 0.2, 0.3, -1}, {0, 0, 0.1, 0.4}}));
    ExpectNear(Values(*g), {1.0, 0.75 * 0.96, 0.0, 0.0}, 1e-15, "gains");
    EXPECT_EQ(g->size1, 1);
}

TEST(VectorMean, RowColumnAndFirstColumnOfATallerMatrix) {
    struct Case {
        const char* name;
        std::shared_ptr<clsMatrix> v;
        double mean;
    };
    const std::vector<Case> cases = {
        {"row", Row({1, 2, 3, 6}), 3.0},
        {"column", Column({2, 4}), 3.0},
        {"taller matrix: its first column", Matrix({{1, 100}, {2, 100}, {6, 100}}), 3.0},
        {"empty", std::make_shared<clsMatrix>(), 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(VectorMean(*c.v), c.mean) << c.name;
}

TEST(MovingAbsMean, ShortVectorsGiveTheirAbsoluteValuesLongOnesTheMeanOfThem) {
    ExpectNear(Values(*MovingAbsMean(*Row({-1, 2, -3, 4}), 2)), {1, 2, 3, 4}, 0, "short");
    ExpectNear(Values(*MovingAbsMean(*Row({-2, 2, -2, 2, -2, 2, -2}), 2)), std::vector<double>(7, 2.0), 1e-15, "long");
    const auto column = MovingAbsMean(*Column({-1, 1, -1, 1, -1}), 1);
    EXPECT_EQ(column->size2, 1);
    EXPECT_EQ(column->size1, 5);
}

TEST(MatchEnvelope, ScalesByTheReferenceEnvelopeAndPassesNearSilence) {
    // Vectors of at most 2 * 2n values: each envelope is the absolute value itself.
    const auto y = MatchEnvelope(*Row({1e-16, -1e-16, 2, 0}), *Column({5, 5, 5, 5}), 1);
    ExpectNear(Values(*y), {1e-16, -1e-16, 5, 0}, 0, "envelope");
    EXPECT_EQ(y->size1, 1);
}

TEST(SynthFilterFrame, OnePoleTaperedByPointNineSevenFromItsState) {
    struct Case {
        const char* name;
        std::vector<double> r, state;
        double k, gain;
        std::vector<double> expected;
    };
    const double a = 0.5 * 0.97;
    const std::vector<Case> cases = {
        {"an impulse rings down", {1, 0, 0, 0}, {0, 0}, 0.5, 1.0, {1, a, a * a, a * a * a}},
        {"the state's last value is the output before", {0, 0, 0}, {7, 2}, 0.5, 1.0, {a * 2, a * a * 2, a * a * a * 2}},
        {"the gain scales the coefficients", {1, 0}, {0, 0}, 0.5, 0.5, {1, a * 0.5}},
        {"no coefficient passes the input", {1, -2, 3}, {0, 0}, 0.0, 1.0, {1, -2, 3}},
    };
    for (const auto& c : cases) {
        const auto y = SynthFilterFrame(*Row(c.r), *Matrix({{c.k}}), *Row({c.gain}), *Row(c.state), 4);
        ExpectNear(Values(*y), c.expected, 1e-15, c.name);
    }
}

TEST(SynthFilterFrame, EachFrameTakesItsOwnColumn) {
    // Frame 2 (samples 3, 4) filters with 0.25, frame 1 with 0.5; the output runs on across them.
    const auto y = SynthFilterFrame(*Row({1, 0, 0, 0}), *Matrix({{0.5, 0.25}}), *Row({1, 1}), *Row({0, 0}), 2);
    const double a1 = 0.5 * 0.97, a2 = 0.25 * 0.97;
    ExpectNear(Values(*y), {1, a1, a1 * a2, a1 * a2 * a2}, 1e-15, "two frames");
}

TEST(ResidualMarkTable, UsesTheMarksInTurnAndStopsAtTheSpansEnd) {
    // Marks 100, 180, 270, 350: periods 80 and 90 between marks 1..3 in turn; the last mark only
    // closes the list. Every factor is 1, so each row moves on by its own period.
    const auto table = ResidualMarkTable(*Column({80, 80, 80, 80, 80}), 80.0, 100, *Column({100, 180, 270, 350}), 3);
    const std::vector<std::vector<double>> expected = {{100, 80, 1, 1},   {180, 80, 1, 81},  {270, 90, 1, 171},
                                                       {180, 80, 1, 251}, {270, 90, 1, 341}, {180, 80, 1, 421}};
    ASSERT_EQ(table->size1, static_cast<int32_t>(expected.size()));
    ASSERT_EQ(table->size2, 4);
    for (size_t i = 0; i < expected.size(); ++i)
        for (size_t j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(table->Real(int32_t(i + 1), int32_t(j + 1)), expected[i][j]);
}

TEST(ResidualMarkTable, SmoothsTheFactorAndTakesItFromTheUnsmoothedPosition) {
    // Frame 1 factor 1, frame 2 factor 2 (Nf = 100, S = 2): v = (v + u) / 2.
    const auto table = ResidualMarkTable(*Column({80, 160}), 80.0, 100, *Column({10, 60, 110}), 2);
    // Row 2: pos 1 + 50 = 51 (frame 1, u 1, v 1), position 1 + 50 = 51.
    // Row 3: pos 51 + 50 = 101 (frame 2, u 2, v 1.5), position 51 + 75 = 126.
    // Row 4: pos 101 + 100 = 201 > 200: stop.
    ASSERT_EQ(table->size1, 3);
    EXPECT_DOUBLE_EQ(table->Real(2, 4), 51);
    EXPECT_DOUBLE_EQ(table->Real(3, 4), 126);
}

TEST(ResidualMarkTable, GrowsAsTheSpanNeedsWithClosePeriods) {
    // Periods of 2 samples over a span of 2000: far more rows than a table sized from the mean
    // period of the marks' whole list would hold.
    const auto table = ResidualMarkTable(*Column(std::vector<double>(20, 80.0)), 80.0, 100,
                                         *Column({1, 3, 5, 2000}), 1);
    EXPECT_GT(table->size1, 900);
    EXPECT_LE(table->Real(table->size1, 4), 2001 + 2000);
}

TEST(ResampleResidual, OnePitchValueGivesTheFirstFrameOfTheResidual) {
    const std::vector<double> e = Wave(300, 37);
    const auto y = ResampleResidual(*Row(e), *Column({55}), 1.0, 100, *Column({5}), 3);
    ExpectNear(Values(*y), std::vector<double>(e.begin(), e.begin() + 100), 0, "first frame");
}

TEST(ResampleResidual, HasNfSamplesPerPitchValue) {
    const std::vector<double> e = Wave(2000, 80);
    std::vector<double> marks;
    for (int32_t m = 41; m < 2000; m += 80) marks.push_back(m);
    for (double factor : {0.8, 1.0, 1.3}) {
        const auto y = ResampleResidual(*Row(e), *Column(std::vector<double>(7, 80.0 * factor)), 80.0, 220,
                                        *Column(marks), 3);
        EXPECT_EQ(y->size2, 7 * 220) << factor;
        EXPECT_EQ(y->size1, 1) << factor;
    }
}

TEST(SynthFrames, ASingleFrameGivesSilence) {
    const auto y = SynthFrames(*Row(Wave(100, 20)), *Row(Wave(400, 40)), *Coefficients({0.3}, 1), *Row({1}),
                               *Key(100, {1}), *Column({40}), 40.0, *Column({20, 60, 100}), 3);
    EXPECT_EQ(Values(*y), std::vector<double>(100, 0.0));
}

TEST(SynthFrames, AnUnvoicedRunFromFrameTwoTakesTheResidualFromTheStart) {
    // Frame 1 voiced alone, frames 2..5 unvoiced: the unvoiced run overwrites frame 1 with the
    // source's residual from its first sample.
    const int32_t Nf = 50;
    const std::vector<double> x = Wave(5 * Nf, 23);
    const auto K = Coefficients({0.4, -0.2}, 5);
    auto zeros = std::make_shared<clsMatrix>();
    zeros->Initial_matrix(1, 3);
    const auto expected = Row(x)->Parcor_Resid(*K, *zeros, Nf);
    const auto y = SynthFrames(*Row(x), *Row(Wave(600, 40)), *K, *ParcorErrorGain(*K), *Key(Nf, {1, 0, 0, 0, 0}),
                               *Column({40, 40, 40, 40, 40}), 40.0, *Column({20, 60, 100, 140}), 3);
    ExpectNear(Values(*y), Values(*expected), 1e-12, "residual");
}

// Four frames of 50 samples with the same reflection coefficients, a target residual with its
// marks, and a pitch track; the filter state starts at rest.
struct FourFrames {
    static constexpr int32_t Nf = 50;
    std::vector<double> x = Wave(4 * Nf, 23);
    std::vector<double> e = Wave(800, 40, 0.3);
    std::shared_ptr<clsMatrix> K = Coefficients({0.4, -0.2}, 4);
    std::shared_ptr<clsMatrix> g = ParcorErrorGain(*K);
    std::shared_ptr<clsMatrix> pitch = Column({40, 44, 40, 36});
    std::shared_ptr<clsMatrix> marks = Column({20, 60, 100, 140, 180});
    std::shared_ptr<clsMatrix> state = synthfix::MatrixOf(1, 3, {0, 0, 0});

    std::vector<double> Run(const std::vector<double>& classes) const {
        return Values(*SynthFrames(*Row(x), *Row(e), *K, *g, *Key(Nf, classes), *pitch, 40.0, *marks, 3));
    }
};

TEST(SynthFrames, AVoicedRunFromFrameOneIsFilteredAndScaledByItsMeanGain) {
    const FourFrames s;
    const auto r = MatchEnvelope(*ResampleResidual(*Row(s.e), *s.pitch, 40.0, s.Nf, *s.marks, 3), *Row(s.x), s.Nf);
    std::vector<double> expected = Values(*SynthFilterFrame(*r, *s.K, *s.g->TimesNum(0.25), *s.state, s.Nf));
    for (double& v : expected) v *= VectorMean(*s.g);
    ExpectNear(s.Run({1, 1, 1, 1}), expected, 1e-12, "voiced from frame 1");
}

TEST(SynthFrames, AVoicedRunAfterAnUnvoicedOneIsCrossFadedOverTheFrameBefore) {
    // Frames 1-2 unvoiced, 3-4 voiced. Over frame 2 the weight of the voiced material rises from
    // 1/Nf to 1; frames 3-4 are the voiced material, unfiltered.
    const FourFrames s;
    const int32_t Nf = s.Nf;
    const std::vector<double> resid = Values(*Row(s.x)->Parcor_Resid(*s.K, *s.state, Nf));
    const std::vector<double> seg(s.x.begin() + Nf, s.x.end());
    const std::vector<double> voiced =
        Values(*MatchEnvelope(*ResampleResidual(*Row(s.e), *Column({44, 40, 36}), 40.0, Nf, *s.marks, 3), *Row(seg), Nf));
    const double m = (s.g->Cells()[1] + s.g->Cells()[2] + s.g->Cells()[3]) / 3;

    const std::vector<double> out = s.Run({0, 0, 1, 1});
    ASSERT_EQ(out.size(), s.x.size());
    for (int32_t k = 1; k <= Nf; ++k) EXPECT_NEAR(out[k - 1], resid[k - 1], 1e-12) << k;
    for (int32_t t = 1; t <= Nf; ++t) {
        const double w = double(t) / Nf;
        EXPECT_NEAR(out[Nf + t - 1], (1 - w) * resid[Nf + t - 1] + w * m * voiced[t - 1], 1e-12) << t;
    }
    for (int32_t k = 2 * Nf + 1; k <= 4 * Nf; ++k) EXPECT_NEAR(out[k - 1], m * voiced[k - Nf - 1], 1e-12) << k;
}

}  // namespace
