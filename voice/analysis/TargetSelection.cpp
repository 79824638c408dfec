/*
 * Finds where usable voice begins by sliding a segment of three frames along the recording, one
 * frame at a time. Each segment loses its quadratic trend and is then tested for level, zero
 * crossings and periodicity, the last on a low-passed, decimated copy; the first segment to pass
 * all three decides the cut. The trend comes from LeastSquaresFit, whose empty result on failure
 * turns into a trend of zeros.
 */
#include "voice/analysis/TargetSelection.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "matrix/core/Array.h"
#include "matrix/real/clsMatrix.h"
#include "voice/analysis/SignalPrimitives.h"

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Rnd(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

constexpr double kLevelFloor = -30;   // dB
constexpr double kMostCrossings = 30;  // half the zero crossings of a segment
constexpr double kPeriodicity = 0.9;
constexpr int32_t kMostFrames = 500;
constexpr double kAnalysisRate = 22050;

int32_t ZeroCrossings(std::span<const double> x) {
    size_t i = 0;
    while (i < x.size() && x[i] == 0) ++i;
    if (i + 1 >= x.size()) return 0;
    double prev = x[i];
    int32_t count = 0;
    for (++i; i < x.size(); ++i) {
        const double s = x[i];
        // prev holds the last nonzero sample, so 1, 0, -1 is one crossing and 1, 0, 1 is none.
        if ((prev > 0 && s < 0) || (prev < 0 && s > 0)) ++count;
        if (s != 0) prev = s;
    }
    return count;
}

// The trend values p(1..n) of the second-degree fit, evaluated by differences.
std::vector<double> Trend(const clsMatrix& x) {
    const size_t n = VectorCells(x).size();
    std::vector<double> p(n, 0.0);
    const std::shared_ptr<clsMatrix> c = LeastSquaresFit(x, 2);
    if (c->Cells().size() < 3 || n == 0) return p;
    const double c1 = c->Cells()[0], c2 = c->Cells()[1], c3 = c->Cells()[2];
    p[0] = c1 + c2 + c3;
    // Adds p(m) - p(m - 1) = c2 + (2m - 1) c3 instead of evaluating the polynomial. With c3 = 1
    // and the others 0 this gives 1, 4, 9.
    for (size_t m = 2; m <= n; ++m) p[m - 1] = p[m - 2] + double(m - 1) * 2 * c3 + (c3 + c2);
    return p;
}

}  // namespace

std::shared_ptr<clsMatrix> LeastSquaresFit(const clsMatrix& y, int32_t degree, const clsMatrix* abscissas) {
    const auto n = static_cast<int32_t>(VectorCells(y).size());
    const int32_t cols = std::max(degree, 0) + 1;
    if (n < 1) return std::make_shared<clsMatrix>();
    Array<double> a = Array<double>::Matrix(1, n, 1, cols, 1.0);
    std::vector<double>& A = a.Cells();  // column-major n x cols; column 1 stays 1
    if (cols >= 2) {
        for (int32_t m = 0; m < n; ++m) {
            double t = m + 1.0;
            if (abscissas) {
                // Down the first column of a matrix of several rows, else along its row: either
                // way the first cells of the store.
                const std::vector<double>& ab = abscissas->Cells();
                t = size_t(m) < ab.size() ? ab[size_t(m)] : 0.0;
            }
            A[size_t(n) + size_t(m)] = t;
        }
        // Each column is the one before it times column 2, so t = 4 gives 1, 4, 16; column 2 must
        // be filled first.
        for (int32_t c = 3; c <= cols; ++c)
            for (int32_t m = 0; m < n; ++m)
                A[size_t(c - 1) * n + size_t(m)] = A[size_t(c - 2) * n + size_t(m)] * A[size_t(n) + size_t(m)];
    }
    auto design = std::make_shared<clsMatrix>();
    design->SetRealAll(std::move(a));
    const Variant result = design->LeastSqures(y);
    if (result.IsObject())
        if (auto m = std::dynamic_pointer_cast<clsMatrix>(result.Object())) return m;
    return std::make_shared<clsMatrix>();
}

std::shared_ptr<clsMatrix> FitFrameTrend(const clsMatrix& x) { return VectorLike(x, Trend(x)); }

int32_t ZeroCrossCount(const clsMatrix& x) { return ZeroCrossings(VectorCells(x)); }

std::shared_ptr<clsMatrix> ClassifyTargetFrames(const clsMatrix& x, int32_t N) {
    const std::span<const double> v = VectorCells(x);
    const auto L = static_cast<int32_t>(v.size());
    std::vector<double> seg, low, r;
    bool examined = false;
    // The segment reaches 1.5 frames to either side of sample i N, so i = 1 would start before the
    // recording and i = L / N - 1 could run past its end. With N = 220, i = 2 covers samples
    // 111..770.
    for (int32_t i = 2; N > 0 && i <= L / N - 2; ++i) {
        examined = true;
        const int32_t a = Rnd((i - 1.5) * N + 1), b = Rnd((i + 1.5) * N);
        seg.assign(v.begin() + (a - 1), v.begin() + b);
        const std::vector<double> trend = Trend(*VectorLike(x, seg));
        for (size_t m = 0; m < seg.size(); ++m) seg[m] -= trend[m];

        double e = 0;
        // The level is measured on the first N samples of the segment, the crossings on all of it.
        for (int32_t m = 0; m < N; ++m) e += seg[size_t(m)] * seg[size_t(m)];
        e /= N;
        // The small addend keeps the logarithm finite: pure silence gives -50 dB. The limit of -30
        // dB is a mean square of about 0.001.
        const double level = 10 * std::log(e + 0.00001) / std::log(10.0);
        const double z = ZeroCrossings(seg) / 2.0;

        low.resize(seg.size());
        // Decimation by 5 leaves 4410 samples per second, which can carry up to 2205 Hz; the
        // low-pass at 1000 Hz keeps higher content from folding into the correlation.
        ThreePoleLowpass(seg, 1000, kAnalysisRate, low);
        std::vector<double> d = DecimateBy(low, 5);
        int32_t W = 30;
        double eps = 0.001;
        // Lags 10..60 at 4410 samples per second are repetition rates from 441 down to 73.5 Hz.
        AutocorrNoDc(d, 10, 60, W, eps, 1, r);
        double peak = 0;
        for (double c : r) peak = std::max(peak, c);

        if (level > kLevelFloor && z < kMostCrossings && peak > kPeriodicity) {
            // Sample i N is the middle of the segment, and index i N - 1 in v. For i = 2 and N =
            // 220 the cut runs from sample 440 to at most 110440.
            const int32_t last = std::min(L, N * (i + kMostFrames));
            return VectorLike(x, std::vector<double>(v.begin() + (i * N - 1), v.begin() + last));
        }
    }
    if (!examined) return std::make_shared<clsMatrix>();
    return VectorLike(x, seg);
}
