// The display text of the real matrix and the number formatting the other kinds share: the common
// power of ten, the blank units for the two layouts, the sign space, zeros, the decimal exponent
// (also of values without one), and the array helpers with any lower bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "matrix/core/Display.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

std::vector<std::string> Texts(const clsString& s) {
    // Cells() lists the texts down the columns, so the expected lists for a 2 x 2 matrix read
    // (1,1), (2,1), (1,2), (2,2).
    const Array<std::string> a = s.GetRealAll();
    return a.Cells();
}

TEST(MatrixToString, CommonPowerOfTenAndLayouts) {
    struct Case {
        const char* what;
        std::shared_ptr<clsMatrix> x;
        Variant field, tolerance, notePad;
        std::vector<std::string> texts;  // column-major
        // Every cell is divided by 10 to this power before it is formatted. With power 2, 1200 and
        // -3.2 become 12.00 and -0.03. A given field sets how many digits the largest value has
        // before the point: 1234.5 with field 4 keeps power 0, and 5 with field 3 becomes 500 with
        // power -2.
        int16_t power;
    } cases[] = {
        {"fixed width", Row({1200, -3.2}), Variant::MissingArg(), 2, 1, {" 12.00", " -0.03"}, 2},
        {"proportional", Row({1200, -3.2}), Variant::MissingArg(), 2, 0, {" 12.00", "  -0.03"}, 2},
        {"zero cell has no sign space", Row({1, 0}), Variant::MissingArg(), 1, 1, {" 1.0", "0.0"}, 0},
        {"zeros", Mat({{0, 0}, {0, 0}}), Variant::MissingArg(), 3, 0, {" 0", " 0", " 0", " 0"}, 0},
        {"field 4", Row({1234.5, 2}), 4, 1, 1, {" 1234.5", "    2.0"}, 0},
        {"small values", Row({0.05, -0.5}), Variant::MissingArg(), 2, 1, {" 0.50", "-5.00"}, -1},
        {"matrix", Mat({{1, -20}, {300, 4}}), Variant::MissingArg(), 0, 1, {"  0", " 30", " -2", "  0"}, 1},
        {"field wider than the largest", Row({5, -0.25}), 3, 1, 0, {" 500.0", "  -25.0"}, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMsgBox box;
        auto s = c.x->MatrixToString(c.field, c.tolerance, "shown", c.notePad);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->TypeOfMatrix, "s");
        EXPECT_EQ(s->Name, "shown");
        EXPECT_EQ(s->size1, c.x->size1);
        EXPECT_EQ(s->size2, c.x->size2);
        // Shorter texts are padded to line up with the longest. A missing digit costs one blank in
        // the fixed-width layout and two in the proportional one, hence " -0.03" against "
        // -0.03".
        EXPECT_EQ(Texts(*s), c.texts);
        // The stored type is checked as well as the number, so a double of the same value would
        // fail.
        ASSERT_TRUE(std::holds_alternative<int16_t>(s->PowerOfExp.value()));
        EXPECT_EQ(s->PowerOfExp.ToDouble(), c.power);
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(MatrixToString, DefaultsAndTheReceiver) {
    auto x = Mat({{1.5}, {-2}});
    auto s = x->MatrixToString();
    ASSERT_TRUE(s);
    // Without arguments the texts have four decimals, and a positive number carries a blank where
    // a negative one has its minus.
    EXPECT_EQ(Texts(*s), (std::vector<std::string>{" 1.5000", "-2.0000"}));
    EXPECT_EQ(s->Name, "");
    // Scaling and formatting must work on a copy, so the receiver still holds its own values.
    EXPECT_EQ(RowsOf(*x), (Rows{{1.5}, {-2}}));
    EXPECT_EQ(std::make_shared<clsMatrix>()->MatrixToString(), nullptr);
}

TEST(MatrixToString, AnInfiniteCellDoesNotHang) {
    // Infinity divided by ten stays infinity, so a search for the exponent by repeated division
    // would never end.
    auto x = Row({std::numeric_limits<double>::infinity(), 1});
    auto s = x->MatrixToString(Variant::MissingArg(), 1, "", 1);
    ASSERT_TRUE(s);
    // Only the size is fixed. The texts for a row with an infinite cell are left open.
    EXPECT_EQ(s->size2, 2);
}

TEST(DecimalExponent, PowerOfTheLeadingDigit) {
    const double inf = std::numeric_limits<double>::infinity();
    // The result is the exponent of scientific notation, with the sign ignored: 0.05 is 5 * 10^-2
    // and gives -2. The values 0.1 and 1000 sit on a power of ten, where a rounding error would
    // shift the answer by one. Zero, infinities and NaN give 0.
    struct Case {
        double x;
        int16_t e;
    } cases[] = {{5, 0}, {12.3, 1}, {-12.3, 1},     {0.5, -1},      {0.05, -2}, {0, 0},    {0.1, -1},
                 {1, 0}, {1000, 3}, {12345.678, 4}, {-0.00123, -3}, {inf, 0},   {-inf, 0}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(DecimalExponent(c.x), c.e) << c.x;
}

TEST(FormatReal, Texts) {
    // w counts the padding units: 12 with w = 2 in the proportional layout gets 2 * 2 blanks plus
    // the sign space, five in all. Halves go to the even digit, so 2.5 gives 2, 3.5 gives 4 and
    // 1.25 gives 1.2. A negative w or text that is no number gives a bare "0".
    struct Case {
        Variant x, notePad, w, digits;
        std::string text;
    } cases[] = {
        {12, 1, 0, 2, " 12.00"},    {12, 0, 2, 2, "     12.00"}, {-3.5, 1, 1, 1, " -3.5"},
        {0, 0, 1, 1, "  0.0"},      {2.5, 1, 0, 0, " 2"},        {3.5, 1, 0, 0, " 4"},
        {7, 1, -1, 2, "0"},         {"abc", 1, 0, 2, "0"},       {"1.25", 1, 0, 1, " 1.2"},
        {1e6, 1, 0, 0, " 1000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatReal(c.x, c.notePad, c.w, c.digits), c.text);
}

TEST(FormatReal, ANegativeNumberOfDecimalsBecomesZeroForTheCaller) {
    // The number of decimals is passed in a named Variant because FormatReal writes the corrected
    // value back into it. A literal would lose that.
    Variant digits(-3);
    EXPECT_EQ(FormatReal(2.7, 1, 0, digits), " 3");
    EXPECT_EQ(digits.ToDouble(), 0);
}

TEST(FormatComplex, Texts) {
    // The sign of the imaginary part becomes the joining " + " or " - ", and its magnitude
    // follows. A w1 of -1 reduces the real part to "0", while a w2 of -1 drops the imaginary part
    // altogether.
    struct Case {
        double re, im;
        Variant notePad, w1, w2, digits;
        std::string text;
    } cases[] = {
        {1.5, -2, 0, 0, 0, 1, " 1.5 - 2.0i"}, {1.5, -2, 1, 0, 0, 1, " 1.5 -  2.0i"},
        {1.5, -2, 0, -1, 0, 1, "0 - 2.0i"},   {1.5, -2, 0, 0, -1, 1, " 1.5"},
        {1.5, 2, 0, -1, 1, 1, "0 +   2.0i"},  {-1.5, 2, 1, 1, 2, 1, " -1.5 +   2.0i"},
        {0, 0, 1, 0, 0, 0, "0 + 0i"},         {3, -4, 0, 0, 0, 2, " 3.00 - 4.00i"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatComplex(c.re, c.im, c.notePad, c.w1, c.w2, c.digits), c.text);
    Variant digits(-1);
    EXPECT_EQ(FormatComplex(1, 1, 0, 0, 0, digits), " 1 + 1i");
    EXPECT_EQ(digits.ToDouble(), 0);
}

TEST(DisplayArrays, KeepTheBounds) {
    // Rows run from 0 to 1 and columns from 3 to 4, so a helper that assumes bounds starting at 1
    // would read the wrong cells.
    Array<double> a = Array<double>::Matrix(0, 1, 3, 4);
    a(0, 3) = -1, a(1, 3) = 2, a(0, 4) = 7, a(1, 4) = -9;
    const Array<double> scaled = ScaleArray(a, 10);
    EXPECT_EQ(scaled.LBound(1), 0);
    EXPECT_EQ(scaled.LBound(2), 3);
    EXPECT_EQ(scaled(1, 4), -90);
    EXPECT_EQ(ScaleArray(a, 1), a);
    const Array<double> abs = AbsArray(a);
    EXPECT_EQ(abs.LBound(2), 3);
    EXPECT_EQ(abs(1, 4), 9);
    // The maximum respects the sign: 7 wins over -9 here, and 9 wins only after AbsArray.
    EXPECT_EQ(MaxOfArray(a), 7);
    EXPECT_EQ(MaxOfArray(abs), 9);
    EXPECT_EQ(MaxOfArray(Array<double>::Vector(-2, {3, 8, 8, 1})), 8);
    // An array without elements has no maximum, so the call raises an error instead of returning a
    // number.
    EXPECT_THROW(MaxOfArray(Array<double>::Vector(1, 0)), vb::VbError);
}

TEST(DisplayArrays, AnyNonzero) {
    Array<double> rowZero = Array<double>::Matrix(0, 2, 0, 1);
    // The only nonzero cell lies in row 0, which a scan starting at row 1 would miss.
    rowZero(0, 1) = 3;
    EXPECT_TRUE(AnyNonzero(rowZero));
    EXPECT_FALSE(AnyNonzero(Array<double>::Matrix(0, 2, 0, 1)));
    EXPECT_TRUE(AnyNonzero(Array<double>::Vector(5, {0, 0, -1})));
    EXPECT_FALSE(AnyNonzero(Array<double>::Vector(5, {0, 0})));
    // A plain number is accepted like an array, and the empty Variant counts as zero.
    EXPECT_TRUE(AnyNonzero(4));
    EXPECT_FALSE(AnyNonzero(0));
    EXPECT_FALSE(AnyNonzero(Variant()));
}

}  // namespace
