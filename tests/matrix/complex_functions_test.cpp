// The element-wise functions of the complex matrix and the complex-element matrix: values on random
// cells against std::complex (the library's own branch choices written out where they differ from
// the usual principal values), the guards with their substitutes and once-per-call messages
// (texts exact), the singular cells that keep a finite value and every other cell, Power and
// LogBaseM with exponents and bases of every kind, result kinds and shapes, and the receiver left
// as it was. Every test runs for both kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using Cx = std::complex<double>;
// Pi cut to 15 digits is about 3.2e-15 below the true value. Results built on it carry that gap,
// which is why some expected values below are tiny numbers instead of 0.
const double kPi15 = 3.14159265358979;
const Cx I(0, 1);

// A result read back: its kind tag, name, sizes, storage rank and cells row by row.
struct Got {
    // Stays false when the call gave no object, which tells a missing result from an object
    // without cells.
    bool object = false;
    std::string tag, name;
    int32_t rows = 0, cols = 0;
    int rank = 0;
    std::vector<Cx> cells;
};

// A null handle gives the default Got. The two casts sort the result by its actual class, not by
// its tag, so a wrong tag still shows up in a test. An object of some other class leaves object
// true and the tag empty.
Got Read(const ObjRef& o) {
    Got g;
    if (!o) return g;
    g.object = true;
    if (auto c = std::dynamic_pointer_cast<clsComplexMatrix>(o)) {
        g.tag = c->TypeOfMatrix, g.name = c->Name, g.rows = c->size1, g.cols = c->size2;
        g.rank = c->GetRealAll().Rank();
        for (int32_t i = 1; i <= c->size1; ++i)
            for (int32_t j = 1; j <= c->size2; ++j) g.cells.emplace_back(c->Real(i, j), c->Image(i, j));
    } else if (auto m = std::dynamic_pointer_cast<clsMatrixComplex>(o)) {
        g.tag = m->TypeOfMatrix, g.name = m->Name, g.rows = m->size1, g.cols = m->size2;
        g.rank = m->GetRealAll().Rank();
        for (int32_t i = 1; i <= m->size1; ++i)
            for (int32_t j = 1; j <= m->size2; ++j) {
                // Here a cell is an object of its own holding both parts, whereas the complex
                // matrix above is asked for the two parts separately.
                const ComplexRef z = m->Real(i, j);
                g.cells.emplace_back(z->Real, z->Image);
            }
    }
    return g;
}
// A Variant that holds no object, such as Empty, is read as a null handle, so tests can treat
// functions that return a Variant and functions that return a pointer alike.
Got Read(const Variant& v) {
    return Read(v.IsObject() ? v.Object() : ObjRef{});
}
template <class K>
Got Read(const std::shared_ptr<K>& p) {
    return Read(ObjRef(p));
}

// A matrix of the kind K from its cells row by row.
template <class K>
std::shared_ptr<K> Make(const std::vector<std::vector<Cx>>& rows) {
    // The width is taken from the first row and the loops index without a check, so rows must hold
    // at least one row and the others must be at least as long as the first.
    const int32_t m = static_cast<int32_t>(rows.size()), n = static_cast<int32_t>(rows[0].size());
    // A single row is stored as a one-dimensional array and anything taller as a two-dimensional
    // one, both with subscripts from 1. The rank checks in the shape test rest on this
    // distinction.
    Array<double> re = m == 1 ? Array<double>::Vector(1, n) : Array<double>::Matrix(1, m, 1, n);
    Array<double> im = re;
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            const Cx z = rows[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)];
            // The number of subscripts must match the rank chosen above: one for a row, two
            // otherwise.
            if (m == 1) {
                re(j) = z.real(), im(j) = z.imag();
            } else {
                re(i, j) = z.real(), im(i, j) = z.imag();
            }
        }
    // The two branches return different pointer types, so the choice has to be made at compile
    // time; with a plain if, neither kind would compile.
    if constexpr (std::is_same_v<K, clsComplexMatrix>)
        return MakeComplexMatrix(std::move(re), std::move(im));
    else
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(re, im);
}
template <class K>
std::shared_ptr<K> RowOf(std::vector<Cx> cells) {
    return Make<K>({std::move(cells)});
}

