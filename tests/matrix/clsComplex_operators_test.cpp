// The complex scalar's five operators with an operand of every kind: a scalar or a number gives a
// new complex scalar, any matrix or array a new complex matrix of the operand's shape; the product
// and the element-wise product agree; the difference is always the receiver minus the operand;
// zero divisors take 1e306 (with 1e306i for an integer array) and one message per call.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/LateBound.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using CRef = std::shared_ptr<clsComplexMatrix>;

// Both prompts are compared as whole strings with what the recorder collected, so punctuation
// counts: this one ends in a full stop, the next one does not.
const std::string kDivide = "Divide by zero.";
const std::string kIncorrect = "Incorrect type of object";

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

// What a result holds: "z" and the one value for a complex scalar, "c" and the cells row by row
// for a complex matrix, "empty" or "none" for the empty value or no object.
struct Held {
    // For a complex matrix this is the object's own TypeOfMatrix, so a wrongly tagged result fails
    // the comparison even when its cells are right.
    std::string kind;
    Rows re;
    Rows im;
    // The comparison of cells is exact, without a tolerance. Expected values therefore have to be
    // the very doubles the operators produce, which is why most operands are small whole numbers.
    bool operator==(const Held&) const = default;
};
// GoogleTest finds this overload by the argument's type and calls it when a comparison fails, so
// the message shows the kind and the cells instead of raw bytes.
void PrintTo(const Held& h, std::ostream* os) {
    *os << h.kind << " re " << testing::PrintToString(h.re) << " im " << testing::PrintToString(h.im);
}
// Besides converting, this checks that the result carries no name, and for a scalar no type tag
// either. The checks are EXPECT and not ASSERT because an ASSERT returns without a value and would
// not compile in a function that returns Held.
Held OfObject(const ObjRef& o) {
    if (!o) return {"none", {}, {}};
    if (auto z = std::dynamic_pointer_cast<clsComplex>(o)) {
        EXPECT_EQ(z->TypeOfMatrix, "");
        EXPECT_EQ(z->Name, "");
        return {"z", {{z->Real}}, {{z->Image}}};
    }
    // A matrix of any other class falls through to "other", so a real matrix returned where a
    // complex one is due is reported as a different kind.
    if (auto c = std::dynamic_pointer_cast<clsComplexMatrix>(o)) {
        EXPECT_EQ(c->Name, "");
        return {c->TypeOfMatrix, RealRows(*c), ImageRows(*c)};
    }
    return {"other", {}, {}};
}
// Emptiness is tested before the object is taken, which keeps the empty value ("empty") apart from
// a missing object ("none").
Held Of(const Variant& v) {
    if (v.IsEmpty()) return {"empty", {}, {}};
    return OfObject(v.Object());
}
// Takes the typed results of the worker methods, so the same tables can hold them beside the
// Variant results of the general operators.
template <class K>
Held Of(const std::shared_ptr<K>& k) {
    return OfObject(k);
}
Held S(double re, double im) {
    return {"z", {{re}}, {{im}}};
}
Held M(Rows re, Rows im) {
    return {"c", std::move(re), std::move(im)};
}

}  // namespace

TEST(ComplexScalarOperators, DispatchGivesAScalarOrAComplexMatrixOfTheOperandsShape) {
    // The recorder has to exist before the table below, because the operators run while the
    // table's initializers are evaluated, not in the loop that compares.
    RecordingMsgBox box;
    // The receiver is 3i. With a real part of 0, a product by a real number shows up in the
    // imaginary part alone: 3i times 2 is 0 + 6i.
    const ComplexRef z = Z(0, 3);
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // The two cells are 1 and i, so the product with 3i is expected as 3i and -3: real parts 0 and
    // -3, imaginary parts 3 and 0.
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 0}),
                                                                  Array<double>::Vector(1, {0, 1}));
    struct Case {
        const char* what;
        Variant got;
        Held expected;
    } cases[] = {
        {"complex scalar", z->MTimes(Variant(Z(0, 1))), S(-3, 0)},
        {"number", z->Times(Variant(2.0)), S(0, 6)},
        {"numeric text 2.5", z->Plus(Variant("2.5")), S(2.5, 3)},
        {"the empty value is 0", z->Minus(Variant()), S(0, 3)},
        {"real 1 x 1 matrix [2]: a complex matrix, not a scalar", z->MTimes(Variant(Mat({{2}}))), M({{0}}, {{6}})},
        {"integer row", z->Times(Variant(LongRow({1, 2}))), M({{0, 0}}, {{3, 6}})},
        {"complex matrix", z->Plus(Variant(Cplx({{1}, {2}}, {{1}, {-1}}))), M({{1}, {2}}, {{4}, {2}})},
        {"complex-element matrix", z->MTimes(Variant(mc)), M({{0, -3}}, {{3, 0}})},
        {"array of whole numbers", z->Times(Variant(Array<double>::Vector(0, {1, 2, 3}))),
         M({{0, 0, 0}}, {{3, 6, 9}})},
        {"array of numbers", z->Minus(Variant(Array<double>::Vector(1, {0.5}))), M({{-0.5}}, {{3}})},
        {"array of complex scalars", Z(0, 1)->MTimes(Variant(Array<ObjRef>::Vector(0, {Z(1, 2), Z(3, 4)}))),
         M({{-2, -4}}, {{1, 3}})},
        {"text matrix refused", z->Plus(Variant(text)), {"empty", {}, {}}},
        {"text that is no number refused", z->Plus(Variant("two")), {"empty", {}, {}}},
        {"array of texts refused silently", z->Plus(Variant(Array<std::string>::Vector(1, {"x"}))),
         {"empty", {}, {}}},
    };
    for (auto& c : cases) EXPECT_EQ(Of(c.got), c.expected) << c.what;
    // Two prompts for three refusals: the text matrix and the text "two" each report, while the
    // array of texts returns the empty value without a message.
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kIncorrect, kIncorrect}));
    // After every operator above the receiver is still 0 + 3i, so none of them may work in place.
    EXPECT_EQ(z->Real, 0);
    EXPECT_EQ(z->Image, 3);
}

