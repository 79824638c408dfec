// Sums for the similarity searches of the WSOLA engine.
//
// Every sum is accumulated from 0 in order of its index exactly as a plain loop would, so the
// results are bit-identical to the one-lag-at-a-time computation (no reassociation, no fused
// multiply-add). Speed comes from computing many independent sums side by side: up to eight lags
// at once, whose accumulators the compiler keeps in vector registers, and, on processors that
// have them, 256-bit vector instructions chosen at run time.
#pragma once

#include <cstdint>

// out[s] = ref[0]*x[s] + ref[1]*x[s+1] + ... + ref[n-1]*x[s+n-1] for s = 0..lags-1.
void CrossSums(const double* ref, const double* x, int32_t n, int32_t lags, double* out);

// The plain sums and sums of squares of two sequences of n values, each in order of the index:
// sa = a[0] + ... + a[n-1], saa = a[0]^2 + ... + a[n-1]^2, and the same for b.
void PlainSums(const double* a, const double* b, int32_t n, double& sa, double& saa, double& sb, double& sbb);