// Each function by name, for a table of cases.
template <class K>
struct Fn {
    const char* name;
    std::function<Got(const K&)> call;
};
// Uses the member's name twice, as text for failure messages and as the call itself. It needs a
// type K in scope at the place of use. Overloaded Read accepts whichever of the two return types
// the member has.
#define COMPLEX_FN(member) \
    Fn<K> { #member, [](const K& m) { return Read(m.member()); } }

// The library's formulas for the inverse functions, each with the usual principal square root and
// logarithm: the reference keeps their branches (e.g. AcoshM of a cell left of the imaginary axis
// has a negative real part).
Cx Asin(Cx z) { return -I * std::log(I * z + std::sqrt(1.0 - z * z)); }
Cx Acos(Cx z) { return -I * std::log(z + I * std::sqrt(1.0 - z * z)); }
Cx Asinh(Cx z) { return std::log(z + std::sqrt(1.0 + z * z)); }
// For z = -2 the root is 1.732 and the sum -0.268, so the logarithm is -1.317 + pi i. Writing the
// root as a product of two roots would move the branch and change this sign.
Cx Acosh(Cx z) { return std::log(z + std::sqrt(z * z - 1.0)); }
// For z = 1 the quotient is -i, its logarithm -i pi/2, and i/2 times that is pi/4. The quotient is
// 0 at z = -i and has no value at z = i; these are the two points the guard tests use.
Cx Atan(Cx z) { return I / 2.0 * std::log((I + z) / (I - z)); }
Cx Atanh(Cx z) { return 0.5 * std::log((1.0 + z) / (1.0 - z)); }
// At z = 0 the quotient is -1, with the angle pi, so the result is i/2 * i pi = -pi/2.
Cx Acot(Cx z) { return I / 2.0 * std::log((z - I) / (z + I)); }
Cx Acoth(Cx z) { return 0.5 * std::log((z + 1.0) / (z - 1.0)); }

// Pairs each unary member with its expected value. A new function added here is covered by the
// value test and the shape test at once. The inverse secants and cosecants take the reciprocal
// first, while Acot and Acoth have quotients of their own.
template <class K>
std::vector<std::pair<Fn<K>, std::function<Cx(Cx)>>> References() {
    return {
        {COMPLEX_FN(SinM), [](Cx z) { return std::sin(z); }},
        {COMPLEX_FN(CosM), [](Cx z) { return std::cos(z); }},
        {COMPLEX_FN(TanM), [](Cx z) { return std::tan(z); }},
        {COMPLEX_FN(CotM), [](Cx z) { return 1.0 / std::tan(z); }},
        {COMPLEX_FN(SecM), [](Cx z) { return 1.0 / std::cos(z); }},
        {COMPLEX_FN(CscM), [](Cx z) { return 1.0 / std::sin(z); }},
        {COMPLEX_FN(SinhM), [](Cx z) { return std::sinh(z); }},
        {COMPLEX_FN(CoshM), [](Cx z) { return std::cosh(z); }},
        {COMPLEX_FN(TanhM), [](Cx z) { return std::tanh(z); }},
        {COMPLEX_FN(CothM), [](Cx z) { return 1.0 / std::tanh(z); }},
        {COMPLEX_FN(SechM), [](Cx z) { return 1.0 / std::cosh(z); }},
        {COMPLEX_FN(CschM), [](Cx z) { return 1.0 / std::sinh(z); }},
        {COMPLEX_FN(ExpM), [](Cx z) { return std::exp(z); }},
        {COMPLEX_FN(LogM), [](Cx z) { return std::log(z); }},
        {COMPLEX_FN(Log2M), [](Cx z) { return std::log(z) / std::log(2.0); }},
        {COMPLEX_FN(Log10M), [](Cx z) { return std::log(z) / std::log(10.0); }},
        {COMPLEX_FN(SqrM), [](Cx z) { return std::sqrt(z); }},
        {COMPLEX_FN(AsinM), Asin},
        {COMPLEX_FN(AcosM), Acos},
        {COMPLEX_FN(AsinhM), Asinh},
        {COMPLEX_FN(AcoshM), Acosh},
        {COMPLEX_FN(AtanM), Atan},
        {COMPLEX_FN(AtanhM), Atanh},
        {COMPLEX_FN(AcotM), Acot},
        {COMPLEX_FN(AcothM), Acoth},
        {COMPLEX_FN(AsecM), [](Cx z) { return Acos(1.0 / z); }},
        {COMPLEX_FN(AcscM), [](Cx z) { return Asin(1.0 / z); }},
        {COMPLEX_FN(AsechM), [](Cx z) { return Acosh(1.0 / z); }},
        {COMPLEX_FN(AcschM), [](Cx z) { return Asinh(1.0 / z); }},
    };
}

// Random cells, none on an axis; within the unit disk when inDisk.
std::vector<std::vector<Cx>> RandomRows(int rows, int cols, unsigned seed, bool inDisk) {
    // The fixed seed repeats the same cells from run to run. The distribution may still give other
    // numbers with another standard library, so expected values are computed from these rows and
    // not written down.
    std::mt19937 gen(seed);
    // With both parts within 0.7 the modulus is at most 0.7 * sqrt(2), about 0.99, which keeps the
    // cell inside the unit disk. Raising the bound much above 0.7 would break that.
    std::uniform_real_distribution<double> d(inDisk ? -0.7 : -3.0, inDisk ? 0.7 : 3.0);
    std::vector<std::vector<Cx>> r(static_cast<size_t>(rows));
    for (auto& row : r)
        for (int j = 0; j < cols; ++j) row.emplace_back(d(gen), d(gen));
    return r;
}

void ExpectNear(Cx got, Cx want, double rel, const std::string& what) {
    // The tolerance is relative for a modulus above 1 and absolute below it: with rel = 1e-11 a
    // value of modulus 100 may be off by 1e-9, one of 0.01 by 1e-11. Both parts share it, so a
    // small part next to a large one is not held to its own size.
    const double tol = rel * std::max(1.0, std::abs(want));
    EXPECT_NEAR(got.real(), want.real(), tol) << what;
    EXPECT_NEAR(got.imag(), want.imag(), tol) << what;
}

template <class K>
class ComplexFunctions : public ::testing::Test {};
using Kinds = ::testing::Types<clsComplexMatrix, clsMatrixComplex>;
// Instantiates each TYPED_TEST below once per kind; inside a test, K names the kind under test.
TYPED_TEST_SUITE(ComplexFunctions, Kinds);

template <class K>
std::string KindTag() {
    return std::is_same_v<K, clsComplexMatrix> ? "c" : "mc";
}

}  // namespace

