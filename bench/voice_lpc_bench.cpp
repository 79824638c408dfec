// Speed of the linear-prediction analysis and the pitch marks over 60 s of speech-like sound: the
// steps on the analysis form (22050 samples per second) with the key table and pitch track of its
// pitch analysis made once, each part alone and both together, and the facade's whole
// LPCAnalysis of a 44.1 kHz file (reading, resampling and the pitch analysis included).
// The "audio_s" counter is seconds of sound per second: the real-time factor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/voice/SyntheticVoice.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/analysis/LpcAnalysis.h"
#include "voice/analysis/PitchMarks.h"
#include "voice/analysis/PitchTracking.h"
#include "voice/analysis/VocalTract.h"

namespace {

constexpr double kSeconds = 60;

// The analysis form of the sound with its pitch analysis.
struct Analysed {
    std::shared_ptr<clsMatrix> x, key, track;

    Analysed() {
        std::vector<double> s = synthvoice::SpeechLike(kSeconds, kAnalysisRate);
        s.resize(s.size() - s.size() % kAnalysisFrame);
        Array<double> a = Array<double>::Vector(1, static_cast<int32_t>(s.size()));
        a.Cells() = std::move(s);
        x = std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
        const auto res = PitchAnalysisCore(*x, kAnalysisRate, 4410);
        track = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(1, 1).Object());
        key = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(2, 1).Object());
    }
};

const Analysed& Speech() {
    static const Analysed speech;
    return speech;
}

double LinearPrediction(const Analysed& s) {
    const auto parcor = FrameParcor(*PreEmphasis(*s.x, kSourceEmphasis));
    benchmark::DoNotOptimize(PredictionResidual(*s.x, *parcor));
    return AverageVocalTract(*s.key, *parcor, ReferenceFormantFrequency(0), kAnalysisRate);
}

int32_t Marks(const Analysed& s) {
    const auto initial = InitialPitchMarks(*s.x, *s.key, *s.track, kAnalysisFrame);
    return PitchMarks(*initial, 10, s.x->size2, 5)->size1;
}

void SetRealTime(benchmark::State& state) {
    state.counters["audio_s"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LpcAnalysisSteps(benchmark::State& state) {
    const Analysed& s = Speech();
    for (auto _ : state) benchmark::DoNotOptimize(LinearPrediction(s));
    SetRealTime(state);
}
BENCHMARK(BM_LpcAnalysisSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PitchMarks(benchmark::State& state) {
    const Analysed& s = Speech();
    for (auto _ : state) benchmark::DoNotOptimize(Marks(s));
    state.counters["marks"] = Marks(s);
    SetRealTime(state);
}
BENCHMARK(BM_PitchMarks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LpcAnalysisAndPitchMarks(benchmark::State& state) {
    const Analysed& s = Speech();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LinearPrediction(s));
        benchmark::DoNotOptimize(Marks(s));
    }
    state.counters["vocal_tract_cm"] = LinearPrediction(s);
    SetRealTime(state);
}
BENCHMARK(BM_LpcAnalysisAndPitchMarks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The facade's LPCAnalysis of a 44.1 kHz file, with the pitch analysis it runs first.
void BM_FacadeLpcAnalysisOfFile(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("voice-lpc-bench-" + std::to_string(::getpid()) + ".wav")).string();
    synthvoice::WriteWav(path, synthvoice::SpeechLike(kSeconds, 44100), 44100);
    PlainFacadeWindow window;
    for (auto _ : state) {
        TalmorFunctions t;
        t.InFileName(path);
        if (t.LPCAnalysis(window)) state.SkipWithError("the analysis failed");
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    SetRealTime(state);
}
BENCHMARK(BM_FacadeLpcAnalysisOfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
