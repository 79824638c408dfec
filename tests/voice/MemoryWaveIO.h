// A WAV source and sink in memory for the pitch-change tests: the source is a block of 16-bit
// samples (interleaved), read back as Doubles exactly as the file layer converts them; written
// blocks are collected, and a chosen write can be made to fail.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/VbError.h"
#include "voice/PitchChangeRun.h"

class MemoryWaveIO : public WaveBlockIO {
public:
    WaveSourceInfo Info;
    std::vector<int16_t> Source;  // interleaved
    std::vector<int16_t> Output;  // interleaved, all blocks written so far
    int Writes = 0;
    int Reads = 0;
    int Creates = 0;
    int FailAtWrite = 0;  // 1-based number of the write that fails; 0: none
    int ThrowAtRead = 0;  // 1-based number of the read that raises a run-time error; 0: none

    MemoryWaveIO(int16_t channels, int32_t rate, std::vector<int16_t> samples, int16_t bits = 16) {
        Info.Valid = true;
        Info.Channels = channels;
        Info.Rate = rate;
        Info.Bits = bits;
        Info.Frames = static_cast<int32_t>(samples.size() / static_cast<size_t>(channels));
        Source = std::move(samples);
    }

    WaveSourceInfo ReadHeader(const std::string&) override { return Info; }

    void ReadRange(const std::string&, Array<double>& samples, int32_t first, int32_t last) override {
        ++Reads;
        if (Reads == ThrowAtRead) vb::Raise(vb::InputPastEndOfFile);
        const int32_t F = Info.Frames;
        first = std::clamp(first, 1, F);
        last = std::clamp(last, 1, F);
        if (last < first) std::swap(first, last);
        const int32_t count = last - first + 1;
        const int ch = Info.Channels;
        samples = ch == 1 ? Array<double>::Vector(1, count) : Array<double>::Matrix(1, ch, 1, count);
        for (int32_t k = 0; k < count * ch; ++k) {
            samples.Cells()[k] = Source[static_cast<size_t>(first - 1) * ch + k] / 32768.0;
        }
    }

    bool WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string&, bool create) override {
        ++Writes;
        if (Writes == FailAtWrite) return false;
        if (create) {
            ++Creates;
            Output.clear();
            WrittenRate = rate;
        }
        WrittenChannels = block.Rank() == 2 ? block.Count(1) : 1;
        Output.insert(Output.end(), block.Cells().begin(), block.Cells().end());
        return true;
    }
    void RemoveOutput(const std::string&) override {
        ++Removals;
        Output.clear();
    }
    int32_t WrittenRate = 0;
    int WrittenChannels = 0;
    int Removals = 0;
};

// A sine of `hz` at `rate`, amplitude `amp`, as 16-bit samples.
inline std::vector<int16_t> Sine16(double hz, int32_t rate, int32_t frames, double amp = 0.5) {
    std::vector<int16_t> s(frames);
    for (int32_t i = 0; i < frames; ++i) {
        s[i] = static_cast<int16_t>(std::lrint(amp * 32767.0 * std::sin(2.0 * 3.141592653589793 * hz * i / rate)));
    }
    return s;
}

// The frequency of a steady tone, from the count and span of its rising zero crossings
// (interpolated between samples), measured over [from, to).
inline double MeasuredFrequency(const std::vector<double>& x, int32_t rate, size_t from, size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0) {
                first = t;
            } else {
                ++crossings;
            }
            last = t;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

// One channel of an interleaved block, as Doubles.
inline std::vector<double> Channel(const std::vector<int16_t>& interleaved, int channels, int ch) {
    std::vector<double> out;
    for (size_t i = ch; i < interleaved.size(); i += channels) out.push_back(interleaved[i] / 32768.0);
    return out;
}

inline double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }
