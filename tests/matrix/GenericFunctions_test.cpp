// The generic free functions over numbers, arrays and matrix objects of any kind.
#include "matrix/functions/GenericFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/Conventions.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/CheckedCast.h"

namespace {

using testing_real::Cplx;
using testing_real::LongRow;
using testing_real::Mat;
using testing_real::Row;
using testing_real::Rows;
using testing_real::RowsOf;

using matrixtest::ObjectAs;

// Runs NextPow2, Min, Max, AbsOf, TransposeOf and TimesOf over plain numbers, arrays and matrix
// objects, and checks the value, the kind of the result and the boxes shown. Results pass through
// As, which throws when the object is of another class, so the tests can dereference what it
// returns at once. Operands are built afresh in each test, and a RecordingMsgBox stands before the
// calls whose boxes are checked. Refused operands are expected to give an empty Variant, with or
// without a prompt; only a shape mismatch answered with OK gives a failure marker.
template <class K>
std::shared_ptr<K> As(const Variant& v) {
    return ObjectAs<K>(v);
}

std::shared_ptr<clsComplex> NewComplex(double re, double im) {
    auto c = std::make_shared<clsComplex>();
    c->SetComplex(re, im);
    return c;
}

// The complex-element matrix [-3+4i, -2i].
std::shared_ptr<clsMatrixComplex> ElementRow() {
    // The return value of SetComplexAll becomes the owning pointer, so the matrix outlives the
    // temporary made here. The moduli of the two cells are 5 and 2, which the AbsOf test relies
    // on.
    return std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({{-3, 0}}),
                                                               Array<double>::Rows({{4, -2}}));
}

// The result is the smallest n, never below 0, with 2^n at least |x|: 1024 gives 10, 1025 gives
// 11, -3 gives 2 because 4 covers 3, and 0.25 gives 0 rather than -2. For 1e308 it is 1024, since
// 2^1023 is about 8.99e307; that power itself no longer fits a double. Infinities also give 1024,
// and NaN gives 0.
TEST(NextPow2, SmallestExponent) {
    struct Case {
        double x;
        int16_t n;
    };
    for (const Case& k : {Case{0, 0}, Case{1, 0}, Case{0.25, 0}, Case{1.5, 1}, Case{2, 1}, Case{1024, 10},
                          Case{1025, 11}, Case{-3, 2}, Case{1e308, 1024}, Case{HUGE_VAL, 1024},
                          Case{-HUGE_VAL, 1024}, Case{std::nan(""), 0}}) {
        const Variant v = NextPow2(k.x);
        // The stored type is part of the contract: a 16-bit integer, not a double of equal value.
        // Checking it first also keeps std::get from throwing on the next line.
        ASSERT_TRUE(std::holds_alternative<int16_t>(v.value())) << k.x;
        EXPECT_EQ(std::get<int16_t>(v.value()), k.n) << k.x;
    }
}

TEST(MinMax, TwoNumbersGiveANumber) {
    EXPECT_EQ(Min(3.0, 5.0).ToDouble(), 3);
    EXPECT_EQ(Max(int32_t{3}, int32_t{5}).ToDouble(), 5);
    EXPECT_EQ(Min(-3.0, 2.0).ToDouble(), -3);
    EXPECT_EQ(Max(-3.0, 2.0).ToDouble(), 2);
    // With both operands negative, a maximum that started from zero would wrongly give 0.
    EXPECT_EQ(Max(-5.0, -2.0).ToDouble(), -2);
    EXPECT_FALSE(Min(3.0, 5.0).IsObject());
}

TEST(MinMax, CellByCellInEitherOrder) {
    struct Case {
        bool max;
        bool numberFirst;
        Rows expected;
    };
    // The number is compared with each cell: 2 against [1, 3] gives [1, 2] for Min and [2, 3] for
    // Max, whichever argument comes first.
    for (const Case& k : {Case{false, false, {{1, 2}}}, Case{false, true, {{1, 2}}}, Case{true, false, {{2, 3}}},
                          Case{true, true, {{2, 3}}}}) {
        const Variant row = Row({1, 3}), two = 2.0;
        const Variant a = k.numberFirst ? two : row, b = k.numberFirst ? row : two;
        const Variant r = k.max ? Max(a, b) : Min(a, b);
        EXPECT_EQ(RowsOf(*As<clsMatrix>(r)), k.expected);
    }
    // Two objects of the same shape, of different kinds.
    EXPECT_EQ(RowsOf(*As<clsMatrix>(Min(Mat({{1, 5}, {7, 2}}), testing_real::LongMat({{3, 4}, {6, 8}})))),
              (Rows{{1, 4}, {6, 2}}));
    // A real matrix with an integer one gives a real matrix. Cells are paired by position, so cell
    // (2, 1) is the larger of 7 and 6.
    EXPECT_EQ(RowsOf(*As<clsMatrix>(Max(Mat({{1, 5}, {7, 2}}), testing_real::LongMat({{3, 4}, {6, 8}})))),
              (Rows{{3, 5}, {7, 8}}));
}

