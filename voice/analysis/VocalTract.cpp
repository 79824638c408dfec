// Vocal-tract estimation from reflection coefficients: step-up recursion, polynomial roots per
// frame, candidate costs, best path, and the average over the voiced runs.
#include "voice/analysis/VocalTract.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/OperandTests.h"
#include "matrix/functions/Roots.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/SignalKernels.h"
#include "voice/analysis/AnalysisCells.h"

namespace {

constexpr double kTwoPi = 6.28318530717959;
constexpr double kBandLow = 1500;         // candidates lie strictly inside the band
constexpr double kBandHigh = 4000;
constexpr double kFrequencyScale = 500;   // exp(d / 500) - 1 for a difference of d Hz
constexpr double kMagnitudeWeight = 100;  // 100 (m - 1)^2 for a root of magnitude m
constexpr double kDefaultFrequency = 2500;
constexpr double kLengthConstant = 42500;
constexpr double kSuccessorStart = 1e15;
// Larger than the start for successors, so a first-stage candidate whose sum is 1e15 plus a
// moderate local cost can still be chosen.
constexpr double kFirstStageStart = 1e16;
constexpr int32_t kShortestRun = 4;

// Grows faster than the difference: 500 Hz costs 1.72 and 1000 Hz 6.39, so two steps of 500 Hz are
// cheaper than one of 1000. It serves both as distance from the reference and as the cost between
// frames.
double FrequencyCost(double difference) { return std::exp(std::fabs(difference) / kFrequencyScale) - 1; }

// One possible resonance of a frame: its frequency in Hz and its local cost, without the
// transitions.
struct Candidate {
    double frequency;
    double cost;
};

// The candidates of one frame from its reflection coefficients k (P values).
std::vector<Candidate> FrameCandidates(const std::vector<double>& k, double refFreq, double scale,
                                       std::vector<double>& a) {
    std::vector<Candidate> found;
    const size_t P = k.size();
    if (P > 0) {
        ParcorToLpc(k, a);
        auto q = std::make_shared<clsMatrix>();
        q->Initial_matrix(static_cast<int32_t>(P + 1), 1);
        auto& c = q->Cells();
        c[0] = 1;
        // A leading 1 followed by the negated coefficients makes a polynomial of degree P, hence P
        // + 1 cells.
        for (size_t i = 0; i < P; ++i) c[i + 1] = -a[i];
        const Variant result = Roots(Variant(q));
        const auto roots = result.IsObject() ? std::dynamic_pointer_cast<clsComplexMatrix>(result.Object()) : nullptr;
        if (roots) {
            const auto& re = roots->RealCells();
            const auto& im = roots->ImageCells();
            for (size_t r = 0; r < re.size() && r < im.size(); ++r) {
                const double m = std::sqrt(re[r] * re[r] + im[r] * im[r]);
                const double freq = Atan2(im[r], re[r]) * scale;
                // Complex roots of a real polynomial come in conjugate pairs; the partner has a
                // negative angle and fails the band test, so a pair gives one candidate. A root of
                // magnitude 0.9 lying 250 Hz from the reference costs 1 + 0.65 = 1.65.
                if (freq > kBandLow && freq < kBandHigh)
                    found.push_back({freq, kMagnitudeWeight * (m - 1) * (m - 1) + FrequencyCost(freq - refFreq)});
            }
        }
    }
    // The path search throws on a stage without candidates, so a frame with no root in the band
    // gets a free default.
    if (found.empty()) found.push_back({kDefaultFrequency, 0});
    return found;
}

}  // namespace

// Transitions link neighbouring stages, so there is one block fewer than stages: 3 stages of 2
// candidates take 6 costs and 8 transitions. The counts start at 0 and must be set before the path
// search.
DpTables::DpTables(int32_t stages, int32_t maxCandidates)
    : S_(std::max(stages, 0)), M_(std::max(maxCandidates, 1)) {
    cost_.assign(static_cast<size_t>(S_) * M_, 0.0);
    trans_.assign(static_cast<size_t>(std::max(S_ - 1, 0)) * M_ * M_, 0.0);
    counts_.assign(static_cast<size_t>(S_), 0);
}

