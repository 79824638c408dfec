// The integer matrix's logarithms, power and square root: result kinds, the zero-cell substitute
// and its single message, negative cells, and the errors of bad bases and zero to a negative power.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/scalar/clsComplex.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"
#include "tests/matrix/CheckedCast.h"

namespace {

using testing_real::LongMat;
using testing_real::LongRow;
using testing_real::Rows;
using testing_real::RowsOf;

template <class K>
std::shared_ptr<K> As(const Variant& v) {
    return matrixtest::ObjectAs<K>(v);
}

// The tolerance is 1e-12 absolute for values up to 1 and relative above that, so an expected 1e306
// allows a difference of 1e294 and an expected 0 only 1e-12. The ASSERT lines keep the loops from
// indexing past a shorter result; they leave this helper, not the test that called it.
void ExpectNear(const Rows& got, const Rows& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size());
        for (size_t j = 0; j < got[i].size(); ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-12 * std::max(1.0, std::fabs(want[i][j])));
    }
}

// Every case states how many messages one call may show. A zero cell is replaced by 1e306 and
// announced, while the other cells still get their true logarithm: base 3 turns 9, 0, 1, 27 into
// 2, 1e306, 0, 3.
TEST(clsLongLogarithms, RealResults) {
    struct Case {
        std::shared_ptr<clsLong> m;
        int member;  // 0 LogM, 1 Log2M, 2 Log10M, 3 LogBaseM(3)
        Rows expected;
        size_t messages;
    };
    const double big = 1e306;
    // The row of three zeros expects one message, not three: the message belongs to the call and
    // not to the cell.
    for (const Case& k : {Case{LongRow({1, 2}), 0, {{0, std::log(2.0)}}, 0},
                          Case{LongRow({0, 5}), 0, {{big, std::log(5.0)}}, 1},
                          Case{LongRow({0, 0, 0}), 0, {{big, big, big}}, 1}, Case{LongRow({8}), 1, {{3}}, 0},
                          Case{LongRow({1000}), 2, {{3}}, 0}, Case{LongMat({{9, 0}, {1, 27}}), 3, {{2, big}, {0, 3}}, 1}}) {
        // A new recorder for each case, so that the count and the first prompt belong to this call
        // alone.
        RecordingMsgBox box;
        const Variant r = k.member == 0   ? k.m->LogM()
                          : k.member == 1 ? k.m->Log2M()
                          : k.member == 2 ? k.m->Log10M()
                                          : k.m->LogBaseM(3.0);
        ExpectNear(RowsOf(*As<clsMatrix>(r)), k.expected);
        EXPECT_EQ(box.Count(), k.messages);
        if (k.messages) {
            EXPECT_EQ(box.Prompts()[0], "Log of zero.");
        }
    }
}

// One negative cell makes the whole result complex-element, including the cells that would have
// had a real logarithm. Base 2 divides both parts by ln 2: -1 gives 0 + (pi / ln 2)i, and -4 has
// the real part ln 4 / ln 2 = 2.
TEST(clsLongLogarithms, NegativeCellGivesComplexElementMatrix) {
    RecordingMsgBox box;
    auto mc = As<clsMatrixComplex>(LongMat({{-1, 1}, {0, -4}})->Log2M());
    const double l2 = std::log(2.0);
    EXPECT_EQ(mc->size1, 2);
    const Array<double> re = mc->GetRealArrAll(), im = mc->GetImageArrAll();
    EXPECT_NEAR(re(1, 1), 0, 1e-15);
    EXPECT_NEAR(im(1, 1), M_PI / l2, 1e-12);
    EXPECT_EQ(re(1, 2), 0);
    EXPECT_EQ(im(1, 2), 0);
    EXPECT_EQ(re(2, 1), 1e306);  // not divided by ln 2
    EXPECT_EQ(im(2, 1), 0);
    EXPECT_NEAR(re(2, 2), 2, 1e-12);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Log of zero."});
}

