// The complex scalar's element-wise functions: known values, the guards with their substitutes
// and messages (texts exact, capitals and stops included), the chained messages of the singular
// points, the reduced argument of the quotient functions, and the receiver left unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/scalar/clsComplex.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

using Member = ComplexRef (clsComplex::*)() const;

// One call: the member to run, the argument x + iy, the expected result re + i im and the messages
// in the order they must appear.
struct Case {
    const char* what;
    Member f;
    double x, y;
    double re, im;
    double tolerance;  // 0: exact
    std::vector<std::string> boxes;
};

// Runs one case and also checks what all the functions share: a new unnamed result, plain OK
// messages and an unchanged argument.
void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    auto z = MakeComplex(c.x, c.y);
    z->Name = "z";
    // Has to exist before the call on the next line, or the messages would not be recorded.
    RecordingMsgBox box;
    // A shared pointer has no operator for member pointers, so the object is dereferenced first.
    const ComplexRef r = ((*z).*c.f)();
    ASSERT_TRUE(r);
    EXPECT_NE(r, z);
    // Zero tolerance asks for exact equality, used mainly for the substitutes, which are fixed
    // constants and not computed approximations.
    if (c.tolerance == 0) {
        EXPECT_EQ(r->Real, c.re);
        EXPECT_EQ(r->Image, c.im);
    } else {
        EXPECT_NEAR(r->Real, c.re, c.tolerance);
        EXPECT_NEAR(r->Image, c.im, c.tolerance);
    }
    EXPECT_EQ(r->TypeOfMatrix, "");
    EXPECT_EQ(r->Name, "");
    EXPECT_EQ(box.Prompts(), c.boxes);
    for (const auto& shown : box.Shown()) EXPECT_EQ(shown.Buttons, vb::vbOKOnly);
    EXPECT_EQ(z->Real, c.x);
    EXPECT_EQ(z->Image, c.y);
    EXPECT_EQ(z->Name, "z");
}

// Pi cut after 15 digits. LogM of -1 is compared with it exactly, so putting a fuller value of pi
// here would make that case fail.
const double kPi15 = 3.14159265358979;

TEST(clsComplexFunctions, DirectFunctions) {
    // About 8.2e307, close to the top of the double range. The sine of 709i is i times sinh(709),
    // hence the expression in the first row, which must match to the last bit.
    const double e709 = std::exp(709.0);
    // The guards act before the true limit: exp(709.5), about 1.35e308, still fits, yet SinM of
    // 709.5i gives the substitute. They also watch the negative side, as -710i and -800 show. ExpM
    // of -1000 just underflows to 0 without a message. Its overflow text ends in a stop and the
    // others don't.
    const Case cases[] = {
        {"SinM of 709i", &clsComplex::SinM, 0, 709, 0, (e709 - 1 / e709) / 2, 0, {}},
        {"SinM of 709.5i", &clsComplex::SinM, 0, 709.5, 1e305, 1e305, 0, {"Overflow"}},
        {"SinM of 1", &clsComplex::SinM, 1, 0, std::sin(1.0), 0, 1e-15, {}},
        {"CosM of 0", &clsComplex::CosM, 0, 0, 1, 0, 0, {}},
        {"CosM of -710i", &clsComplex::CosM, 0, -710, 1e305, 1e305, 0, {"Overflow"}},
        {"SinhM of i pi/2", &clsComplex::SinhM, 0, kPi15 / 2, 0, 1, 1e-14, {}},
        {"SinhM of -800", &clsComplex::SinhM, -800, 0, 1e305, 1e305, 0, {"Overflow"}},
        {"CoshM of 1", &clsComplex::CoshM, 1, 0, std::cosh(1.0), 0, 1e-15, {}},
        {"CoshM of 710", &clsComplex::CoshM, 710, 0, 1e305, 1e305, 0, {"Overflow"}},
        {"ExpM of -1000", &clsComplex::ExpM, -1000, 0, 0, 0, 0, {}},
        {"ExpM of 710", &clsComplex::ExpM, 710, 0, 1e305, 1e305, 0, {"Overflow."}},
        {"ExpM of i pi", &clsComplex::ExpM, 0, kPi15, -1, 0, 1e-14, {}},
    };
    for (const auto& c : cases) Check(c);
}

