// Speed of the earlier whole-file pitch change and of the voice imitation over 30 s of recorded
// speech at 22050 Hz (the vendored test recording, resampled and repeated), read from and written
// to files as the facade does it. The imitation's target is the same speech a third higher.
// "with analyses" runs the imitation on a fresh facade, so both voices' pitch and linear-prediction
// analyses are timed too; "synthesis only" keeps the analyses of a first run and times the rest.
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
constexpr int32_t kRate = 22050;
constexpr double kSeconds = 30;

fs::path TempFile(const std::string& what) {
    return fs::temp_directory_path() / ("voice-synthesis-bench-" + what + "-" + std::to_string(getpid()) + ".wav");
}

// kSeconds of the recording at 22050 Hz, its pitch periods multiplied by `period` (a plain
// resampling: the voice higher for a period below 1), written once.
fs::path Speech(const std::string& what, double period) {
    const fs::path p = TempFile(what);
    const audio::WavReadResult r = audio::wavread_matrix(std::string(VOICE_DATA_DIR) + "/speech-8k.wav");
    const auto up = r.samples->Compression_ExpansionPrec(double(kRate) / r.rate * period);
    const std::vector<double>& one = up->Cells();
    auto x = std::make_shared<clsMatrix>();
    x->Initial_matrix(1, static_cast<int32_t>(kSeconds * kRate));
    for (size_t i = 0; i < x->Cells().size(); ++i) x->Cells()[i] = one[i % one.size()];
    audio::wavwrite_matrix(Variant(x), Variant(kRate), Variant(int32_t{16}), Variant(p.string()), Variant(int16_t{0}));
    return p;
}

const fs::path& Source() {
    static const fs::path p = Speech("source", 1.0);
    return p;
}
const fs::path& Target() {
    static const fs::path p = Speech("target", 0.8);
    return p;
}

struct CleanUp {
    ~CleanUp() {
        std::error_code ignored;
        for (const char* what : {"source", "target", "out"}) fs::remove(TempFile(what), ignored);
    }
} cleanUp;

void SetRealtime(benchmark::State& state) {
    state.counters["realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OnNoteOld(benchmark::State& state) {
    const double Q_P = state.range(0) / 100.0;
    for (auto _ : state) {
        TalmorFunctions facade;
        facade.InFileName(Source().string());
        facade.OutFileName(TempFile("out").string());
        facade.Q_P(Q_P);
        if (facade.On_Note_old()) state.SkipWithError("the pitch change failed");
    }
    SetRealtime(state);
}
BENCHMARK(BM_OnNoteOld)->Arg(80)->Arg(125)->Unit(benchmark::kMillisecond)->UseRealTime();

void Prepare(TalmorFunctions& facade) {
    facade.InFileName(Source().string());
    facade.TargetFileName(Target().string());
    facade.OutFileName(TempFile("out").string());
}

void BM_Synthesize_WithAnalyses(benchmark::State& state) {
    PlainFacadeWindow window;
    for (auto _ : state) {
        TalmorFunctions facade;
        Prepare(facade);
        if (facade.Synthesize(window)) state.SkipWithError("the imitation failed");
    }
    SetRealtime(state);
}
BENCHMARK(BM_Synthesize_WithAnalyses)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Synthesize_SynthesisOnly(benchmark::State& state) {
    PlainFacadeWindow window;
    TalmorFunctions facade;
    Prepare(facade);
    if (facade.Synthesize(window)) {
        state.SkipWithError("the imitation failed");
        return;
    }
    for (auto _ : state) {
        if (facade.Synthesize(window)) state.SkipWithError("the imitation failed");
    }
    SetRealtime(state);
}
BENCHMARK(BM_Synthesize_SynthesisOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
