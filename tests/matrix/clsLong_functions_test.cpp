// The integer matrix's element-wise functions: cell values, guards with their substitutes and one
// message per call, the cells far below zero that the hyperbolic functions guard as well, the
// odd-symmetric inverse hyperbolic sine, the kind of result of the inverse functions, the shape,
// tag and name of every result, and the receiver left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/ErrorCases.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

using Fn = std::shared_ptr<clsMatrix> (clsLong::*)() const;
using Escalating = Variant (clsLong::*)() const;
using RealFn = std::shared_ptr<clsMatrix> (clsMatrix::*)() const;
using RealEscalating = Variant (clsMatrix::*)() const;

const std::string kOverflow = "Overflow.";
const std::string kDivide = "Divide by zero.";
// The magnitude of this value, 2147483648, does not fit in 32 bits. It therefore exercises every
// place where a cell is negated or its absolute value is taken.
const int32_t kMinLong = std::numeric_limits<int32_t>::min();
const int32_t kMaxLong = std::numeric_limits<int32_t>::max();

// Derived from atan(1), which is a quarter of pi, so no literal with a limited number of digits
// enters the expected values.
const double kHalfPi = 2 * std::atan(1.0);
const double kPi = 4 * std::atan(1.0);

// Pairs a member of the integer matrix with the member of the real matrix that serves as its
// reference. The name only labels failures.
struct Named {
    const char* name;
    Fn fn;
    RealFn real;
};
// Functions whose result is a real matrix for any cell. The comparison with the real kind, the
// shape test and the test without cells all walk this table, so a function added here is covered
// by all three.
const Named kAll[] = {
    {"SinM", &clsLong::SinM, &clsMatrix::SinM},       {"SinhM", &clsLong::SinhM, &clsMatrix::SinhM},
    {"AsinhM", &clsLong::AsinhM, &clsMatrix::AsinhM}, {"CosM", &clsLong::CosM, &clsMatrix::CosM},
    {"CoshM", &clsLong::CoshM, &clsMatrix::CoshM},    {"TanM", &clsLong::TanM, &clsMatrix::TanM},
    {"AtanM", &clsLong::AtanM, &clsMatrix::AtanM},    {"TanhM", &clsLong::TanhM, &clsMatrix::TanhM},
    {"CotM", &clsLong::CotM, &clsMatrix::CotM},       {"AcotM", &clsLong::AcotM, &clsMatrix::AcotM},
    {"CothM", &clsLong::CothM, &clsMatrix::CothM},    {"SecM", &clsLong::SecM, &clsMatrix::SecM},
    {"SechM", &clsLong::SechM, &clsMatrix::SechM},    {"CscM", &clsLong::CscM, &clsMatrix::CscM},
    {"CschM", &clsLong::CschM, &clsMatrix::CschM},    {"AcschM", &clsLong::AcschM, &clsMatrix::AcschM},
    {"ExpM", &clsLong::ExpM, &clsMatrix::ExpM},
};
// Functions whose domain does not include every integer. They return a Variant because the result
// is a real matrix or a complex one depending on the cells.
struct NamedEscalating {
    const char* name;
    Escalating fn;
    RealEscalating real;
};
const NamedEscalating kEscalating[] = {
    {"AsinM", &clsLong::AsinM, &clsMatrix::AsinM},    {"AcosM", &clsLong::AcosM, &clsMatrix::AcosM},
    {"AcoshM", &clsLong::AcoshM, &clsMatrix::AcoshM}, {"AtanhM", &clsLong::AtanhM, &clsMatrix::AtanhM},
    {"AcothM", &clsLong::AcothM, &clsMatrix::AcothM}, {"AsecM", &clsLong::AsecM, &clsMatrix::AsecM},
    {"AsechM", &clsLong::AsechM, &clsMatrix::AsechM}, {"AcscM", &clsLong::AcscM, &clsMatrix::AcscM},
};

