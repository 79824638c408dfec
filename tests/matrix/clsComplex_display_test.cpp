// The display text of the complex scalar: one text cell of z scaled by a power of ten so that the
// larger part has the asked number of integer digits, the separators and sign blanks, the name
// and the power of ten of the text matrix.
#include <gtest/gtest.h>

#include <cstdint>

#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

TEST(clsComplexMatrixToString, TextAndPowerOfTen) {
    // With no field given the larger part is brought to two integer digits: 500 is shown as 50
    // with power 1, and 1234.5 as 12.3 with power 2. Both parts share the power, so 1+250i becomes
    // 0.1 + 25.0i. Field 4 leaves 1234.5 whole. A positive real part has a blank where the minus
    // would be; zero has none. The ties 0.25 and 2.5 appear as 0.2 and 2.
    struct Case {
        const char* what;
        double re, im;
        Variant field, tolerance, notePad;
        std::string text;
        int16_t power;
    } cases[] = {
        {"negative imaginary part", 3, -4, Variant::MissingArg(), 2, 0, " 3.00 - 4.00i", 0},
        {"zero", 0, 0, Variant::MissingArg(), 0, 0, "0 + 0i", 0},
        {"negative real part", -0.25, 0, Variant::MissingArg(), 1, 0, "-0.2 + 0.0i", 0},
        {"rounded to zero keeps the minus", -0.01, -0.0004, Variant::MissingArg(), 1, 0, "-0.0 - 0.0i", 0},
        {"hundreds", 500, 0, Variant::MissingArg(), 0, 0, " 50 + 0i", 1},
        {"field 4", 1234.5, 0, 4, 1, 0, " 1234.5 + 0.0i", 0},
        {"small imaginary part", 1234.5, 0.5, Variant::MissingArg(), 1, 0, " 12.3 + 0.0i", 2},
        {"larger imaginary part", 1, 250, Variant::MissingArg(), 1, 0, " 0.1 + 25.0i", 1},
        {"small values are not scaled up", 0.05, -0.002, Variant::MissingArg(), 3, 0, " 0.050 - 0.002i", 0},
        {"layout is not read", 3, -4, Variant::MissingArg(), 2, 1, " 3.00 - 4.00i", 0},
        {"negative decimals count as 0", 2.5, 1, Variant::MissingArg(), -1, 0, " 2 + 1i", 0},
        {"missing decimals", 1, 1, Variant::MissingArg(), Variant::MissingArg(), Variant::MissingArg(),
         " 1.0000 + 1.0000i", 0},
        {"very large parts", 1e200, -1e199, Variant::MissingArg(), 0, 0, " 10 - 1i", 199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One recorder per case, made before the call, so a message is blamed on the right row.
        RecordingMsgBox box;
        auto z = MakeComplex(c.re, c.im);
        z->Name = "z";
        auto s = z->MatrixToString(c.field, c.tolerance, "shown", c.notePad);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->TypeOfMatrix, "s");
        EXPECT_EQ(s->Name, "shown");
        EXPECT_EQ(s->size1, 1);
        EXPECT_EQ(s->size2, 1);
        EXPECT_EQ(s->Real(1, 1), c.text);
        // The stored type is checked before the value, because the conversion to double would hide
        // a different integer type.
        ASSERT_TRUE(std::holds_alternative<int16_t>(s->PowerOfExp.value()));
        EXPECT_EQ(s->PowerOfExp.ToDouble(), c.power);
        // The scaling must be done on copies: the number and its own name stay as they were.
        EXPECT_EQ(z->Real, c.re);
        EXPECT_EQ(z->Image, c.im);
        EXPECT_EQ(z->Name, "z");
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(clsComplexMatrixToString, NameDefaultsToEmpty) {
    // Without a name the result's name is empty. The power and the blank follow the rules of the
    // table above.
    auto s = MakeComplex(1, -1)->MatrixToString(Variant::MissingArg(), 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "");
    EXPECT_EQ(s->Real(1, 1), " 1 - 1i");
}

}  // namespace
