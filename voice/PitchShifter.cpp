#include "voice/PitchShifter.h"

#include <cmath>

#include "audio/WavFile.h"
#include "platform/runtime/VbError.h"
#include "voice/ResampleLinear.h"

void PitchShifter::Start(int channels, int16_t N, int16_t b, double factor) {
    if (channels < 1 || channels > kMaxChannels || !ClsWsolaQuick::FactorInRange(N, factor)) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    for (int ch = 0; ch < channels; ++ch) engines_[ch].SetUp(N, b, kSearchWidening);
    channels_ = channels;
    N_ = N;
    factor_ = factor;
    remembered_.fill(0.0);
    frame_.assign(N, 0.0);
    resampled_.assign(N + 1, 0.0);
}

void PitchShifter::Process(std::span<const double> in, int32_t frames, std::span<int16_t> out) {
    const size_t count = static_cast<size_t>(frames) * channels_;
    if (frames < 0 || frames % N_ != 0 || in.size() < count || out.size() < count) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    const size_t stride = static_cast<size_t>(channels_);
    for (int32_t offset = 0; offset < frames; offset += N_) {
        for (int ch = 0; ch < channels_; ++ch) {
            const double* source = in.data() + static_cast<size_t>(offset) * stride + ch;
            for (int32_t i = 0; i < N_; ++i) frame_[i] = source[i * stride];
            const std::span<const double> stretched = engines_[ch].Wsola_Operation(frame_, factor_);
            const double r = static_cast<double>(N_) / static_cast<double>(stretched.size());
            const int32_t m = ResampleLinear(stretched, r, resampled_, remembered_[ch]);
            if (m != N_) vb::Raise(vb::InvalidProcedureCall);
            int16_t* target = out.data() + static_cast<size_t>(offset) * stride + ch;
            for (int32_t i = 0; i < m; ++i) target[i * stride] = audio::ToInt16Sample(resampled_[i]);
        }
    }
}

void PitchShifter::Finish() {
    for (ClsWsolaQuick& engine : engines_) engine.Destruct();
    frame_ = {};
    resampled_ = {};
    channels_ = 0;
}
