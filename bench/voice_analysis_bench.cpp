// Speed of the pitch analysis over 60 s of speech-like sound at 44.1 kHz: phrases of a low and a
// high synthetic voice with gliding and trembling pitch between pauses of faint noise. The
// facade's whole path (file read, resampling to 22050 Hz, analysis) and the analysis alone.
// The "audio_s" counter is seconds of sound per second: the real-time factor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/voice/SyntheticVoice.h"
#include "voice/TalmorFunctions.h"
#include "voice/analysis/PitchTracking.h"

namespace {

constexpr double kSeconds = 60;

std::vector<double> SpeechLike(int32_t rate) { return synthvoice::SpeechLike(kSeconds, rate); }

// The sound as a 16-bit file, written once and deleted when the program ends.
const std::string& SpeechFile() {
    struct File {
        std::string path = (std::filesystem::temp_directory_path() /
                            ("voice-analysis-bench-" + std::to_string(::getpid()) + ".wav"))
                               .string();
        File() { synthvoice::WriteWav(path, SpeechLike(44100), 44100); }
        ~File() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const File file;
    return file.path;
}

void BM_PitchAnalysisOfFile(benchmark::State& state) {
    const std::string& path = SpeechFile();
    for (auto _ : state) {
        std::string message;
        if (!AnalysePitchFile(path, false, message)) state.SkipWithError(message.c_str());
    }
    state.counters["audio_s"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PitchAnalysisOfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PitchAnalysisCore(benchmark::State& state) {
    std::vector<double> x = SpeechLike(22050);
    Array<double> a = Array<double>::Vector(1, int32_t(x.size()));
    a.Cells() = std::move(x);
    const auto m = std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
    for (auto _ : state) benchmark::DoNotOptimize(PitchAnalysisCore(*m, 22050, 4410));
    state.counters["audio_s"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PitchAnalysisCore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
