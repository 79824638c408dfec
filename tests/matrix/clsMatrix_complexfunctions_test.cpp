// The real matrix's element-wise functions that leave the real domain: real results inside the
// domain (boundaries included), the whole result turning complex at one cell outside it with the
// complex scalar's value there, guarded cells with their substitute and one message per call, and
// the complex scalar's own messages at every fallback cell.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

const double kPi = 4 * std::atan(1.0);
const std::string kDivide = "Divide by zero.";
const std::string kLogZero = "Log of zero.";

using Member = Variant (clsMatrix::*)() const;
using ScalarMember = ComplexRef (clsComplex::*)() const;

// The complex scalar's value of a function at x + 0i (shown messages are recorded by the caller).
std::pair<double, double> Scalar(ScalarMember f, double x, double divisor = 1) {
    // The temporary complex scalar lives until the end of this statement, which is long enough for
    // the member call through its raw pointer.
    const ComplexRef z = (MakeComplex(x, 0).get()->*f)();
    // The divisor changes the base of a logarithm and applies to both parts: ln(-8) / ln 2 is 3 +
    // (pi / ln 2)i.
    return {z->Real / divisor, z->Image / divisor};
}

// The sizes are asserted before any cell is indexed, and a failed assertion leaves only this
// helper, not the calling test. For a substitute such as 1e306 the tolerance is far below the
// spacing of doubles, so those cells must match exactly.
void ExpectNear(const Rows& actual, const Rows& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size());
        for (size_t j = 0; j < actual[i].size(); ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-12) << i << "," << j;
    }
}

// A row of the table for calls that must stay real. The prompts are compared as a whole list, so
// their number and order count as well as their text.
struct RealCase {
    const char* what;
    Member f;
    std::shared_ptr<clsMatrix> x;
    Rows expected;
    std::vector<std::string> boxes;
};

