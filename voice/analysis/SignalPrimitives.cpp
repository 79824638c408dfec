/*
 * Filters, windows, clips and correlates sample vectors. The work is done in loops over spans; the
 * matrix forms view their input through VectorCells, run the span loop into a fresh vector and
 * wrap it with VectorLike, which restores the orientation. AutocorrNoDc removes the mean and hands
 * over to NormalizedAutocorr, which first fits window and lags to the length, then takes
 * cross-products by direct sums or, for large ranges, through the Fourier transform. W and eps
 * travel by reference through both, so a caller that loops must set them again before each call.
 */
#include "voice/analysis/SignalPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Array.h"
#include "matrix/functions/GenericFunctions.h"
#include "matrix/real/clsMatrix.h"

namespace {

// Above this many lag-window products the cross-products come from the Fourier transform.
constexpr int64_t kDirectProducts = 30000;

// For primitives whose output is as long as their input. The result starts as zeros and fill
// writes it from the view, so x stays untouched.
std::shared_ptr<clsMatrix> Mapped(const clsMatrix& x, auto&& fill) {
    const std::span<const double> v = VectorCells(x);
    std::vector<double> y(v.size());
    fill(v, std::span<double>(y));
    return VectorLike(x, std::move(y));
}

// The real 1 x n vector of a transform's result (a complex matrix, or zeros as a clsMatrix).
const clsComplexMatrix* ComplexOf(const Variant& v) {
    // The pointer is borrowed from v, so the Variant has to stay alive while it is used; a real
    // matrix gives nullptr.
    return v.IsObject() ? dynamic_cast<const clsComplexMatrix*>(v.Object().get()) : nullptr;
}

// c[L - minL] = sum x(j) x(j + L), j = 1..W, through the transform: the correlation as the
// convolution of the reversed window with x(minL + 1 .. maxL + W).
void CrossProductsByTransform(std::span<const double> x, int32_t minL, int32_t maxL, int32_t W,
                              std::vector<double>& c) {
    // This size is shorter than the full convolution, but the wrapped tail lands below the places
    // read. With W = 400 and lags 100..200, 501 rounds up to 512; the 899 convolution values wrap
    // from 512..898 onto 0..386, while the results are read at 399..499.
    const auto p = static_cast<int32_t>(NextPow2(double(maxL + 1 - minL + W)).ToDouble());
    const int32_t nfft = int32_t{1} << p;
    std::vector<double> a(x.begin(), x.begin() + W);
    std::reverse(a.begin(), a.end());
    std::vector<double> b(x.begin() + minL, x.begin() + maxL + W);
    const Variant A = VectorLike(clsMatrix(), std::move(a))->fftm(nfft);
    const Variant B = VectorLike(clsMatrix(), std::move(b))->fftm(nfft);
    const clsComplexMatrix* fa = ComplexOf(A);
    const clsComplexMatrix* fb = ComplexOf(B);
    std::fill(c.begin(), c.end(), 0.0);
    if (!fa || !fb) return;  // a window of zeros: every product is 0
    const std::shared_ptr<clsComplexMatrix> prod = fa->TimesC(*fb);
    if (!prod) return;
    const Variant back = prod->ifftm(nfft);
    const std::vector<double>* re = nullptr;
    // The inverse may arrive as a complex or as a real matrix; in any other case c keeps the zeros
    // filled in above.
    if (const clsComplexMatrix* cm = ComplexOf(back)) {
        re = &cm->RealCells();
    } else if (back.IsObject()) {
        if (const auto* rm = dynamic_cast<const clsMatrix*>(back.Object().get())) re = &rm->Cells();
    }
    if (!re) return;
    // Reversing the window puts the zero shift of the convolution at index W - 1, so lag minL is
    // read there and each further lag one place later.
    for (int32_t L = minL; L <= maxL; ++L) c[size_t(L - minL)] = (*re)[size_t(W + L - minL - 1)];
}

}  // namespace

std::span<const double> VectorCells(const clsMatrix& x) {
    // The span points into the cells of x and is valid just as long as that store is neither freed
    // nor resized.
    const int32_t L = x.size1 == 1 ? x.size2 : x.size1;
    if (L < 1 || x.Cells().size() < size_t(L)) return {};
    return std::span<const double>(x.Cells().data(), size_t(L));
}

