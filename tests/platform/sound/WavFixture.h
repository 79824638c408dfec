// Small PCM WAV files for the sound and view tests, written byte by byte: a 44-byte header and the
// interleaved samples (16-bit values, or 8-bit values 0..255). The header's rate can be given on
// its own to make files that a player must refuse.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/WavBytes.h"

namespace wavfixture {

// Writes `samples` (interleaved) as a PCM file; `headerRate` < 0 writes `rate` in the header.
inline void WriteWav(const std::filesystem::path& path, int channels, int rate, int bits,
                     const std::vector<int>& samples, int headerRate = -1) {
    const int32_t data = static_cast<int32_t>(samples.size() * static_cast<size_t>(bits / 8));
    const int fileRate = headerRate < 0 ? rate : headerRate;
    wavbytes::ByteBuilder b;
    b.Raw(wavbytes::Header44(1, static_cast<int16_t>(channels), fileRate, static_cast<int16_t>(bits), data));
    for (int s : samples) {
        if (bits == 8) {
            b.U8(static_cast<uint8_t>(s));
        } else {
            b.I16(static_cast<int16_t>(s));
        }
    }
    wavbytes::WriteBytes(path, b.bytes());
}

// A 16-bit sine of `frames` frames (both channels alike for stereo).
inline std::vector<int> Sine(int frames, int channels, int rate, double hz = 440.0) {
    std::vector<int> s;
    s.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const int v = static_cast<int>(std::lround(12000 * std::sin(2 * 3.141592653589793 * hz * i / rate)));
        for (int c = 0; c < channels; ++c) s.push_back(v);
    }
    return s;
}

// A temporary folder for one test program, removed when the program ends.
inline std::filesystem::path Folder(const std::string& name) { return wavbytes::FixtureFolder(name); }

}  // namespace wavfixture
