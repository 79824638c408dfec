// The pitch analysis: the shape of its result (rows, key table, mean period, flag), silence, the
// path search, and the measured accuracy on synthetic voices of known pitch.
#include "voice/analysis/PitchTracking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/voice/SyntheticVoice.h"

namespace {

// Builds a 1 x n row matrix from the samples. The length is read into the array's shape before v
// is moved into its cells, because a moved-from vector no longer has a reliable size.
std::shared_ptr<clsMatrix> RowOf(std::vector<double> v) {
    Array<double> a = Array<double>::Vector(1, int32_t(v.size()));
    a.Cells() = std::move(v);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

// The four parts of one result, unpacked. An empty track together with flag -1 means that the
// analysis returned null. Column 3 of the key table is 1 for a voiced frame and 0 for an unvoiced
// one.
struct Analysis {
    std::vector<double> track;
    std::shared_ptr<clsMatrix> key;
    double mean = 0;
    int flag = -1;
};

// The result is a column of four cells: track, key table, mean period and flag. The shape check is
// an EXPECT because gtest's ASSERT macros need a function returning void.
Analysis Analyse(const std::vector<double>& x, int32_t fs = 22050) {
    const std::shared_ptr<clsVariant> res = PitchAnalysisCore(*RowOf(x), fs, 4410);
    Analysis a;
    if (!res) return a;
    auto track = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(1, 1).Object());
    a.track = track->Cells();
    EXPECT_EQ(track->size2, 1);
    a.key = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(2, 1).Object());
    a.mean = res->GetArr(3, 1).ToDouble();
    a.flag = int(res->GetArr(4, 1).ToDouble());
    return a;
}

std::vector<double> SteadyVoice(double hz, double seconds) {
    return synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(hz), seconds));
}

TEST(PitchTrackingTest, OneRowPerFrameStartedAndTheKeyTable) {
    // 1.1 seconds are 24255 samples, so cutting up to 22050 from the front stays in range.
    const std::vector<double> voice = SteadyVoice(150, 1.1);  // longer than the longest case
    // A started frame counts as a row: 1320 samples give 6 rows, 1321 give 7, and 22050 = 100 *
    // 220 + 50 give 101.
    const struct {
        size_t samples;
        size_t rows;
    } cases[] = {
        {6 * 220, 6}, {6 * 220 + 1, 7}, {100 * 220, 100}, {100 * 220 + 219, 101}, {22050, 101},
    };
    for (const auto& c : cases) {
        const Analysis a = Analyse(std::vector<double>(voice.begin(), voice.begin() + long(c.samples)));
        ASSERT_EQ(a.track.size(), c.rows) << c.samples;
        ASSERT_EQ(a.key->size1, int32_t(c.rows));
        ASSERT_EQ(a.key->size2, 3);
        // Sample numbers are 1-based and inclusive. The last row states a whole frame even when
        // the input ends inside it: with 1321 samples row 7 runs from 1321 to 1540.
        for (int32_t f = 1; f <= int32_t(c.rows); ++f) {
            EXPECT_EQ(a.key->Real(f, 1), (f - 1) * 220.0 + 1) << f;
            EXPECT_EQ(a.key->Real(f, 2), f * 220.0) << f;
        }
        // The first frame repeats the first estimate; the frames behind the last estimate repeat it.
        EXPECT_EQ(a.track[0], a.track[1]) << c.samples;
        // In both shortest cases the last estimate is in row 3: 1320 samples have 6 rows and rows
        // 4 to 6 repeat it, 1321 have 7 and rows 4 to 7 repeat it.
        const size_t tail = c.samples % 220 == 0 ? 3 : 4;
        for (size_t k = 1; k <= tail; ++k) EXPECT_EQ(a.track[c.rows - k], a.track[c.rows - tail - 1]) << c.samples;
    }
}

TEST(PitchTrackingTest, TooShortForTheTablesGivesNoResult) {
    // The last length is 1319, one sample below the shortest accepted input. Silence of 1320
    // samples must still give a result, so only the length decides here.
    for (size_t n : {size_t(0), size_t(219), size_t(5 * 220 + 219)})
        EXPECT_EQ(PitchAnalysisCore(*RowOf(std::vector<double>(n, 0.1)), 22050, 4410), nullptr) << n;
    EXPECT_NE(PitchAnalysisCore(*RowOf(std::vector<double>(6 * 220, 0.0)), 22050, 4410), nullptr);
}

