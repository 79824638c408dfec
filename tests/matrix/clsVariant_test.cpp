// The variant matrix: storage, copies of objects through Real, sharing elsewhere, cell tests.
#include "matrix/scalar/clsVariant.h"

#include <gtest/gtest.h>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

namespace {

// Vector(1, values) numbers the cells from 1, so the k-th value is read back as Real(1, k).
std::shared_ptr<clsVariant> Row(std::initializer_list<Variant> values) {
    auto v = std::make_shared<clsVariant>();
    v->SetRealAll(Array<Variant>::Vector(1, values));
    return v;
}

TEST(clsVariant, RealCopiesMatrixObjects) {
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(4, 1, "v");
    EXPECT_EQ(v->TypeOfMatrix, "v");
    EXPECT_TRUE(v->Real(2, 1).IsEmpty());
    auto M = MakeMatrix(Array<double>::Vector(1, {1, 2}));
    v->Real(1, 1, Variant(M));
    // M changes after it was stored. The read below still gives 1, so the write itself took a
    // copy; a copy made on reading alone would give 50. The two reads differ from one another as
    // well, so reading copies again.
    M->Real(1, 1, 50);
    ObjRef a = v->Real(1, 1).Object();
    ObjRef b = v->Real(1, 1).Object();
    EXPECT_NE(a, ObjRef(M));
    EXPECT_NE(a, b);
    EXPECT_EQ(std::static_pointer_cast<clsMatrix>(a)->Real(1, 1), 1);
    v->Real(4, 1, Variant(0.0));
    EXPECT_EQ(v->Real(4, 1).ToDouble(), 0);
}

// A cell that holds another clsVariant hands back the very object that was put in, unlike the
// clsMatrix cell above. CopyObjectVariant likewise returns V itself and does not apply the name
// "x" to it.
TEST(clsVariant, VariantMatrixInACellIsShared) {
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 1);
    auto V = Row({Variant(1.0)});
    v->Real(1, 1, Variant(V));
    EXPECT_EQ(v->Real(1, 1).Object(), ObjRef(V));
    EXPECT_EQ(V->CopyObjectVariant("x"), V);
    EXPECT_EQ(V->Name, "");
}

TEST(clsVariant, SetElementsAndGetArrShare) {
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 2);
    auto M = MakeMatrix(Array<double>::Vector(1, {1.0}));
    // Set_elements_matrix stores the handle itself, and GetArr and the raw cell array return that
    // same handle. Real on the same cell still gives a copy, so a caller that wants to change the
    // stored object must not go through Real.
    v->Set_elements_matrix(1, 1, Variant(M));
    EXPECT_EQ(v->GetArr(Variant(1.0), Variant(1.0)).Object(), ObjRef(M));
    EXPECT_NE(v->Real(1, 1).Object(), ObjRef(M));
    EXPECT_EQ(v->GetRealAll().ArrayOf<Variant>()->Cells()[0].Object(), ObjRef(M));
}

TEST(clsVariant, AccessOutsideAndNullCells) {
    RecordingMsgBox box;
    auto v = Row({Variant(1.0), Variant("t"), Variant(3.0)});
    // In a one-row matrix a wrong row index shows a message and the column still decides the
    // value: Real(7, 2) gives cell 2. A wrong column, 4 of 3, raises a run-time error instead.
    EXPECT_EQ(v->Real(7, 2).Text(), "t");
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Index exceeds matrix dimensions."});
    EXPECT_EQ(VbErrorNumber([&] { v->Real(1, 4); }), vb::SubscriptOutOfRange);
    v->Destructor();
    // After Destructor the cells are gone. GetArr answers with Nothing, whereas reading or writing
    // through Real and testing with IsString raise an error.
    EXPECT_TRUE(v->GetArr(Variant(1.0), Variant(2.0)).IsNothing());
    EXPECT_EQ(VbErrorNumber([&] { v->Real(1, 2); }), vb::ObjectVariableNotSet);
    EXPECT_EQ(VbErrorNumber([&] { v->Real(1, 2, Variant(nullptr)); }), vb::ObjectVariableNotSet);
    EXPECT_EQ(VbErrorNumber([&] { v->IsString(); }), vb::ObjectVariableNotSet);
}

TEST(clsVariant, ShapeKeepsTheTag) {
    auto v = Row({Variant(1.0), Variant(2.0)});
    EXPECT_EQ(v->TypeOfMatrix, "v");
    v->RedimPreserve(3);
    EXPECT_EQ(v->size2, 3);
    EXPECT_TRUE(v->Real(1, 3).IsEmpty());
    auto b = Row({Variant("x")});
    // The argument is consumed: b's cell becomes column 3 + 1 = 4 and the caller's pointer is
    // reset to null.
    v->CatRefreshVariant(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(v->size2, 4);
    EXPECT_EQ(v->Real(1, 4).Text(), "x");
    auto t = v->Transpose();
    EXPECT_EQ(t->size1, 4);
    EXPECT_EQ(t->size2, 1);
    EXPECT_EQ(t->TypeOfMatrix, "v");
    auto M = MakeMatrix(Array<double>::Vector(1, {1.0}));
    v->Set_elements_matrix(1, 1, Variant(M));
    EXPECT_EQ(v->NewSizeOfMatrix(2, 2)->GetArr(Variant(1.0), Variant(1.0)).Object(), ObjRef(M));
    // Asking for the size the matrix already has returns the receiver itself, so a write to that
    // result would change v too.
    EXPECT_EQ(v->NewSizeOfMatrix(1, 4), v);
    int32_t bottom = 0, right = 0;
    EXPECT_EQ(v->OutMatrix(1, 2, bottom, right)->GetArr(Variant(1.0), Variant(1.0)).Object(), ObjRef(M));
}

TEST(clsVariant, CellTests) {
    struct Case {
        std::shared_ptr<clsVariant> v;
        bool isString, isDouble, isLong;
    };
    // Numbers, numeric text and Empty pass all three tests together. The cell 2.5 fails IsLong
    // alone, a complex scalar passes as a string but not as a number, and a matrix object fails
    // all three.
    const Case cases[] = {
        {Row({Variant(1.0), Variant("25"), Variant()}), true, true, true},
        {Row({Variant(2.5), Variant("25"), Variant()}), true, true, false},
        {Row({Variant(MakeMatrix(Array<double>::Vector(1, {1.0})))}), false, false, false},
        {Row({Variant(MakeComplex(1, 2))}), true, false, false},
        {Row({Variant("abc")}), true, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.v->IsString(), k.isString);
        EXPECT_EQ(k.v->IsDouble(), k.isDouble);
        EXPECT_EQ(k.v->IsLong(), k.isLong);
    }
    EXPECT_TRUE(Row({Variant(1.0), Variant("2+3i")})->IsComplex());
    auto fresh = std::make_shared<clsVariant>();
    fresh->Initial_matrix(2, 2);
    EXPECT_TRUE(fresh->FoundUnNumericElements());
    EXPECT_FALSE(Row({Variant("x")})->FoundUnNumericElements());
}

}  // namespace
