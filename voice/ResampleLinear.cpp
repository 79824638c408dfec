#include "voice/ResampleLinear.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/VbError.h"
#include "voice/VectorLanes.h"

namespace {

// Y(i) for i = from..to at input positions i * step >= 1, by linear interpolation between the
// neighbouring input samples (1-based X and Y); four outputs at a time, each computed exactly
// as alone.
TONEWRIGHT_VECTOR_CLONES
void Interpolate(const double* X, double* Y, int32_t from, int32_t to, double step) {
    int32_t i = from;
    for (; i + 3 <= to; i += 4) {
        const Lanes at = {static_cast<double>(i), static_cast<double>(i + 1), static_cast<double>(i + 2),
                          static_cast<double>(i + 3)};
        const Lanes pos = at * step;
        Lanes lo, hi, frac;
        for (int l = 0; l < 4; ++l) {
            const int32_t k = static_cast<int32_t>(pos[l]);  // pos >= 1: truncation is the floor
            lo[l] = X[k];
            hi[l] = X[k + 1];
            frac[l] = pos[l] - k;
        }
        const Lanes y = (hi - lo) * frac + lo;
        std::memcpy(Y + i, &y, sizeof y);
    }
    for (; i <= to; ++i) {
        const double pos = i * step;
        const int32_t k = static_cast<int32_t>(pos);
        Y[i] = (X[k + 1] - X[k]) * (pos - k) + X[k];
    }
}

}  // namespace

int32_t ResampleLinear(std::span<const double> x, double r, std::span<double> y, double& remembered) {
    const int32_t n = static_cast<int32_t>(x.size());
    const double product = std::nearbyint(n * r);
    if (n < 1 || !(r > 0.0) || !(product >= 1.0 && product <= static_cast<double>(y.size()))) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    const int32_t M = static_cast<int32_t>(product);
    const double step = 1.0 / r;
    // 1-based views, so that the arithmetic reads as stated: X(k) is x's k-th sample.
    const double* X = x.data() - 1;
    double* Y = y.data() - 1;

    int32_t i = 1;
    if (r > 1.0) {
        // Output samples before input position 1 lie between the remembered sample and x(1).
        const int32_t lead = std::min(static_cast<int32_t>(std::floor(r)), M - 1);
        for (; i <= lead; ++i) Y[i] = (X[1] - remembered) * (i * step) + remembered;
    }
    Interpolate(X, Y, i, M - 1, step);
    Y[M] = X[n];
    remembered = X[n];
    return M;
}
