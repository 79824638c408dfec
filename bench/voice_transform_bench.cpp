// Speed of the facade's voice transformations over 60 s of recorded speech at 44.1 kHz (the
// vendored test recording, resampled and repeated), read from and written to files as the facade
// does it. "with analysis" runs each on a fresh facade, so its pitch or linear-prediction analysis
// is timed too; "transform only" keeps the analysis of a first run and times the rest.
// The counter realtime is seconds of sound per second of wall time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/WavFromMatrix.h"
#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kRate = 44100;
constexpr double kSeconds = 60;

// 60 s of speech at 44.1 kHz, written once per run of the benchmark program.
const fs::path& Speech() {
    static const fs::path path = [] {
        const fs::path p = fs::temp_directory_path() / ("voice-transform-bench-" + std::to_string(getpid()) + ".wav");
        const audio::WavReadResult r = audio::wavread_matrix(std::string(VOICE_DATA_DIR) + "/speech-8k.wav");
        const auto up = r.samples->Compression_ExpansionPrec(double(kRate) / r.rate);
        const std::vector<double>& one = up->Cells();
        auto x = std::make_shared<clsMatrix>();
        x->Initial_matrix(1, static_cast<int32_t>(kSeconds * kRate));
        for (size_t i = 0; i < x->Cells().size(); ++i) x->Cells()[i] = one[i % one.size()];
        audio::wavwrite_matrix(Variant(x), Variant(kRate), Variant(int32_t{16}), Variant(p.string()),
                               Variant(int16_t{0}));
        return p;
    }();
    return path;
}

struct CleanUp {
    ~CleanUp() {
        std::error_code ignored;
        fs::remove(fs::temp_directory_path() / ("voice-transform-bench-" + std::to_string(getpid()) + ".wav"), ignored);
        fs::remove(fs::temp_directory_path() / ("voice-transform-bench-out-" + std::to_string(getpid()) + ".wav"), ignored);
    }
} cleanUp;

bool RunOnce(TalmorFunctions& facade, bool lpc) {
    PlainFacadeWindow window;
    return lpc ? !facade.LPCTransform(window) : facade.PsolaTransform(window) == 0;
}

void Setup(TalmorFunctions& facade) {
    facade.InFileName(Speech().string());
    facade.OutFileName((fs::temp_directory_path() / ("voice-transform-bench-out-" + std::to_string(getpid()) + ".wav")).string());
    facade.Q_P(0.8);
    facade.Q_VT(1.0);
}

void BM_Transform(benchmark::State& state, bool lpc, bool withAnalysis) {
    TalmorFunctions kept;
    Setup(kept);
    if (!withAnalysis && !RunOnce(kept, lpc)) state.SkipWithError("the transformation failed");
    for (auto _ : state) {
        if (withAnalysis) {
            TalmorFunctions facade;
            Setup(facade);
            if (!RunOnce(facade, lpc)) state.SkipWithError("the transformation failed");
        } else if (!RunOnce(kept, lpc)) {
            state.SkipWithError("the transformation failed");
        }
    }
    state.counters["realtime"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Transform, PsolaTransform_60s_44k_with_analysis, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Transform, PsolaTransform_60s_44k_transform_only, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Transform, LPCTransform_60s_44k_with_analysis, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Transform, LPCTransform_60s_44k_transform_only, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
