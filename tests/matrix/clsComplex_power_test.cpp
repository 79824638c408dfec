// The complex scalar's power with an exponent of any kind and its logarithm to a number or a
// complex base: values against the principal power, result kinds and shapes, the zero base, the
// refusals and their messages, and the run-time errors that remain.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

ComplexRef Scalar(const Variant& v) {
    return v.IsObject() ? std::dynamic_pointer_cast<clsComplex>(v.Object()) : nullptr;
}

void ExpectNear(const ComplexRef& z, std::complex<double> want, double tol, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->Real, want.real(), tol);
    EXPECT_NEAR(z->Image, want.imag(), tol);
}

}  // namespace

TEST(ComplexScalarPower, OneExponentGivesAComplexScalar) {
    RecordingMsgBox box;
    struct Case {
        const char* what;
        ComplexRef base;
        Variant exponent;
        std::complex<double> want;
    } cases[] = {
        {"z^0 is 1", Z(3, -4), Variant(0.0), {1, 0}},
        {"z^1 is z", Z(3, -4), Variant(1.0), {3, -4}},
        {"principal root of -1", Z(-1, 0), Variant(0.5), {0, 1}},
        {"i^2", Z(0, 1), Variant(2.0), {-1, 0}},
        {"numeric text", Z(2, 0), Variant("3"), {8, 0}},
        {"integer value", Z(2, 0), Variant(int32_t{-1}), {0.5, 0}},
        {"complex exponent i^i", Z(0, 1), Variant(Z(0, 1)), {std::exp(-M_PI / 2), 0}},
        {"complex exponent with zero imaginary part", Z(1, 1), Variant(Z(3, 0)), {-2, 2}},
        {"0^2 is 0", Z(0, 0), Variant(2.0), {0, 0}},
        {"0^0 is 1", Z(0, 0), Variant(0.0), {1, 0}},
        {"0^(2+3i) is 0", Z(0, 0), Variant(Z(2, 3)), {0, 0}},
        {"0^(0+0i) is 1", Z(0, 0), Variant(Z(0, 0)), {1, 0}},
    };
    for (auto& c : cases) ExpectNear(Scalar(c.base->Power(c.exponent)), c.want, 1e-14, c.what);
    EXPECT_EQ(box.Count(), 0u);
    // A complex exponent whose imaginary part is 0 equals the number exponent.
    const auto viaScalar = Scalar(Z(1.5, -2)->Power(Variant(Z(0.7, 0))));
    const auto viaNumber = Scalar(Z(1.5, -2)->Power(Variant(0.7)));
    EXPECT_DOUBLE_EQ(viaScalar->Real, viaNumber->Real);
    EXPECT_DOUBLE_EQ(viaScalar->Image, viaNumber->Image);
}

TEST(ComplexScalarPower, AgreesWithThePrincipalPowerOnRandomValues) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int n = 0; n < 200; ++n) {
        const std::complex<double> z(d(gen), d(gen)), w(d(gen), d(gen));
        const std::complex<double> want = std::exp(w * std::log(z));
        const auto got = Scalar(Z(z.real(), z.imag())->Power(Variant(Z(w.real(), w.imag()))));
        ASSERT_TRUE(got);
        EXPECT_NEAR(got->Real, want.real(), 1e-12 * (1 + std::abs(want)));
        EXPECT_NEAR(got->Image, want.imag(), 1e-12 * (1 + std::abs(want)));
    }
}

TEST(ComplexScalarPower, AMatrixOrArrayExponentGivesAComplexMatrixOfItsShape) {
    RecordingMsgBox box;
    const ComplexRef z = Z(0, 1);
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({{0, 1}, {2, 0}}),
                                                                  Array<double>::Rows({{0, 0}, {0, 1}}));
    struct Case {
        const char* what;
        Variant exponent;
        int32_t rows, cols, rank;
    } cases[] = {
        {"real row", Variant(Row({0, 1, 2})), 1, 3, 1},
        {"integer 2 x 2", Variant(LongMat({{0, 1}, {2, 3}})), 2, 2, 2},
        {"complex column", Variant(Cplx({{0}, {1}}, {{1}, {0}})), 2, 1, 2},
        {"complex-element 2 x 2", Variant(mc), 2, 2, 2},
        {"array with bounds -5..-3", Variant(Array<double>::Vector(-5, {0, 1, 2})), 1, 3, 1},
        {"array with bounds (0..1, 0..1)", Variant(Array<double>::Matrix(0, 1, 0, 1, 2.0)), 2, 2, 2},
        {"array of whole numbers", Variant(Array<int32_t>::Vector(0, {2, 2})), 1, 2, 1},
        {"array of complex scalars", Variant(Array<ObjRef>::Vector(0, {Z(0, 1), Z(2, 0)})), 1, 2, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = As<clsComplexMatrix>(z->Power(c.exponent));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "c");
        EXPECT_EQ(r->size1, c.rows);
        EXPECT_EQ(r->size2, c.cols);
        EXPECT_EQ(r->GetRealAll().Rank(), c.rank);
        EXPECT_EQ(r->Name, "");
    }
    EXPECT_EQ(box.Count(), 0u);
    // Every cell is the power with the exponent's own cell: i^[0 1; 2 3] = [1 i; -1 -i].
    auto r = As<clsComplexMatrix>(z->Power(Variant(LongMat({{0, 1}, {2, 3}}))));
    const Rows re = RealRows(*r), im = ImageRows(*r);
    const double want[2][2][2] = {{{1, 0}, {0, 1}}, {{-1, 0}, {0, -1}}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(re[i][j], want[i][j][0], 1e-14);
            EXPECT_NEAR(im[i][j], want[i][j][1], 1e-14);
        }
    // A zero base with a matrix exponent: 0 where the exponent is positive, 1 where it is 0.
    auto zero = As<clsComplexMatrix>(Z(0, 0)->Power(Variant(Row({0, 2}))));
    ASSERT_TRUE(zero);
    EXPECT_EQ(RealRows(*zero), (Rows{{1, 0}}));
}