// Calls the typed workers directly, without the Variant dispatch. The operand order shows in the
// differences: (1+2i) minus the row 1, 2, 3 has real parts 0, -1, -2, and the imaginary part 2 is
// repeated in every cell.
TEST(ComplexScalarOperators, ProductsSumsAndDifferencesOfEveryWorker) {
    const ComplexRef z = Z(1, 2);
    struct Case {
        const char* what;
        Held got;
        Held expected;
    } cases[] = {
        {"(1+2i) + (3+4i)", Of(z->PlusComplexNum(*Z(3, 4))), S(4, 6)},
        {"(1+2i) - (3+4i)", Of(z->MinusComplexNum(*Z(3, 4))), S(-2, -2)},
        {"(1+2i)(3+4i)", Of(z->MtimesComplexNum(*Z(3, 4))), S(-5, 10)},
        {"(2+3i) - 1", Of(Z(2, 3)->MinusNum(1)), S(1, 3)},
        {"(1+2i) + 1", Of(z->PlusNum(1)), S(2, 2)},
        {"(1+2i) - real row", Of(z->MinusR(*Row({1, 2, 3}))), M({{0, -1, -2}}, {{2, 2, 2}})},
        {"(1+2i) + integer column", Of(z->PlusL(*LongMat({{1}, {2}}))), M({{2}, {3}}, {{2}, {2}})},
        {"(1+2i) - complex matrix", Of(z->MinusC(*Cplx({{1, 0}}, {{1, 2}}))), M({{0, 1}}, {{1, 0}})},
        {"(1+2i) - integer array", Of(z->MinusLArray(Array<int32_t>::Vector(1, {1, 2}))),
         M({{0, -1}}, {{2, 2}})},
        {"(1+2i) + complex array", Of(z->PlusCArray(Array<ComplexRef>::Vector(1, {Z(1, 1)}))), M({{2}}, {{3}})},
        {"2 times a real matrix keeps zero imaginary parts", Of(Z(2, 0)->MtimesR(*Row({1, 2}))),
         M({{2, 4}}, {{0, 0}})},
        {"two-dimensional array (0..1, 0..2)",
         Of(Z(1, 0)->TimesRArray(Array<double>::Matrix(0, 1, 0, 2, 7))), M({{7, 7, 7}, {7, 7, 7}}, {{0, 0, 0}, {0, 0, 0}})},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    // One row stays one-dimensional, a column two-dimensional; (1..1, 1..4) gives 1 x 4.
    EXPECT_EQ(z->TimesR(*Row({1, 2, 3}))->GetRealAll().Rank(), 1);
    EXPECT_EQ(z->TimesR(*Mat({{1}, {2}, {3}}))->GetRealAll().Rank(), 2);
    // The bounds are 1..1 and 1..4 and every element is 1. The operand is two-dimensional, yet the
    // result is stored with rank 1, because its single row decides the storage and not the rank of
    // the operand.
    const CRef wide = z->TimesRArray(Array<double>::Matrix(1, 1, 1, 4, 1));
    EXPECT_EQ(wide->size1, 1);
    EXPECT_EQ(wide->size2, 4);
    EXPECT_EQ(wide->GetRealAll().Rank(), 1);
    // Element (1, 2) of a (0..1, 0..2) array lands in cell (2, 3).
    Array<double> a = Array<double>::Matrix(0, 1, 0, 2);
    a(1, 2) = 5;
    // Multiplying by 1 + 0i leaves the value alone, so the 5 shows only where the element was
    // placed. Real(i, j) counts from 1 whatever the bounds of the array were.
    EXPECT_EQ(Z(1, 0)->MtimesRArray(a)->Real(2, 3), 5);
}

TEST(ComplexScalarOperators, TimesAndMtimesAgreeForEveryOperandKind) {
    // Both parts are nonzero and of different sign, so swapped or dropped parts would change the
    // results.
    const ComplexRef z = Z(1.5, -0.25);
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                  Array<double>::Vector(1, {3, -4}));
    const Variant operands[] = {
        Variant(Z(2, 7)),         Variant(0.3),  Variant(Mat({{1, 2}, {3, 4}})), Variant(LongRow({5, -6})),
        Variant(Cplx({{1}}, {{2}})), Variant(mc), Variant(Array<int32_t>::Vector(1, {1, 2})),
        Variant(Array<double>::Vector(1, {0.5})), Variant(Array<ObjRef>::Vector(1, {Z(1, 1)})),
    };
    // Exact equality again, now also with 0.3, which has no exact binary form: both operators must
    // round in the same way.
    for (const Variant& o : operands) EXPECT_EQ(Of(z->Times(o)), Of(z->MTimes(o)));
    // The late-bound call has to reach the same operator: (1.5 - 0.25i) times 2 is 3 - 0.5i.
    EXPECT_EQ(Of(late::Times(z, Variant(2.0))), S(3, -0.5));
}

