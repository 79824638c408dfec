#include "voice/transform/LpcTransform.h"

#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/Rnd.h"
#include "platform/runtime/VbError.h"
#include "voice/transform/Psola.h"
#include "voice/analysis/AnalysisCells.h"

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
