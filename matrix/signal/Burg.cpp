// Linear prediction in reflection-coefficient form: Burg analysis of a sound frame by frame
// (Parcor_Burg, Parcor_Burg1), the step-up recursion to direct-form coefficients (Pred_Lat), the
// prediction-error filter (Parcor_Resid) and the all-pole synthesis with the vocal tract stretched
// through its area function (Parcor_Direct). Work buffers are allocated once per call and reused
// for every frame.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"
#include "matrix/signal/SignalKernels.h"

namespace {

const std::string kTooShort = "Vector of sound is veri small";

// Burg recursion on one frame x(1..W) of order P into k(1..P). f and b are work buffers of W
// cells. The error sums run over j = P + 1 .. W at every order. The update of f(j) and b(j) for
// j = m + 1 .. W reads the values before the step; walking j downwards does it in place, since
// b(j - 1) is still the old value when b(j) is written.
void BurgFrame(const double* x, int32_t W, int32_t P, double* f, double* b, double* k) {
    std::copy(x, x + W, f);
    std::copy(x, x + W, b);
    for (int32_t m = 1; m <= P; ++m) {
        double num = 0, sumF = 0, sumB = 0;
        for (int32_t j = P + 1; j <= W; ++j) {
            const double fj = f[j - 1], bj = b[j - 2];
            num = num + fj * bj;
            sumF = sumF + fj * fj;
            sumB = sumB + bj * bj;
        }
        const double den = sumF + sumB;
        const double km = den <= 0.0000000001 ? 0.0 : 2 * num / den;
        k[m - 1] = km;
        for (int32_t j = W; j >= m + 1; --j) {
            const double fj = f[j - 1], bPrev = b[j - 2];
            f[j - 1] = fj - km * bPrev;
            b[j - 1] = bPrev - km * fj;
        }
    }
}

// Frames and recursion shared by Parcor_Burg and Parcor_Burg1.
std::shared_ptr<clsMatrix> Burg(const clsMatrix& m, int32_t Npred, int32_t* Window, int32_t* Shift) {
    const int32_t N = m.size1 == 1 ? m.size2 : m.size1;
    if (N < 10) {
        matrix::ShowMessage(kTooShort);
        return nullptr;
    }
    int32_t W = Window ? *Window : 0;
    int32_t S = Shift ? *Shift : 0;
    // A negative window or shift counts as a missing one.
    if (W <= 0 || W > N) W = N;
    if (S <= 0) S = W / 3;
    // The sound: a row as stored, otherwise the first column, both the first N cells.
    const double* sound = m.Cells().data();
    std::vector<double> buffer;
    int32_t F = 1;
    const double* frames = sound;
    if (W < N) {
        if (S > W) S = W;
        const int32_t h = (W - S) / 2;
        if ((W - S) % 2 != 0) S -= 1;
        // A window of 1, 2 or 4 samples, or a shift of 1 with an even window, leaves no step.
        if (S < 1) S = 1;
        F = (N + S - 1) / S;
        const size_t length = std::max(static_cast<size_t>(F - 1) * S + W, static_cast<size_t>(h) + N);
        buffer.assign(length, 0.0);
        std::copy(sound, sound + N, buffer.begin() + h);
        frames = buffer.data();
    }
    if (Window) *Window = W;
    if (Shift) *Shift = S;
    if (Npred < 1) return nullptr;

    Array<double> out = Npred == 1 ? Array<double>::Vector(1, F) : Array<double>::Matrix(1, Npred, 1, F);
    std::vector<double> f(static_cast<size_t>(W)), b(static_cast<size_t>(W));
    for (int32_t fr = 0; fr < F; ++fr)
        BurgFrame(frames + static_cast<size_t>(fr) * S, W, Npred, f.data(), b.data(),
                  out.Cells().data() + static_cast<size_t>(fr) * Npred);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(out));
}

