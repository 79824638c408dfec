// Speed of the matrix arithmetic: the matrix product of two 256 x 256 matrices, and the
// element-wise work that the WAV writer and the voice analysis do on whole recordings (one row of
// a million or ten million samples): Times and Rdivide by a number, Minus of two rows, AbsM and
// Minmax. The complex matrix's product and element-wise product of the same sizes stand beside
// the real ones (a complex product is four real ones). Each iteration includes building the result
// object.
#include <benchmark/benchmark.h>

#include <random>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace {

std::shared_ptr<clsMatrix> RandomMatrix(int32_t rows, int32_t cols, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1, 1);
    Array<double> a = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
    for (double& c : a.Cells()) c = d(gen);
    return MakeMatrix(a);
}

std::shared_ptr<clsComplexMatrix> RandomComplex(int32_t rows, int32_t cols, unsigned seed) {
    return MakeComplexMatrix(RandomMatrix(rows, cols, seed)->GetRealAll(),
                             RandomMatrix(rows, cols, seed + 100)->GetRealAll());
}

// Times `op` of x and the operand per iteration, counting `items` steps of work each.
template <class K, class Op>
void RunOperator(benchmark::State& state, const std::shared_ptr<K>& x, const Variant& operand, Op op,
                 int64_t items) {
    for (auto _ : state) benchmark::DoNotOptimize(op(*x, operand));
    state.SetItemsProcessed(state.iterations() * items);
}
constexpr auto kMTimes = [](const auto& x, const Variant& y) { return x.MTimes(y); };
constexpr auto kTimes = [](const auto& x, const Variant& y) { return x.Times(y); };
constexpr auto kMinus = [](const auto& x, const Variant& y) { return x.Minus(y); };
constexpr auto kRdivide = [](const auto& x, const Variant& y) { return x.Rdivide(y); };

int32_t Length(const benchmark::State& state) {
    return static_cast<int32_t>(state.range(0));
}

void BM_MTimes256(benchmark::State& state) {
    RunOperator(state, RandomMatrix(256, 256, 1), Variant(RandomMatrix(256, 256, 2)), kMTimes,
                256LL * 256 * 256);
}
BENCHMARK(BM_MTimes256)->Unit(benchmark::kMillisecond);

void BM_ComplexMTimes256(benchmark::State& state) {
    RunOperator(state, RandomComplex(256, 256, 1), Variant(RandomComplex(256, 256, 2)), kMTimes,
                256LL * 256 * 256);
}
BENCHMARK(BM_ComplexMTimes256)->Unit(benchmark::kMillisecond);

void BM_TimesNumber(benchmark::State& state) {
    RunOperator(state, RandomMatrix(1, Length(state), 3), Variant(0.5), kTimes, state.range(0));
}
BENCHMARK(BM_TimesNumber)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_TimesRow(benchmark::State& state) {
    RunOperator(state, RandomMatrix(1, Length(state), 4), Variant(RandomMatrix(1, Length(state), 5)), kTimes,
                state.range(0));
}
BENCHMARK(BM_TimesRow)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_ComplexTimesRow(benchmark::State& state) {
    RunOperator(state, RandomComplex(1, Length(state), 4), Variant(RandomComplex(1, Length(state), 5)),
                kTimes, state.range(0));
}
BENCHMARK(BM_ComplexTimesRow)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_MinusRow(benchmark::State& state) {
    RunOperator(state, RandomMatrix(1, Length(state), 6), Variant(RandomMatrix(1, Length(state), 7)), kMinus,
                state.range(0));
}
BENCHMARK(BM_MinusRow)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_RdivideNumber(benchmark::State& state) {
    RunOperator(state, RandomMatrix(1, Length(state), 8), Variant(1.25), kRdivide, state.range(0));
}
BENCHMARK(BM_RdivideNumber)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_PeakOfRecording(benchmark::State& state) {
    // The WAV writer's peak: Max of AbsM of Minmax, and AbsM over the whole row for comparison.
    auto x = RandomMatrix(1, static_cast<int32_t>(state.range(0)), 9);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x->Minmax()->AbsM()->Max());
        benchmark::DoNotOptimize(x->AbsM());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PeakOfRecording)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
