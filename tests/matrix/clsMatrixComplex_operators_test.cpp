// The complex-element matrix's operators: computed as the complex matrix computes, with complex
// results, a complex-element result (new cells) for a complex-element operand, and the receiver's
// cell objects kept.
#include <gtest/gtest.h>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using Pairs = std::vector<std::vector<std::pair<double, double>>>;

// [1+i 2; 3 4i]
std::shared_ptr<clsMatrixComplex> Sample() {
    return std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({{1, 2}, {3, 0}}),
                                                               Array<double>::Rows({{1, 0}, {0, 4}}));
}

// Reads either kind of matrix into pairs of real and imaginary part, so that the results of both
// can be compared with one table. The loops run from 1 as the matrices do, and the row index is
// shifted for the vector.
template <class K>
Pairs CellsOf(const K& m) {
    Pairs rows(static_cast<size_t>(m.size1));
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) {
            // The choice has to be made at compile time: Real gives a cell object for the
            // complex-element matrix but a plain number for the complex matrix, so neither branch
            // would compile for the other type. An empty cell cannot be read this way.
            if constexpr (std::is_same_v<K, clsMatrixComplex>) {
                const ComplexRef z = m.Real(i, j);
                rows[i - 1].emplace_back(z->Real, z->Image);
            } else {
                rows[i - 1].emplace_back(m.Real(i, j), m.Image(i, j));
            }
        }
    return rows;
}

}  // namespace

TEST(ComplexElementOperators, ResultsAndKinds) {
    RecordingMsgBox box;
    const auto x = Sample();
    // Copies the cell pointers before the first operator runs. The end of the test compares them
    // again, to show that no cell object was replaced, and then the values, to show that none was
    // written to.
    const std::vector<ComplexRef> before = x->Cells();
    const Pairs doubled{{{2, 2}, {4, 0}}, {{6, 0}, {0, 8}}};

    // The operators run while the table is being built, all on the same receiver, so a call that
    // altered x would spoil the cases after it. Samples: 4i - (1+i) = -1+3i, and the division goes
    // cell by cell, 4i / 4 = i.
    struct Case {
        const char* what;
        Variant got;
        Pairs expected;
    } cases[] = {
        {"times the number 2", x->Times(Variant(2.0)), doubled},
        {"plus an integer array",
         x->Plus(Variant(Array<int32_t>::Rows({{1, 2}, {1, 2}}))),
         {{{2, 1}, {4, 0}}, {{4, 0}, {2, 4}}}},
        {"plus a number array",
         x->Plus(Variant(Array<double>::Rows({{0.5, 2}, {0.5, 2}}))),
         {{{1.5, 1}, {4, 0}}, {{3.5, 0}, {2, 4}}}},
        {"plus a text that reads 2",
         x->Plus(Variant(std::string("2"))),
         {{{3, 1}, {4, 0}}, {{5, 0}, {2, 4}}}},
        {"plus the empty value", x->Plus(Variant()), {{{1, 1}, {2, 0}}, {{3, 0}, {0, 4}}}},
        {"minus a complex scalar",
         x->Minus(Variant(MakeComplex(1, 1))),
         {{{0, 0}, {1, -1}}, {{2, -1}, {-1, 3}}}},
        {"divided by a real matrix",
         x->Rdivide(Variant(Mat({{1, 2}, {3, 4}}))),
         {{{1, 1}, {1, 0}}, {{1, 0}, {0, 1}}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the operands in the table is a complex-element matrix, so each result is a plain
        // complex matrix, even when the operand is an integer array or text.
        auto r = As<clsComplexMatrix>(c.got);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "c");
        EXPECT_EQ(CellsOf(*r), c.expected);
    }

    // A complex-element operand makes the result complex-element as well. Receiver and operand are
    // the same object here, which makes shared cells easy to notice: each result cell must be a
    // new object.
    auto sum = As<clsMatrixComplex>(x->Plus(Variant(x)));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->TypeOfMatrix, "mc");
    EXPECT_EQ(sum->Name, "");
    EXPECT_EQ(CellsOf(*sum), doubled);
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NE(sum->Cells()[k], before[k]);

    auto row = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                   Array<double>::Vector(1, {1, 0}));
    // The matrix product of 1 x 2 by 2 x 1 is one cell: (1+i) * 3 + 2 * 4 = 11+3i.
    auto product = As<clsComplexMatrix>(row->MTimes(Variant(Mat({{3}, {4}}))));
    ASSERT_TRUE(product);
    EXPECT_EQ(CellsOf(*product), (Pairs{{{11, 3}}}));

    EXPECT_EQ(box.Count(), 0u);
    EXPECT_EQ(x->Cells(), before);
    EXPECT_EQ(CellsOf(*x), (Pairs{{{1, 1}, {2, 0}}, {{3, 0}, {0, 4}}}));
}

TEST(ComplexElementOperators, RefusalsAndMessagesAreTheComplexMatrixs) {
    RecordingMsgBox box;
    const auto x = Sample();
    auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // The text "2" was accepted above because it reads as a number; "two" does not, and a text
    // matrix is refused in the same way. Each refusal gives an Empty result and one message.
    EXPECT_TRUE(x->Plus(Variant(std::string("two"))).IsEmpty());
    EXPECT_TRUE(x->Minus(Variant(text)).IsEmpty());
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Incorrect type of object", "Incorrect type of object"}));
    box.Clear();

    // All four cells become 1e306 with imaginary part 0, whatever they held, and the message comes
    // once for the call.
    auto q = As<clsComplexMatrix>(x->Rdivide(Variant(0.0)));
    ASSERT_TRUE(q);
    EXPECT_EQ(CellsOf(*q), (Pairs{{{1e306, 0}, {1e306, 0}}, {{1e306, 0}, {1e306, 0}}}));
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Divide by zero."});
    box.Clear();

    // The calls with a typed operand return null on a size mismatch, where Plus and Minus above
    // return an Empty Variant. A 2 x 2 receiver needs two rows on the right, and both operands
    // have one.
    EXPECT_EQ(x->TimesR(*Row({1, 2, 3})), nullptr);
    EXPECT_EQ(x->MtimesMC(*std::make_shared<clsMatrixComplex>()->SetComplexAll(
                  Array<double>::Vector(1, {1, 2, 3}), Array<double>::Vector(1, {0, 0, 0}))),
              nullptr);
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{"Error using ==> Times(*) Inner matrix dimensions must agree.",
                                        "Error using ==> Mtimes(*) Inner matrix dimensions must agree."}));

    // Initial_matrix sets the size but creates no cell objects, so arithmetic on the cells meets
    // an unset reference.
    auto holed = std::make_shared<clsMatrixComplex>();
    holed->Initial_matrix(1, 2);
    EXPECT_EQ(VbErrorNumber([&] { holed->TimesNum(2); }), vb::ObjectVariableNotSet);
    // The cell 2 times 1e308 exceeds the largest double, about 1.8e308; the call raises an error
    // instead of storing infinity.
    EXPECT_EQ(VbErrorNumber([&] { Sample()->MtimesNum(1e308); }), vb::Overflow);
}
