// The clipping repair engine: its sizes per rate, a clean stream delayed and unchanged, where runs
// start and continue, a single sample beyond the threshold rebuilt when its centre reaches the
// middle of the line, a run too long to rebuild, the gain that rides over rebuilt peaks, and a fit
// on silence that fails without a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/support/RecordingMsgBox.h"
#include "voice/ClsRemoveOverPolynom.h"
#include "voice/ModOverPolynom.h"

namespace {

// An engine set up as the repair of a file sets it up for `rate`.
ClsRemoveOverPolynom EngineFor(int32_t rate) {
    const ClipRepairSizes z = ClipRepairSizesFor(rate);
    ClsRemoveOverPolynom e;
    e.SetUp(static_cast<int16_t>(z.LongestRun), static_cast<int16_t>(z.N), 1.0, 0.02, static_cast<int16_t>(z.Order),
            rate, 0.0, 2.0);
    return e;
}

std::vector<double> Feed(ClsRemoveOverPolynom& e, const std::vector<double>& in) {
    std::vector<double> out;
    out.reserve(in.size());
    for (double x : in) out.push_back(e.RemoveOver_Operation(x));
    return out;
}

// A mix of two sines with a little noise, as a recording has (pure tones make the predictor's
// system nearly singular), at `rate`.
std::vector<double> Tones(int32_t rate, size_t n, double amplitude) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        x[i] = amplitude * (0.7 * std::sin(2 * M_PI * 310 * t) + 0.3 * std::sin(2 * M_PI * 770 * t + 1)) + noise(gen);
    }
    return x;
}

TEST(ClipRepairEngine, SizesPerRate) {
    struct Row {
        int32_t rate, N, longest, L, C, p;
    };
    const Row rows[] = {
        {8000, 80, 27, 107, 54, 4},       {11025, 110, 37, 147, 74, 6},     {16000, 160, 53, 213, 107, 9},
        {22050, 220, 73, 293, 147, 12},   {32000, 319, 106, 425, 213, 17},  {44100, 440, 147, 587, 294, 24},
        {48000, 479, 160, 639, 320, 26},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rate);
        const ClipRepairSizes z = ClipRepairSizesFor(r.rate);
        EXPECT_EQ(z.N, r.N);
        EXPECT_EQ(z.LongestRun, r.longest);
        EXPECT_EQ(z.L, r.L);
        EXPECT_EQ(z.Order, r.p);
        const ClsRemoveOverPolynom e = EngineFor(r.rate);
        EXPECT_EQ(e.DelayLength(), r.L);
        EXPECT_EQ(e.CentrePosition(), r.C);
        EXPECT_EQ(e.PredictionOrder(), r.p);
    }
}

// Never beyond +-0.8 (exactly 0.8 included): the stream comes back delayed by L - 1 samples,
// zeros first; no fit, gain 1, quality 1.
TEST(ClipRepairEngine, CleanStreamComesBackDelayedAndUnchanged) {
    ClsRemoveOverPolynom e = EngineFor(22050);
    std::vector<double> in = Tones(22050, 4000, 0.75);
    in[1000] = 0.8;
    in[1001] = -0.8;
    const std::vector<double> out = Feed(e, in);
    const int32_t delay = e.DelayLength() - 1;
    ASSERT_EQ(delay, 292);
    for (int32_t i = 0; i < delay; ++i) ASSERT_EQ(out[i], 0.0) << i;
    for (size_t i = delay; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i - delay], 1e-12) << i;
    EXPECT_EQ(e.FitCount(), 0);
    EXPECT_NEAR(e.GainDivisor(), 1.0, 1e-12);
    EXPECT_EQ(e.QualityFlag(), 1);
}

// A single sample beyond 0.8 is a run of length 1, rebuilt L - C calls after it entered. Both
// predictions are bent to land on the threshold at the run's far end, which for a run of one
// sample is the sample itself: it comes out at exactly 0.8, its neighbours unchanged.
TEST(ClipRepairEngine, SingleSampleOverTheThresholdIsRebuilt) {
    ClsRemoveOverPolynom e = EngineFor(22050);
    std::vector<double> in = Tones(22050, 3000, 0.6);
    const size_t spike = 1500;
    in[spike] = 0.85;
    std::vector<double> out;
    for (size_t i = 0; i < in.size(); ++i) {
        out.push_back(e.RemoveOver_Operation(in[i]));
        const size_t repairedAt = spike + e.DelayLength() - e.CentrePosition();
        EXPECT_EQ(e.FitCount(), i < repairedAt ? 0 : 1) << i;
    }
    const size_t delay = e.DelayLength() - 1;
    EXPECT_NEAR(out[spike + delay], 0.8, 1e-12);
    EXPECT_NEAR(out[spike + delay - 1], in[spike - 1], 1e-12);
    EXPECT_NEAR(out[spike + delay + 1], in[spike + 1], 1e-12);
    EXPECT_EQ(e.QualityFlag(), 1);
}

