// The form every voice analysis works on: one channel at 22050 samples per second in frames of
// 220 samples (10 ms), and the sizes derived from it. Other rates scale the analysis lengths.
#pragma once

#include <cstdint>

#include "matrix/core/Conventions.h"

inline constexpr int32_t kAnalysisRate = 22050;    // samples per second
inline constexpr int32_t kAnalysisFrame = 220;     // samples per frame
inline constexpr int32_t kPredictorOrder = 24;     // reflection coefficients per frame
inline constexpr int32_t kDecimationRate = 4410;   // the pitch analysis's coarse pass
inline constexpr int32_t kShortestTarget = 66000;  // a target voice's voiced part: 300 frames

// A length of `samples` at kAnalysisRate scaled to `rate`: rate * samples / 22050, halves to even
// (raises Overflow beyond the 32-bit range).
inline int32_t SamplesAt(int32_t rate, double samples) {
    return matrix::ToLongHalfEven(rate * samples / kAnalysisRate);
}

// The frame at `rate`: SamplesAt(rate, 220).
inline int32_t FrameAt(int32_t rate) { return SamplesAt(rate, kAnalysisFrame); }