TYPED_TEST(ComplexFunctions, RandomCellsAgreeWithReferences) {
    using K = TypeParam;
    // Records the messages the library would show. The count of 0 at the end proves that none of
    // the random cells ran into a guard.
    RecordingMsgBox box;
    const auto rows = RandomRows(3, 4, 19, false);
    const auto x = Make<K>(rows);
    // The receiver gets a name so that the empty name of each result shows that the name is not
    // carried over.
    x->Name = "x";
    for (const auto& [f, ref] : References<K>()) {
        const Got g = f.call(*x);
        ASSERT_TRUE(g.object) << f.name;
        EXPECT_EQ(g.tag, KindTag<K>()) << f.name;
        EXPECT_EQ(g.name, "") << f.name;
        ASSERT_EQ(g.rows, 3);
        ASSERT_EQ(g.cols, 4);
        // Cells were read row by row and the matrix is 4 wide, so k = 6 belongs to rows[1][2].
        for (size_t k = 0; k < g.cells.size(); ++k)
            ExpectNear(g.cells[k], ref(rows[k / 4][k % 4]), 1e-11, std::string(f.name) + " cell " + std::to_string(k));
    }
    EXPECT_EQ(box.Count(), 0u);
    EXPECT_EQ(Read(x).cells, Read(Make<K>(rows)).cells);  // the receiver unchanged
    EXPECT_EQ(x->Name, "x");
}

TYPED_TEST(ComplexFunctions, InverseFunctionsAreThePrincipalValuesInTheUnitDisk) {
    using K = TypeParam;
    // Inside the unit disk the cuts of these five functions are out of reach, since they start at
    // distance 1 from the origin. There the library's formulas and the standard functions must
    // agree. AcoshM is absent because its branch differs from std::acosh left of the imaginary
    // axis.
    const auto rows = RandomRows(2, 5, 7, true);
    const auto x = Make<K>(rows);
    const std::vector<std::pair<Fn<K>, std::function<Cx(Cx)>>> cases = {
        {COMPLEX_FN(AsinM), [](Cx z) { return std::asin(z); }},
        {COMPLEX_FN(AcosM), [](Cx z) { return std::acos(z); }},
        {COMPLEX_FN(AsinhM), [](Cx z) { return std::asinh(z); }},
        {COMPLEX_FN(AtanM), [](Cx z) { return std::atan(z); }},
        {COMPLEX_FN(AtanhM), [](Cx z) { return std::atanh(z); }},
    };
    for (const auto& [f, ref] : cases) {
        const Got g = f.call(*x);
        for (size_t k = 0; k < g.cells.size(); ++k) ExpectNear(g.cells[k], ref(rows[k / 5][k % 5]), 1e-12, f.name);
    }
}

