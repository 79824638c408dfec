// The pitch change's file access on the WAV file layer, for one run: the source's header is read
// once (so its messages are shown once per file) and every block of samples is read on it; blocks
// are written as 16-bit WAV into a new file that takes the output's place when the run finishes
// (the output keeps what it had when the run fails or stops), and the source is refused as output.
#pragma once

#include <optional>
#include <string>

#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "voice/PitchChangeRun.h"

class WaveFileIO final : public WaveBlockIO {
  public:
    WaveSourceInfo ReadHeader(const std::string& name) override;
    // Raises a run-time error when the source no longer holds the frames its header promised.
    void ReadRange(const std::string& name, Array<double>& samples, int32_t first, int32_t last) override;
    bool WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string& name, bool create) override;
    bool FinishOutput(const std::string& name) override;
    void RemoveOutput(const std::string& name) override;

  private:
    std::string headerName_;
    audio::WaveInfo header_;
    std::optional<audio::Wave16Writer> output_;
};
