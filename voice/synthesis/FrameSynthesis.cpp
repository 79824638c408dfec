/*
 * Walks the source's frames run by run and writes each run into one buffer of the source's length.
 * Unvoiced runs take the source's prediction residual; voiced ones pass through ResampleResidual,
 * then MatchEnvelope, then scaling by the mean gain. Material for JoinRun starts one frame before
 * its run, because that lead frame is faded over the end of the preceding run. prevEnd marks where
 * that run stopped, so runs must be written in order. ResidualMarkTable only plans where periods
 * go; ResampleResidual has them rendered.
 */
#include "voice/synthesis/FrameSynthesis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "voice/analysis/VocalTract.h"
#include "voice/synthesis/Excitation.h"
#include "voice/synthesis/SynthesisVectors.h"
#include "voice/transform/Psola.h"

namespace {

// Samples a..b (1-based, inclusive) of v as a new row; the part beyond v counts as 0.
std::shared_ptr<clsMatrix> Segment(std::span<const double> v, int32_t a, int32_t b) {
    // A range with b below a gives an empty row instead of a negative size.
    std::vector<double> s(static_cast<size_t>(std::max(b - a + 1, 0)), 0.0);
    for (int32_t i = a; i <= b; ++i)
        if (i >= 1 && i <= static_cast<int32_t>(v.size())) s[static_cast<size_t>(i - a)] = v[static_cast<size_t>(i - 1)];
    return CopiedRow(s);
}

// Values a..b of a vector (row or column) as a new row.
std::shared_ptr<clsMatrix> VectorPart(const clsMatrix& v, int32_t a, int32_t b) { return Segment(VectorCells(v), a, b); }

// The i-th value of a span, 0 beyond it.
double At(std::span<const double> v, int32_t i) {
    return i >= 1 && i <= static_cast<int32_t>(v.size()) ? v[static_cast<size_t>(i - 1)] : 0.0;
}

// Writes a run's samples into out: a cross-fade over frame i-1 (positions prevEnd-Nf+1 ..
// prevEnd, weight t/Nf on the run's sample t), then the run itself from prevEnd+1 to E. The run's
// samples are gain * r(t), r starting with frame i-1.
void JoinRun(std::vector<double>& out, int32_t prevEnd, int32_t E, int32_t Nf, std::span<const double> r,
             double gain) {
    const int32_t Lx = static_cast<int32_t>(out.size());
    for (int32_t t = 1; t <= Nf; ++t) {
        // With Nf = 220 and prevEnd = 440, r(1) to r(220) fade in over samples 221 to 440 and
        // r(221) lands on sample 441. At t = Nf the weight is 1, so nothing of the old run is left
        // when the new one goes on alone.
        const int32_t k = prevEnd - Nf + t;
        if (k < 1 || k > Lx) continue;
        const double w = double(t) / Nf;
        out[static_cast<size_t>(k - 1)] = (1 - w) * out[static_cast<size_t>(k - 1)] + w * gain * At(r, t);
    }
    for (int32_t k = prevEnd + 1; k <= std::min(E, Lx); ++k) out[static_cast<size_t>(k - 1)] = gain * At(r, Nf + k - prevEnd);
}

}  // namespace

std::shared_ptr<clsMatrix> ParcorErrorGain(const clsMatrix& K) {
    // Starting from 1 leaves a frame without coefficients at gain 1. Coefficients 0.5 and 0.5 give
    // 0.75 * 0.75 = 0.5625.
    std::vector<double> g(static_cast<size_t>(std::max(K.size2, 0)), 1.0);
    for (int32_t j = 1; j <= K.size2; ++j)
        for (int32_t i = 1; i <= K.size1; ++i) {
            const double k = CellOrZero(K, i, j);
            g[static_cast<size_t>(j - 1)] = (1 - k * k) * g[static_cast<size_t>(j - 1)];
        }
    return CopiedRow(g);
}

