/*
 * Works in two passes over one buffer. The first finds runs of frames with RunEnd, makes each
 * run's material from noise or through SynthStretch, and keeps the samples beyond the run so that
 * the next run can fade out of them. The second divides the buffer by its own moving envelope and
 * multiplies it by the source's. The read position pos is carried between stretched pieces and
 * back to the caller. Frames and samples are numbered from 1, while pos counts from 0.
 */
#include "voice/synthesis/Excitation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "voice/synthesis/SynthesisVectors.h"
#include "voice/transform/LpcTransform.h"

// Both ends count, so a first row of 1 and 220 gives 220. Only row 1 is read, so the whole table
// is taken to have that frame length.
int32_t KeyFrameLength(const clsMatrix& key) {
    return matrix::ToLongHalfEven(CellOrZero(key, 1, 2) - CellOrZero(key, 1, 1) + 1);
}

int32_t RunEnd(const clsMatrix& key, int32_t start, int32_t last) {
    for (int32_t f = start; f <= last - 1; ++f)
        if (CellOrZero(key, f, 3) != CellOrZero(key, f + 1, 3)) return f;
    return last;
}

namespace {

// The running mean of MovingMean on plain values: y(W) from the full sum, then four samples
// in and out per step.
std::vector<double> MovingMeanValues(std::span<const double> x, int32_t W) {
    const int32_t L = static_cast<int32_t>(x.size());
    if (W < 1 || L <= 2 * W) return {x.begin(), x.end()};
    std::vector<double> y(static_cast<size_t>(L), 0.0);
    // x(j) and y(n) for n, j from 1.
    const auto X = [&](int32_t j) { return x[static_cast<size_t>(j - 1)]; };
    double* Y = y.data() - 1;
    double neighbours = 0;
    for (int32_t j = 1; j <= 2 * W - 1; ++j)
        if (j != W) neighbours += X(j);
    // The weights 1 + 0.5 * (2W - 2) add up to W, so a constant signal keeps its value. For W = 2
    // the values 2, 4, 6 give (4 + 0.5 * 8) / 2 = 4.
    Y[W] = (X(W) + 0.5 * neighbours) / W;
    if (W < 2) return y;
    // Moving the centre to n+1 takes in x(n+W) and drops x(n-W+1) at half weight, while x(n+1)
    // rises to full weight and x(n) falls back to half. Stopping at L-W keeps x(n+W) inside the
    // input.
    for (int32_t n = W; n <= L - W; ++n) Y[n + 1] = Y[n] + (X(n + W) - X(n - W + 1) + X(n + 1) - X(n)) * 0.5 / W;
    std::fill(Y + 1, Y + W, Y[W]);
    std::fill(Y + L - W + 2, Y + L + 1, Y[L - W + 1]);
    return y;
}

std::vector<double> Absolute(std::span<const double> x) {
    std::vector<double> a(x.size());
    std::transform(x.begin(), x.end(), a.begin(), [](double v) { return std::fabs(v); });
    return a;
}

// The samples a..b (1-based, inclusive) of v, as far as they exist.
std::span<const double> Piece(std::span<const double> v, int32_t a, int32_t b) {
    a = std::max(a, 1);
    b = std::min(b, static_cast<int32_t>(v.size()));
    if (b < a) return {};
    return v.subspan(static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1));
}

}  // namespace

std::shared_ptr<clsMatrix> MovingMean(const clsMatrix& x, int32_t W) {
    const std::vector<double> y = MovingMeanValues(VectorCells(x), W);
    if (x.size1 == 1 || x.size2 != 1) return CopiedRow(y);
    auto column = std::make_shared<clsMatrix>();
    column->Initial_matrix(static_cast<int32_t>(y.size()), 1);
    std::copy(y.begin(), y.end(), column->Cells().begin());
    return column;
}

std::shared_ptr<clsMatrix> SynthStretch(const clsMatrix& target, const clsMatrix& periods, double ratio, int32_t F,
                                        int32_t& pos) {
    const std::span<const double> t = VectorCells(target);
    const std::span<const double> q0 = VectorCells(periods);
    const int32_t nk = static_cast<int32_t>(q0.size());
    const int32_t LT = static_cast<int32_t>(t.size());
    // Up to 2F samples are copied per frame, so the extra F values catch the overrun of the last
    // one. An earlier overrun is overwritten by the next frame, and the final one is cut off on
    // return.
    std::vector<double> out(static_cast<size_t>(F) * nk + F, 0.0);
    if (F < 1 || LT < 1) return CopiedRow(std::span<const double>(out.data(), static_cast<size_t>(F) * nk));
    for (int32_t k = 1; k <= nk; ++k) {
        double q = q0[static_cast<size_t>(k - 1)] / ratio;
        if (!(q > 0) || !std::isfinite(q)) q = 1;
        // With F = 220 and q = 1.1 the piece is 200 samples, stretched by 1.1 to 220. The cap
        // keeps a tiny q from overflowing the integer conversion.
        const int32_t M = std::clamp<int32_t>(matrix::ToLongHalfEven(std::min(F / q, 2147483647.0)), 1, LT);
        // M is at most LT, so a piece read from 0 fits.
        if (pos + M > LT || pos < 0) pos = 0;
        const std::shared_ptr<clsMatrix> seg =
            CopiedRow(t.subspan(static_cast<size_t>(pos), static_cast<size_t>(M)))
                ->Compression_ExpansionPrec(double(F) / M);
        pos += M;
        const std::span<const double> s = VectorCells(*seg);
        const int32_t len = static_cast<int32_t>(s.size());
        double* frame = out.data() + static_cast<size_t>(k - 1) * F;  // frame[i - 1] = output((k-1)F + i)
        std::copy_n(s.begin(), std::min(len, 2 * F), frame);
        if (len < F) {
            // Continue the line of the last two samples to the frame's end.
            const double last = s[static_cast<size_t>(len - 1)];
            const double slope = len >= 2 ? last - s[static_cast<size_t>(len - 2)] : 0.0;
            for (int32_t i = len + 1; i <= F; ++i) frame[i - 1] = last + slope * (i - len);
            // The extrapolated samples stand for target samples too, so pos skips as many as they
            // would have used. If that passes the target's end, the wrap at the next piece catches
            // it.
            pos = static_cast<int32_t>(std::floor((F - len) / q)) + pos;
        }
    }
    return CopiedRow(std::span<const double>(out.data(), static_cast<size_t>(F) * nk));
}

