#include "voice/ModOverPolynom.h"

#include <cmath>
#include <memory>
#include <vector>

#include "audio/WavFromMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Rnd.h"
#include "platform/runtime/VbError.h"
#include "voice/ClsRemoveOverPolynom.h"
#include "voice/VoiceSource.h"
#include "voice/WaveFileBlockIO.h"
#include "voice/analysis/AnalysisForm.h"

int16_t RemoveOverStop = 0;

namespace {

// Peak memory per sample of the source (all channels): the result as Doubles and the block being
// read; 7.7 bytes measured on a 40-minute stereo recording, with room to spare.
constexpr double kClipRepairBytesPerSample = 12;

// Run positions of the engine are kept below this.
constexpr int32_t kLargestDelayLine = 32766;

// Digital silence never reaches an engine as exact zeros (a fit on all-zero samples has no
// solution): each zero becomes a random value of magnitude at most 5e-10, drawn from the process's
// one generator (tests that need a repeatable repair install a source of their own).
class Dither {
public:
    double operator()(double x) { return std::abs(x) <= 1e-10 ? (vb::Rnd() - 0.5) / 1e9 : x; }
};

// One engine per channel; the engine's delay of L - 1 samples is taken out by dropping its first
// L - 1 outputs and feeding L - 1 more samples at the end, so the result lines up with the source.
class ChannelRepair {
public:
    ChannelRepair(const ClipRepairSizes& z, int32_t rate, double* out, int64_t frames)
        : delay_(z.L - 1), out_(out), frames_(frames) {
        engine_.SetUp(static_cast<int16_t>(z.LongestRun), static_cast<int16_t>(z.N), 1.0, 0.02,
                      static_cast<int16_t>(z.Order), rate, 0.0, 2.0);
    }
    void Feed(double x) {
        const double y = engine_.RemoveOver_Operation(x);
        const int64_t k = fed_++ - delay_;
        if (k >= 0 && k < frames_) out_[k] = y;
    }
    void Flush(Dither& dither) {
        for (int32_t i = 0; i < delay_; ++i) Feed(dither(0.0));
    }
    int16_t Quality() const { return engine_.QualityFlag(); }

private:
    ClsRemoveOverPolynom engine_;
    int32_t delay_;
    double* out_;
    int64_t frames_;
    int64_t fed_ = 0;
};

ClipRepairResult Repair(WaveFileIO& io, const WaveSourceInfo& src, const std::string& source,
                        const std::string& outPath, int16_t& quality, ProgressSink& progress) {
    const int32_t fs = src.Rate;
    const int32_t channels = src.Channels;
    const int64_t F = src.Frames;
    const int64_t K = F / fs;
    const int64_t total = K + 2;
    const ClipRepairSizes z = ClipRepairSizesFor(fs);

    // The result, frames x channels (a channel's samples one after the other).
    Array<double> result = Array<double>::Matrix(1, static_cast<int32_t>(F), 1, channels);
    std::vector<ChannelRepair> repairs;
    for (int32_t c = 0; c < channels; ++c) repairs.emplace_back(z, fs, result.Cells().data() + c * F, F);
    Dither dither;
    const auto noteQuality = [&] {
        if (quality == 0) return;
        for (const ChannelRepair& r : repairs) {
            if (r.Quality() == 0) quality = 0;
        }
    };

    if (progress.Progress(0, total) == ProgressAnswer::Stop) return ClipRepairResult::Stopped;
    Array<double> samples;
    const auto feed = [&](int64_t first, int64_t last) {
        if (last < first) return;
        io.ReadRange(source, samples, static_cast<int32_t>(first), static_cast<int32_t>(last));
        const int64_t count = last - first + 1;
        if (samples.size() != static_cast<size_t>(count * channels)) vb::Raise(vb::InputPastEndOfFile);
        const std::vector<double>& x = samples.Cells();  // frame by frame, channels in order
        for (int64_t k = 0; k < count; ++k) {
            for (int32_t c = 0; c < channels; ++c) repairs[c].Feed(dither(x[k * channels + c]));
        }
    };
    for (int64_t b = 0; b < K; ++b) {
        feed(b * fs + 1, (b + 1) * fs);
        noteQuality();
        if (progress.Progress(b + 1, total) == ProgressAnswer::Stop) return ClipRepairResult::Stopped;
    }
    // The rest, and the samples that bring the last ones out of the engines.
    feed(K * fs + 1, F);
    for (ChannelRepair& r : repairs) r.Flush(dither);
    noteQuality();
    if (progress.Progress(K + 1, total) == ProgressAnswer::Stop) return ClipRepairResult::Stopped;
    repairs.clear();

    auto matrix = std::make_shared<clsMatrix>();
    matrix->SetRealAll(std::move(result));
    if (!audio::wavwrite_matrix(Variant(matrix), Variant(fs), Variant(int32_t{src.Bits}), Variant(outPath),
                                Variant(int16_t{0}))) {
        return ClipRepairResult::WriteFailed;
    }
    progress.Progress(total, total);
    return ClipRepairResult::Done;
}

}  // namespace