double VectorMean(const clsMatrix& v) {
    const int32_t L = std::max(v.size1, v.size2);
    if (L < 1) return 0;
    double sum = 0;
    if (v.size1 == 1) {
        for (double value : VectorCells(v)) sum += value;
    } else {
        for (int32_t i = 1; i <= v.size1; ++i) sum += CellOrZero(v, i, 1);
    }
    return sum / L;
}

std::shared_ptr<clsMatrix> MovingAbsMean(const clsMatrix& x, int32_t w) {
    const std::shared_ptr<clsMatrix> a = x.AbsM();
    // When AbsM gives no matrix, x is copied as it stands.
    return a ? MovingMean(*a, w) : x.CopyObject();
}

std::shared_ptr<clsMatrix> MatchEnvelope(const clsMatrix& x, const clsMatrix& ref, int32_t n) {
    const std::span<const double> xs = VectorCells(x);
    const std::shared_ptr<clsMatrix> exm = MovingAbsMean(x, 2 * n);
    const std::shared_ptr<clsMatrix> erm = MovingAbsMean(ref, 2 * n);
    const std::span<const double> ex = VectorCells(*exm);
    const std::span<const double> er = VectorCells(*erm);
    std::vector<double> y(xs.begin(), xs.end());
    // An own envelope of 2 against a reference of 1 halves the sample. Past the end of ref the
    // factor is 0, which silences the rest of a frame the source ends in. The threshold keeps the
    // division away from zero.
    for (size_t k = 0; k < y.size(); ++k)
        if (ex[k] > 1e-16) y[k] = xs[k] * At(er, static_cast<int32_t>(k + 1)) / ex[k];
    return CopiedRow(y);
}

std::shared_ptr<clsMatrix> SynthFilterFrame(const clsMatrix& r, const clsMatrix& c, const clsMatrix& g4,
                                            const clsMatrix& state, int32_t Nf) {
    const int32_t M = c.size1;
    const std::span<const double> rs = VectorCells(r);
    const std::span<const double> h = VectorCells(state);
    const std::span<const double> gains = VectorCells(g4);
    const int32_t L = static_cast<int32_t>(rs.size());
    const int32_t Ls = static_cast<int32_t>(h.size());
    std::vector<double> a(static_cast<size_t>(M));
    // Scaling the k-th coefficient by 0.97^k (0.97, 0.9409 and so on) pulls the filter's poles
    // towards the origin by the factor 0.97.
    for (int32_t k = 1; k <= M; ++k) a[static_cast<size_t>(k - 1)] = k == 1 ? 0.97 : 0.97 * a[static_cast<size_t>(k - 2)];
    // ext = the state followed by the outputs: the output before sample n at distance k is
    // ext(Ls + n - k), so the state's last value stands for the output just before sample 1.
    std::vector<double> ext(static_cast<size_t>(Ls), 0.0);
    std::copy(h.begin(), h.end(), ext.begin());
    ext.insert(ext.end(), rs.begin(), rs.end());
    // Taken after the insert, which may move the storage. y[n] holds input n until the loop
    // replaces it with the output, so the values behind it are already outputs.
    double* y = ext.data() + Ls - 1;  // y[n] = output n, y[n - k] its past (state where n - k < 1)
    std::vector<double> k(static_cast<size_t>(M)), p;
    for (int32_t n = 1; n <= L; ++n) {
        // Coefficients change at samples 1, Nf + 1, 2Nf + 1 and so on, while the past outputs
        // carry on across the change. A frame beyond the gains gets the factor 0 and passes
        // unfiltered.
        if ((n - 1) % Nf == 0) {
            const int32_t f = (n - 1) / Nf + 1;
            for (int32_t i = 1; i <= M; ++i) k[static_cast<size_t>(i - 1)] = CellOrZero(c, i, f);
            ParcorToLpc(k, p);
            for (double& v : p) v *= At(gains, f);
        }
        double v = y[n];
        for (int32_t j = 1; j <= M; ++j) {
            if (Ls + n - j < 1) break;  // a state shorter than the order: the rest counts as 0
            v += p[static_cast<size_t>(j - 1)] * y[n - j] * a[static_cast<size_t>(j - 1)];
        }
        y[n] = v;
    }
    return CopiedRow(std::span<const double>(ext.data() + Ls, static_cast<size_t>(L)));
}