std::shared_ptr<clsMatrix> SynthExcitation(const clsMatrix& key, const clsMatrix& source, const clsMatrix& target,
                                           const clsMatrix& periods, double ratio, int32_t& pos, int32_t shift) {
    const std::span<const double> src = VectorCells(source);
    const int32_t nF = periods.size1 == 1 ? periods.size2 : periods.size1;
    const int32_t Ls = static_cast<int32_t>(src.size());
    const int32_t F = KeyFrameLength(key);
    if (F < 1) return CopiedRow(std::vector<double>(static_cast<size_t>(Ls), 0.0));
    const auto voiced = [&](int32_t f) { return CellOrZero(key, f, 3); };

    // E(i) for i from 1; sized for the frames and for the source, whichever is longer.
    std::vector<double> excitation(std::max(static_cast<size_t>(F) * nF, static_cast<size_t>(Ls)), 0.0);
    double* E = excitation.data() - 1;
    std::vector<double> R;  // the overhang of the last run
    int32_t m = 0;
    int32_t start = 1;
    int32_t end = 1;
    while (end < nF) {
        end = RunEnd(key, start, nF);
        // With F = 220, shift = 1 and a run of frames 3 to 5, base is 440, nominal 660 and
        // lastSample 1320 if the source is long enough: 880 samples of material, 220 of them
        // overhang.
        const int32_t lastSample = std::min((shift + end) * F, Ls);
        const int32_t base = (start - 1) * F;
        const int32_t nominal = (end - start + 1) * F;

        std::shared_ptr<clsMatrix> C;
        if (voiced(start) == 0) {
            C = GaussianNoise(0.0, 0.025, std::max(lastSample - base, 0));
        } else {
            // Only a voiced run at frame 1 reads on from the caller's pos; later ones start at the
            // target's beginning.
            if (start > 1) pos = 0;
            const int32_t lastRow = std::min(matrix::ToLongHalfEven(double(lastSample) / F), nF);
            C = SynthStretch(target, *CopiedRow(Piece(VectorCells(periods), start, lastRow)), ratio, F, pos);
        }
        const std::span<const double> c = VectorCells(*C);
        const int32_t n = static_cast<int32_t>(c.size());
        const auto Cv = [&](int32_t i) { return c[static_cast<size_t>(i - 1)]; };
        const auto Rv = [&](int32_t i) { return R[static_cast<size_t>(i - 1)]; };

        // Join: cross-fade the overhang into the run's material, then the material itself.
        if (m > n) {
            // The material ends inside the fade, so its weight stays below 1 and nothing follows
            // it.
            for (int32_t i = 1; i <= n; ++i) E[base + i] = (1 - double(i) / m) * Rv(i) + i * Cv(i) / m;
        } else {
            // The sine factor dips to one half in the middle of the fade and is back at 1 at i =
            // m, where the material goes on alone.
            for (int32_t i = 1; i <= m; ++i)
                E[base + i] = ((1 - double(i) / m) * Rv(i) + i * Cv(i) / m) * (1 - 0.5 * std::sin(i * 3.141592 / m));
            for (int32_t i = m + 1; i <= std::min(nominal, n); ++i) E[base + i] = Cv(i);
        }
        // The new overhang is stored only after the fade has read the old one. If the source ends
        // early, n can fall below nominal; m = 0 then makes the next fade empty and R goes unread.
        m = n - nominal;
        if (m < 1) {
            m = 0;
        } else {
            R.assign(c.begin() + nominal, c.end());
        }
        start = end + 1;
    }

    // The source residual's envelope over the excitation's.
    const std::span<const double> Et(excitation.data(), static_cast<size_t>(Ls));
    // Both envelopes are formed before the loop scales E in place, since Et views the same
    // storage. A source of at most 4F samples is matched sample by sample, because
    // MovingMeanValues then returns its input.
    const std::vector<double> envS = MovingMeanValues(Absolute(src), 2 * F);
    const std::vector<double> envE = MovingMeanValues(Absolute(Et), 2 * F);
    for (int32_t i = 1; i <= Ls; ++i) {
        const double eE = envE[static_cast<size_t>(i - 1)];
        const double eS = envS[static_cast<size_t>(i - 1)];
        const int32_t f = (i - 1) / F + 1;
        if (eE == 0) {
            E[i] = 0;
        } else if (voiced(f) == 1) {
            E[i] = E[i] * eS / eE;
        } else {
            E[i] = E[i] * 0.25 * eS / eE;
        }
    }
    return CopiedRow(Et);
}
