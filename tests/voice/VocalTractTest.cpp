// Vocal-tract estimation: the step-up recursion (against the residual filter of the matrix
// library), the best-path search, the formant candidates of frames made from known resonances,
// and the length-weighted average over the voiced runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "AnalysisTables.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/analysis/VocalTract.h"

namespace {

// kOrder is both the row count of the parcor matrices built here and the limit on resonances per
// frame: one resonance takes two coefficients, so 24 hold at most 12.
constexpr int32_t kRate = 22050;
constexpr int32_t kOrder = 24;

using analysis_test::ColumnOf;
using analysis_test::KeyTable;

// Reflection coefficients from predictor coefficients (the step-down recursion, the inverse of
// the step-up one).
std::vector<double> StepDown(std::vector<double> a) {
    // Starts from the full order and removes one order per pass. At order i the last predictor
    // coefficient is itself the reflection coefficient. For {0.4, 0.2}: k2 = 0.2, then k1 = (0.4 +
    // 0.2 * 0.4) / (1 - 0.04) = 0.5. A reflection coefficient of magnitude 1 would divide by zero,
    // so the filter must be stable.
    const size_t p = a.size();
    std::vector<double> k(p);
    for (size_t i = p; i >= 1; --i) {
        const double ki = a[i - 1];
        k[i - 1] = ki;
        // The lower order needs its own buffer: each new value mixes a[j - 1] with its mirror a[i
        // - j - 1], and writing in place would spoil the mirror before it is read.
        std::vector<double> prev(i - 1);
        for (size_t j = 1; j < i; ++j) prev[j - 1] = (a[j - 1] + ki * a[i - j - 1]) / (1 - ki * ki);
        for (size_t j = 1; j < i; ++j) a[j - 1] = prev[j - 1];
    }
    return k;
}

// The reflection coefficients (order kOrder) of an all-pole tract with resonances at the given
// frequencies and pole radius r.
std::vector<double> FormantFrame(const std::vector<double>& formants, double r = 0.97) {
    // Each resonance multiplies the polynomial by 1 - 2r cos(w) z^-1 + r^2 z^-2, a conjugate pole
    // pair at radius r, so the degree grows by two. A radius nearer 1 makes a sharper resonance:
    // the bandwidth, -ln(r) * kRate / pi, is about 214 Hz at 0.97 and 71 Hz at 0.99.
    std::vector<double> poly{1.0};  // A(z) in powers of z^-1
    for (double f : formants) {
        const double c = -2 * r * std::cos(2 * M_PI * f / kRate);
        std::vector<double> next(poly.size() + 2, 0.0);
        for (size_t i = 0; i < poly.size(); ++i) {
            next[i] += poly[i];
            next[i + 1] += c * poly[i];
            next[i + 2] += r * r * poly[i];
        }
        poly = next;
    }
    // The predictor has the opposite sign of A(z), since the residual is x(t) minus the weighted
    // past samples. Orders beyond the polynomial's degree stay zero and give zero reflection
    // coefficients, so few resonances still fill a whole frame.
    std::vector<double> a(kOrder, 0.0);
    for (size_t i = 1; i < poly.size() && i <= kOrder; ++i) a[i - 1] = -poly[i];
    return StepDown(a);
}

// P x frames coefficients, one frame list per column.
std::shared_ptr<clsMatrix> Frames(const std::vector<std::vector<double>>& columns) {
    // Matrix indices start at 1 and the vectors at 0, hence the shifts. Every column must hold at
    // least kOrder values.
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(kOrder, static_cast<int32_t>(columns.size()));
    for (size_t f = 0; f < columns.size(); ++f)
        for (int32_t i = 1; i <= kOrder; ++i) m->Real(i, static_cast<int32_t>(f + 1), columns[f][static_cast<size_t>(i - 1)]);
    return m;
}

TEST(ParcorToLpc, StepUpRecursionOfTheGivenCases) {
    struct Case {
        std::vector<double> k, a;
    };
    // Each order i turns a(j) into a(j) - k(i) * a(i - j) and appends k(i). In the second case 0.5
    // - 0.2 * 0.5 = 0.4; the third goes on from {0.4, 0.2} with k = -0.1 and gives {0.42, 0.24,
    // -0.1}.
    const std::vector<Case> cases = {
        {{0.5}, {0.5}},
        {{0.5, 0.2}, {0.4, 0.2}},
        {{0.5, 0.2, -0.1}, {0.4 + 0.1 * 0.2, 0.2 + 0.1 * 0.4, -0.1}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto a = ParcorToLpc(*ColumnOf(c.k));
        ASSERT_EQ(a->size1, static_cast<int32_t>(c.a.size()));
        ASSERT_EQ(a->size2, 1);
        for (size_t i = 0; i < c.a.size(); ++i) EXPECT_NEAR(a->Real(static_cast<int32_t>(i + 1), 1), c.a[i], 1e-15);
    }
}

TEST(ParcorToLpc, InvertsTheStepDownOfAStableFilter) {
    // Poles inside the unit circle keep each reflection coefficient below 1 in magnitude, so
    // StepDown never divides by zero on the way back.
    const std::vector<double> k = FormantFrame({700, 1200, 2600, 3500});
    const auto a = ParcorToLpc(*ColumnOf(k));
    const auto back = StepDown(std::vector<double>(a->Cells().begin(), a->Cells().end()));
    for (size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(back[i], k[i], 1e-9);
}

// The predictor of ParcorToLpc is the one the library's Burg analysis and residual filter use.
TEST(ParcorToLpc, PredictsAsTheResidualFilterOfTheBurgAnalysis) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 0.1);
    const int32_t n = 2200;
    std::vector<double> x(n);
    // A resonant signal: noise through two resonators.
    double y1 = 0, y2 = 0;
    // The recursion's poles have radius sqrt(0.9), about 0.95, so the signal stays bounded while
    // neighbouring samples remain strongly correlated.
    for (int32_t i = 0; i < n; ++i) {
        const double y = noise(gen) + 1.6 * y1 - 0.9 * y2;
        y2 = y1;
        y1 = y;
        x[static_cast<size_t>(i)] = y;
    }
    auto signal = std::make_shared<clsMatrix>();
    signal->Initial_matrix(1, n);
    signal->Cells() = x;
    // 2200 samples at a shift of 220 make ten frames, and frame f is checked on samples (f - 1) *
    // 220 + 1 to f * 220.
    int32_t window = 660;
    int32_t shift = 220;
    const auto parcor = signal->Parcor_Burg1(12, &window, &shift);
    ASSERT_TRUE(parcor);
    auto history = std::make_shared<clsMatrix>();
    history->Initial_matrix(60, 1);
    const auto residual = signal->Parcor_Resid(*parcor, *history, 220);
    ASSERT_TRUE(residual);
    for (int32_t f = 1; f <= n / 220; ++f) {
        std::vector<double> k(12);
        for (int32_t i = 1; i <= 12; ++i) k[static_cast<size_t>(i - 1)] = parcor->Real(i, f);
        const auto a = ParcorToLpc(*ColumnOf(k));
        // A step of 37 checks six samples per frame, the first one included. There the prediction
        // reaches back across the frame border, using the current frame's coefficients on the
        // previous frame's samples.
        for (int32_t t = (f - 1) * 220 + 1; t <= f * 220; t += 37) {
            double e = x[static_cast<size_t>(t - 1)];
            // Samples before the first are left out of the sum, which agrees with the residual
            // only while the history passed above contributes nothing.
            for (int32_t j = 1; j <= 12 && t - j >= 1; ++j) e -= a->Real(j, 1) * x[static_cast<size_t>(t - j - 1)];
            EXPECT_NEAR(residual->Real(1, t), e, 1e-9) << "sample " << t;
        }
    }
}

TEST(DpBestPath, ChoosesTheCheapestPath) {
    DpTables t(2, 2);
    // No transition cost is set, so the local costs decide: 1 then 2 costs 1 + 1 = 2, against 4, 6
    // and 8 for the other three paths.
    t.Count(1) = 2;
    t.Count(2) = 2;
    t.Cost(1, 1) = 1;
    t.Cost(1, 2) = 5;
    t.Cost(2, 1) = 3;
    t.Cost(2, 2) = 1;
    const auto path = DpBestPath(t);
    ASSERT_EQ(path->size1, 2);
    ASSERT_EQ(path->size2, 1);
    EXPECT_EQ(path->Real(1, 1), 1);
    EXPECT_EQ(path->Real(2, 1), 2);
}

TEST(DpBestPath, TransitionsOutweighLocalCostsWhenLarger) {
    DpTables t(3, 2);
    for (int32_t i = 1; i <= 3; ++i) t.Count(i) = 2;
    // Candidate 2 is locally cheap everywhere, but switching to it from stage 1 costs a lot.
    t.Cost(1, 1) = 0;
    // Staying on candidate 1 costs 0 + 1 + 1 = 2. Switching after stage 1 costs 5, switching after
    // stage 2 costs 6, and staying on candidate 2 costs 10. Picking the cheapest candidate of each
    // stage separately would give 1, 2, 2.
    t.Cost(1, 2) = 10;
    t.Cost(2, 1) = 1;
    t.Cost(2, 2) = 0;
    t.Cost(3, 1) = 1;
    t.Cost(3, 2) = 0;
    for (int32_t i = 1; i <= 2; ++i) {
        t.Trans(i, 1, 2) = 5;
        t.Trans(i, 2, 1) = 5;
    }
    EXPECT_EQ(DpBestPathIndices(t), (std::vector<int32_t>{1, 1, 1}));
}

TEST(DpBestPath, EqualCostsKeepTheLowerCandidate) {
    DpTables t(3, 3);
    for (int32_t i = 1; i <= 3; ++i) t.Count(i) = 3;
    EXPECT_EQ(DpBestPathIndices(t), (std::vector<int32_t>{1, 1, 1}));
    // The tie must also hold in the links back from stage 2, not just in the choice of the final
    // candidate.
    t.Cost(1, 1) = 1;  // candidates 2 and 3 of stage 1 tie; 2 wins
    EXPECT_EQ(DpBestPathIndices(t), (std::vector<int32_t>{2, 1, 1}));
}

// With one stage there is no transition to follow, and the tie at 0.5 again goes to the lower
// index.
TEST(DpBestPath, ASingleStagePicksItsCheapestCandidate) {
    DpTables t(1, 3);
    t.Count(1) = 3;
    t.Cost(1, 1) = 2;
    t.Cost(1, 2) = 0.5;
    t.Cost(1, 3) = 0.5;
    EXPECT_EQ(DpBestPathIndices(t), (std::vector<int32_t>{2}));
}

TEST(DpBestPath, CostsBeyondTheSearchStartStillGiveARealCandidate) {
    DpTables t(3, 2);
    for (int32_t i = 1; i <= 3; ++i) t.Count(i) = 2;
    // Ordered comparisons with NaN are false, so a search for the minimum finds no winner at stage
    // 3. The indices must still lie in 1..2, because callers may use them as positions; which
    // candidate comes out is left open.
    t.Cost(3, 1) = std::numeric_limits<double>::quiet_NaN();
    t.Cost(3, 2) = std::numeric_limits<double>::quiet_NaN();
    t.Cost(2, 2) = 1e20;
    for (int32_t v : DpBestPathIndices(t)) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 2);
    }
}