// Works from the last stage back, so Acc(i, j) is the cheapest cost from candidate j of stage i to
// the end, then follows Back forwards. With costs (1, 0) then (0, 5) and transitions 1-1: 0, 1-2:
// 9, 2-1: 3, 2-2: 0, the sums at stage 1 are 1 and 3, so the path is 1, 1 although candidate 2 is
// cheaper locally.
std::vector<int32_t> DpBestPathIndices(const DpTables& t) {
    const int32_t S = t.Stages();
    const int32_t M = t.MaxCandidates();
    std::vector<int32_t> path(static_cast<size_t>(S), 0);
    if (S == 0) return path;
    for (int32_t i = 1; i <= S; ++i) {
        if (t.Count(i) < 1 || t.Count(i) > M) throw std::invalid_argument("a stage of the path search has no candidate");
    }
    std::vector<double> acc(static_cast<size_t>(S) * M, 0.0);
    std::vector<int32_t> back(static_cast<size_t>(std::max(S - 1, 0)) * M, 0);
    auto Acc = [&](int32_t i, int32_t j) -> double& { return acc[static_cast<size_t>(i - 1) * M + (j - 1)]; };
    auto Back = [&](int32_t i, int32_t j) -> int32_t& { return back[static_cast<size_t>(i - 1) * M + (j - 1)]; };

    for (int32_t j = 1; j <= t.Count(S); ++j) Acc(S, j) = t.Cost(S, j);
    for (int32_t i = S - 1; i >= 1; --i) {
        const int32_t next = t.Count(i + 1);
        for (int32_t j = 1; j <= t.Count(i); ++j) {
            double best = kSuccessorStart;
            int32_t chosen = 0;
            for (int32_t k = 1; k <= next; ++k) {
                const double s = t.Trans(i, j, k) + Acc(i + 1, k);
                // The strict comparison keeps the lower candidate number on equal sums.
                if (s < best) {
                    best = s;
                    chosen = k;
                }
            }
            // No sum below the start: go on to candidate 1 rather than to no candidate.
            Back(i, j) = chosen == 0 ? 1 : chosen;
            Acc(i, j) = best + t.Cost(i, j);
        }
    }
    double best = kFirstStageStart;
    path[0] = 1;
    for (int32_t j = 1; j <= t.Count(1); ++j) {
        if (Acc(1, j) < best) {
            best = Acc(1, j);
            path[0] = j;
        }
    }
    // Back(i - 1, j) names the successor of j, so each stage needs the choice of the one before
    // it.
    for (int32_t i = 2; i <= S; ++i) path[static_cast<size_t>(i - 1)] = Back(i - 1, path[static_cast<size_t>(i - 2)]);
    return path;
}

std::shared_ptr<clsMatrix> DpBestPath(const DpTables& tables) {
    const std::vector<int32_t> path = DpBestPathIndices(tables);
    return MatrixOf(static_cast<int32_t>(path.size()), 1, std::vector<double>(path.begin(), path.end()));
}

// a is cleared before k is read, so the two must be different vectors.
void ParcorToLpc(const std::vector<double>& k, std::vector<double>& a) {
    // The library's lattice filters use the same recursion.
    a.assign(k.size(), 0.0);
    // StepUp receives bare pointers, so both buffers get their full size beforehand.
    std::vector<double> scratch(k.size());
    matrix::signal::StepUp(k.data(), static_cast<int32_t>(k.size()), a.data(), scratch.data());
}

std::shared_ptr<clsMatrix> ParcorToLpc(const clsMatrix& k) {
    const int32_t p = k.size1;
    std::vector<double> column(static_cast<size_t>(std::max(p, 0)));
    // Reads down the first column; further columns are ignored.
    for (int32_t i = 1; i <= p; ++i) column[static_cast<size_t>(i - 1)] = CellOrZero(k, i, 1);
    std::vector<double> a;
    ParcorToLpc(column, a);
    return MatrixOf(p, 1, a);
}

