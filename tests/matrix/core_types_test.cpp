// Arrays with any lower bounds, tagged values and the numeric text they accept.
#include <gtest/gtest.h>

#include "matrix/core/Array.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/Variant.h"

TEST(Array, BoundsCountsAndColumnMajorCells) {
    // The arguments are lower and upper bound per dimension: rows 0 to 1, columns 5 to 7, six
    // cells in all.
    Array<double> a = Array<double>::Matrix(0, 1, 5, 7);
    EXPECT_EQ(a.Rank(), 2);
    EXPECT_EQ(a.LBound(1), 0);
    EXPECT_EQ(a.UBound(2), 7);
    EXPECT_EQ(a.Count(2), 3);
    a(1, 5) = 2;
    a(0, 6) = 3;
    // With two rows, cell (1, 5) lies at 0 * 2 + 1 = 1 and cell (0, 6) at 1 * 2 + 0 = 2.
    EXPECT_EQ(a.Cells()[1], 2);  // the first index varies fastest
    EXPECT_EQ(a.Cells()[2], 3);
    EXPECT_FALSE(a.BasedAtOne());

    Array<int32_t> rows = Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(rows(2, 1), 4);
    // Rows takes its input row by row but stores it column by column, so the raw cells come out
    // reordered.
    EXPECT_EQ(rows.Cells(), (std::vector<int32_t>{1, 4, 2, 5, 3, 6}));
}

TEST(Array, SubscriptsOutsideTheBoundsRaiseError9) {
    Array<double> v = Array<double>::Vector(0, {1, 2, 3});
    EXPECT_EQ(v(2), 3);
    // Fails when the call returns normally or raises another number; an exception of another type
    // escapes to the test framework.
    auto expect9 = [](auto f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, 9);
        }
    };
    expect9([&] { (void)v(3); });
    expect9([&] { (void)v(-1); });
    // A second subscript or second bound on a vector is refused just like one out of range, and so
    // is asking an array without dimensions for a bound.
    expect9([&] { (void)v(1, 1); });
    expect9([&] { (void)v.LBound(2); });
    expect9([] { (void)Array<double>().UBound(1); });
}

TEST(Array, EmptyVectorHasNoCells) {
    // An upper bound one below the lower one gives no cells but still one dimension, so UBound
    // answers 0 instead of raising 9.
    Array<double> v = Array<double>::Vector(1, 0);
    EXPECT_EQ(v.Rank(), 1);
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.UBound(), 0);
}

TEST(Variant, KeepsEmptyMissingAndNullApart) {
    // A null pointer makes an object Variant that refers to nothing, which is not the same as an
    // empty one.
    Variant empty, missing = Variant::MissingArg(), null = nullptr;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsMissing());
    EXPECT_TRUE(missing.IsMissing());
    EXPECT_FALSE(missing.IsEmpty());
    EXPECT_TRUE(null.IsObject());
    EXPECT_TRUE(null.IsNothing());
    EXPECT_FALSE(null.IsEmpty());
}

TEST(Variant, NumericTestAndConversion) {
    struct Case {
        Variant v;
        bool numeric;
        // Read only for numeric cases; the others must throw on conversion. Text such as "inf" or
        // "0x10" is refused although C's own number parser accepts it.
        double value;
    } cases[] = {
        {Variant(), true, 0},           {Variant(3.5), true, 3.5},     {Variant(int32_t{-7}), true, -7},
        {Variant("12"), true, 12},      {Variant(" -2.5e3 "), true, -2500},
        {Variant("+.5"), true, 0.5},    {Variant("5."), true, 5},      {Variant("1E-2"), true, 0.01},
        {Variant("x"), false, 0},       {Variant(""), false, 0},       {Variant("1 2"), false, 0},
        {Variant("inf"), false, 0},     {Variant("nan"), false, 0},    {Variant("0x10"), false, 0},
        {Variant("1e"), false, 0},      {Variant("."), false, 0},      {Variant("--1"), false, 0},
        {Variant(Array<double>::Vector(1, 1)), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.IsText() ? c.v.Text() : "non-text");
        EXPECT_EQ(c.v.IsNumeric(), c.numeric);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(c.v.ToDouble(), c.value);
        } else {
            EXPECT_THROW(c.v.ToDouble(), vb::VbError);
        }
    }
}

TEST(Variant, HoldsTypedArrays) {
    Variant v(Array<int32_t>::Vector(0, {4, 5}));
    ASSERT_TRUE(v.IsArray());
    EXPECT_EQ(v.Arr().LBound(), 0);
    EXPECT_NE(v.ArrayOf<int32_t>(), nullptr);
    // ArrayOf needs the exact element type: it gives null for double here and converts nothing.
    EXPECT_EQ(v.ArrayOf<double>(), nullptr);
    EXPECT_EQ(v.Arr().At(1).ToDouble(), 5);
}

TEST(Rounding, HalfToEvenAndInt) {
    const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {0.4999, 0}, {1.6, 2}};
    for (const auto& c : cases) EXPECT_EQ(matrix::RoundHalfEven(c[0]), c[1]) << c[0];
    // Int rounds towards minus infinity, so -0.5 gives -1, not 0.
    EXPECT_EQ(matrix::Int(-0.5), -1);
    // Rounding comes before the range check matters: this value rounds down to the largest 32-bit
    // integer, while 3e9 has no such integer and raises an error.
    EXPECT_EQ(matrix::ToLongHalfEven(2147483647.4), 2147483647);
    EXPECT_THROW(matrix::ToLongHalfEven(3e9), vb::VbError);
}
