// Power with an exponent of every kind, the logarithm to any base, the square root of the cells
// (each cell its own root, also beside negative cells), and the free square root of any operand
// with its silent refusal and its error box.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/kinds/Sqrt.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

// Fourteen decimals fall short of pi by about 3.2e-15, far below the 1e-12 tolerance these
// expectations are compared with.
const double kPi15 = 3.14159265358979;
const std::string kIncorrect = "Incorrect type of object.";
const std::string kAgree = "Matrix dimensions must agree.";

// The sizes are asserted before the cells are indexed, and a failed assertion leaves only this
// helper, not the test that called it. The tolerance is absolute: near 1e306 neighbouring doubles
// lie far more than 1e-12 apart, so expected values of that size have to match exactly.
void ExpectNear(const Rows& actual, const Rows& expected, double tolerance = 1e-12) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size());
        for (size_t j = 0; j < actual[i].size(); ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << i << "," << j;
    }
}

// The kind of the result is part of the check: a complex matrix whose imaginary parts are all zero
// fails here, whatever its real cells hold.
void ExpectReal(const Variant& v, const Rows& expected) {
    auto m = As<clsMatrix>(v);
    ASSERT_TRUE(m) << "not a clsMatrix";
    EXPECT_EQ(m->TypeOfMatrix, "r");
    EXPECT_EQ(m->Name, "");
    // One row, even of a single cell, must be stored in one dimension; a result with more rows
    // must have two.
    EXPECT_EQ(m->GetRealAll().Rank(), m->size1 == 1 ? 1 : 2);
    ExpectNear(RowsOf(*m), expected);
}

void ExpectComplex(const Variant& v, const Rows& re, const Rows& im) {
    auto m = As<clsComplexMatrix>(v);
    ASSERT_TRUE(m) << "not a clsComplexMatrix";
    EXPECT_EQ(m->TypeOfMatrix, "c");
    EXPECT_EQ(m->Name, "");
    ExpectNear(RealRows(*m), re);
    ExpectNear(ImageRows(*m), im);
}

