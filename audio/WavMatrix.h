// The matrix reader of WAV files: walks the chunks up to the data chunk with the header reader's
// walk, the chunk readers' boxes captured, and reads the PCM samples (whole file or a range of frames) into a
// clsMatrix of floating-point samples, or in its "size" mode only the frame and channel counts.
// Failure shows in the result's bits field (-1), not in a box of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/WavHeader.h"

class clsMatrix;

namespace audio {

// The matrix reader's result: the chunks and format fields of the header, then what it read.
struct WavReadResult : WaveChunks {
    int32_t FactValue = 0;  // frame count of a fact chunk, or 0
    int32_t rate = 0;  // the sample rate again, on success
    int32_t bits = 0;  // bits per sample on success, -1 on any failure
    // frames x channels for several channels, 1 x frames for one; "size" mode: [frames channels]
    std::shared_ptr<clsMatrix> samples;
    int32_t SizeFlag = 0;  // 1 in "size" mode
    int32_t FileLength = 0;
    std::string TrailingText;
};

// The frames are the whole frames the data chunk holds; a later format chunk than the first is
// skipped, and at most 64 KiB behind the data chunk are read as its trailing text.
// The whole file of a PCM WAV file (format tag 1, or the extensible format with the PCM
// sub-format; 8-, 16- or 32-bit samples) as x / 128 - 1, x / 32768 or x / 2147483648.
// ".wav" is added to a name without ".".
WavReadResult wavread_matrix(const std::string& FileName);
// With mode "size" (any letter case): the frame and channel counts; any other mode text fails
// with bits -1.
WavReadResult wavread_matrix(const std::string& FileName, const std::string& mode);
// Frames first..last (1-based, both within the file's frames, else bits -1). Reversed numbers are
// exchanged in the caller's variables. A range of one frame gives a 1 x channels matrix.
WavReadResult wavread_matrix(const std::string& FileName, int32_t& first, int32_t& last);

}  // namespace audio