TEST(clsMatrixComplexFunctions, InsideTheDomainTheResultIsReal) {
    // This is both atanh(0.5) = ln(1.5 / 0.5) / 2 and acoth(2) = ln(3 / 1) / 2.
    const double l3 = std::log(3.0) / 2;
    // The boundary cells are the ones to watch. AtanhM of 1 and of -1 both give 1e306 without a
    // sign, and the two guarded cells together show one message. ln(2 + sqrt 3) serves twice, as
    // acosh(2) and as asech(0.5).
    const RealCase cases[] = {
        {"AsinM", &clsMatrix::AsinM, Row({0.5, 1, -1}), {{kPi / 6, kPi / 2, -kPi / 2}}, {}},
        {"AcosM", &clsMatrix::AcosM, Row({1, -1, 0.5}), {{0, kPi, kPi / 3}}, {}},
        {"AsecM", &clsMatrix::AsecM, Row({1, -1, 2}), {{0, kPi, kPi / 3}}, {}},
        {"AsecM column", &clsMatrix::AsecM, Mat({{1}, {-1}, {2}}), {{0}, {kPi}, {kPi / 3}}, {}},
        {"AcscM", &clsMatrix::AcscM, Row({2, 1, -1}), {{kPi / 6, kPi / 2, -kPi / 2}}, {}},
        {"AcoshM", &clsMatrix::AcoshM, Row({1, 2}), {{0, std::log(2 + std::sqrt(3.0))}}, {}},
        {"AtanhM", &clsMatrix::AtanhM, Row({1, -1, 0.5}), {{1e306, 1e306, l3}}, {kDivide}},
        {"AcothM", &clsMatrix::AcothM, Row({2, 1}), {{l3, 1e306}}, {kDivide}},
        {"AsechM",
         &clsMatrix::AsechM,
         Row({1, 0.5, 0}),
         {{0, std::log(2 + std::sqrt(3.0)), 1e306}},
         {kDivide}},
        {"LogM", &clsMatrix::LogM, Row({1, 0, 0}), {{0, 1e306, 1e306}}, {kLogZero}},
        {"LogM 2 x 2",
         &clsMatrix::LogM,
         Mat({{1, 4}, {0, 9}}),
         {{0, std::log(4.0)}, {1e306, std::log(9.0)}},
         {kLogZero}},
        {"Log2M", &clsMatrix::Log2M, Row({8, 0}), {{3, 1e306}}, {kLogZero}},
        {"Log10M", &clsMatrix::Log10M, Row({100}), {{2}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cells are copied before the call so that the last check can show the receiver was
        // left as it was.
        const Rows before = RowsOf(*c.x);
        RecordingMsgBox box;
        const Variant result = ((*c.x).*c.f)();
        // As gives null when the Variant holds another kind, so this assertion is what separates a
        // real result from a complex one.
        auto m = As<clsMatrix>(result);
        ASSERT_TRUE(m) << "not a clsMatrix";
        EXPECT_EQ(m->TypeOfMatrix, "r");
        EXPECT_EQ(m->Name, "");
        // A single row comes back as a one-dimensional array and anything taller as a
        // two-dimensional one. The column case covers the second form with only one cell per row.
        EXPECT_EQ(m->GetRealAll().Rank(), c.x->size1 == 1 ? 1 : 2);
        ExpectNear(RowsOf(*m), c.expected);
        EXPECT_EQ(box.Prompts(), c.boxes);
        EXPECT_EQ(RowsOf(*c.x), before);
    }
}

// Here at least one cell lies outside the real domain. The scalar member supplies the expected
// value for such cells, and the divisor is 1 except for Log2M and Log10M, which are checked
// against the natural logarithm.
struct ComplexCase {
    const char* what;
    Member f;
    ScalarMember scalar;
    double divisor;
    std::shared_ptr<clsMatrix> x;
    // Expected cells: a value inside the domain (imaginary part 0) or NaN for "the scalar's value".
    Rows inside;
    std::vector<std::string> boxes;
};

TEST(clsMatrixComplexFunctions, OneCellOutsideTurnsTheWholeResultComplex) {
    // NaN can serve as the marker because no expected cell is NaN itself. It has to be detected
    // with isnan, since NaN compares unequal even to itself.
    const double nan = std::nan("");
    const double l3 = std::log(3.0) / 2;
    // In the 2 x 2 AcoshM case only 0.5 lies below 1, yet all four cells must come back in a
    // complex matrix. Guarded cells keep their 1e306 next to complex ones, as in LogM of {-1, 0,
    // 1}, and still show one message however many there are.
    const ComplexCase cases[] = {
        {"AsinM", &clsMatrix::AsinM, &clsComplex::AsinM, 1, Row({0.5, 2}), {{kPi / 6, nan}}, {}},
        {"AcoshM 2 x 2",
         &clsMatrix::AcoshM,
         &clsComplex::AcoshM,
         1,
         Mat({{1, 2}, {3, 0.5}}),
         {{0, std::log(2 + std::sqrt(3.0))}, {std::log(3 + std::sqrt(8.0)), nan}},
         {}},
        {"AtanhM", &clsMatrix::AtanhM, &clsComplex::AtanhM, 1, Mat({{1}, {2}}), {{1e306}, {nan}}, {kDivide}},
        {"AcothM of 0", &clsMatrix::AcothM, &clsComplex::AcothM, 1, Row({0}), {{nan}}, {}},
        {"AcothM",
         &clsMatrix::AcothM,
         &clsComplex::AcothM,
         1,
         Row({2, 0.5, -1}),
         {{l3, nan, 1e306}},
         {kDivide}},
        {"AsechM of 2", &clsMatrix::AsechM, &clsComplex::AsechM, 1, Row({2}), {{nan}}, {}},
        {"AsechM of -0.5", &clsMatrix::AsechM, &clsComplex::AsechM, 1, Row({-0.5}), {{nan}}, {}},
        {"AcosM", &clsMatrix::AcosM, &clsComplex::AcosM, 1, Row({-3, 1}), {{nan, 0}}, {}},
        {"AcscM", &clsMatrix::AcscM, &clsComplex::AcscM, 1, Row({0.5, -1}), {{nan, -kPi / 2}}, {}},
        // The scalar's "Divide by zero." at every zero cell, not once per call.
        {"AsecM of zeros",
         &clsMatrix::AsecM,
         &clsComplex::AsecM,
         1,
         Row({0, 0}),
         {{nan, nan}},
         {kDivide, kDivide}},
        {"LogM", &clsMatrix::LogM, &clsComplex::LogM, 1, Row({-1, 0, 1}), {{nan, 1e306, 0}}, {kLogZero}},
        {"LogM twice zero",
         &clsMatrix::LogM,
         &clsComplex::LogM,
         1,
         Mat({{0, -2}, {0, 5}}),
         {{1e306, nan}, {1e306, std::log(5.0)}},
         {kLogZero}},
        {"Log2M", &clsMatrix::Log2M, &clsComplex::LogM, std::log(2.0), Row({-8}), {{nan}}, {}},
        {"Log10M",
         &clsMatrix::Log10M,
         &clsComplex::LogM,
         std::log(10.0),
         Row({-100, 0}),
         {{nan, 1e306}},
         {kLogZero}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rows cells = RowsOf(*c.x);
        RecordingMsgBox box;
        const Variant result = ((*c.x).*c.f)();
        // The prompts are copied right after the call, because Scalar below runs while the same
        // recorder is active. For AsecM of zeros it would add its own "Divide by zero." for each
        // cell.
        const auto boxes = box.Prompts();
        EXPECT_EQ(boxes, c.boxes);
        auto m = As<clsComplexMatrix>(result);
        ASSERT_TRUE(m) << "not a clsComplexMatrix";
        EXPECT_EQ(m->TypeOfMatrix, "c");
        EXPECT_EQ(m->Name, "");
        // The loops below take their limits from the result, so its size must equal the operand's
        // before the expected rows are indexed.
        ASSERT_EQ(m->size1, c.x->size1);
        ASSERT_EQ(m->size2, c.x->size2);
        EXPECT_EQ(m->GetRealAll().Rank(), c.x->size1 == 1 ? 1 : 2);
        for (int32_t i = 1; i <= m->size1; ++i)
            for (int32_t j = 1; j <= m->size2; ++j) {
                // Matrix cells count from 1 and the nested vectors from 0.
                const double want = c.inside[size_t(i - 1)][size_t(j - 1)];
                if (std::isnan(want)) {
                    const auto [re, im] = Scalar(c.scalar, cells[size_t(i - 1)][size_t(j - 1)], c.divisor);
                    // DOUBLE_EQ allows a few units in the last place, so the division by ln 2 or
                    // ln 10 may round differently here and in the matrix function.
                    EXPECT_DOUBLE_EQ(m->Real(i, j), re) << i << "," << j;
                    EXPECT_DOUBLE_EQ(m->Image(i, j), im) << i << "," << j;
                } else {
                    EXPECT_NEAR(m->Real(i, j), want, 1e-12) << i << "," << j;
                    // A cell inside the domain must have an imaginary part of exactly 0, not
                    // merely a small one.
                    EXPECT_EQ(m->Image(i, j), 0.0);
                }
            }
        EXPECT_EQ(RowsOf(*c.x), cells);
    }
}

TEST(clsMatrixComplexFunctions, KnownComplexValues) {
    // asin 2 = pi/2 - 1.3169578969248166i, ln(-1) = pi i (with the 15-digit pi).
    auto asin = As<clsComplexMatrix>(Row({2})->AsinM());
    ASSERT_TRUE(asin);
    EXPECT_NEAR(asin->Real(1, 1), 1.570796326794896, 1e-13);
    // The sign matters: sin gives 2 at pi/2 + 1.3169...i as well as at pi/2 - 1.3169...i, because
    // cosh is even, and this check fixes which of the two is returned.
    EXPECT_NEAR(asin->Image(1, 1), -1.3169578969248166, 1e-13);
    auto log = As<clsComplexMatrix>(Row({-1})->LogM());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Real(1, 1), 0.0);
    // The comparison is exact, so a pi carried to full double precision, 3.141592653589793, would
    // fail here.
    EXPECT_EQ(log->Image(1, 1), 3.14159265358979);
}

TEST(clsMatrixComplexFunctions, ASecondCallShowsItsMessageAgain) {
    auto x = Row({0, 0});
    RecordingMsgBox box;
    x->LogM();
    x->LogM();
    // Two zero cells and two calls give two messages: one per call, neither one per cell (four)
    // nor one for the life of the object.
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kLogZero, kLogZero}));
}

