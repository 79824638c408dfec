// Vocal-tract estimation: one number per speaker, a tract length in centimetres, taken from the
// formant track in the band of the third formant (1500 to 4000 Hz). Each voiced stretch of frames
// gets its track by a best-path search over the roots of the frames' prediction polynomials, pulled
// towards a reference frequency; the stretches' estimates are averaged by length.
//
// Also here, because other steps share them: the step-up recursion from reflection to predictor
// coefficients (the frame synthesis uses it) and the best-path search over per-stage candidates
// (the pitch marks use it).
//
// Conventions: reflection coefficients of a frame are a column k1..kP (several frames: P rows, one
// column per frame); predictor coefficients a1..aP belong to A(z) = 1 - a1 z^-1 - ... - aP z^-P.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class clsMatrix;

// The candidates of a best-path search: S stages, at most M candidates a stage, numbered from 1.
// Cost(i, j) is the local cost of candidate j of stage i, Trans(i, j, k) the cost of going from
// candidate j of stage i to candidate k of stage i + 1 (i < S), Count(i) the candidates of stage i.
class DpTables {
public:
    DpTables(int32_t stages, int32_t maxCandidates);

    int32_t Stages() const { return S_; }
    int32_t MaxCandidates() const { return M_; }

    double& Cost(int32_t i, int32_t j) { return cost_[Index(i, j)]; }
    double Cost(int32_t i, int32_t j) const { return cost_[Index(i, j)]; }
    double& Trans(int32_t i, int32_t j, int32_t k) { return trans_[Index(i, j) * M_ + static_cast<size_t>(k - 1)]; }
    double Trans(int32_t i, int32_t j, int32_t k) const {
        return trans_[Index(i, j) * M_ + static_cast<size_t>(k - 1)];
    }
    int32_t& Count(int32_t i) { return counts_[static_cast<size_t>(i - 1)]; }
    int32_t Count(int32_t i) const { return counts_[static_cast<size_t>(i - 1)]; }

private:
    size_t Index(int32_t i, int32_t j) const {
        return static_cast<size_t>(i - 1) * static_cast<size_t>(M_) + static_cast<size_t>(j - 1);
    }

    int32_t S_;
    int32_t M_;
    std::vector<double> cost_;
    std::vector<double> trans_;
    std::vector<int32_t> counts_;
};

// The path of least total cost (local costs plus transition costs) through the stages, one
// candidate number per stage, accumulated backwards and traced forwards; ties keep the lower
// candidate number. A successor search starts from 1e15 and the first-stage search from 1e16; a
// candidate for which no sum lies below its start (costs that are not finite, or huge) goes on to
// candidate 1 instead of reading candidate 0. Raises std::invalid_argument when a stage has no
// candidate. Returns a new S x 1 matrix with an empty name.
std::shared_ptr<clsMatrix> DpBestPath(const DpTables& tables);
// The same path as candidate numbers (index 0 is stage 1).
std::vector<int32_t> DpBestPathIndices(const DpTables& tables);

// Predictor coefficients from the reflection coefficients in column 1 of k (step-up recursion:
// a_j = a_j - k_i a_(i-j), a_i = k_i). Returns a new p x 1 matrix, p the rows of k.
std::shared_ptr<clsMatrix> ParcorToLpc(const clsMatrix& k);
// The same on plain values: a receives p = k.size() predictor coefficients.
void ParcorToLpc(const std::vector<double>& k, std::vector<double>& a);

// The vocal-tract value of one stretch of frames: P x nF reflection coefficients (a one-row matrix
// counts as one frame of that many coefficients), the reference frequency in Hz and the sample
// rate. Every root of a frame's polynomial [1 -a1 ... -aP] with a frequency strictly between 1500
// and 4000 Hz is a candidate (a frame without one gets 2500 Hz at no cost); the cheapest track is
// chosen and the value is 42500 / its mean frequency. The caller's matrix is not changed.
double FormantVocalTract(const clsMatrix& parcor, double refFreq, int32_t fs);

// The speaker's vocal-tract value: the frames (the columns of parcor) are split into runs of equal
// voicing (column 3 of the key table, 1.0 voiced); every voiced run longer than 3 frames is
// estimated by FormantVocalTract and the estimates are averaged, weighted by run length. 0 when
// there is no such run or only one frame. Frames beyond the key table count as unvoiced.
double AverageVocalTract(const clsMatrix& key, const clsMatrix& parcor, double refFreq, int32_t fs);
