#include "voice/PitchShifter.h"

#include <cmath>

#include "platform/runtime/VbError.h"
#include "voice/ResampleLinear.h"

namespace {

// x * 32768 rounded half to even and kept within the 16-bit range (NaN gives 0), as the WAV
// writer converts a sample, without a library call per sample: adding and taking away 1.5 * 2^52
// leaves the nearest whole number, ties to even, for any value within the range.
inline int16_t ToSample16(double x) {
    constexpr double kRound = 6755399441055744.0;
    double v = x * 32768.0;
    if (!(v > -32768.0)) v = v == v ? -32768.0 : 0.0;
    if (v > 32767.0) v = 32767.0;
    return static_cast<int16_t>((v + kRound) - kRound);
}

void ToSamples16(const double* y, size_t n, int16_t* out) {
    for (size_t i = 0; i < n; ++i) out[i] = ToSample16(y[i]);
}

// Two channels into interleaved 16-bit frames.
void ToSamples16(const double* left, const double* right, size_t n, int16_t* out) {
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = ToSample16(left[i]);
        out[2 * i + 1] = ToSample16(right[i]);
    }
}

}  // namespace

void PitchShifter::Start(int channels, int16_t N, int16_t b, double factor) {
    if (channels < 1 || channels > kMaxChannels || !ClsWsolaQuick::FactorInRange(N, factor)) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    for (int ch = 0; ch < channels; ++ch) engines_[ch].SetUp(N, b, kSearchWidening);
    channels_ = channels;
    N_ = N;
    factor_ = factor;
    remembered_.fill(0.0);
    for (int ch = 0; ch < channels; ++ch) {
        frame_[ch].assign(N, 0.0);
        resampled_[ch].assign(N + 1, 0.0);
    }
}

void PitchShifter::Process(std::span<const double> in, int32_t frames, std::span<int16_t> out) {
    const size_t count = static_cast<size_t>(frames) * channels_;
    if (channels_ < 1 || frames < 0 || frames % N_ != 0 || in.size() < count || out.size() < count) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    const size_t stride = static_cast<size_t>(channels_);
    const size_t n = static_cast<size_t>(N_);
    std::array<std::span<const double>, kMaxChannels> stretched;
    for (int32_t offset = 0; offset < frames; offset += N_) {
        const double* source = in.data() + static_cast<size_t>(offset) * stride;
        if (channels_ == 1) {
            stretched[0] = engines_[0].Wsola_Operation(std::span<const double>(source, n), factor_);
        } else {
            for (size_t i = 0; i < n; ++i) {
                frame_[0][i] = source[2 * i];
                frame_[1][i] = source[2 * i + 1];
            }
            stretched = ClsWsolaQuick::Wsola_OperationLinked(engines_[0], engines_[1], frame_[0], frame_[1], factor_);
        }
        for (int ch = 0; ch < channels_; ++ch) {
            const double r = static_cast<double>(N_) / static_cast<double>(stretched[ch].size());
            const int32_t m = ResampleLinear(stretched[ch], r, resampled_[ch], remembered_[ch]);
            if (m != N_) vb::Raise(vb::InvalidProcedureCall);
        }
        int16_t* target = out.data() + static_cast<size_t>(offset) * stride;
        if (channels_ == 1) {
            ToSamples16(resampled_[0].data(), n, target);
        } else {
            ToSamples16(resampled_[0].data(), resampled_[1].data(), n, target);
        }
    }
}

void PitchShifter::Finish() {
    for (ClsWsolaQuick& engine : engines_) engine.Destruct();
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        frame_[ch] = {};
        resampled_[ch] = {};
    }
    channels_ = 0;
}
