/*
 * GainsOf turns volume and pan into one pair of gains, and MixFrames applies them to each frame:
 * Sample decodes the stored bytes to a float, To16 scales and packs it. Nothing is kept between
 * calls.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vb::sound {

namespace {

// Attenuation in hundredths of a decibel as a gain factor.
float Gain(std::int32_t hundredthsDb) { return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0)); }

float Sample(const std::uint8_t* p, SampleFormat format) {
    switch (format) {
        case SampleFormat::U8: return (static_cast<int>(*p) - 128) / 128.0f;
        case SampleFormat::S8: return static_cast<std::int8_t>(*p) / 128.0f;
        case SampleFormat::S16: {
            std::int16_t v;
            // Copied bytewise because `p` may not be aligned for a 16-bit read.
            std::memcpy(&v, p, 2);
            return v / 32768.0f;
        }
        case SampleFormat::S32: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            // Divided as a double, which holds every 32-bit value exactly; only the cast rounds.
            return static_cast<float>(v / 2147483648.0);
        }
        case SampleFormat::F32: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
    return 0.0f;
}

std::int16_t To16(float value, float gain) {
    // Clamped before the cast, since converting an out-of-range float is undefined: 1.0 at gain 1
    // gives 32768, held at 32767.
    return static_cast<std::int16_t>(std::clamp(value * gain * 32768.0f, -32768.0f, 32767.0f));
}

}  // namespace

int FrameLayout::SampleBytes() const {
    switch (Format) {
        case SampleFormat::U8:
        case SampleFormat::S8: return 1;
        case SampleFormat::S16: return 2;
        case SampleFormat::S32:
        case SampleFormat::F32: return 4;
    }
    return 2;
}

StereoGains GainsOf(std::int32_t volume, std::int32_t pan) {
    const float g = Gain(volume);
    // Pan 600 at volume 0 gives left Gain(-600), about 0.5, and right 1.
    return {g * (pan > 0 ? Gain(-pan) : 1.0f), g * (pan < 0 ? Gain(pan) : 1.0f)};
}

// `out` must hold 2 * `frames` values; zero frames writes nothing.
void MixFrames(const std::uint8_t* in, int frames, const FrameLayout& layout, StereoGains gains, std::int16_t* out) {
    const int sampleBytes = layout.SampleBytes();
    const int frameBytes = layout.FrameBytes();
    for (int i = 0; i < frames; ++i, in += frameBytes) {
        const float left = Sample(in, layout.Format);
        const float right = layout.Channels > 1 ? Sample(in + sampleBytes, layout.Format) : left;
        out[2 * i] = To16(left, gains.Left);
        out[2 * i + 1] = To16(right, gains.Right);
    }
}

}  // namespace vb::sound
