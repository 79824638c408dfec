// Pitch marks: one mark per pitch period of a voice, the sample that the pitch-synchronous steps
// cut every period around. Placed in two stages: InitialPitchMarks walks the frames of the pitch
// analysis, putting the marks of a voiced run at the lowest sample of each period and spreading
// the marks of an unvoiced run evenly between its neighbours; PitchMarks then moves every mark to
// the best of a few candidate positions around it, chosen together so that the marks stay near
// where they were and their distances near the local period.
//
// A pitch-mark list is a clsMatrix of one row per mark, in time order: [position, period], the
// position a sample index from 1 and the period in samples, both whole numbers stored as doubles
// (PitchMarks keeps the periods of its input as they come).
#pragma once

#include <cstdint>
#include <memory>

class clsMatrix;

// The marks of a signal x (one row or one column) from the pitch analysis of its frames of N
// samples: key the key table (column 3 the frame's class, 0 unvoiced) and track the pitch track
// (one column, one period per frame, rows matching the key table). Runs of frames of equal class
// are taken while the previous run ended before frame F - 1 (F the key's rows), so a last frame
// whose class differs from the one before it gets no marks. A voiced run gets the marks of
// RunPitchMarks; an unvoiced run of n frames gets round(n N / p0) marks (p0 the rounded period of
// the first unvoiced frame, else of frame 1) spread evenly between the neighbouring marks, or from
// sample 1 / to the last sample at the ends. Fewer than 3 frames give a 0 x 2 list. Frames that
// reach beyond the signal are cut to it. None of the arguments is changed.
std::shared_ptr<clsMatrix> InitialPitchMarks(const clsMatrix& x, const clsMatrix& key, const clsMatrix& track,
                                             int32_t N);

// The marks of one voiced run seg (track: the periods of its frames of N samples, one column;
// offset: the signal samples before the run): from sample 1 on, the lowest sample of one period is
// a mark (the first of equal minima), and the search of the next period starts half a period after
// it; after the last searched mark one more follows a period later while it lies inside the run.
// A run no longer than its first period gets one mark at its lowest sample. Positions come
// shifted by offset. The list grows in blocks of 100 rows and holds only the rows used.
std::shared_ptr<clsMatrix> RunPitchMarks(const clsMatrix& seg, const clsMatrix& track, int32_t N, int32_t offset);

// The marks moved by a best-path search: every mark may take the positions lo, lo + step, ... of a
// window around it that reaches at most half-way to its neighbours and K * step / 2 to each side
// (the last mark's not beyond lastSample); a candidate costs its distance from the mark in periods,
// a pair of consecutive candidates 10 times the relative deviation of their distance from the
// earlier mark's period (periods below one sample count as one). A list of fewer than two marks
// comes back as a copy; a mark whose window holds no position (marks closer than 2 samples) keeps
// its own position as its one candidate. Returns a new list with the chosen positions and the
// input's periods.
std::shared_ptr<clsMatrix> PitchMarks(const clsMatrix& marks, int32_t K, int32_t lastSample, int32_t step);
