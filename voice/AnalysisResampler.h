// Linear resampling of a recording's first channel to the analysis rate, fed a block at a time.
// It gives the samples that the matrix library's whole-signal resampling (Compression_ExpansionPrec
// by 22050 / rate) gives for that channel, with its output length for a one-channel recording (a
// row) or for a recording of several channels (a matrix of columns), while holding only the
// output and the block being read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class AnalysisResampler {
public:
    // `frames` samples at `rate` (above 0) will be fed; `severalChannels` chooses the output length
    // of a recording of several channels.
    AnalysisResampler(int64_t frames, int32_t rate, bool severalChannels);
    // The next samples of the channel, in order.
    void Feed(std::span<const double> samples);
    // The resampled channel; call after all samples were fed.
    std::vector<double> Take();

private:
    // The 1-based sample left of output `i`, the fraction towards the next, and whether there is one.
    struct Position {
        int64_t left = 1;
        double fraction = 0;
        bool interpolated = false;
    };
    Position PositionOf(int64_t i) const;

    int64_t n_;
    double step_;
    int64_t count_ = 0;     // outputs in all
    int64_t next_ = 1;      // the next output to compute
    int64_t base_ = 0;      // samples dropped from the front of buffer_
    std::vector<double> buffer_;
    std::vector<double> out_;
};
