// The complex matrix's Fourier transform: known vectors, a direct transform of random vectors of
// several lengths (padded, cut, row and column receivers), the round trip, the all-zero result of
// the real kind, the lengths refused with their message, and the same kernel as the real kind's
// (a complex vector with zero imaginary parts transforms bit for bit as the real vector does).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

using cplx = std::complex<double>;
using Values = std::vector<cplx>;

// Compared whole with the recorded prompt, so a change of wording in the library fails the refusal
// test.
const std::string kNotPowerOfTwo = "The length of the transform must be a power of two.";

// Cells() counts from 0 while the matrix's own indices start at 1, so v[0] becomes cell (1, 1).
std::shared_ptr<clsComplexMatrix> RowOf(const Values& v) {
    Array<double> re = Array<double>::Vector(1, int32_t(v.size())), im = Array<double>::Vector(1, int32_t(v.size()));
    for (size_t k = 0; k < v.size(); ++k) {
        re.Cells()[k] = v[k].real();
        im.Cells()[k] = v[k].imag();
    }
    return MakeComplexMatrix(std::move(re), std::move(im));
}

std::shared_ptr<clsComplexMatrix> ColumnOf(const Values& v) {
    return RowOf(v)->Transpose();
}

// The cells of a 1 x n complex result.
Values ValuesOf(const Variant& result) {
    // A result of another kind casts to null. The empty vector returned then makes the caller's
    // size check fail instead of dereferencing null.
    auto c = std::dynamic_pointer_cast<clsComplexMatrix>(result.Object());
    EXPECT_TRUE(c);
    if (!c) return {};
    EXPECT_EQ(c->size1, 1);
    EXPECT_EQ(c->TypeOfMatrix, "c");
    EXPECT_EQ(c->Name, "");
    EXPECT_EQ(c->GetRealAll().Rank(), 1);
    Values v;
    for (int32_t j = 1; j <= c->size2; ++j) v.emplace_back(c->Real(1, j), c->Image(1, j));
    return v;
}

// The transform by its definition, in long double: x padded with zeros or cut to n points.
Values Direct(Values x, size_t n, bool inverse) {
    // x is a by-value copy, so the resize leaves the caller's vector alone: it appends zeros or
    // drops the tail.
    x.resize(n);
    const long double pi = std::acos(-1.0L), sign = inverse ? 1 : -1;
    Values X(n);
    for (size_t k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (size_t m = 0; m < n; ++m) {
            // The angle repeats every n steps, so reducing k * m first changes nothing
            // mathematically but keeps the argument below one turn, where sine and cosine lose
            // less precision. For n = 1024 and k = m = 1023 the product 1046529 reduces to 1.
            const long double a = sign * 2 * pi * static_cast<long double>((k * m) % n) / n;
            re += x[m].real() * std::cos(a) - x[m].imag() * std::sin(a);
            im += x[m].real() * std::sin(a) + x[m].imag() * std::cos(a);
        }
        if (inverse) {
            re /= n;
            im /= n;
        }
        X[k] = cplx(double(re), double(im));
    }
    return X;
}

void ExpectNear(const Values& got, const Values& want, double tolerance) {
    // ASSERT leaves only this helper, not the calling test; it keeps got[k] and want[k] within
    // bounds. The tolerance is absolute, and 0 demands exact equality.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_LE(std::abs(got[k] - want[k]), tolerance) << "cell " << k + 1;
}

Values Random(size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    Values v(count);
    for (cplx& z : v) z = cplx(u(gen), u(gen));
    return v;
}

const cplx i(0, 1);

TEST(clsComplexMatrixFourier, KnownVectors) {
    // The input length and n are independent. For [1 2 3 0] forward, cell 2 is 1 + 2(-i) + 3(-1) =
    // -2 - 2i. For the inverse of [2i 4i], the sum and the difference are halved: 6i / 2 = 3i and
    // -2i / 2 = -i.
    const struct {
        Values in;
        int32_t n;
        bool inverse;
        Values out;
    } cases[] = {
        {{2.0 + 3.0 * i}, 1, false, {2.0 + 3.0 * i}},
        {{1.0 + 1.0 * i, 3.0 - 2.0 * i}, 2, false, {4.0 - 1.0 * i, -2.0 + 3.0 * i}},
        {{1, 0, 0, 0}, 4, false, {1, 1, 1, 1}},
        {{0, 1, 0, 0}, 4, false, {1, -i, -1, i}},
        {{1, -i, -1, i}, 4, true, {0, 1, 0, 0}},
        {{i, 0}, 2, false, {i, i}},
        {{1, 2, 3}, 4, false, {6, -2.0 - 2.0 * i, 2, -2.0 + 2.0 * i}},  // padded to [1 2 3 0]
        {{1, 2, 3}, 2, false, {3, -1}},                                 // cut to [1 2]
        {{2.0 * i, 4.0 * i}, 2, true, {3.0 * i, -1.0 * i}},
    };
    for (const auto& c : cases) {
        const auto m = RowOf(c.in);
        ExpectNear(ValuesOf(c.inverse ? m->ifftm(c.n) : m->fftm(c.n)), c.out, 1e-15);
    }
}

