// Time stretch of a whole signal by overlap-add, keeping its pitch: Hann-windowed segments of 2N+1
// input samples are added at a fixed output spacing of N, the input normally advancing by N too.
// When the input position drifts more than S samples from where the factor puts it, the next
// segment comes from the nearby input position whose waveform best continues the output (a coarse
// search on every step-th sample, then a full-rate search around the coarse winner), so stretches
// of signal are skipped (shortening) or repeated (lengthening) at similar-looking places.
//
// The similarity score of a window a against a reference b of n samples each is
//   (Sab - ma*mb) / sqrt((Sbb - mb^2) * (Saa - ma^2)),   0 when the product is <= 1e-16,
// with S the plain sums, ma and mb the means. Only one squared mean (not n of them) comes off each
// sum of squares: the score is a correlation-like measure, not Pearson's coefficient, and the
// searches' choices depend on exactly this form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <span>

#include "voice/Progress.h"

class clsMatrix;

// The 1-based lag k in 1 .. Lx-Ly+1 whose window x(k .. k+Ly-1) scores best against y (Ly <= Lx);
// the window's sum of squares and mean are carried from lag to lag, the cross sum is formed anew.
// Equal scores keep the earlier lag. Returns 1 when y is longer than x or empty.
int32_t BestLagByCorrelation(std::span<const double> x, std::span<const double> y);
int32_t BestLagByCorrelation(const clsMatrix& x, const clsMatrix& y);

// Where ref (Lr samples) best fits within region (Lx >= Lr samples), as a 1-based lag in
// 1 .. Lx-Lr+1: BestLagByCorrelation on both signals decimated by step, then the full-rate lags
// within one step of the coarse winner. Equal scores keep the earliest lag in both stages.
// Requires step >= 1 (run-time error 5 otherwise).
int32_t BestOverlapLag(std::span<const double> region, std::span<const double> ref, int32_t step);
int32_t BestOverlapLag(const clsMatrix& region, const clsMatrix& ref, int32_t step);

// x (a row or a column of Len samples) stretched in time by factor (output length / input length,
// above 1 longer) with half window N, search range and drift tolerance S and coarse decimation
// step; a new 1 x outEnd row, about factor * Len samples, whose last N samples fade out. Needs
// factor > 0, N >= 1, 0 <= S < N and step >= 1 (run-time error 5 otherwise). The output buffer
// grows as segments need it, so no segment is ever written outside it. An input shorter than N+1
// samples gives its faded first Len samples x(i) * w(N+i) (an empty input an empty row).
// `progress`, when given, hears after every pass of the loop that goes on (a plain step, a skip
// ahead or a repeat back) the input position (1-based) the next pass starts from, of Len; a Stop
// answer ends the stretch there.
std::shared_ptr<clsMatrix> SolaStretch(const clsMatrix& x, double factor, int32_t N, int32_t S, int32_t step,
                                       ProgressSink* progress = nullptr);

// The whole of x stretched to round(factor * Len) samples: SolaStretch of x followed by enough
// silence (5N + 2S samples) that the loop takes in every sample of x, cut to that length. Where
// SolaStretch alone stops up to about 2.5 N short of factor * Len (its loop ends when the next
// segment or search would pass the end of x), this keeps the duration that the factor asks for;
// the output's last N samples fade out as SolaStretch's do. Needs what SolaStretch needs.
std::shared_ptr<clsMatrix> SolaStretchWhole(const clsMatrix& x, double factor, int32_t N, int32_t S, int32_t step);
// The same of samples the caller gives up (padded in place instead of copied).
std::shared_ptr<clsMatrix> SolaStretchWhole(std::vector<double> samples, double factor, int32_t N, int32_t S,
                                            int32_t step);
