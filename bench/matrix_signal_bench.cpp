// Speed of the real matrix's signal methods at the sizes the voice processing uses: the Fourier
// transform of autocorrelation frames (and of a complex vector beside it), Burg analysis at order 24 with 660-sample windows stepping
// by 220 samples at 22050 samples per second, and the peak limiter with its 500 ms dip over an
// amplified recording.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace {

constexpr int kRate = 22050;

// A voiced-sounding test signal: a few harmonics with a slow vibrato and some noise.
std::shared_ptr<clsMatrix> Sound(int samples, double gain) {
    std::mt19937 gen(1);
    std::normal_distribution<double> noise(0, 0.02);
    Array<double> a = Array<double>::Vector(1, samples);
    const double twoPi = 8 * std::atan(1.0);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kRate;
        const double f0 = 140 + 15 * std::sin(twoPi * 0.5 * t);
        double v = 0;
        for (int h = 1; h <= 5; ++h) v += std::sin(twoPi * f0 * h * t) / (h + 1);
        a.Cells()[static_cast<size_t>(i)] = gain * (0.6 * v + noise(gen));
    }
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

void BM_fftm(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    auto x = Sound(n * 3 / 4, 1);
    for (auto _ : state) benchmark::DoNotOptimize(x->fftm(n));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftm)->Arg(1024)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The complex transform runs the same kernel on two parts; the target is within twice the time of
// the real transform of the same length.
void BM_fftm_Complex(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const auto x = MakeComplexMatrix(Sound(n * 3 / 4, 1)->GetRealAll(), Sound(n * 3 / 4, 0.5)->GetRealAll());
    for (auto _ : state) benchmark::DoNotOptimize(x->fftm(n));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftm_Complex)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_Parcor_Burg(benchmark::State& state) {
    auto x = Sound(static_cast<int>(state.range(0)) * kRate, 1);
    for (auto _ : state) {
        int32_t window = 660, shift = 220;
        benchmark::DoNotOptimize(x->Parcor_Burg(24, &window, &shift));
    }
}
BENCHMARK(BM_Parcor_Burg)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Parcor_Burg1(benchmark::State& state) {
    auto x = Sound(static_cast<int>(state.range(0)) * kRate, 1);
    for (auto _ : state) {
        int32_t window = 660, shift = 220;
        benchmark::DoNotOptimize(x->Parcor_Burg1(24, &window, &shift));
    }
}
BENCHMARK(BM_Parcor_Burg1)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// The voice transformation amplifies a synthesised sound by 1.5 and limits it with 500 ms dips
// (arguments: seconds, gain in tenths). A gain of 4 makes thousands of passes.
void BM_Hanning_Normaliz(benchmark::State& state) {
    auto x = Sound(static_cast<int>(state.range(0)) * kRate, double(state.range(1)) / 10);
    for (auto _ : state) benchmark::DoNotOptimize(x->Hanning_Normaliz(*x, 500, kRate));
}
BENCHMARK(BM_Hanning_Normaliz)->Args({10, 15})->Args({10, 40})->Unit(benchmark::kMillisecond);

}  // namespace
