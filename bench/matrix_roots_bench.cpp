// Speed of the free matrix functions: the roots of random degree-24 polynomials (the order of the
// vocal-tract estimation), with real and with complex coefficients.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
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