std::shared_ptr<clsMatrix> ResidualMarkTable(const clsMatrix& pitch, double ratio, int32_t Nf, const clsMatrix& marks,
                                             int32_t S) {
    const std::span<const double> track = VectorCells(pitch);
    const int32_t span = Nf * static_cast<int32_t>(track.size());
    const int32_t Mr = marks.size1;
    const auto m = [&](int32_t k) { return CellOrZero(marks, k, 1); };
    const auto q = [&](int32_t f) { return At(track, f) / ratio; };
    const double smooth = S < 1 ? 1.0 : double(S);  // below 1: no smoothing

    // Two positions run side by side. pos is rounded and moves by the raw factor u; it picks the
    // frame and ends the loop. The fourth column adds up periods scaled by the smoothed factor v
    // and is not rounded.
    std::vector<double> rows = {m(1), m(2) - m(1), 1, 1};
    double u = q(1);
    double v = q(1);
    double pos = 1;
    int32_t k = 1;
    for (;;) {
        // Cycles through marks 2 to Mr - 1: with Mr = 5, k goes 2, 3, 4, 2, 3, 4. The period that
        // ends at the last mark is not laid out.
        k = k + 1 >= Mr ? 2 : k + 1;
        const double d = m(k) - m(k - 1);
        // Each placed period moves on by at least one sample, so the span is always left.
        const double next = matrix::RoundHalfEven(pos + d * u);
        pos = next > pos ? next : pos + 1;
        // Leaving before the lookup keeps the frame number within the track: at pos = span it is
        // exactly the last frame.
        if (pos > span) break;
        u = q(static_cast<int32_t>(std::floor((pos - 1) / Nf)) + 1);
        // With S = 4, v = 1 and u = 1.2 the new factor is 0.75 + 0.3 = 1.05, so a period of 100
        // moves the output position by 105.
        v = (1 - 1 / smooth) * v + u / smooth;
        const double previous = rows[rows.size() - 1];
        rows.insert(rows.end(), {m(k), d, 1, previous + d * v});
    }
    const int32_t n = static_cast<int32_t>(rows.size() / 4);
    auto table = std::make_shared<clsMatrix>();
    table->Initial_matrix(n, 4);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= 4; ++j) table->Real(i, j, rows[static_cast<size_t>(i - 1) * 4 + (j - 1)]);
    return table;
}

std::shared_ptr<clsMatrix> ResampleResidual(const clsMatrix& e, const clsMatrix& pitch, double ratio, int32_t Nf,
                                            const clsMatrix& marks, int32_t S) {
    const int32_t np = std::max(pitch.size1, pitch.size2);
    if (np == 1) return Segment(VectorCells(e), 1, Nf);
    const int32_t span = Nf * np;
    // Rendering works on a copy, so the caller's e stays as it was.
    std::shared_ptr<clsMatrix> residual = CopiedRow(VectorCells(e));
    const std::shared_ptr<clsMatrix> y = ApplyMarkTable(residual, *ResidualMarkTable(pitch, ratio, Nf, marks, S));
    const int32_t Ly = y ? std::max(y->size1, y->size2) : 0;
    if (Ly < 1) return CopiedRow(std::vector<double>(static_cast<size_t>(span), 0.0));
    // The smoothed positions need not end at the span, so the length is corrected here: 2000
    // rendered samples for a span of 2200 are stretched by 1.1. The later envelope match and join
    // rely on Nf samples per frame.
    return y->Compression_ExpansionPrec(double(span) / Ly);
}