TEST(clsMatrixComplexFunctions, OneRowAndSeveralRowsGiveTheSameCells) {
    const Member members[] = {&clsMatrix::AsinM,  &clsMatrix::AcosM, &clsMatrix::AcoshM, &clsMatrix::AtanhM,
                              &clsMatrix::AcothM, &clsMatrix::AsecM, &clsMatrix::AsechM, &clsMatrix::AcscM,
                              &clsMatrix::LogM,   &clsMatrix::Log2M, &clsMatrix::Log10M};
    // The square's cells in column-major order; its result may be complex where a single cell's
    // is real, and the real parts agree all the same.
    const double cells[] = {0.25, 3, 0.75, 1.5};
    // The values lie on both sides of 1 so that the functions meet cells inside and outside their
    // domains. For AsinM the square turns complex because of 3 and 1.5, while 0.25 alone stays
    // real.
    auto square = Mat({{0.25, 0.75}, {3, 1.5}});
    // Messages are recorded but not compared, as only the cell values matter in this test.
    RecordingMsgBox box;
    for (Member f : members) {
        const Variant whole = ((*square).*f)();
        for (int32_t k = 0; k < 4; ++k) {
            // k runs down the columns: 0, 1, 2 and 3 become (1,1), (2,1), (1,2) and (2,2), so k =
            // 1 reads the cell holding 3.
            const int32_t i = k % 2 + 1, j = k / 2 + 1;
            const Variant one = ((*Row({cells[k]})).*f)();
            // The two results may be of different classes, so each is asked for its own kind
            // before the real part is read.
            const double wholeRe = As<clsMatrix>(whole) ? As<clsMatrix>(whole)->Real(i, j)
                                                        : As<clsComplexMatrix>(whole)->Real(i, j);
            const double oneRe =
                As<clsMatrix>(one) ? As<clsMatrix>(one)->Real(1, 1) : As<clsComplexMatrix>(one)->Real(1, 1);
            // Equality is exact. The one-row and several-row paths, and the real and complex ones,
            // must therefore reach the same bits for the real part.
            EXPECT_EQ(wholeRe, oneRe);
        }
    }
}

