// Radix-2 Fourier transform of a real vector (fftm) and its inverse (ifftm). The transform runs in
// place on separate real and imaginary arrays, which then become the parts of the complex result
// without a copy. The input is real, so the first butterfly of every group touches the real parts
// only; the twiddle factors of a stage come from one cosine and one sine and a complex-product
// recurrence.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"

namespace {

// One butterfly: t = u * X(p), X(p) = X(q) - t, X(q) = X(q) + t.
inline void Butterfly(double* re, double* im, size_t q, size_t p, double ur, double ui) {
    const double tr = ur * re[p] - ui * im[p];
    const double ti = ur * im[p] + ui * re[p];
    re[p] = re[q] - tr;
    im[p] = im[q] - ti;
    re[q] = re[q] + tr;
    im[q] = im[q] + ti;
}

// The transform of x (n cells) into re/im (n cells each, n a power of two); `inverse` turns the
// angle positive and scales by 1/n.
void Transform(const double* x, size_t count, size_t n, bool inverse, double* re, double* im) {
    // Bit-reversed placement, out of place: cell m goes to position reverse(m). Cells beyond n are
    // dropped, missing cells stay 0.
    const size_t used = count < n ? count : n;
    for (size_t m = 0, r = 0; m < n; ++m) {
        re[r] = m < used ? x[m] : 0.0;
        im[r] = 0.0;
        size_t bit = n >> 1;
        while (bit && (r & bit)) {
            r ^= bit;
            bit >>= 1;
        }
        r |= bit;
    }

    const int stages = std::countr_zero(n);
    const double twoPi = 8.0 * std::atan(1.0);
    // The twiddle factors of a stage are made by the recurrence a chunk at a time, and each chunk
    // serves every group of butterflies over adjacent cells.
    constexpr size_t kChunk = 2048;
    std::array<double, kChunk> ur, ui;
    for (int s = 1; s <= stages; ++s) {
        const size_t le = size_t{1} << s, h = le / 2;
        const double theta = inverse ? twoPi / double(le) : -twoPi / double(le);
        const double wr = std::cos(theta), wi = std::sin(theta);
        // Twiddle 1: both values are sums of real samples, their imaginary parts stay 0.
        for (size_t i = 0; i < n; i += le) {
            const double a = re[i], b = re[i + h];
            re[i] = a + b;
            re[i + h] = a - b;
        }
        // u(j) for the offsets j = 1 .. h - 1: u starts at w and becomes u * w after each offset.
        double cr = wr, ci = wi;
        for (size_t j0 = 1; j0 < h; j0 += kChunk) {
            const size_t count = std::min(kChunk, h - j0);
            for (size_t t = 0; t < count; ++t) {
                ur[t] = cr;
                ui[t] = ci;
                const double nr = cr * wr - ci * wi;
                ci = cr * wi + wr * ci;
                cr = nr;
            }
            for (size_t i = 0; i < n; i += le)
                for (size_t t = 0; t < count; ++t)
                    Butterfly(re, im, i + j0 + t, i + j0 + t + h, ur[t], ui[t]);
        }
    }
    if (inverse) {
        const double dn = double(n);
        for (size_t k = 0; k < n; ++k) {
            re[k] = re[k] / dn;
            im[k] = im[k] / dn;
        }
    }
}

Variant FourierOf(const clsMatrix& m, int32_t n_fft, bool inverse) {
    if (n_fft < 1 || !std::has_single_bit(static_cast<uint32_t>(n_fft))) return Variant();
    // The input: a one-column receiver in row order, otherwise the (first) row.
    const std::vector<double>& cells = m.Cells();
    size_t count = 0;
    std::vector<double> firstRow;
    const double* x = cells.data();
    if (m.size2 == 1 || m.size1 == 1) {
        count = cells.size();
    } else if (m.size1 > 1 && m.size2 > 1) {
        // A matrix is outside the transform's domain: its first row is taken.
        firstRow.resize(static_cast<size_t>(m.size2));
        for (size_t j = 0; j < firstRow.size(); ++j) firstRow[j] = cells[j * static_cast<size_t>(m.size1)];
        x = firstRow.data();
        count = firstRow.size();
    }

    const size_t n = static_cast<size_t>(n_fft);
    bool allZero = true;
    for (size_t k = 0; k < count && allZero; ++k) allZero = x[k] == 0;
    if (allZero) return std::make_shared<clsMatrix>()->SetRealAll(Array<double>::Vector(1, n_fft));

    Array<double> re = Array<double>::Vector(1, n_fft), im = Array<double>::Vector(1, n_fft);
    Transform(x, count, n, inverse, re.Cells().data(), im.Cells().data());
    auto c = std::make_shared<clsComplexMatrix>();
    c->SetComplexAll(std::move(re), std::move(im));
    return c;
}

}  // namespace

namespace matrix::signal {

Variant fftm(const clsMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, false);
}

Variant ifftm(const clsMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, true);
}

}  // namespace matrix::signal
