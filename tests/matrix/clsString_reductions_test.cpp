// Reductions of the text matrix: the smallest and largest text in the order of 16-bit code units,
// their positions per column or row, the cell-by-cell extremes, the tests for numeric and complex
// cells, All, AnyObj, AllAll and AnyAny over texts read as numbers, and the texts of a complex
// matrix.
#include <gtest/gtest.h>


#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/ErrorCases.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using Texts = std::vector<std::vector<std::string>>;
// Puts the text matrix through its reductions: Min and Max give one text, MinDim and MaxDim one
// per line, MinIndex and MaxIndex the positions of those texts. All, AnyObj, AllAll and AnyAny
// read the cells as numbers and answer with 1 or 0. S builds a matrix from rows as written and
// TextsOf reads it back as nested rows, so comparisons cover the shape too. Failure has two forms
// here: unequal sizes show a message and return the receiver, while unreadable texts and unfilled
// matrices raise a numbered runtime error.
const Variant kMissing = Variant::MissingArg();

std::shared_ptr<clsString> S(std::initializer_list<std::initializer_list<std::string>> rows) {
    return std::make_shared<clsString>()->SetRealAll(Array<std::string>::Rows(rows));
}
// RowsBy goes through the cells and the lambda says how one is read. Rows stay apart in the
// result: {{"b"}, {"d"}} is a column, {{"b", "d"}} a row.
Texts TextsOf(const clsString& m) {
    return RowsBy(m, [](const clsString& k, int32_t i, int32_t j) { return k.Real(i, j); });
}

}  // namespace