std::shared_ptr<clsMatrix> VectorLike(const clsMatrix& like, std::vector<double> cells) {
    const auto n = static_cast<int32_t>(cells.size());
    auto m = std::make_shared<clsMatrix>();
    if (n == 0) return m;
    // A 1 x 1 input counts as a row, so a longer result made from it is a row too.
    const bool column = like.size1 > 1 && like.size2 == 1;
    Array<double> a = column ? Array<double>::Matrix(1, n, 1, 1) : Array<double>::Vector(1, n);
    a.Cells() = std::move(cells);
    m->SetRealAll(std::move(a));
    return m;
}

// --- Span forms -----------------------------------------------------------------------------------

void PoleZeroFilter(std::span<const double> x, double a, double b, double y0, double x0, std::span<double> y) {
    // The two previous values are the whole state. With a = 1, b = 0.5, zero start values and
    // input 1, 1 the output is 1, then 0.5 + 1 - 1 = 0.5.
    double prevY = y0, prevX = x0;
    for (size_t m = 0; m < x.size(); ++m) {
        const double xm = x[m];
        prevY = b * prevY + xm - a * prevX;
        prevX = xm;
        y[m] = prevY;
    }
}

void ThreePoleLowpass(std::span<const double> x, double fc, double fs, std::span<double> y) {
    constexpr double A = 4.4887075834491, B = 5.61591102755712;
    const double p = std::exp(-A * fc / fs);
    const double q = std::exp(-(A * fc / 2) / fs);
    const double cs = std::cos(B * fc / fs);
    // g1 and g2 equal one minus the feedback coefficients of their stage, which is what gives each
    // stage gain 1 at 0 Hz; changing a pole means changing its gain with it. For positive fc and
    // fs both p and q are below 1, so the recursion decays.
    const double g1 = 1 - p, g2 = 1 - 2 * q * cs + q * q, b1 = 2 * q * cs, b2 = -q * q;
    double s = 0, y1 = 0, y2 = 0;  // before the first sample every state is 0
    for (size_t m = 0; m < x.size(); ++m) {
        s = g1 * x[m] + p * s;
        const double ym = b1 * y1 + g2 * s + b2 * y2;
        y2 = y1;
        y1 = ym;
        y[m] = ym;
    }
}

// No filtering happens here, so the caller has to low-pass first. With k = 5, 10 samples give
// x[0], x[5], 0 and 11 samples give x[0], x[5], x[10].
std::vector<double> DecimateBy(std::span<const double> x, int32_t k) {
    k = std::max(k, int32_t{1});
    std::vector<double> y(x.size() / size_t(k) + 1, 0.0);
    for (size_t m = 0, i = 0; i < x.size(); ++m, i += size_t(k)) y[m] = x[i];
    return y;
}

void HanningWindow(std::span<double> x) {
    const size_t L = x.size();
    // A single sample would divide by L - 1 = 0, so it is left as it is.
    if (L < 2) return;
    for (size_t n = 0; n < L; ++n) x[n] *= 0.5 - 0.5 * std::cos(6.28318530717959 * double(n) / double(L - 1));
}

void CenterClip(std::span<double> x, double level) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    // Subtracting c from what remains avoids a jump at the threshold. At level 0.5 and peak 4, c
    // is 2: 3 becomes 1, -4 becomes -2 and 1 becomes 0.
    const double c = level * peak;
    for (double& v : x) v = v > c ? v - c : v < -c ? v + c : 0.0;
}

