// The display text of the integer matrix: the shape and name of the text matrix, the common power
// of ten, the integer digits of the largest value raised to at least 1, and the same texts as the
// real matrix shows for the same values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

// The cells come in stored order, down each column first. The 2 x 2 case with rows 1, -20 and 300,
// 4 therefore lists 1, 300, -20, 4.
std::vector<std::string> Texts(const clsString& s) {
    return s.GetRealAll().Cells();
}

// The same cells as a real matrix.
std::shared_ptr<clsMatrix> AsReal(const clsLong& l) {
    // Builds the real matrix from the integer one, so both display routines start from identical
    // values and shape.
    auto m = std::make_shared<clsMatrix>();
    m->CopyObjectLongToDouble(l);
    return m;
}

TEST(clsLongMatrixToString, TextsShapesAndPowerOfTen) {
    struct Case {
        const char* what;
        std::shared_ptr<clsLong> x;
        Variant field, tolerance, notePad;
        std::vector<std::string> texts;  // column-major
        // A shown number times ten to this power gives the cell back. For nonzero matrices the
        // power is the digit count of the largest magnitude minus the field: 12 has two digits, so
        // field 1 gives 1.20 with power 1 and field 3 gives 120 with power -1.
        int16_t power;
    } cases[] = {
        {"missing field counts as 1", LongRow({12, -3}), Variant::MissingArg(), 2, 1, {" 1.20", "-0.30"}, 1},
        {"field below 1 counts as 1", LongRow({12, -3}), -2, 2, 1, {" 1.20", "-0.30"}, 1},
        {"field 3", LongRow({12, -3}), 3, 0, 1, {" 120", " -30"}, -1},
        {"proportional", LongRow({12, -3}), 3, 0, 0, {" 120", "  -30"}, -1},
        {"zero cell has no sign space", LongRow({1, 0}), Variant::MissingArg(), 1, 1, {" 1.0", "0.0"}, 0},
        {"zeros", LongMat({{0, 0}, {0, 0}}), Variant::MissingArg(), 3, 0, {" 0", " 0", " 0", " 0"}, 1},
        {"column", LongMat({{7}, {-40}}), 2, 1, 1, {"  7.0", "-40.0"}, 0},
        {"matrix", LongMat({{1, -20}, {300, 4}}), 3, 0, 1, {"   1", " 300", " -20", "   4"}, 0},
        {"32-bit extremes", LongRow({INT32_MAX, INT32_MIN}), 10, 0, 1, {" 2147483647", "-2147483648"}, 0},
        {"missing decimals and layout",
         LongRow({5}),
         Variant::MissingArg(),
         Variant::MissingArg(),
         Variant::MissingArg(),
         {" 5.0000"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case, so a message is reported under the case that caused it.
        RecordingMsgBox box;
        // Snapshot of the cells, compared again after the call to show that formatting leaves the
        // receiver as it was.
        const LongRows before = RowsOf(*c.x);
        auto s = c.x->MatrixToString(c.field, c.tolerance, "shown", c.notePad);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->TypeOfMatrix, "s");
        EXPECT_EQ(s->Name, "shown");
        EXPECT_EQ(s->size1, c.x->size1);
        EXPECT_EQ(s->size2, c.x->size2);
        EXPECT_EQ(s->GetRealAll().Rank(), c.x->GetRealAll().Rank());
        EXPECT_EQ(Texts(*s), c.texts);
        ASSERT_TRUE(std::holds_alternative<int16_t>(s->PowerOfExp.value()));
        EXPECT_EQ(s->PowerOfExp.ToDouble(), c.power);
        EXPECT_EQ(RowsOf(*c.x), before);
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(clsLongMatrixToString, SameAsTheRealMatrixOfTheSameValues) {
    const std::shared_ptr<clsLong> matrices[] = {
        LongRow({1200, -3}),           LongRow({0, 0, 0}), LongMat({{5, -17}, {0, 99999}, {-1, 8}}),
        LongMat({{-2147483647}, {3}}), LongRow({-7}),
    };
    struct Settings {
        // realField is the field the integer matrix is expected to end up with, handed to the real
        // matrix directly: a missing field and 0 become 1, and 2.6 is rounded to 3. The other
        // settings go to both unchanged.
        Variant field, tolerance, notePad, realField;
    } settings[] = {
        {Variant::MissingArg(), 2, 1, 1},
        {0, 3, 0, 1},
        {1, 1, 1, 1},
        {4, 0, 0, 4},
        {2.6, 2, 1, 3},
        {7, Variant::MissingArg(), Variant::MissingArg(), 7},
    };
    for (const auto& x : matrices)
        for (const auto& k : settings) {
            auto shown = x->MatrixToString(k.field, k.tolerance, "n", k.notePad);
            auto real = AsReal(*x)->MatrixToString(k.realField, k.tolerance, "n", k.notePad);
            // Both pointers are asserted before use, since the checks below dereference them and a
            // null result would end the whole test program.
            ASSERT_TRUE(shown);
            ASSERT_TRUE(real);
            // Compares the text arrays as a whole, so sign spaces and padding have to agree and
            // not only the digits.
            EXPECT_EQ(shown->GetRealAll(), real->GetRealAll());
            EXPECT_EQ(shown->size1, real->size1);
            EXPECT_EQ(shown->size2, real->size2);
            EXPECT_EQ(shown->PowerOfExp.ToDouble(), real->PowerOfExp.ToDouble());
        }
}

TEST(clsLongMatrixToString, NameDefaultsToEmptyAndAnEmptyObjectGivesNothing) {
    auto s = LongRow({3})->MatrixToString();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "");
    // A matrix without cells returns a null pointer, not a text matrix of size 0, so callers have
    // to test the result.
    EXPECT_EQ(std::make_shared<clsLong>()->MatrixToString(), nullptr);
}

}  // namespace