TEST(clsMatrixPower, RealExponentsOfEveryKind) {
    auto x = Mat({{4, 9}, {16, 25}});
    Array<double> numbers = Array<double>::Rows({{0.5, 0.5}, {2, 0}});
    // Text, double, integer and an empty Variant are mixed on purpose. The empty one counts as
    // zero, so the last cell is 25^0 = 1, the same as with the plain numbers above.
    Array<Variant> texts =
        Array<Variant>::Rows({{Variant("0.5"), Variant(0.5)}, {Variant(int32_t{2}), Variant()}});
    struct Case {
        const char* what;
        Variant exponent;
    } cases[] = {
        {"clsMatrix", MakeMatrix(numbers)},
        {"numeric array", numbers},
        {"numeric tagged array", texts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case ties the count below to that one exponent.
        RecordingMsgBox box;
        ExpectReal(x->Power(c.exponent), {{2, 3}, {256, 1}});
        EXPECT_EQ(box.Count(), 0u);
    }
    ExpectReal(Row({1, 4})->Power(0.5), {{1, 2}});
    ExpectReal(Row({1, 4})->Power("2"), {{1, 16}});
    // A one-dimensional array is accepted because the receiver has one row: 2^3 = 8 and 3^2 = 9.
    ExpectReal(Row({2, 3})->Power(Array<int32_t>::Vector(1, {3, 2})), {{8, 9}});
    ExpectReal(Mat({{1, 2, 3}, {4, 5, 6}})->Power(LongMat({{1, 1, 1}, {0, 0, 2}})), {{1, 2, 3}, {1, 1, 36}});
}

TEST(clsMatrixPower, ComplexExponentsOfEveryKind) {
    // 1^i = exp(i ln 1) = 1, yet the result stays complex: the exponent's kind decides, not the
    // vanishing imaginary part.
    ExpectComplex(Row({1})->Power(MakeComplex(0, 1)), {{1}}, {{0}});
    // 2^i = cos(ln 2) + i sin(ln 2)
    ExpectComplex(Row({2})->Power(MakeComplex(0, 1)), {{std::cos(std::log(2.0))}},
                  {{std::sin(std::log(2.0))}});

    auto x = Mat({{4, 9}, {16, 25}});
    auto c = Cplx({{0.5, 0.5}, {2, 0}}, {{0, 0}, {0, 0}});
    ExpectComplex(x->Power(c), {{2, 3}, {256, 1}}, {{0, 0}, {0, 0}});
    // The same exponents held as a clsMatrixComplex must also give a clsComplexMatrix, not a
    // matrix of the exponent's kind.
    auto mc = std::make_shared<clsMatrixComplex>()->CopyObject_C(*c);
    ExpectComplex(x->Power(mc), {{2, 3}, {256, 1}}, {{0, 0}, {0, 0}});

    // An array of complex objects works cell by cell: 3^2 = 9 stands beside 2^i, the value derived
    // above.
    Array<ObjRef> scalars = Array<ObjRef>::Vector(1, {MakeComplex(2, 0), MakeComplex(0, 1)});
    ExpectComplex(Row({3, 2})->Power(scalars), {{9, std::cos(std::log(2.0))}},
                  {{0, std::sin(std::log(2.0))}});
}

TEST(clsMatrixPower, Refusals) {
    auto x = Mat({{1, 2, 3}, {4, 5, 6}});
    // A matrix of the wrong size gets the message about dimensions, while an array of the wrong
    // size gets the one about the type. The array of six numbers has as many cells as the receiver
    // but only one dimension, so it is refused too.
    struct Case {
        const char* what;
        Variant exponent;
        std::string message;
    } cases[] = {
        {"matrix of another size", Mat({{1, 2}, {3, 4}}), kAgree},
        {"integer matrix of another size", LongRow({1, 2, 3}), kAgree},
        {"complex matrix of another size", Cplx({{1}}, {{1}}), kAgree},
        {"text", "abc", kIncorrect},
        {"text matrix", std::make_shared<clsString>(), kIncorrect},
        {"never filled matrix", std::make_shared<clsMatrix>(), kIncorrect},
        {"array of texts", Array<std::string>::Rows({{"a", "b", "c"}, {"d", "e", "f"}}), kIncorrect},
        {"array too small", Array<double>::Rows({{1, 2}, {3, 4}}), kIncorrect},
        {"one-dimensional array for two rows", Array<double>::Vector(1, {1, 2, 3, 4, 5, 6}), kIncorrect},
        {"null object", nullptr, kIncorrect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        // A refusal is an empty Variant after exactly one message, so a caller has to test for it
        // before using the result as a matrix.
        EXPECT_TRUE(x->Power(c.exponent).IsEmpty());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{c.message});
    }
}

TEST(clsMatrixPower, ZeroAndNegativeCells) {
    RecordingMsgBox box;
    ExpectReal(Row({0, 0, 4})->Power(2), {{0, 0, 16}});
    ExpectReal(Row({0, 3})->Power(0), {{1, 1}});
    // Both zero cells become 1e306 but share one message. The prompts checked next also cover the
    // two calls above, which shows that 0^2 and 0^0 raise none.
    ExpectReal(Row({0, 0, 2})->Power(-1), {{1e306, 1e306, 0.5}});
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Divide by zero."});
    box.Clear();
    // A negative cell takes the complex logarithm: (-8)^(1/3) = 2 (cos pi/3 + i sin pi/3).
    ExpectComplex(Row({-8, 8})->Power(1.0 / 3), {{1, 2}}, {{std::sqrt(3.0), 0}});
    // 10^400 is beyond the range of a double, about 1.8e308, and is replaced by 1e305, a different
    // value from the 1e306 of a division by zero.
    ExpectReal(Row({10})->Power(400), {{1e305}});
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Overflow."});
}

TEST(clsMatrixLogBase, NumberAndComplexBases) {
    RecordingMsgBox box;
    ExpectReal(Row({1, 8})->LogBaseM(2), {{0, 3}});
    ExpectReal(Mat({{1, 100}, {10, 1000}})->LogBaseM(10), {{0, 2}, {1, 3}});
    EXPECT_EQ(box.Count(), 0u);

    ExpectReal(Row({0, 0, 1})->LogBaseM(10), {{1e306, 1e306, 0}});
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Log of zero."});
    box.Clear();

    ExpectComplex(Row({-1, 1})->LogBaseM(std::exp(1.0)), {{0, 0}}, {{kPi15, 0}});
    // log2(-2) = (ln 2 + i pi) / ln 2 = 1 + i pi / ln 2. The zero cell keeps its 1e306 and its
    // message although the negative cell has made the whole result complex.
    ExpectComplex(Row({-2, 0, 4})->LogBaseM(2), {{1, 1e306, 2}}, {{kPi15 / std::log(2.0), 0, 0}});
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Log of zero."});
    box.Clear();

    // A complex base always gives a complex result: log base e of x with base e + 0i.
    ExpectComplex(Row({1, std::exp(2.0)})->LogBaseM(MakeComplex(std::exp(1.0), 0)), {{0, 2}}, {{0, 0}});
    // log_i(-1) = (i pi') / (i pi'/2) = 2
    ExpectComplex(Row({-1})->LogBaseM(MakeComplex(0, 1)), {{2}}, {{0}});
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixLogBase, RefusedBases) {
    // A matrix is refused as a base even when it holds a single number, and so is text that is not
    // a number.
    for (const Variant& base : {Variant(std::make_shared<clsString>()), Variant(Row({2})), Variant("two")}) {
        RecordingMsgBox box;
        EXPECT_TRUE(Row({1, 2})->LogBaseM(base).IsEmpty());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{"incorrect type of base"});
    }
}

