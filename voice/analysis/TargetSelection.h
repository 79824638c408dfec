// Target-voice selection: a target recording usually begins with silence, breath or noise, so it
// is cut at the first 10 ms frame whose 30 ms neighbourhood is loud (above -30 dB), not noisy
// (fewer than 60 zero crossings) and clearly periodic (a normalized autocorrelation peak above
// 0.9), and at most 500 frames from there are kept. With the helpers that serve it: the
// second-degree trend of a segment, least-squares polynomial coefficients and zero crossings.
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// x (a row at 22050 samples per second, frames of N samples; not changed) from sample i N of the
// first qualifying frame i to min(L, N (i + 500)). Without one: the last examined segment with
// its trend removed (3N samples), or an empty matrix when no frame was examined (L < 4N); both
// are shorter than any caller accepts.
std::shared_ptr<clsMatrix> ClassifyTargetFrames(const clsMatrix& x, int32_t N);
// The second-degree least-squares polynomial through (m, x(m)), m = 1..n, evaluated at every m;
// a row for a row, a column otherwise. Zeros when the fit has no solution.
std::shared_ptr<clsMatrix> FitFrameTrend(const clsMatrix& x);
// The (degree + 1) x 1 coefficients, constant term first, of the least-squares polynomial through
// y at the abscissas (down the first column of a matrix of several rows, else along its row), or
// at 1, 2, ..., n without them. A matrix without cells when the normal equations are singular.
std::shared_ptr<clsMatrix> LeastSquaresFit(const clsMatrix& y, int32_t degree, const clsMatrix* abscissas = nullptr);
// Sign changes along x; zeros keep the sign before them, and leading zeros are skipped.
int32_t ZeroCrossCount(const clsMatrix& x);
