// The real matrix's Fourier transform: fftm and ifftm on known vectors, against a direct DFT, bit
// for bit against the textbook form of the algorithm (bit-reversal walk, stage by stage with the
// twiddle recurrence), the all-zero result, padding and cutting, and the lengths refused.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <random>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/CheckedCast.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {

const std::string kNotPowerOfTwo = "The length of the transform must be a power of two.";

std::shared_ptr<clsComplexMatrix> AsComplex(const Variant& v) {
    return matrixtest::ObjectAs<clsComplexMatrix>(v);
}

// The transform written out step by step: the paired bit-reversal walk, then for each stage the
// twiddle-1 butterflies on the real parts and, for j = 2..h, the butterflies with u advanced by
// u = u * w after each j.
void Textbook(std::vector<double> x, int n, bool inverse, std::vector<double>& Re, std::vector<double>& Im) {
    x.resize(n, 0.0);
    Re.assign(n + 1, 0.0);
    Im.assign(n + 1, 0.0);
    auto X = [&](int i) { return x[i - 1]; };
    Re[1] = X(1);
    Re[n] = X(n);
    int j = 1;
    for (int i = 1; i <= n - 2; i += 2) {
        Re[j] = X(i);
        Re[j + n / 2] = X(i + 1);
        int k = n / 4;
        while (k >= 1 && k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    if (n >= 2) Re[n / 2] = X(n - 1);
    const int M = static_cast<int>(std::log(double(n)) / std::log(2.0) + 1e-9);
    for (int s = 1; s <= M; ++s) {
        const int le = 1 << s, h = le / 2;
        const double theta = (inverse ? 1 : -1) * (8 * std::atan(1.0)) / le;
        const double wr = std::cos(theta), wi = std::sin(theta);
        for (int i = 1; i <= n; i += le) {
            const int p = i + h;
            const double a = Re[i];
            Re[i] = a + Re[p];
            Re[p] = a - Re[p];
        }
        double ur = wr, ui = wi;
        for (int jj = 2; jj <= h; ++jj) {
            for (int i = jj; i <= n; i += le) {
                const int p = i + h;
                const double tr = ur * Re[p] - ui * Im[p];
                const double ti = ur * Im[p] + ui * Re[p];
                Re[p] = Re[i] - tr;
                Im[p] = Im[i] - ti;
                Re[i] = Re[i] + tr;
                Im[i] = Im[i] + ti;
            }
            const double nr = ur * wr - ui * wi;
            ui = ur * wi + wr * ui;
            ur = nr;
        }
    }
    if (inverse)
        for (int k = 1; k <= n; ++k) {
            Re[k] = Re[k] / n;
            Im[k] = Im[k] / n;
        }
    Re.erase(Re.begin());
    Im.erase(Im.begin());
}

}  // namespace

TEST(clsMatrixFourier, KnownTransforms) {
    const double r2 = std::sqrt(2.0);
    struct Case {
        std::shared_ptr<clsMatrix> x;
        int32_t n;
        bool inverse;
        std::vector<std::complex<double>> want;
    } cases[] = {
        {Row({1, 0, 0, 0}), 4, false, {1, 1, 1, 1}},
        {Row({1, 2, 3, 4}), 4, false, {{10, 0}, {-2, 2}, {-2, 0}, {-2, -2}}},
        {Row({0, 1, 0, 0}), 4, true, {{0.25, 0}, {0, 0.25}, {-0.25, 0}, {0, -0.25}}},
        {Col({3, 5}), 2, false, {8, -2}},                   // a column reads in row order
        {Row({1, 1, 1, 1, 9, 9}), 4, false, {4, 0, 0, 0}},  // cut to n_fft
        {Row({7}), 1, false, {7}},
        {Row({0, 5}), 1, false, {0}},  // the 5 beyond n_fft still counts
        {Row({1, 2}),
         8,
         false,
         {3, {1 + r2, -r2}, {1, -2}, {1 - r2, -r2}, -1, {1 - r2, r2}, {1, 2}, {1 + r2, r2}}},
    };
    for (const auto& c : cases) {
        Variant v = c.inverse ? c.x->ifftm(c.n) : c.x->fftm(c.n);
        auto z = AsComplex(v);
        ASSERT_TRUE(z);
        EXPECT_EQ(z->TypeOfMatrix, "c");
        EXPECT_EQ(z->Name, "");
        EXPECT_EQ(z->size1, 1);
        ASSERT_EQ(z->size2, c.n);
        for (int32_t k = 1; k <= c.n; ++k) {
            EXPECT_NEAR(z->Real(1, k), c.want[k - 1].real(), 1e-12) << k;
            EXPECT_NEAR(z->Image(1, k), c.want[k - 1].imag(), 1e-12) << k;
        }
    }
}

TEST(clsMatrixFourier, AllZeroInputGivesARealRowOfZeros) {
    for (bool inverse : {false, true}) {
        for (auto x : {Row({0, 0, 0}), Col({0, 0}), std::make_shared<clsMatrix>()}) {
            Variant v = inverse ? x->ifftm(8) : x->fftm(8);
            auto r = std::dynamic_pointer_cast<clsMatrix>(v.Object());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->TypeOfMatrix, "r");
            EXPECT_EQ(r->size1, 1);
            EXPECT_EQ(r->size2, 8);
            EXPECT_EQ(RowsOf(*r), std::vector<double>(8, 0.0));
        }
    }
}

