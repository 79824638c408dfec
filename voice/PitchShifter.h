// PitchShifter: the frame loop of the pitch change for one or two channels.
//
// Each frame of N samples per channel is time-stretched by `factor` with that channel's WSOLA
// engine (pitch kept) and resampled linearly back to N samples (every frequency scaled by
// `factor`), then scaled by 32768 to 16-bit. Each channel has its own engine and remembered
// resampler sample; the two engines of a stereo stream run linked, taking one alignment decision
// per frame, so the channels keep their left-right alignment. Buffers are allocated by Start;
// Process allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "voice/ClsWsolaQuick.h"

class PitchShifter {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int16_t kSearchWidening = 20;  // the engines' c, whatever the rate

    // Sets up `channels` (1 or 2) engines with (N, b, 20), remembered samples 0. Raises
    // run-time error 5 for another channel count or a factor outside the engine's range.
    void Start(int channels, int16_t N, int16_t b, double factor);

    // Processes `frames` frames of `in` (channel-interleaved Doubles, frames a multiple of N) into
    // `out` (channel-interleaved 16-bit, same count). Output samples are rounded half to even and
    // kept within the 16-bit range.
    void Process(std::span<const double> in, int32_t frames, std::span<int16_t> out);

    // Releases the engines' buffers.
    void Finish();

    int Channels() const { return channels_; }
    int16_t FrameLength() const { return N_; }

private:
    int channels_ = 0;
    int16_t N_ = 0;
    double factor_ = 1.0;
    std::array<ClsWsolaQuick, kMaxChannels> engines_;
    std::array<double, kMaxChannels> remembered_{};
    std::array<std::vector<double>, kMaxChannels> frame_;      // each channel's input frame
    std::array<std::vector<double>, kMaxChannels> resampled_;  // each channel's frame after resampling
};
