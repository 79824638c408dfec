// Frame synthesis: the excitation of the voice imitation built run by run over the source's
// analysis frames. An unvoiced run keeps the source's own prediction residual; a voiced run takes
// the target's residual re-timed period by period so that its periods follow the source's pitch
// track, gives it the source signal's amplitude envelope and scales it by the run's mean
// prediction error gain. Consecutive runs are joined by a linear cross-fade one frame long.
//
// Vectors may be rows or columns; the results are new rows. Nothing is kept between calls and no
// argument is changed.
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// The excitation, 1 x Lx. x: the source at 22050 Hz (Lx samples); e: the target residual; K: the
// source's reflection coefficients, M rows by P frames; g: the per-frame error gain (1 x P); key:
// the source's key table (P rows: first sample, last sample, class, 0 = unvoiced); pitch: the
// source's pitch track (one value per frame); ratio: the period ratio; marks: the pitch marks of e
// in column 1 (1-based, ascending, at least three); S: the smoothing constant. The frame length is
// taken from the key table's first row. With a single frame (P = 1) the result is Lx zeros.
std::shared_ptr<clsMatrix> SynthFrames(const clsMatrix& x, const clsMatrix& e, const clsMatrix& K, const clsMatrix& g,
                                       const clsMatrix& key, const clsMatrix& pitch, double ratio,
                                       const clsMatrix& marks, int32_t S);

// Per frame (column of K): the product of (1 - k^2) over its reflection coefficients; 1 x columns.
std::shared_ptr<clsMatrix> ParcorErrorGain(const clsMatrix& K);

// The residual e re-timed onto Nf samples per pitch value: the target periods between marks 1 and
// Mr-1 are laid out in turn, over and over, each with its length scaled by the smoothed factor
// pitch(f) / ratio of the frame f its unsmoothed position lies in (smoothing 1/S, an S below 1
// counting as 1), rendered by overlap-add and resampled to exactly Nf x np samples. With one pitch
// value: the first Nf samples of e.
std::shared_ptr<clsMatrix> ResampleResidual(const clsMatrix& e, const clsMatrix& pitch, double ratio, int32_t Nf,
                                            const clsMatrix& marks, int32_t S);
// The mark table ResampleResidual renders (two or more pitch values): one row [source mark, period,
// 1, output position] per placed period, the first [m1, m2 - m1, 1, 1]; rows are added while the
// unsmoothed position stays within Nf x np, each moving on by at least one sample, so the table
// has as many rows as the span needs.
std::shared_ptr<clsMatrix> ResidualMarkTable(const clsMatrix& pitch, double ratio, int32_t Nf, const clsMatrix& marks,
                                             int32_t S);

// x given the amplitude envelope of ref: each sample times ref's envelope over x's (envelopes by
// MovingAbsMean with half width 2n); a sample whose own envelope is 1e-16 or less passes unchanged.
std::shared_ptr<clsMatrix> MatchEnvelope(const clsMatrix& x, const clsMatrix& ref, int32_t n);

// MovingMean of the absolute values of x (a vector of at most 2w values: its absolute values).
std::shared_ptr<clsMatrix> MovingAbsMean(const clsMatrix& x, int32_t w);

// r passed through the all-pole filter of each Nf-sample frame: frame f's predictor coefficients
// from column f of c, times g4(f), tapered by 0.97^k; the outputs before the first sample come from
// state (its last value is the output just before). 1 x Length(r).
std::shared_ptr<clsMatrix> SynthFilterFrame(const clsMatrix& r, const clsMatrix& c, const clsMatrix& g4,
                                            const clsMatrix& state, int32_t Nf);

// The mean of a row (of a taller matrix: of its first column); 0 for an empty one.
double VectorMean(const clsMatrix& v);
