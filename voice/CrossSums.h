// Sums for the similarity searches of the WSOLA engine, and its windowed overlap-add.
//
// Every sum is accumulated from 0 in order of its index exactly as a plain loop would, so the
// results are bit-identical to the one-lag-at-a-time computation (no reassociation, no fused
// multiply-add). Speed comes from computing many independent sums side by side: every lag of
// every channel of a search in one pass over the reference, with accumulators that the compiler
// keeps in vector registers, and, on processors that have them, 256-bit vector instructions
// chosen at run time.
#pragma once

#include <cstdint>

// One channel's part of a search: compares `ref` (n values) with the windows x[s..s+n-1] for
// s = 0..lags-1.
struct SearchSums {
    const double* ref = nullptr;
    // Holds n + lags - 1 values and stays readable for kSearchPadding values beyond them (the
    // last pass runs whole groups of four lags).
    const double* x = nullptr;
    // Receives cross[s] = ref[0]*x[s] + ... + ref[n-1]*x[s+n-1]; needs room for lags rounded up
    // to a multiple of four (the values beyond `lags` are scratch).
    double* cross = nullptr;
    // Out: the plain sums and sums of squares of ref[0..n-1] (sy, syy) and x[0..n-1] (sx, sxx).
    double sy = 0, syy = 0, sx = 0, sxx = 0;
};
inline constexpr int32_t kSearchPadding = 4;

// Fills the sums of `count` channels (1 or 2) searched together, each sum in order of its index.
void ComputeSearchSums(SearchSums* channels, int32_t count, int32_t n, int32_t lags);

// out[k] += in[k] * window[k] for k = 0..n-1.
void AddWindowed(double* out, const double* in, const double* window, int32_t n);