// A constant 0.9 is one open run; when its centre reaches C it is longer than the engine can
// rebuild: the quality flag drops and the samples pass as they came.
TEST(ClipRepairEngine, ConstantLevelAboveTheThresholdSetsQualityZero) {
    ClsRemoveOverPolynom e = EngineFor(22050);
    const std::vector<double> out = Feed(e, std::vector<double>(2000, 0.9));
    EXPECT_EQ(e.QualityFlag(), 0);
    EXPECT_EQ(e.FitCount(), 0);
    EXPECT_NEAR(out.back() * e.GainDivisor(), 0.9, 1e-12);
}

// A level held at full scale is too long to rebuild and passes as it came, the gain untouched:
// every output is limited to +-0.99.
TEST(ClipRepairEngine, OutputIsLimitedToNinetyNineHundredths) {
    for (const double level : {1.0, -1.0}) {
        SCOPED_TRACE(level);
        ClsRemoveOverPolynom e = EngineFor(22050);
        const std::vector<double> out = Feed(e, std::vector<double>(2000, level));
        EXPECT_NEAR(e.GainDivisor(), 1.0, 1e-12);
        EXPECT_EQ(out.back(), 0.99 * level);
    }
}

// Runs start only strictly beyond the thresholds: a stream at exactly +-0.8 has none, a stream at
// 0.8 right after 0.85 continues the run (it is one run of the whole stretch, too long to rebuild).
TEST(ClipRepairEngine, ExactThresholdContinuesButDoesNotStartARun) {
    ClsRemoveOverPolynom exact = EngineFor(22050);
    std::vector<double> in(2000, 0.8);
    Feed(exact, in);
    EXPECT_EQ(exact.QualityFlag(), 1);
    EXPECT_EQ(exact.FitCount(), 0);
    ClsRemoveOverPolynom continued = EngineFor(22050);
    in[0] = 0.85;
    Feed(continued, in);
    EXPECT_EQ(continued.QualityFlag(), 0);
}

// A stream whose predictor is known exactly: a steady level `before` up to the run and `after`
// behind it. With order 1 the fit over such clean samples is x(n) = x(n - 1), so the forward
// prediction climbs in equal steps from `before` to 0.8 at the run's last sample and the backward
// one from `after` to 0.8 at its first; the cross-fade weighs the forward one by
// (R + 0.5 - i) / R at the run's i-th sample. The levels are exact binary fractions.
class SteadyLevels : public ::testing::Test {
protected:
    static constexpr double kBefore = 0.5, kAfter = 0.25;
    static constexpr size_t kRunStart = 400;

    // Feeds the levels around `run` through an engine of order 1 with the given line (L =
    // longest + n) and returns the outputs lined up with the input.
    std::vector<double> Repair(const std::vector<double>& run, int16_t longest = 20, int16_t n = 80) {
        engine_.SetUp(longest, n, 1.0, 0.02, 1, 22050, 0.0, 2.0);
        std::vector<double> in(kRunStart, kBefore);
        in.insert(in.end(), run.begin(), run.end());
        in.resize(in.size() + 400, kAfter);
        std::vector<double> out = Feed(engine_, in);
        out.erase(out.begin(), out.begin() + (engine_.DelayLength() - 1));
        return out;
    }

    // The rebuilt run of R samples.
    static std::vector<double> Expected(size_t R) {
        std::vector<double> v;
        for (size_t i = 1; i <= R; ++i) {
            const double forward = kBefore + (0.8 - kBefore) * i / R;
            const double backward = kAfter + (0.8 - kAfter) * (R + 1 - i) / R;
            const double w = (R + 0.5 - i) / R;
            v.push_back(w * forward + (1 - w) * backward);
        }
        return v;
    }

    ClsRemoveOverPolynom engine_;
};

// Runs of one to four samples come back as the cross-fade of the two bent predictions, exactly;
// the samples around them as they were, the gain untouched (nothing went beyond full scale).
TEST_F(SteadyLevels, RebuiltRunIsTheCrossFadeOfBothPredictions) {
    for (size_t R = 1; R <= 4; ++R) {
        SCOPED_TRACE(R);
        const std::vector<double> out = Repair(std::vector<double>(R, 0.9));
        EXPECT_EQ(engine_.FitCount(), 1);
        EXPECT_EQ(engine_.QualityFlag(), 1);
        const std::vector<double> want = Expected(R);
        for (size_t i = 0; i < R; ++i) EXPECT_NEAR(out[kRunStart + i], want[i], 1e-12) << i;
        EXPECT_NEAR(out[kRunStart - 1], kBefore, 1e-12);
        EXPECT_NEAR(out[kRunStart + R], kAfter, 1e-12);
        EXPECT_NEAR(engine_.GainDivisor(), 1.0, 1e-12);
    }
    // Two samples: the forward prediction reaches 0.65 then 0.8, the backward 0.8 then 0.525.
    const std::vector<double> two = Repair({0.9, 0.9});
    EXPECT_NEAR(two[kRunStart], 0.75 * 0.65 + 0.25 * 0.8, 1e-12);
    EXPECT_NEAR(two[kRunStart + 1], 0.25 * 0.8 + 0.75 * 0.525, 1e-12);
}