TEST(ComplexScalarPower, RefusalsAndErrors) {
    RecordingMsgBox box;
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // Another kind of object, or an array of other values: the empty value, silently.
    EXPECT_TRUE(Z(1, 1)->Power(Variant(text)).IsEmpty());
    EXPECT_TRUE(Z(1, 1)->Power(Variant(Array<std::string>::Vector(1, {"x"}))).IsEmpty());
    EXPECT_EQ(box.Count(), 0u);
    // A text that is no number: the message and 0 + 0i, also for the zero base.
    for (const ComplexRef& base : {Z(1, 1), Z(0, 0)}) {
        const auto r = Scalar(base->Power(Variant("two")));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Real, 0);
        EXPECT_EQ(r->Image, 0);
    }
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(2, "Parametr must be number or cls"));
    // The zero base to an exponent whose real part is not positive (other than 0) has no value.
    EXPECT_EQ(VbErrorNumber([] { Z(0, 0)->Power(Variant(-1.0)); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { Z(0, 0)->Power(Variant(Z(0, 1))); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { Z(0, 0)->Power(Variant(Row({1, -1}))); }), vb::InvalidProcedureCall);
    // Beyond the floating-point range.
    EXPECT_EQ(VbErrorNumber([] { Z(10, 0)->Power(Variant(400.0)); }), vb::Overflow);
    EXPECT_EQ(VbErrorNumber([] { Z(1e200, 1e200)->Power(Variant(0.5)); }), vb::Overflow);
    // A tiny nonzero base has a logarithm although its squares underflow.
    ExpectNear(Scalar(Z(1e-170, 0)->Power(Variant(0.0))), {1, 0}, 0, "tiny base to the power 0");
}

TEST(ComplexScalarLogBase, ValuesRefusalsAndErrors) {
    RecordingMsgBox box;
    ExpectNear(Scalar(Z(100, 0)->LogBaseM(Variant(10.0))), {2, 0}, 1e-15, "log10 of 100");
    ExpectNear(Scalar(Z(3, -2)->LogBaseM(Variant(Z(3, -2)))), {1, 0}, 1e-15, "base equal to the receiver");
    {
        const std::complex<double> z(-2, 5), b(0.5, 1.5);
        const std::complex<double> want = std::log(z) / std::log(b);
        ExpectNear(Scalar(Z(-2, 5)->LogBaseM(Variant(Z(0.5, 1.5)))), want, 1e-14, "complex base");
        ExpectNear(Scalar(Z(-2, 5)->LogBaseM(Variant(2.0))), std::log(z) / std::log(2.0), 1e-14, "number base");
    }
    EXPECT_EQ(box.Count(), 0u);
    // Another base: the message with its leading blank, and no object.
    for (const Variant& base : {Variant("10"), Variant(Row({10})), Variant(Array<double>::Vector(1, {10}))}) {
        const Variant r = Z(100, 0)->LogBaseM(base);
        EXPECT_TRUE(r.IsNothing());
    }
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(3, " Incorrect type of object."));
    EXPECT_EQ(VbErrorNumber([] { Z(100, 0)->LogBaseM(Variant(1.0)); }), vb::Overflow);  // 0 / 0
    EXPECT_EQ(VbErrorNumber([] { Z(-100, 0)->LogBaseM(Variant(1.0)); }), vb::DivisionByZero);
    EXPECT_EQ(VbErrorNumber([] { Z(100, 0)->LogBaseM(Variant(-2.0)); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { Z(0, 0)->LogBaseM(Variant(10.0)); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { Z(2, 0)->LogBaseM(Variant(Z(1, 0))); }), vb::Overflow);  // D = 0, 0 / 0
}
