// Stereo pitch change keeps the channels aligned: a right channel that holds the left one
// delayed by k samples (plus other content) comes out delayed by k * Q_P within one sample in
// every stretch of the result, and the mono mix keeps the energy share of the source's. Also:
// the frame loop of one channel is exactly the engine, the resampler and the 16-bit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "MemoryWaveIO.h"
#include "TempSettings.h"
#include "audio/WavFile.h"
#include "voice/ClsWsolaQuick.h"
#include "voice/PitchChangeRun.h"
#include "voice/TalmorFunctions.h"
#include "voice/PitchShifter.h"
#include "voice/ResampleLinear.h"

namespace {

// Noise under 1.5 kHz (two one-pole low-passes), so that raising it an octave aliases nothing:
// the resampler interpolates without a low-pass of its own.
std::vector<double> DullNoise(int32_t rate, int32_t frames, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const double a = 1.0 - std::exp(-2 * M_PI * 1500.0 / rate);
    std::vector<double> x(frames);
    double y1 = 0, y2 = 0;
    for (double& v : x) {
        y1 += a * (noise(gen) - y1);
        y2 += a * (y1 - y2);
        v = 3 * y2;
    }
    return x;
}

// A melody: notes of four harmonics, a new one every tenth of a second, over noise (so that the
// channels' cross-correlation has one clear peak).
std::vector<double> Melody(int32_t rate, int32_t frames, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> pitch(150.0, 700.0);
    std::vector<double> x = DullNoise(rate, frames, seed + 100);
    const int32_t note = rate / 10;
    double f = pitch(gen), phase = 0;
    for (int32_t i = 0; i < frames; ++i) {
        if (i % note == 0) f = pitch(gen);
        phase += 2 * M_PI * f / rate;
        const double envelope = 0.6 + 0.4 * std::exp(-3.0 * (i % note) / note);
        x[i] += envelope * (std::sin(phase) + 0.5 * std::sin(2 * phase + 0.3) + 0.3 * std::sin(3 * phase + 1.1) +
                            0.2 * std::sin(4 * phase + 2.0));
    }
    return x;
}

// Left: a melody; right: the left delayed by k plus noise of its own at level `other`, both as
// 16-bit frames.
std::vector<int16_t> DelayedStereo(int32_t rate, int32_t frames, int32_t k, double other) {
    const std::vector<double> a = Melody(rate, frames, 1), b = DullNoise(rate, frames, 2);
    std::vector<int16_t> s;
    for (int32_t i = 0; i < frames; ++i) {
        const double left = a[i], right = (i >= k ? a[i - k] : 0.0) + other * b[i];
        s.push_back(static_cast<int16_t>(std::lrint(left * 0.25 * 32767)));
        s.push_back(static_cast<int16_t>(std::lrint(right * 0.25 * 32767 / (1 + other))));
    }
    return s;
}

// The delay of the right channel against the left over [from, from + length): the lag d in
// [-range, range] that maximises sum left[i] * right[i + d], refined between samples by the
// parabola through its neighbours.
double DelayAt(const std::vector<double>& left, const std::vector<double>& right, size_t from, size_t length,
               int32_t range) {
    std::vector<double> sums;
    for (int32_t d = -range; d <= range; ++d) {
        double sum = 0;
        for (size_t i = from; i < from + length; ++i) sum += left[i] * right[i + d];
        sums.push_back(sum);
    }
    size_t best = 0;
    for (size_t j = 1; j < sums.size(); ++j) {
        if (sums[j] > sums[best]) best = j;
    }
    double offset = 0;
    if (best > 0 && best + 1 < sums.size()) {
        const double a = sums[best - 1], b = sums[best], c = sums[best + 1];
        if (a - 2 * b + c < 0) offset = 0.5 * (a - c) / (a - 2 * b + c);
    }
    return static_cast<double>(best) - range + offset;
}

// The mono mix's energy over the channels' energy: 1 for equal channels, 1/2 for unrelated ones.
double MonoShare(const std::vector<double>& left, const std::vector<double>& right, size_t from) {
    double mix = 0, sides = 0;
    for (size_t i = from; i < left.size(); ++i) {
        mix += (left[i] + right[i]) * (left[i] + right[i]);
        sides += left[i] * left[i] + right[i] * right[i];
    }
    return mix / (2 * sides);
}

TEST(StereoPitchChange, ChannelsKeepTheirDelayAndTheMonoMixItsEnergy) {
    struct Case {
        int32_t rate;
        int32_t k;
        double Q_P;
        double other;  // level of the right channel's own content
    };
    const Case cases[] = {
        {22050, 7, 0.5, 0.3},  {22050, 12, 0.89, 0.3}, {22050, 5, 2.0, 0.3},   {44100, 9, std::pow(2.0, 1.0 / 6), 0.3},
        {44100, 10, 1.5, 0.5}, {44100, 3, 0.89, 0.2},  {48000, 16, 0.75, 0.3}, {44100, 4, 0.5, 0.3},
    };
    TempSettings settings;
    for (const Case& c : cases) {
        const int32_t frames = c.rate * 4;
        MemoryWaveIO io(2, c.rate, DelayedStereo(c.rate, frames, c.k, c.other));
        vb::SilentProgressBar bar;
        NoteProgress progress(bar);
        ASSERT_EQ(RunPitchChange(io, "in", "out", c.Q_P, progress), PitchChangeResult::Done);
        const std::vector<double> left = Channel(io.Output, 2, 0), right = Channel(io.Output, 2, 1);
        const std::vector<double> sourceLeft = Channel(io.Source, 2, 0), sourceRight = Channel(io.Source, 2, 1);

        // Every stretch of the result, from past the engine's lead-in to the end.
        const double expected = c.k * c.Q_P;
        const int32_t range = static_cast<int32_t>(2 * expected) + 8;
        const size_t N = static_cast<size_t>(PitchChangeSizesFor(c.rate, frames).N);
        const size_t length = 2048, from = 4 * N;
        int windows = 0;
        for (size_t at = from; at + length + range < left.size(); at += length / 2, ++windows) {
            const double d = DelayAt(left, right, at, length, range);
            ASSERT_LE(std::abs(d - expected), 1.0) << "rate " << c.rate << " k " << c.k << " Q_P " << c.Q_P
                                                   << ": delay " << d << " at sample " << at;
        }
        EXPECT_GT(windows, 80);

        const double source = MonoShare(sourceLeft, sourceRight, from), result = MonoShare(left, right, from);
        EXPECT_NEAR(result, source, 0.03 * source) << "rate " << c.rate << " k " << c.k << " Q_P " << c.Q_P;
    }
}

TEST(PitchShifter, OneChannelIsTheEngineTheResamplerAndTheWriterConversion) {
    // Mono results are exactly the engine's, resampled and converted as the WAV writer does, at
    // frame lengths with and without a whole number of groups of four.
    struct Sizes {
        int32_t rate;
        int16_t N, b;
    };
    for (const Sizes z : {Sizes{44100, 440, 10}, Sizes{48000, 479, 11}, Sizes{11025, 110, 2}}) {
        const int32_t frames = z.N * 300;
        const std::vector<double> x = Melody(z.rate, frames, 5);
        std::vector<double> in(frames);
        for (int32_t i = 0; i < frames; ++i) in[i] = std::lrint(x[i] * 0.3 * 32767) / 32768.0;
        for (double Q_P : {0.5, 0.89, std::pow(2.0, 1.0 / 6), 1.5, 2.0}) {
            PitchShifter shifter;
            shifter.Start(1, z.N, z.b, 1.0 / Q_P);
            std::vector<int16_t> out(frames);
            shifter.Process(in, frames, out);

            ClsWsolaQuick engine;
            engine.SetUp(z.N, z.b, 20);
            std::vector<double> resampled(z.N + 1);
            double remembered = 0;
            for (int32_t at = 0; at < frames; at += z.N) {
                const auto stretched = engine.Wsola_Operation(std::span<const double>(in.data() + at, z.N), 1.0 / Q_P);
                ASSERT_EQ(ResampleLinear(stretched, static_cast<double>(z.N) / stretched.size(), resampled, remembered),
                          z.N);
                for (int32_t i = 0; i < z.N; ++i) {
                    ASSERT_EQ(out[at + i], audio::ToInt16Sample(resampled[i]))
                        << "N " << z.N << " Q_P " << Q_P << " at " << at + i;
                }
            }
        }
    }
}

}  // namespace