// Against a direct DFT of the padded sequence, and bit for bit against the textbook order.
TEST(clsMatrixFourier, MatchesDirectTransformAndTextbookOrder) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {2, 4, 8, 64, 512, 4096, 16384}) {
        std::vector<double> x(n * 3 / 4 + 1);
        for (auto& v : x) v = u(gen);
        auto m = Row(x);
        for (bool inverse : {false, true}) {
            auto z = AsComplex(inverse ? m->ifftm(n) : m->fftm(n));
            ASSERT_TRUE(z);
            std::vector<double> Re, Im;
            Textbook(x, n, inverse, Re, Im);
            const Array<double> re = z->GetRealAll(), im = z->GetImageAll();
            EXPECT_EQ(re.Cells(), Re) << n;
            EXPECT_EQ(im.Cells(), Im) << n;
            if (n > 512) continue;
            const double pi = std::acos(-1.0);
            for (int k = 0; k < n; ++k) {
                std::complex<long double> s = 0;
                for (int t = 0; t < n && t < int(x.size()); ++t)
                    s += (long double)x[t] *
                         std::polar(1.0L, (long double)((inverse ? 2 : -2) * pi * k * t / n));
                if (inverse) s /= n;
                EXPECT_NEAR(re.Cells()[k], double(s.real()), 1e-12 * n);
                EXPECT_NEAR(im.Cells()[k], double(s.imag()), 1e-12 * n);
            }
        }
    }
}

// For real input the inverse transform is the conjugate of the forward one over n, and the
// forward transform of the inverse's real part brings back the even part of the sequence.
TEST(clsMatrixFourier, InverseIsTheScaledConjugateForRealInput) {
    auto m = Row({0.5, -1, 2, 0.25, 3, -2, 1, 0});
    auto f = AsComplex(m->fftm(8));
    auto g = AsComplex(m->ifftm(8));
    ASSERT_TRUE(f && g);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(g->Real(1, k), f->Real(1, k) / 8, 1e-15);
        EXPECT_NEAR(g->Image(1, k), -f->Image(1, k) / 8, 1e-15);
    }
    // fftm of Re(fftm(x)) = n * (x(m) + x(-m)) / 2.
    auto back = AsComplex(std::make_shared<clsMatrix>()->SetRealAll(f->GetRealAll())->fftm(8));
    const std::vector<double> x = RowsOf(*m);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(back->Real(1, k + 1), 8 * (x[k] + x[(8 - k) % 8]) / 2, 1e-12);
}

TEST(clsMatrixFourier, ReceiverIsUnchanged) {
    auto m = Col({1, 2, 3});
    m->fftm(4);
    m->ifftm(2);
    EXPECT_EQ(m->size1, 3);
    EXPECT_EQ(m->size2, 1);
    EXPECT_EQ(RowsOf(*m), (std::vector<double>{1, 2, 3}));
}

// A length outside the transform's domain is refused in words, once per call, as the complex kind
// refuses it, and gives the empty value; a matrix is read by its first row.
TEST(clsMatrixFourier, LengthsOutsideTheDomainAreRefusedWithAMessage) {
    const auto x = Row({1, 2});
    for (int32_t n : {0, -4, 3, 6, 12, 1000, INT32_MIN}) {
        for (bool inverse : {false, true}) {
            RecordingMsgBox box;
            EXPECT_TRUE((inverse ? x->ifftm(n) : x->fftm(n)).IsEmpty()) << n;
            EXPECT_EQ(box.Prompts(), std::vector<std::string>{kNotPowerOfTwo}) << n << (inverse ? " i" : " ");
        }
    }
    EXPECT_EQ(RowsOf(*x), (std::vector<double>{1, 2}));
    RecordingMsgBox none;
    auto z = AsComplex(Mat({{1, 2}, {3, 4}})->fftm(2));
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->Real(1, 1), 3);
    EXPECT_DOUBLE_EQ(z->Real(1, 2), -1);
    EXPECT_EQ(none.Count(), 0u);
}
