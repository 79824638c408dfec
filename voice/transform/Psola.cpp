/*
 * Cuts a signal into windowed pieces around pitch marks and adds them back at positions given by a
 * table, dividing by the summed weights. Both public routes that render end in Render:
 * ApplyMarkTable passes it a ready table such as MarkTableFromMarks builds, while PsolaScaleMarks
 * fills its own from the marks. PsolaScaleMarks then chains a time stretch and a resampling, whose
 * ratios depend on how far the marks were spread. Tables hold doubles, and positions and periods
 * are rounded only on rendering, so rounding errors don't add up from mark to mark.
 */
#include "voice/transform/Psola.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "matrix/core/Conventions.h"
#include "platform/runtime/VbError.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/SignalPrimitives.h"
#include "voice/transform/SolaStretch.h"

namespace {

using matrix::RoundHalfEven;

// Cell (i, j), 1-based, of a table.
class CellReader {
public:
    explicit CellReader(const clsMatrix& m) : m_(m) {}
    double operator()(int32_t i, int32_t j) const { return CellOrZero(m_, i, j); }
    int32_t Rows() const { return m_.size1; }
    int32_t Cols() const { return m_.size2; }

private:
    const clsMatrix& m_;
};

// A rounded position or period as a 32-bit number; beyond the range raises run-time error 6.
int64_t Whole(double v) {
    const double r = RoundHalfEven(v);
    // The negated comparison also catches NaN, which fails every ordering test. The limit keeps
    // the 64-bit sums and differences in Render far from overflow.
    if (!(std::fabs(r) < 2147483647.0)) vb::Raise(vb::Overflow);
    return static_cast<int64_t>(r);
}

// The output positions a row places its piece at: round(count), within the table's columns.
int32_t PositionCount(const CellReader& T, int32_t i) {
    const int64_t c = Whole(T(i, 3));
    // A count of 5 in a four-column table gives 1, so the loops never read past the last position
    // column.
    return static_cast<int32_t>(std::clamp<int64_t>(c, 0, T.Cols() - 3));
}

// Works in two passes over the table: the first finds how far the output reaches, so that Y and W
// can be sized once, and the second adds the pieces and their weights.
std::shared_ptr<clsMatrix> Render(std::span<const double> x, const clsMatrix& table) {
    const CellReader T(table);
    const int64_t Lx = static_cast<int64_t>(x.size());
    // A table without a count column places nothing; this also keeps the upper limit in
    // PositionCount from going below 0.
    const int32_t n = T.Cols() >= 3 ? T.Rows() : 0;

    // The output ends at the furthest position plus its row's period.
    int64_t E = 0, PE = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int64_t P = Whole(T(i, 2));
        if (P < 1) continue;
        for (int32_t j = 1, c = PositionCount(T, i); j <= c; ++j) {
            const int64_t end = Whole(double(P) + T(i, 3 + j));
            // E and PE change together, since the final length is their difference; of equal ends
            // the first row's period stays.
            if (end > E) E = end, PE = P;
        }
    }
    if (E - PE < 1) return MatrixOf(1, 0, {});

    std::vector<double> Y(static_cast<size_t>(E) + 1, 0.0), W(static_cast<size_t>(E) + 1, 0.0);
    std::vector<double> w, g;  // 1-based: w[k], g[k] for k = 1 .. 2P + 1
    double current = 0;
    int64_t P = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int64_t s = Whole(T(i, 1));
        // The window depends on the period alone, so it is rebuilt only when the period cell
        // differs from the row before.
        if (T(i, 2) != current) {
            current = T(i, 2);
            P = Whole(current);
            // The squared Hann window of 2P + 1 points: 0 at both ends, 1 at the centre.
            w.assign(static_cast<size_t>(std::max<int64_t>(2 * P + 2, 1)), 0.0);
            // For P = 2 the squared values are 0, 0.25, 1, 0.25, 0. The test on P keeps the
            // division from meeting a zero period.
            for (int64_t k = 1; k <= 2 * P + 1 && P >= 1; ++k) {
                const double h = 0.5 - 0.5 * std::cos(M_PI * double(k - 1) / double(P));
                w[static_cast<size_t>(k)] = h * h;
            }
        }
        if (P < 1) continue;
        g.assign(static_cast<size_t>(2 * P + 2), 0.0);
        for (int64_t k = 1; k <= 2 * P + 1; ++k) {
            // k = P + 1 lands on the mark s itself. Samples outside x stay 0 in g, yet their
            // weights still count in W.
            const int64_t at = s - P - 1 + k;
            if (at >= 1 && at <= Lx) g[static_cast<size_t>(k)] = x[static_cast<size_t>(at - 1)] * w[static_cast<size_t>(k)];
        }
        const int64_t h = P + 1;
        for (int32_t j = 1, c = PositionCount(T, i); j <= c; ++j) {
            const int64_t t = Whole(T(i, 3 + j));
            const int64_t from = std::max<int64_t>(1, t - P);
            // Half-even rounding can put t + P one past E: P = 1 at position 1.5 gives t = 2 but
            // an end of round(2.5) = 2. The minimum keeps q inside the buffers.
            const int64_t to = t + std::min(P, E - t);
            for (int64_t q = from; q <= to; ++q) {
                const size_t k = static_cast<size_t>(q - t + h);
                Y[static_cast<size_t>(q)] += g[k];
                W[static_cast<size_t>(q)] += w[k];
            }
        }
    }
    // The result takes Y's place, one position down (Y(q) is read before Y(q) is written).
    const int64_t length = E - PE;
    // The small constant turns 0 / 0 into 0 where no piece has weight.
    for (int64_t q = 1; q <= length; ++q)
        Y[static_cast<size_t>(q - 1)] = Y[static_cast<size_t>(q)] / (W[static_cast<size_t>(q)] + 1e-11);
    W = {};
    Y.resize(static_cast<size_t>(length));
    return RowOf(std::move(Y));
}

}  // namespace

