#include "voice/PitchShifter.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/VbError.h"
#include "voice/ResampleLinear.h"
#include "voice/VectorLanes.h"

namespace {

// Four samples as whole numbers.
typedef int32_t Ints __attribute__((vector_size(16)));

// x * 32768 rounded half to even and kept within the 16-bit range (NaN gives 0), as the WAV
// writer converts a sample, for one channel's n samples into 16-bit samples `stride` apart. Four
// at a time, without a library call or a branch: adding and taking away 1.5 * 2^52 leaves the
// nearest whole number, ties to even, for any value within the range. y is readable up to n
// rounded up to a multiple of four.
TONEWRIGHT_VECTOR_CLONES
void ToSamples16(const double* y, size_t n, size_t stride, int16_t* out) {
    constexpr Lanes kScale = {32768.0, 32768.0, 32768.0, 32768.0};
    constexpr Lanes kHigh = {32767.0, 32767.0, 32767.0, 32767.0};
    constexpr Lanes kLow = {-32768.0, -32768.0, -32768.0, -32768.0};
    constexpr Lanes kRound = {6755399441055744.0, 6755399441055744.0, 6755399441055744.0, 6755399441055744.0};
    for (size_t i = 0; i < n; i += 4) {
        Lanes v;
        std::memcpy(&v, y + i, sizeof v);
        v = v * kScale;
        v = v == v ? v : Lanes{};
        v = v < kHigh ? v : kHigh;
        v = v > kLow ? v : kLow;
        const Ints whole = __builtin_convertvector((v + kRound) - kRound, Ints);
        for (size_t l = 0; l < 4 && i + l < n; ++l) out[(i + l) * stride] = static_cast<int16_t>(whole[l]);
    }
}

// Interleaved stereo frames into one array per channel.
TONEWRIGHT_VECTOR_CLONES
void Deinterleave(const double* in, size_t n, double* left, double* right) {
    for (size_t i = 0; i < n; ++i) {
        left[i] = in[2 * i];
        right[i] = in[2 * i + 1];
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
        resampled_[ch].assign((N + 4) / 4 * 4, 0.0);  // whole groups of four for the conversion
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
            Deinterleave(source, n, frame_[0].data(), frame_[1].data());
            stretched = ClsWsolaQuick::Wsola_OperationLinked(engines_[0], engines_[1], frame_[0], frame_[1], factor_);
        }
        for (int ch = 0; ch < channels_; ++ch) {
            const double r = static_cast<double>(N_) / static_cast<double>(stretched[ch].size());
            const int32_t m = ResampleLinear(stretched[ch], r, resampled_[ch], remembered_[ch]);
            if (m != N_) vb::Raise(vb::InvalidProcedureCall);
        }
        int16_t* target = out.data() + static_cast<size_t>(offset) * stride;
        for (int ch = 0; ch < channels_; ++ch) ToSamples16(resampled_[ch].data(), n, stride, target + ch);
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
