// Pitch analysis of a voice recording: the pitch period once per frame of 220 samples at 22050
// samples per second (10 ms) and the voicing of every frame. A coarse pass on a low-passed copy
// decimated to about 4410 samples per second takes the peaks of a normalized autocorrelation as
// voiced candidates beside one unvoiced candidate, and dynamic programming over all frames picks
// one candidate per frame; a fine pass at the full rate searches every voiced period again within
// 3 samples and places it between samples by a parabola through the correlation peak.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class clsMatrix;
class clsVariant;

// The cost of going from candidate k of row t to candidate j of row t + 1 (all 1-based), for
// rows t = 1..R - 1 with count(t) candidates (count[t - 1]); only the pairs of candidates that
// exist are kept, and every other pair reads as 0.
class TransitionCosts {
public:
    explicit TransitionCosts(const std::vector<int32_t>& count) : count_(count), start_(count.size() + 1, 0) {
        for (size_t t = 1; t < count.size(); ++t)
            start_[t] = start_[t - 1] + size_t(std::max(count[t - 1], 0)) * size_t(std::max(count[t], 0));
        if (!count.empty()) start_[count.size()] = start_[count.size() - 1];
        v_.assign(start_.empty() ? 0 : start_.back(), 0.0);
    }
    // A pair within the counts.
    double& operator()(int32_t t, int32_t k, int32_t j) { return v_[Index(t, k, j)]; }
    double operator()(int32_t t, int32_t k, int32_t j) const {
        const bool exists = t >= 1 && size_t(t) < count_.size() && k >= 1 && k <= count_[size_t(t - 1)] &&
                            j >= 1 && j <= count_[size_t(t)];
        return exists ? v_[Index(t, k, j)] : 0.0;
    }

private:
    size_t Index(int32_t t, int32_t k, int32_t j) const {
        return start_[size_t(t - 1)] + size_t(k - 1) * size_t(count_[size_t(t)]) + size_t(j - 1);
    }
    std::vector<int32_t> count_;
    std::vector<size_t> start_;  // first pair of row t at start_[t - 1]
    std::vector<double> v_;
};

// The analysis of x (a row or a column, not changed) at fs samples per second with the coarse
// pass at about `rate` samples per second (the facade passes 22050 and 4410). A 4 x 1 clsVariant:
//   (1,1) pitch track, a clsMatrix with one row per frame of N = rnd(fs x 220 / 22050) samples
//         (ceil(n / N) rows): the period in samples at fs; unvoiced frames hold the mean period;
//   (2,1) key table, one row per frame: first sample, last sample, voicing (1 or 0);
//   (3,1) mean period over the voiced frames (fs x 220 / 22050 without a voiced frame);
//   (4,1) flag, 16-bit: 0 steady, 1 some frame more than 10 % from the mean, 2 no voiced frame.
// nullptr when x holds fewer than 6 whole frames: the analysis needs that many for its tables.
std::shared_ptr<clsVariant> PitchAnalysisCore(const clsMatrix& x, int32_t fs, int32_t rate);

// The two passes: per analysis row (R = frames - 4) the period in samples at fs, 0 for an
// unvoiced row; row f is estimated on samples N f + 1 .. N (f + 3) of x. An empty matrix when x
// is too short for the tables.
std::shared_ptr<clsMatrix> PitchFrameLoop(const clsMatrix& x, int32_t fs, int32_t rate, double wsec, double psec,
                                          double eps, double bias, double lagw, double thr, double dbl, double fw,
                                          double tc, double ts, double ta, int32_t nc);

// The coarse pass on the decimated signal d at `rate`: per row the chosen lag in decimated
// samples (fractional), 0 for unvoiced. Wd the correlation window, Ld the shortest lag, nc the
// candidates per frame (the last one unvoiced). The doubling cost dbl enters no cost.
std::shared_ptr<clsMatrix> PitchFrameEstimate(const clsMatrix& d, int32_t rate, int32_t Wd, int32_t Ld, double eps,
                                              double bias, double lagw, double thr, double dbl, double fw, double tc,
                                              double ts, double ta, int32_t nc);

// The cheapest path through the candidates: cost is R x C local costs, count(f) the candidates
// of row f (count[f - 1]). R x 1, the chosen candidate of every row; equal sums keep the lower
// candidate number.
std::shared_ptr<clsMatrix> PitchCandidatePath(const clsMatrix& cost, const TransitionCosts& trans,
                                              const std::vector<int32_t>& count);
