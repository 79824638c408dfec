// The integer matrix's storage, conversions, access and reshape.
#include "matrix/integer/clsLong.h"

#include <gtest/gtest.h>

#include <functional>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/VbErrorCapture.h"

namespace {

const std::string kIndex = "Index exceeds matrix dimensions.";

std::shared_ptr<clsLong> New() {
    return std::make_shared<clsLong>();
}

// A single row is stored as an array of rank 1 and every other shape with rank 2, so a 3 x 1
// column has rank 2. The two forms take a different number of subscripts, which is why the rank is
// checked along with the bounds.
TEST(clsLong, InitialMatrixShapes) {
    struct Case {
        int32_t m, n, rank;
    };
    for (const Case& k : {Case{1, 3, 1}, Case{2, 3, 2}, Case{3, 1, 2}}) {
        auto l = New();
        l->Initial_matrix(k.m, k.n, "n");
        EXPECT_EQ(l->TypeOfMatrix, "L");
        EXPECT_EQ(l->Name, "n");
        Array<int32_t> a = l->GetRealAll();
        EXPECT_EQ(a.Rank(), k.rank);
        EXPECT_EQ(a.LBound(1), 1);
        // The last dimension counts the columns in either form: 3 for 1 x 3 and 2 x 3, 1 for 3 x
        // 1.
        EXPECT_EQ(a.UBound(k.rank), k.rank == 1 ? k.n : k.n);
    }
    auto l = New();
    EXPECT_EQ(VbErrorNumber([&] { l->Initial_matrix(0, 3); }), vb::SubscriptOutOfRange);
    // The refused size must not leave the object marked as an integer matrix.
    EXPECT_EQ(l->TypeOfMatrix, "");
    EXPECT_FALSE(New()->GetRealAll().HasStorage());
}

TEST(clsLong, SetRealAllRebases) {
    auto l = New();
    EXPECT_EQ(l->SetRealAll(Array<int32_t>::Vector(0, {4, 5, 6})), l);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {4, 5, 6}));

    // Rows 0 to 1 and columns 5 to 7 make a 2 x 3 matrix. After rebasing to 1, cell (0, 5) is
    // found at (1, 1) and cell (1, 7) at (2, 3).
    Array<int32_t> a = Array<int32_t>::Matrix(0, 1, 5, 7);
    a(0, 5) = 11;
    a(1, 7) = 22;
    l->SetRealAll(a);
    EXPECT_EQ(l->size1, 2);
    EXPECT_EQ(l->size2, 3);
    EXPECT_EQ(l->Real(1, 1), 11);
    EXPECT_EQ(l->Real(2, 3), 22);

    // One row given with two dimensions, numbered 3 to 3, is reduced to rank 1 on storing; the
    // column below keeps its rank of 2.
    Array<int32_t> row = Array<int32_t>::Matrix(3, 3, 1, 4);
    row(3, 4) = 7;
    l->SetRealAll(row);
    EXPECT_EQ(l->GetRealAll().Rank(), 1);
    EXPECT_EQ(l->Real(1, 4), 7);
    l->SetRealAll(Array<int32_t>::Rows({{1}, {2}}));
    EXPECT_EQ(l->GetRealAll().Rank(), 2);
}