TEST(ComplexScalarOperators, QuotientsAndTheirZeroDivisors) {
    RecordingMsgBox box;
    struct Case {
        const char* what;
        Held got;
        Held expected;
        // Number of prompts expected from this row. All divisions have run before the loop starts,
        // so only the sum over the table can be compared, and a surplus in one row could hide a
        // lack in another.
        size_t messages;
    } cases[] = {
        {"(1+2i) / (3+4i)", Of(Z(1, 2)->RdivideComplexNum(*Z(3, 4))), S(0.44, 0.08), 0},
        {"(1+2i) / 2", Of(Z(1, 2)->RdivideNum(2)), S(0.5, 1), 0},
        {"(-3-4i) / 0", Of(Z(-3, -4)->RdivideNum(0)), S(1e306, 0), 1},
        {"(-3-4i) / (0+0i)", Of(Z(-3, -4)->RdivideComplexNum(*Z(0, 0))), S(1e306, 0), 1},
        {"0 / 0", Of(Z(0, 0)->Rdivide(Variant(0.0))), S(1e306, 0), 1},
        {"tiny divisor whose squared modulus underflows", Of(Z(1, 1)->RdivideComplexNum(*Z(1e-170, 0))),
         S(1e306, 0), 1},
        {"tiny real divisor divides", Of(Z(1e-160, 0)->RdivideNum(1e-170)), S(1e10, 0), 0},
        {"(2+2i) ./ [1 0; 0 4]", Of(Z(2, 2)->RdivideR(*Mat({{1, 0}, {0, 4}}))),
         M({{2, 1e306}, {1e306, 0.5}}, {{2, 0}, {0, 0.5}}), 1},
        {"by complex cells 0 and 2i", Of(Z(4, 6)->RdivideC(*Cplx({{0, 0}}, {{0, 2}}))),
         M({{1e306, 3}}, {{0, -2}}), 1},
        {"integer array with bounds 5..7", Of(Z(6, 3)->RdivideLArray(Array<int32_t>::Vector(5, {1, 0, 3}))),
         M({{6, 1e306, 2}}, {{3, 1e306, 1}}), 1},
        {"array of numbers", Of(Z(6, 3)->RdivideRArray(Array<double>::Vector(5, {1, 0, 3}))),
         M({{6, 1e306, 2}}, {{3, 0, 1}}), 1},
        {"array of complex scalars", Of(Z(1, 0)->RdivideCArray(Array<ComplexRef>::Vector(1, {Z(0, 0), Z(0, 1)}))),
         M({{1e306, 0}}, {{0, -1}}), 1},
        {"integer matrix (0..1, 0..2) bounds",
         Of(Z(2, 0)->Rdivide(Variant(Array<int32_t>::Matrix(0, 1, 0, 2, 2)))), M({{1, 1, 1}, {1, 1, 1}},
                                                                                {{0, 0, 0}, {0, 0, 0}}), 0},
    };
    size_t messages = 0;
    for (auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
        messages += c.messages;
    }
    // The counts above add up to 9, so exactly nine equal prompts are expected. The matrix [1 0; 0
    // 4] has two zero cells but contributes one. The divisor 1e-170 + 0i contributes one as well,
    // because its square 1e-340 underflows to 0, whereas the real divisor 1e-170 is used as it is
    // and gives 1e10.
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(messages, kDivide));
}

TEST(ComplexScalarOperators, APartBeyondTheRangeRaisesOverflow) {
    RecordingMsgBox box;
    // The product's real part would be 1e400, above the largest double of about 1.8e308.
    EXPECT_EQ(VbErrorNumber([] { Z(1e200, 1)->MtimesComplexNum(*Z(1e200, 0)); }), vb::Overflow);
    EXPECT_EQ(VbErrorNumber([] { Z(1e308, 0)->PlusR(*Row({1e308})); }), vb::Overflow);
    EXPECT_EQ(VbErrorNumber([] { Z(1e300, 0)->RdivideNum(1e-300); }), vb::Overflow);
    // Overflow is raised as an error and shows no message, unlike a zero divisor, which warns and
    // carries on with a substitute.
    EXPECT_EQ(box.Count(), 0u);
}
