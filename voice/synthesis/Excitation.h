// The excitation of the voice imitation built from stretched pieces of the target's residual: the
// source's frames are walked in runs of equal voicing; an unvoiced run becomes low-level Gaussian
// noise, a voiced run pieces of the target residual, each stretched onto one frame at a rate that
// follows the source's pitch track. The whole excitation then takes the source residual's
// amplitude envelope (unvoiced samples a quarter of it).
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// The excitation, a new 1 x Ls row (Ls the length of `source`). key: the source's key table (one
// row per frame: first sample, last sample, class; column 3 = 1 voiced, 0 unvoiced); source and
// target: the source's and the target's residuals (rows or columns); periods: one value per frame
// (a column of nF rows), periods(f) / ratio being frame f's stretch rate; pos: the read position in
// target, carried across the pieces and left where the last one ended; shift: the number of extra
// frames each run's material reaches beyond the run (the overhang is cross-faded into the next
// run). Frames whose class column is missing count as unvoiced.
std::shared_ptr<clsMatrix> SynthExcitation(const clsMatrix& key, const clsMatrix& source, const clsMatrix& target,
                                           const clsMatrix& periods, double ratio, int32_t& pos, int32_t shift);

// F samples per period value: for each value q = periods(k) / ratio, the next round(F / q) samples
// of target from pos (from its start again when they would run past its end) resampled onto F
// samples. periods is a column or a row of nk values; returns a new 1 x (F * nk) row and leaves pos
// after the last piece read. A value that gives no piece (q not a positive number) counts as q = 1;
// a target shorter than a piece is read whole.
std::shared_ptr<clsMatrix> SynthStretch(const clsMatrix& target, const clsMatrix& periods, double ratio, int32_t F,
                                        int32_t& pos);

// A centred moving mean of half width W over 2W-1 samples, the centre counting once and each
// neighbour one half, divided by W; the first and last W-1 values repeat their neighbours. A vector
// of at most 2W values comes back as a copy; with W < 2 only value W is formed (the others 0).
// Returns a new matrix of x's shape (a row for a row, an L x 1 column for a column).
std::shared_ptr<clsMatrix> MovingMean(const clsMatrix& x, int32_t W);
