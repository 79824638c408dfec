#include "voice/transform/SolaStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/VbError.h"
#include "voice/CrossSums.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/SignalPrimitives.h"

namespace {

// The score of a window (sums Sa, Saa, Sab, mean ma) against the reference (Sbb, mean mb).
double Score(double Saa, double ma, double Sbb, double mb, double Sab) {
    const double V = (Sbb - mb * mb) * (Saa - ma * ma);
    if (V <= 1e-16) return 0;
    return (Sab - ma * mb) / std::sqrt(V);
}

// Scores the windows of x at 0-based offsets first .. last against ref (n samples): the window at
// `first` with all sums in full, every later one with its sum of squares and mean carried over.
// Returns the 0-based offset of the best, the earliest of equal scores.
int32_t BestWindow(std::span<const double> x, std::span<const double> ref, int32_t first, int32_t last) {
    const int32_t n = static_cast<int32_t>(ref.size());
    const int32_t lags = last - first + 1;
    // The cross sums of all lags in one pass; the kernel reads whole groups of four lags, so the
    // windows are copied behind padding.
    const int32_t rounded = (lags + 3) / 4 * 4;
    std::vector<double> padded(static_cast<size_t>(n + rounded + kSearchPadding), 0.0);
    std::copy(x.begin() + first, x.begin() + first + n + lags - 1, padded.begin());
    std::vector<double> cross(static_cast<size_t>(rounded));
    SearchSums sums;
    sums.ref = ref.data();
    sums.x = padded.data();
    sums.cross = cross.data();
    ComputeSearchSums(&sums, 1, n, lags);

    double Saa = sums.sxx;
    double ma = sums.sx / n;
    const double mb = sums.sy / n;
    const double Sbb = sums.syy;
    double best = Score(Saa, ma, Sbb, mb, cross[0]);
    int32_t result = first;
    for (int32_t k = 0; k + 1 < lags; ++k) {
        const double out = x[first + k];
        const double in = x[first + k + n];
        Saa = Saa - out * out + in * in;
        ma += (in - out) / n;
        const double score = Score(Saa, ma, Sbb, mb, cross[k + 1]);
        if (score > best) {
            best = score;
            result = first + k + 1;
        }
    }
    return result;
}

// The stretch's window: the shared Hann window over 2N+1 points, 0 at both ends and 1 at the centre.
std::vector<double> StretchWindow(int32_t N) {
    std::vector<double> w(static_cast<size_t>(2 * N + 1), 1.0);
    HanningWindow(w);
    return w;
}

// The output under construction: grows as segments are added, so none lands outside it.
class OverlapAddBuffer {
public:
    explicit OverlapAddBuffer(size_t initial) : y_(initial, 0.0) {}
    // y(at .. at+2N) += seg(0 .. 2N) * w(0 .. 2N), `at` 1-based.
    void Add(int32_t at, const double* seg, const std::vector<double>& w) {
        const size_t end = static_cast<size_t>(at) - 1 + w.size();
        if (end > y_.size()) {
            // A little more than what is missing, never a doubling of the whole.
            y_.reserve(end + y_.size() / 16);
            y_.resize(end, 0.0);
        }
        AddWindowed(y_.data() + at - 1, seg, w.data(), static_cast<int32_t>(w.size()));
    }
    double& operator()(int32_t i) { return y_[static_cast<size_t>(i) - 1]; }
    // Its first `length` samples as a row; the buffer is given up.
    std::shared_ptr<clsMatrix> TakeRow(int32_t length) {
        y_.resize(static_cast<size_t>(length), 0.0);
        return RowOf(std::move(y_));
    }

private:
    std::vector<double> y_;
};

}  // namespace

int32_t BestLagByCorrelation(std::span<const double> x, std::span<const double> y) {
    if (y.empty() || y.size() > x.size()) return 1;
    const int32_t last = static_cast<int32_t>(x.size() - y.size());
    return BestWindow(x, y, 0, last) + 1;
}

int32_t BestLagByCorrelation(const clsMatrix& x, const clsMatrix& y) {
    return BestLagByCorrelation(VectorCells(x), VectorCells(y));
}

int32_t BestOverlapLag(std::span<const double> region, std::span<const double> ref, int32_t step) {
    if (step < 1) vb::Raise(vb::InvalidProcedureCall);
    if (ref.empty() || ref.size() > region.size()) return 1;
    const int32_t Lx = static_cast<int32_t>(region.size());
    const int32_t Lr = static_cast<int32_t>(ref.size());
    const int32_t c = BestLagByCorrelation(DecimateBy(region, step), DecimateBy(ref, step));
    const int32_t base = step * (c - 1);
    const int32_t lo = std::max(base - step, 1);
    const int32_t hi = std::min(base + step, Lx - Lr);
    // Windows at lags lo .. hi+1 (never beyond Lx-Lr+1); lag k starts at offset k-1.
    return BestWindow(region, ref, lo - 1, std::max(hi, lo - 1)) + 1;
}

