#include "voice/CrossSums.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "voice/VectorLanes.h"

namespace {

typedef int64_t Select __attribute__((vector_size(32)));
constexpr int32_t kLanes = 4;
constexpr Lanes kOnes = {1.0, 1.0, 1.0, 1.0};

#define TONEWRIGHT_INLINE __attribute__((always_inline)) inline

// One pass over the reference computing 4*V neighbouring lags, from lag0 on, for each of C
// channels; with Plain it also forms the channels' plain sums (then lag0 is 0). Each lag has its
// own lane and each plain sum its own lane, so every sum still runs over k in order.
template <int C, int V, bool Plain>
TONEWRIGHT_INLINE void Pass(SearchSums* ch, int32_t n, int32_t lag0) {
    Lanes acc[C][V] = {};
    Lanes plain[C] = {};  // sum of ref, of ref^2, of x, of x^2
    const double* ref[C];
    const double* x[C];
    for (int c = 0; c < C; ++c) {
        ref[c] = ch[c].ref;
        x[c] = ch[c].x + lag0;
    }
    for (int32_t k = 0; k < n; ++k) {
        for (int c = 0; c < C; ++c) {
            const double r = ref[c][k];
            const Lanes rr = {r, r, r, r};
            for (int v = 0; v < V; ++v) {
                Lanes window;
                std::memcpy(&window, x[c] + k + v * kLanes, sizeof window);
                acc[c][v] += rr * window;
            }
            if constexpr (Plain) {
                // {r, r, x, x} * {1, r, 1, x}: the four terms in one vector (times 1 is exact).
                const double xk = x[c][k];
                const Lanes xx = {xk, xk, xk, xk};
                const Lanes terms = __builtin_shuffle(rr, xx, Select{0, 1, 6, 7});
                const Lanes factors = __builtin_shuffle(kOnes, terms, Select{0, 5, 2, 7});
                plain[c] += terms * factors;
            }
        }
    }
    for (int c = 0; c < C; ++c) {
        std::memcpy(ch[c].cross + lag0, acc[c], sizeof acc[c]);
        if constexpr (Plain) {
            ch[c].sy = plain[c][0];
            ch[c].syy = plain[c][1];
            ch[c].sx = plain[c][2];
            ch[c].sxx = plain[c][3];
        }
    }
}

// Runs Pass with V = groups, chosen among 1..sizeof...(G).
template <int C, bool Plain, int... G>
TONEWRIGHT_INLINE void PassOf(int32_t groups, SearchSums* ch, int32_t n, int32_t lag0,
                              std::integer_sequence<int, G...>) {
    (void)((groups == G + 1 ? (Pass<C, G + 1, Plain>(ch, n, lag0), true) : false) || ...);
}

// All lags of C channels in as few passes as the registers allow: 48 lags for one channel, 24
// for two (the refinement at 44.1 kHz searches 21, the coarse search 45).
template <int C>
TONEWRIGHT_INLINE void AllLags(SearchSums* ch, int32_t n, int32_t lags) {
    constexpr int kMaxGroups = C == 1 ? 12 : 6;
    using Groups = std::make_integer_sequence<int, kMaxGroups>;
    int32_t lag0 = 0;
    do {
        const int32_t groups = std::min<int32_t>((lags - lag0 + kLanes - 1) / kLanes, kMaxGroups);
        if (lag0 == 0) {
            PassOf<C, true>(groups, ch, n, lag0, Groups{});
        } else {
            PassOf<C, false>(groups, ch, n, lag0, Groups{});
        }
        lag0 += groups * kLanes;
    } while (lag0 < lags);
}

TONEWRIGHT_VECTOR_CLONES
void SearchSumsKernel(SearchSums* channels, int32_t count, int32_t n, int32_t lags) {
    if (count == 2) {
        AllLags<2>(channels, n, lags);
    } else {
        AllLags<1>(channels, n, lags);
    }
}

TONEWRIGHT_VECTOR_CLONES
void AddWindowedKernel(double* out, const double* in, const double* window, int32_t n) {
    for (int32_t k = 0; k < n; ++k) out[k] += in[k] * window[k];
}

}  // namespace

void ComputeSearchSums(SearchSums* channels, int32_t count, int32_t n, int32_t lags) {
    if (n < 1 || lags < 1 || count < 1 || count > 2) return;
    SearchSumsKernel(channels, count, n, lags);
}

void AddWindowed(double* out, const double* in, const double* window, int32_t n) {
    AddWindowedKernel(out, in, window, n);
}