TEST(clsMatrixLogBase, ABaseWithoutALogarithmLeavesNoInfinity) {
    RecordingMsgBox box;
    // ln 1 = 0, so the cells would be ln 2 / 0, an infinity, and 0 / 0, not a number. Both must
    // come out as 1e305, with one message for the two.
    auto r = As<clsMatrix>(Row({2, 1})->LogBaseM(1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Real(1, 1), 1e305);
    EXPECT_EQ(r->Real(1, 2), 1e305);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Overflow."});
}

TEST(clsMatrixSqrM, EachCellTakesItsOwnRoot) {
    ExpectReal(Mat({{4, 9}, {16, 25}})->SqrM(), {{2, 3}, {4, 5}});
    // Beside a negative cell the others keep their real roots.
    ExpectComplex(Row({4, -9, 0})->SqrM(), {{2, 0, 0}}, {{0, 3, 0}});
    // One negative cell turns the whole result complex; 16 and 25 still give 4 and 5 with a zero
    // imaginary part.
    ExpectComplex(Mat({{-1, 16}, {25, -4}})->SqrM(), {{0, 4}, {5, 0}}, {{1, 0}, {0, 2}});
}

TEST(Sqrt, NumbersAndComplexScalars) {
    RecordingMsgBox box;
    // An empty Variant counts as 0 and numeric text is converted, so "16" gives 4. These results
    // are plain numbers, not 1 x 1 matrices.
    struct Case {
        Variant x;
        double expected;
    } numbers[] = {{9, 3}, {0, 0}, {Variant(), 0}, {"16", 4}, {2.25, 1.5}};
    for (const auto& c : numbers) {
        const Variant r = Sqrt(c.x);
        ASSERT_TRUE(r.IsNumber());
        EXPECT_EQ(r.ToDouble(), c.expected);
    }
    // A negative number changes the type of the result to a complex object, here 0 + 2i.
    auto neg = As<clsComplex>(Sqrt(-4));
    ASSERT_TRUE(neg);
    EXPECT_EQ(neg->Real, 0.0);
    EXPECT_EQ(neg->Image, 2.0);

    // The root with the non-negative real part is expected: (sqrt 2 - i sqrt 2)^2 = -4i and (2 +
    // i)^2 = 3 + 4i.
    struct ZCase {
        double a, b, re, im;
    } scalars[] = {{-4, 0, 0, 2}, {0, -4, std::sqrt(2.0), -std::sqrt(2.0)}, {3, 4, 2, 1}, {0, 0, 0, 0}};
    for (const auto& c : scalars) {
        auto r = As<clsComplex>(Sqrt(MakeComplex(c.a, c.b)));
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->Real, c.re, 1e-15);
        EXPECT_NEAR(r->Image, c.im, 1e-15);
    }
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Sqrt, MatricesOfEveryKind) {
    ExpectReal(Sqrt(Row({4, 9})), {{2, 3}});
    ExpectComplex(Sqrt(Row({4, -9})), {{2, 0}}, {{0, 3}});
    ExpectComplex(Sqrt(Cplx({{-4, 3}}, {{0, 4}})), {{0, 2}}, {{2, 1}});
    auto mc = std::make_shared<clsMatrixComplex>()->CopyObject_C(*Cplx({{-4}, {3}}, {{0}, {4}}));
    // A clsMatrixComplex keeps its kind, unlike in Power. Its cells are complex objects, so
    // Real(i, j) yields an object whose own Real and Image are compared.
    auto root = As<clsMatrixComplex>(Sqrt(mc));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->TypeOfMatrix, "mc");
    ASSERT_EQ(root->size1, 2);
    EXPECT_NEAR(root->Real(1, 1)->Image, 2, 1e-15);
    EXPECT_NEAR(root->Real(2, 1)->Real, 2, 1e-15);
    EXPECT_NEAR(root->Real(2, 1)->Image, 1, 1e-15);
}

TEST(Sqrt, OtherKindsAreRefusedSilently) {
    RecordingMsgBox box;
    // An integer matrix and a text matrix give an empty Variant with no message, so the caller has
    // nothing but the result to tell it of the refusal.
    EXPECT_TRUE(Sqrt(LongRow({4})).IsEmpty());
    EXPECT_TRUE(Sqrt(std::make_shared<clsString>()).IsEmpty());
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Sqrt, AnOperandOfNoKindShowsTheErrorBox) {
    const std::string text = "Error using Sqrt\r\n" + std::string(22, '-') + "\r\nType not option.";
    RecordingMsgBox box;
    // The answer set here decides the result of the next call: Cancel gives Nothing, OK gives the
    // 1 x 1 matrix holding -1.
    box.Answer(vb::vbCancel);
    const Variant cancelled = Sqrt("x");
    EXPECT_TRUE(cancelled.IsNothing());
    box.Answer(vb::vbOK);
    ExpectReal(Sqrt(Array<double>::Vector(1, {4})), {{-1}});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{text, text}));
    EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
}

TEST(RealPartToMatrix, KeepsTheRealPartsAndTheStorageRule) {
    ExpectReal(RealPartToMatrix(*Cplx({{1, 2}}, {{3, 4}})), {{1, 2}});
    // The column checks the two-dimensional storage, the row above the one-dimensional one;
    // ExpectReal tests the rank for both.
    ExpectReal(RealPartToMatrix(*Cplx({{1}, {2}}, {{3}, {4}})), {{1}, {2}});
}

}  // namespace