// Written with the exponential instead of std::sinh. It is usable up to 709, where exp is still
// finite at about 8.2e307; exp(710) already exceeds the range of a double.
double SinhOf(double x) {
    const double e = std::exp(x);
    return (e - 1 / e) / 2;
}
double CoshOf(double x) {
    const double e = std::exp(x);
    return (1 / e + e) / 2;
}
// The divisor is 0 for x = 0, so the table below gives the substitute 1e306 for that cell and does
// not call this helper.
double CschOf(double x) {
    const double e = std::exp(x);
    return 2 / (e - 1 / e);
}
// Meant for arguments from 0 upwards. At -1e8 the sum x * x + 1 rounds to 1e16, the root is
// exactly 1e8, adding x leaves 0 and the logarithm is lost. Negative cells are therefore expected
// as the negated value at the positive argument.
double AsinhOf(double x) {
    return std::log(std::sqrt(x * x + 1) + x);
}

// The complex scalar's function of x + 0i, as the cells outside a domain take it.
std::shared_ptr<clsComplex> ScalarOf(double x, ComplexRef (clsComplex::*f)() const) {
    // The scalar's function may show a message of its own, so a caller that checks the recorded
    // prompts has to do so before calling this.
    auto z = std::make_shared<clsComplex>();
    z->SetComplex(x, 0);
    return ((*z).*f)();
}

// Expected prompts of a call that warns a single time, however many of its cells were replaced.
std::vector<std::string> Once(const std::string& text) {
    return {text};
}

}  // namespace

TEST(LongFunctions, ValuesGuardsAndMessages) {
    // Each row gives the member, the input, the expected cells and the expected prompts. The
    // inputs sit on both sides of 709, the last whole number whose exponential is finite. Several
    // rows hold two or more guarded cells with one prompt, so warning once per cell would fail.
    // Sech and csch go to 0 beyond the limit without a prompt, since 0 is their limit there, and
    // ExpM of -800 underflows to 0 silently.
    ExpectFunctionCases<clsLong>({
        {"SinhM over 709",
         &clsLong::SinhM,
         LongRow({709, 710, 800}),
         {{SinhOf(709), 1e305, 1e305}},
         Once(kOverflow)},
        {"CoshM over 709",
         &clsLong::CoshM,
         LongRow({709, 710, 800}),
         {{CoshOf(709), 1e305, 1e305}},
         Once(kOverflow)},
        // Guarded below zero as above: the substitute is positive, as in the complex kinds.
        {"SinhM below -709",
         &clsLong::SinhM,
         LongRow({-709, -710, kMinLong}),
         {{SinhOf(-709), 1e305, 1e305}},
         Once(kOverflow)},
        {"CoshM below -709",
         &clsLong::CoshM,
         LongMat({{-710}, {3}}),
         {{1e305}, {CoshOf(3)}},
         Once(kOverflow)},
        {"SechM saturates silently on both sides",
         &clsLong::SechM,
         LongRow({709, 710, -710, kMinLong}),
         {{2 / (1 / std::exp(709.0) + std::exp(709.0)), 0, 0, 0}},
         {}},
        {"CschM of zero and beyond 709",
         &clsLong::CschM,
         LongRow({0, 1, 710, -710, 0}),
         {{1e306, CschOf(1), 0, 0, 1e306}},
         Once(kDivide)},
        {"TanhM reduced", &clsLong::TanhM, LongRow({1000, -1000, 0}), {{1, -1, 0}}, {}},
        {"CotM of zeros",
         &clsLong::CotM,
         LongRow({0, 1, 0}),
         {{1e306, 1 / std::tan(1.0), 1e306}},
         Once(kDivide)},
        {"CscM of zero", &clsLong::CscM, LongMat({{0}, {0}}), {{1e306}, {1e306}}, Once(kDivide)},
        {"CothM of zero",
         &clsLong::CothM,
         LongMat({{0, 1000}, {-1000, 0}}),
         {{1e306, 1}, {-1, 1e306}},
         Once(kDivide)},
        {"AcschM of zero",
         &clsLong::AcschM,
         LongRow({0, 1, -1}),
         {{1e306, std::log(std::sqrt(2.0) + 1), std::log((1 - std::sqrt(2.0)) / -1)}},
         Once(kDivide)},
        {"AcotM",
         &clsLong::AcotM,
         LongRow({0, 1, -1}),
         {{0, kHalfPi - std::atan(1.0), -kHalfPi + std::atan(1.0)}},
         {}},
        {"SinM, CosM, TanM, AtanM, SecM", &clsLong::SinM, LongRow({0, 2}), {{0, std::sin(2.0)}}, {}},
        {"CosM", &clsLong::CosM, LongRow({0, 2}), {{1, std::cos(2.0)}}, {}},
        {"TanM", &clsLong::TanM, LongRow({-3}), {{std::tan(-3.0)}}, {}},
        {"AtanM", &clsLong::AtanM, LongRow({kMaxLong}), {{std::atan(double(kMaxLong))}}, {}},
        {"SecM", &clsLong::SecM, LongRow({0, 5}), {{1, 1 / std::cos(5.0)}}, {}},
        {"ExpM up to 709", &clsLong::ExpM, LongRow({0, 709, -800}), {{1, std::exp(709.0), 0}}, {}},
        // Odd-symmetric: a negative cell is the negated value at its magnitude, without cancellation.
        {"AsinhM",
         &clsLong::AsinhM,
         LongRow({0, 1, -1, -100000000, kMinLong}),
         {{0, AsinhOf(1), -AsinhOf(1), -AsinhOf(1e8), -AsinhOf(2147483648.0)}},
         {}},
    });
}

