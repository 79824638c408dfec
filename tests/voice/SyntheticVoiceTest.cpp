// The synthetic voices the measured voice tests use: their period, silence, noise and files.
#include "tests/voice/SyntheticVoice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace {

// The lag in minLag..maxLag of the largest normalised autocorrelation of x[from, from + len).
int BestLag(const std::vector<double>& x, size_t from, size_t len, int minLag, int maxLag) {
    // The caller must leave maxLag samples after the window, since x[i + lag] is read up to from +
    // len - 1 + maxLag. An empty lag range gives minLag.
    int best = minLag;
    // Below -1, the lowest possible correlation, so the first lag is always taken.
    double bestR = -2;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + len; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        // Dividing by both energies keeps a louder stretch from winning by level alone; the tiny
        // term makes silence give 0 instead of 0 / 0.
        const double r = xy / std::sqrt(xx * yy + 1e-30);
        // Strictly greater, so equal peaks keep the shorter lag.
        if (r > bestR) bestR = r, best = lag;
    }
    return best;
}

TEST(SyntheticVoiceTest, PeriodFollowsTheContour) {
    const struct {
        const char* name;
        synthvoice::Voice voice;
        double at;  // seconds
    } cases[] = {
        {"steady 150 Hz", synthvoice::Voice{}, 0.5},
        {"low 90 Hz at 44100", synthvoice::LowVoice(synthvoice::Steady(90), 1.0, 44100), 0.5},
        {"high 320 Hz at 48000", synthvoice::HighVoice(synthvoice::Steady(320), 1.0, 48000), 0.5},
        {"glide 120 to 240 Hz, middle", synthvoice::LowVoice(synthvoice::Glide(120, 240, 1.0), 1.0), 0.5},
    };
    for (const auto& c : cases) {
        const std::vector<double> x = synthvoice::Synthesize(c.voice);
        ASSERT_EQ(x.size(), size_t(c.voice.Seconds * c.voice.Rate)) << c.name;
        const double f0 = c.voice.Pitch(c.at);
        const double period = c.voice.Rate / f0;
        // At 150 Hz the period is 147 samples, the window is 441 samples from 11025, and lags 88
        // to 205 are tried. Half and double the period fall outside, so an octave error cannot be
        // picked.
        const int lag = BestLag(x, size_t(c.at * c.voice.Rate), size_t(c.voice.Rate * 0.02), int(period * 0.6),
                                int(period * 1.4));
        // For 147 samples this allows about 5.4, which covers whole-number lags and the glide's
        // drift within the window.
        EXPECT_NEAR(lag, period, period * 0.03 + 1) << c.name;
        double peak = 0;
        for (double s : x) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, c.voice.Peak, 1e-12) << c.name;
    }
}

TEST(SyntheticVoiceTest, SilenceAndNoiseWhereTheContourIsZero) {
    synthvoice::Voice v;
    v.Pitch = synthvoice::Between(synthvoice::Steady(200), 0.5, 1.0);
    const std::vector<double> quiet = synthvoice::Synthesize(v);
    // Exact zeros are right: the filters start at rest and only look back, and the first pulse
    // falls exactly on sample 11025, leaving no share for the sample before it.
    for (size_t i = 0; i < 11025; ++i) ASSERT_EQ(quiet[i], 0.0) << i;
    v.NoiseWhereSilent = 0.1;
    const std::vector<double> noisy = synthvoice::Synthesize(v);
    double peak = 0;
    // The noise is written after the voice is scaled to its peak, so 0.1 is its absolute limit.
    for (size_t i = 0; i < 11025; ++i) peak = std::max(peak, std::abs(noisy[i]));
    EXPECT_GT(peak, 0.05);
    EXPECT_LE(peak, 0.1);
    EXPECT_EQ(noisy, synthvoice::Synthesize(v));  // reproducible
}

TEST(SyntheticVoiceTest, WrittenFileReadsBack) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = (std::filesystem::temp_directory_path() / ("synthetic-voice-" + std::to_string(::getpid()) + ".wav")).string();
    const std::vector<double> x = synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Vibrato(250, 0.03, 5), 0.2));
    ASSERT_TRUE(synthvoice::WriteWav(path, x, 22050, 2, std::vector<double>(x.size(), 0.25)));
    const audio::WavReadResult r = audio::wavread_matrix(path);
    // Removed before the checks, so a fatal failure leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_EQ(r.bits, 16);
    ASSERT_EQ(r.samples->size1, int32_t(x.size()));
    ASSERT_EQ(r.samples->size2, 2);
    // Rows count from 1 and x from 0. A step of 97 samples the 4410 rows at 46 places.
    for (int32_t k = 1; k <= r.samples->size1; k += 97) {
        EXPECT_NEAR(r.samples->Real(k, 1), x[k - 1], 1.0 / 32768) << k;
        // 0.25 is 8192 / 32768, a whole 16-bit step, so it returns exactly; the voice above may be
        // off by one step.
        EXPECT_DOUBLE_EQ(r.samples->Real(k, 2), 0.25) << k;
    }
}

}  // namespace