namespace {

// The estimate of frames first .. first + nF - 1 of parcor (P coefficients a frame; a one-row
// matrix holds one frame along its row).
double RunVocalTract(const clsMatrix& parcor, bool oneRow, int32_t P, int32_t first, int32_t nF, double refFreq,
                     int32_t fs) {
    if (nF < 1) return 0;
    // Turns a root angle in radians per sample into Hz.
    const double scale = fs / kTwoPi;

    std::vector<std::vector<Candidate>> frames(static_cast<size_t>(nF));
    std::vector<double> k(static_cast<size_t>(std::max(P, 0)));
    std::vector<double> a;
    // Room for P/2 candidates a frame (rounded half to even), more when a frame has more.
    int32_t most = static_cast<int32_t>(std::nearbyint(P / 2.0));
    // The candidates of all frames are collected first because the width of the tables depends on
    // the fullest frame.
    for (int32_t f = 1; f <= nF; ++f) {
        for (int32_t i = 1; i <= P; ++i)
            k[static_cast<size_t>(i - 1)] = oneRow ? CellOrZero(parcor, 1, i) : CellOrZero(parcor, i, first + f - 1);
        auto& found = frames[static_cast<size_t>(f - 1)];
        found = FrameCandidates(k, refFreq, scale, a);
        most = std::max(most, static_cast<int32_t>(found.size()));
    }

    DpTables t(nF, most);
    for (int32_t f = 1; f <= nF; ++f) {
        const auto& found = frames[static_cast<size_t>(f - 1)];
        t.Count(f) = static_cast<int32_t>(found.size());
        for (int32_t j = 1; j <= t.Count(f); ++j) t.Cost(f, j) = found[static_cast<size_t>(j - 1)].cost;
    }
    // Pairs beyond a frame's candidates stay 0 in the table, and the search does not read them
    // because it stops at the counts.
    for (int32_t f = 1; f < nF; ++f) {
        const auto& here = frames[static_cast<size_t>(f - 1)];
        const auto& next = frames[static_cast<size_t>(f)];
        for (size_t j = 0; j < here.size(); ++j)
            for (size_t n = 0; n < next.size(); ++n)
                t.Trans(f, static_cast<int32_t>(j + 1), static_cast<int32_t>(n + 1)) =
                    FrequencyCost(next[n].frequency - here[j].frequency);
    }
    const std::vector<int32_t> path = DpBestPathIndices(t);
    double sum = 0;
    for (int32_t f = 1; f <= nF; ++f)
        sum += frames[static_cast<size_t>(f - 1)][static_cast<size_t>(path[static_cast<size_t>(f - 1)] - 1)].frequency;
    // The frequencies are averaged first and then converted, which differs from averaging lengths.
    // A mean of 2500 Hz gives 17; since every candidate lies between 1500 and 4000 Hz, the result
    // stays between about 10.6 and 28.3.
    return kLengthConstant / (sum / nF);
}

}  // namespace

double FormantVocalTract(const clsMatrix& parcor, double refFreq, int32_t fs) {
    // A one-row matrix is one frame of that many coefficients.
    const bool oneRow = parcor.size1 == 1;
    // For a single row the column count is the number of coefficients; otherwise rows are
    // coefficients and columns are frames. Without frames the result is 0.
    return oneRow ? RunVocalTract(parcor, true, parcor.size2, 1, 1, refFreq, fs)
                  : RunVocalTract(parcor, false, parcor.size1, 1, parcor.size2, refFreq, fs);
}

// Splits the frames into runs of equal voicing and estimates each long enough voiced run with a
// path of its own, so no transition cost links separate runs. The mean is weighted by run length:
// 4 frames at 16 and 12 frames at 18 give (64 + 216) / 16 = 17.5.
double AverageVocalTract(const clsMatrix& key, const clsMatrix& parcor, double refFreq, int32_t fs) {
    const int32_t N = parcor.size2;
    const int32_t P = parcor.size1;
    auto voicing = [&](int32_t frame) { return CellOrZero(key, frame, 3); };
    double sum = 0;
    int64_t count = 0;
    int32_t start = 1;
    // The runs cover frames 1..N; a single frame is no run at all.
    for (int32_t end = 0; N > 1 && end != N; start = end + 1) {
        // Holds when no change follows, so the last run reaches N and ends the outer loop.
        end = N;
        for (int32_t j = start; j <= N - 1; ++j) {
            if (voicing(j) != voicing(j + 1)) {
                end = j;
                break;
            }
        }
        const int32_t len = end - start + 1;
        // Shorter or unvoiced runs enter neither the sum nor the count, so they do not dilute the
        // mean.
        if (voicing(start) == 1.0 && len >= kShortestRun) {
            count += len;
            sum += len * RunVocalTract(parcor, false, P, start, len, refFreq, fs);
        }
    }
    // 0 tells the caller that no voiced run was long enough.
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}