// A tie goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. The
// object-to-object conversions that follow round by the same rule, so 0.5, 1.5, 2.5 become 0, 2,
// 2.
TEST(clsLong, ConversionRoundsHalfToEven) {
    auto l = New();
    l->SetRealAll_D(Array<double>::Vector(1, {2.5, 3.5, -2.5}));
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {2, 4, -2}));
    // Overflow: error 6, and the matrix keeps what it held before the call.
    EXPECT_EQ(VbErrorNumber([&] {
                  // The 1.0 can be converted before 1e10 exceeds the 32-bit range, so the new
                  // cells must not reach the matrix until all have passed. The name "x" is not
                  // taken over either.
                  l->SetRealAll_D(Array<double>::Vector(1, {1.0, 1e10}), "x");
              }),
              vb::Overflow);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {2, 4, -2}));
    EXPECT_EQ(l->size1, 1);
    EXPECT_EQ(l->size2, 3);
    EXPECT_EQ(l->TypeOfMatrix, "L");
    EXPECT_EQ(l->Name, "");

    auto r = MakeMatrix(Array<double>::Vector(1, {0.5, 1.5, 2.5}));
    l->CopyObjectDoubleToLong(*r);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {0, 2, 2}));
    auto c = MakeComplexMatrix(Array<double>::Vector(1, {1.4, 2.6}), Array<double>::Vector(1, {-0.5, 7.5}));
    l->CopyObjectComplexRealToLong(*c);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {1, 3}));
    l->CopyObjectComplexImageToLong(*c);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {0, 8}));
}

TEST(clsLong, SetArrayAndIsLong) {
    RecordingMsgBox box;
    auto l = New();
    // Each Variant is converted on its own: the text "7" counts as the number 7 and an Empty cell
    // as 0.
    l->SetArray(Array<Variant>::Vector(1, {Variant(1.0), Variant("7"), Variant()}));
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Vector(1, {1, 7, 0}));
    EXPECT_EQ(box.Count(), 0u);
    // A fractional value is not rounded here, unlike in SetRealAll_D. The call shows its message,
    // empties the matrix to 0 x 0 and still takes the new name, whereas an overflow raises an
    // error and keeps the old contents.
    l->SetArray(Array<Variant>::Vector(1, {Variant(1.0), Variant(2.5)}), "q");
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Incorect type of matrix"});
    EXPECT_EQ(l->size1, 0);
    EXPECT_EQ(l->size2, 0);
    EXPECT_EQ(l->Name, "q");

    struct Case {
        Variant v;
        bool expected;
    };
    // The answer depends on the values and on being an array, not on the element type: doubles
    // that are all 4.0 pass, one 2.5 fails, and a lone 3.0 fails although it is whole. The lower
    // bound does not matter.
    const Case cases[] = {
        {Variant(3.0), false},
        {Variant("12"), false},
        {Variant(Array<double>::Matrix(1, 2, 1, 3, 4.0)), true},
        {Variant(Array<double>::Vector(1, {1.0, 2.5})), false},
        {Variant(Array<Variant>::Vector(1, {Variant("x")})), false},
        {Variant(Array<int32_t>::Vector(0, {1, 2})), true},
    };
    for (const Case& k : cases) EXPECT_EQ(clsLong::IsLong(k.v), k.expected);
}