std::shared_ptr<clsMatrix> ApplyMarkTable(std::shared_ptr<clsMatrix>& x, const clsMatrix& table) {
    if (x->size2 == 1) x = x->Transpose();
    return Render(VectorCells(*x), table);
}

std::shared_ptr<clsMatrix> MarkTableFromMarks(const clsMatrix& marks, std::shared_ptr<clsMatrix>& gains, int32_t N) {
    if (gains->size2 == 1) gains = gains->Transpose();
    const CellReader M(marks);
    const std::span<const double> g = VectorCells(*gains);
    const int32_t n = marks.size2 >= 2 ? M.Rows() : 0;
    const int64_t G = static_cast<int64_t>(g.size());
    // The first row reads g[0] and mark 1 unconditionally, and N is a divisor below.
    if (n < 1 || N < 1 || G < 1) vb::Raise(vb::InvalidProcedureCall);

    std::vector<std::array<double, 4>> rows;
    rows.reserve(static_cast<size_t>(n));
    rows.push_back({M(1, 1), g[0] * M(1, 2), 1, g[0] * M(1, 1)});
    for (int32_t i = 2; i <= n; ++i) {
        const double previous = rows.back()[3];
        // The frame that holds the previous output position (a position before sample 1: frame 1).
        const double f = std::max(std::floor(previous / N) + 1, 1.0);
        if (f > double(G)) break;
        // The gain comes from the output position, not the source mark. With N = 220, gains of 1.5
        // and marks 100 and 200 of period 100, the first piece goes to 150, still frame 1, and the
        // second to 150 + 150 = 300.
        const double period = g[static_cast<size_t>(f) - 1] * M(i, 2);
        rows.push_back({M(i, 1), period, 1, previous + period});
    }
    auto table = std::make_shared<clsMatrix>();
    table->Initial_matrix(static_cast<int32_t>(rows.size()), 4);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < 4; ++j) table->Cells()[i + j * rows.size()] = rows[i][j];
    return table;
}

std::shared_ptr<clsMatrix> PsolaScaleMarks(const clsMatrix& x, const clsMatrix& /*track*/, const clsMatrix& marks,
                                           double factor, double Q_P, double Q_VT, int32_t N) {
    const CellReader M(marks);
    const int32_t n = marks.size2 >= 2 ? M.Rows() : 0;
    if (n < 1 || Q_VT == 0 || N < 1) vb::Raise(vb::InvalidProcedureCall);
    // Rounding to a multiple of 1 / N lets tiny changes skip the rendering: N = 220, Q_P = 1 and
    // Q_VT = 1.001 give 219.78, so r is exactly 1.
    const double r = RoundHalfEven(N * Q_P / Q_VT) / N;

    std::vector<double> y;
    if (r == 1) {
        const std::span<const double> xs = VectorCells(x);
        y.assign(xs.begin(), xs.end());
    } else {
        // Every piece keeps its waveform; only the spacing of the pieces changes by r, the first
        // piece staying where it is.
        auto Q = std::make_shared<clsMatrix>();
        Q->Initial_matrix(n, 4);
        std::vector<double>& q = Q->Cells();
        const auto cell = [&](int32_t i, int32_t j) -> double& {
            return q[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(n)];
        };
        for (int32_t i = 1; i <= n; ++i) {
            cell(i, 1) = M(i, 1);
            cell(i, 2) = M(i, 2);
            cell(i, 3) = 1;
            cell(i, 4) = i == 1 ? M(1, 1) : M(i, 1) * r;
        }
        y = std::move(Render(VectorCells(x), *Q)->Cells());
    }
    const int32_t S = static_cast<int32_t>(RoundHalfEven(2.0 * N / 3));
    // N = 23 is the smallest frame whose step rounds to 1; N = 22 gives 0.5, which rounds to 0 and
    // the stretch refuses.
    const int32_t step = static_cast<int32_t>(RoundHalfEven(5.0 * N / 220));
    // With factor 1, Q_P = 1.5, Q_VT = 1.2 and N = 220, r is 1.25. The stretch by 1 / 1.5 leaves
    // about 0.83 of x's length, and resampling by about 1.2 restores it, making the periods 1.25 *
    // 1.2 = 1.5 times as long.
    const std::shared_ptr<clsMatrix> stretched = SolaStretchWhole(std::move(y), factor / Q_P, N, S, step);
    const int32_t Lx = std::max(x.size1, x.size2);
    const int32_t Ly = std::max(stretched->size1, stretched->size2);
    // A small enough factor can round the stretched length to 0, which must not reach the
    // division.
    if (Ly < 1 || Lx < 1) return stretched;
    return stretched->Compression_Expansion(double(Lx) / double(Ly));
}
