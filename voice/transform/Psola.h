// Pitch-synchronous overlap-add: a voice cut into two-period pieces around its pitch marks and the
// pieces added again at new positions, weighted by a squared Hann window and normalised by the
// summed weights. A mark table says, for every source mark, its period and where its piece goes:
// a clsMatrix of one row per mark and 3 + c columns
//   [source mark, period P, count c, output position 1 .. output position c],
// all positions 1-based sample indices; the piece spans the 2P + 1 samples centred on the mark.
// Every table built here has c = 1.
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// Renders a mark table into a new one-row signal: each output sample is the weighted mean of the
// pieces that reach it (weight the squared window, 1 at a piece's centre), 0 where none does;
// input samples outside x count as 0, output positions before sample 1 are dropped. The result
// ends at the furthest output position: the half period after it is cut off. A column x is
// replaced by its transpose in the caller's variable. A row whose period rounds below one sample
// places nothing; a table that places nothing gives an empty row.
std::shared_ptr<clsMatrix> ApplyMarkTable(std::shared_ptr<clsMatrix>& x, const clsMatrix& table);

// A mark table that lays the pieces of a pitch-mark list (rows [position period]) end to end with
// every period multiplied by the gain of the N-sample frame holding the previous output position
// (the first piece keeps its place scaled by gains(1)). Stops at the first mark whose frame lies
// beyond the gains; a position before sample 1 counts as frame 1. A column of gains is replaced by
// its transpose in the caller's variable. Needs at least one mark and N >= 1 (run-time error 5).
std::shared_ptr<clsMatrix> MarkTableFromMarks(const clsMatrix& marks, std::shared_ptr<clsMatrix>& gains, int32_t N);

// The pitch-synchronous transformation of a one-row signal x with its pitch-mark list: the marks
// are spread by r = round(N * Q_P / Q_VT) / N (no table is rendered when r is 1), the result is
// time-scaled by factor / Q_P keeping its pitch (SolaStretchWhole with half window N, range
// round(2N / 3), step round(5N / 220), so that the stretch ends where the factor puts it and the
// final resampling does not move the pitch) and resampled to about x's length. With factor 1 every
// pitch period becomes about Q_P times as long and the spectral envelope's frequencies are divided
// by about Q_VT, at x's duration. `track` (x's pitch track) does not enter the result. Needs
// Q_VT != 0 and at least one mark, and N >= 23 for the stretch (run-time error 5 otherwise);
// changes none of its arguments.
std::shared_ptr<clsMatrix> PsolaScaleMarks(const clsMatrix& x, const clsMatrix& track, const clsMatrix& marks,
                                           double factor, double Q_P, double Q_VT, int32_t N);