// The base is judged only through its logarithm, in the course of the division. Bases -2 and 0
// have no real logarithm. Base 1 has logarithm 0, so a cell of 3 divides a nonzero number by 0,
// while a cell of 1 divides 0 by 0, which counts as an overflow. None of these shows a message
// box.
TEST(clsLongLogarithms, BadBases) {
    RecordingMsgBox box;
    EXPECT_EQ(VbErrorNumber([] { LongRow({3})->LogBaseM(-2.0); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { LongRow({3})->LogBaseM(0.0); }), vb::InvalidProcedureCall);
    EXPECT_EQ(VbErrorNumber([] { LongRow({3})->LogBaseM(1.0); }), vb::DivisionByZero);
    EXPECT_EQ(VbErrorNumber([] { LongRow({1})->LogBaseM(1.0); }), vb::Overflow);
    // A matrix of zeros needs no logarithm of the base.
    Variant r;
    // The result is assigned through the captured reference so that it can be examined after the
    // call; 0 stands for no error raised.
    EXPECT_EQ(VbErrorNumber([&] { r = LongRow({0, 0})->LogBaseM(0.0); }), 0);
    EXPECT_EQ(RowsOf(*As<clsMatrix>(r)), (Rows{{1e306, 1e306}}));
}

TEST(clsLongPower, ExponentKinds) {
    RecordingMsgBox box;
    ExpectNear(RowsOf(*As<clsMatrix>(LongRow({2, 3})->Power(2.0))), {{4, 9}});
    // An array exponent is paired with the cells by position: 2^1 = 2, 3^2 = 9, 4^0.5 = 2.
    ExpectNear(RowsOf(*As<clsMatrix>(LongRow({2, 3, 4})->Power(Array<double>::Vector(1, {1, 2, 0.5})))), {{2, 9, 2}});
    // A matrix exponent also works cell by cell and is no matrix power: 2^3 = 8, 3^2 = 9, 4^1 = 4,
    // 5^0 = 1.
    ExpectNear(RowsOf(*As<clsMatrix>(LongMat({{2, 3}, {4, 5}})->Power(LongMat({{3, 2}, {1, 0}})))), {{8, 9}, {4, 1}});
    auto i = std::make_shared<clsComplex>();
    i->SetComplex(0, 1);
    // A complex exponent gives a complex matrix even for a positive cell: 2^i = e^(i ln 2) =
    // cos(ln 2) + i sin(ln 2).
    auto c = As<clsComplexMatrix>(LongRow({2})->Power(i));
    EXPECT_NEAR(c->Real(1, 1), std::cos(std::log(2.0)), 1e-15);
    EXPECT_NEAR(c->Image(1, 1), std::sin(std::log(2.0)), 1e-15);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsLongPower, ZeroAndNegativeCells) {
    RecordingMsgBox box;
    // Zero to a positive power is 0, and 0^0 counts as 1.
    EXPECT_EQ(RowsOf(*As<clsMatrix>(LongRow({0, 0})->Power(Array<double>::Vector(1, {2, 0})))), (Rows{{0, 1}}));
    // Unlike the logarithm of zero, this case has no substitute value and no message: it raises an
    // error, and the box is still empty at the end of the test.
    EXPECT_EQ(VbErrorNumber([] { LongRow({0})->Power(-1.0); }), vb::InvalidProcedureCall);
    // A negative cell goes the complex way: (-1)^0.5 = i.
    auto c = As<clsComplexMatrix>(LongRow({-1, 4})->Power(0.5));
    EXPECT_NEAR(c->Real(1, 1), 0, 1e-14);
    EXPECT_NEAR(c->Image(1, 1), 1, 1e-15);
    EXPECT_NEAR(c->Real(1, 2), 2, 1e-15);
    EXPECT_NEAR(c->Image(1, 2), 0, 1e-15);
    // 10^400 lies beyond the largest double, about 1.8e308, and must raise an error rather than
    // return infinity.
    EXPECT_EQ(VbErrorNumber([] { LongRow({10})->Power(400.0); }), vb::Overflow);
    EXPECT_EQ(box.Count(), 0u);
}

// An exponent that cannot be used is reported by one message and an Empty result, without a
// run-time error. The cases are a 2 x 3 matrix against a 1 x 3 receiver, an array of texts and a
// text that is no number.
TEST(clsLongPower, Refusals) {
    struct Case {
        Variant exponent;
        std::string text;
    };
    for (const Case& k : {Case{testing_real::Mat({{1, 2, 3}, {4, 5, 6}}), "Matrix dimensions must agree."},
                          Case{Array<std::string>::Vector(1, {"a", "b", "c"}), "Incorrect type of object."},
                          Case{"abc", "Incorrect type of object."}}) {
        RecordingMsgBox box;
        EXPECT_TRUE(LongRow({1, 2, 3})->Power(k.exponent).IsEmpty());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{k.text});
    }
}

TEST(clsLongSqrM, RealAndComplexResults) {
    EXPECT_EQ(RowsOf(*As<clsMatrix>(LongRow({0, 4, 9})->SqrM())), (Rows{{0, 2, 3}}));
    // The smallest 32-bit integer is written as -2147483647 - 1 because 2147483648 does not fit an
    // int literal. Its magnitude does not fit the cell type either, so the root has to be taken in
    // double: the imaginary part is the square root of 2147483648, about 46340.95.
    auto c = As<clsComplexMatrix>(LongMat({{-4, 9}, {1, -2147483647 - 1}})->SqrM());
    // The real part of a negative cell's root must be exactly 0, hence the exact comparison; only
    // the imaginary parts are given a tolerance.
    EXPECT_EQ(testing_real::RealRows(*c), (Rows{{0, 3}, {1, 0}}));
    ExpectNear(testing_real::ImageRows(*c), {{2, 0}, {0, std::sqrt(2147483648.0)}});
}

}  // namespace
