/*
 * Finds the pitch period of a voice frame by frame. PitchAnalysisCore filters the signal and
 * passes it to PitchFrameLoop, which low-passes and decimates it, gets coarse periods from
 * PitchFrameEstimate and refines them on the full-rate samples. PitchFrameEstimate turns
 * correlation peaks into priced candidates, the last one of each row meaning unvoiced, and
 * PitchCandidatePath picks the cheapest sequence. A period of 0 stands for unvoiced until
 * PitchAnalysisCore has built its key table and puts the mean in its place.
 */
#include "voice/analysis/PitchTracking.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "matrix/core/Array.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "voice/analysis/SignalPrimitives.h"

namespace {

// Whole numbers round to the nearest, halves to the even neighbour.
int32_t Rnd(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

constexpr double kClipLevel = 0.05;
constexpr double kStrongPeak = 0.8;
constexpr double kStationarity = -0.25;
// Keeps the level ratio above zero, since the cost of becoming voiced divides by it.
constexpr double kRatioFloor = 1e-11;
// Start value of every minimum search: a path costing this much or more is not taken, and the
// choice stays at candidate 1.
constexpr double kNoPath = 1e10;
constexpr int32_t kFineSearch = 3;
constexpr double kVariation = 10;  // per cent

// A new R x C matrix from column-major cells (one row stored one-dimensionally).
std::shared_ptr<clsMatrix> NewMatrix(int32_t rows, int32_t cols, std::vector<double> cells) {
    auto m = std::make_shared<clsMatrix>();
    if (rows < 1 || cols < 1) return m;
    Array<double> a = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
    // The vector replaces the array's storage, so it must hold exactly rows * cols values.
    a.Cells() = std::move(cells);
    m->SetRealAll(std::move(a));
    return m;
}

// The lag of a peak at whole lag l placed between samples by the parabola through r(l - 1), v,
// r(l + 1); l itself when the parabola opens upwards or its vertex lies more than 1 away.
// r is indexed by lag (r[lag - 1]).
double ParabolicPeak(const std::vector<double>& r, int32_t l, double v) {
    // Both neighbours are read, so l must lie between 2 and r.size() - 1.
    const double before = r[size_t(l - 2)], after = r[size_t(l)];
    const double dd = 2 * v - before - after;
    if (dd <= 0) return l;
    // With 0.6, 0.9, 0.8 around l = 50, dd is 0.4 and the vertex (0.1 + 20) / 0.4 = 50.25.
    const double p = ((after - before) / 2 + l * dd) / dd;
    return std::abs(p - l) > 1 ? double(l) : p;
}

}  // namespace

// Works from the last row back: A(i, k) is the lowest cost from candidate k of row i to the end,
// and Bk(i, k) the candidate of row i + 1 that reaches it. The path can then be read forwards from
// the best start in row 1. Equal costs keep the lower candidate number. The result is a column of
// candidate numbers from 1; no count may exceed the columns of cost.
std::shared_ptr<clsMatrix> PitchCandidatePath(const clsMatrix& cost, const TransitionCosts& trans,
                                              const std::vector<int32_t>& count) {
    const int32_t R = cost.size1, C = cost.size2;
    if (R < 1 || C < 1 || count.size() < size_t(R)) return std::make_shared<clsMatrix>();
    const std::vector<double>& c = cost.Cells();
    auto at = [&](int32_t i, int32_t j) { return c[size_t(i - 1) + size_t(j - 1) * size_t(R)]; };
    std::vector<double> acc(size_t(R) * size_t(C), 0.0);
    std::vector<int32_t> back(size_t(R) * size_t(C), 1);
    auto A = [&](int32_t i, int32_t j) -> double& { return acc[size_t(i - 1) * size_t(C) + size_t(j - 1)]; };
    auto Bk = [&](int32_t i, int32_t j) -> int32_t& { return back[size_t(i - 1) * size_t(C) + size_t(j - 1)]; };
    for (int32_t j = 1; j <= count[size_t(R - 1)]; ++j) A(R, j) = at(R, j);
    for (int32_t i = R - 1; i >= 1; --i) {
        for (int32_t k = 1; k <= count[size_t(i - 1)]; ++k) {
            double best = kNoPath;
            for (int32_t j = 1; j <= count[size_t(i)]; ++j) {
                const double s = A(i + 1, j) + trans(i, k, j);
                if (s < best) {
                    best = s;
                    Bk(i, k) = j;
                }
            }
            A(i, k) = at(i, k) + best;
        }
    }
    std::vector<double> path(size_t(R), 1.0);
    double best = kNoPath;
    for (int32_t j = 1; j <= count[0]; ++j) {
        if (A(1, j) < best) {
            best = A(1, j);
            path[0] = j;
        }
    }
    for (int32_t i = 2; i <= R; ++i) path[size_t(i - 1)] = Bk(i - 1, int32_t(path[size_t(i - 2)]));
    return NewMatrix(R, 1, std::move(path));
}

// Row f of the result is the lag, in samples of d, measured over frames f + 1 to f + 3, or 0 when
// unvoiced. A signal of fewer than six frames gives an empty matrix.
std::shared_ptr<clsMatrix> PitchFrameEstimate(const clsMatrix& d, int32_t rate, int32_t Wd, int32_t Ld, double eps,
                                              double bias, double lagw, double thr, double /*dbl*/, double fw,
                                              double tc, double ts, double ta, int32_t nc) {
    const std::span<const double> x = VectorCells(d);
    const int32_t F = Rnd(rate * 220.0 / 22050);
    if (F < 1) return std::make_shared<clsMatrix>();
    const auto nF = static_cast<int32_t>(x.size() / size_t(F));
    const int32_t R = nF - 4;
    const int32_t C = std::max(nc, 2);
    // The longest lag at which a window of Wd samples still fits into three frames: at rate 4410,
    // F = 44 and Wd = 33 give 99.
    const int32_t Lmax = 3 * F - Wd;
    if (R < 2 || Lmax < 2) return std::make_shared<clsMatrix>();
    const double lw = lagw / Lmax;

    // Frame levels: the root mean square of 3F Hann-windowed samples around each frame.
    std::vector<double> level(size_t(nF - 3) + 1, 0.0);  // 1-based
    std::vector<double> buf;
    for (int32_t i = 1; i <= nF - 3; ++i) {
        // The range starts half a frame into frame i, so that levels t and t + 2 lie one frame
        // before and one frame after the midpoint between rows t and t + 1.
        const int32_t a = Rnd((i - 0.5) * F + 1), b = std::min(Rnd((i + 2.5) * F), int32_t(x.size()));
        buf.assign(x.begin() + (a - 1), x.begin() + b);
        HanningWindow(buf);
        double s = 0;
        for (double v : buf) s += v * v;
        level[size_t(i)] = buf.empty() ? 0.0 : std::sqrt(s / double(buf.size()));
    }

    // Candidates of row f = i - 1: the correlation peaks of the centre-clipped 3F samples.
    std::vector<int32_t> count(size_t(R), 1);
    std::vector<double> lag(size_t(R) * size_t(C - 1), 0.0);  // row-major, (f, k) 1-based
    std::vector<double> cost(size_t(R) * size_t(C), 0.0);     // column-major R x C
    auto Lag = [&](int32_t f, int32_t k) -> double& { return lag[size_t(f - 1) * size_t(C - 1) + size_t(k - 1)]; };
    auto Cost = [&](int32_t f, int32_t k) -> double& { return cost[size_t(f - 1) + size_t(k - 1) * size_t(R)]; };
    std::vector<double> r;
    auto rm = std::make_shared<clsMatrix>();
    for (int32_t i = 2; i <= nF - 3; ++i) {
        const int32_t f = i - 1;
        buf.assign(x.begin() + (i - 1) * F, x.begin() + (i + 2) * F);
        CenterClip(buf, kClipLevel);
        int32_t W = Wd;
        double e = eps;
        AutocorrNoDc(buf, Ld, Lmax, W, e, 1, r);
        rm->SetRealAll(Array<double>::Vector(1, int32_t(r.size())));
        rm->Cells() = r;
        // One column of the cost table is kept for the unvoiced candidate.
        int32_t quantity = C - 1;
        const std::shared_ptr<clsMatrix> P = rm->SortExstremumMax(quantity, thr);
        const int32_t K = P->size1;
        std::vector<double>& p = P->Cells();  // column-major K x 2: values, then lags
        // A first lag of 0 means that no peak was found, which leaves unvoiced as the only
        // candidate of the row.
        if (p[size_t(K)] == 0) {
            count[size_t(f - 1)] = 1;
            Cost(f, 1) = bias;
            continue;
        }
        count[size_t(f - 1)] = K + 1;
        for (int32_t k = 1; k <= K; ++k) {
            double v = p[size_t(k - 1)];
            const auto l = static_cast<int32_t>(p[size_t(K + k - 1)]);
            // At Lmax there is no right-hand neighbour for the parabola.
            Lag(f, k) = l < Lmax ? ParabolicPeak(r, l, v) : double(l);
            // A strong peak counts as strong as the best one; a peak at the shortest lag counts nothing.
            if (v > kStrongPeak) p[size_t(k - 1)] = v = p[0];
            if (l == Ld) p[size_t(k - 1)] = v = 0;
            // The lag weight makes the shorter of two equal peaks cheaper, which favours a period
            // over its double: with Lmax = 99, lagw = 0.3 and v = 0.9, lag 25 costs about 0.17 and
            // lag 50 about 0.24.
            Cost(f, k) = 1 - (1 - l * lw) * v;
        }
        // Unvoiced is cheap when even the best peak is weak: a best peak of 0.3 costs 0.3 here but
        // at least 0.7 as voiced.
        Cost(f, K + 1) = p[0] + bias;
    }

    // Transitions between rows t and t + 1.
    TransitionCosts trans(count);
    for (int32_t i = 3; i <= nF - 3; ++i) {
        const int32_t t = i - 2;
        double ar = 1;
        if (level[size_t(t)] != 0) ar = std::max(level[size_t(t + 2)] / level[size_t(t)], kRatioFloor);
        // A falling level makes the step to unvoiced cheaper and the step to voiced dearer. With
        // tc = 0.005 and ts = ta = 0.5, a level that halves gives 0.26 and 1.76, a steady one 0.76
        // for both.
        const double toUnvoiced = 2 * (tc + ts * kStationarity + ta * ar);
        const double toVoiced = 2 * (tc + ts * kStationarity + ta / ar);
        const int32_t n1 = count[size_t(t - 1)], n2 = count[size_t(t)];
        for (int32_t k = 1; k < n1; ++k) {
            // The logarithm prices a doubled and a halved lag alike: with fw = 0.02 either costs
            // about 1.43, an unchanged lag 0.04.
            for (int32_t j = 1; j < n2; ++j) trans(t, k, j) = 2 * (std::abs(std::log(Lag(t + 1, j) / Lag(t, k))) + fw);
            trans(t, k, n2) = toUnvoiced;
        }
        for (int32_t j = 1; j < n2; ++j) trans(t, n1, j) = toVoiced;
        trans(t, n1, n2) = 0;
    }

    // The cost cells are handed over here, so Cost must not be used below.
    const std::shared_ptr<clsMatrix> path = PitchCandidatePath(*NewMatrix(R, C, std::move(cost)), trans, count);
    std::vector<double> out(size_t(R), 0.0);
    for (int32_t f = 1; f <= R; ++f) {
        const auto k = static_cast<int32_t>(path->Cells()[size_t(f - 1)]);
        // The last candidate is the unvoiced one and leaves the row at 0.
        if (k < count[size_t(f - 1)]) out[size_t(f - 1)] = Lag(f, k);
    }
    return NewMatrix(R, 1, std::move(out));
}

std::shared_ptr<clsMatrix> PitchFrameLoop(const clsMatrix& x, int32_t fs, int32_t rate, double wsec, double psec,
                                          double eps, double bias, double lagw, double thr, double dbl, double fw,
                                          double tc, double ts, double ta, int32_t nc) {
    const std::span<const double> v = VectorCells(x);
    const int32_t k = std::max(Rnd(double(fs) / rate), int32_t{1});
    std::vector<double> dec;
    {
        std::vector<double> low(v.size());  // only while it is decimated
        // Decimation would fold higher frequencies into the kept band, so the low-pass has to come
        // first.
        ThreePoleLowpass(v, 900, fs, low);
        dec = DecimateBy(low, k);
    }
    const auto decimated = static_cast<int32_t>(dec.size());
    const std::shared_ptr<clsMatrix> d = NewMatrix(1, decimated, std::move(dec));
    // Window, shortest lag and rate are all restated for the decimated signal; fs = 22050 and k =
    // 5 give 33, 6 and 4410.
    const int32_t Wd = Rnd(fs * wsec / k), Ld = Rnd(fs * psec / k), rd = Rnd(double(fs) / k);
    const std::shared_ptr<clsMatrix> c =
        PitchFrameEstimate(*d, rd, Wd, Ld, eps / k, bias, lagw, thr, dbl, fw, tc, ts, ta, nc);
    std::vector<double>& lags = c->Cells();
    // Coarse lags were found in steps of k samples, so the search below looks a few samples to
    // each side at full rate.
    for (double& l : lags) l *= k;  // in samples at fs

    const int32_t W = Rnd(fs * wsec), N = Rnd(fs * 220.0 / 22050);
    std::vector<double> seg, r;
    for (size_t f = 1; f <= lags.size(); ++f) {
        const size_t from = N * f, to = std::min(N * (f + 3), v.size());
        if (from >= to) continue;
        const double L0 = lags[f - 1];
        const int32_t lo = Rnd(L0 - kFineSearch), hi = Rnd(L0 + kFineSearch);
        // An unvoiced lag of 0 gives lo = -3 and is skipped here, so it stays 0. At 22050 a
        // segment has 660 samples and W is 165, so a lag of 495 (hi = 498) is skipped too.
        if (!(hi + W <= int32_t(to - from) && lo >= 1)) continue;  // keeps the coarse value
        seg.assign(v.begin() + from, v.begin() + to);
        int32_t w = W;
        double e = eps;
        AutocorrNoDc(seg, lo, hi, w, e, 1, r);
        int32_t best = lo + kFineSearch;
        double m = 0;
        // Staying one lag inside lo and hi leaves both neighbours for the parabola.
        for (int32_t j = lo + 1; j <= hi - 1; ++j) {
            if (r[size_t(j - 1)] > m) {
                m = r[size_t(j - 1)];
                best = j;
            }
        }
        lags[f - 1] = ParabolicPeak(r, best, m);
    }
    return c;
}

std::shared_ptr<clsVariant> PitchAnalysisCore(const clsMatrix& x, int32_t fs, int32_t rate) {
    const std::span<const double> v = VectorCells(x);
    const auto n = static_cast<int64_t>(v.size());
    const int32_t N = Rnd(fs * 220.0 / 22050);
    // Six frames are the least from which PitchFrameEstimate gets its two rows.
    if (N < 1 || rate < 1 || n / N < 6) return nullptr;
    const int64_t nF = n / N;

    const auto used = static_cast<int32_t>(N * nF);
    std::vector<double> y(static_cast<size_t>(used), 0.0);
    PoleZeroFilter(v.first(y.size()), 0.99, 0.97, 0, 0, y);
    const std::shared_ptr<clsMatrix> t =
        PitchFrameLoop(*NewMatrix(1, used, std::move(y)), fs, rate, 0.0075, 0.0013605, fs * 0.00001 / 22050, 0.0,
                       0.3, 0.3, 0.35, 0.02, 0.005, 0.5, 0.5, 20);
    const std::vector<double>& est = t->Cells();
    if (est.empty()) return nullptr;

    // The track: the first estimate for the first frame, then every estimate, then the last one
    // for the frames the estimates do not reach (three, or four with a partial frame).
    std::vector<double> T;
    T.reserve(est.size() + 5);
    T.push_back(est.front());
    T.insert(T.end(), est.begin(), est.end());
    // Estimates number four fewer than the frames, so the rows come out as one per frame: 2200
    // samples at N = 220 give 1 + 6 + 3 = 10, and 2250 give 11 with the partial frame.
    T.insert(T.end(), n % N == 0 ? 3 : 4, est.back());
    const auto rows = static_cast<int32_t>(T.size());

    std::vector<double> key(size_t(rows) * 3);
    double sum = 0;
    int32_t voiced = 0;
    for (int32_t f = 1; f <= rows; ++f) {
        key[size_t(f - 1)] = double(f - 1) * N + 1;
        // For a partial last frame this end lies beyond the signal, so users of the table must cut
        // it.
        key[size_t(rows + f - 1)] = double(f) * N;
        const bool isVoiced = T[size_t(f - 1)] > 0;
        key[size_t(2 * rows + f - 1)] = isVoiced ? 1.0 : 0.0;
        if (isVoiced) {
            ++voiced;
            sum += T[size_t(f - 1)];
        }
    }
    int16_t flag = 0;
    double mean = 0;
    if (voiced > 0) {
        mean = sum / voiced;
    } else {
        // Without a voiced frame the length of one frame serves as the period.
        mean = fs * 220.0 / 22050;
        flag = 2;
    }
    // This must follow the key table, which tells voiced from unvoiced by the zeros replaced here.
    for (double& p : T)
        if (p == 0) p = mean;
    // Flag 1 means that some period is more than 10 per cent off the mean. With no voiced frame
    // every period equals the mean, so flag 2 survives. The last row repeats the one before it and
    // needs no test.
    for (int32_t f = 1; f <= rows - 1; ++f) {
        if (std::abs(T[size_t(f - 1)] / mean - 1) * 100 > kVariation) {
            flag = 1;
            break;
        }
    }

    auto res = std::make_shared<clsVariant>();
    res->Initial_matrix(4, 1);
    // Callers find the results by position: track, key table, mean period, flag.
    res->Set_elements_matrix(1, 1, Variant(NewMatrix(rows, 1, std::move(T))));
    res->Set_elements_matrix(2, 1, Variant(NewMatrix(rows, 3, std::move(key))));
    res->Set_elements_matrix(3, 1, Variant(mean));
    res->Set_elements_matrix(4, 1, Variant(flag));
    return res;
}