// Stage 2 is never given a count. No path can pass through it, so an exception is expected instead
// of an index.
TEST(DpBestPath, AStageWithoutCandidatesIsRefused) {
    DpTables t(2, 2);
    t.Count(1) = 2;
    EXPECT_THROW(DpBestPathIndices(t), std::invalid_argument);
}

TEST(FormantVocalTract, AFrameWithoutRootsInTheBandTakesTheDefaultFrequency) {
    RecordingMsgBox boxes;
    // All-zero coefficients give a predictor with no resonance at all. The fallback of 17.0
    // corresponds to 42500 / 2500 Hz and does not depend on the reference passed in.
    const auto zeros = Frames({std::vector<double>(kOrder, 0.0), std::vector<double>(kOrder, 0.0)});
    EXPECT_DOUBLE_EQ(FormantVocalTract(*zeros, 2833.33, kRate), 17.0);
    // Resonances outside 1500..4000 Hz only.
    const auto outside = Frames({FormantFrame({500, 1400, 4500}), FormantFrame({600, 1450, 4200})});
    EXPECT_DOUBLE_EQ(FormantVocalTract(*outside, 2833.33, kRate), 17.0);
    EXPECT_EQ(boxes.Count(), 0u);
}

// Which resonance of the band is taken depends on the reference frequency.
TEST(FormantVocalTract, FollowsTheResonanceNearestTheReference) {
    // All three resonances are present in every frame, so only the reference can change the
    // outcome. The distances are 167 against 833 Hz, 429 against 571 Hz, and 269 against 1269 Hz.
    const std::vector<double> frame = FormantFrame({1000, 2000, 3000}, 0.99);
    const auto run = Frames({frame, frame, frame, frame});
    struct Case {
        double reference, expected;
    };
    const std::vector<Case> cases = {
        {42500 / 15.0, 42500 / 3000.0},   // 2833 Hz: 3000 is nearer
        {42500 / 17.5, 42500 / 2000.0},   // 2429 Hz: 2000 is nearer
        {42500 / 13.0, 42500 / 3000.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(FormantVocalTract(*run, c.reference, kRate), c.expected, 0.02) << c.reference;
}

// A 1 x 24 matrix could also be read as 24 frames of order 1; it must count as one frame of order
// 24. Only 3000 Hz lies in the band, so the value is 14.17.
TEST(FormantVocalTract, AOneRowMatrixIsOneFrame) {
    const std::vector<double> frame = FormantFrame({900, 3000}, 0.99);
    auto row = std::make_shared<clsMatrix>();
    row->Initial_matrix(1, kOrder);
    for (int32_t i = 1; i <= kOrder; ++i) row->Real(1, i, frame[static_cast<size_t>(i - 1)]);
    EXPECT_NEAR(FormantVocalTract(*row, 2833.33, kRate), 42500 / 3000.0, 0.02);
    EXPECT_EQ(row->size1, 1);  // the caller's matrix is not changed
}

TEST(FormantVocalTract, ALongerTractGivesALargerValue) {
    // Uniform tubes: resonances at (2k - 1) c / 4L. Within these lengths the third resonance is
    // the band's one nearest the 16.2 cm reference.
    double previous = 0;
    // The third resonance falls from 3125 Hz at 14 cm to 2365 Hz at 18.5 cm, around the reference
    // of 2623 Hz. The expected value is 0.971 times the length, so it grows by about 1.46 per
    // step, more than the tolerance at any of these lengths.
    for (double length : {14.0, 15.5, 17.0, 18.5}) {
        std::vector<double> formants;
        for (int k = 1; k <= 5; ++k) {
            const double f = (2 * k - 1) * 35000 / (4 * length);
            if (f < 5000) formants.push_back(f);
        }
        const std::vector<double> frame = FormantFrame(formants, 0.98);
        const double v = FormantVocalTract(*Frames({frame, frame, frame, frame, frame}), 42500 / 16.2, kRate);
        EXPECT_GT(v, previous) << length;
        EXPECT_NEAR(v, 42500 / (5 * 35000 / (4 * length)), 0.05 * length) << length;
        previous = v;
    }
}

TEST(AverageVocalTract, EstimatesOnlyVoicedRunsLongerThanThreeFrames) {
    const std::vector<double> a = FormantFrame({1000, 3000}, 0.99);  // 14.17
    const std::vector<double> b = FormantFrame({1000, 2000}, 0.99);  // 21.25
    const auto parcor = Frames({a, a, a, a, b, b, b, b});
    // The second run has exactly three frames and must be left out. Counting it would pull the
    // result from 14.17 to (4 * 14.17 + 3 * 21.25) / 7 = 17.2.
    const auto key = KeyTable({1, 1, 1, 1, 0, 1, 1, 1});
    EXPECT_NEAR(AverageVocalTract(*key, *parcor, 2833.33, kRate), 42500 / 3000.0, 0.02);
}

TEST(AverageVocalTract, WeightsTheRunsByTheirLength) {
    const std::vector<double> a = FormantFrame({1000, 2500}, 0.99);
    const std::vector<double> b = FormantFrame({1000, 3000}, 0.99);
    std::vector<std::vector<double>> columns;
    std::vector<double> voicing;
    for (int i = 0; i < 4; ++i) columns.push_back(a), voicing.push_back(1);
    // The unvoiced frames keep the two runs apart, and the last run ends with the matrix, so it
    // has to be closed without an unvoiced frame after it.
    for (int i = 0; i < 2; ++i) columns.push_back(b), voicing.push_back(0);
    for (int i = 0; i < 8; ++i) columns.push_back(b), voicing.push_back(1);
    // (4 * 17 + 8 * 14.17) / 12 = 15.11. An unweighted mean of the two runs would be 15.58, well
    // outside the tolerance.
    const double expected = (4 * 42500 / 2500.0 + 8 * 42500 / 3000.0) / 12;
    EXPECT_NEAR(AverageVocalTract(*KeyTable(voicing), *Frames(columns), 2833.33, kRate), expected, 0.02);
}

TEST(AverageVocalTract, GivesZeroWithoutAnEstimatedRun) {
    RecordingMsgBox boxes;
    const std::vector<double> a = FormantFrame({1000, 3000}, 0.99);
    struct Case {
        std::vector<double> voicing;
        size_t frames;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1, 0, 1, 1, 1, 0}, 8},  // no voiced run longer than 3
        {{0, 0, 0, 0, 0}, 5},
        {{0.5, 0.5, 0.5, 0.5, 0.5}, 5},  // only 1.0 counts as voiced
        {{}, 1},                         // a single frame: the key is not looked at
    };
    // Every frame carries a usable 3000 Hz resonance, so a zero can only come from the voicing or
    // the frame count. The comparison is exact because nothing is averaged.
    for (const auto& c : cases) {
        const auto parcor = Frames(std::vector<std::vector<double>>(c.frames, a));
        EXPECT_EQ(AverageVocalTract(*KeyTable(c.voicing), *parcor, 2833.33, kRate), 0.0);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// A key table left from a shorter recording: the frames it does not cover count as unvoiced.
TEST(AverageVocalTract, FramesBeyondTheKeyTableCountAsUnvoiced) {
    RecordingMsgBox boxes;
    const std::vector<double> a = FormantFrame({1000, 3000}, 0.99);
    const std::vector<double> b = FormantFrame({1000, 2000}, 0.99);
    // The key covers the five frames of a; the six of b follow. If those counted as voiced, their
    // 21.25 would raise the average well above 14.17.
    const auto parcor = Frames({a, a, a, a, a, b, b, b, b, b, b});
    EXPECT_NEAR(AverageVocalTract(*KeyTable({1, 1, 1, 1, 1}), *parcor, 2833.33, kRate), 42500 / 3000.0, 0.02);
    EXPECT_EQ(boxes.Count(), 0u);
}

}  // namespace