TEST(LongFunctions, LargeNegativeCellsKeepTheirDigits) {
    // The plain formula loses the value for large negative cells; the odd-symmetric one keeps it.
    for (int32_t x : {-10000, -10000000, -123456789, kMinLong}) {
        SCOPED_TRACE(x);
        // The reference is the library's own asinh, independent of the helper above. The tolerance
        // is relative, a few units in the last place, so it is equally strict for a result near 10
        // and one near 22.
        EXPECT_NEAR(LongRow({x})->AsinhM()->Real(1, 1), std::asinh(double(x)),
                    1e-15 * std::fabs(std::asinh(double(x))));
    }
}

TEST(LongFunctions, ValuesBeyondRangeWithoutAGuardRaiseOverflow) {
    // Keeps the prompts of the guarded functions in the recorder. They are not compared here, only
    // the error numbers are.
    RecordingMsgBox box;
    // The last field is the error number the call must raise, with 0 for none. ExpM has no guard,
    // so it changes from a value at 709 to an error at 710, while the guarded functions must get
    // through both ends of the integer range.
    ExpectErrors({
        {"ExpM of 709", [] { LongRow({709})->ExpM(); }, 0},
        {"ExpM of 710",
         [] {
             // The first cell is harmless, so this shows that a single cell out of range makes the
             // whole call fail instead of leaving a partly filled result.
             LongRow({0, 710})->ExpM();
         },
         vb::Overflow},
        {"ExpM of the largest cell",
         [] {
             LongMat({{1}, {kMaxLong}})->ExpM();
         },
         vb::Overflow},
        {"SinhM of the extremes",
         [] {
             LongRow({kMinLong, kMaxLong})->SinhM();
         },
         0},
        {"CoshM of the extremes",
         [] {
             LongRow({kMinLong, kMaxLong})->CoshM();
         },
         0},
        {"SechM of the extremes",
         [] {
             LongRow({kMinLong, kMaxLong})->SechM();
         },
         0},
        {"CschM of the extremes",
         [] {
             LongRow({kMinLong, kMaxLong})->CschM();
         },
         0},
        {"AsinhM of the extremes",
         [] {
             // The smallest integer has no positive counterpart in 32 bits, so its magnitude has
             // to be formed as a double. The two extremes together check both branches of the
             // odd-symmetric formula.
             LongRow({kMinLong, kMaxLong})->AsinhM();
         },
         0},
    });
}

