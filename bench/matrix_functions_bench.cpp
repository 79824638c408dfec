// Speed of the element-wise functions on a million cells: SinM, ExpM and LogM of the complex
// matrix beside the real matrix's and the complex-element matrix's. Each iteration includes
// building the result object. The counter allocs/call is the number of heap allocations of one
// call, which stays a handful whatever the size: the frame allocates per call, never per cell
// (the complex-element matrix's result holds one new scalar per cell, which it counts too).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

// Counts the heap allocations of the benchmark program.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The new above takes its memory from malloc, so free is its match; GCC, once it inlines a delete
// where the pointer came from operator new, does not see that and reports a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int32_t kCells = 1'000'000;

Array<double> RandomRow(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-3, 3);
    Array<double> a = Array<double>::Vector(1, kCells);
    for (double& c : a.Cells()) c = d(gen);
    return a;
}

// Times f of x per iteration, with the allocations of one call.
template <class K, class F>
void Run(benchmark::State& state, const std::shared_ptr<K>& x, F f) {
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(f(*x));
        allocations = g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.counters["allocs/call"] = static_cast<double>(allocations);
}

const auto& Real() {
    static const auto x = MakeMatrix(RandomRow(1));
    return x;
}
const auto& Complex() {
    static const auto x = MakeComplexMatrix(RandomRow(1), RandomRow(2));
    return x;
}
const auto& Element() {
    static const auto x = std::make_shared<clsMatrixComplex>()->SetComplexAll(RandomRow(1), RandomRow(2));
    return x;
}

constexpr auto kSin = [](const auto& x) { return x.SinM(); };
constexpr auto kExp = [](const auto& x) { return x.ExpM(); };
constexpr auto kLog = [](const auto& x) { return x.LogM(); };

void BM_RealSinM(benchmark::State& s) { Run(s, Real(), kSin); }
void BM_ComplexSinM(benchmark::State& s) { Run(s, Complex(), kSin); }
void BM_ElementSinM(benchmark::State& s) { Run(s, Element(), kSin); }
void BM_RealExpM(benchmark::State& s) { Run(s, Real(), kExp); }
void BM_ComplexExpM(benchmark::State& s) { Run(s, Complex(), kExp); }
void BM_ElementExpM(benchmark::State& s) { Run(s, Element(), kExp); }
void BM_RealLogM(benchmark::State& s) { Run(s, Real(), kLog); }  // negative cells: complex result
void BM_ComplexLogM(benchmark::State& s) { Run(s, Complex(), kLog); }
void BM_ElementLogM(benchmark::State& s) { Run(s, Element(), kLog); }

BENCHMARK(BM_RealSinM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexSinM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementSinM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealExpM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexExpM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementExpM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealLogM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexLogM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementLogM)->Unit(benchmark::kMillisecond);

}  // namespace
