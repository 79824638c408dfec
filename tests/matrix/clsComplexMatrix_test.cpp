// The complex matrix's storage, filling, cell access and conversions.
#include "matrix/complexmatrix/clsComplexMatrix.h"

#include <gtest/gtest.h>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

namespace {

// Shown for an index outside the sizes; whether a run-time error follows depends on the store, as
// the access test below shows.
const std::string kIndex = "Index exceeds matrix dimensions.";

std::shared_ptr<clsComplexMatrix> New() {
    return std::make_shared<clsComplexMatrix>();
}

// An empty kind and zero sizes mark an object that was never filled. Later tests look for this
// state to prove that a refused filling left nothing behind.
TEST(clsComplexMatrix, NewObjectIsUnfilled) {
    auto c = New();
    EXPECT_EQ(c->size1, 0);
    EXPECT_EQ(c->size2, 0);
    EXPECT_EQ(c->Name, "");
    EXPECT_EQ(c->TypeOfMatrix, "");
}

TEST(clsComplexMatrix, InitialMatrixKeepsTheStorageRule) {
    struct Case {
        int32_t m, n, rank;
    };
    // One row gives a one-dimensional store, 1 x 1 included, and more rows a two-dimensional one,
    // so the 4 x 1 column has rank 2. Both parts must follow the same rule.
    for (const Case& k : {Case{1, 4, 1}, Case{4, 1, 2}, Case{1, 1, 1}, Case{2, 3, 2}}) {
        auto c = New();
        c->Initial_matrix(k.m, k.n, "z");
        EXPECT_EQ(c->TypeOfMatrix, "c");
        EXPECT_EQ(c->Name, "z");
        EXPECT_EQ(c->size1, k.m);
        EXPECT_EQ(c->size2, k.n);
        EXPECT_EQ(c->GetRealAll().Rank(), k.rank);
        EXPECT_EQ(c->GetImageAll().Rank(), k.rank);
        EXPECT_EQ(c->GetRealAll().size(), size_t(k.m * k.n));
    }
}

TEST(clsComplexMatrix, SetComplexAllAcceptsAgreeingShapesOnly) {
    RecordingMsgBox box;
    auto c = New();
    // The parts differ in rank but both describe 1 x 3, so they agree. The two-dimensional
    // imaginary part has to be brought to the one-dimensional form before it is stored.
    c->SetComplexAll(Array<double>::Vector(1, {1, 2, 3}), Array<double>::Rows({{4, 5, 6}}), "n");
    EXPECT_EQ(c->size1, 1);
    EXPECT_EQ(c->size2, 3);
    EXPECT_EQ(c->GetImageAll().Rank(), 1);
    EXPECT_EQ(c->Image(1, 3), 6);
    EXPECT_EQ(box.Count(), 0u);

    auto d = New();
    // Both parts have six cells, but 2 x 3 and 3 x 2 don't agree, so a comparison of cell counts
    // wouldn't be enough.
    d->SetComplexAll(Array<double>::Matrix(1, 2, 1, 3), Array<double>::Matrix(1, 3, 1, 2));
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Matrix dimensions must agree."});
    EXPECT_EQ(d->TypeOfMatrix, "");
    // The same refusal on an object that is already filled: sizes, name and values must be the
    // earlier ones, so the shapes have to be checked before anything is overwritten.
    c->SetComplexAll(Array<double>::Matrix(1, 2, 1, 3), Array<double>::Matrix(1, 3, 1, 2));
    EXPECT_EQ(c->size2, 3);
    EXPECT_EQ(c->Name, "n");
    EXPECT_EQ(c->Real(1, 2), 2);
}

TEST(clsComplexMatrix, OnePartFillersRebaseAndKeepTheRule) {
    // Rows 0 to 2 and columns 5 to 6 make a 3 x 2 matrix. After filling, indexes start at 1, so
    // the cell (0, 5) is read back at (1, 1).
    Array<double> a = Array<double>::Matrix(0, 2, 5, 6);
    a(0, 5) = 42;
    auto c = New();
    // The filler returns the receiver itself, which is what makes chained calls possible.
    EXPECT_EQ(c->SetRealAll(a), c);
    EXPECT_EQ(c->size1, 3);
    EXPECT_EQ(c->size2, 2);
    EXPECT_EQ(c->Real(1, 1), 42);

    // One row, numbered 7, with columns 0 to 3. It is two-dimensional on the way in but must be
    // stored as a vector, and (7, 2) becomes (1, 3).
    Array<double> row = Array<double>::Matrix(7, 7, 0, 3);
    row(7, 2) = 9;
    c->SetImageAll(row);
    // The sizes follow the part filled last: the object was 3 x 2 from the real part and is now 1
    // x 4.
    EXPECT_EQ(c->size1, 1);
    EXPECT_EQ(c->size2, 4);
    EXPECT_EQ(c->GetImageAll().Rank(), 1);
    EXPECT_EQ(c->Image(1, 3), 9);

    Array<int32_t> ints = Array<int32_t>::Matrix(7, 7, 0, 3);
    c->SetRealAll_L(ints);
    EXPECT_EQ(c->GetRealAll().Rank(), 1);
    // Vectors that start at 1 and at 0 must give the same store, counted from 1 and converted to
    // doubles.
    for (int32_t lb : {1, 0}) {
        auto d = New();
        d->SetRealAll_L(Array<int32_t>::Vector(lb, {1, 2, 3, 4}));
        EXPECT_EQ(d->GetRealAll(), Array<double>::Vector(1, {1.0, 2.0, 3.0, 4.0}));
    }
}

TEST(clsComplexMatrix, HalfFilledObjectHasNoImaginaryStore) {
    RecordingMsgBox box;
    auto c = New();
    c->SetRealAll(Array<double>::Vector(1, {5.0}));
    EXPECT_EQ(c->Real(1, 1), 5);
    // The index is within the sizes, so there is no message; the imaginary store was never
    // created, and the read ends in the subscript error.
    EXPECT_EQ(VbErrorNumber([&] { c->Image(1, 1); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsComplexMatrix, AccessOutsideTheSizes) {
    RecordingMsgBox box;
    auto c = New();
    c->SetComplexAll(Array<double>::Vector(1, {1, 2, 3, 4}), Array<double>::Vector(1, {5, 6, 7, 8}));
    // Message, then the access by the column alone.
    EXPECT_EQ(c->Real(2, 3), 3);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{kIndex});
    // The write follows the same path as the read above: row 9 is ignored after the message and
    // column 2 receives the value.
    c->Image(9, 2, -1);
    EXPECT_EQ(c->Image(1, 2), -1);
    // Outside the store: the message, then run-time error 9, nothing read.
    box.Clear();
    EXPECT_EQ(VbErrorNumber([&] { c->Real(1, 5); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{kIndex});
    // SetComplex writes nothing after the message.
    box.Clear();
    // Row 0 is outside the sizes. Unlike the single-part write above, this one must leave both
    // parts alone.
    c->SetComplex(0, 1, 1, 1);
    EXPECT_EQ(box.Count(), 1u);
    EXPECT_EQ(c->Real(1, 1), 1);
    EXPECT_EQ(c->Image(1, 1), 5);
    c->Set_elements_matrix(1, 4, 10, 20);
    EXPECT_EQ(c->Real(1, 4), 10);
    EXPECT_EQ(c->Image(1, 4), 20);

    // With two rows the store is two-dimensional, so a wrong row can't be ignored as it is for a
    // row vector: the message is followed by the error.
    auto m = New();
    m->Initial_matrix(2, 2);
    box.Clear();
    EXPECT_EQ(VbErrorNumber([&] { m->Real(3, 1); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(box.Count(), 1u);
}

TEST(clsComplexMatrix, ComplexArraysInAndOut) {
    auto c = New();
    c->SetComplexAll(Array<double>::Vector(1, {2.0}), Array<double>::Vector(1, {-3.0}));
    Array<ComplexRef> one = c->GetComplexArray();
    ASSERT_EQ(one.Rank(), 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one(1)->Real, 2);
    EXPECT_EQ(one(1)->Image, -3);
    // The array holds new scalars, so changing one must not reach back into the matrix.
    one(1)->Real = 100;
    EXPECT_EQ(c->Real(1, 1), 2);

    auto sq = New();
    sq->SetComplexAll(Array<double>::Rows({{1, 2}, {3, 4}}), Array<double>::Rows({{5, 6}, {7, 8}}));
    Array<ComplexRef> two = sq->GetComplexArray();
    EXPECT_EQ(two.Rank(), 2);
    // Index order is row, then column: (2, 1) is the 7 of the second row, where a transposed copy
    // would give 6.
    EXPECT_EQ(two(2, 1)->Image, 7);

    // Bounds 0 to 1, so two elements; the matrix has to shift them to columns 1 and 2.
    Array<ComplexRef> pair = Array<ComplexRef>::Vector(0, 1);
    pair(0) = MakeComplex(1, 2);
    pair(1) = MakeComplex(3, 4);
    auto p = New();
    EXPECT_EQ(p->SetComplexArray(pair, "p"), p);
    EXPECT_EQ(p->size2, 2);
    EXPECT_EQ(p->Image(1, 1), 2);
    EXPECT_EQ(p->Name, "p");
    auto q = New();
    q->SetComplexArray(two);
    EXPECT_EQ(q->size1, 2);
    EXPECT_EQ(q->Real(1, 2), 2);

    // A missing element raises the error, and the checks after it show that the earlier contents
    // are kept. The elements must therefore be read before the stores are replaced.
    pair(1) = nullptr;
    EXPECT_EQ(VbErrorNumber([&] { p->SetComplexArray(pair); }), vb::ObjectVariableNotSet);
    EXPECT_EQ(p->size2, 2);
    EXPECT_EQ(p->Real(1, 2), 3);
}

TEST(clsComplexMatrix, CopyObjectIsIndependent) {
    auto c = New();
    c->SetComplexAll(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}), Array<double>::Matrix(1, 2, 1, 3, 1.0),
                     "named");
    auto copy = c->CopyObject();
    EXPECT_NE(copy, c);
    // The copy takes the values and the kind but not the name.
    EXPECT_EQ(copy->Name, "");
    EXPECT_EQ(copy->TypeOfMatrix, "c");
    EXPECT_EQ(copy->GetRealAll(), c->GetRealAll());
    // Writing to the copy shows that the two objects don't share a store.
    copy->Real(1, 1, 99);
    EXPECT_EQ(c->Real(1, 1), 1);
}

TEST(clsComplexMatrix, ConversionsFromRealAndInteger) {
    auto r = MakeMatrix(Array<double>::Vector(1, {1, 2, 3}));
    auto c = New();
    c->CopyObjectDoubleToComplexReal(*r, "s");
    // The missing part is filled with zeros in the shape of the source, so both parts can be read
    // afterwards.
    EXPECT_EQ(c->GetImageAll(), Array<double>::Vector(1, {0.0, 0.0, 0.0}));
    EXPECT_EQ(c->Real(1, 3), 3);
    auto col = MakeMatrix(Array<double>::Rows({{1}, {2}, {3}}));
    // The object is reused: going from a row to a column must replace both stores, the zero one
    // included, or their ranks would differ.
    c->CopyObjectDoubleToComplexReal(*col);
    EXPECT_EQ(c->GetImageAll().Rank(), 2);
    EXPECT_EQ(c->GetRealAll().Rank(), 2);

    auto l = MakeLong(Array<int32_t>::Rows({{1, 2}, {3, 4}}));
    c->CopyObjectLongToComplexImage(*l, "x");
    EXPECT_EQ(c->Name, "x");
    EXPECT_EQ(c->TypeOfMatrix, "c");
    // The integers go to the imaginary part and the real part is zeroed, the reverse of the
    // conversion above.
    EXPECT_EQ(c->Image(2, 1), 3);
    EXPECT_EQ(c->Real(2, 1), 0);
    c->CopyObjectTwoLongToComplex(*l, *l);
    EXPECT_EQ(c->Real(1, 2), 2);
    EXPECT_EQ(c->Image(1, 2), 2);
}

TEST(clsComplexMatrix, FromComplexElementMatrixAndScalarArrays) {
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->SetComplexAll(Array<double>::Vector(1, {2.0}), Array<double>::Vector(1, {-3.0}));
    auto c = New();
    EXPECT_EQ(c->CopyObject_mc(*mc), c);
    EXPECT_EQ(c->size1, 1);
    EXPECT_EQ(c->size2, 1);
    EXPECT_EQ(c->GetRealAll().Rank(), 1);
    EXPECT_EQ(c->Image(1, 1), -3);

    // Holds an input array with the shape and rank it must produce, and the real part expected in
    // its first cell.
    struct Case {
        Array<ComplexRef> a;
        int32_t rows, cols, rank;
        double first;
    };
    Array<ComplexRef> three = Array<ComplexRef>::Vector(0, 2);
    Array<ComplexRef> square = Array<ComplexRef>::Matrix(1, 2, 1, 2);
    // Two-dimensional with the single row 0, so it must end as a vector like the first array.
    Array<ComplexRef> row = Array<ComplexRef>::Matrix(0, 0, 1, 3);
    // Element k gets k + 1 and its negative, so swapped parts or a shifted start show up as a
    // wrong sign or value.
    for (auto* a : {&three, &square, &row})
        for (size_t k = 0; k < a->size(); ++k) a->Cells()[k] = MakeComplex(double(k + 1), -double(k + 1));
    for (const Case& k : {Case{three, 1, 3, 1, 1}, Case{square, 2, 2, 2, 1}, Case{row, 1, 3, 1, 1}}) {
        auto d = New();
        d->CopyObject_mcArray(k.a);
        EXPECT_EQ(d->size1, k.rows);
        EXPECT_EQ(d->size2, k.cols);
        EXPECT_EQ(d->GetRealAll().Rank(), k.rank);
        EXPECT_EQ(d->Real(1, 1), k.first);
        EXPECT_EQ(d->Image(1, 1), -k.first);
    }
    EXPECT_EQ(New()->TypeOfMatrix, "");
}

TEST(clsComplexMatrix, ResultBuilder) {
    RecordingMsgBox box;
    auto c = MakeComplexMatrix(Array<double>::Rows({{1, 2}, {3, 4}}), Array<double>::Rows({{0, 1}, {0, 1}}));
    EXPECT_EQ(c->TypeOfMatrix, "c");
    EXPECT_EQ(c->Name, "");
    EXPECT_EQ(c->size1, 2);
    EXPECT_EQ(c->Image(2, 2), 1);
    // Two cells against three. The builder still returns an object, unfilled, after the message,
    // so a caller can't rely on a null check to notice the refusal.
    auto bad = MakeComplexMatrix(Array<double>::Vector(1, 2), Array<double>::Vector(1, 3));
    EXPECT_EQ(bad->TypeOfMatrix, "");
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Matrix dimensions must agree."});
}

}  // namespace
