// The signal primitives of the pitch analysis and the target-voice selection: a pole-zero
// pre-filter, a three-pole low-pass, decimation, a Hann window, centre clipping and the
// normalized autocorrelation over a range of lags (with a mean-removing front end). None keeps
// state or changes its input; each returns a new vector of the input's orientation (a row for a
// row, a column for a column). The span forms serve the analyses' inner loops.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsMatrix;

// y(m) = b y(m-1) + x(m) - a x(m-1), with y0 and x0 the output and input before the first sample.
std::shared_ptr<clsMatrix> PoleZeroFilter(const clsMatrix& x, double a, double b, double y0, double x0);
// A one-pole low-pass in cascade with a two-pole resonator, gain 1 at 0 Hz; corner fc at rate fs.
// Needs 2 samples or more.
std::shared_ptr<clsMatrix> ThreePoleLowpass(const clsMatrix& x, double fc, double fs);
// floor(L / k) + 1 places: x(1), x(1 + k), ..., and one place of 0 when k divides L. k >= 1.
std::shared_ptr<clsMatrix> DecimateBy(const clsMatrix& x, int32_t k);
// x weighted by a Hann window of its own length (both ends 0). Needs 2 samples or more.
std::shared_ptr<clsMatrix> HanningWindow(const clsMatrix& x);
// With c = level x the largest magnitude: x - c above c, x + c below -c, 0 between.
std::shared_ptr<clsMatrix> CenterClip(const clsMatrix& x, double level);
// The normalized autocorrelation r(1..maxL) of x over lags lo..hi with a window of W samples:
// r(L) = sum x(j) x(j + L) / sqrt(sum x(j)^2 * sum x(j + L)^2 + eps), j = 1..W; 0 below the
// first lag. eps becomes |eps| and W is kept to 1..L - 2, in the caller's variables too. lo >= 1.
std::shared_ptr<clsMatrix> NormalizedAutocorr(const clsMatrix& x, int32_t lo, int32_t hi, int32_t& W,
                                              double& eps);
// The same after subtracting the mean of the first W samples from every sample when flag is 1.
std::shared_ptr<clsMatrix> AutocorrNoDc(const clsMatrix& x, int32_t lo, int32_t hi, int32_t& W, double& eps,
                                        int32_t flag);

// --- Span forms (y may not overlap x unless said) ----------------------------------------------

void PoleZeroFilter(std::span<const double> x, double a, double b, double y0, double x0, std::span<double> y);
void ThreePoleLowpass(std::span<const double> x, double fc, double fs, std::span<double> y);
std::vector<double> DecimateBy(std::span<const double> x, int32_t k);
// In place.
void HanningWindow(std::span<double> x);
void CenterClip(std::span<double> x, double level);
// r is resized to maxL places (r[L - 1] is lag L). W and eps are corrected as above.
void NormalizedAutocorr(std::span<const double> x, int32_t lo, int32_t hi, int32_t& W, double& eps,
                        std::vector<double>& r);
// x is changed: the mean of its first W samples is subtracted when flag is 1.
void AutocorrNoDc(std::span<double> x, int32_t lo, int32_t hi, int32_t& W, double& eps, int32_t flag,
                  std::vector<double>& r);

// The samples of a one-row or one-column matrix (empty for anything else).
std::span<const double> VectorCells(const clsMatrix& x);
// A new vector holding `cells`, a column when `like` is a column of more than one row, else a row.
std::shared_ptr<clsMatrix> VectorLike(const clsMatrix& like, std::vector<double> cells);