void NormalizedAutocorr(std::span<const double> x, int32_t lo, int32_t hi, int32_t& W, double& eps,
                        std::vector<double>& r) {
    eps = std::abs(eps);
    const auto L = static_cast<int32_t>(x.size());
    if (hi < 2) hi = 2;
    if (W < 1) W = 1;
    // W is limited before the lags because the longest lag depends on it: W + maxL <= L keeps
    // every read inside x. With L = 50, W = 30 and hi = 60, maxL falls to 49 and then to 20.
    if (W > L - 2) W = L - 2;
    int32_t maxL = hi >= L ? L - 1 : hi;
    if (W + maxL > L) maxL = L - W;
    const int32_t minL = lo >= maxL ? maxL - 1 : lo;
    r.assign(size_t(std::max(maxL, 0)), 0.0);
    if (W < 1 || maxL < 1) return;  // fewer than 3 samples: nothing to correlate
    // Lag L is stored at r[L - 1], so a lo below 1 must not become a lag.
    const int32_t first = std::max(minL, int32_t{1});

    double e0 = 0;
    for (int32_t j = 0; j < W; ++j) e0 += x[size_t(j)] * x[size_t(j)];
    std::vector<double> c(size_t(maxL - first + 1));
    if (int64_t{maxL - minL} * W > kDirectProducts) {
        CrossProductsByTransform(x, first, maxL, W, c);
    } else {
        for (int32_t lag = first; lag <= maxL; ++lag) {
            const double* a = x.data();
            const double* b = x.data() + lag;
            double s = 0;
            for (int32_t j = 0; j < W; ++j) s += a[j] * b[j];
            c[size_t(lag - first)] = s;
        }
    }
    // Lag energy e(L) = sum x(L + j)^2, j = 1..W, kept up as a running sum.
    double e = 0;
    // Each step to the next lag adds the sample entering the window and drops the one leaving it,
    // so the energies cost two products per lag instead of W.
    for (int32_t j = 1; j <= W; ++j) e += x[size_t(first + j - 1)] * x[size_t(first + j - 1)];
    for (int32_t lag = first; lag <= maxL; ++lag) {
        if (lag > first) {
            const double in = x[size_t(lag + W - 1)], out = x[size_t(lag - 1)];
            e += in * in - out * out;
        }
        // eps pulls quiet windows towards 0: with eps = 0.001 and a perfect match, energies of 1
        // give 0.9995 but energies of 0.01 give about 0.30. The test also yields 0 when silence
        // meets eps = 0, or when rounding in the running sum makes the root NaN.
        const double d = std::sqrt(e0 * e + eps);
        r[size_t(lag - 1)] = d > 1e-12 ? c[size_t(lag - first)] / d : 0.0;
    }
}

void AutocorrNoDc(std::span<double> x, int32_t lo, int32_t hi, int32_t& W, double& eps, int32_t flag,
                  std::vector<double>& r) {
    // This uses W as the caller passed it; NormalizedAutocorr limits it afterwards.
    if (flag == 1 && !x.empty()) {
        // The mean of the first W samples (the sum stops at the end, the divisor stays W).
        const size_t summed = size_t(std::clamp<int64_t>(W, 0, int64_t(x.size())));
        const double sum = std::accumulate(x.begin(), x.begin() + summed, 0.0);
        const double mean = W != 0 ? sum / W : 0.0;
        for (double& v : x) v -= mean;
    }
    NormalizedAutocorr(x, lo, hi, W, eps, r);
}

// --- Matrix forms -----------------------------------------------------------------------------------

std::shared_ptr<clsMatrix> PoleZeroFilter(const clsMatrix& x, double a, double b, double y0, double x0) {
    return Mapped(x, [&](std::span<const double> v, std::span<double> y) { PoleZeroFilter(v, a, b, y0, x0, y); });
}

std::shared_ptr<clsMatrix> ThreePoleLowpass(const clsMatrix& x, double fc, double fs) {
    return Mapped(x, [&](std::span<const double> v, std::span<double> y) { ThreePoleLowpass(v, fc, fs, y); });
}

std::shared_ptr<clsMatrix> DecimateBy(const clsMatrix& x, int32_t k) {
    // The length changes here, so Mapped, which keeps it, does not fit.
    return VectorLike(x, DecimateBy(VectorCells(x), k));
}

std::shared_ptr<clsMatrix> HanningWindow(const clsMatrix& x) {
    return Mapped(x, [](std::span<const double> v, std::span<double> y) {
        std::copy(v.begin(), v.end(), y.begin());
        HanningWindow(y);
    });
}

std::shared_ptr<clsMatrix> CenterClip(const clsMatrix& x, double level) {
    return Mapped(x, [&](std::span<const double> v, std::span<double> y) {
        std::copy(v.begin(), v.end(), y.begin());
        CenterClip(y, level);
    });
}

std::shared_ptr<clsMatrix> NormalizedAutocorr(const clsMatrix& x, int32_t lo, int32_t hi, int32_t& W,
                                              double& eps) {
    std::vector<double> r;
    NormalizedAutocorr(VectorCells(x), lo, hi, W, eps, r);
    return VectorLike(x, std::move(r));
}

std::shared_ptr<clsMatrix> AutocorrNoDc(const clsMatrix& x, int32_t lo, int32_t hi, int32_t& W, double& eps,
                                        int32_t flag) {
    const std::span<const double> v = VectorCells(x);
    // The span form subtracts the mean in place, so it works on a copy.
    std::vector<double> copy(v.begin(), v.end()), r;
    AutocorrNoDc(copy, lo, hi, W, eps, flag, r);
    return VectorLike(x, std::move(r));
}