TEST(clsComplexFunctions, QuotientFunctions) {
    // Large arguments are replaced by a tenth: 150i is evaluated at 15i and 1000 at 10. The second
    // case is sharp enough to prove it, since tanh(10) is about 4e-9 below 1 and the tolerance is
    // 1e-15. At 0 the functions with a pole differ in substitute, 1e305 or 1e306, with or without
    // an imaginary part, and in message; CschM shows none.
    const Case cases[] = {
        {"TanM of 0", &clsComplex::TanM, 0, 0, 0, 0, 0, {}},
        {"TanhM of 0", &clsComplex::TanhM, 0, 0, 0, 0, 0, {}},
        {"CotM of 0", &clsComplex::CotM, 0, 0, 1e305, 0, 0, {"Divide by zero."}},
        {"CothM of 0", &clsComplex::CothM, 0, 0, 1e306, 1e306, 0, {"Divide by zero."}},
        {"TanM of 150i (at 15i)", &clsComplex::TanM, 0, 150, 0, 1, 1e-12, {}},
        {"TanhM of 1000 (at 10)", &clsComplex::TanhM, 1000, 0, std::tanh(10.0), 0, 1e-15, {}},
        {"TanM of 1", &clsComplex::TanM, 1, 0, std::tan(1.0), 0, 1e-14, {}},
        {"CotM of 1", &clsComplex::CotM, 1, 0, 1 / std::tan(1.0), 0, 1e-14, {}},
        {"CothM of 1", &clsComplex::CothM, 1, 0, 1 / std::tanh(1.0), 0, 1e-14, {}},
        {"CscM of 0", &clsComplex::CscM, 0, 0, 1e306, 1e306, 0, {"Divide by Zero."}},
        {"CscM of 1", &clsComplex::CscM, 1, 0, 1 / std::sin(1.0), 0, 1e-14, {}},
        {"CschM of 0", &clsComplex::CschM, 0, 0, 1e305, 1e305, 0, {}},
        {"SechM of 0", &clsComplex::SechM, 0, 0, 1, 0, 0, {}},
        {"SecM of 1", &clsComplex::SecM, 1, 0, 1 / std::cos(1.0), 0, 1e-14, {}},
    };
    for (const auto& c : cases) Check(c);
}

TEST(clsComplexFunctions, InverseFunctions) {
    // Real arguments outside the real function's domain show which branch is taken: AsinM of 2 is
    // pi/2 - 1.3169...i, while AcosM of 2 has the positive imaginary part, and 1.3169... is log(2
    // + sqrt(3)). The reciprocal functions are checked through their partners: AsecM of 2 is the
    // arc cosine of 0.5, pi/3.
    const Case cases[] = {
        {"AsinM of 2", &clsComplex::AsinM, 2, 0, 1.570796326794896, -1.3169578969248166, 1e-13, {}},
        {"AsinM of 0.5", &clsComplex::AsinM, 0.5, 0, 0.5235987755982989, 0, 1e-15, {}},
        {"AcosM of 2", &clsComplex::AcosM, 2, 0, 0, 1.3169578969248166, 1e-13, {}},
        {"AcoshM of 0.5", &clsComplex::AcoshM, 0.5, 0, 0, 1.0471975511966, 1e-13, {}},
        {"AtanhM of 2", &clsComplex::AtanhM, 2, 0, 0.5493061443340549, 1.570796326794895, 1e-13, {}},
        {"AtanM of 1", &clsComplex::AtanM, 1, 0, kPi15 / 4, 0, 1e-15, {}},
        {"AsinhM of 1", &clsComplex::AsinhM, 1, 0, std::asinh(1.0), 0, 1e-15, {}},
        {"AcotM of 1", &clsComplex::AcotM, 1, 0, kPi15 / 4, 0, 1e-14, {}},
        {"AsecM of 2", &clsComplex::AsecM, 2, 0, kPi15 / 3, 0, 1e-13, {}},
        {"AcscM of 2", &clsComplex::AcscM, 2, 0, kPi15 / 6, 0, 1e-13, {}},
        {"AsechM of 0.5", &clsComplex::AsechM, 0.5, 0, std::log(2 + std::sqrt(3.0)), 0, 1e-13, {}},
        {"AcschM of 1", &clsComplex::AcschM, 1, 0, std::asinh(1.0), 0, 1e-14, {}},
        {"AcothM of 2", &clsComplex::AcothM, 2, 0, std::log(3.0) / 2, 0, 1e-14, {}},
    };
    for (const auto& c : cases) Check(c);
}

