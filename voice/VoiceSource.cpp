/*
 * Checks a recording's header against the limits of the voice operations and then reads its first
 * channel in blocks. VoiceSourceRefusal comes first and fills the header that both readers depend
 * on for their length, rate and channel count. The readers share one block loop: ReadVoiceChannel
 * appends the blocks to a row, while ReadAnalysisForm feeds them to a resampler and never holds
 * the channel at its own rate. A file that changes between the check and the reading ends in a
 * run-time error.
 */
#include "voice/VoiceSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "audio/WavHeader.h"
#include "audio/WavMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/Memory.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "voice/AnalysisResampler.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/AnalysisForm.h"

namespace {

// A block is 262144 frames, which bounds what is held of all the channels at once.
constexpr int32_t kBlockFrames = 1 << 18;

std::string Gigabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
    return text;
}

// Calls `use` with the first channel of every block of the source, in order.
template <class Use>
void ForEachBlock(const std::string& file, const VoiceSourceHeader& header, Use&& use) {
    const vb::MsgBoxCapture quiet;  // the header's messages were shown, or not, when it was checked
    // Positions count from 1 and include both ends: 1 to 262144, then 262145 to 524288. The 64-bit
    // counter keeps the step past the last block from overflowing.
    for (int64_t first = 1; first <= header.Frames; first += kBlockFrames) {
        auto a = static_cast<int32_t>(first);
        auto b = static_cast<int32_t>(std::min<int64_t>(header.Frames, first + kBlockFrames - 1));
        const audio::WavReadResult r = audio::wavread_matrix(file, a, b);
        const auto count = static_cast<size_t>(b - a + 1);
        // One channel comes as a row, several as columns: the first `count` cells are channel 1.
        if (r.bits == -1 || !r.samples || r.samples->Cells().size() < count)
            vb::Raise(vb::PathFileAccessError, "the source file has changed while it was read");
        use(std::span<const double>(r.samples->Cells().data(), count));
    }
}

}  // namespace

std::string MemoryShortfall(double bytes) {
    const auto available = static_cast<double>(vb::AvailableMemory());
    if (bytes <= available) return {};
    return "it would need about " + Gigabytes(bytes) + " of memory, and only " + Gigabytes(available) +
           " are available.";
}

std::string VoiceSourceRefusal(const std::string& file, const VoiceMemoryUse& use, VoiceSourceHeader& header) {
    // Cleared first and filled only after the last test, so a refusal leaves a header of zeros.
    header = {};
    const audio::WavReadResult r = vb::Silently([&] { return audio::wavread_matrix(file, "size"); });
    if (r.bits == -1 || !r.samples || r.samples->Cells().size() < 2) {
        // The size query does not tell why it failed; a second look at the header separates a
        // truncated file from an unsupported one.
        if (vb::Silently([&] { return audio::wavread(file); }).Truncated())
            return "it ends before the length its header declares.";
        return "it is not a PCM WAV file of 8, 16 or 32 bits that can be read.";
    }
    if (r.Channels > kMostVoiceChannels)
        return "it has " + std::to_string(r.Channels) + " channels; at most " + std::to_string(kMostVoiceChannels) +
               " can be read.";
    // A rate too large for a signed number arrives negative and is refused here; the message shows
    // it unsigned.
    if (r.rate < kLowestVoiceRate || r.rate > kHighestVoiceRate)
        return "its sample rate of " + std::to_string(static_cast<uint32_t>(r.rate)) + " Hz lies outside " +
               std::to_string(kLowestVoiceRate) + " to " + std::to_string(kHighestVoiceRate) + " Hz.";
    const auto frames = static_cast<int64_t>(r.samples->Cells()[0]);
    if (frames < 1) return "it holds no samples.";
    // The rate is known to be at least 4000 by now, so the division is sound.
    const double seconds = double(frames) / r.rate;
    if (seconds > kLongestVoiceMinutes * 60.0)
        return "it lasts " + std::to_string(static_cast<int64_t>(seconds / 60)) + " minutes; at most " +
               std::to_string(kLongestVoiceMinutes) + " minutes can be processed.";
    // One minute at 44100 Hz under kPsolaMemory needs 32 x 1323000 + 24 x 2646000 bytes, about 0.1
    // GB.
    const double need = use.PerAnalysisSample * seconds * kAnalysisRate + use.PerSourceSample * double(frames);
    if (std::string shortfall = MemoryShortfall(need); !shortfall.empty()) return shortfall;
    header.Rate = r.rate;
    header.Channels = r.Channels;
    header.Bits = static_cast<int16_t>(r.bits);
    header.Frames = static_cast<int32_t>(frames);
    return {};
}

std::shared_ptr<clsMatrix> ReadVoiceChannel(const std::string& file, const VoiceSourceHeader& header) {
    std::vector<double> x;
    // Reserving the full length avoids regrowth, which would briefly hold two copies.
    x.reserve(static_cast<size_t>(header.Frames));
    ForEachBlock(file, header, [&](std::span<const double> block) { x.insert(x.end(), block.begin(), block.end()); });
    return RowOf(std::move(x));
}

std::shared_ptr<clsMatrix> ReadAnalysisForm(const std::string& file, const VoiceSourceHeader& header) {
    AnalysisResampler resampler(header.Frames, header.Rate, header.Channels > 1);
    ForEachBlock(file, header, [&](std::span<const double> block) { resampler.Feed(block); });
    std::vector<double> y = resampler.Take();
    // Less than one frame leaves an empty row rather than an error; callers must expect it, as
    // RunSynthesis does.
    y.resize(y.size() - y.size() % kAnalysisFrame);
    return RowOf(std::move(y));
}
