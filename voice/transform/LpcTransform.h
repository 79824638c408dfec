// The colourings of the linear-prediction transformation and the noise they draw: a stretch of the
// vocal tract of voiced frames (nasality), random jitter of the pitch periods (hoarseness), and
// normally distributed numbers from the process's uniform generator.
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// The residual filtered frame by frame (frame samples each) through the reflection coefficients
// parcor with every frame's vocal tract scaled by Q_T (clsMatrix::Parcor_Direct from the filter
// state `state`), then brought frame by frame to the energy of the same filtering with the tract
// unscaled (Q_T = 1), the gains running smoothly from frame centre to frame centre: a scaled
// tract changes the filter's gain by tens of decibels, which would otherwise reach the result
// file. Null when the filtering gives no result; parcor may come back transposed, as
// Parcor_Direct leaves it.
std::shared_ptr<clsMatrix> ScaledTractFiltering(const clsMatrix& residual, std::shared_ptr<clsMatrix>& parcor,
                                                const clsMatrix& state, double Q_T, int32_t frame);

// count normally distributed numbers of the given mean and deviation, as a new 1 x count row
// (1 x 0 for a count below 1), by the polar method from pairs of vb::Rnd() draws: u then v, each
// 2 r - 1; a pair with s = u^2 + v^2 above 1, or exactly 0 (no logarithm), is drawn again; the
// value is u sqrt(-2 ln(s) / s) deviation + mean. A deviation of 0 gives count copies of mean.
std::shared_ptr<clsMatrix> GaussianNoise(double mean, double deviation, int32_t count);

// The reflection coefficients parcor (p x F, one column per frame) with the vocal tract of every
// voiced frame (key(f, 3) exactly 1) stretched by ratio: the frame's area function, A(1) = 1,
// A(i+1) = A(i) (1 - k_i) / (1 + k_i), resampled by ratio, its first p + 1 values turned back into
// coefficients (0 where an area is not above 1e-9). Other frames are copied. Needs ratio >= 1 and a
// key of at least F rows (run-time error 5 otherwise); a new p x F matrix, the arguments unchanged.
std::shared_ptr<clsMatrix> StretchVoicedTract(const clsMatrix& parcor, const clsMatrix& key, double ratio);

// Rough voice: x (1 x n, sampled at frame * 22050 / 220 Hz, n a whole number of frames) rebuilt
// period by period with every pitch period multiplied by its own normally distributed factor
// (mean 1, deviation amount, one per analysis frame), the periods laid end to end; the length
// changes a little. The result also replaces the caller's x. A signal too short for the pitch
// analysis (6 frames) or for two pitch marks comes back unchanged.
std::shared_ptr<clsMatrix> AddHoarseNoise(std::shared_ptr<clsMatrix>& x, double amount, int32_t frame);