TEST(clsComplexMatrixFourier, AgreesWithTheDirectTransformForRowsAndColumns) {
    // A count below n exercises padding (3 to 4, 20 to 32), one above it cutting (13 to 8, 1024 to
    // 512).
    const struct {
        size_t count;
        int32_t n;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {8, 8}, {13, 8}, {20, 32}, {256, 256}, {1000, 1024}, {1024, 512}};
    unsigned seed = 1;
    for (const auto& c : cases) {
        const Values x = Random(c.count, seed++);
        for (bool inverse : {false, true}) {
            const Values want = Direct(x, size_t(c.n), inverse);
            // Forward cells are sums of n terms, so the allowed error grows with n; the inverse
            // divides by n and needs no such factor. The max keeps the tolerance above zero at n =
            // 1, where log2 is 0. For n = 1024 this gives about 1e-9 forward and 1e-12 inverse.
            const double tolerance = 1e-13 * std::max(1.0, std::log2(double(c.n))) * (inverse ? 1.0 : double(c.n));
            for (const auto& m : {RowOf(x), ColumnOf(x)}) {
                // A single cell transposes to 1 x 1, so both receivers of the first case are
                // labelled as rows.
                SCOPED_TRACE(::testing::Message() << c.count << " cells, n = " << c.n << (inverse ? ", inverse" : "")
                                                  << (m->size1 == 1 ? ", row" : ", column"));
                ExpectNear(ValuesOf(inverse ? m->ifftm(c.n) : m->fftm(c.n)), want, tolerance);
            }
        }
    }
}

TEST(clsComplexMatrixFourier, TheInverseGivesThePaddedInputBack) {
    const struct {
        size_t count;
        int32_t n;
    } cases[] = {{4, 4}, {5, 16}, {100, 128}, {4096, 4096}};
    for (const auto& c : cases) {
        Values x = Random(c.count, 7);
        const auto spectrum = std::dynamic_pointer_cast<clsComplexMatrix>(RowOf(x)->fftm(c.n).Object());
        ASSERT_TRUE(spectrum);
        // The transform got the short vector and padded it itself; x is lengthened only now, to
        // serve as the expected value.
        x.resize(size_t(c.n));
        // The twiddle factors come from a recurrence, whose rounding grows with the length.
        const double tolerance = 1e-15 * (c.n + 1);
        ExpectNear(ValuesOf(spectrum->ifftm(c.n)), x, tolerance);
        // The inverse reached by name, as the voice analysis calls it.
        ExpectNear(ValuesOf(late::ifftm(spectrum, Variant(c.n))), x, tolerance);
    }
}

TEST(clsComplexMatrixFourier, ARealVectorTransformsBitForBitAsTheRealKindDoes) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int32_t n : {1, 2, 8, 64, 4096}) {
        // Leaves a quarter of the longer lengths to padding: 6 cells for n = 8, 3072 for 4096. For
        // n = 1 and 2 the integer division gives 0, so the vector is full.
        Array<double> re = Array<double>::Vector(1, n - n / 4);
        for (double& x : re.Cells()) x = u(gen);
        const auto real = MakeMatrix(re);
        const auto complex = MakeComplexMatrix(re, Array<double>::Vector(1, re.UBound()));
        for (bool inverse : {false, true}) {
            const auto a = std::dynamic_pointer_cast<clsComplexMatrix>((inverse ? real->ifftm(n) : real->fftm(n)).Object());
            const auto b =
                std::dynamic_pointer_cast<clsComplexMatrix>((inverse ? complex->ifftm(n) : complex->fftm(n)).Object());
            ASSERT_TRUE(a && b);
            // Exact comparison, with no tolerance: both kinds must do the same arithmetic in the
            // same order.
            EXPECT_EQ(a->GetRealAll(), b->GetRealAll()) << n;
            EXPECT_EQ(a->GetImageAll(), b->GetImageAll()) << n;
        }
    }
}

TEST(clsComplexMatrixFourier, AnAllZeroInputGivesARealRowOfZeros) {
    const std::shared_ptr<clsComplexMatrix> receivers[] = {
        RowOf({0, 0, 0}),
        ColumnOf({0, 0}),
        std::make_shared<clsComplexMatrix>(),  // without cells
    };
    for (const auto& m : receivers) {
        // The result's length comes from the requested 4, not from the receivers' 3, 2 or no
        // cells.
        for (const Variant& v : {m->fftm(4), m->ifftm(4)}) {
            auto r = std::dynamic_pointer_cast<clsMatrix>(v.Object());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->TypeOfMatrix, "r");
            EXPECT_EQ(r->GetRealAll(), Array<double>::Vector(1, {0, 0, 0, 0}));
        }
    }
}

TEST(clsComplexMatrixFourier, ALengthThatIsNotAPowerOfTwoIsRefused) {
    const auto m = RowOf({1, i, 2});
    // 0 and INT32_MIN have at most one bit set, so a bare single-bit test could let them through;
    // they need the sign and zero check as well.
    for (int32_t n : {0, -4, 3, 6, 1000, INT32_MIN}) {
        for (bool inverse : {false, true}) {
            // A fresh recorder for each call, so exactly one message per refusal is required.
            RecordingMsgBox box;
            const int32_t n_fft = n;
            EXPECT_TRUE((inverse ? m->ifftm(n_fft) : m->fftm(n_fft)).IsEmpty()) << n;
            EXPECT_EQ(box.Prompts(), std::vector<std::string>{kNotPowerOfTwo});
        }
    }
    // The refused calls left the receiver as it was. Wrapping it in a Variant lets ValuesOf read
    // it like a result.
    ExpectNear(ValuesOf(Variant(m)), {1, i, 2}, 0);
}

TEST(clsComplexMatrixFourier, AMatrixIsReadByItsFirstRow) {
    const auto m = MakeComplexMatrix(Array<double>::Rows({{1, 2}, {5, 6}}), Array<double>::Rows({{1, 0}, {7, 7}}));
    // The first row is [1+i, 2]: the sum is 3+i, the difference -1+i. Reading down the first
    // column would bring in 5+7i instead. These small integers are exact in double, hence
    // tolerance 0.
    ExpectNear(ValuesOf(m->fftm(2)), {3.0 + 1.0 * i, -1.0 + 1.0 * i}, 0);
}

}  // namespace
