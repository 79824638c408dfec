// The text matrix: storage, access and shape operations.
#include "matrix/scalar/clsString.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

namespace {

// Takes the text matrix through filling, reading and reshaping, mostly by comparing GetRealAll
// with an expected array, which covers bounds, rank and cells at once. RedimPreserve, CatRefresh
// and Rearrange change the receiver, while CopyObject, Transpose and OutMatrix hand back another
// matrix. Refused requests show up as prompts in a RecordingMsgBox; raised runtime errors are
// caught by VbErrorNumber, which gives their number. Reading a cell outside the store does both,
// message and error.
const std::string kIndex = "Index exceeds matrix dimensions.";
using Texts = std::vector<std::string>;

// SetRealAll returns the object it was called on, so the returned pointer keeps the new matrix
// alive.
std::shared_ptr<clsString> Make(const Array<std::string>& a) {
    return std::make_shared<clsString>()->SetRealAll(a);
}

// A 2 x 3 matrix holding A..F column by column.
std::shared_ptr<clsString> AtoF() {
    // With the letters running down the columns, NewSizeOfMatrix can be checked by the alphabet,
    // since it takes the cells in that order.
    return Make(Array<std::string>::Rows({{"A", "C", "E"}, {"B", "D", "F"}}));
}

TEST(clsString, NewObjectAndInitialMatrix) {
    auto s = std::make_shared<clsString>();
    EXPECT_TRUE(s->PowerOfExp.IsEmpty());
    EXPECT_EQ(s->TypeOfMatrix, "");
    s->Initial_matrix(1, 3, "t");
    EXPECT_EQ(s->TypeOfMatrix, "s");
    EXPECT_EQ(s->Name, "t");
    // The ASSERT guards the next line: std::get throws if the Variant holds another type.
    // Initial_matrix has turned the empty value into a 16-bit 0.
    ASSERT_TRUE(std::holds_alternative<int16_t>(s->PowerOfExp.value()));
    EXPECT_EQ(std::get<int16_t>(s->PowerOfExp.value()), 0);
    EXPECT_EQ(s->Real(1, 2), "");
    EXPECT_EQ(VbErrorNumber([&] { s->Initial_matrix(0, 2); }), vb::SubscriptOutOfRange);
    // The refused call asked for 2 columns; the 3 of the earlier call must still be there.
    EXPECT_EQ(s->size2, 3);
}

TEST(clsString, SetRealAllShapes) {
    struct Case {
        Array<std::string> a;
        int32_t rows, cols, rank;
    };
    // Bounds 2..3 and 5..6, so element (2, 5) has to become cell (1, 1).
    Array<std::string> b = Array<std::string>::Matrix(2, 3, 5, 6);
    b(2, 5) = "first";
    // The second case has two dimensions but a single row with columns 0..3, so it is stored with
    // rank 1 and 4 columns. The column in the third case keeps rank 2.
    const Case cases[] = {
        {Array<std::string>::Vector(0, {"a", "b", "c"}), 1, 3, 1},
        {Array<std::string>::Matrix(1, 1, 0, 3), 1, 4, 1},
        {Array<std::string>::Matrix(1, 3, 1, 1), 3, 1, 2},
        {b, 2, 2, 2},
    };
    for (const Case& k : cases) {
        auto s = std::make_shared<clsString>();
        // Set before the fill to show that SetRealAll leaves PowerOfExp alone, whereas
        // Initial_matrix sets it to 0.
        s->PowerOfExp = Variant(int16_t{3});
        EXPECT_EQ(s->SetRealAll(k.a, "n"), s);
        EXPECT_EQ(s->size1, k.rows);
        EXPECT_EQ(s->size2, k.cols);
        EXPECT_EQ(s->GetRealAll().Rank(), k.rank);
        EXPECT_EQ(std::get<int16_t>(s->PowerOfExp.value()), 3);
    }
    EXPECT_EQ(Make(b)->Real(1, 1), "first");
}

TEST(clsString, AccessAndMessages) {
    RecordingMsgBox box;
    auto s = Make(Array<std::string>::Vector(1, {"x", "y", "z"}));
    // In a one-row store the column alone finds the cell: row 5 brings the message, but column 2
    // is still read.
    EXPECT_EQ(s->Real(5, 2), "y");
    EXPECT_EQ(box.Prompts(), Texts{kIndex});
    box.Clear();
    // Column 4 lies outside the store, so the message is followed by a runtime error. The real
    // matrix returns 0 in such a case.
    EXPECT_EQ(VbErrorNumber([&] { s->Real(1, 4); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Prompts(), Texts{kIndex});
    box.Clear();
    // 2.5 is rounded to the even number 2, which selects "y" and not "z".
    EXPECT_EQ(s->GetArr(Variant(1.0), Variant(2.5)).Text(), "y");
    // A number given to a cell is stored as its text.
    s->Set_elements_matrix(1, 1, 2.5);
    EXPECT_EQ(s->Real(1, 1), "2.5");
    EXPECT_EQ(box.Count(), 0u);
    auto fresh = std::make_shared<clsString>();
    // Without a store there is nothing to read or copy, so both calls raise the error.
    EXPECT_EQ(VbErrorNumber([&] { fresh->Real(1, 1); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(VbErrorNumber([&] { fresh->CopyObject(); }), vb::SubscriptOutOfRange);
}

TEST(clsString, CopyTransposeRedim) {
    auto s = AtoF();
    s->PowerOfExp = Variant(int16_t{2});
    auto c = s->CopyObject("c");
    EXPECT_EQ(c->Name, "c");
    // PowerOfExp is not copied: the source holds 2, the copy is empty.
    EXPECT_TRUE(c->PowerOfExp.IsEmpty());
    c->Real(1, 1, "changed");
    EXPECT_EQ(s->Real(1, 1), "A");

    auto t = s->Transpose();
    EXPECT_EQ(t->size1, 3);
    EXPECT_EQ(t->Real(3, 2), "F");
    auto one = Make(Array<std::string>::Vector(1, {"q"}));
    auto t1 = one->CTranspose();
    // Even for a single cell, where nothing moves, the result is a new object.
    EXPECT_NE(t1, one);
    EXPECT_EQ(t1->Real(1, 1), "q");
    auto rowT = Make(Array<std::string>::Vector(1, {"a", "b"}))->Transpose();
    EXPECT_EQ(rowT->GetRealAll().Rank(), 2);

    auto wide = Make(Array<std::string>::Matrix(1, 3, 1, 4, "w"));
    // The argument counts columns, so the three rows stay and each is cut from 4 cells to 2.
    wide->RedimPreserve(2);
    EXPECT_EQ(wide->size2, 2);
    EXPECT_EQ(wide->GetRealAll(), Array<std::string>::Matrix(1, 3, 1, 2, "w"));
    auto row = Make(Array<std::string>::Vector(1, {"a", "b", "c"}));
    row->RedimPreserve(5);
    // Added cells hold the empty text.
    EXPECT_EQ(row->GetRealAll(), Array<std::string>::Vector(1, {"a", "b", "c", "", ""}));
}

TEST(clsString, CatRefresh) {
    auto s = std::make_shared<clsString>();
    auto b = Make(Array<std::string>::Vector(1, {"p", "q"}));
    auto keep = b;
    // An unfilled receiver takes over the cells and the type mark. The pointer b is passed by
    // reference and is null afterwards.
    s->CatRefresh(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(s->GetRealAll(), Array<std::string>::Vector(1, {"p", "q"}));
    EXPECT_EQ(s->TypeOfMatrix, "s");
}

TEST(clsString, Rearrange) {
    RecordingMsgBox box;
    auto s = Make(Array<std::string>::Rows({{"1", "a"}, {"2", "b"}, {"3", "c"}}));
    // The last argument chooses what is exchanged: 1 for rows, 2 for columns. The second call
    // works on the result of the first, since the exchange happens in place.
    s->Rearrange(1, 3, Variant(1.0));
    EXPECT_EQ(s->GetRealAll(), Array<std::string>::Rows({{"3", "c"}, {"2", "b"}, {"1", "a"}}));
    s->Rearrange(1, 2, Variant(2.0));
    EXPECT_EQ(s->GetRealAll(), Array<std::string>::Rows({{"c", "3"}, {"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(box.Count(), 0u);

    auto sq = Make(Array<std::string>::Matrix(1, 3, 1, 3, "k"));
    // Both answers are tried, because the box offers OK and Cancel and neither may let the
    // exchange with the missing column 4 go ahead.
    for (vb::MsgBoxResult answer : {vb::vbOK, vb::vbCancel}) {
        box.Clear();
        box.Answer(answer);
        sq->Rearrange(1, 4, Variant(2.0));
        ASSERT_EQ(box.Count(), 1u);
        EXPECT_EQ(box.Shown()[0].Prompt,
                  "Error using Rearrange\r\n---------------------------\r\n"
                  "Number of Columns must be <=Size2 .");
        EXPECT_EQ(box.Shown()[0].Buttons, vb::vbOKCancel | vb::vbExclamation);
    }
    box.Clear();
    // Here the first index is the one out of range, whereas above it was the second.
    sq->Rearrange(4, 1, Variant(1.0));
    EXPECT_EQ(
        box.Prompts(),
        Texts{"Error using Rearrange\r\n---------------------------\r\nNumber of rows must be <=Size1 ."});
    EXPECT_EQ(sq->GetRealAll(), Array<std::string>::Matrix(1, 3, 1, 3, "k"));
}

TEST(clsString, OutMatrix) {
    RecordingMsgBox box;
    auto row = Make(Array<std::string>::Vector(1, {"a", "b", "c", "d", "e"}));
    int32_t bottom = 0, right = 0;
    // For a vector with bottom and right at 0, the first two numbers are read as from and to:
    // cells 2 to 3. The full corner is then written back, bottom 1 and right 3 for a row, bottom 3
    // and right 1 for a column.
    auto part = row->OutMatrix(2, 3, bottom, right);
    EXPECT_EQ(part->GetRealAll(), Array<std::string>::Vector(1, {"b", "c"}));
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(right, 3);

    auto col = Make(Array<std::string>::Rows({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
    // Reset to 0, because the call before has written its corner into both variables.
    bottom = right = 0;
    EXPECT_EQ(col->OutMatrix(2, 3, bottom, right)->GetRealAll(), Array<std::string>::Rows({{"b"}, {"c"}}));
    EXPECT_EQ(bottom, 3);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(box.Count(), 0u);

    auto sq = Make(Array<std::string>::Rows({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}));
    // With all four bounds given, rows 2..2 and columns 1..3 are cut out. The single row comes
    // back in one dimension.
    int32_t b2 = 2, r2 = 3;
    auto mid = sq->OutMatrix(2, 1, b2, r2);
    EXPECT_EQ(mid->GetRealAll(), Array<std::string>::Vector(1, {"d", "e", "f"}));

    struct Case {
        std::shared_ptr<clsString> m;
        int32_t top, left, bottom, right;
        std::string message;
    };
    // A general matrix needs all four numbers. The vectors fail because 4 is greater than 2 and
    // because 6 exceeds the 5 cells; in the last case bottom 4 exceeds 3 rows.
    const Case refused[] = {
        {sq, 2, 3, 0, 0, "Missing two parametrs"},
        {row, 4, 2, 0, 0, "Index exceeds matrix dimensions  Or  Left > Right."},
        {col, 3, 6, 0, 0, "Index exceeds matrix dimensions Or Top > Buttom  ."},
        {sq, 1, 1, 4, 2, "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right."},
    };
    // The case is copied, not referenced, because OutMatrix takes bottom and right by reference
    // and the table is const.
    for (Case k : refused) {
        box.Clear();
        EXPECT_EQ(k.m->OutMatrix(k.top, k.left, k.bottom, k.right), nullptr);
        EXPECT_EQ(box.Prompts(), Texts{k.message});
    }
}

TEST(clsString, NewSizeOfMatrix) {
    RecordingMsgBox box;
    auto s = AtoF();
    // The cells are taken down the columns and filled in down the columns: A, B, C make the first
    // new column and D, E, F the second.
    auto r = s->NewSizeOfMatrix(3, 2);
    EXPECT_EQ(r->GetRealAll(), Array<std::string>::Rows({{"A", "D"}, {"B", "E"}, {"C", "F"}}));
    auto flat = s->NewSizeOfMatrix(1, 6);
    EXPECT_EQ(flat->GetRealAll(), Array<std::string>::Vector(1, {"A", "B", "C", "D", "E", "F"}));
    // Asking for the size it already has returns the row itself, not a copy.
    EXPECT_EQ(flat->NewSizeOfMatrix(1, 6), flat);
    EXPECT_EQ(box.Count(), 0u);
    // 4 * 2 = 8 does not equal the 6 cells, so the message appears and a copy in the old shape is
    // returned.
    auto copy = s->NewSizeOfMatrix(4, 2);
    EXPECT_EQ(box.Prompts(), Texts{"Parameters Must be as NewSize1*NewSize2=size1*size2"});
    EXPECT_NE(copy, s);
    EXPECT_EQ(copy->GetRealAll(), s->GetRealAll());
}

TEST(clsString, Numeric) {
    EXPECT_TRUE(clsString::Numeric(Array<std::string>::Vector(1, {"1", " 2.5 ", "-3e2"})));
    EXPECT_FALSE(clsString::Numeric(Array<std::string>::Vector(1, {"1", "x"})));
    // An array without cells is neither numeric nor not: the call raises an error.
    EXPECT_THROW(clsString::Numeric(Array<std::string>()), vb::VbError);
}

}  // namespace
