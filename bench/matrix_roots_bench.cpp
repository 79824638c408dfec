// Speed of the free matrix functions: the roots of random degree-24 polynomials (the order of the
// vocal-tract estimation), with real and with complex coefficients, and Cat of two 1000 x 1000
// real matrices.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/functions/Cat.h"
#include "matrix/functions/Roots.h"
#include "matrix/real/clsMatrix.h"

namespace {

Array<double> RandomRow(int32_t n, std::mt19937& gen) {
    std::normal_distribution<double> d;
    Array<double> a = Array<double>::Vector(1, n);
    for (double& c : a.Cells()) c = d(gen);
    return a;
}

// Cycles through a fixed set of polynomials so that one hard case does not decide the figure.
void BM_RootsDegree24(benchmark::State& state) {
    const bool complex = state.range(0) != 0;
    std::mt19937 gen(24);
    std::vector<Variant> polys;
    for (int k = 0; k < 64; ++k) {
        if (complex)
            polys.emplace_back(MakeComplexMatrix(RandomRow(25, gen), RandomRow(25, gen)));
        else
            polys.emplace_back(MakeMatrix(RandomRow(25, gen)));
    }
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Roots(polys[k++ % polys.size()]));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(complex ? "complex coefficients" : "real coefficients");
}
BENCHMARK(BM_RootsDegree24)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Cat of two 1000 x 1000 real matrices, along rows and along columns.
void BM_Cat1000(benchmark::State& state) {
    const int16_t dim = static_cast<int16_t>(state.range(0));
    std::mt19937 gen(1000);
    std::uniform_real_distribution<double> d(-1, 1);
    Array<double> a = Array<double>::Matrix(1, 1000, 1, 1000), b = a;
    for (double& c : a.Cells()) c = d(gen);
    for (double& c : b.Cells()) c = d(gen);
    const Variant x = MakeMatrix(a), y = MakeMatrix(b);
    for (auto _ : state) benchmark::DoNotOptimize(Cat(dim, x, y));
    state.SetItemsProcessed(state.iterations() * 2000000);
}
BENCHMARK(BM_Cat1000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
