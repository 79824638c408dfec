/*
 * Moves PCM sample frames between WAV files and arrays. A range read turns frame numbers into a
 * byte position and a count from the header's fields, then fetches the bytes through a file opened
 * for that one read; a window read works on a file number the caller holds. The writers put the
 * header and samples into a new file and replace the target only at Close. They count the data
 * bytes in 64 bits and test the total before a block goes out, so the later casts to 32-bit header
 * fields cannot overflow. Header sizes are corrected last, just before that Close.
 */
#include "audio/WavFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "audio/FileLayer.h"
#include "audio/WavHeaderWriter.h"
#include "platform/files/FileRuntime.h"
#include "platform/files/UniqueFd.h"
#include "platform/runtime/VbError.h"

namespace audio {

namespace files = vb::files;

namespace {

// Where a range of frames lies in a file whose header was accepted.
struct FrameSpan {
    int64_t start = 0;  // 1-based position of the first byte
    int32_t count = 0;  // frames
    int16_t channels = 0;
    int16_t bits = 0;
};

// Gives no span for a refused header. For stereo 16-bit data starting at byte 59 with 10 frames,
// first 5 and last 2 are swapped to 2..5: the count is 4 and the start is 59 + 4 * 1 = 63.
std::optional<FrameSpan> SpanOf(const WaveInfo& w, std::optional<int32_t> first, std::optional<int32_t> last) {
    if (!w.Valid()) return std::nullopt;
    FrameSpan s;
    s.channels = w.Channels;
    s.bits = w.BitsPerSample;
    const int32_t frames = w.Frames;
    // A file without frames yields an empty span, not a refusal. Leaving here also keeps the
    // clamps below from getting an upper bound under their lower one.
    if (frames < 1) {
        s.start = w.DataStart;
        return s;
    }
    int32_t a = std::clamp(first.value_or(1), 1, frames);
    if (last) {
        int32_t b = std::clamp(*last, 1, frames);
        if (b < a) std::swap(a, b);
        s.count = b - a + 1;
    } else {
        s.count = frames - a + 1;
    }
    const int64_t bytesPerFrame = int64_t{w.BitsPerSample} * w.Channels / 8;
    s.start = int64_t{w.DataStart} + bytesPerFrame * (a - 1);
    return s;
}

// An array shaped for `count` frames of `channels` channels.
template <class T>
Array<T> FrameArray(int16_t channels, int32_t count) {
    return channels <= 1 ? Array<T>::Vector(1, count) : Array<T>::Matrix(1, channels, 1, count);
}

// Reads raw.size() values of type T from the position; false when the file does not hold them
// all (it was cut short after its header was read), so that nothing is padded with silence.
template <class T>
bool ReadAt(const std::string& FileName, int64_t start, std::vector<T>& raw) {
    const int16_t fid = open_wav(FileName);
    if (fid == -1) return false;
    files::FileNumber open(fid);
    files::BinaryFile& f = files::File(fid);
    // The start is 1-based, so start - 1 bytes lie before the range. The test comes before the
    // read, so a short file leaves raw unfilled.
    if (start < 1 || start - 1 + static_cast<int64_t>(raw.size() * sizeof(T)) > f.Length()) return false;
    f.Seek(start);
    f.ReadValues(std::span<T>(raw));
    return true;
}

// The raw values of a range, shaped as one or two dimensions.
template <class T>
bool ReadRaw(const std::string& FileName, Array<T>& out, std::optional<int32_t> first, std::optional<int32_t> last) {
    // The start follows the header's bit depth but the number of bytes read follows T, so the
    // caller must choose the function that matches the file. The result is built aside and moved
    // to out only after the read succeeds.
    const auto span = SpanOf(wavread(FileName), first, last);
    if (!span) return false;
    Array<T> a = FrameArray<T>(span->channels, span->count);
    if (span->count > 0 && !ReadAt(FileName, span->start, a.Cells())) return false;
    out = std::move(a);
    return true;
}

// Reads from a file left open and moves its position. The header is not consulted: channels come
// from the buffer's shape and the sample width from T, so both must agree with the file. A buffer
// without storage requests nothing and stays as it is.
template <class T>
int32_t ReadWindow(int16_t fid, Array<T>& buffer, int32_t dataStart, int32_t firstFrame) {
    if (!buffer.HasStorage()) return 0;
    const bool twoDims = buffer.Rank() == 2;
    const int64_t channels = twoDims ? buffer.Count(1) : 1;
    const int64_t n = twoDims ? buffer.Count(2) : buffer.Count(1);
    files::BinaryFile& f = files::File(fid);
    const int64_t length = f.Length();
    int64_t first = firstFrame;
    if (first < 1) first = 1;
    // Bounds the frame number by the file's length in bytes, a loose limit since a frame takes at
    // least one byte; the exact end is tested below.
    if (first > length) first = length;
    const int64_t b = int64_t{sizeof(T)} * channels;
    const int64_t position = int64_t{dataStart} + b * (first - 1);
    // Keeps the lower bounds and the channel count, and changes only the number of frames.
    auto redim = [&](int64_t frames) {
        const auto last = static_cast<int32_t>(buffer.LBound(twoDims ? 2 : 1) + frames - 1);
        buffer = twoDims ? Array<T>::Matrix(buffer.LBound(1), buffer.UBound(1), buffer.LBound(2), last)
                         : Array<T>::Vector(buffer.LBound(1), last);
    };
    if (b < 1 || position < 1) {
        redim(1);
        return 0;
    }
    f.Seek(position);
    // position + n * b - 1 is the last byte wanted. Mono 16-bit data at byte 59 with firstFrame 11
    // starts at 79, so 5 frames need bytes 79..88.
    if (position + n * b - 1 <= length) {
        f.ReadValues(std::span<T>(buffer.Cells()));
        return static_cast<int32_t>(n);
    }
    // The remaining bytes are rounded to whole frames, half to even: with 4-byte frames, 7 bytes
    // left give 1.75 and so 2 frames, while 5 bytes left give 1.25 and so 1.
    const double m = std::nearbyint(double(length - position + 1) / double(b));
    if (m >= 1) {
        redim(static_cast<int64_t>(m));
        f.ReadValues(std::span<T>(buffer.Cells()));
        return static_cast<int32_t>(m);
    }
    redim(1);
    return 0;
}

// Channels and frames of a block given to the writers.
struct BlockShape {
    int32_t channels = 1;
    int32_t frames = 0;
};

// An array without storage counts as one channel with no frames, so it adds no bytes to a total.
BlockShape ShapeOf(const Array<int16_t>& samples) {
    if (!samples.HasStorage()) return {};
    if (samples.Rank() == 2) return {samples.Count(1), samples.Count(2)};
    return {1, samples.Count(1)};
}

// Brings the sizes of the 58-byte header up to date for `dataBytes` of samples: the RIFF size, the
// fact frame count and the data size.
void UpdateSizes(files::BinaryFile& f, int32_t dataBytes, int32_t channels) {
    // Positions are 1-based, so 5, 47 and 55 are header offsets 4, 46 and 54. The RIFF size leaves
    // out its own first 8 bytes: 58 - 8 = 50. For 400 bytes of stereo the three fields become 450,
    // 100 and 400.
    f.Seek(5);
    f.WriteValue<int32_t>(dataBytes + 50);
    f.Seek(47);
    f.WriteValue<int32_t>(dataBytes / (channels * 2));
    f.Seek(55);
    f.WriteValue<int32_t>(dataBytes);
}

void CannotOpenForOutput(const std::string& op) { ErrorUsing(op, " Cannot open  WAV file for output."); }

// The RIFF size is the data size plus 50 and must still fit a signed 32-bit field.
constexpr int64_t kMaxDataBytes = std::numeric_limits<int32_t>::max() - 50;

}  // namespace

bool ReadWaveRange(const std::string& FileName, Array<double>& samples, std::optional<int32_t> first,
                   std::optional<int32_t> last) {
    return ReadWaveRange(wavread(FileName), FileName, samples, first, last);
}

bool ReadWaveRange(const WaveInfo& w, const std::string& FileName, Array<double>& samples,
                   std::optional<int32_t> first, std::optional<int32_t> last) {
    const auto span = SpanOf(w, first, last);
    if (!span || !SampleCodingProblem(w).empty()) return false;
    const int32_t channels = span->channels;
    const size_t values = static_cast<size_t>(span->count) * channels;
    // The pitch change reads block after block of one shape: reuse the caller's storage then.
    const bool reuse = channels <= 2 && samples.BasedAtOne() && samples.size() == values &&
                       samples.Rank() == (channels == 1 ? 1 : 2) &&
                       (channels == 1 || samples.Count(1) == channels);
    // Whichever array is used, it is filled only after ReadAt has succeeded, so a failed read
    // leaves the caller's samples unchanged even when their storage is reused.
    Array<double> fresh = reuse ? Array<double>() : FrameArray<double>(span->channels, span->count);
    Array<double>& out = reuse ? samples : fresh;
    auto convert = [&](const auto& raw, auto toDouble) {
        auto& cells = out.Cells();
        if (channels == 1) {
            for (size_t k = 0; k < values; ++k) cells[k] = toDouble(raw[k]);
            return;
        }
        // Channels 1 and 2 of every frame; further rows stay 0.
        for (size_t k = 0; k < values; k += channels) {
            cells[k] = toDouble(raw[k]);
            cells[k + 1] = toDouble(raw[k + 1]);
        }
    };
    if (span->bits == 16) {
        std::vector<int16_t> raw(values);
        if (values && !ReadAt(FileName, span->start, raw)) return false;
        // -32768 becomes -1 and 32767 becomes about 0.99997, so 1 itself is not reached.
        convert(raw, [](int16_t x) { return x / 32768.0; });
    } else {
        std::vector<uint8_t> raw(values);
        if (values && !ReadAt(FileName, span->start, raw)) return false;
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // becomes 0.9921875.
        convert(raw, [](uint8_t x) { return (x - 128) / 128.0; });
    }
    if (!reuse) samples = std::move(fresh);
    return true;
}

bool ReadWaveBytes(const std::string& FileName, Array<uint8_t>& bytes, std::optional<int32_t> first,
                   std::optional<int32_t> last) {
    return ReadRaw(FileName, bytes, first, last);
}

bool ReadWaveInts(const std::string& FileName, Array<int16_t>& values, std::optional<int32_t> first,
                  std::optional<int32_t> last) {
    return ReadRaw(FileName, values, first, last);
}

int32_t ReadWaveWindowBytes(int16_t fid, Array<uint8_t>& buffer, int32_t dataStart, int32_t firstFrame) {
    return ReadWindow(fid, buffer, dataStart, firstFrame);
}

int32_t ReadWaveWindowInts(int16_t fid, Array<int16_t>& buffer, int32_t dataStart, int32_t firstFrame) {
    return ReadWindow(fid, buffer, dataStart, firstFrame);
}

// Opens nothing yet: the header needs the channel count, which is known only from the first block.
Wave16Writer::Wave16Writer(std::string FileName, int32_t rate, std::string input)
    : name_(std::move(FileName)), input_(std::move(input)), rate_(rate) {}

bool Wave16Writer::Write(const Array<int16_t>& samples) {
    if (failed_) return false;
    const bool first = !file_;
    const std::string op = first ? "WriteWave16" : "AppendWave16";
    const BlockShape shape = ShapeOf(samples);
    // The total including this block. It is stored in dataBytes_ only after the write succeeds.
    const int64_t bytes = dataBytes_ + int64_t{shape.frames} * 2 * shape.channels;
    if (bytes > kMaxDataBytes || shape.channels < 1 || (!first && shape.channels != channels_)) {
        ErrorUsing(op, vb::ErrorDescription(vb::Overflow));
        return Fail();
    }
    const bool written = WriteReporting(op, [&] {
        if (first) {
            const auto d = static_cast<int32_t>(bytes);
            // The header carries the sizes of the first block alone; they stay so until Finish
            // rewrites them for the whole file.
            file_ = CreateWave(name_, PcmFormat(shape.channels, rate_, 16), d, d / (shape.channels * 2), input_);
            if (!file_) return false;
            channels_ = shape.channels;
        }
        files::File(file_.get()).WriteValues(std::span<const int16_t>(samples.Cells()));
        return true;
    });
    if (!written) return Fail();
    dataBytes_ = bytes;
    return true;
}

// The sizes must be written before Close, since Close puts the file in the target's place. Both
// steps run inside WriteReporting, so a failure in either is shown and drops the new file.
bool Wave16Writer::Finish() {
    if (failed_ || !file_) return false;
    const bool written = WriteReporting("WriteWave16", [&] {
        UpdateSizes(files::File(file_.get()), static_cast<int32_t>(dataBytes_), channels_);
        file_.Close();
        return true;
    });
    if (!written) return Fail();
    return true;
}

// Once this has run, later calls of Write and Finish return false without showing another box.
bool Wave16Writer::Fail() {
    failed_ = true;
    file_ = files::FileNumber();  // the new file is dropped; the target keeps what it had
    return false;
}

bool WriteWave16(const Array<int16_t>& samples, int32_t rate, const std::string& FileName) {
    Wave16Writer writer(FileName, rate);
    return writer.Write(samples) && writer.Finish();
}

bool AppendWave16(const Array<int16_t>& samples, const std::string& FileName) {
    const BlockShape shape = ShapeOf(samples);
    // The file so far, opened once without following a link. Only a regular file of this user
    // that holds at least the header of WriteWave16 takes a further block.
    const int old = ::open(files::NativePath(FileName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const files::UniqueFd oldFile(old);
    struct stat st {};
    if (old < 0 || ::fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kWave16HeaderSize) {
        CannotOpenForOutput("fopen_Tovi.");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        ErrorUsing("fopen_Tovi.", " Cannot open  WAV file for output.\r\nCannot write " + FileName +
                                      ": it belongs to another user.");
        return false;
    }
    const int64_t length = st.st_size;
    // Everything behind the 58-byte header counts as samples. A 458-byte file and 50 more stereo
    // frames give 458 + 200 - 58 = 600 data bytes.
    const int64_t dataBytes = length + int64_t{shape.frames} * 2 * shape.channels - kWave16HeaderSize;
    if (dataBytes > kMaxDataBytes || shape.channels < 1) {
        ErrorUsing("AppendWave16", vb::ErrorDescription(vb::Overflow));
        return false;
    }
    // The blocks so far and the new one go into a new file that takes the old one's place only
    // when it is whole: a failure leaves the file as it was.
    const int16_t fid = OpenForOutput(FileName, "fopen_Tovi.", " Cannot open  WAV file for output.");
    if (fid == -1) return false;
    files::FileNumber open(fid);
    return WriteReporting("AppendWave16", [&] {
        files::BinaryFile& f = files::File(fid);
        std::vector<std::byte> buffer(1 << 16);
        // pread may return less than a full buffer, so the position advances by what arrived; an
        // interrupted call is repeated.
        for (int64_t at = 0; at < length;) {
            const ssize_t n = ::pread(old, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            // Zero bytes before the noted length means the file shrank meanwhile. It is raised as
            // an I/O error, which WriteReporting shows, and the unfinished copy is never closed
            // into place.
            if (n <= 0) vb::Raise(vb::files::RuntimeErrorFor(n < 0 ? errno : EIO, vb::PathFileAccessError));
            f.Write(std::span<const std::byte>(buffer.data(), static_cast<size_t>(n)));
            at += n;
        }
        f.WriteValues(std::span<const int16_t>(samples.Cells()));
        // The header was copied with its old sizes, so they are corrected here, after the new
        // block and before Close.
        UpdateSizes(f, static_cast<int32_t>(dataBytes), shape.channels);
        open.Close();
        return true;
    });
}

}  // namespace audio
