// The operand tests and shared numeric helpers: array measures, numeric, integral and complex
// tests, the complex-notation parser, the arc tangent, complex ordering, Any, and copies of
// values that may hold matrix objects.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/kinds/LateBound.h"
#include "matrix/core/OperandTests.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

namespace {

// Turns the 1 x 2 integer matrix of rows and columns into a plain vector. It dereferences the
// result unchecked, so it may only be given arrays; for other values GetSizeOfArray returns null.
std::vector<int32_t> SizeOf(const Variant& v) {
    auto s = GetSizeOfArray(v);
    return {s->Real(1, 1), s->Real(1, 2)};
}

}  // namespace

TEST(GetSizeOfArray, MeasuresByRank) {
    // A vector measures as one row. Bounds 0 to 4 hold five cells, so the size is 1 x 5.
    EXPECT_EQ(SizeOf(Variant(Array<double>::Vector(0, 4))), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(SizeOf(Variant(Array<double>::Matrix(1, 3, 0, 1))), (std::vector<int32_t>{3, 2}));
    // A second dimension starting at -1 is still a second dimension.
    EXPECT_EQ(SizeOf(Variant(Array<int32_t>::Matrix(1, 3, -1, 0))), (std::vector<int32_t>{3, 2}));
    // A vector without cells is still one row, of length 0.
    EXPECT_EQ(SizeOf(Variant(Array<std::string>::Vector(1, 0))), (std::vector<int32_t>{1, 0}));
}

TEST(GetSizeOfArray, RefusesAValueThatIsNoArray) {
    RecordingMsgBox box;
    EXPECT_EQ(GetSizeOfArray(Variant(7.0)), nullptr);
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Error using  GetSizeOfArray . Type of Parrametr must be array."}));
}

TEST(ArrayTests, NumericIntegralAndTwoDimensional) {
    // The text "3" counts as a number and as an integer, since its value is tested and not its
    // type.
    Array<Variant> mixed = Array<Variant>::Vector(1, {Variant(1.0), Variant(2.0), Variant("3")});
    Array<Variant> fraction = Array<Variant>::Vector(1, {Variant(1.0), Variant(2.5)});
    Array<Variant> text = Array<Variant>::Vector(1, {Variant(1.0), Variant("x")});
    // An empty cell passes both tests, as it converts to 0.
    Array<Variant> withEmpty = Array<Variant>::Vector(1, {Variant(), Variant(int32_t{4})});
    struct Case {
        const char* what;
        Variant v;
        // Arrays without cells pass the numeric and integral tests because no cell fails them.
        // twoD also needs cells along the second dimension, and a value that is no array fails all
        // three.
        bool numeric, integral, twoD;
    } cases[] = {
        {"1, 2.0, '3'", Variant(mixed), true, true, false},
        {"1, 2.5", Variant(fraction), true, false, false},
        {"1, 'x'", Variant(text), false, false, false},
        {"empty, 4", Variant(withEmpty), true, true, false},
        {"no cells", Variant(Array<double>::Vector(1, 0)), true, true, false},
        {"2x2", Variant(Array<double>::Rows({{1, 2}, {3, 4.5}})), true, false, true},
        {"empty 2nd dim", Variant(Array<double>::Matrix(1, 2, 1, 0)), true, true, false},
        {"number", Variant(7.0), false, false, false},
        {"text", Variant("7"), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsNumericArray(c.v), c.numeric);
        EXPECT_EQ(IsIntegralArray(c.v), c.integral);
        EXPECT_EQ(Is2DArray(c.v), c.twoD);
    }
}

TEST(IsComplexValue, ComplexNotation) {
    struct Case {
        Variant v;
        // Only a lower-case i at the end marks the imaginary part. Blanks may stand around the
        // sign between the parts, but not in place of it: " 3 + 4i " passes and "1 2i" does not.
        bool expected;
    } cases[] = {
        {Variant(5.0), true},        {Variant("5"), true},          {Variant("i"), true},
        {Variant("-i"), true},       {Variant("+i"), true},         {Variant("2i"), true},
        {Variant("-2.5e-3i"), true}, {Variant("3+4i"), true},       {Variant("3-4i"), true},
        {Variant("1.5+i"), true},    {Variant("1e-3+2E5i"), true},  {Variant("1+2.5e-3i"), true},
        {Variant(" 3 + 4i "), true}, {Variant("3 +4i"), true},      {Variant("3+ 4i"), true},
        {Variant("3+4I"), false},    {Variant("I"), false},         {Variant("3+4j"), false},
        {Variant("abc"), false},     {Variant("i5"), false},        {Variant("a.5i"), false},
        {Variant("1 2i"), false},    {Variant(""), false},          {Variant("1.5-2.25i"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsComplexValue(c.v), c.expected) << c.v.ToText();
}

TEST(IsComplexValue, ObjectsByKind) {
    RecordingMsgBox box;
    EXPECT_TRUE(IsComplexValue(Variant(std::make_shared<clsComplex>())));
    EXPECT_EQ(box.Count(), 0u);

    auto real = std::make_shared<clsMatrix>();
    real->Initial_matrix(1, 1);
    // Refusing an object also shows a message, once per refused object, which the prompts below
    // count; the complex number above passed without one.
    EXPECT_FALSE(IsComplexValue(Variant(real)));
    // An uninitialised matrix carries the empty tag but is no complex scalar.
    EXPECT_FALSE(IsComplexValue(Variant(std::make_shared<clsMatrix>())));
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{"Incorrect type of object.", "Incorrect type of object."}));
}

TEST(IsComplexArray, ObjectCellsFailSilently) {
    RecordingMsgBox box;
    auto real = std::make_shared<clsMatrix>();
    real->Initial_matrix(1, 1);
    Array<Variant> good = Array<Variant>::Vector(1, {Variant(std::make_shared<clsComplex>()), Variant("2+3i"), Variant(1.0)});
    // The valid text comes first, so the test has to go past it and reach the matrix in the second
    // cell.
    Array<Variant> bad = Array<Variant>::Vector(1, {Variant("2+3i"), Variant(real)});
    EXPECT_TRUE(IsComplexArray(Variant(good)));
    EXPECT_FALSE(IsComplexArray(Variant(bad)));
    EXPECT_FALSE(IsComplexArray(Variant(1.0)));
    // Unlike IsComplexValue, the array test refuses a matrix object without a message.
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Atan2, Quadrants) {
    // The results are compared exactly, so this 15-digit value has to be used as it stands; a more
    // precise pi would differ in the last digits and fail.
    const double pi = 3.14159265358979;
    struct Case {
        // For negative x the plain arc tangent is shifted by pi: (1, -1) gives -pi/4 + pi = 3pi/4,
        // and (-1, -1) gives pi/4 - pi = -3pi/4. The origin, which has no angle, gives 0.
        double y, x, expected;
    } cases[] = {
        {0, 0, 0},    {0, 2, 0},          {0, -1, pi},  {1, 0, pi / 2}, {-1, 0, -pi / 2},
        {1, 1, std::atan(1.0)}, {1, -1, std::atan(-1.0) + pi}, {-1, -1, std::atan(1.0) - pi},
    };
    for (const auto& c : cases) EXPECT_EQ(Atan2(c.y, c.x), c.expected) << c.y << "," << c.x;
}

TEST(CompareComplexAbs, SquaredModuliWithTolerance) {
    EXPECT_EQ(CompareComplexAbs(3, 4, 0, 5, Variant(0.0)), 0);
    // The squares are 25 and 24.01, so the first is greater and the sign turns when the operands
    // are swapped. Against 4.95 the gap is 25 - 24.5025 = 0.4975, within the tolerance of 1, and
    // the two count as level.
    EXPECT_EQ(CompareComplexAbs(3, 4, 0, 4.9, Variant(0.0)), 1);
    EXPECT_EQ(CompareComplexAbs(0, 4.9, 3, 4, Variant(0.0)), -1);
    EXPECT_EQ(CompareComplexAbs(3, 4, 0, 4.95, Variant(1.0)), 0);
}

TEST(Any, LinesWithANonzeroCell) {
    Array<double> a = Array<double>::Matrix(1, 2, 1, 3);
    // The only nonzero cell of the 2 x 3 array, in row 2 and column 3: per column the answer is 0,
    // 0, 1 and per row 0, 1.
    a(2, 3) = 5;
    EXPECT_EQ(Any(a).Cells(), (std::vector<double>{0, 0, 1}));
    Array<double> byRow = Any(a, Variant(2.0));
    // Answers per row come back as a two-dimensional column, not as a vector.
    EXPECT_EQ(byRow.Rank(), 2);
    EXPECT_EQ(byRow.Count(1), 2);
    EXPECT_EQ(byRow.Cells(), (std::vector<double>{0, 1}));
    // On a matrix, passing 1 gives one answer per row, while leaving the dimension out gives one
    // per column, so the two calls are not interchangeable.
    EXPECT_EQ(Any(a, Variant(1.0)).Cells(), (std::vector<double>{0, 1}));

    Array<double> v = Array<double>::Vector(0, {0, 3, 0});
    EXPECT_EQ(Any(v).Cells(), (std::vector<double>{1}));
    // On a vector, 1 answers cell by cell and 2 gives no cells; only the call without a dimension
    // reduces the whole vector to one answer.
    EXPECT_EQ(Any(v, Variant(1.0)).Cells(), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(Any(v, Variant(2.0)).size(), 0u);
    EXPECT_EQ(Any(Array<double>::Vector(1, {0, 0})).Cells(), (std::vector<double>{0}));
}

TEST(CopyMatrixObject, CopiesByKind) {
    auto m = std::make_shared<clsMatrix>()->SetRealAll(Array<double>::Vector(1, {1, 2}), "m");
    Variant copy = CopyMatrixObject(Variant(m));
    auto c = std::dynamic_pointer_cast<clsMatrix>(copy.Object());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, m);
    // The copy does not take over the name "m".
    EXPECT_EQ(c->Name, "");
    // Writing to the copy must leave the source at 1, which shows that the cells were copied and
    // not shared.
    c->Real(1, 1, 9.0);
    EXPECT_EQ(m->Real(1, 1), 1);

    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 1);
    // This kind is the exception: the same object comes back, so a change made through the result
    // also changes the source.
    EXPECT_EQ(CopyMatrixObject(Variant(v)).Object(), v);

    EXPECT_EQ(CopyMatrixObject(Variant(3.0)).ToDouble(), 3);

    // A matrix that was never sized has an empty tag but still gives a new matrix of its own kind.
    auto fresh = std::make_shared<clsMatrix>();
    auto freshCopy = std::dynamic_pointer_cast<clsMatrix>(CopyMatrixObject(Variant(fresh)).Object());
    ASSERT_NE(freshCopy, nullptr);
    EXPECT_NE(freshCopy, fresh);
    EXPECT_EQ(freshCopy->TypeOfMatrix, "");

    auto scalar = std::make_shared<clsComplex>();
    scalar->Real = 2;
    scalar->Image = -1;
    auto scalarCopy = std::dynamic_pointer_cast<clsComplex>(CopyMatrixObject(Variant(scalar)).Object());
    ASSERT_NE(scalarCopy, nullptr);
    EXPECT_NE(scalarCopy, scalar);
    EXPECT_EQ(scalarCopy->Image, -1);

    auto odd = std::make_shared<clsMatrix>();
    // The tag decides how a matrix is copied: with one that matches no kind the result is an empty
    // Variant, even though the object is a clsMatrix.
    odd->TypeOfMatrix = "zz";
    EXPECT_TRUE(CopyMatrixObject(Variant(odd)).IsEmpty());
}