ClipRepairSizes ClipRepairSizesFor(int32_t rate) {
    ClipRepairSizes z;
    z.N = FrameAt(rate);
    z.LongestRun = matrix::ToLongHalfEven(z.N / 3.0);
    z.L = z.LongestRun + z.N;
    z.Order = SamplesAt(rate, 12);
    return z;
}

std::string ClipRepairOutputPath(const std::string& source) {
    const size_t cut = source.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : source.substr(0, cut + 1);
    const std::string name = vb::files::FileNamePart(source);
    const std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    return folder + base + "tmp.wav";
}

std::string ClipRepairRefusal(const WaveSourceInfo& source) {
    const std::string cannot = "Cannot repair the clipping of this file: ";
    if (const std::string reason = UnreadableSourceReason(source); !reason.empty()) return cannot + reason;
    const ClipRepairSizes z = ClipRepairSizesFor(source.Rate);
    if (z.N < 1) return cannot + "its sample rate is too low.";
    if (z.L > kLargestDelayLine) return cannot + "its sample rate is too high.";
    if (source.Frames < 1) return cannot + "it holds no samples.";
    // The result is held whole until it is written.
    const double samples = double(source.Frames) * source.Channels;
    if (std::string shortfall = MemoryShortfall(kClipRepairBytesPerSample * samples); !shortfall.empty())
        return cannot + shortfall;
    return {};
}

ClipRepairResult RunClipRepair(const std::string& source, std::string& outPath, int16_t& quality,
                               ProgressSink& progress, std::string* message) {
    quality = 1;
    outPath.clear();
    std::string text;
    ClipRepairResult result = ClipRepairResult::Failed;
    const std::string target = ClipRepairOutputPath(source);
    try {
        WaveFileIO io;
        // The refusal below is the one message about a source that cannot be read; the header
        // reader's own boxes are not shown besides it.
        const WaveSourceInfo src = [&] {
            const vb::MsgBoxCapture quiet;
            return io.ReadHeader(source);
        }();
        text = ClipRepairRefusal(src);
        // An old result stays until the new one takes its place; a name that may not be written
        // (a folder, a link, the source itself) is refused before the run.
        if (text.empty()) text = vb::files::TargetRefusal(target, source);
        if (!text.empty()) {
            result = ClipRepairResult::Refused;
        } else {
            vb::DoEvents();
            result = Repair(io, src, source, target, quality, progress);
        }
    } catch (const std::exception& e) {
        result = ClipRepairResult::Failed;
        text = std::string("The clipping repair has stopped: ") + e.what();
        if (text.back() != '.') text += '.';
    }
    if (result == ClipRepairResult::Done) outPath = target;
    if (message) *message = std::move(text);
    return result;
}

std::string RemoveOverFromWave(const std::string& path, int16_t& quality, vb::ProgressBar* Fb) {
    RemoveOverProgress progress(Fb);
    std::string outPath, message;
    const ClipRepairResult result = RunClipRepair(path, outPath, quality, progress, &message);
    if (result == ClipRepairResult::Refused || result == ClipRepairResult::Failed) {
        vb::MsgBox(message, vb::vbCritical | vb::vbOKOnly);
    }
    return outPath;
}
