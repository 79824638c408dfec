// The block loop of the pitch change of a WAV file: reads the source 145 frames of N samples at a
// time, runs every frame through the PitchShifter and writes each block as 16-bit WAV (the first
// block creates the file, later ones are appended), reporting the blocks done of the blocks in all
// to a progress sink after every block. Memory stays flat in the file's length.
//
// The file access goes through WaveBlockIO so that the loop can run on the WAV file layer (the
// facade) or on memory (tests).
#pragma once

#include <cstdint>
#include <string>

#include "matrix/core/Array.h"
#include "voice/Progress.h"

// What the loop needs of a source's header. Valid is false when no header could be read.
struct WaveSourceInfo {
    bool Valid = false;
    int16_t Channels = 0;
    int32_t Rate = 0;
    int16_t Bits = 0;
    int32_t Frames = 0;  // the whole frames the source holds
    // Why the samples cannot be read for what they are ("it holds 24-bit samples"), or empty.
    std::string CodingProblem;
    // The frames the header declares, when the source holds fewer (it was cut short); else 0.
    int64_t DeclaredFrames = 0;
};

class WaveBlockIO {
public:
    virtual ~WaveBlockIO() = default;
    // The header of `name` (Valid false when it cannot be read).
    virtual WaveSourceInfo ReadHeader(const std::string& name) = 0;
    // Frames first..last of `name` (both clamped to 1..frames) as Doubles in [-1, 1): a vector
    // 1..count for one channel, (channel 1..2, frame 1..count) for two. Raises a run-time error
    // (vb::VbError) when the source no longer holds them.
    virtual void ReadRange(const std::string& name, Array<double>& samples, int32_t first, int32_t last) = 0;
    // Writes a 16-bit block (vector, or (channel, frame)) to `name`: a new file when `create`,
    // else appended. False when the write failed; the writer has shown its message then.
    virtual bool WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string& name, bool create) = 0;
    // Puts what was written in place under `name` once every block is written. False when that
    // failed; the writer has shown its message then.
    // (A sink in memory has nothing to put in place.)
    virtual bool FinishOutput(const std::string& /*name*/) { return true; }
    // Drops what was written for `name`, which keeps what it held before the run; never reports.
    virtual void RemoveOutput(const std::string& name) = 0;
};

// The run's sizes, derived from the source's rate and frame count.
struct PitchChangeSizes {
    int16_t N = 0;  // frame length: rate * 220 / 22050, rounded half to even
    int16_t b = 0;  // coarse-search decimation: rate * 5 / 22050, rounded half to even
    int32_t L = 0;  // block length in frames: 145 * N
    int16_t B = 0;  // number of full blocks: floor(frames / L)
};
inline constexpr int16_t kFramesPerBlock = 145;

// Raises Overflow when a size leaves its integer range.
PitchChangeSizes PitchChangeSizesFor(int32_t rate, int32_t frames);

// Why the sample readers cannot give this source as one or two channels of 8- or 16-bit PCM
// samples (a phrase for a message: "it has no readable WAV header."), or the empty text.
std::string UnreadableSourceReason(const WaveSourceInfo& source);

// Why the run cannot handle this source and period ratio (a message for the user), or the empty
// text when it can: a header is needed, a rate above 2205 Hz (and small enough for the engine's
// 16-bit sizes), one or two channels of 8- or 16-bit PCM samples, at least one frame of N
// samples, no more blocks than the 16-bit block count holds, and Q_P within the engine's range
// (N < 3*hop <= 6N with hop = N / Q_P rounded).
std::string PitchChangeRefusal(const WaveSourceInfo& source, double Q_P);

// The message of a source that holds fewer frames than its header declares: it is processed as
// far as it goes, and this says so.
std::string TruncatedSourceNote(const WaveSourceInfo& source);

enum class PitchChangeResult { Done, Refused, WriteFailed, Failed, Stopped };

// Runs the pitch change of `inFile` into `outFile` by the period ratio Q_P (not 0).
// - Refused: what PitchChangeRefusal refuses, before any output exists.
// - WriteFailed: a block could not be written or the output not put in place (the writer has
//   shown its message); the run stops there and what was written is dropped, so no partial file
//   can be taken for the result; a file that was under the output's name before stays.
// - Failed: a run-time error inside the run (a source that changed while it was read, an
//   overflow, memory); what was written is dropped as well.
// - Stopped: the progress sink answered Stop; what was written is dropped.
// - Done: the result is written; a source cut short is processed as far as it goes.
// `message` gets the refusal, the failure, or for a source cut short the note that says so (for
// WriteFailed and Stopped it stays empty). Progress: 0 of B+1 before the first block, k of B+1
// after full block k, and B+1 of B+1 after the tail (the tail counts as a block even when it holds
// no whole frame).
PitchChangeResult RunPitchChange(WaveBlockIO& io, const std::string& inFile, const std::string& outFile,
                                 double Q_P, ProgressSink& progress, std::string* message = nullptr);