TEST(PitchTrackingTest, SilenceAndNoiseAreUnvoiced) {
    const std::vector<double> inputs[] = {std::vector<double>(22050, 0.0), synthvoice::Noise(1.0, 22050, 0.3)};
    for (const auto& x : inputs) {
        const Analysis a = Analyse(x);
        ASSERT_EQ(a.track.size(), 101u);
        // Flag 2 marks an input without voiced frames. Its periods and mean are then exactly 220,
        // a fixed value and no estimate, hence the comparisons without tolerance.
        EXPECT_EQ(a.flag, 2);
        EXPECT_EQ(a.mean, 220.0);
        for (double p : a.track) EXPECT_EQ(p, 220.0);
        for (int32_t f = 1; f <= a.key->size1; ++f) EXPECT_EQ(a.key->Real(f, 3), 0.0) << f;
    }
}

TEST(PitchTrackingTest, SteadyVoiceIsVoicedWithItsPeriod) {
    for (double hz : {100.0, 150.0, 220.0}) {
        const Analysis a = Analyse(SteadyVoice(hz, 1.0));
        EXPECT_EQ(a.flag, 0) << hz;
        // The mean is a period in samples, not a frequency: 150 Hz gives 147, with 1 % or 1.47
        // samples allowed.
        EXPECT_NEAR(a.mean, 22050 / hz, 0.01 * 22050 / hz) << hz;
        for (int32_t f = 1; f <= a.key->size1; ++f) EXPECT_EQ(a.key->Real(f, 3), 1.0) << hz << " " << f;
    }
    // A pitch jump of a fifth sets the variation flag.
    std::vector<double> jump = SteadyVoice(150, 0.5), high = SteadyVoice(225, 0.5);
    jump.insert(jump.end(), high.begin(), high.end());
    EXPECT_EQ(Analyse(jump).flag, 1);
}

TEST(PitchTrackingTest, AtOtherRatesTheFramesScale) {
    // At 44100 samples per second the frame has 440 samples and the periods double.
    const std::vector<double> x =
        synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(150), 1.0, 44100));
    const std::shared_ptr<clsVariant> res = PitchAnalysisCore(*RowOf(x), 44100, 4410);
    ASSERT_TRUE(res);
    const auto key = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(2, 1).Object());
    EXPECT_EQ(key->Real(2, 1), 441.0);
    EXPECT_NEAR(res->GetArr(3, 1).ToDouble(), 294.0, 3.0);
}

TEST(PitchTrackingTest, TransitionTableKeepsThePairsThatExist) {
    // Entry (t, k, j) belongs to the step from candidate k of row t to candidate j of row t + 1.
    // Counts 2, 3, 1 therefore give 2 x 3 pairs for the first step and 3 x 1 for the second.
    TransitionCosts trans({2, 3, 1});
    trans(1, 2, 3) = 0.5;
    trans(2, 3, 1) = 0.25;
    const TransitionCosts& read = trans;
    EXPECT_EQ(read(1, 2, 3), 0.5);
    EXPECT_EQ(read(2, 3, 1), 0.25);
    // This pair exists but was not set, so it reads as 0 like the pairs outside the table.
    EXPECT_EQ(read(1, 1, 1), 0.0);
    EXPECT_EQ(read(1, 3, 1), 0.0);  // row 1 has two candidates
    EXPECT_EQ(read(2, 1, 2), 0.0);  // row 3 has one
    EXPECT_EQ(read(3, 1, 1), 0.0);  // no row behind the last
}

TEST(PitchTrackingTest, PathSearchAddsCostsAndKeepsTheLowerCandidateOnTies) {
    // In "transition decides" the local costs are (0.5, 0.4) and (0.3, 0.4). Path 1-1 costs 0.5 +
    // 0 + 0.3 = 0.8 and path 2-2 costs 0.4 + 0.5 + 0.4 = 1.3, so the dearer first candidate wins.
    // In "one candidate row" the 0.1 in row 1 lies beyond its count and must be ignored.
    const struct {
        const char* name;
        std::vector<double> cost;  // column-major R x C
        int32_t R, C;
        std::vector<int32_t> count;
        std::vector<double> trans;  // (t, k, j) row-major over t, k, j
        std::vector<double> path;
    } cases[] = {
        {"cheapest local", {0.5, 0.2, 0.1, 0.9}, 2, 2, {2, 2}, {0, 0, 0, 0}, {2, 1}},
        {"transition decides", {0.5, 0.3, 0.4, 0.4}, 2, 2, {2, 2}, {0, 1, 1, 0.5}, {1, 1}},
        {"ties", {0.3, 0.3, 0.3, 0.3}, 2, 2, {2, 2}, {0, 0, 0, 0}, {1, 1}},
        {"one candidate row", {0.7, 0.1, 0.1, 0.0}, 2, 2, {1, 2}, {0.5, 0, 0, 0}, {1, 2}},
    };
    for (const auto& c : cases) {
        TransitionCosts trans(c.count);
        // Only pairs within the counts are written, while the index keeps the full width C, so the
        // unused places in the list are skipped.
        for (int32_t k = 1; k <= c.count[0]; ++k)
            for (int32_t j = 1; j <= c.count[1]; ++j) trans(1, k, j) = c.trans[size_t((k - 1) * c.C + (j - 1))];
        Array<double> a = Array<double>::Matrix(1, c.R, 1, c.C);
        a.Cells() = c.cost;
        const auto cost = std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
        EXPECT_EQ(PitchCandidatePath(*cost, trans, c.count)->Cells(), c.path) << c.name;
    }
}

