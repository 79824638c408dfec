// Radix-2 Fourier transform (fftm) and its inverse (ifftm) of a real or a complex vector. One
// kernel serves both kinds: the transform runs in place on separate real and imaginary arrays,
// which then become the parts of the complex result without a copy. For a real input the first
// butterfly of every group touches the real parts only (its values stay real); the twiddle factors
// of a stage come from one cosine and one sine and a complex-product recurrence.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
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

// The transform of the input (count cells: real parts xr, imaginary parts xi, or a real input when
// kComplex is false) into re/im (n cells each, n a power of two); `inverse` turns the angle
// positive and scales by 1/n.
template <bool kComplex>
void Transform(const double* xr, const double* xi, size_t count, size_t n, bool inverse, double* re,
               double* im) {
    // Bit-reversed placement, out of place: cell m goes to position reverse(m). Cells beyond n are
    // dropped, missing cells stay 0.
    const size_t used = count < n ? count : n;
    for (size_t m = 0, r = 0; m < n; ++m) {
        re[r] = m < used ? xr[m] : 0.0;
        if constexpr (kComplex)
            im[r] = m < used ? xi[m] : 0.0;
        else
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
        // Twiddle 1. For a real input both values are sums of real samples, their imaginary parts
        // stay 0.
        for (size_t i = 0; i < n; i += le) {
            const double a = re[i], b = re[i + h];
            re[i] = a + b;
            re[i + h] = a - b;
            if constexpr (kComplex) {
                const double c = im[i], d = im[i + h];
                im[i] = c + d;
                im[i + h] = c - d;
            }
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

const std::string kNotPowerOfTwo = "The length of the transform must be a power of two.";

bool PowerOfTwo(int32_t n_fft) {
    return n_fft >= 1 && std::has_single_bit(static_cast<uint32_t>(n_fft));
}

// The cells of a vector in order: all cells of a row or a column; a matrix of several rows and
// columns is outside the transform's domain, and its first row is taken (copied into `row`).
const double* VectorCells(int32_t size1, int32_t size2, const std::vector<double>& cells,
                          std::vector<double>& row, size_t& count) {
    if (size1 > 1 && size2 > 1) {
        row.resize(static_cast<size_t>(size2));
        for (size_t j = 0; j < row.size(); ++j) row[j] = cells[j * static_cast<size_t>(size1)];
        count = row.size();
        return row.data();
    }
    count = cells.size();
    return cells.data();
}

// The transform of n_fft points (a power of two) of an input of `count` cells: a new complex
// matrix, or a real matrix of zeros when every input cell is 0.
Variant FourierOf(const double* xr, const double* xi, size_t count, int32_t n_fft, bool inverse) {
    const auto zero = [](const double* x, size_t c) { return !x || std::all_of(x, x + c, [](double v) { return v == 0; }); };
    if (zero(xr, count) && zero(xi, count))
        return std::make_shared<clsMatrix>()->SetRealAll(Array<double>::Vector(1, n_fft));

    const size_t n = static_cast<size_t>(n_fft);
    Array<double> re = Array<double>::Vector(1, n_fft), im = Array<double>::Vector(1, n_fft);
    if (xi)
        Transform<true>(xr, xi, count, n, inverse, re.Cells().data(), im.Cells().data());
    else
        Transform<false>(xr, nullptr, count, n, inverse, re.Cells().data(), im.Cells().data());
    return MakeComplexMatrix(std::move(re), std::move(im));
}

// A length the radix-2 scheme does not cover is refused in words: an empty result alone would
// look like a transform.
bool RefusedLength(int32_t n_fft) {
    if (PowerOfTwo(n_fft)) return false;
    matrix::ShowMessage(kNotPowerOfTwo);
    return true;
}

Variant FourierOf(const clsMatrix& m, int32_t n_fft, bool inverse) {
    if (RefusedLength(n_fft)) return Variant();
    std::vector<double> row;
    size_t count = 0;
    const double* x = VectorCells(m.size1, m.size2, m.Cells(), row, count);
    return FourierOf(x, nullptr, count, n_fft, inverse);
}

Variant FourierOf(const clsComplexMatrix& m, int32_t n_fft, bool inverse) {
    if (RefusedLength(n_fft)) return Variant();
    if (m.RealCells().size() != m.ImageCells().size()) vb::Raise(vb::SubscriptOutOfRange);
    std::vector<double> rowRe, rowIm;
    size_t count = 0;
    const double* xr = VectorCells(m.size1, m.size2, m.RealCells(), rowRe, count);
    const double* xi = VectorCells(m.size1, m.size2, m.ImageCells(), rowIm, count);
    return FourierOf(xr, xi, count, n_fft, inverse);
}

}  // namespace

namespace matrix::signal {

Variant fftm(const clsMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, false);
}

Variant ifftm(const clsMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, true);
}

Variant fftm(const clsComplexMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, false);
}

Variant ifftm(const clsComplexMatrix& m, int32_t n_fft) {
    return FourierOf(m, n_fft, true);
}

}  // namespace matrix::signal
