#include "voice/PitchChangeRun.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/VbError.h"
#include "voice/ClsWsolaQuick.h"
#include "voice/PitchShifter.h"
#include "voice/analysis/AnalysisForm.h"

namespace {

int16_t To16(int64_t x) {
    if (x < INT16_MIN || x > INT16_MAX) vb::Raise(vb::Overflow);
    return static_cast<int16_t>(x);
}

// The engine's 16-bit sizes (c + 4N) hold up to this frame length.
constexpr int32_t kLargestFrame = (INT16_MAX - PitchShifter::kSearchWidening) / 4;

// Frames in a block read as (channel, frame) or as a vector.
int32_t FramesRead(const Array<double>& samples) {
    if (!samples.HasStorage()) return 0;
    return samples.Rank() == 2 ? samples.Count(2) : samples.Count(1);
}

Array<int16_t> OutputBlock(int channels, int32_t frames) {
    return channels == 2 ? Array<int16_t>::Matrix(1, 2, 1, frames) : Array<int16_t>::Vector(1, frames);
}

}  // namespace

PitchChangeSizes PitchChangeSizesFor(int32_t rate, int32_t frames) {
    if (rate < 0 || rate > INT32_MAX / kAnalysisFrame) vb::Raise(vb::Overflow);  // rate * 220 is a 32-bit product
    PitchChangeSizes s;
    s.N = To16(FrameAt(rate));
    s.b = To16(SamplesAt(rate, 5));
    s.L = kFramesPerBlock * static_cast<int32_t>(s.N);
    s.B = s.L > 0 ? To16(frames / s.L) : 0;
    return s;
}

std::string UnreadableSourceReason(const WaveSourceInfo& source) {
    if (!source.Valid || source.Rate <= 0 || source.Channels <= 0) return "it has no readable WAV header.";
    if (source.Channels > 2) return "only one or two channels can be processed.";
    std::string coding = source.CodingProblem;
    if (coding.empty() && source.Bits != 8 && source.Bits != 16) {
        coding = "it holds " + std::to_string(source.Bits) + "-bit samples";
    }
    if (!coding.empty()) return coding + "; only 8- or 16-bit PCM samples can be processed.";
    return {};
}

std::string PitchChangeRefusal(const WaveSourceInfo& source, double Q_P) {
    const std::string cannot = "Cannot change the pitch of this file: ";
    if (const std::string reason = UnreadableSourceReason(source); !reason.empty()) return cannot + reason;
    if (source.Rate <= 2205) return cannot + "its sample rate must be above 2205 Hz.";
    if (static_cast<int64_t>(source.Rate) * kAnalysisFrame / kAnalysisRate > kLargestFrame) {
        return cannot + "its sample rate is too high.";
    }
    const PitchChangeSizes sizes = PitchChangeSizesFor(source.Rate, 0);
    if (source.Frames < sizes.N) {
        return cannot + "it is shorter than one frame (" + std::to_string(sizes.N) + " samples).";
    }
    if (source.Frames / sizes.L > INT16_MAX) return cannot + "it is too long.";
    if (!ClsWsolaQuick::FactorInRange(sizes.N, 1.0 / Q_P)) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%g", Q_P);
        return "Cannot change the pitch by the period ratio " + std::string(ratio) +
               ": the ratio must lie between 0.5 and 3.";
    }
    return {};
}

std::string TruncatedSourceNote(const WaveSourceInfo& source) {
    if (source.DeclaredFrames <= source.Frames) return {};
    return "The file ends before its declared length: only the " + std::to_string(source.Frames) + " of " +
           std::to_string(source.DeclaredFrames) + " sample frames that it holds were processed.";
}

namespace {

// The run itself, on a source that PitchChangeRefusal accepted. `wrote` tells whether the output
// may exist.
PitchChangeResult RunBlocks(WaveBlockIO& io, const WaveSourceInfo& source, const std::string& inFile,
                            const std::string& outFile, double Q_P, ProgressSink& progress, bool& wrote) {
    const int channels = source.Channels;
    const PitchChangeSizes sizes = PitchChangeSizesFor(source.Rate, source.Frames);
    const int32_t B = sizes.B;

    // The blocks in all: the full ones and the tail.
    const int32_t total = B + 1;
    if (progress.Progress(0, total) == ProgressAnswer::Stop) return PitchChangeResult::Stopped;

    PitchShifter shifter;
    shifter.Start(channels, sizes.N, sizes.b, 1.0 / Q_P);
    Array<int16_t> block = OutputBlock(channels, sizes.L);
    Array<double> samples;

    // Processes the first `frames` frames of `samples` into `out` and writes it as block k.
    const auto processAndWrite = [&](int32_t frames, Array<int16_t>& out, int32_t k) {
        if (FramesRead(samples) < frames || samples.size() < static_cast<size_t>(frames) * channels) {
            vb::Raise(vb::InputPastEndOfFile);
        }
        shifter.Process(samples.Cells(), frames, out.Cells());
        wrote = true;
        return io.WriteBlock(out, source.Rate, outFile, k == 1);
    };

    for (int32_t k = 1; k <= B; ++k) {
        io.ReadRange(inFile, samples, (k - 1) * sizes.L + 1, k * sizes.L);
        if (!processAndWrite(sizes.L, block, k)) return PitchChangeResult::WriteFailed;
        if (progress.Progress(k, total) == ProgressAnswer::Stop) return PitchChangeResult::Stopped;
    }

    // The tail: the whole frames after the last full block; a partial frame is dropped.
    io.ReadRange(inFile, samples, B * sizes.L + 1, source.Frames);
    const int32_t read = FramesRead(samples);
    const int32_t T = (read - read % sizes.N) / sizes.N;
    if (T > 0) {
        Array<int16_t> tail = OutputBlock(channels, T * sizes.N);
        if (!processAndWrite(T * sizes.N, tail, B + 1)) return PitchChangeResult::WriteFailed;
    }
    shifter.Finish();
    if (!io.FinishOutput(outFile)) return PitchChangeResult::WriteFailed;
    progress.Progress(total, total);
    return PitchChangeResult::Done;
}

// The message of a run-time error: "The pitch change has stopped: Overflow."
std::string StoppedMessage(const std::string& what) {
    std::string text = "The pitch change has stopped: " + what;
    if (text.back() != '.') text += '.';
    return text;
}

}  // namespace

PitchChangeResult RunPitchChange(WaveBlockIO& io, const std::string& inFile, const std::string& outFile,
                                 double Q_P, ProgressSink& progress, std::string* message) {
    bool wrote = false;
    std::string text;
    PitchChangeResult result = PitchChangeResult::Failed;
    // Every run-time error of the run ends it here, as the run's failure with one message. A write
    // that fails after the first block, or an error after it, leaves the blocks before it: a valid
    // but partial file, which must not stay under the output's name.
    try {
        const WaveSourceInfo source = io.ReadHeader(inFile);
        text = PitchChangeRefusal(source, Q_P);
        if (!text.empty()) {
            result = PitchChangeResult::Refused;
        } else {
            result = RunBlocks(io, source, inFile, outFile, Q_P, progress, wrote);
            if (result == PitchChangeResult::Done) text = TruncatedSourceNote(source);
        }
    } catch (const std::exception& e) {
        result = PitchChangeResult::Failed;
        text = StoppedMessage(e.what());
    }
    if (result == PitchChangeResult::WriteFailed ||
        ((result == PitchChangeResult::Failed || result == PitchChangeResult::Stopped) && wrote)) {
        io.RemoveOutput(outFile);
    }
    if (message) *message = std::move(text);
    return result;
}
