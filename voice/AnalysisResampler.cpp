/*
 * Turns blocks of samples into linearly interpolated output at the analysis rate. The constructor
 * fixes the output count, Feed computes each output as soon as its neighbours have arrived and
 * drops samples no longer needed, and Take hands over the result, after which the object is spent.
 */
#include "voice/AnalysisResampler.h"

#include <algorithm>
#include <cmath>

#include "matrix/core/Conventions.h"
#include "platform/runtime/VbError.h"
#include "voice/analysis/AnalysisForm.h"

AnalysisResampler::AnalysisResampler(int64_t frames, int32_t rate, bool severalChannels) : n_(frames) {
    const double a = double(kAnalysisRate) / rate;
    step_ = 1 / a;
    // At half the rate, 101 frames give 50 outputs for one channel (50.5 to even) but 51 for
    // several.
    const double count = severalChannels ? std::floor(a * double(n_ - 1) + 1) : matrix::RoundHalfEven(double(n_) * a);
    // Negated so that NaN raises too.
    if (!(count < 2147483648.0)) vb::Raise(vb::Overflow);
    count_ = n_ < 1 ? 0 : std::max<int64_t>(static_cast<int64_t>(count), 0);
    out_.reserve(static_cast<size_t>(count_));
}

AnalysisResampler::Position AnalysisResampler::PositionOf(int64_t i) const {
    if (i == 1) return {};
    const double t = double(i - 1) * step_ + 1;
    const double kf = std::floor(t);
    Position p;
    p.left = kf < double(n_) ? static_cast<int64_t>(kf) : n_;
    p.interpolated = p.left + 1 <= n_;
    p.fraction = t - kf;
    return p;
}

void AnalysisResampler::Feed(std::span<const double> samples) {
    buffer_.insert(buffer_.end(), samples.begin(), samples.end());
    const int64_t fed = base_ + static_cast<int64_t>(buffer_.size());
    for (; next_ <= count_; ++next_) {
        const Position p = PositionOf(next_);
        // The right neighbour may lie in the next block; next_ stays put and the following Feed
        // resumes there.
        if ((p.interpolated ? p.left + 1 : p.left) > fed) break;
        const auto at = static_cast<size_t>(p.left - 1 - base_);  // sample k is buffer_[k - 1 - base_]
        const double left = buffer_[at];
        out_.push_back(p.interpolated ? (buffer_[at + 1] - left) * p.fraction + left : left);
    }
    // What no later output reads: the samples before the left one of the next output.
    const int64_t keepFrom = next_ <= count_ ? std::min(PositionOf(next_).left - 1, fed) : fed;
    // When downsampling, the next left sample can lie beyond the data fed, hence the limit to fed.
    if (keepFrom > base_) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(keepFrom - base_));
        base_ = keepFrom;
    }
}

std::vector<double> AnalysisResampler::Take() {
    buffer_.clear();
    return std::move(out_);
}
