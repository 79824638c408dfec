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
        const std::shared_ptr<clsMatrix> stretched = analysis::MatrixOf(1, p + 1, area)->Compression_ExpansionPrec(ratio);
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
    const std::shared_ptr<clsVariant> res = ModDynAnalise::PitchAnalysisCore(*x, fs, 4410);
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
