#include "audio/WavMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "audio/FileLayer.h"
#include "audio/WavHeader.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Text.h"

namespace audio {

namespace files = vb::files;

namespace {

// What the data reader is asked for: every frame, the counts only, or frames First..Last.
struct FrameRange {
    enum Kind { Whole, Size, Frames } kind = Whole;
    int32_t First = 0;
    int32_t Last = 0;
};

WavReadResult Failed(WavReadResult r) {
    r.bits = -1;
    return r;
}

// Reads `frames` frames of interleaved values of type T from the file's position into the cells
// of a frames x channels store (column-major, channel c of frame k at k + c x frames), each as
// (x - offset) x scale; false when the file holds fewer.
template <class T>
bool ReadScaled(files::BinaryFile& f, size_t frames, size_t channels, double offset, double scale,
                std::vector<double>& cells) {
    std::vector<T> raw(frames * channels);
    if (f.ReadValues(std::span<T>(raw)) != raw.size()) return false;
    for (size_t k = 0; k < frames; ++k)
        for (size_t c = 0; c < channels; ++c) cells[k + c * frames] = (double(raw[k * channels + c]) - offset) * scale;
    return true;
}

// The PCM data reader; the file stands at the first byte of the sample data. Fills frames (the
// frame count F) always, and samples in the whole and range modes. Empty message on success.
std::string read_pcmdata(int16_t fid, const ChunkInfo& data, const FormatFields& wf, const FrameRange& range,
                         int32_t& frames, std::shared_ptr<clsMatrix>& samples) {
    const int w = (wf.BitsPerSample + 7) / 8;
    if (wf.BitsPerSample < 1 || (w != 1 && w != 2 && w != 4))
        return "Cannot read PCM file formats with more than 32 bits per samle";
    if (wf.Channels < 1) return "Cannot read PCM file formats without channels";
    // The whole frames the data chunk holds: no sample is taken from the bytes behind it.
    frames = data.Size < 0 ? 0 : static_cast<int32_t>(int64_t{data.Size} / (int64_t{w} * wf.Channels));
    files::BinaryFile& f = files::File(fid);
    const int64_t dataStart = f.Position();
    if (range.kind == FrameRange::Size) {
        if (data.Size < 0 || fseek(fid, data.Size, "SEEK_CUR").status != 0) return "Error reading PCM file format.";
        return {};
    }
    int64_t first = 1, count = frames;
    if (range.kind == FrameRange::Frames) {
        if (range.First < 1 || range.First > frames || range.Last < 1 || range.Last > frames)
            return "Sample limits out of range.";
        first = range.First;
        count = int64_t{range.Last} - range.First + 1;
    }
    if (count < 1) return "Error reading PCM file format.";
    const int64_t channels = wf.Channels;
    const int64_t at = dataStart + (first - 1) * channels * w;
    // A data chunk that declares more than the file holds cannot give the frames asked for.
    if (at + count * channels * w - 1 > f.Length()) return "Error reading PCM file format.";
    f.Seek(at);
    // One channel: 1 x count; several: count x channels with the channels in columns.
    const auto rows = static_cast<int32_t>(count);
    Array<double> a = channels == 1 ? Array<double>::Vector(1, rows)
                                    : Array<double>::Matrix(1, rows, 1, static_cast<int32_t>(channels));
    const auto k = static_cast<size_t>(count), ch = static_cast<size_t>(channels);
    const bool read = w == 1   ? ReadScaled<uint8_t>(f, k, ch, 128.0, 1.0 / 128.0, a.Cells())
                      : w == 2 ? ReadScaled<int16_t>(f, k, ch, 0.0, 1.0 / 32768.0, a.Cells())
                               : ReadScaled<int32_t>(f, k, ch, 0.0, 1.0 / 2147483648.0, a.Cells());
    if (!read) return "Error reading PCM file format.";
    samples = std::make_shared<clsMatrix>();
    samples->SetRealAll(std::move(a));
    return {};
}

// Every coding but PCM is refused; the message only makes the reader fail.
std::string read_wavedata(int16_t fid, const ChunkInfo& data, const FormatFields& wf, const FrameRange& range,
                          int32_t& frames, std::shared_ptr<clsMatrix>& samples) {
    if (!IsPcmCoding(wf.FormatTag, wf.SubFormat)) return "Data compression format is not supported.";
    return read_pcmdata(fid, data, wf, range, frames, samples);
}

WavReadResult ReadMatrix(const std::string& FileName, const FrameRange* range) {
    WavReadResult r;
    const int16_t fid = open_wav(FileName);
    if (fid == -1) return Failed(r);
    files::FileNumber open(fid);  // closed on every path

    const SeekResult end = fseek(fid, 0, "SEEK_END");
    r.FileLength = end.position - 1;
    fseek(fid, 0, "SEEK_SET");
    if (!range) return Failed(r);  // a mode text other than "size"

    const ChunkWalk walk = WalkChunks(fid, {.showReaderBoxes = false, .infoEndsFormat = false}, r);
    r.FactValue = walk.FactValue;
    if (!walk.AtData || !walk.FormatSeen) return Failed(r);
    const ChunkInfo& data = walk.Data;
    const int64_t dataStart = files::File(fid).Position();
    int32_t frames = 0;
    std::shared_ptr<clsMatrix> samples;
    if (!read_wavedata(fid, data, r, *range, frames, samples).empty()) return Failed(r);
    r.TrailingText = TrailingTextFrom(fid, dataStart + std::max(data.Size, 0));
    if (range->kind == FrameRange::Size) {
        r.samples = std::make_shared<clsMatrix>();
        r.samples->SetRealAll(Array<double>::Vector(1, {double(frames), double(r.Channels)}));
        r.SizeFlag = 1;
    } else {
        r.samples = std::move(samples);
    }
    r.rate = r.SampleRate;
    r.bits = r.BitsPerSample;
    return r;
}

}  // namespace

WavReadResult wavread_matrix(const std::string& FileName) {
    const FrameRange whole;
    return ReadMatrix(FileName, &whole);
}

WavReadResult wavread_matrix(const std::string& FileName, const std::string& mode) {
    const FrameRange size{FrameRange::Size};
    return ReadMatrix(FileName, vb::LCase(mode) == "size" ? &size : nullptr);
}

WavReadResult wavread_matrix(const std::string& FileName, int32_t& first, int32_t& last) {
    if (last < first) std::swap(first, last);
    const FrameRange frames{FrameRange::Frames, first, last};
    return ReadMatrix(FileName, &frames);
}

}  // namespace audio
