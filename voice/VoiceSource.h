// The source recording of the voice operations (analyses, transformations, imitation): its header
// checked against what they can handle before any sample is read, and its first channel read a
// block at a time, at its own rate or straight into the analysis form, so that no copy of all its
// channels is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class clsMatrix;

// What the header says of the source.
struct VoiceSourceHeader {
    int32_t Rate = 0;
    int16_t Channels = 0;
    int16_t Bits = 0;
    int32_t Frames = 0;  // the whole frames the data chunk holds
};

// The sample rates the voice operations work with, the channels they read and the longest source
// they take.
inline constexpr int32_t kLowestVoiceRate = 4000;
inline constexpr int32_t kHighestVoiceRate = 384000;
inline constexpr int16_t kMostVoiceChannels = 2;
inline constexpr int32_t kLongestVoiceMinutes = 100;

// An operation's peak memory, in bytes per sample of the source's first channel at the analysis
// rate (22050 per second) and at the source's own rate.
struct VoiceMemoryUse {
    double PerAnalysisSample = 0;
    double PerSourceSample = 0;
};

// Why an operation that needs `bytes` of memory cannot run, as the end of a sentence ("it would
// need about 5.2 GB of memory, and only 2.0 GB are available."), or the empty text when they are
// available.
std::string MemoryShortfall(double bytes);

// Reads the header of `file` (its boxes are not shown) and tells why an operation of the given
// memory use cannot take it, as the end of a sentence ("its sample rate of 1 Hz lies outside
// 4000 to 384000 Hz."), or the empty text with `header` filled: a PCM WAV file of 8, 16 or 32 bits,
// at most two channels, a rate within the limits, at least one sample, at most 100 minutes, and
// the memory the operation needs within what the process can still allocate.
std::string VoiceSourceRefusal(const std::string& file, const VoiceMemoryUse& use, VoiceSourceHeader& header);

// The first channel of the source as one row at its own rate. Raises a run-time error when the
// file no longer holds what its header promised.
std::shared_ptr<clsMatrix> ReadVoiceChannel(const std::string& file, const VoiceSourceHeader& header);

// The analysis form of the source: its first channel resampled to 22050 samples per second, as
// ResampleTo22050 gives it from the whole recording, cut to whole 220-sample frames; read a block
// at a time. Raises a run-time error when the file no longer holds what its header promised.
std::shared_ptr<clsMatrix> ReadAnalysisForm(const std::string& file, const VoiceSourceHeader& header);

// The peak memory of each operation, bytes per sample (8 bytes a copy). Measured on a 40-minute
// stereo recording at 44.1 kHz by scripts/bench-voice-memory.sh, in copies of its first channel at
// the analysis rate: pitch analysis 3.2, linear-prediction analysis 3.3, pitch-synchronous
// transformation 8.3 (4.1 copies of the channel at its own rate), linear-prediction transformation
// 6.2 at Q_P 0.8, imitation 6.2; these limits leave room above that. The linear-prediction
// transformation adds what its stretch holds: 1 / Q_P times the residual and its work buffer.
inline constexpr VoiceMemoryUse kPitchAnalysisMemory{32, 0};
inline constexpr VoiceMemoryUse kLpcAnalysisMemory{32, 0};
inline constexpr VoiceMemoryUse kPsolaMemory{32, 24};
inline constexpr VoiceMemoryUse kLpcTransformMemory{32, 8};
inline constexpr VoiceMemoryUse kImitationMemory{64, 0};