// Exactly 0.8 inside a run continues it: 0.9, 0.8, 0.9 is one run of three samples, all rebuilt;
// alone amid the levels it starts nothing and is not fitted.
TEST_F(SteadyLevels, ExactThresholdContinuesARunButStartsNone) {
    const std::vector<double> joined = Repair({0.9, 0.8, 0.9});
    const std::vector<double> want = Expected(3);
    EXPECT_EQ(engine_.FitCount(), 1);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(joined[kRunStart + i], want[i], 1e-12) << i;
    const std::vector<double> alone = Repair({0.8});
    EXPECT_EQ(engine_.FitCount(), 0);
    EXPECT_NEAR(alone[kRunStart], 0.8, 1e-12);
    EXPECT_EQ(engine_.QualityFlag(), 1);
}

// A run as long as the engine's longest is rebuilt; one sample longer passes as it came, unfitted.
TEST_F(SteadyLevels, LongestRunIsRebuiltAndOneMoreIsNot) {
    const std::vector<double> longest = Repair(std::vector<double>(20, 0.9));
    EXPECT_EQ(engine_.FitCount(), 1);
    EXPECT_NEAR(longest[kRunStart + 10], Expected(20)[10], 1e-12);
    const std::vector<double> tooLong = Repair(std::vector<double>(21, 0.9));
    EXPECT_EQ(engine_.FitCount(), 0);
    EXPECT_EQ(engine_.QualityFlag(), 0);
    EXPECT_NEAR(tooLong[kRunStart + 10], 0.9, 1e-12);
}

// The quality flag holds while the runs in the line span at most 15 % of it (the span of a run
// being its last position less its first) and drops beyond: in a line of 100, one run of 16
// samples (span 15) keeps it, 17 samples drop it, both rebuilt.
TEST_F(SteadyLevels, QualityDropsOnlyBeyondTheRunDensityLimit) {
    struct Row {
        size_t length;
        int16_t quality;
    };
    for (const Row row : {Row{15, 1}, Row{16, 1}, Row{17, 0}, Row{18, 0}}) {
        SCOPED_TRACE(row.length);
        const std::vector<double> out = Repair(std::vector<double>(row.length, 0.9));
        ASSERT_EQ(engine_.DelayLength(), 100);
        EXPECT_EQ(engine_.FitCount(), 1);
        EXPECT_EQ(engine_.QualityFlag(), row.quality);
        EXPECT_NEAR(out[kRunStart], Expected(row.length)[0], 1e-12);
    }
}

// A signal clipped well above the threshold has its peaks rebuilt beyond full scale: the
// overshoot raises the gain divisor, and every output stays within +-0.99.
TEST(ClipRepairEngine, GainRidesOverRebuiltPeaks) {
    ClsRemoveOverPolynom e = EngineFor(22050);
    std::vector<double> in = Tones(22050, 22050, 1.3);
    for (double& x : in) x = std::clamp(x, -0.95, 0.95);
    double largest = 0;
    for (double y : Feed(e, in)) largest = std::max(largest, std::abs(y));
    EXPECT_GT(e.FitCount(), 0);
    EXPECT_GT(e.OverLevel(), 0.0);
    EXPECT_GT(e.GainDivisor(), 1.1);
    EXPECT_LE(largest, 0.99);
}

// Silence around a run: the normal matrix's first column is all zeros, the fit fails without a
// message, and the run is left as it came.
TEST(ClipRepairEngine, FitOnSilenceFailsWithoutAMessage) {
    RecordingMsgBox boxes;
    ClsRemoveOverPolynom e = EngineFor(22050);
    std::vector<double> in(2000, 0.0);
    in[1000] = 0.9;
    const std::vector<double> out = Feed(e, in);
    EXPECT_EQ(e.FitCount(), 1);
    EXPECT_EQ(e.QualityFlag(), 0);
    EXPECT_NEAR(out[1000 + e.DelayLength() - 1], 0.9, 1e-12);
    EXPECT_EQ(boxes.Count(), 0u);
}

}  // namespace
