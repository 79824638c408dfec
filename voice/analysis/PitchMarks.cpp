// Pitch marks: lowest sample per period over voiced runs, even spacing over unvoiced runs, then a
// best-path refinement of all marks together.
#include "voice/analysis/PitchMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/VocalTract.h"

namespace {

struct Mark {
    double position;
    double period;
};

// Half-to-even rounding to a whole number of samples.
int64_t Round(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::shared_ptr<clsMatrix> ListOf(const std::vector<Mark>& marks, size_t first) {
    const size_t n = marks.size() > first ? marks.size() - first : 0;
    std::vector<double> cells(2 * n);
    for (size_t i = 0; i < n; ++i) {
        cells[i] = marks[first + i].position;
        cells[n + i] = marks[first + i].period;
    }
    return MatrixOf(static_cast<int32_t>(n), 2, cells);
}

// The position (1-based) of the lowest of seg[first - 1 .. last - 1], the first of equal minima;
// `first` itself when the range is empty.
int64_t LowestSample(const double* seg, int64_t first, int64_t last) {
    int64_t position = first;
    double value = std::numeric_limits<double>::infinity();
    for (int64_t i = first; i <= last; ++i) {
        if (seg[i - 1] < value) {
            value = seg[i - 1];
            position = i;
        }
    }
    return position;
}

// The marks of one voiced run of L samples whose frames of N samples have the given periods,
// appended to `out` with positions shifted by offset. Periods below one sample count as one, and
// every search starts at least one sample after the one before, so the walk always ends.
void AppendRunMarks(const double* seg, int64_t L, const std::vector<double>& periods, int32_t N, int64_t offset,
                    std::vector<Mark>& out) {
    const int64_t frames = static_cast<int64_t>(periods.size());
    auto periodAt = [&](int64_t p) -> int64_t {
        int64_t f = N > 0 ? (p - 1) / N + 1 : 1;
        f = std::clamp<int64_t>(f, 1, std::max<int64_t>(frames, 1));
        const double period = frames > 0 ? periods[static_cast<size_t>(f - 1)] : 0;
        return std::max<int64_t>(1, Round(period));
    };
    const size_t before = out.size();
    int64_t p = 1;
    int64_t T = periodAt(1);
    while (p + T <= L) {
        const int64_t position = LowestSample(seg, p, p + T - 1);
        out.push_back({static_cast<double>(offset + position), static_cast<double>(T)});
        const double half = T / 2.0;
        int64_t next = position + half <= L ? Round(position + half) : Round(static_cast<double>(p + T));
        if (next <= p) next = p + 1;
        p = next;
        T = periodAt(p);
    }
    if (out.size() == before) {
        if (L >= 1) out.push_back({static_cast<double>(offset + LowestSample(seg, 1, L)), static_cast<double>(T)});
    } else if (out.back().position + T - offset <= L) {
        out.push_back({out.back().position + T, static_cast<double>(T)});
    }
}

// Value f (from 1) of a vector, clamped to its last value; 0 for an empty vector.
double VectorValueClamped(const clsMatrix& v, int32_t f) {
    const auto& cells = v.Cells();
    if (cells.empty()) return 0;
    const size_t at = static_cast<size_t>(std::clamp<int64_t>(f, 1, static_cast<int64_t>(cells.size())) - 1);
    return cells[at];
}

}  // namespace

std::shared_ptr<clsMatrix> RunPitchMarks(const clsMatrix& seg, const clsMatrix& track, int32_t N, int32_t offset) {
    const int64_t L = std::min<int64_t>(VectorLength(seg), static_cast<int64_t>(seg.Cells().size()));
    std::vector<double> periods(track.Cells().begin(), track.Cells().end());
    std::vector<Mark> marks;
    AppendRunMarks(seg.Cells().data(), L, periods, N, offset, marks);
    return ListOf(marks, 0);
}

std::shared_ptr<clsMatrix> InitialPitchMarks(const clsMatrix& x, const clsMatrix& key, const clsMatrix& track,
                                             int32_t N) {
    const int32_t F = key.size1;
    const int64_t length = std::min<int64_t>(VectorLength(x), static_cast<int64_t>(x.Cells().size()));
    auto cls = [&](int32_t f) { return CellOrZero(key, f, 3); };

    // The period of the unvoiced frames (the first one's), else of frame 1.
    int64_t p0 = Round(VectorValueClamped(track, 1));
    for (int32_t f = 1; f <= F; ++f) {
        if (cls(f) == 0) {
            p0 = Round(VectorValueClamped(track, f));
            break;
        }
    }
    p0 = std::max<int64_t>(p0, 1);

    std::vector<Mark> R{{0, 0}};                        // row 1 is a placeholder
    std::vector<std::pair<size_t, size_t>> unvoiced;  // rows a..b (1-based) of R
    int32_t s = 1;
    int32_t e = 1;
    while (e < F - 1) {
        e = F;
        for (int32_t j = s; j <= F - 1; ++j) {
            if (cls(j) != cls(j + 1)) {
                e = j;
                break;
            }
        }
        if (cls(s) == 0) {
            const int64_t m = Round(static_cast<double>(e - s + 1) * N / static_cast<double>(p0));
            if (m > 0) {
                unvoiced.emplace_back(R.size() + 1, R.size() + static_cast<size_t>(m));
                R.resize(R.size() + static_cast<size_t>(m), Mark{0, 0});
            }
        } else {
            const int64_t first = static_cast<int64_t>(s - 1) * N + 1;
            const int64_t last = std::min<int64_t>(static_cast<int64_t>(e) * N, length);
            if (last >= first) {
                std::vector<double> periods;
                for (int32_t f = s; f <= e; ++f) periods.push_back(VectorValueClamped(track, f));
                AppendRunMarks(x.Cells().data() + (first - 1), last - first + 1, periods, N, first - 1, R);
            }
        }
        s = e + 1;
    }

    // Spread the marks of each unvoiced run evenly between its neighbours.
    for (const auto& [a, b] : unvoiced) {
        const int64_t left = a == 2 ? 1 : Round(R[a - 2].position);
        const int64_t right = b == R.size() ? length : Round(R[b].position);
        const int64_t m = static_cast<int64_t>(b - a + 1);
        const int64_t P = Round(static_cast<double>(right - left + 1) / static_cast<double>(m + 1));
        for (int64_t j = 1; j <= m; ++j)
            R[a - 2 + static_cast<size_t>(j)] = {static_cast<double>(left + P * j - 1), static_cast<double>(P)};
    }
    return ListOf(R, 1);
}

std::shared_ptr<clsMatrix> PitchMarks(const clsMatrix& marks, int32_t K, int32_t lastSample, int32_t step) {
    const int32_t n = marks.size1;
    if (n < 2) return marks.CopyObject();
    step = std::max(step, 1);
    auto at = [&](int32_t i) { return CellOrZero(marks, i, 1); };
    std::vector<int64_t> pos(static_cast<size_t>(n));
    std::vector<int64_t> T(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        pos[static_cast<size_t>(i - 1)] = Round(at(i));
        T[static_cast<size_t>(i - 1)] = Round(CellOrZero(marks, i, 2));
    }
    const double W = static_cast<double>(K) * step;

    // Candidate positions of every mark.
    std::vector<std::vector<int64_t>> candidates(static_cast<size_t>(n));
    size_t most = static_cast<size_t>(std::max(K, 1));
    for (int32_t i = 1; i <= n; ++i) {
        const int64_t p = pos[static_cast<size_t>(i - 1)];
        int64_t lo;
        int64_t hi;
        if (i == 1)
            lo = Round(std::max(1.0, static_cast<double>(p) - W / 2 + 1));
        else
            lo = p - static_cast<int64_t>(std::floor(std::min(W, static_cast<double>(p) - at(i - 1)) / 2)) + 1;
        if (i == n)
            hi = Round(std::min(static_cast<double>(lastSample), static_cast<double>(p) + W / 2 - 1));
        else
            hi = p + static_cast<int64_t>(std::floor(std::min(W, at(i + 1) - static_cast<double>(p)) / 2)) - 1;
        auto& c = candidates[static_cast<size_t>(i - 1)];
        for (int64_t s = lo; s <= hi; s += step) c.push_back(s);
        if (c.empty()) c.push_back(p);  // marks too close together: the mark stays where it is
        most = std::max(most, c.size());
    }

    DpTables t(n, static_cast<int32_t>(most));
    for (int32_t i = 1; i <= n; ++i) {
        const auto& c = candidates[static_cast<size_t>(i - 1)];
        const double period = static_cast<double>(std::max<int64_t>(T[static_cast<size_t>(i - 1)], 1));
        t.Count(i) = static_cast<int32_t>(c.size());
        for (size_t j = 0; j < c.size(); ++j)
            t.Cost(i, static_cast<int32_t>(j + 1)) =
                std::fabs(static_cast<double>(c[j] - pos[static_cast<size_t>(i - 1)])) / period;
        if (i == n) continue;
        const auto& next = candidates[static_cast<size_t>(i)];
        for (size_t j = 0; j < c.size(); ++j)
            for (size_t m = 0; m < next.size(); ++m)
                t.Trans(i, static_cast<int32_t>(j + 1), static_cast<int32_t>(m + 1)) =
                    10 * std::fabs(static_cast<double>(next[m] - c[j]) / period - 1);
    }
    const std::vector<int32_t> path = DpBestPathIndices(t);
    std::vector<double> cells(2 * static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const size_t r = static_cast<size_t>(i - 1);
        cells[r] = static_cast<double>(candidates[r][static_cast<size_t>(path[r] - 1)]);
        cells[static_cast<size_t>(n) + r] = CellOrZero(marks, i, 2);
    }
    return MatrixOf(n, 2, cells);
}