TEST(MinMax, ShapesDisagree) {
    for (bool max : {false, true}) {
        const std::string text = std::string("Error using ") + (max ? "Max." : "Min.") +
                                 "\r\n---------------------------\r\n Matrix dimensions must agree.";
        RecordingMsgBox box;
        // This call runs before any answer is set on the box, and the refusal then yields the
        // failure marker.
        const Variant ok = max ? Max(Row({1, 2}), Row({1, 2, 3})) : Min(Row({1, 2}), Row({1, 2, 3}));
        EXPECT_TRUE(matrix::IsFailureMarker(As<clsMatrix>(ok).get()));
        box.Answer(vb::vbCancel);
        // Cancel changes the result to an empty Variant, unlike in Cat, where both answers give
        // the marker. The same box records both calls, so the text is expected twice.
        const Variant cancel = max ? Max(Row({1, 2}), Row({1, 2, 3})) : Min(Row({1, 2}), Row({1, 2, 3}));
        EXPECT_TRUE(cancel.IsEmpty());
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>{text, text}));
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
    }
}

// With a single argument Max reduces the whole matrix to one number, across rows and columns
// alike. The all-negative row must give -2, not 0, and the integer row works the same way.
TEST(MinMax, MaxOfOneMatrixIsItsLargestCell) {
    EXPECT_EQ(Max(Mat({{1, 9}, {-4, 3}})).ToDouble(), 9);
    EXPECT_EQ(Max(Row({-5, -2, -7})).ToDouble(), -2);
    EXPECT_EQ(Max(LongRow({4, 8, 1})).ToDouble(), 8);
    // A matrix that was never given cells has no largest one, so the result is empty rather than a
    // number.
    EXPECT_TRUE(Max(std::make_shared<clsMatrix>()).IsEmpty());
}

