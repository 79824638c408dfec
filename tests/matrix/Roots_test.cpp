// Polynomial roots: the worked examples, the refusals, orientation, and random polynomials checked
// against the eigenvalues of their companion matrices found by a shifted QR iteration.
#include "matrix/functions/Roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/CheckedCast.h"

namespace {

using testing_real::Cplx;
using testing_real::ImageRows;
using testing_real::LongRow;
using testing_real::Mat;
using testing_real::RealRows;
using testing_real::Row;
using C = std::complex<double>;

std::shared_ptr<clsComplexMatrix> AsComplex(const Variant& v) {
    return matrixtest::ObjectAs<clsComplexMatrix>(v);
}

std::vector<C> Column(const clsComplexMatrix& m) {
    EXPECT_EQ(m.size2, 1);
    std::vector<C> out;
    for (int32_t i = 1; i <= m.size1; ++i) out.emplace_back(m.Real(i, 1), m.Image(i, 1));
    return out;
}

// Eigenvalues of an upper Hessenberg matrix by the complex QR iteration with Wilkinson shifts.
std::vector<C> HessenbergEigenvalues(std::vector<std::vector<C>> H) {
    std::vector<C> eig;
    int hi = static_cast<int>(H.size()) - 1;
    int iterations = 0;
    while (hi >= 0) {
        if (hi == 0) {
            eig.push_back(H[0][0]);
            break;
        }
        int l = hi;
        while (l > 0 && std::abs(H[l][l - 1]) > 1e-15 * (std::abs(H[l][l]) + std::abs(H[l - 1][l - 1]))) --l;
        if (l == hi) {
            eig.push_back(H[hi][hi]);
            --hi;
            iterations = 0;
            continue;
        }
        const C a = H[hi - 1][hi - 1], b = H[hi - 1][hi], c = H[hi][hi - 1], d = H[hi][hi];
        const C half = (a + d) / 2.0, disc = std::sqrt(half * half - (a * d - b * c));
        C mu = std::abs(half + disc - d) < std::abs(half - disc - d) ? half + disc : half - disc;
        if (++iterations % 11 == 0) mu = d + std::abs(c);  // an exceptional shift breaks a cycle
        for (int k = l; k <= hi; ++k) H[k][k] -= mu;
        std::vector<std::pair<C, C>> rot;
        for (int k = l; k < hi; ++k) {
            const C x = H[k][k], y = H[k + 1][k];
            const double r = std::hypot(std::abs(x), std::abs(y));
            const C cs = r == 0 ? C(1) : x / r, sn = r == 0 ? C(0) : y / r;
            for (int j = k; j <= hi; ++j) {
                const C u = H[k][j], v = H[k + 1][j];
                H[k][j] = std::conj(cs) * u + std::conj(sn) * v;
                H[k + 1][j] = -sn * u + cs * v;
            }
            rot.emplace_back(cs, sn);
        }
        for (int k = l; k < hi; ++k) {
            const auto [cs, sn] = rot[static_cast<size_t>(k - l)];
            for (int i = l; i <= std::min(k + 1, hi); ++i) {
                const C u = H[i][k], v = H[i][k + 1];
                H[i][k] = u * cs + v * sn;
                H[i][k + 1] = -u * std::conj(sn) + v * std::conj(cs);
            }
        }
        for (int k = l; k <= hi; ++k) H[k][k] += mu;
    }
    return eig;
}

// The roots of c_1 z^(n-1) + ... + c_n as the eigenvalues of the companion matrix.
std::vector<C> CompanionRoots(const std::vector<C>& c) {
    const size_t d = c.size() - 1;
    std::vector<std::vector<C>> H(d, std::vector<C>(d));
    for (size_t j = 0; j < d; ++j) H[0][j] = -c[j + 1] / c[0];
    for (size_t i = 1; i < d; ++i) H[i][i - 1] = 1;
    return HessenbergEigenvalues(H);
}

// Every expected root is matched by a distinct found root within the tolerance.
void ExpectSameSet(std::vector<C> found, const std::vector<C>& expected, double tol) {
    ASSERT_EQ(found.size(), expected.size());
    for (const C& e : expected) {
        auto best = std::min_element(found.begin(), found.end(),
                                     [&](const C& x, const C& y) { return std::abs(x - e) < std::abs(y - e); });
        EXPECT_LE(std::abs(*best - e), tol * std::max(1.0, std::abs(e))) << "root " << e;
        found.erase(best);
    }
}

TEST(Roots, RefusalsShowTheirTextAndGiveOneZero) {
    struct Case {
        Variant input;
        std::string text;
    };
    const std::string vector = "The  parameter must be Vector or Complex Vector";
    const std::string power = "The  Power of Polynom equal Zero";
    for (const Case& k : {Case{Mat({{1, 2}, {3, 4}}), vector}, Case{Row({5}), power}, Case{Row({0, 0}), power},
                          Case{Cplx({{0, 0, 0}}, {{0, 0, 0}}), power}, Case{Variant(3.0), vector},
                          Case{Variant(nullptr), vector}}) {
        RecordingMsgBox box;
        auto m = AsComplex(Roots(k.input));
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{k.text});
        EXPECT_EQ(Column(*m), std::vector<C>{C(0)});
    }
}