std::shared_ptr<clsMatrix> SynthFrames(const clsMatrix& x, const clsMatrix& e, const clsMatrix& K, const clsMatrix& g,
                                       const clsMatrix& key, const clsMatrix& pitch, double ratio,
                                       const clsMatrix& marks, int32_t S) {
    const std::span<const double> xs = VectorCells(x);
    const int32_t Nf = KeyFrameLength(key);
    const int32_t Lx = static_cast<int32_t>(xs.size());
    const int32_t M = K.size1;
    const int32_t P = K.size2;
    std::vector<double> out(static_cast<size_t>(Lx), 0.0);
    if (Nf < 1) return CopiedRow(out);
    auto state = std::make_shared<clsMatrix>();
    state->Initial_matrix(1, M + 1);
    int32_t i = 1;
    int32_t j = 1;
    int32_t prevEnd = 0;
    // i is the first frame of the run at hand and j its last. RunEnd returns P for the final run,
    // which ends the loop.
    while (j < P) {
        j = RunEnd(key, i, P);
        const int32_t E = std::min(Nf * j, Lx);
        if (CellOrZero(key, i, 3) == 0) {
            // Unvoiced: the source's own residual, the filter starting from rest.
            state->Initial_matrix(1, M + 1);
            // Such a run lacks two frames ahead of it, so it is computed from sample 1 and written
            // without a fade. For i = 2 this replaces what frame 1 had received.
            if (i <= 2) {
                const std::shared_ptr<clsMatrix> r = Segment(xs, 1, E)->Parcor_Resid(*ColumnsOf(K, 1, j), *state, Nf);
                const std::span<const double> rs = r ? VectorCells(*r) : std::span<const double>{};
                for (int32_t k = 1; k <= E; ++k) out[static_cast<size_t>(k - 1)] = At(rs, k);
                prevEnd = E;
            } else {
                // From two frames before the run: the first only settles the filter.
                const std::shared_ptr<clsMatrix> r =
                    Segment(xs, (i - 3) * Nf + 1, E)->Parcor_Resid(*ColumnsOf(K, i - 2, j), *state, Nf);
                // With i = 5 and Nf = 220 the segment starts at sample 441. Dropping the settling
                // frame makes rs start at 661, the first sample of frame 4, as JoinRun expects.
                std::span<const double> rs = r ? VectorCells(*r) : std::span<const double>{};
                rs = rs.size() > static_cast<size_t>(Nf) ? rs.subspan(static_cast<size_t>(Nf)) : std::span<const double>{};
                JoinRun(out, prevEnd, E, Nf, rs, 1.0);
                prevEnd += (j - i + 1) * Nf;
            }
        } else {
            // Voiced: the target residual re-timed, with the source's envelope and gain.
            const int32_t from = std::max(i - 1, 1);
            // The segment, the pitch values and the gains all cover frames from to j, so sample t
            // means the same moment in the residual and in the source.
            const std::shared_ptr<clsMatrix> seg = Segment(xs, (from - 1) * Nf + 1, E);
            std::shared_ptr<clsMatrix> r = ResampleResidual(e, *VectorPart(pitch, from, j), ratio, Nf, marks, S);
            r = MatchEnvelope(*r, *seg, Nf);
            const std::shared_ptr<clsMatrix> gg = VectorPart(g, from, j);
            // For a run after the first frame, the mean also takes in the gain of the lead frame.
            const double mean = VectorMean(*gg);
            if (i == 1) {
                // With no earlier run to fade from, the filter starts with the still untouched
                // state. The quartered gains weaken the predictor coefficients, not the level; the
                // level comes from mean below.
                r = SynthFilterFrame(*r, *ColumnsOf(K, 1, j), *gg->TimesNum(0.25), *state, Nf);
                const std::span<const double> rs = VectorCells(*r);
                for (int32_t k = 1; k <= E; ++k) out[static_cast<size_t>(k - 1)] = mean * At(rs, k);
                prevEnd = E;
            } else {
                // Later voiced runs skip the filter and go straight to the join, scaled by the
                // same kind of mean.
                JoinRun(out, prevEnd, E, Nf, VectorCells(*r), mean);
                prevEnd += (j - i + 1) * Nf;
            }
        }
        i = j + 1;
    }
    return CopiedRow(out);
}
