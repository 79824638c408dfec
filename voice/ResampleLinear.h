// ResampleLinear: linear-interpolation resampling of one frame of one channel, continuous across
// frames. The pitch change uses it to bring each time-stretched frame back to N samples.
#pragma once

#include <cstdint>
#include <span>

// Resamples x (n samples) by r = output length / input length into y and returns the output
// length M = round(n * r) (half to even). Output sample i (1-based) lies at input position i / r;
// input position 0 is `remembered`, the channel's last input sample of the previous frame (0 at
// the start of a stream), which is replaced by x's last sample. The last output sample is x's
// last sample. Requires n >= 1, r > 0 and y.size() >= M; otherwise raises run-time error 5 with
// y and `remembered` untouched. Allocates nothing.
int32_t ResampleLinear(std::span<const double> x, double r, std::span<double> y, double& remembered);