std::shared_ptr<clsMatrixComplex> ElementRow(std::initializer_list<double> re, std::initializer_list<double> im) {
    return std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({re}), Array<double>::Rows({im}));
}

// z^2 + 1 held by every kind of vector gives i, then -i: real and integer coefficients through
// the real solver (real parts exactly 0), complex and complex-element ones through the complex one.
// A purely imaginary leading coefficient is no zero: i z + 1 has the root i.
TEST(Roots, EveryKindOfCoefficientVector) {
    struct Case {
        const char* kind;
        Variant p;
        bool realSolver;
    };
    for (const Case& k : {Case{"r row", Row({1, 0, 1}), true}, Case{"r column", Mat({{1}, {0}, {1}}), true},
                          Case{"L", LongRow({1, 0, 1}), true}, Case{"c", Cplx({{1, 0, 1}}, {{0, 0, 0}}), false},
                          Case{"mc", ElementRow({1, 0, 1}, {0, 0, 0}), false}}) {
        SCOPED_TRACE(k.kind);
        RecordingMsgBox box;
        auto m = AsComplex(Roots(k.p));
        ASSERT_EQ(m->size1, 2);
        EXPECT_NEAR(m->Image(1, 1), 1, 1e-12);
        EXPECT_NEAR(m->Image(2, 1), -1, 1e-12);
        for (int32_t i : {1, 2}) {
            if (k.realSolver) {
                EXPECT_EQ(m->Real(i, 1), 0);
            } else {
                EXPECT_NEAR(m->Real(i, 1), 0, 1e-12);
            }
        }
        EXPECT_EQ(box.Count(), 0u);
    }
    for (const Variant& p : {Variant(Cplx({{0, 1}}, {{1, 0}})), Variant(ElementRow({0, 1}, {1, 0}))}) {
        RecordingMsgBox box;
        EXPECT_EQ(Column(*AsComplex(Roots(p))), std::vector<C>{C(0, 1)});
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(Roots, WorkedExamples) {
    RecordingMsgBox box;
    // Roots at zero only: no message.
    EXPECT_EQ(Column(*AsComplex(Roots(Row({3, 0, 0})))), (std::vector<C>{0, 0}));
    // A linear polynomial is solved directly.
    EXPECT_EQ(Column(*AsComplex(Roots(Row({2, 4})))), std::vector<C>{C(-2)});
    // Leading and trailing zeros stripped; roots at zero last.
    auto m = AsComplex(Roots(Row({0, 0, 1, -3, 2, 0, 0})));
    ASSERT_EQ(m->size1, 4);
    EXPECT_NEAR(m->Real(1, 1), 1, 1e-12);
    EXPECT_NEAR(m->Real(2, 1), 2, 1e-12);
    EXPECT_EQ(m->Real(3, 1), 0);
    EXPECT_EQ(m->Real(4, 1), 0);
    EXPECT_EQ(ImageRows(*m), (testing_real::Rows{{0}, {0}, {0}, {0}}));
    // Real coefficients: the conjugate pair, i first, real parts exactly 0.
    m = AsComplex(Roots(Row({1, 0, 1})));
    EXPECT_EQ(RealRows(*m), (testing_real::Rows{{0}, {0}}));
    EXPECT_NEAR(m->Image(1, 1), 1, 1e-14);
    EXPECT_NEAR(m->Image(2, 1), -1, 1e-14);
    EXPECT_EQ(m->Image(1, 1), -m->Image(2, 1));
    // Complex coefficients: i from the start 0.1 + 0.1i, then -i from the linear remainder.
    m = AsComplex(Roots(Cplx({{1, 0, 1}}, {{0, 0, 0}})));
    EXPECT_NEAR(m->Real(1, 1), 0, 1e-14);
    EXPECT_NEAR(m->Image(1, 1), 1, 1e-12);
    EXPECT_NEAR(m->Image(2, 1), -1, 1e-12);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Roots, ColumnAndRowGiveTheSameColumn) {
    const auto row = AsComplex(Roots(Row({1, -6, 11, -6})));
    const auto column = AsComplex(Roots(Mat({{1}, {-6}, {11}, {-6}})));
    EXPECT_EQ(Column(*row), Column(*column));
    ExpectSameSet(Column(*row), {1, 2, 3}, 1e-10);
}

TEST(Roots, RandomPolynomialsMatchCompanionEigenvalues) {
    std::mt19937 rng(20261217);
    std::normal_distribution<double> g;
    for (int degree : {2, 3, 5, 8, 12, 16, 24}) {
        for (int trial = 0; trial < 5; ++trial) {
            std::vector<double> re(static_cast<size_t>(degree) + 1), im(re.size());
            for (size_t k = 0; k < re.size(); ++k) {
                re[k] = g(rng);
                im[k] = g(rng);
            }
            SCOPED_TRACE(testing::Message() << "degree " << degree << " trial " << trial);
            // Real coefficients.
            Array<double> r = Array<double>::Vector(1, degree + 1), i = r;
            r.Cells() = re;
            i.Cells() = im;
            std::vector<C> c(re.begin(), re.end());
            ExpectSameSet(Column(*AsComplex(Roots(MakeMatrix(r)))), CompanionRoots(c), 1e-6);
            // Complex coefficients.
            for (size_t k = 0; k < c.size(); ++k) c[k] = C(re[k], im[k]);
            ExpectSameSet(Column(*AsComplex(Roots(MakeComplexMatrix(r, i)))), CompanionRoots(c), 1e-6);
        }
    }
}

TEST(Roots, MultipleRootsWithinTheirConditioning) {
    RecordingMsgBox box;
    ExpectSameSet(Column(*AsComplex(Roots(Row({1, -2, 1})))), {1, 1}, 1e-6);
    ExpectSameSet(Column(*AsComplex(Roots(Row({1, 0, -3, 2})))), {1, 1, -2}, 1e-6);  // (z - 1)^2 (z + 2)
    EXPECT_EQ(box.Count(), 0u);
}

// Huge coefficients overflow the evaluation on the unit circle too; the roots are still found.
TEST(Roots, HugeCoefficients) {
    for (double scale : {1e200, 1e300}) {
        ExpectSameSet(Column(*AsComplex(Roots(Row({scale, -7 * scale, 12 * scale})))), {3, 4}, 1e-10);
        ExpectSameSet(Column(*AsComplex(Roots(Cplx({{scale, -7 * scale, 12 * scale}}, {{0, 0, 0}})))), {3, 4}, 1e-10);
    }
}

// When no start converges (here a coefficient that is not a number) the bounded scan ends and the
// call returns a column of the right length instead of running for ever.
TEST(Roots, NoConvergingStartStillEnds) {
    RecordingMsgBox box;
    for (double bad : {std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(AsComplex(Roots(Row({1, bad, 1, 2})))->size1, 3);
        EXPECT_EQ(AsComplex(Roots(Cplx({{1, bad, 1, 2}}, {{0, 0, 0, 0}})))->size1, 3);
    }
    EXPECT_EQ(box.Count(), 0u);
}

}  // namespace