// The branch choices of the formulas, where they leave the usual principal values.
TYPED_TEST(ComplexFunctions, BranchChoicesAndKnownValues) {
    using K = TypeParam;
    RecordingMsgBox box;
    struct Case {
        Fn<K> f;
        Cx z, want;
        // Absolute, not relative. A tolerance of 0 asks for the exact double, so those expected
        // values must be built with the same arithmetic as the result, as in the SinhM case with
        // its 1 / exp.
        double tol;
    };
    // AsinM of 2 shows the branch: 2i + 1.732i = 3.732i has the logarithm 1.317 + i pi/2, and
    // times -i this is pi/2 - 1.317i. SqrM of -4 has half the short pi as its angle, whose cosine
    // is 1.6e-15, and times 2 that gives 3.2e-15. Large arguments of the tangents are expected at
    // a tenth of their size, so 150 gives tanh(15). ExpM of 709 is still computed; the next test
    // has 709.5 guarded.
    const Case cases[] = {
        {COMPLEX_FN(AsinM), {2, 0}, {1.5707963268, -1.3169578969}, 1e-10},  // negative imaginary part
        {COMPLEX_FN(AcosM), {2, 0}, {0, 1.3169578969}, 1e-10},
        {COMPLEX_FN(AcoshM), {-2, 0}, {-1.3169578969, 3.1415926536}, 1e-10},  // std::acosh: +1.317
        {COMPLEX_FN(AcoshM), {0.5, 0}, {0, 1.0471975512}, 1e-10},
        {COMPLEX_FN(AsinM), {0.5, 0}, {0.5235987756, 0}, 1e-10},
        {COMPLEX_FN(AtanM), {1, 0}, {0.7853981633974475, 0}, 1e-16},  // pi of 15 digits
        {COMPLEX_FN(AtanM), {0, 100}, {-1.5707963268, 0.0100003334}, 1e-10},
        {COMPLEX_FN(AcotM), {0, 0}, {-kPi15 / 2, 0}, 1e-16},  // q = -1 - 0i has the angle +pi
        {COMPLEX_FN(AcothM), {0, 0}, {0, kPi15 / 2}, 1e-16},
        {COMPLEX_FN(AsecM), {1, 0}, {0, 0}, 1e-16},
        {COMPLEX_FN(AsechM), {1, 0}, {0, 0}, 1e-16},
        {COMPLEX_FN(LogM), {-1, 0}, {0, kPi15}, 0},
        {COMPLEX_FN(LogM), {0, 1}, {0, 1.570796326794895}, 0},
        {COMPLEX_FN(Log2M), {8, 0}, {3, 0}, 1e-15},
        {COMPLEX_FN(Log10M), {-100, 0}, {2, 1.36437635384184}, 1e-14},
        {COMPLEX_FN(SqrM), {-4, 0}, {3.2e-15, 2}, 1e-15},  // a tiny positive real part
        {COMPLEX_FN(SqrM), {0, 0}, {0, 0}, 0},
        {COMPLEX_FN(ExpM), {709, 0}, {std::exp(709.0), 0}, 0},
        {COMPLEX_FN(TanM), {0, 100}, {0, std::tanh(10.0)}, 1e-15},  // evaluated at 10i
        {COMPLEX_FN(TanhM), {150, 0}, {std::tanh(15.0), 0}, 1e-15},
        {COMPLEX_FN(TanhM), {-150, 0}, {-std::tanh(15.0), 0}, 1e-15},
        {COMPLEX_FN(CotM), {0, 100}, {0, -1.0000000041223074}, 1e-14},
        {COMPLEX_FN(CothM), {-150, 0}, {-1.0000000000001872, 0}, 1e-15},
        {COMPLEX_FN(SinhM), {709, 0}, {(std::exp(709.0) - 1 / std::exp(709.0)) / 2, 0}, 0},
        {COMPLEX_FN(SecM), {0, 0}, {1, 0}, 0},
        {COMPLEX_FN(SechM), {0, 0}, {1, 0}, 0},
        {COMPLEX_FN(TanM), {0, 0}, {0, 0}, 0},
        {COMPLEX_FN(TanhM), {0, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        const Got g = c.f.call(*RowOf<K>({c.z}));
        ASSERT_EQ(g.cells.size(), 1u) << c.f.name;
        EXPECT_NEAR(g.cells[0].real(), c.want.real(), c.tol) << c.f.name << " of " << c.z;
        EXPECT_NEAR(g.cells[0].imag(), c.want.imag(), c.tol) << c.f.name << " of " << c.z;
    }
    // All cells above are ordinary to the library, including 0 for SecM and TanM, so no message
    // may appear.
    EXPECT_EQ(box.Count(), 0u);
}

// Guards: the substitute in every guarded cell, the other cells computed, and one message per
// call (that of the first guarded cell, rows outer); a second call shows it again.
TYPED_TEST(ComplexFunctions, GuardsSubstitutesAndOneMessagePerCall) {
    using K = TypeParam;
    // Needed for the one text that differs between the kinds, the CothM message further down.
    const bool mc = std::is_same_v<K, clsMatrixComplex>;
    struct Case {
        Fn<K> f;
        std::vector<Cx> cells;
        size_t unused;
        // Compared for exact equality, since a guarded cell gets a constant and not a computed
        // value.
        Cx substitute;  // of every cell but cell 1
        std::vector<std::string> boxes;
    };
    // Cell 1 is an ordinary value placed after a guarded one, which proves that the loop goes on
    // after a guard. The square of 1e-170 underflows to 0, and that cell is expected to behave
    // like a zero cell. AtanM at -i has the quotient 0: the logarithm's substitute -1e306 times
    // i/2 gives -5e305i. Log2M keeps -1e306 as it is, without dividing by ln 2.
    const Case cases[] = {
        {COMPLEX_FN(SinM), {{0.5, 709.5}, {1, 1}, {3, -800}}, 0, {1e305, 1e305}, {"Overflow"}},
        {COMPLEX_FN(CosM), {{0, 710}, {1, 1}, {0, -710}}, 2, {1e305, 1e305}, {"Overflow."}},
        {COMPLEX_FN(SinhM), {{-800, 0.3}, {1, 1}}, 0, {1e305, 1e305}, {"Overflow."}},
        {COMPLEX_FN(CoshM), {{710, 0}, {1, 1}}, 0, {1e305, 1e305}, {"Overflow."}},
        {COMPLEX_FN(ExpM), {{709.5, 1}, {1, 1}, {800, -2}}, 2, {1e305, 1e305}, {"Overflow."}},
        {COMPLEX_FN(CotM), {{0, 0}, {1, 1}, {0, 1e-20}}, 2, {1e306, 0}, {"Divide by zero."}},
        {COMPLEX_FN(CothM), {{1e-20, 0}, {1, 1}}, 0, {1e306, 0}, {"Divide by zero."}},
        {COMPLEX_FN(CscM), {{0, 0}, {1, 1}, {1e-170, 0}}, 2, {1e306, 1e306}, {"Divide by zero."}},
        {COMPLEX_FN(CschM), {{0, 0}, {1, 1}}, 0, {1e306, 1e306}, {"Divide by zero."}},
        {COMPLEX_FN(LogM), {{0, 0}, {1, 1}, {1e-170, 0}}, 2, {-1e306, 0}, {"Log of zero."}},
        {COMPLEX_FN(Log2M), {{0, 0}, {8, 0}, {0, 0}}, 2, {-1e306, 0}, {"Log of zero."}},  // not divided
        {COMPLEX_FN(Log10M), {{0, 0}, {1, 1}}, 0, {-1e306, 0}, {"Log of zero."}},
        {COMPLEX_FN(AtanM), {{0, -1}, {2, 1}}, 0, {0, -5e305}, {"Log of zero."}},  // q = 0
        {COMPLEX_FN(AtanhM), {{-1, 0}, {2, 1}}, 0, {-5e305, 0}, {"Log of zero."}},
        {COMPLEX_FN(AcothM), {{-1, 0}, {2, 1}}, 0, {-5e305, 0}, {"Log of zero."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f.name);
        const auto x = RowOf<K>(c.cells);
        // The second round gets a fresh recorder and must show the same message again, so whatever
        // limits the messages to one has to be reset at the start of a call.
        for (int call = 0; call < 2; ++call) {
            RecordingMsgBox box;
            const Got g = c.f.call(*x);
            EXPECT_EQ(box.Prompts(), c.boxes);
            for (const auto& shown : box.Shown()) EXPECT_EQ(shown.Buttons, vb::vbOKOnly);
            ASSERT_EQ(g.cells.size(), c.cells.size());
            for (size_t k = 0; k < g.cells.size(); ++k) {
                if (k != 1) {
                    EXPECT_EQ(g.cells[k], c.substitute) << k;
                }
            }
            // The unguarded cell (1 + i or 2 + i) is the function's value there.
            const Got one = c.f.call(*RowOf<K>({c.cells[1]}));
            // Exact equality: a guarded neighbour must not change the value of an ordinary cell in
            // the slightest.
            EXPECT_EQ(g.cells[1], one.cells[0]);
        }
    }
    // CothM at 0: the complex matrix's one-row receivers end the message with two stops.
    const Cx zero(0, 0);
    // At the exact origin both parts of the substitute are 1e306, whereas the cell 1e-20 above got
    // 1e306 and 0, so two separate guards are at work. The 2 x 1 receiver ends its message with a
    // single stop for both kinds.
    for (const auto& [x, text] : {std::pair{Make<K>({{zero}}), mc ? "Divide by zero." : "Divide by zero.."},
                                  std::pair{Make<K>({{zero}, {zero}}), "Divide by zero."}}) {
        RecordingMsgBox box;
        const Got g = Read(x->CothM());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{text});
        for (const Cx& z : g.cells) EXPECT_EQ(z, Cx(1e306, 1e306));
    }
    // The first message met in row-by-row order: the origin of row 1 before the divisor of row 2.
    {
        RecordingMsgBox box;
        // Both CothM guards are met in this one call, in different rows, and still a single
        // message is recorded.
        Read(Make<K>({{{1, 1}, {0, 0}}, {{1e-20, 0}, {1, 1}}})->CothM());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Divide by zero."});
    }
}

// The singular cells of the inverse functions keep a finite value and the call keeps every other
// cell: their substitute argument (1e306) reaches a logarithm of a scaled modulus.
TYPED_TEST(ComplexFunctions, SingularCellsKeepEveryOtherCell) {
    using K = TypeParam;
    // Logarithms of the moduli of 1e306 * (1 + i) and of 1e306, about 704.94 and 704.59. Squaring
    // 1e306 would overflow, so a modulus computed without scaling would be infinite and these
    // finite values could not come out.
    const double l1 = std::log(1e306 * std::sqrt(2.0)), l0 = std::log(1e306);
    struct Case {
        Fn<K> f;
        Cx singular;
        Cx value;  // of the singular cell
        std::vector<std::string> boxes;
    };
    // AtanM at i takes the logarithm of 1e306 * (1 + i), which is l1 + i pi/4; times i/2 that is
    // -pi/8 + i l1/2. AsecM at 0 multiplies the same logarithm by -i and gets pi/4 - i l1, and
    // AsechM keeps it unchanged. AtanhM and AcothM at 1 use the real number 1e306, hence l0 / 2.
    // The case with -0.0 shows that the sign of a zero part does not let the point slip past the
    // guard.
    const Case cases[] = {
        {COMPLEX_FN(AtanM), {0, 1}, {-kPi15 / 8, l1 / 2}, {"Singularity in Atan"}},
        {COMPLEX_FN(AtanM), {-0.0, 1}, {-kPi15 / 8, l1 / 2}, {"Singularity in Atan"}},
        {COMPLEX_FN(AcotM), {0, 1}, {-kPi15 / 8, l1 / 2}, {"Singularity in Acot."}},
        {COMPLEX_FN(AcotM), {0, -1}, {-kPi15 / 8, l1 / 2}, {"Singularity in Acot."}},  // no division by 0
        {COMPLEX_FN(AtanhM), {1, 0}, {l0 / 2, 0}, {"Singularity in Atanh"}},
        {COMPLEX_FN(AcothM), {1, 0}, {l0 / 2, 0}, {"Divide by zero."}},
        {COMPLEX_FN(AsecM), {0, 0}, {kPi15 / 4, -l1}, {"Divide by zero."}},
        {COMPLEX_FN(AcscM), {0, 0}, {kPi15 / 4, -l1}, {"Divide by zero."}},
        {COMPLEX_FN(AsechM), {0, 0}, {l1, kPi15 / 4}, {"Divide by zero."}},
        {COMPLEX_FN(AcschM), {0, 0}, {l1, kPi15 / 4}, {"Divide by zero."}},
        {COMPLEX_FN(AsecM), {1e-170, 0}, {kPi15 / 4, -l1}, {"Divide by zero."}},  // m underflows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.f.name) + " at " + std::to_string(c.singular.real()) + "," +
                     std::to_string(c.singular.imag()));
        const Cx other(0.3, -0.4);
        RecordingMsgBox box;
        Got g;
        // The singular cell sits in both the first and the last place of a 2 x 2 matrix, so
        // ordinary cells lie between two guarded ones. The 0 means that no run-time error was
        // raised, and the two singular cells still share one message.
        EXPECT_EQ(VbErrorNumber([&] { g = c.f.call(*Make<K>({{c.singular, other}, {other, c.singular}})); }), 0);
        EXPECT_EQ(box.Prompts(), c.boxes);
        ASSERT_EQ(g.cells.size(), 4u);
        for (size_t k : {size_t{0}, size_t{3}}) {
            EXPECT_NEAR(g.cells[k].real(), c.value.real(), 1e-12);
            EXPECT_NEAR(g.cells[k].imag(), c.value.imag(), 1e-12);
        }
        const Got alone = c.f.call(*RowOf<K>({other}));
        EXPECT_EQ(g.cells[1], alone.cells[0]);
        EXPECT_EQ(g.cells[2], alone.cells[0]);
    }
    // Next to i, not at it: no guard.
    RecordingMsgBox box;
    // This is the largest double below 1. The divisor i - z is then about 1.1e-16 i, small but not
    // zero, so the quotient and its logarithm stay finite.
    const Got g = Read(RowOf<K>({{0, 0.9999999999999999}})->AtanM());
    EXPECT_TRUE(box.Prompts().empty());
    EXPECT_TRUE(std::isfinite(g.cells[0].imag()));
    // Both singular points in one call: the function's own message, then the logarithm's.
    RecordingMsgBox both;
    // The cell -i stands first, yet its logarithm message is expected second. The quotients of the
    // whole row are therefore formed, with their guard, before any logarithm is taken; merging the
    // two passes would swap the messages.
    Read(RowOf<K>({{0, -1}, {0, 1}})->AtanM());
    EXPECT_EQ(both.Prompts(), (std::vector<std::string>{"Singularity in Atan", "Log of zero."}));
    RecordingMsgBox ones;
    // The same order for AcothM: 1 makes the divisor zero, which is reported first, and -1 makes
    // the numerator zero, which the logarithm reports afterwards.
    Read(RowOf<K>({{-1, 0}, {1, 0}})->AcothM());
    EXPECT_EQ(ones.Prompts(), (std::vector<std::string>{"Divide by zero.", "Log of zero."}));
}

TYPED_TEST(ComplexFunctions, PowerWithExponentsOfEveryKind) {
    using K = TypeParam;
    // Two rows and three columns with different cells, so a mix-up of rows and columns in the
    // pairing with the exponents would show.
    const auto x = Make<K>({{{1, 1}, {2, 0}, {0, 1}}, {{-1, 0}, {0.5, -2}, {3, 3}}});  // 2 x 3
    const auto rows = Read(x).cells;
    // The reference goes through the principal logarithm and therefore cannot take a zero cell;
    // those are tested separately at the end.
    auto pow = [](Cx z, Cx w) { return std::exp(w * std::log(z)); };
    struct Case {
        const char* what;
        Variant exponent;
        std::function<Cx(size_t)> want;  // by cell, row by row
    };
    // An exponent that is a matrix or an array applies cell by cell. For the real matrix the
    // exponent of cell k is k + 1: k = 4 gives 1 + 1 + 3 = 5, the middle of the second row. A
    // number, a numeric text or a complex scalar applies to all cells.
    const Case cases[] = {
        {"the number 2", Variant(2.0), [&](size_t k) { return rows[k] * rows[k]; }},
        {"a text that reads 0.5", Variant("0.5"), [&](size_t k) { return std::sqrt(rows[k]); }},
        {"a complex scalar", Variant(MakeComplex(0.5, -1)), [&](size_t k) { return pow(rows[k], {0.5, -1}); }},
        {"a real matrix of the same size",
         Variant(Mat({{1, 2, 3}, {4, 5, 6}})),
         [&](size_t k) { return pow(rows[k], double(1 + (k % 3) + 3 * (k / 3))); }},
        {"an integer matrix", Variant(LongMat({{2, 2, 2}, {3, 3, 3}})),
         [&](size_t k) { return pow(rows[k], k < 3 ? 2.0 : 3.0); }},
        {"a complex matrix", Variant(Cplx({{1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}})),
         [&](size_t k) { return pow(rows[k], {1, 1}); }},
        {"a complex-element matrix", Variant(Make<clsMatrixComplex>({{{0, 1}, {0, 1}, {0, 1}}, {{0, 1}, {0, 1}, {0, 1}}})),
         [&](size_t k) { return pow(rows[k], {0, 1}); }},
        {"an array of numbers", Variant(Array<double>::Rows({{2, 2, 2}, {0.5, 0.5, 0.5}})),
         [&](size_t k) { return pow(rows[k], k < 3 ? 2.0 : 0.5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        const Got g = Read(x->Power(c.exponent));
        ASSERT_TRUE(g.object);
        // The result keeps the receiver's kind, even where the exponent is a matrix of the other
        // kind.
        EXPECT_EQ(g.tag, KindTag<K>());
        EXPECT_TRUE(box.Prompts().empty());
        for (size_t k = 0; k < 6; ++k) ExpectNear(g.cells[k], c.want(k), 1e-13, std::to_string(k));
    }
    // (1 + i)^2 and i^2 with the library's pi.
    const Got sq = Read(RowOf<K>({{1, 1}, {0, 1}})->Power(Variant(2.0)));
    EXPECT_NEAR(sq.cells[0].real(), 0, 1e-15);
    EXPECT_NEAR(sq.cells[0].imag(), 2, 1e-15);
    // The angle of i is half the short pi; doubled, it is 3.2e-15 short of pi, and its sine is
    // that same 3.2e-15.
    EXPECT_NEAR(sq.cells[1].imag(), 3.2e-15, 1e-15);
    // A zero cell: 0 to a positive real exponent is 0, to 0 is 1.
    RecordingMsgBox zero;
    EXPECT_EQ(Read(RowOf<K>({{0, 0}})->Power(Variant(2.0))).cells[0], Cx(0, 0));
    EXPECT_EQ(Read(RowOf<K>({{0, 0}})->Power(Variant(0.0))).cells[0], Cx(1, 0));
    // With a complex exponent it is the positive real part, here 1.5, that makes the result 0.
    EXPECT_EQ(Read(RowOf<K>({{0, 0}})->Power(Variant(MakeComplex(1.5, 2)))).cells[0], Cx(0, 0));
    // Zero cells must be settled before the logarithm is reached, otherwise its message for a zero
    // would appear here.
    EXPECT_TRUE(zero.Prompts().empty());
    // Any other exponent of zero has no value: the logarithm's run-time error, as every kind.
    EXPECT_EQ(VbErrorNumber([] { RowOf<K>({{0, 0}})->Power(Variant(-1.0)); }), vb::InvalidProcedureCall);
}

TYPED_TEST(ComplexFunctions, PowerRefusals) {
    using K = TypeParam;
    // The receiver is 2 x 2, so a 1 x 1 matrix does not fit. It is refused although it holds the
    // same 2 that works as a plain number: a matrix of one cell is not treated as a scalar.
    const auto x = Make<K>({{{1, 1}, {2, 0}}, {{0, 1}, {3, 0}}});
    const struct {
        const char* what;
        Variant exponent;
        // An empty list means that the text is not checked for that case; at most one message is
        // still required.
        std::vector<std::string> boxes;
    } cases[] = {
        {"a text that is no number", Variant("two"), {"Incorrect type of object."}},
        {"a 1 x 1 complex matrix", Variant(Cplx({{2}}, {{0}})), {"Matrix dimensions must agree."}},
        {"a 1 x 1 real matrix", Variant(Mat({{2}})), {"Matrix dimensions must agree."}},
        {"a 2 x 1 real matrix", Variant(Mat({{2}, {3}})), {"Matrix dimensions must agree."}},
        {"a real matrix never filled (tag \"\")", Variant(std::make_shared<clsMatrix>()), {}},
        {"an array of texts", Variant(Array<std::string>::Vector(1, {"a", "b"})), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        const Variant r = x->Power(c.exponent);
        EXPECT_TRUE(r.IsNothing()) << "a refused exponent gives no object";
        if (!c.boxes.empty()) {
            EXPECT_EQ(box.Prompts(), c.boxes);
        }
        EXPECT_LE(box.Count(), 1u);
    }
}

TYPED_TEST(ComplexFunctions, LogBaseM) {
    using K = TypeParam;
    // The cell 8 has a round logarithm in base 2, -1 tests the angle pi, and 1 + 2i is an ordinary
    // complex value.
    const auto x = RowOf<K>({{8, 0}, {-1, 0}, {1, 2}});
    RecordingMsgBox box;
    const Got two = Read(x->LogBaseM(Variant(2.0)));
    EXPECT_EQ(two.tag, "c");  // a complex matrix for either kind
    const Got log2 = Read(x->Log2M());
    for (size_t k = 0; k < 3; ++k) ExpectNear(two.cells[k], log2.cells[k], 1e-15, "base 2");
    EXPECT_NEAR(two.cells[0].real(), 3, 1e-15);
    const Got byI = Read(x->LogBaseM(Variant(MakeComplex(0, 1))));
    // The logarithm of -1 is i pi and that of i is i pi/2, so their quotient is 2. The short pi
    // stands above and below and cancels, which is why the tolerance can be this tight.
    EXPECT_NEAR(byI.cells[1].real(), 2, 1e-15);
    EXPECT_NEAR(byI.cells[1].imag(), 0, 1e-15);
    ExpectNear(byI.cells[2], std::log(Cx(1, 2)) / std::log(I), 1e-14, "base i");
    const Got text = Read(x->LogBaseM(Variant("10")));
    ExpectNear(text.cells[0], std::log10(8.0), 1e-15, "base text 10");
    EXPECT_TRUE(box.Prompts().empty());

    // The base has to be a scalar: matrices and arrays are refused even with a single cell, as is
    // text that does not read as a number. The message expected below begins with a space, which
    // is part of the exact text.
    const Variant refusedBases[] = {Variant(Mat({{2}})), Variant(Cplx({{2}}, {{0}})),
                                    Variant(Array<double>::Vector(1, {2.0})), Variant("ten")};
    for (const Variant& base : refusedBases) {
        RecordingMsgBox refused;
        EXPECT_TRUE(x->LogBaseM(base).IsNothing()) << "a refused base gives no object";
        EXPECT_EQ(refused.Prompts(), std::vector<std::string>{" Incorrect type of object."});
    }
    // A zero cell: the logarithm's substitute, once; no store holds an infinity.
    RecordingMsgBox zero;
    const Got z = Read(RowOf<K>({{0, 0}, {0, 0}})->LogBaseM(Variant(2.0)));
    EXPECT_EQ(zero.Prompts(), std::vector<std::string>{"Log of zero."});
    // The substitute passes through undivided; dividing by ln 2 would give about -1.44e306.
    EXPECT_EQ(z.cells[1], Cx(-1e306, 0));
}

TYPED_TEST(ComplexFunctions, ResultShapesNamesAndTheReceiver) {
    using K = TypeParam;
    RecordingMsgBox box;
    const auto one = RowOf<K>({{0.3, 0.2}});
    // One cell wide but three rows high, so the results must keep rank 2, while the 1 x 1 receiver
    // gives rank 1. The cells keep clear of the guarded points of the functions.
    const auto column = Make<K>({{{0.3, 0.2}}, {{0.1, -0.5}}, {{2, 1}}});
    column->Name = "col";
    for (const auto& [f, ref] : References<K>()) {
        const Got a = f.call(*one);
        EXPECT_EQ(a.rows, 1) << f.name;
        EXPECT_EQ(a.rank, 1) << f.name;
        const Got b = f.call(*column);
        EXPECT_EQ(b.rows, 3) << f.name;
        EXPECT_EQ(b.cols, 1) << f.name;
        EXPECT_EQ(b.rank, 2) << f.name;
        EXPECT_EQ(b.name, "") << f.name;
    }
    EXPECT_EQ(column->Name, "col");
    EXPECT_EQ(Read(column).cells, (std::vector<Cx>{{0.3, 0.2}, {0.1, -0.5}, {2, 1}}));
    if constexpr (std::is_same_v<K, clsMatrixComplex>) {
        // New cell objects: writing into a result cell leaves the receiver as it was.
        const auto r = column->SinM();
        // The cells of this kind are shared objects, so a result could alias its receiver without
        // any value being wrong. The loop therefore compares handles, all against all.
        for (const ComplexRef& cell : r->Cells())
            for (const ComplexRef& own : column->Cells()) EXPECT_NE(cell, own);
        r->Set_elements_matrix(1, 1, *MakeComplex(9, 9));
        EXPECT_EQ(Read(column).cells[0], Cx(0.3, 0.2));
    }
    // A receiver without cells gives no object.
    EXPECT_FALSE(std::make_shared<K>()->SinM());
    // LogM returns a Variant and gives Empty here, while SinM returns a pointer and gives null.
    // This differs from a refused exponent or base, where the Variant is Nothing.
    EXPECT_TRUE(std::make_shared<K>()->LogM().IsEmpty());
}

// Each member takes and gives the types of the real matrix's member of the same name.
#define SAME_TYPES(member)                                                                                  \
    static_assert(std::is_same_v<decltype(std::declval<clsMatrix>().member()), Variant>                      \
                      ? std::is_same_v<decltype(std::declval<K>().member()), Variant>                       \
                      : std::is_same_v<decltype(std::declval<K>().member()), std::shared_ptr<K>>)
// Holds nothing but compile-time checks. Where the real matrix's member returns a Variant, K's
// must too; otherwise K's member must return a pointer to K itself, not to clsMatrix. A member
// missing from K stops the build as well.
template <class K>
constexpr bool SignaturesAgree() {
    SAME_TYPES(SinM); SAME_TYPES(SinhM); SAME_TYPES(CosM); SAME_TYPES(CoshM); SAME_TYPES(TanM);
    SAME_TYPES(TanhM); SAME_TYPES(CotM); SAME_TYPES(CothM); SAME_TYPES(SecM); SAME_TYPES(SechM);
    SAME_TYPES(CscM); SAME_TYPES(CschM); SAME_TYPES(ExpM); SAME_TYPES(AsinM); SAME_TYPES(AcosM);
    SAME_TYPES(AtanM); SAME_TYPES(AcotM); SAME_TYPES(AsecM); SAME_TYPES(AcscM); SAME_TYPES(AsinhM);
    SAME_TYPES(AcoshM); SAME_TYPES(AtanhM); SAME_TYPES(AcothM); SAME_TYPES(AsechM); SAME_TYPES(AcschM);
    SAME_TYPES(LogM); SAME_TYPES(Log2M); SAME_TYPES(Log10M); SAME_TYPES(SqrM);
    // Power and LogBaseM take an argument and so cannot go through the macro; their return types
    // are compared with the real matrix's directly.
    static_assert(std::is_same_v<decltype(std::declval<K>().Power(std::declval<const Variant&>())),
                                 decltype(std::declval<clsMatrix>().Power(std::declval<const Variant&>()))>);
    static_assert(std::is_same_v<decltype(std::declval<K>().LogBaseM(std::declval<const Variant&>())),
                                 decltype(std::declval<clsMatrix>().LogBaseM(std::declval<const Variant&>()))>);
    return true;
}
// Calling the template here is what instantiates it for both kinds; without this line its checks
// would not be made. A mismatch fails the build, not a test run.
static_assert(SignaturesAgree<clsComplexMatrix>() && SignaturesAgree<clsMatrixComplex>());