TEST(StringReductions, TextOrderByCodeUnits) {
    // "10" comes before "9" because the unit of "1" is smaller than that of "9"; the values do not
    // count. In the last case the bytes of the strings would give the opposite order, since 0xEF
    // is less than 0xF0, so comparing them directly would fail.
    struct C {
        const char* what;
        std::shared_ptr<clsString> x;
        std::string min, max;
    } cases[] = {
        {"letters", S({{"b", "a", "c"}}), "a", "c"},
        {"a capital is smaller than a small letter", S({{"B", "a"}}), "B", "a"},
        {"texts of numbers compare as texts", S({{"9", "10"}}), "10", "9"},
        {"a beginning is smaller", S({{"ab", "a", "abc"}}), "a", "abc"},
        {"1 x 1", S({{"x"}}), "x", "x"},
        {"3 x 2, row by row", S({{"m", "d"}, {"q", "k"}, {"e", "z"}}), "d", "z"},
        {"the empty text is the smallest", S({{"a", ""}}), "", "a"},
        // U+FF21 is one unit 0xFF21; U+1F600 starts with the unit 0xD83D, so it is the smaller.
        {"beyond the basic plane", S({{"\xEF\xBC\xA1", "\xF0\x9F\x98\x80"}}), "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x->Min(), c.min);
        EXPECT_EQ(c.x->Max(), c.max);
        // Minmax puts both extremes into one row of two cells, the smallest first.
        const auto mm = c.x->Minmax();
        EXPECT_EQ(mm->TypeOfMatrix, "s");
        EXPECT_EQ(TextsOf(*mm), (Texts{{c.min, c.max}}));
    }
}

TEST(StringReductions, PerLine) {
    // Dimension 2 gives one cell per row, so the result is a column; dimension 1 gives a row.
    // Positions count from 1 within the line: in the row "d", "a" the smallest text is at 2. Of
    // equal texts the first counts, so "b", "a", "a" gives 2, not 3.
    struct C {
        const char* what;
        std::shared_ptr<clsString> x;
        Variant dim;
        Texts min;
        LongRows minAt;
    } cases[] = {
        {"2: per row", S({{"b", "c"}, {"d", "e"}}), Variant(2.0), {{"b"}, {"d"}}, {{1}, {1}}},
        {"1: per column", S({{"b", "c"}, {"d", "e"}}), Variant(1.0), {{"b", "c"}}, {{1, 1}}},
        {"positions per row", S({{"d", "a"}, {"b", "c"}}), Variant(2.0), {{"a"}, {"b"}}, {{2}, {1}}},
        {"positions per column", S({{"d", "a"}, {"b", "c"}}), Variant(1.0), {{"b", "a"}}, {{2, 1}}},
        {"the first of equal texts", S({{"b", "a", "a"}}), kMissing, {{"a"}}, {{2}}},
        {"column, missing", S({{"b"}, {"a"}}), kMissing, {{"a"}}, {{2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextsOf(*c.x->MinDim(c.dim)), c.min);
        EXPECT_EQ(RowsOf(*c.x->MinIndex(c.dim)), c.minAt);
    }
    EXPECT_EQ(TextsOf(*S({{"d", "a"}, {"b", "c"}})->MaxDim(Variant(2.0))), (Texts{{"d"}, {"c"}}));
    EXPECT_EQ(RowsOf(*S({{"d", "a"}, {"b", "c"}})->MaxIndex(Variant(1.0))), (LongRows{{1, 2}}));
    auto row = S({{"x", "y", "z"}});
    // Across a vector each text is the extreme of its own line, so the receiver itself is
    // returned, not a copy.
    EXPECT_EQ(row->MinDim(Variant(1.0)), row);
    // Across a vector the positions are the running numbers 1, 2, 3 and not 1 for each line,
    // although each line has a single cell.
    EXPECT_EQ(RowsOf(*row->MinIndex(Variant(1.0))), (LongRows{{1, 2, 3}}));
    auto column = S({{"x"}, {"y"}, {"z"}});
    EXPECT_EQ(column->MaxDim(Variant(2.0)), column);
    // The same holds for a column, whose positions keep the column shape.
    EXPECT_EQ(RowsOf(*column->MinIndex(Variant(2.0))), (LongRows{{1}, {2}, {3}}));
}

TEST(StringReductions, CellByCell) {
    RecordingMsgBox box;
    // MinSS and MaxSS pair the cells of two matrices: "a" with "b" and "z" with "c". MinString and
    // MaxString hold each cell against one text.
    EXPECT_EQ(TextsOf(*S({{"a", "z"}})->MinSS(*S({{"b", "c"}}))), (Texts{{"a", "c"}}));
    EXPECT_EQ(TextsOf(*S({{"a", "z"}})->MaxSS(*S({{"b", "c"}}))), (Texts{{"b", "z"}}));
    EXPECT_EQ(TextsOf(*S({{"a", "z"}})->MinString("m")), (Texts{{"a", "m"}}));
    EXPECT_EQ(TextsOf(*S({{"a", "z"}})->MaxString("m")), (Texts{{"m", "z"}}));
    EXPECT_EQ(S({{"a", "z"}})->MinString("m")->GetRealAll().Rank(), 1);
    EXPECT_EQ(box.Count(), 0u);
    auto x = S({{"a", "z"}});
    // The second matrix has to match in both sizes: 2 x 2 and 2 x 1 are refused for a 1 x 2
    // receiver. The result is then the receiver and not null, so the message is what tells of the
    // failure.
    EXPECT_EQ(x->MinSS(*S({{"a", "b"}, {"c", "d"}})), x);
    EXPECT_EQ(x->MaxSS(*S({{"a"}, {"b"}})), x);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(2, "Matrix dimensions must agree."));
}

TEST(StringReductions, NumbersInTexts) {
    // In the first case column 2 holds 0 and 3: All gives 0 and AnyObj gives 1. In the third case
    // the 0 settles All before "abc" is read. In the last case dimension 1 of a row makes each
    // cell a line of its own, which gives one flag per cell.
    struct C {
        const char* what;
        std::shared_ptr<clsString> x;
        Variant dim;
        LongRows all, any;
    } cases[] = {
        {"per column", S({{"1", "0"}, {"2", "3"}}), kMissing, {{1, 0}}, {{1, 1}}},
        {"per row", S({{"1", "0"}, {"2", "3"}}), Variant(2.0), {{0}, {1}}, {{1}, {1}}},
        {"a decided line reads no further", S({{"0", "abc"}}), Variant(2.0), {{0}}, {{0}}},
        {"blanks around a number", S({{" 0 ", " 2 "}}), Variant(1.0), {{0, 1}}, {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowsOf(*c.x->All(c.dim)), c.all);
        // AnyObj of the row "0", "abc" goes on to the text that is no number.
        if (std::string(c.what) != "a decided line reads no further") {
            EXPECT_EQ(RowsOf(*c.x->AnyObj(c.dim)), c.any);
        }
    }
    EXPECT_EQ(S({{"1", "2"}})->AllAll(), 1);
    EXPECT_EQ(S({{"0", "0"}})->AnyAny(), 0);
    EXPECT_EQ(S({{" 0 ", " 2 "}})->AnyAny(), 1);
    // The 0 decides the answer, so "x" is not converted and no error is raised.
    EXPECT_EQ(S({{"0", "x"}})->AllAll(), 0);

    // Blanks, a sign and an exponent are accepted, while a single text that is no number makes the
    // whole answer false.
    EXPECT_TRUE(S({{"1", " 2.5 "}, {"-3", "1e3"}})->FoundNumericElements());
    EXPECT_FALSE(S({{"1", "x"}})->FoundNumericElements());
    // Plain real numbers, a purely imaginary number and a bare "i" count as complex. The letter j
    // is not accepted as the imaginary unit.
    EXPECT_TRUE(S({{"1", "3+4i", "-2.5i", "i"}})->FoundComplexElements());
    EXPECT_FALSE(S({{"3+4i", "abc"}})->FoundComplexElements());
    EXPECT_FALSE(S({{"3+4j"}})->FoundComplexElements());
}

TEST(StringReductions, RuntimeErrors) {
    // Error 13 is a type mismatch and 9 a subscript out of range. The number has to come first in
    // the two text cases: 1 does not settle All and 0 does not settle AnyAny, so both go on to the
    // unreadable text. Each call sits in a lambda so that it runs inside ExpectErrors.
    ExpectErrors({
        {"All meets a text that is no number", [] { S({{"1", "abc"}})->All(); }, 13},
        {"AnyAny meets the empty text", [] { S({{"0", ""}})->AnyAny(); }, 13},
        {"never filled: Min", [] { std::make_shared<clsString>()->Min(); }, 9},
        {"never filled: AllAll", [] { std::make_shared<clsString>()->AllAll(); }, 9},
        {"never filled: FoundNumericElements", [] { std::make_shared<clsString>()->FoundNumericElements(); }, 9},
    });
}

TEST(StringReductions, ComplexMatrixToString) {
    // The real part keeps its own sign, or a blank in its place. The sign of the imaginary part
    // moves into the separator, so -4 appears as " -  4i". The Variant gives the decimals: with 0,
    // 2.5 becomes 2 and -3.5 becomes -4, and with 2, 0.125 becomes 0.12. A value of -0.4 rounded
    // to 0 loses its minus.
    struct C {
        const char* what;
        std::shared_ptr<clsComplexMatrix> a;
        Variant b;
        Texts texts;
    } cases[] = {
        {"sign only in the separator", Cplx({{1, 3}}, {{2, -4}}), Variant(0.0), {{" 1 +  2i", " 3 -  4i"}}},
        {"2 x 2", Cplx({{1, 0}, {-2, 5}}, {{0, 1}, {0, -1}}), Variant(-1.0),
         {{" 1 +  0i", " 0 +  1i"}, {"-2 +  0i", " 5 -  1i"}}},
        {"rounded half to even", Cplx({{2.5, 0.125}}, {{-3.5, 1.0}}), Variant(0.0), {{" 2 -  4i", " 0 +  1i"}}},
        {"two decimals", Cplx({{0.125}}, {{1.2345}}), Variant(2.0), {{" 0.12 +  1.23i"}}},
        {"missing: as it is", Cplx({{0.5}}, {{-0.25}}), kMissing, {{" 0.5 -  0.25i"}}},
        {"a negative number rounded to zero", Cplx({{-0.4}}, {{0}}), Variant(0.0), {{" 0 +  0i"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_shared<clsString>();
        // The texts go into the receiver, and the returned Variant is empty.
        EXPECT_TRUE(s->ComplexMatrixToString(*c.a, c.b, "t").IsEmpty());
        EXPECT_EQ(TextsOf(*s), c.texts);
        EXPECT_EQ(s->Name, "t");
        EXPECT_EQ(s->TypeOfMatrix, "s");
    }
    auto s = S({{"keep"}});
    EXPECT_EQ(VbErrorNumber([&] { s->ComplexMatrixToString(*Cplx({{1}}, {{1}}), Variant("x")); }), 13);
    // -1 is accepted in the table above, but -2 raises error 5, an invalid argument.
    EXPECT_EQ(VbErrorNumber([&] { s->ComplexMatrixToString(*Cplx({{1}}, {{1}}), Variant(-2.0)); }), 5);
    // Both errors leave the receiver with its old contents.
    EXPECT_EQ(TextsOf(*s), (Texts{{"keep"}}));
}
