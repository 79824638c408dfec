// The element-wise functions of the real matrix within the real domain, and AbsM: cell values,
// guards with their substitutes and one message per call, the shape, tag and name of the result,
// and no infinity or NaN in any result.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

using Fn = std::shared_ptr<clsMatrix> (clsMatrix::*)() const;

const std::string kOverflow = "Overflow.";
const std::string kDivide = "Divide by zero.";

struct Named {
    const char* name;
    Fn fn;
};
const Named kAll[] = {
    {"SinM", &clsMatrix::SinM},     {"SinhM", &clsMatrix::SinhM}, {"AsinhM", &clsMatrix::AsinhM},
    {"CosM", &clsMatrix::CosM},     {"CoshM", &clsMatrix::CoshM}, {"TanM", &clsMatrix::TanM},
    {"AtanM", &clsMatrix::AtanM},   {"TanhM", &clsMatrix::TanhM}, {"CotM", &clsMatrix::CotM},
    {"AcotM", &clsMatrix::AcotM},   {"CothM", &clsMatrix::CothM}, {"SecM", &clsMatrix::SecM},
    {"SechM", &clsMatrix::SechM},   {"CscM", &clsMatrix::CscM},   {"CschM", &clsMatrix::CschM},
    {"AcschM", &clsMatrix::AcschM}, {"ExpM", &clsMatrix::ExpM},   {"AbsM", &clsMatrix::AbsM},
};

double SinhOf(double x) {
    const double e = std::exp(x);
    return (e - 1 / e) / 2;
}

}  // namespace

TEST(RealFunctions, ValuesGuardsAndMessages) {
    const double pi4 = std::atan(1.0);
    ExpectFunctionCases<clsMatrix>({
        {"SinhM over 709",
         &clsMatrix::SinhM,
         Row({709, 709.5, 800}),
         {{SinhOf(709), 1e305, 1e305}},
         {kOverflow}},
        {"CoshM, two cells over 709",
         &clsMatrix::CoshM,
         Mat({{0, 710}, {800, 1}}),
         {{1, 1e305}, {1e305, (1 / std::exp(1.0) + std::exp(1.0)) / 2}},
         {kOverflow}},
        {"CotM of zeros",
         &clsMatrix::CotM,
         Mat({{0}, {0}, {1}}),
         {{1e306}, {1e306}, {1 / std::tan(1.0)}},
         {kDivide}},
        {"CothM of one zero",
         &clsMatrix::CothM,
         Mat({{0, 1000}, {-1000, 0}}),
         {{1e306, 1}, {-1, 1e306}},
         {kDivide}},
        {"CschM of one zero",
         &clsMatrix::CschM,
         Mat({{0, 1}, {2, 3}}),
         {{1e306, 2 / (std::exp(1.0) - 1 / std::exp(1.0))},
          {2 / (std::exp(2.0) - 1 / std::exp(2.0)), 2 / (std::exp(3.0) - 1 / std::exp(3.0))}},
         {kDivide}},
        {"AcschM of one zero",
         &clsMatrix::AcschM,
         Row({0, 1}),
         {{1e306, std::log(std::sqrt(2.0) + 1)}},
         {kDivide}},
        {"AcotM",
         &clsMatrix::AcotM,
         Row({-1, 0, 1}),
         {{-1 * 2 * pi4 - std::atan(-1.0), 0, 2 * pi4 - pi4}},
         {}},
        {"TanhM reduced", &clsMatrix::TanhM, Row({-1000, 0, 1000}), {{-1, 0, 1}}, {}},
        {"CothM of 1000", &clsMatrix::CothM, Row({1000}), {{1}}, {}},
        {"CothM of 0", &clsMatrix::CothM, Row({0}), {{1e306}}, {kDivide}},
        {"SechM saturates silently",
         &clsMatrix::SechM,
         Row({709, 710}),
         {{2 / (1 / std::exp(709.0) + std::exp(709.0)), 0}},
         {}},
        {"CscM of 0", &clsMatrix::CscM, Row({0}), {{1e306}}, {kDivide}},
        {"SecM", &clsMatrix::SecM, Row({0}), {{1}}, {}},
        {"SinM of 0", &clsMatrix::SinM, Row({0}), {{0}}, {}},
        {"AbsM", &clsMatrix::AbsM, Mat({{-3, 2}, {0, -0.5}}), {{3, 2}, {0, 0.5}}, {}},
        {"AbsM 1 x 1", &clsMatrix::AbsM, Row({-4}), {{4}}, {}},
        {"ExpM", &clsMatrix::ExpM, Row({0, 1}), {{1, std::exp(1.0)}}, {}},
        {"AsinhM", &clsMatrix::AsinhM, Row({0, 1}), {{0, std::log(1 + std::sqrt(2.0))}}, {}},
        // Cells the formulas cannot carry: a substitute or the function's own value, never inf.
        {"ExpM beyond range", &clsMatrix::ExpM, Row({710, 800, 0}), {{1e305, 1e305, 1}}, {kOverflow}},
        {"SinhM far below", &clsMatrix::SinhM, Row({-800}), {{-1e305}}, {kOverflow}},
        {"CoshM far below", &clsMatrix::CoshM, Row({-800}), {{1e305}}, {kOverflow}},
        {"CothM of a tiny cell", &clsMatrix::CothM, Row({1e-20}), {{1e306}}, {kDivide}},
    });
}