TEST(clsLong, AccessOutsideTheSizes) {
    RecordingMsgBox box;
    auto row = MakeLong(Array<int32_t>::Vector(1, {10, 20, 30}));
    // A row has only one subscript in storage, so after the message the row number 2 drops out and
    // column 1 is read, giving 10. The 2 x 2 matrix below uses both subscripts, so there the
    // message is followed by an error.
    EXPECT_EQ(row->Real(2, 1), 10);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{kIndex});
    auto sq = MakeLong(Array<int32_t>::Rows({{1, 2}, {3, 4}}));
    box.Clear();
    EXPECT_EQ(VbErrorNumber([&] { sq->Real(3, 1); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{kIndex});
    // The form with three arguments writes. Row 0 raises the error before anything is stored, as
    // the unchanged cells show.
    EXPECT_EQ(VbErrorNumber([&] { sq->Real(0, 1, 5); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(sq->GetRealAll(), Array<int32_t>::Rows({{1, 2}, {3, 4}}));

    box.Clear();
    // A written value is rounded like a converted one, 7.5 to 8, and GetArr hands it out as a
    // 32-bit integer. GetArr rounds its subscripts too, so column 2.5 means column 2.
    row->Set_elements_matrix(1, 2, 7.5);
    EXPECT_EQ(row->Real(1, 2), 8);
    Variant v = row->GetArr(1, 2);
    ASSERT_TRUE(std::holds_alternative<int32_t>(v.value()));
    EXPECT_EQ(std::get<int32_t>(v.value()), 8);
    EXPECT_EQ(std::get<int32_t>(row->GetArr(Variant(1.0), Variant(2.5)).value()), 8);
    EXPECT_EQ(box.Count(), 0u);
    EXPECT_EQ(VbErrorNumber([&] { row->Set_elements_matrix(1, 1, 3e9); }), vb::Overflow);
}

TEST(clsLong, CopyObjectIsIndependent) {
    auto l = MakeLong(Array<int32_t>::Rows({{1, 2}, {3, 4}}), "orig");
    auto c = l->CopyObject("x");
    EXPECT_EQ(c->Name, "x");
    EXPECT_EQ(c->size1, 2);
    c->Real(1, 1, 9);
    EXPECT_EQ(l->Real(1, 1), 1);
    // Copying needs existing cells: an object that was never filled raises an error instead of
    // giving an empty copy.
    EXPECT_EQ(VbErrorNumber([&] { New()->CopyObject(); }), vb::SubscriptOutOfRange);
}

TEST(clsLong, NewSizeOfMatrix) {
    RecordingMsgBox box;
    // [1 2 3; 4 5 6] in column-major order is 1 4 2 5 3 6.
    auto l = MakeLong(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}}));
    // The six cells are poured column by column into columns of three: 1, 4, 2 and then 5, 3, 6.
    auto r = l->NewSizeOfMatrix(3, 2);
    EXPECT_EQ(r->GetRealAll(), Array<int32_t>::Rows({{1, 5}, {4, 3}, {2, 6}}));
    EXPECT_EQ(r->TypeOfMatrix, "L");
    auto flat = l->NewSizeOfMatrix(1, 6);
    EXPECT_EQ(flat->GetRealAll(), Array<int32_t>::Vector(1, {1, 4, 2, 5, 3, 6}));
    // Asking for the size the matrix already has returns the same object, not a copy.
    EXPECT_EQ(flat->NewSizeOfMatrix(1, 6), flat);
    EXPECT_EQ(box.Count(), 0u);
    // 4 * 2 = 8 does not match the six cells, so the message appears and the result is an
    // unchanged copy in a separate object.
    auto copy = l->NewSizeOfMatrix(4, 2);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Parameters Must be as NewSize1*NewSize2=size1*size2"});
    EXPECT_NE(copy, l);
    EXPECT_EQ(copy->GetRealAll(), l->GetRealAll());
}

}  // namespace

// Both fills start with a value that converts and end with one outside the 32-bit range. Since
// -1e10 is a whole number, SetArray does not turn it away with the message it has for fractions
// but raises the overflow. Contents, sizes, name and type must all survive.
TEST(clsLong, AFillThatOverflowsPartWayKeepsTheOldContents) {
    using testing_real::LongMat, testing_real::LongRows, testing_real::RowsOf;
    const std::shared_ptr<clsLong> l = LongMat({{1, 2}, {3, 4}});
    l->Name = "old";
    const std::vector<std::function<void()>> fills = {
        [&] { l->SetRealAll_D(Array<double>::Vector(1, {1.0, 1e10}), "new"); },
        [&] { l->SetArray(Array<Variant>::Vector(1, {Variant(5.0), Variant(-1e10)}), "new"); },
    };
    // The same matrix goes through both fills, so the second one also relies on the first having
    // changed nothing.
    for (const auto& fill : fills) {
        EXPECT_EQ(VbErrorNumber(fill), vb::Overflow);
        EXPECT_EQ(RowsOf(*l), (LongRows{{1, 2}, {3, 4}}));
        EXPECT_EQ(l->size1, 2);
        EXPECT_EQ(l->size2, 2);
        EXPECT_EQ(l->Name, "old");
        EXPECT_EQ(l->TypeOfMatrix, "L");
    }
}
