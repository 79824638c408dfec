// Speed of the pitch change: one engine call, one call of two linked engines, and the whole run
// over 60 s of generated stereo
// 44.1 kHz sound held in memory (no disk), at period ratios 0.5, 0.89 and 2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "voice/ClsWsolaQuick.h"
#include "voice/PitchChangeRun.h"
#include "voice/TalmorFunctions.h"

namespace {

// Measures pitch-change speed on three levels, all fed by the same generated tones: single
// 440-sample blocks through one engine, the same blocks through two linked engines, and the whole
// run through the block reader and writer interface. Each benchmark builds its signal and sets up
// its engines before the timed loop, so only the processing counts. The integer benchmark argument
// is the period ratio in hundredths, and the engines are passed its reciprocal.
constexpr int32_t kRate = 44100;

// Frames are interleaved: sample i of channel ch sits at i * channels + ch. The amplitudes add up
// to at most 0.6, so nothing clips.
std::vector<double> Music(int32_t frames, int channels) {
    std::vector<double> x(static_cast<size_t>(frames) * channels);
    for (int32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (int ch = 0; ch < channels; ++ch) {
            const double v = 0.3 * std::sin(2 * M_PI * (220.0 + 110.0 * ch) * t) +
                             0.2 * std::sin(2 * M_PI * 587.3 * t + ch) * std::sin(2 * M_PI * 0.5 * t) +
                             0.1 * std::sin(2 * M_PI * 1318.5 * t);
            // Rounding puts each value on the 16-bit grid, as if it had been read from a 16-bit
            // file.
            x[static_cast<size_t>(i) * channels + ch] = std::round(v * 32767.0) / 32768.0;
        }
    }
    return x;
}

// Serves a generated stereo source from memory and discards what is written.
class MemorySource : public WaveBlockIO {
public:
    explicit MemorySource(int32_t frames) : samples_(Music(frames, 2)) {
        info_ = {true, 2, kRate, 16, frames, {}, 0};
    }
    WaveSourceInfo ReadHeader(const std::string&) override { return info_; }
    void ReadRange(const std::string&, Array<double>& samples, int32_t first, int32_t last) override {
        // Frame numbers are 1-based and inclusive; a range reaching outside the sound is cut to
        // it.
        first = std::max(1, std::min(first, info_.Frames));
        last = std::max(first, std::min(last, info_.Frames));
        const int32_t count = last - first + 1;
        // The caller's array is reused while its frame count fits, so equal blocks cost no new
        // allocation.
        if (!samples.HasStorage() || samples.Count(2) != count) samples = Array<double>::Matrix(1, 2, 1, count);
        // Channels are the first index, so the interleaved samples copy straight in. Frames 441 to
        // 880 are 880 values from offset 880.
        std::copy_n(samples_.begin() + static_cast<ptrdiff_t>(first - 1) * 2, static_cast<size_t>(count) * 2,
                    samples.Cells().begin());
    }
    bool WriteBlock(const Array<int16_t>& block, int32_t, const std::string&, bool) override {
        benchmark::DoNotOptimize(block.Cells().data());
        return true;
    }
    void RemoveOutput(const std::string&) override {}

private:
    WaveSourceInfo info_;
    std::vector<double> samples_;
};

// Keeps the value and maximum it is given so they read back; the minimum stays 0.
class NoBar : public vb::ProgressBar {
public:
    int32_t Value() const override { return v_; }
    void Value(int32_t v) override { v_ = v; }
    int32_t Min() const override { return 0; }
    void Min(int32_t) override {}
    int32_t Max() const override { return m_; }
    void Max(int32_t v) override { m_ = v; }

private:
    int32_t v_ = 0, m_ = 0;
};

void BM_Wsola_Operation(benchmark::State& state) {
    const double Q_P = state.range(0) / 100.0;
    const int16_t N = 440;
    const std::vector<double> x = Music(kRate * 10, 1);
    ClsWsolaQuick engine;
    engine.SetUp(N, 10, 20);
    size_t at = 0;
    for (auto _ : state) {
        // Wraps before a block would pass the end: 441000 samples hold 1002 whole blocks, and the
        // last 120 samples are never used. The engine keeps its state across the wrap.
        if (at + N > x.size()) at = 0;
        benchmark::DoNotOptimize(engine.Wsola_Operation(std::span<const double>(x.data() + at, N), 1.0 / Q_P).data());
        at += N;
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_Wsola_Operation)->Arg(50)->Arg(89)->Arg(200);

// Both channels of a stereo stream through linked engines: one call per channel pair.
void BM_Wsola_OperationLinked(benchmark::State& state) {
    const double Q_P = state.range(0) / 100.0;
    const int16_t N = 440;
    const std::vector<double> x = Music(kRate * 10, 2);
    std::vector<double> left(x.size() / 2), right(x.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = x[2 * i], right[i] = x[2 * i + 1];
    ClsWsolaQuick engines[2];
    for (ClsWsolaQuick& e : engines) e.SetUp(N, 10, 20);
    size_t at = 0;
    for (auto _ : state) {
        if (at + N > left.size()) at = 0;
        const auto out = ClsWsolaQuick::Wsola_OperationLinked(engines[0], engines[1],
                                                              std::span<const double>(left.data() + at, N),
                                                              std::span<const double>(right.data() + at, N), 1.0 / Q_P);
        benchmark::DoNotOptimize(out[1].data());
        at += N;
    }
    // Counts the samples of both channels, so the rate compares directly with the single-engine
    // benchmark.
    state.SetItemsProcessed(state.iterations() * N * 2);
}
BENCHMARK(BM_Wsola_OperationLinked)->Arg(50)->Arg(89)->Arg(200);

void BM_PitchChange60sStereo(benchmark::State& state) {
    const double Q_P = state.range(0) / 100.0;
    MemorySource source(kRate * 60);
    NoBar bar;
    NoteProgress progress(bar);
    for (auto _ : state) {
        if (RunPitchChange(source, "in", "out", Q_P, progress) != PitchChangeResult::Done) state.SkipWithError("refused");
    }
    // Seconds of sound per measured second: 0.5 s per iteration gives 120.
    state.counters["realtime"] = benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PitchChange60sStereo)->Arg(50)->Arg(89)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