TEST(LongFunctions, InverseFunctionsInsideTheDomainGiveARealMatrix) {
    // Variant is named as the result type because these members can also return a complex matrix.
    // Few integers lie inside the narrow domains: -1, 0 and 1 for asin and acos, 0 and 1 for
    // asech. The ends 1 and -1 of atanh and acoth are poles that take the substitute 1e306,
    // positive for both signs, and still leave the result real. The value for acoth of 3 comes
    // from ln((3 + 1) / (3 - 1)) / 2, which is ln(2) / 2.
    ExpectFunctionCases<clsLong, Variant>(
        {
            {"AsinM", &clsLong::AsinM, LongRow({-1, 0, 1}), {{-kHalfPi, 0, kHalfPi}}, {}},
            {"AcosM", &clsLong::AcosM, LongMat({{-1}, {0}, {1}}), {{kPi}, {kHalfPi}, {0}}, {}},
            {"AsecM",
             &clsLong::AsecM,
             LongRow({-1, 1, 2}),
             {{kPi, 0, kHalfPi - std::atan(1 / std::sqrt(3.0))}},
             {}},
            {"AcscM",
             &clsLong::AcscM,
             LongRow({-1, 1, 2}),
             {{-kHalfPi, kHalfPi, std::atan(1 / std::sqrt(3.0))}},
             {}},
            {"AcoshM", &clsLong::AcoshM, LongRow({1, 2}), {{0, std::log(2 + std::sqrt(3.0))}}, {}},
            {"AtanhM at both ends", &clsLong::AtanhM, LongRow({1, -1}), {{1e306, 1e306}}, Once(kDivide)},
            {"AtanhM of 0", &clsLong::AtanhM, LongRow({0}), {{0}}, {}},
            {"AcothM",
             &clsLong::AcothM,
             LongRow({1, -1, 3}),
             {{1e306, 1e306, std::log(2.0) / 2}},
             Once(kDivide)},
            {"AsechM", &clsLong::AsechM, LongMat({{0}, {1}}), {{1e306}, {0}}, Once(kDivide)},
        },
        1e-15);
}