// A vector's cells in order, read in place: one row as stored, otherwise in row order (the first
// cells of the store are the first column).
std::span<const double> VectorCells(const clsMatrix& m) {
    const int32_t n = m.size1 == 1 ? m.size2 : (m.size2 == 1 ? m.size1 : std::max(m.size1, m.size2));
    const std::vector<double>& c = m.Cells();
    return {c.data(), std::min(static_cast<size_t>(std::max(n, 0)), c.size())};
}

// The processed ranges of the Nint-sample frames of a sound of L samples: frame f from
// (f - 1) * Nint + 1; the only frame ends at Nint, otherwise the last frame runs to L.
int32_t FrameEnd(int32_t f, int32_t F, int32_t Nint, int32_t L) {
    return (f == F && F >= 2) ? L : f * Nint;
}

}  // namespace

namespace matrix::signal {

void StepUp(const double* k, int32_t p, double* a, double* scratch) {
    if (p < 1) return;
    a[0] = k[0];
    for (int32_t i = 2; i <= p; ++i) {
        const double ki = k[i - 1];
        for (int32_t j = 1; j <= i - 1; ++j) scratch[j - 1] = a[j - 1] - ki * a[i - j - 1];
        std::copy(scratch, scratch + (i - 1), a);
        a[i - 1] = ki;
    }
}

std::shared_ptr<clsMatrix> Parcor_Burg(const clsMatrix& m, int32_t Npred, int32_t* Window, int32_t* Shift) {
    return Burg(m, Npred, Window, Shift);
}

std::shared_ptr<clsMatrix> Parcor_Burg1(const clsMatrix& m, int32_t Npred, int32_t* Window, int32_t* Shift) {
    return Burg(m, Npred, Window, Shift);
}

std::shared_ptr<clsMatrix> Pred_Lat(const clsMatrix& m) {
    // A row gives m.size2 coefficients, anything else those of its first column.
    const int32_t p = m.size1 == 1 ? m.size2 : m.size1;
    if (p < 1 || m.Cells().size() < static_cast<size_t>(p)) return nullptr;
    Array<double> a = Array<double>::Vector(1, p);
    std::vector<double> scratch(static_cast<size_t>(p));
    matrix::signal::StepUp(m.Cells().data(), p, a.Cells().data(), scratch.data());
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

std::shared_ptr<clsMatrix> Parcor_Resid(const clsMatrix& m, const clsMatrix& Parcor,
                                        const clsMatrix& VectInit, int32_t Nint) {
    const std::span<const double> x = VectorCells(m);
    const int32_t L = static_cast<int32_t>(x.size());
    const int32_t p = Parcor.size1;
    const std::span<const double> init = VectorCells(VectInit);
    if (L < 1 || p < 1 || Nint < p || static_cast<int32_t>(init.size()) < p) return nullptr;
    const int32_t F = L / Nint;
    if (F > Parcor.size2) return nullptr;

    // ext = the p initial values (oldest first) followed by the sound: the past of sample n is
    // ext(p + n - j), which is the sliding state for the first p samples of frame 1.
    std::vector<double> ext(static_cast<size_t>(p) + x.size());
    std::copy(init.begin(), init.begin() + p, ext.begin());
    std::copy(x.begin(), x.end(), ext.begin() + p);
    const double* past = ext.data() + p - 1;  // past[n - j] = ext(p + n - j), n and j from 1

    Array<double> r = Array<double>::Vector(1, L);
    double* out = r.Cells().data();
    std::vector<double> a(static_cast<size_t>(p)), scratch(static_cast<size_t>(p));
    for (int32_t f = 1; f <= F; ++f) {
        matrix::signal::StepUp(Parcor.Cells().data() + static_cast<size_t>(f - 1) * p, p, a.data(),
                               scratch.data());
        const int32_t end = std::min(FrameEnd(f, F, Nint, L), L);
        for (int32_t n = (f - 1) * Nint + 1; n <= end; ++n) {
            double prediction = 0;
            for (int32_t j = 1; j <= p; ++j) prediction = prediction + a[j - 1] * past[n - j];
            out[n - 1] = x[static_cast<size_t>(n - 1)] - prediction;
        }
    }
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(r));
}

std::shared_ptr<clsMatrix> Parcor_Direct(const clsMatrix& m, std::shared_ptr<clsMatrix>& Parcor,
                                         const clsMatrix& VectInit, double Q_T, int32_t Nint) {
    if (!Parcor || Parcor->Cells().empty()) return nullptr;
    const std::span<const double> x = VectorCells(m);
    const int32_t L = static_cast<int32_t>(x.size());
    const std::span<const double> init = VectorCells(VectInit);
    const int32_t P0 = static_cast<int32_t>(init.size());

    // The order of the analysis is Nint / 10 + 2; a matrix of any other height is taken as
    // transposed.
    if (double(Parcor->size1) != double(Nint) / 10 + 2) Parcor = Parcor->Transpose();
    const int32_t p = Parcor->size1;
    if (L < 1 || p < 1 || !(Q_T > 0)) return nullptr;
    const int32_t M = matrix::ToLongHalfEven(double(p) * Q_T + 1);
    if (Nint < M || P0 < M) return nullptr;
    const int32_t F = L / Nint;
    if (F > Parcor->size2) return nullptr;

    // ext = the state followed by the samples being synthesised in place; the past of sample n is
    // ext(P0 + n - j).
    std::vector<double> ext(static_cast<size_t>(P0) + x.size());
    std::copy(init.begin(), init.end(), ext.begin());
    std::copy(x.begin(), x.end(), ext.begin() + P0);
    double* y = ext.data() + P0 - 1;  // y[n] = sample n, y[n - j] its past

    const int32_t nB = static_cast<int32_t>(std::floor(std::fabs(Q_T) * double(p) + 1));  // Length(B)
    std::vector<double> area(static_cast<size_t>(p) + 1), B(static_cast<size_t>(nB)),
        kk(static_cast<size_t>(M)), a(static_cast<size_t>(M)), scratch(static_cast<size_t>(M));
    const double step = 1 / std::fabs(Q_T);
    for (int32_t f = 1; f <= F; ++f) {
        const double* k = Parcor->Cells().data() + static_cast<size_t>(f - 1) * p;
        area[0] = 1;
        for (int32_t i = 1; i <= p; ++i) {
            // A coefficient of -1 would make the next area infinite; it counts as no area.
            area[i] = k[i - 1] == -1 ? 0.0 : (1 - k[i - 1]) * area[i - 1] / (1 + k[i - 1]);
        }
        matrix::signal::ResampleLinear(area.data(), p + 1, step, B.data(), nB);
        std::fill(kk.begin(), kk.end(), 0.0);
        for (int32_t i = 1; i <= std::min(nB - 1, M); ++i) {
            if (B[i - 1] <= 0) {
                kk[i - 1] = 0;
            } else {
                const double q = B[i] / B[i - 1];
                kk[i - 1] = 1 + q == 0 ? 0.0 : (1 - q) / (1 + q);
            }
        }
        matrix::signal::StepUp(kk.data(), M, a.data(), scratch.data());
        const int32_t end = std::min(FrameEnd(f, F, Nint, L), L);
        for (int32_t n = (f - 1) * Nint + 1; n <= end; ++n) {
            double v = y[n];
            for (int32_t j = 1; j <= M; ++j) v = v + a[j - 1] * y[n - j];
            y[n] = v;
        }
    }
    // The result is ext behind the state, moved down in place.
    ext.erase(ext.begin(), ext.begin() + P0);
    Array<double> r = Array<double>::Vector(1, L);
    r.Cells() = std::move(ext);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(r));
}

}  // namespace matrix::signal