TEST(clsComplexFunctions, SingularPointsAndZeroArguments) {
    // The results come from LogM's own substitutes, halved: -1e305 with "Overflow." gives -5e304,
    // and -1e306 with "Log of zero." gives -5e305. Where a function has its own guard, its message
    // comes first and LogM's second. AtanM treats i and -i differently, whereas AcotM gives the
    // same result for both.
    const Case cases[] = {
        {"AtanM at i", &clsComplex::AtanM, 0, 1, 0, -5e304, 0, {"Singularity in Atan", "Overflow."}},
        {"AcotM at i", &clsComplex::AcotM, 0, 1, 0, -5e304, 0, {"Singularity in Acot.", "Overflow."}},
        {"AcotM at -i (the same singularity)",
         &clsComplex::AcotM,
         0,
         -1,
         0,
         -5e304,
         0,
         {"Singularity in Acot.", "Overflow."}},
        {"AtanhM at 1", &clsComplex::AtanhM, 1, 0, -5e304, 0, 0, {"Singularity in Atanh", "Overflow."}},
        {"AcothM at 1", &clsComplex::AcothM, 1, 0, -5e304, 0, 0, {"Divide by zero.", "Overflow."}},
        {"AtanM at -i", &clsComplex::AtanM, 0, -1, 0, -5e305, 0, {"Log of zero."}},
        {"AtanhM at -1", &clsComplex::AtanhM, -1, 0, -5e305, 0, 0, {"Log of zero."}},
        {"AcothM at -1", &clsComplex::AcothM, -1, 0, -5e305, 0, 0, {"Log of zero."}},
        {"AsecM of 0", &clsComplex::AsecM, 0, 0, 1e306, -1e306, 0, {"Divide by zero."}},
        {"AcscM of 0", &clsComplex::AcscM, 0, 0, 1e306, 1e306, 0, {"Divide by zero."}},
        {"AsechM of 0", &clsComplex::AsechM, 0, 0, 1e305, 1e305, 0, {}},
        {"AcschM of 0", &clsComplex::AcschM, 0, 0, -1e305, 0, 0, {"Overflow."}},
    };
    for (const auto& c : cases) Check(c);
}

TEST(clsComplexFunctions, LogarithmsAndSquareRoot) {
    // LogM refuses 2e153 and 1.5e153 although their squares, 4e306 and 2.25e306, still fit, so its
    // limit lies below the real overflow. Log10M of -100 is 2 + i pi / ln(10), about 2 + 1.3644i.
    // SqrM of 3+4i is 2+i, as (2+i) squared is 4 - 1 + 4i.
    const Case cases[] = {
        {"LogM of -1", &clsComplex::LogM, -1, 0, 0, kPi15, 0, {}},
        {"LogM of i", &clsComplex::LogM, 0, 1, 0, 1.570796326794895, 1e-15, {}},
        {"LogM of 2e153", &clsComplex::LogM, 2e153, 0, -1e305, 0, 0, {"Overflow."}},
        {"LogM of 1e153 i+", &clsComplex::LogM, 0, 1.5e153, -1e305, 0, 0, {"Overflow."}},
        {"LogM of 0", &clsComplex::LogM, 0, 0, -1e306, 0, 0, {"Log of zero."}},
        {"Log2M of 8", &clsComplex::Log2M, 8, 0, 3, 0, 1e-15, {}},
        {"Log2M of 0", &clsComplex::Log2M, 0, 0, -1e306, 0, 0, {"Log of zero."}},
        {"Log10M of -100", &clsComplex::Log10M, -100, 0, 2, 1.36437635384184, 1e-13, {}},
        {"Log10M of 0", &clsComplex::Log10M, 0, 0, -1e306, 0, 0, {"Log of zero."}},
        {"SqrM of 3+4i", &clsComplex::SqrM, 3, 4, 2, 1, 1e-15, {}},
        {"SqrM of -4", &clsComplex::SqrM, -4, 0, 0, 2, 1e-14, {}},
    };
    for (const auto& c : cases) Check(c);
}

TEST(clsComplexFunctions, SqrMOfANegativeNumberKeepsASmallRealResidue) {
    const ComplexRef r = MakeComplex(-4, 0)->SqrM();
    // The real part of the root must be tiny but not 0. A shortcut for negative numbers that
    // returned exactly 2i would fail here.
    EXPECT_NE(r->Real, 0.0);
    EXPECT_LT(std::fabs(r->Real), 1e-14);
}

TEST(clsComplexFunctions, SquaresBeyondTheRangeRaiseTheOverflowError) {
    RecordingMsgBox box;
    // 1e200 squared is 1e400, so these three end in the run-time error and not in a message with a
    // substitute.
    for (Member f : {&clsComplex::AsinM, &clsComplex::AcoshM, &clsComplex::SqrM}) {
        try {
            ((*MakeComplex(1e200, 0)).*f)();
            // Reached just when the call returns normally.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, vb::Overflow);
        }
    }
    // A large negative part passes LogM's signed guard and its square overflows.
    EXPECT_THROW(MakeComplex(-1e200, 0)->LogM(), vb::VbError);
    // Neither the three functions nor the logarithm may show a message before raising the error.
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsComplexFunctions, EveryCallGivesANewObject) {
    auto z = MakeComplex(0.3, -0.2);
    // Both results are alive during the comparison, so equal pointers could only mean a shared or
    // cached object.
    EXPECT_NE(z->LogM(), z->LogM());
}

}  // namespace
