// The clipping repair of a WAV file: each channel runs through its own repair engine
// (ClsRemoveOverPolynom) one second at a time, and the result, aligned with the source sample for
// sample, is written beside it as "<name>tmp.wav" with the source's rate, width and channels. The
// work reports through a progress sink after every block, and a Stop answer ends it with nothing
// written. The stop flag RemoveOverStop is how the amplitude-fix dialog cancels it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/ProgressBar.h"
#include "voice/PitchChangeRun.h"
#include "voice/FacadeOperation.h"

// -1 asks a running repair to stop (it is tested after each block); 0 lets it run. The caller
// sets it to 0 before each run; the repair never resets it.
extern int16_t RemoveOverStop;

// The engine's sizes for a sample rate (rounded half to even): N = fs * 220 / 22050, the longest
// repairable run N / 3, the delay line L = that + N, the prediction order fs * 12 / 22050.
struct ClipRepairSizes {
    int32_t N = 0;
    int32_t LongestRun = 0;
    int32_t L = 0;
    int32_t Order = 0;
};
ClipRepairSizes ClipRepairSizesFor(int32_t rate);

// The repaired file's path: the source's folder, its name less the last four characters, and
// "tmp.wav" (song.wav gives songtmp.wav).
std::string ClipRepairOutputPath(const std::string& source);

// Why the repair cannot take this source (a message for the user), or the empty text: it needs a
// header, one or two channels of 8- or 16-bit PCM samples, and a rate the engine's sizes hold.
std::string ClipRepairRefusal(const WaveSourceInfo& source);

enum class ClipRepairResult { Done, Refused, WriteFailed, Failed, Stopped };

// Repairs `source` into ClipRepairOutputPath(source), which is deleted first (unless the source is
// refused: a refusal touches nothing).
// - Done: written; `outPath` names the file.
// - Refused: see ClipRepairRefusal; `message` says why.
// - WriteFailed: the writer could not write the file and has shown its message; nothing is left.
// - Failed: a run-time error (the source changed while it was read, memory); `message` says so.
// - Stopped: the sink answered Stop after a block; nothing is written.
// `quality` is 1 at the start and after every block the engines' flag (once 0 it stays 0),
// before the sink hears of the block. Progress: 0 of K + 2 first (K the whole seconds), k of
// K + 2 after second k, K + 1 after the rest, K + 2 after the write.
ClipRepairResult RunClipRepair(const std::string& source, std::string& outPath, int16_t& quality,
                               ProgressSink& progress, std::string* message = nullptr);

// The repair's progress in a bar: Value 0, Min 0, Max = the steps at the start, the steps done
// after each, Max at the end; pending events run after each report. Answers Stop when
// RemoveOverStop is -1, tested before the events of the step run (so a cancel made while block b
// was worked on ends the repair after block b + 1).
class RemoveOverProgress final : public OperationProgress {
public:
    explicit RemoveOverProgress(vb::ProgressBar* Fb)
        : OperationProgress(
              {.bar = Fb, .barCountsSteps = true, .events = true, .stopAsked = [] { return RemoveOverStop == -1; }}) {}
};

// Repairs the file and returns the repaired file's path, or the empty text when the repair was
// stopped through RemoveOverStop, refused or failed (then one message has said why, and nothing
// was written). The quality flag is set as RunClipRepair says. Fb, when given, shows the progress.
std::string RemoveOverFromWave(const std::string& path, int16_t& quality, vb::ProgressBar* Fb = nullptr);