TEST(AbsOf, EveryOperandKind) {
    RecordingMsgBox box;
    EXPECT_EQ(AbsOf(-2.5).ToDouble(), 2.5);
    // The operand's index starts at 0, but the expected result is numbered from 1. ArrayOf gives a
    // pointer, which is checked before it is followed.
    const Variant v = AbsOf(Array<double>::Vector(0, {-1, 2}));
    ASSERT_NE(v.ArrayOf<double>(), nullptr);
    EXPECT_EQ(*v.ArrayOf<double>(), Array<double>::Vector(1, {1, 2}));
    // Rows 0 to 1 and the single column 3: a two-dimensional array with unusual bounds keeps its
    // shape and comes back as a two-by-one array numbered from 1.
    Array<double> m = Array<double>::Matrix(0, 1, 3, 3);
    m(0, 3) = -4;
    m(1, 3) = 0.5;
    EXPECT_EQ(*AbsOf(m).ArrayOf<double>(), Array<double>::Rows({{4}, {0.5}}));
    // An array of complex objects gives an array of plain doubles: 3-4i has modulus 5 and i has
    // modulus 1.
    Array<ObjRef> c = Array<ObjRef>::Vector(1, {NewComplex(3, -4), NewComplex(0, 1)});
    EXPECT_EQ(*AbsOf(c).ArrayOf<double>(), Array<double>::Vector(1, {5, 1}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(AbsOf(Row({-1, 2})))), (Rows{{1, 2}}));
    EXPECT_EQ(AbsOf(NewComplex(3, 4)).ToDouble(), 5);
    // Every kind of matrix object: the integer kind stays integer, the complex kinds give real moduli.
    EXPECT_EQ(RowsOf(*As<clsLong>(AbsOf(LongRow({-3, 4})))), (testing_real::LongRows{{3, 4}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(AbsOf(Cplx({{-3, 0}}, {{4, -2}})))), (Rows{{5, 2}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(AbsOf(ElementRow()))), (Rows{{5, 2}}));
    EXPECT_EQ(box.Count(), 0u);
}

TEST(AbsOf, Refusals) {
    struct Case {
        Variant a;
        std::string text;
    };
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // The three texts tell the refused forms apart: a matrix object of the wrong kind, a plain
    // value and an array. Each shows one box and leaves the result empty.
    for (const Case& k : {Case{s, "Incorrect Type of object."}, Case{"abc", "Incorrect type."},
                          Case{Array<std::string>::Vector(1, {"x"}), "Incorrect type of Array."}}) {
        RecordingMsgBox box;
        EXPECT_TRUE(AbsOf(k.a).IsEmpty());
        EXPECT_EQ(box.Prompts(), std::vector<std::string>{k.text});
    }
}

TEST(TransposeOf, EveryOperandKind) {
    RecordingMsgBox box;
    EXPECT_EQ(TransposeOf(7.0).ToDouble(), 7);
    auto s = As<clsString>(TransposeOf("abc"));
    EXPECT_EQ(s->size1, 3);
    EXPECT_EQ(s->size2, 1);
    // Joining the three cells in row order checks each character and its place at once.
    EXPECT_EQ(s->Real(1, 1) + s->Real(2, 1) + s->Real(3, 1), "abc");
    EXPECT_EQ(s->Name, "");

    // A one-dimensional array counts as a row, so it turns into three rows of one column, and its
    // starting index of 5 is dropped.
    const Variant col = TransposeOf(Array<double>::Vector(5, {1, 2, 3}));
    EXPECT_EQ(*col.ArrayOf<double>(), Array<double>::Rows({{1}, {2}, {3}}));
    // Each cell holds 10 * i + j, which makes its origin readable: the result's second row {1, 11}
    // is the operand's column j = 1. The integers come back as doubles.
    Array<int32_t> two = Array<int32_t>::Matrix(0, 1, 0, 2);
    for (int32_t i = 0; i <= 1; ++i)
        for (int32_t j = 0; j <= 2; ++j) two(i, j) = 10 * i + j;
    EXPECT_EQ(*TransposeOf(two).ArrayOf<double>(), Array<double>::Rows({{0, 10}, {1, 11}, {2, 12}}));

    const Variant c = TransposeOf(Array<ObjRef>::Vector(1, {NewComplex(1, 2), NewComplex(3, 4)}));
    const Array<ObjRef>* cells = c.ArrayOf<ObjRef>();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->Rank(), 2);
    EXPECT_EQ(cells->Count(1), 2);
    auto second = std::dynamic_pointer_cast<clsComplex>((*cells)(2, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Real, 3);
    // The imaginary part keeps its sign, so this is a plain transpose without conjugation.
    EXPECT_EQ(second->Image, 4);

    EXPECT_EQ(RowsOf(*As<clsMatrix>(TransposeOf(Row({1, 2})))), (Rows{{1}, {2}}));
    // Every other kind of matrix object turns into a column of its own kind.
    EXPECT_EQ(RowsOf(*As<clsLong>(TransposeOf(LongRow({-3, 4})))), (testing_real::LongRows{{-3}, {4}}));
    auto e = As<clsMatrixComplex>(TransposeOf(ElementRow()));
    EXPECT_EQ(e->size1, 2);
    EXPECT_EQ(e->size2, 1);
    // Operand cell (1, 2) is -2i and arrives at (2, 1) with its sign unchanged.
    EXPECT_EQ(e->Real(2, 1)->Image, -2);
    auto v = std::make_shared<clsVariant>();
    // No cells are assigned, so only the swap of the two sizes is checked for this kind.
    v->Initial_matrix(1, 2);
    auto vt = As<clsVariant>(TransposeOf(v));
    EXPECT_EQ(vt->size1, 2);
    EXPECT_EQ(vt->size2, 1);
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    auto tt = As<clsString>(TransposeOf(text));
    EXPECT_EQ(tt->size1, 2);
    EXPECT_EQ(tt->Real(2, 1), "b");
    EXPECT_EQ(box.Count(), 0u);
}

// A text becomes one row per character, however many bytes the character takes; a byte that
// starts no whole character keeps a row of its own.
TEST(TransposeOf, TextsGiveOneRowPerCharacter) {
    // Some literals are split because a hex escape takes in every hex digit that follows:
    // "\xC3\xA9" and "a" written as one literal would read the letter as part of the escape. In
    // the case of \xE2 before "ab", the lead byte calls for two continuation bytes, but a letter
    // follows, so the byte stands alone and both letters keep their own rows.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"plain letters", "abc", {"a", "b", "c"}},
        {"a two-byte character first", "\xC3\xA9" "a", {"\xC3\xA9", "a"}},
        {"three-byte and four-byte characters",
         "\xE2\x82\xAC" "x" "\xF0\x9F\x8E\xB5",
         {"\xE2\x82\xAC", "x", "\xF0\x9F\x8E\xB5"}},
        {"a lead byte cut short at the end", "a\xC3", {"a", "\xC3"}},
        {"a lead byte followed by a letter", "\xE2" "ab", {"\xE2", "a", "b"}},
        {"a stray continuation byte", "\x80" "b", {"\x80", "b"}},
        {"one character", "\xC3\xA9", {"\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        auto s = As<clsString>(TransposeOf(c.text));
        ASSERT_TRUE(s);
        // The row count must match before the loop, which would otherwise ask for rows the result
        // does not have.
        ASSERT_EQ(s->size1, static_cast<int32_t>(c.rows.size()));
        EXPECT_EQ(s->size2, 1);
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(s->Real(static_cast<int32_t>(i) + 1, 1), c.rows[i]) << i;
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(TransposeOf, Refusals) {
    RecordingMsgBox box;
    auto v = std::make_shared<clsMatrix>();
    v->Initial_matrix(1, 1);
    // The object is an ordinary real matrix with only its tag changed. Real matrices transpose
    // without trouble above, so the refusal shows that the tag decides here, not the class.
    v->TypeOfMatrix = "V";
    EXPECT_TRUE(TransposeOf(v).IsEmpty());
    // A single text is accepted by TransposeOf, but an array of texts is not. Both refusals go to
    // one box, so the prompts below stand in call order.
    EXPECT_TRUE(TransposeOf(Array<std::string>::Vector(1, {"x"})).IsEmpty());
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{"Incorrect Type of object.", "Incorrect type of Array."}));
}

TEST(TimesOf, EveryOperandKind) {
    RecordingMsgBox box;
    EXPECT_EQ(TimesOf(2.0, 3.0).ToDouble(), 6);
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(2.0, Row({1, 2})))), (Rows{{2, 4}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(Row({1, 2}), 3.0))), (Rows{{3, 6}}));
    // An array becomes a matrix of its class, whose own product decides the result's kind.
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(Array<double>::Vector(0, {1, 2}), int32_t{3}))), (Rows{{3, 6}}));
    // Two integer operands multiply cell by cell and stay integer: 1 * 3 = 3 and 2 * 4 = 8.
    EXPECT_EQ(RowsOf(*As<clsLong>(TimesOf(Array<int32_t>::Vector(0, {1, 2}), LongRow({3, 4})))),
              (testing_real::LongRows{{3, 8}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(Array<double>::Vector(0, {1.5, 2}), 2.0))), (Rows{{3, 4}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(2.0, Array<double>::Vector(0, {1.5, 2})))), (Rows{{3, 4}}));
    // Two spectra.
    auto p = As<clsComplexMatrix>(TimesOf(Cplx({{1, 2}}, {{1, 0}}), Cplx({{1, 3}}, {{-1, 1}})));
    // The product is complex and taken cell by cell: (1+i)(1-i) = 2, and 2 * (3+i) = 6+2i.
    EXPECT_EQ(testing_real::RealRows(*p), (Rows{{2, 6}}));
    EXPECT_EQ(testing_real::ImageRows(*p), (Rows{{0, 2}}));
    // An array of complex objects becomes a complex matrix, and i times 2 gives 2i.
    auto c = As<clsComplexMatrix>(TimesOf(Array<ObjRef>::Vector(1, {NewComplex(0, 1)}), 2.0));
    EXPECT_EQ(c->Image(1, 1), 2);
    // Negative factors, and an integer and a complex-element matrix by a negative number.
    EXPECT_EQ(TimesOf(-2.0, 3.0).ToDouble(), -6);
    EXPECT_EQ(TimesOf(-2.0, -3.0).ToDouble(), 6);
    // An integer matrix times a double gives a real matrix, not an integer one.
    EXPECT_EQ(RowsOf(*As<clsMatrix>(TimesOf(LongRow({-3, 4}), -2.0))), (Rows{{6, -8}}));
    // In either order the result is a clsComplexMatrix, not the element kind of the operand: -2 *
    // (-3+4i) = 6-8i and -2 * (-2i) = 4i.
    for (const auto& [a, b] : {std::pair<Variant, Variant>{ElementRow(), -2.0}, {-2.0, ElementRow()}}) {
        auto e = As<clsComplexMatrix>(TimesOf(a, b));
        EXPECT_EQ(testing_real::RealRows(*e), (Rows{{6, 0}}));
        EXPECT_EQ(testing_real::ImageRows(*e), (Rows{{-8, 4}}));
    }
    EXPECT_EQ(box.Count(), 0u);
}

TEST(TimesOf, Refusals) {
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    struct Case {
        Variant a, b;
        std::vector<std::string> prompts;
    };
    // Whether a box appears depends on the operand and its position: a text as second operand is
    // reported, as first operand it is refused silently, and an array of texts is silent in both
    // places. The result is empty in all five cases, so a caller cannot count on a prompt.
    for (const Case& k : {Case{2.0, "abc", {"Incorrect type."}}, Case{"abc", 2.0, {}},
                          Case{s, 2.0, {"Incorrect Type of object."}},
                          Case{Array<std::string>::Vector(1, {"x"}), 2.0, {}},
                          Case{2.0, Array<std::string>::Vector(1, {"x"}), {}}}) {
        RecordingMsgBox box;
        EXPECT_TRUE(TimesOf(k.a, k.b).IsEmpty());
        // An empty list is a check as well: it requires that no box was shown.
        EXPECT_EQ(box.Prompts(), k.prompts);
    }
}

}  // namespace