TEST(LongFunctions, OneCellOutsideTheDomainTurnsTheResultComplex) {
    // Cells outside take the complex scalar's function; cells inside keep their real value with
    // imaginary part 0 (the substitutes included).
    struct C {
        const char* what;
        Escalating fn;
        // The scalar function that supplies the expected value of each cell outside the domain.
        ComplexRef (clsComplex::*scalar)() const;
        std::shared_ptr<clsLong> x;
        Rows insideRe;  // NaN where the cell lies outside
        std::vector<std::string> boxes;
    } cases[] = {
        {"AsinM", &clsLong::AsinM, &clsComplex::AsinM, LongRow({0, 2}), {{0, NAN}}, {}},
        {"AcosM", &clsLong::AcosM, &clsComplex::AcosM, LongRow({-1, -2}), {{kPi, NAN}}, {}},
        {"AcoshM of 0 and below",
         &clsLong::AcoshM,
         &clsComplex::AcoshM,
         LongMat({{1, 0}, {-5, 2}}),
         {{0, NAN}, {NAN, std::log(2 + std::sqrt(3.0))}},
         {}},
        {"AtanhM", &clsLong::AtanhM, &clsComplex::AtanhM, LongRow({1, 2}), {{1e306, NAN}}, Once(kDivide)},
        {"AcothM of 0",
         &clsLong::AcothM,
         &clsComplex::AcothM,
         LongRow({-1, 0}),
         {{1e306, NAN}},
         Once(kDivide)},
        // The complex scalar's own message for a cell of 0.
        {"AsecM of 0", &clsLong::AsecM, &clsComplex::AsecM, LongRow({-1, 0}), {{kPi, NAN}}, Once(kDivide)},
        {"AcscM of 0", &clsLong::AcscM, &clsComplex::AcscM, LongRow({1, 0}), {{kHalfPi, NAN}}, Once(kDivide)},
        {"AsechM of 2",
         &clsLong::AsechM,
         &clsComplex::AsechM,
         LongMat({{0, 2}, {1, 1}}),
         {{1e306, NAN}, {0, 0}},
         Once(kDivide)},
        {"AsechM of -1", &clsLong::AsechM, &clsComplex::AsechM, LongRow({-1}), {{NAN}}, {}},
        // The smallest cell is outside like any other, without an overflow of its magnitude.
        {"AsinM of -2^31", &clsLong::AsinM, &clsComplex::AsinM, LongRow({kMinLong, 1}), {{NAN, kHalfPi}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        auto r = As<clsComplexMatrix>(((*c.x).*c.fn)());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "c");
        // This has to come before the loop below. ScalarOf runs the scalar's function again, and
        // for a cell of 0 in AsecM or AcscM that shows another message, which would be counted
        // against the matrix call.
        EXPECT_EQ(box.Prompts(), c.boxes);
        for (int32_t i = 1; i <= c.x->size1; ++i)
            for (int32_t j = 1; j <= c.x->size2; ++j) {
                // Real and Image count rows and columns from 1, the nested vectors from 0.
                const double inside = c.insideRe[i - 1][j - 1];
                if (std::isnan(inside)) {
                    const auto z = ScalarOf(c.x->Real(i, j), c.scalar);
                    // Compared exactly, because the matrix is expected to take over the scalar's
                    // result unchanged and not to compute it by a formula of its own.
                    EXPECT_EQ(r->Real(i, j), z->Real) << i << "," << j;
                    EXPECT_EQ(r->Image(i, j), z->Image) << i << "," << j;
                } else {
                    // The tolerance is absolute for values up to 1 and relative above, so the same
                    // line serves an expected 0 and the substitute 1e306, where an absolute 1e-15
                    // would mean exact equality.
                    EXPECT_NEAR(r->Real(i, j), inside, 1e-15 * std::max(1.0, std::fabs(inside)))
                        << i << "," << j;
                    EXPECT_EQ(r->Image(i, j), 0) << i << "," << j;
                }
            }
    }
}

TEST(LongFunctions, ComplexExactlyWhenACellIsOutsideTheDomain) {
    struct C {
        const char* what;
        Escalating fn;
        std::shared_ptr<clsLong> x;
        // Whether the result must be complex. Most functions appear once inside and once outside
        // their domain, so a result that is always complex or always real would fail.
        bool complex;
    } cases[] = {
        {"AcothM without 0", &clsLong::AcothM, LongRow({1, -1, 5}), false},
        {"AcothM with 0", &clsLong::AcothM, LongRow({5, 0}), true},
        {"AsecM without 0", &clsLong::AsecM, LongMat({{1}, {-7}}), false},
        {"AsecM with 0", &clsLong::AsecM, LongMat({{1}, {0}}), true},
        {"AcscM without 0", &clsLong::AcscM, LongRow({kMinLong, kMaxLong}), false},
        {"AcscM with 0", &clsLong::AcscM, LongRow({0}), true},
        {"AcoshM of 1", &clsLong::AcoshM, LongRow({1}), false},
        {"AcoshM of 0", &clsLong::AcoshM, LongRow({0}), true},
        {"AsinM of 1 and -1", &clsLong::AsinM, LongRow({1, -1}), false},
        {"AcosM of 2", &clsLong::AcosM, LongRow({2}), true},
        {"AtanhM of -2", &clsLong::AtanhM, LongRow({-2}), true},
        {"AsechM of 0 and 1", &clsLong::AsechM, LongRow({0, 1}), false},
        {"AsechM of -1", &clsLong::AsechM, LongRow({1, -1}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some rows contain poles, such as 1 for AcothM or 0 for AsechM, and warn. The recorder
        // takes these prompts, which are not compared here.
        RecordingMsgBox box;
        const Variant r = ((*c.x).*c.fn)();
        // Both conversions are checked, so an empty Variant cannot pass as "not complex": exactly
        // one of the two must succeed.
        EXPECT_EQ(As<clsComplexMatrix>(r) != nullptr, c.complex);
        EXPECT_EQ(As<clsMatrix>(r) != nullptr, !c.complex);
    }
}

TEST(LongFunctions, TheRealKindsValuesWithinRange) {
    // Within the range where no guard differs, each member gives the real matrix's cells for the
    // same values, in every shape; results are unnamed, of the receiver's shape and storage.
    const auto x = LongMat({{-3, 0, 1}, {2, -1, 700}});
    // The same values in a real matrix. The largest magnitude is 700, below the limit of 709, so
    // the integer kind's guards for large negative cells do not come into play.
    const auto same = Mat({{-3, 0, 1}, {2, -1, 700}});
    // The receiver gets a name so that a result which copied it would be noticed; the results must
    // have an empty one.
    x->Name = "source";
    for (const auto& f : kAll) {
        SCOPED_TRACE(f.name);
        // Cells of 0 make several functions warn on both matrices. The prompts are recorded but
        // not compared.
        RecordingMsgBox box;
        auto r = ((*x).*f.fn)();
        auto want = ((*same).*f.real)();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "r");
        EXPECT_EQ(r->Name, "");
        EXPECT_EQ(r->GetRealAll().Rank(), 2);
        // Near and not equal, since the two kinds may use different formulas, as for the inverse
        // hyperbolic sine of negative cells.
        ExpectCellsNear(RowsOf(*r), RowsOf(*want));
    }
    for (const auto& f : kEscalating) {
        SCOPED_TRACE(f.name);
        RecordingMsgBox box;
        const Variant r = ((*x).*f.fn)();
        const Variant want = ((*same).*f.real)();
        ASSERT_TRUE(r.IsObject());
        // The tags must agree before the cells are read. The matrix holds a cell outside each of
        // the eight domains: 0 for AcoshM, AcothM, AsecM and AcscM, and 2 for AsinM, AcosM, AtanhM
        // and AsechM.
        EXPECT_EQ(r.Object()->TypeOfMatrix, want.Object()->TypeOfMatrix);
        EXPECT_EQ(r.Object()->Name, "");
        if (auto c = As<clsComplexMatrix>(r)) {
            auto w = As<clsComplexMatrix>(want);
            // Exact equality here, unlike the first loop: for these functions both kinds must
            // arrive at identical doubles.
            EXPECT_EQ(RealRows(*c), RealRows(*w));
            EXPECT_EQ(ImageRows(*c), ImageRows(*w));
        } else {
            EXPECT_EQ(RowsOf(*As<clsMatrix>(r)), RowsOf(*As<clsMatrix>(want)));
        }
    }
    // Name, tag and cells are read after all the calls above, so a function that wrote to its
    // receiver would show up here.
    EXPECT_EQ(x->Name, "source");
    EXPECT_EQ(x->TypeOfMatrix, "L");
    EXPECT_EQ(RowsOf(*x), (LongRows{{-3, 0, 1}, {2, -1, 700}}));
}

TEST(LongFunctions, ShapeOfTheResult) {
    // One row is stored as one row, in both result kinds; a column in two dimensions.
    struct C {
        std::shared_ptr<clsLong> x;
        int rank;
    } cases[] = {{LongRow({0, 1, 2, 3}), 1}, {LongMat({{0}, {1}, {2}, {3}}), 2}};
    // The same four values as a row and as a column, so a difference in rank can come only from
    // the shape.
    for (const auto& c : cases) {
        for (const auto& f : kAll) {
            SCOPED_TRACE(f.name);
            RecordingMsgBox box;
            auto r = ((*c.x).*f.fn)();
            EXPECT_EQ(r->size1, c.x->size1);
            EXPECT_EQ(r->size2, c.x->size2);
            EXPECT_EQ(r->GetRealAll().Rank(), c.rank);
        }
        for (const auto& f : kEscalating) {
            SCOPED_TRACE(f.name);
            RecordingMsgBox box;
            const Variant r = ((*c.x).*f.fn)();
            // Takes whichever kind the function returned. The rank rule is the same for both, so
            // the test does not need to know which functions leave their domain for these cells.
            if (auto m = As<clsMatrix>(r)) {
                EXPECT_EQ(m->size1, c.x->size1);
                EXPECT_EQ(m->GetRealAll().Rank(), c.rank);
            } else {
                auto z = As<clsComplexMatrix>(r);
                ASSERT_TRUE(z);
                EXPECT_EQ(z->size1, c.x->size1);
                EXPECT_EQ(z->size2, c.x->size2);
                EXPECT_EQ(z->GetRealAll().Rank(), c.rank);
            }
        }
    }
}

TEST(LongFunctions, EachCallWarnsAgain) {
    // Both cells are beyond the limit, one on each side. Two calls must give two prompts: not
    // four, as one per cell would, and not one, as a warning shown only the first time would.
    auto x = LongRow({710, -800});
    RecordingMsgBox box;
    x->SinhM();
    x->SinhM();
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kOverflow, kOverflow}));
}

TEST(LongFunctions, MatrixWithoutCellsGivesNoResult) {
    auto none = std::make_shared<clsLong>();
    // The two groups signal a missing result differently: a null pointer here, an empty Variant
    // for the functions on the next line. Callers have to test for the form that belongs to the
    // function.
    for (const auto& f : kAll) EXPECT_EQ(((*none).*f.fn)(), nullptr) << f.name;
    for (const auto& f : kEscalating) EXPECT_TRUE(((*none).*f.fn)().IsEmpty()) << f.name;
}
