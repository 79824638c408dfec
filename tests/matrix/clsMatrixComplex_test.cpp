// The complex-element matrix: storage, shared cell objects, access and conversions.
#include "matrix/complexelement/clsMatrixComplex.h"

#include <gtest/gtest.h>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

std::shared_ptr<clsMatrixComplex> New() {
    return std::make_shared<clsMatrixComplex>();
}

// The size is fixed but no complex numbers are created: each cell stays null until something is
// stored in it. One row gives an array of rank 1, a column one of rank 2.
TEST(clsMatrixComplex, InitialMatrixLeavesCellsEmpty) {
    struct Case {
        int32_t m, n;
        bool oneRow;
    };
    for (const Case& k : {Case{1, 1, true}, Case{3, 1, false}}) {
        auto m = New();
        m->Initial_matrix(k.m, k.n, "e");
        EXPECT_EQ(m->TypeOfMatrix, "mc");
        EXPECT_EQ(m->Name, "e");
        Array<ObjRef> cells = m->GetRealAll();
        EXPECT_EQ(cells.Rank() == 1, k.oneRow);
        for (const ObjRef& o : cells.Cells()) EXPECT_EQ(o, nullptr);
    }
}

// Two ways of writing differ in what they share. Real with a value puts a new object into the
// cell, and Real without one returns a copy, so later changes to "given" or "got" do not reach the
// matrix. Set_elements_matrix instead changes the object already in the cell, and everyone who
// holds that object sees it.
TEST(clsMatrixComplex, RealCopiesSetElementsWritesInPlace) {
    auto m1 = New();
    m1->Initial_matrix(1, 2);
    auto given = MakeComplex(1, 2);
    m1->Real(1, 1, *given);
    auto got = m1->Real(1, 1);
    EXPECT_EQ(got->Real, 1);
    EXPECT_EQ(got->Image, 2);
    got->Real = 9;
    given->Real = 8;
    EXPECT_EQ(m1->Real(1, 1)->Real, 1);

    // CopyObject copies the references, not the numbers. The in-place write of 5+6i through m2
    // therefore shows up in m1, while the 7+7i stored by Real replaces only the object in m2 and
    // leaves m1 at 5.
    auto m2 = m1->CopyObject("m2");
    EXPECT_EQ(m2->Name, "m2");
    m2->Set_elements_matrix(1, 1, *MakeComplex(5, 6));
    EXPECT_EQ(m1->Real(1, 1)->Real, 5);
    m2->Real(1, 1, *MakeComplex(7, 7));
    EXPECT_EQ(m1->Real(1, 1)->Real, 5);
    // The returned array holds the same cell objects, so it follows the in-place write made after
    // it was taken.
    Array<ObjRef> shared = m1->GetRealAll();
    m1->Set_elements_matrix(1, 1, *MakeComplex(-1, -1));
    EXPECT_EQ(std::static_pointer_cast<clsComplex>(shared(1))->Real, -1);
}

// A read outside the sizes gives null and both kinds of write are dropped, with one message each
// and no error. The cells are compared afterwards to show that nothing landed elsewhere.
TEST(clsMatrixComplex, AccessOutsideTouchesNothing) {
    RecordingMsgBox box;
    auto m = New();
    m->SetComplexAll(Array<double>::Vector(1, {1, 2}), Array<double>::Vector(1, {3, 4}));
    EXPECT_EQ(m->Real(2, 1), nullptr);
    m->Real(2, 1, *MakeComplex(9, 9));
    m->Set_elements_matrix(1, 3, *MakeComplex(9, 9));
    EXPECT_EQ(box.Count(), 3u);
    for (const std::string& p : box.Prompts()) EXPECT_EQ(p, "Index exceeds matrix dimensions.");
    EXPECT_EQ(m->GetRealArrAll(), Array<double>::Vector(1, {1.0, 2.0}));
    EXPECT_EQ(m->GetImageArrAll(), Array<double>::Vector(1, {3.0, 4.0}));
}

// The lower bounds are dropped, so 0 to 2 makes three columns, and a single row given with two
// dimensions is stored with rank 1.
TEST(clsMatrixComplex, SetRealAllTakesTheObjects) {
    struct Case {
        Array<ObjRef> a;
        int32_t rows, cols, rank;
    };
    const Case cases[] = {
        {Array<ObjRef>::Vector(0, 2), 1, 3, 1},
        {Array<ObjRef>::Matrix(1, 1, 1, 4), 1, 4, 1},
        {Array<ObjRef>::Matrix(0, 1, 5, 6), 2, 2, 2},
    };
    // Taken by value because the cells are filled here, while the table itself is const.
    for (Case k : cases) {
        for (ObjRef& o : k.a.Cells()) o = MakeComplex(1, 1);
        auto m = New();
        EXPECT_EQ(m->SetRealAll(k.a), m);
        EXPECT_EQ(m->size1, k.rows);
        EXPECT_EQ(m->size2, k.cols);
        EXPECT_EQ(m->GetRealAll().Rank(), k.rank);
        // The very same object must be in the cell, not a copy: the matrix shares its cells with
        // the array it was given.
        EXPECT_EQ(m->GetRealAll().Cells()[0], k.a.Cells()[0]);
    }
}

TEST(clsMatrixComplex, SetComplexAllAndConversions) {
    auto m = New();
    m->SetComplexAll(Array<double>::Rows({{1, 2}, {3, 4}}), Array<double>::Rows({{5, 6}, {7, 8}}));
    EXPECT_EQ(m->size1, 2);
    EXPECT_EQ(m->Real(2, 1)->Image, 7);
    // All cells must be distinct objects, otherwise an in-place write to one cell would change
    // another.
    const auto& cells = m->Cells();
    for (size_t a = 0; a < cells.size(); ++a)
        for (size_t b = a + 1; b < cells.size(); ++b) EXPECT_NE(cells[a], cells[b]);

    auto c = MakeComplexMatrix(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}),
                               Array<double>::Matrix(1, 2, 1, 3, -1.0));
    auto back = New();
    EXPECT_EQ(back->CopyObject_C(*c), back);
    EXPECT_EQ(back->size1, 2);
    EXPECT_EQ(back->size2, 3);
    EXPECT_EQ(back->Real(2, 3)->Real, 6);
    EXPECT_EQ(back->Real(2, 3)->Image, -1);
    EXPECT_TRUE(back->fftm(Variant(4.0)).IsEmpty());
    EXPECT_TRUE(back->ifftm().IsEmpty());

    // Destructor gives up the cells but leaves the sizes, so a size of 2 afterwards does not mean
    // that there is anything to read: fetching the real parts raises an error.
    back->Destructor();
    EXPECT_EQ(back->size1, 2);
    EXPECT_THROW(back->GetRealArrAll(), vb::VbError);
}

}  // namespace