TEST(clsMatrixComplexFunctions, AMatrixWithoutCellsGivesTheEmptyValue) {
    const clsMatrix none;
    RecordingMsgBox box;
    // The answer is the empty Variant, not a matrix of size 0, so callers must test for it before
    // converting the result.
    EXPECT_TRUE(none.LogM().IsEmpty());
    EXPECT_TRUE(none.AsinM().IsEmpty());
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixComplexFunctions, ValuesBeyondTheRangeGetTheOverflowSubstitute) {
    RecordingMsgBox box;
    // x * x overflows inside the domain, and the complex scalar's squares overflow outside it.
    auto inside = As<clsMatrix>(Row({1e200, 2})->AcoshM());
    ASSERT_TRUE(inside);
    // The square of 1e200 is beyond the largest double, about 1.8e308, so the cell gets 1e305
    // although acosh(1e200) itself is only about 461. This substitute differs from the 1e306 of
    // the guarded cells.
    EXPECT_EQ(inside->Real(1, 1), 1e305);
    auto outside = As<clsComplexMatrix>(Row({-1e200, 0.5})->AcoshM());
    ASSERT_TRUE(outside);
    // Both cells are below 1 here, so the overflow arises in the complex scalar, which gives the
    // same substitute with no imaginary part.
    EXPECT_EQ(outside->Real(1, 1), 1e305);
    EXPECT_EQ(outside->Image(1, 1), 0.0);
    // Each call contributes one message, and the ordinary cells 2 and 0.5 add none.
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{"Overflow.", "Overflow."}));
}

}  // namespace
