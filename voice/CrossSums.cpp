#include "voice/CrossSums.h"

#include <cstring>

namespace {

// Four doubles side by side; the compiler maps it onto whatever vector registers the target has
// (two 128-bit halves without AVX). Element-wise + and * are the plain IEEE operations.
typedef double Lanes __attribute__((vector_size(32)));
constexpr int32_t kLanes = 4;

// One pass over the reference computing 4*V neighbouring lags: out[j] for j = 0..4V-1. Each lag
// has its own lane, so every sum still runs over k in order.
template <int V>
inline void Pass(const double* ref, const double* x, int32_t n, double* out) {
    Lanes acc[V] = {};
    for (int32_t k = 0; k < n; ++k) {
        const double r = ref[k];
        const Lanes rr = {r, r, r, r};
        for (int v = 0; v < V; ++v) {
            Lanes window;
            std::memcpy(&window, x + k + v * kLanes, sizeof window);
            acc[v] += rr * window;
        }
    }
    std::memcpy(out, acc, sizeof acc);
}

inline void Single(const double* ref, const double* x, int32_t n, double* out) {
    double acc = 0.0;
    for (int32_t k = 0; k < n; ++k) acc += ref[k] * x[k];
    *out = acc;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TONEWRIGHT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TONEWRIGHT_VECTOR_CLONES
#endif

TONEWRIGHT_VECTOR_CLONES
void CrossSumsKernel(const double* ref, const double* x, int32_t n, int32_t lags, double* out) {
    if (lags < kLanes) {
        for (int32_t s = 0; s < lags; ++s) Single(ref, x + s, n, out + s);
        return;
    }
    int32_t s = 0;
    for (; s + 16 <= lags; s += 16) Pass<4>(ref, x + s, n, out + s);
    const int32_t rest = lags - s;
    if (rest == 0) return;
    // The remaining lags in one pass of whole lanes, placed to end at the last lag; where it
    // overlaps lags already done it recomputes them to the same values.
    const int32_t width = rest <= 4 ? 4 : rest <= 8 ? 8 : rest <= 12 ? 12 : 16;
    if (lags < width) {  // fewer lags than that pass: passes of one lane, the last one overlapping
        for (s = 0; s + kLanes <= lags; s += kLanes) Pass<1>(ref, x + s, n, out + s);
        if (s < lags) Pass<1>(ref, x + lags - kLanes, n, out + lags - kLanes);
        return;
    }
    const int32_t start = lags - width;
    switch (width) {
        case 4: Pass<1>(ref, x + start, n, out + start); break;
        case 8: Pass<2>(ref, x + start, n, out + start); break;
        case 12: Pass<3>(ref, x + start, n, out + start); break;
        default: Pass<4>(ref, x + start, n, out + start); break;
    }
}

}  // namespace

void CrossSums(const double* ref, const double* x, int32_t n, int32_t lags, double* out) {
    CrossSumsKernel(ref, x, n, lags, out);
}

void PlainSums(const double* a, const double* b, int32_t n, double& sa, double& saa, double& sb, double& sbb) {
    // Four independent running sums in one pass: each keeps its own order.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        s0 += a[k];
        s1 += a[k] * a[k];
        s2 += b[k];
        s3 += b[k] * b[k];
    }
    sa = s0;
    saa = s1;
    sb = s2;
    sbb = s3;
}