// --- Measured accuracy ------------------------------------------------------------------------------

struct Measured {
    std::vector<double> errors;  // per cent, voiced frames judged voiced
    int right = 0, judged = 0;
};

// Compares frame by frame with the contour at the frame's centre; frames within 3 of a change
// between voice and no voice are not judged, and the period only where it was estimated.
void Measure(const synthvoice::Voice& v, Measured& m) {
    const std::vector<double> x = synthvoice::Synthesize(v);
    const Analysis a = Analyse(x, v.Rate);
    ASSERT_FALSE(a.track.empty());
    // A frame of 220 samples fits 22050 samples per second only; voices at another rate would need
    // N scaled.
    const int32_t N = 220, rows = int32_t(a.track.size());
    // The contour is 0 where there is no voice. Frame 1 is compared at sample 110, frame 2 at 330.
    auto truth = [&](int32_t f) { return v.Pitch(((f - 1) * N + N / 2.0) / v.Rate); };
    for (int32_t f = 1; f <= rows; ++f) {
        bool nearChange = false;
        // A change between frames 50 and 51 leaves out frames 48 to 53.
        for (int32_t g = std::max(1, f - 3); g <= std::min(rows, f + 3); ++g)
            nearChange |= (truth(g) > 0) != (truth(f) > 0);
        if (nearChange) continue;
        const bool voiced = truth(f) > 0, saidVoiced = a.key->Real(f, 3) == 1.0;
        ++m.judged;
        if (voiced == saidVoiced) ++m.right;
        // The first frame and the frames behind the last estimate repeat their neighbours' periods.
        const bool estimated = f >= 2 && f <= rows - 4;
        // The track holds periods, so the rate divided by one gives hertz. A period of 148 instead
        // of 147 is an error of about 0.68 %.
        if (voiced && saidVoiced && estimated) m.errors.push_back(std::abs(v.Rate / a.track[size_t(f - 1)] / truth(f) - 1) * 100);
    }
}

TEST(PitchTrackingTest, SyntheticVoicesAreFollowed) {
    using namespace synthvoice;
    const Voice voices[] = {
        LowVoice(Steady(110), 2.0),
        LowVoice(Steady(85), 2.0),
        HighVoice(Steady(240), 2.0),
        HighVoice(Steady(380), 2.0),
        LowVoice(Glide(100, 200, 2.0), 2.0),
        HighVoice(Glide(400, 200, 2.0), 2.0),
        LowVoice(Vibrato(140, 0.05, 5.5), 2.0),
        HighVoice(Vibrato(260, 0.04, 6.0), 2.0),
        LowVoice(Between(Steady(130), 0.5, 1.5), 2.0),
        [] {
            Voice v = HighVoice(Between(Vibrato(220, 0.03, 5), 0.4, 1.6), 2.0);
            v.NoiseWhereSilent = 0.05;
            return v;
        }(),
    };
    Measured m;
    for (const Voice& v : voices) Measure(v, m);
    // Guards the median and the last element below, and also the division: an error is recorded
    // only for a judged frame.
    ASSERT_FALSE(m.errors.empty());
    std::vector<double> e = m.errors;
    std::sort(e.begin(), e.end());
    const double median = e[e.size() / 2], worst = e.back();
    const double share = double(m.right) / m.judged;
    std::cout << "pitch error median " << median << " %, worst " << worst << " %; voicing right " << share * 100
              << " % of " << m.judged << " frames\n";
    EXPECT_LT(median, 0.5);
    // A single octave error, 50 % or 100 % off, would break this limit, though the median would
    // hide it.
    EXPECT_LT(worst, 2.0);
    EXPECT_GT(share, 0.97);
}

}  // namespace