int32_t BestOverlapLag(const clsMatrix& region, const clsMatrix& ref, int32_t step) {
    return BestOverlapLag(VectorCells(region), VectorCells(ref), step);
}

std::shared_ptr<clsMatrix> SolaStretch(const clsMatrix& xm, double factor, int32_t N, int32_t S, int32_t step,
                                       ProgressSink* progress) {
    if (!(factor > 0) || !std::isfinite(factor) || N < 1 || S < 0 || S >= N || step < 1)
        vb::Raise(vb::InvalidProcedureCall);
    const std::span<const double> xs = VectorCells(xm);
    const int32_t Len = static_cast<int32_t>(xs.size());
    const std::vector<double> w = StretchWindow(N);
    const double inv = 1 / factor;

    // The output ends near factor * Len, its drift within S of that; the buffer grows if it must.
    OverlapAddBuffer y(static_cast<size_t>(std::max(matrix::RoundHalfEven(Len * factor), 0.0)) +
                       static_cast<size_t>(4 * N + 2 * S + 2));
    if (Len == 0) return y.TakeRow(0);  // an empty input has no cells to index
    // x(i) for i from 1, as the loop reads it.
    const double* x = xs.data() - 1;
    // The first half segment: the rising half of the window's second half, y(i) = x(i) * w(N+i).
    const int32_t first = std::min(N + 1, Len);
    for (int32_t i = 1; i <= first; ++i) y(i) = x[i] * w[static_cast<size_t>(N + i - 1)];
    if (Len < N + 1) return y.TakeRow(Len);

    int32_t pos = 1;
    int32_t outEnd = N + 1;
    double drift = 0;
    const auto segment = [&](int32_t start) { return xs.subspan(static_cast<size_t>(start) - 1, 2 * N + 1); };
    for (;;) {
        if (pos <= N + S || drift <= S) {
            if (drift >= -S) {
                // Plain step.
                drift += (1 - inv) * N;
                if (pos + 2 * N + 1 > Len) break;
                y.Add(outEnd - N, &x[pos], w);
                pos += N;
                outEnd += N;
            } else {
                // Skip ahead: the input lags behind.
                if (pos + 3 * N + S > Len) break;
                const auto region = xs.subspan(static_cast<size_t>(pos + N - S) - 1, 2 * N + 2 * S + 1);
                const int32_t L = BestOverlapLag(region, segment(pos), step);
                drift += N - S + L - 1;
                pos += N - S + L - 1;
            }
        } else {
            // Repeat back: the input runs ahead.
            if (pos + 2 * N > Len) break;
            const auto region = xs.subspan(static_cast<size_t>(pos - N - S) - 1, 2 * N + 2 * S + 1);
            const int32_t L = BestOverlapLag(region, segment(pos), step);
            const int32_t p = pos - N - S + L - 1;
            y.Add(outEnd - N, &x[p], w);
            drift += L - S - 1 - N * inv;
            outEnd += N;
            drift += (1 - inv) * N;
            if (p + 3 * N > Len) break;
            y.Add(outEnd - N, &x[p + N], w);
            pos = p + 2 * N;
            outEnd += N;
        }
        if (progress && progress->Progress(pos, Len) == ProgressAnswer::Stop) break;
    }
    return y.TakeRow(outEnd);
}

std::shared_ptr<clsMatrix> SolaStretchWhole(const clsMatrix& x, double factor, int32_t N, int32_t S, int32_t step) {
    const std::span<const double> xs = VectorCells(x);
    return SolaStretchWhole(std::vector<double>(xs.begin(), xs.end()), factor, N, S, step);
}

std::shared_ptr<clsMatrix> SolaStretchWhole(std::vector<double> samples, double factor, int32_t N, int32_t S,
                                            int32_t step) {
    const double target = matrix::RoundHalfEven(factor * double(samples.size()));
    if (!(target < 2147483647.0)) vb::Raise(vb::Overflow);
    samples.resize(samples.size() + static_cast<size_t>(std::max(5 * N + 2 * S, 0)), 0.0);
    std::shared_ptr<clsMatrix> y = SolaStretch(*RowOf(std::move(samples)), factor, N, S, step);
    std::vector<double> cells = std::move(y->Cells());
    y.reset();
    cells.resize(static_cast<size_t>(target), 0.0);
    return RowOf(std::move(cells));
}
