// Sample frames of PCM WAV files: ranges read by frame number (as floating point in [-1, 1) or
// raw), display windows read from a file kept open by the caller, and 16-bit files written block
// by block (the 58-byte header with a fact chunk, then the samples; every further block is
// appended and the sizes brought up to date).
//
// Two-channel arrays are (channel, frame): element (c, k) is channel c of frame k, the channel
// index varying fastest, so the memory order is the file's order. One-channel arrays have one
// dimension. Frames are numbered from 1.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/WavHeader.h"
#include "matrix/core/Array.h"
#include "platform/files/FileRuntime.h"

namespace audio {

// Frames first..last (both clamped to 1..frames, swapped when reversed; last defaults to the
// final frame) as x / 32768 (16-bit) or (x - 128) / 128 (8-bit). Two channels or more give
// (1..channels, 1..count) with rows behind the second left at 0. Returns false, leaving samples
// as they were, when the header is refused, the samples are not 8- or 16-bit PCM, or the file no
// longer holds the frames (it was cut short after its header was read).
bool ReadWaveRange(const std::string& FileName, Array<double>& samples, std::optional<int32_t> first = {},
                   std::optional<int32_t> last = {});
// The same on a header read before (a caller that reads block after block reads it once).
bool ReadWaveRange(const WaveInfo& header, const std::string& FileName, Array<double>& samples,
                   std::optional<int32_t> first = {}, std::optional<int32_t> last = {});
// The same frames as raw unsigned bytes (for 8-bit files) or raw 16-bit samples (16-bit files).
// The bit depth is not tested. False when the header is refused.
bool ReadWaveBytes(const std::string& FileName, Array<uint8_t>& bytes, std::optional<int32_t> first = {},
                   std::optional<int32_t> last = {});
bool ReadWaveInts(const std::string& FileName, Array<int16_t>& values, std::optional<int32_t> first = {},
                  std::optional<int32_t> last = {});

// Fills a display window from an open 8-bit or 16-bit file. The buffer's shape gives the request:
// one dimension of n (mono) or (channels, n). Reads n frames from firstFrame on; when the file
// ends sooner the buffer is re-dimensioned to the frames that remain (missing bytes read as 0),
// or to one frame when none remains. Returns the frames read (0 when none).
int32_t ReadWaveWindowBytes(int16_t fid, Array<uint8_t>& buffer, int32_t dataStart, int32_t firstFrame);
int32_t ReadWaveWindowInts(int16_t fid, Array<int16_t>& buffer, int32_t dataStart, int32_t firstFrame);

// A 16-bit PCM file written block by block (a one-dimensional array is one channel, a (2, n)
// array two channels): the first block fixes the channel count, every further block is appended,
// and Finish brings the RIFF size, the fact frame count and the data size up to date. The file is
// written the safe way of vb::files::Replacement: it takes FileName's place only at Finish, and a
// writer that fails or goes without Finish leaves FileName as it was.
class Wave16Writer {
public:
    // `input`: a file the caller reads, refused as the target.
    Wave16Writer(std::string FileName, int32_t rate, std::string input = {});
    // Writes one block; false, with a message, when it cannot (the writer is done then).
    bool Write(const Array<int16_t>& samples);
    // Puts the file in place; false, with a message, when it cannot or nothing was written.
    bool Finish();

private:
    bool Fail();

    std::string name_;
    std::string input_;
    int32_t rate_ = 0;
    int32_t channels_ = 0;
    int64_t dataBytes_ = 0;
    vb::files::FileNumber file_;
    bool failed_ = false;
};

// Writes a 16-bit PCM file from one block, as Wave16Writer does. Returns false, with a message,
// the old file of that name kept, when the file cannot be written.
bool WriteWave16(const Array<int16_t>& samples, int32_t rate, const std::string& FileName);
// Appends a block of the same channel count to a file written by WriteWave16 and updates the
// RIFF size, the fact frame count and the data size. Returns false, with a message and the file
// as it was before the call, when the block cannot be appended.
bool AppendWave16(const Array<int16_t>& samples, const std::string& FileName);

// The 16-bit code of a sample in [-1, 1): round(x * 32768) half to even, kept to -32768..32767.
inline int16_t ToInt16Sample(double x) {
    const double r = std::nearbyint(x * 32768.0);
    if (std::isnan(r)) return 0;
    return static_cast<int16_t>(r >= 32767.0 ? 32767.0 : r <= -32768.0 ? -32768.0 : r);
}

// The 58-byte header of WriteWave16 for a data size in bytes.
inline constexpr int kWave16HeaderSize = 58;

}  // namespace audio
