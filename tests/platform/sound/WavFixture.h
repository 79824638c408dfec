// Small PCM WAV files for the sound and view tests, written byte by byte: a 44-byte header and the
// interleaved samples (16-bit values, or 8-bit values 0..255). The header's rate can be given on
// its own to make files that a player must refuse.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wavfixture {

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutId(std::vector<uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Writes `samples` (interleaved) as a PCM file; `headerRate` < 0 writes `rate` in the header.
inline void WriteWav(const std::filesystem::path& path, int channels, int rate, int bits,
                     const std::vector<int>& samples, int headerRate = -1) {
    const int bytesPerSample = bits / 8;
    const uint32_t data = static_cast<uint32_t>(samples.size() * bytesPerSample);
    const int fileRate = headerRate < 0 ? rate : headerRate;
    std::vector<uint8_t> b;
    PutId(b, "RIFF");
    Put32(b, 36 + data);
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(fileRate));
    Put32(b, static_cast<uint32_t>(fileRate * channels * bytesPerSample));
    Put16(b, static_cast<uint16_t>(channels * bytesPerSample));
    Put16(b, static_cast<uint16_t>(bits));
    PutId(b, "data");
    Put32(b, data);
    for (int s : samples) {
        if (bits == 8) {
            b.push_back(static_cast<uint8_t>(s));
        } else {
            Put16(b, static_cast<uint16_t>(static_cast<int16_t>(s)));
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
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

// A fresh temporary folder for one test program.
inline std::filesystem::path Folder(const std::string& name) {
    auto f = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
}

}  // namespace wavfixture