TEST(RealFunctions, LogarithmicFormulasKeepTheirValueWhereTheyCancel) {
    // x + sqrt(x x + 1) cancels to 0 for large negative cells and x x overflows for huge ones;
    // such cells take the inverse hyperbolic sine itself.
    RecordingMsgBox box;
    auto asinh = Row({-1e8, 1e200})->AsinhM();
    EXPECT_DOUBLE_EQ(asinh->Real(1, 1), std::asinh(-1e8));
    EXPECT_DOUBLE_EQ(asinh->Real(1, 2), std::asinh(1e200));
    auto acsch = Row({-1e-9, 1e200})->AcschM();
    EXPECT_DOUBLE_EQ(acsch->Real(1, 1), std::asinh(-1e9));
    EXPECT_DOUBLE_EQ(acsch->Real(1, 2), 1e-200);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(RealFunctions, EachCallWarnsAgain) {
    auto x = Row({0, 0});
    RecordingMsgBox box;
    x->CotM();
    x->CotM();
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kDivide, kDivide}));
}

TEST(RealFunctions, ShapeTagNameAndCellByCellAgreement) {
    // A matrix of several rows gives the same cells as its cells taken one by one in one-row
    // matrices; results are "r", unnamed, of the receiver's shape; nothing is infinite.
    auto x = Mat({{-2, -0.5, 0.25}, {0.75, 1.5, 3}});
    x->Name = "source";
    for (const auto& f : kAll) {
        SCOPED_TRACE(f.name);
        RecordingMsgBox box;
        auto r = ((*x).*f.fn)();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "r");
        EXPECT_EQ(r->Name, "");
        EXPECT_EQ(r->size1, 2);
        EXPECT_EQ(r->size2, 3);
        EXPECT_EQ(r->GetRealAll().Rank(), 2);
        for (int32_t i = 1; i <= 2; ++i)
            for (int32_t j = 1; j <= 3; ++j) {
                auto one = ((*Row({x->Real(i, j)})).*f.fn)();
                EXPECT_EQ(r->Real(i, j), one->Real(1, 1));
                EXPECT_TRUE(std::isfinite(r->Real(i, j)));
            }
        EXPECT_EQ(Row({1, 2})->AbsM()->GetRealAll().Rank(), 1);
    }
}

TEST(RealFunctions, NoInfinityFromExtremeCells) {
    auto x = Row({-1e308, -800, -710, -1e-300, -0.0, 0, 1e-300, 710, 800, 1e308});
    for (const auto& f : kAll) {
        SCOPED_TRACE(f.name);
        RecordingMsgBox box;
        auto r = ((*x).*f.fn)();
        ASSERT_TRUE(r);
        for (double v : r->Cells()) EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_LE(box.Count(), 2u);  // at most the guard's message and one "Overflow."
    }
}

TEST(RealFunctions, MatrixWithoutCellsGivesNoResult) {
    auto none = std::make_shared<clsMatrix>();
    for (const auto& f : kAll) EXPECT_EQ(((*none).*f.fn)(), nullptr) << f.name;
}
