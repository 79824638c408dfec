#include "voice/transform/LpcTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "platform/runtime/Rnd.h"
#include "platform/runtime/VbError.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/PitchMarks.h"
#include "voice/analysis/PitchTracking.h"
#include "voice/transform/Psola.h"

namespace {

// The gain of every frame (frame samples; the last one also takes the tail) that brings the
// energy of y to that of target there; 1 where y is silent.
std::vector<double> FrameGains(const std::vector<double>& y, const std::vector<double>& target, size_t frame) {
    const size_t n = y.size(), frames = std::max<size_t>(1, n / frame);
    std::vector<double> gains(frames, 1.0);
    for (size_t f = 0; f < frames; ++f) {
        double e = 0, t = 0;
        for (size_t k = f * frame; k < (f + 1 == frames ? n : (f + 1) * frame); ++k) {
            e += y[k] * y[k];
            t += target[k] * target[k];
        }
        const double g = std::sqrt(t / e);
        if (e > 0 && std::isfinite(g)) gains[f] = g;
    }
    return gains;
}

}  // namespace

std::shared_ptr<clsMatrix> ScaledTractFiltering(const clsMatrix& residual, std::shared_ptr<clsMatrix>& parcor,
                                                const clsMatrix& state, double Q_T, int32_t frame) {
    std::shared_ptr<clsMatrix> y = residual.Parcor_Direct(parcor, state, Q_T, frame);
    if (!y || Q_T == 1 || frame < 1) return y;
    const std::shared_ptr<clsMatrix> unscaled = residual.Parcor_Direct(parcor, state, 1.0, frame);
    if (!unscaled || unscaled->Cells().size() != y->Cells().size()) return y;
    // Each frame is matched on its own, so that the loss of the scaled tract, which differs
    // between voiced and unvoiced frames, leaves no frame louder or quieter than the unscaled
    // filtering has it. The gains hold at the frames' centres and run linearly between them, so
    // that no step appears at a frame's edge.
    std::vector<double>& cells = y->Cells();
    const auto N = static_cast<size_t>(frame);
    const std::vector<double> gains = FrameGains(cells, unscaled->Cells(), N);
    const double last = double(gains.size() - 1);
    for (size_t k = 0; k < cells.size(); ++k) {
        const double at = std::clamp((double(k) + 0.5) / double(N) - 0.5, 0.0, last);  // in frames
        const auto f = static_cast<size_t>(at);
        const double w = at - double(f);
        cells[k] *= f + 1 < gains.size() ? gains[f] * (1 - w) + gains[f + 1] * w : gains[f];
    }
    return y;
}

std::shared_ptr<clsMatrix> GaussianNoise(double mean, double deviation, int32_t count) {
    auto noise = std::make_shared<clsMatrix>();
    noise->Initial_matrix(1, std::max(count, 0));
    for (double& value : noise->Cells()) {
        double u, v, s;
        do {
            u = 2 * vb::Rnd() - 1;
            v = 2 * vb::Rnd() - 1;
            s = v * v + u * u;
        } while (s > 1 || s == 0);
        value = u * std::sqrt(-2 * std::log(s) / s) * deviation + mean;
    }
    return noise;
}

std::shared_ptr<clsMatrix> StretchVoicedTract(const clsMatrix& parcor, const clsMatrix& key, double ratio) {
    const int32_t p = parcor.size1, F = parcor.size2;
    if (!(ratio >= 1) || key.size1 < F || key.size2 < 3) vb::Raise(vb::InvalidProcedureCall);
    auto result = parcor.CopyObject();
    std::vector<double>& out = result->Cells();
    const std::vector<double>& keys = key.Cells();
    std::vector<double> area(static_cast<size_t>(p) + 1);
    for (int32_t f = 1; f <= F; ++f) {
        if (keys[static_cast<size_t>(f - 1) + 2 * static_cast<size_t>(key.size1)] != 1) continue;
        double* k = out.data() + static_cast<size_t>(f - 1) * static_cast<size_t>(p);
        area[0] = 1;
        for (int32_t i = 1; i <= p; ++i) area[size_t(i)] = area[size_t(i - 1)] * (1 - k[i - 1]) / (1 + k[i - 1]);
        // Resampled by ratio: the front of the tract stretched, the rest cut off.
        const std::shared_ptr<clsMatrix> stretched = MatrixOf(1, p + 1, area)->Compression_ExpansionPrec(ratio);
        const std::vector<double>& A = stretched->Cells();
        if (A.size() < area.size()) vb::Raise(vb::InvalidProcedureCall);
        for (int32_t i = 1; i <= p; ++i) {
            const double a = A[size_t(i - 1)];
            const double q = A[size_t(i)] / a;
            k[i - 1] = a <= 1e-9 ? 0 : (1 - q) / (1 + q);
        }
    }
    return result;
}

std::shared_ptr<clsMatrix> AddHoarseNoise(std::shared_ptr<clsMatrix>& x, double amount, int32_t frame) {
    const int32_t fs = static_cast<int32_t>(matrix::RoundHalfEven(frame * 22050.0 / 220));
    const std::shared_ptr<clsVariant> res = PitchAnalysisCore(*x, fs, 4410);
    if (!res) return x;
    const auto cell = [&](int32_t i) { return std::dynamic_pointer_cast<clsMatrix>(res->GetArr(i, 1).Object()); };
    const std::shared_ptr<clsMatrix> track = cell(1), key = cell(2);
    if (!track || !key) return x;
    const std::shared_ptr<clsMatrix> initial = InitialPitchMarks(*x, *key, *track, frame);
    if (initial->size1 < 2) return x;
    const std::shared_ptr<clsMatrix> marks = PitchMarks(*initial, 10, std::max(x->size1, x->size2), 5);
    // One factor per analysis frame around 1; each period takes the factor of the frame that
    // holds the output position before it.
    std::shared_ptr<clsMatrix> gains = GaussianNoise(1.0, amount, static_cast<int32_t>(track->Cells().size()));
    const std::shared_ptr<clsMatrix> table = MarkTableFromMarks(*marks, gains, frame);
    x = ApplyMarkTable(x, *table);
    return x;
}