TEST(LateBound, MembersReachedByNameFindTheKindsOwnMember) {
    auto m = std::make_shared<clsMatrix>()->SetRealAll(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}));
    // The static type is now the general object reference, so the calls below must find the
    // members from the object itself.
    ObjRef o = m;
    EXPECT_EQ(late::size1(o), 2);
    EXPECT_EQ(late::size2(o), 3);
    EXPECT_EQ(late::Real(o, 2, 3).ToDouble(), 6);
    EXPECT_EQ(late::GetRealAll(o).Arr().Rank(), 2);
    EXPECT_EQ(late::GetArr(o, Variant(1.0), Variant(2.0)).ToDouble(), 2);
    EXPECT_EQ(late::size1(late::Transpose(o)), 3);
    // The product comes back as a Variant and is cast to the real kind first; cell (2, 3) is 6 * 2
    // = 12.
    auto product = std::dynamic_pointer_cast<clsMatrix>(late::Times(o, Variant(2.0)).Object());
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Real(2, 3), 12);

    auto scalar = std::make_shared<clsComplex>();
    scalar->Real = 3;
    scalar->Image = -4;
    // The same name serves both shapes of object: a matrix cell needs row and column, a complex
    // number takes no subscripts.
    EXPECT_EQ(late::Real(scalar).ToDouble(), 3);
    EXPECT_EQ(late::Image(scalar).ToDouble(), -4);
}

TEST(LateBound, AMissingMemberRaises438AndANullReference91) {
    auto scalar = std::make_shared<clsComplex>();
    // 438 is the Visual Basic error for a member the object does not have: a complex number has no
    // size and a real matrix no imaginary array. A null reference raises 91 instead, as there is
    // no object to ask.
    EXPECT_EQ(VbErrorNumber([&] { late::size1(scalar); }), 438);
    EXPECT_EQ(VbErrorNumber([&] { late::GetImageAll(std::make_shared<clsMatrix>()); }), 438);
    EXPECT_EQ(VbErrorNumber([] { late::size1(nullptr); }), 91);
    EXPECT_EQ(VbErrorNumber([] { late::Transpose(nullptr); }), 91);
}
