// The mixer of the sound device: turns frames of a sound file into the 16-bit stereo frames of the
// output. Each sample becomes a value in [-1, 1) (8-bit samples are unsigned around 128), a mono
// sample goes to both sides, volume and pan give each side its gain, and the result is scaled by
// 32768, cut toward zero and held inside 16 bits. Free of the audio system, so it can be tested
// frame by frame.
#pragma once

#include <cstdint>

namespace vb::sound {

// How the samples of a file are stored (little-endian).
enum class SampleFormat { U8, S8, S16, S32, F32 };

struct FrameLayout {
    SampleFormat Format = SampleFormat::S16;
    int Channels = 1;  // 1 or 2
    int SampleBytes() const;
    int FrameBytes() const { return SampleBytes() * Channels; }
};

struct StereoGains {
    float Left = 1.0f;
    float Right = 1.0f;
};

// The gains of a volume (hundredths of a decibel, -10000..0) and a pan (-10000 full left ..
// 10000 full right): the volume lowers both sides, the pan lowers the other side only.
StereoGains GainsOf(std::int32_t volume, std::int32_t pan);

// Mixes `frames` frames from `in` into `out`, two values (left, right) a frame.
void MixFrames(const std::uint8_t* in, int frames, const FrameLayout& layout, StereoGains gains, std::int16_t* out);

}  // namespace vb::sound
