// The complex matrix's five operators with an operand of every kind: the dispatch by the operand's
// kind, the matrix product, the element-wise product, sum, difference and quotient, their shape
// rules and messages, the zero-divisor substitute, the overflow error and the result kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/LateBound.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using CRef = std::shared_ptr<clsComplexMatrix>;

// Expected once per refused quotient, however many cells have a zero divisor; the quotient table
// below counts its messages with this text.
const std::string kDivide = "Divide by zero.";
const std::string kIncorrect = "Incorrect type of object";
// The operator's name is the one variable part. The element-wise operators and the quotient are
// expected to show the same "Inner matrix dimensions" wording as the matrix product, so a changed
// text has to change for all of them.
std::string SizeText(const std::string& op) {
    return "Error using ==> " + op + "(*) Inner matrix dimensions must agree.";
}

// A complex matrix from rows of (re, im) pairs.
CRef C(std::initializer_list<std::initializer_list<std::pair<double, double>>> rows) {
    // The parts are gathered as plain rows first, because the sizes have to be known before the
    // two arrays can be created.
    std::vector<std::vector<double>> re, im;
    for (const auto& r : rows) {
        re.emplace_back();
        im.emplace_back();
        for (const auto& [a, b] : r) {
            re.back().push_back(a);
            im.back().push_back(b);
        }
    }
    // The column count is taken from the first row, so the list needs at least one row, and the
    // rows after it must have the same length, or the copy loop below reads past their ends.
    const int32_t m = static_cast<int32_t>(re.size()), n = static_cast<int32_t>(re[0].size());
    // One row is stored as a one-dimensional array and any other shape as a two-dimensional one,
    // both counted from 1. The rank checks in the tests below rest on this: a 1 x 3 literal has
    // rank 1, a 3 x 1 literal rank 2.
    Array<double> R = m == 1 ? Array<double>::Vector(1, n) : Array<double>::Matrix(1, m, 1, n);
    // Copied for its bounds alone; the loop overwrites all the cells.
    Array<double> I = R;
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) {
            // The cells lie column by column, so zero-based (i, j) is at i + j * m. In a 2 x 3
            // matrix the last cell (1, 2) goes to 1 + 2 * 2 = 5. With one row the offset is just
            // j, which suits the one-dimensional form too.
            R.Cells()[static_cast<size_t>(i + j * m)] = re[i][j];
            I.Cells()[static_cast<size_t>(i + j * m)] = im[i][j];
        }
    return MakeComplexMatrix(std::move(R), std::move(I));
}

using Pairs = std::vector<std::vector<std::pair<double, double>>>;
// Reads through the one-based accessors, so a comparison with a table checks shape and values
// together, whatever the rank of the store. An unfilled matrix has size1 0 and gives an empty
// list.
Pairs CellsOf(const clsComplexMatrix& m) {
    Pairs rows(static_cast<size_t>(m.size1));
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) rows[i - 1].emplace_back(m.Real(i, j), m.Image(i, j));
    return rows;
}

// A worker's result: a new complex matrix holding the expected cells.
void ExpectCells(const char* what, const CRef& got, const Pairs& expected) {
    // The trace names the case in a failure. The assertion on the next line leaves this helper
    // alone, so a null result fails its own case and the caller's loop goes on to the next.
    SCOPED_TRACE(what);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->TypeOfMatrix, "c");
    EXPECT_EQ(got->Name, "");
    // Compared with exact equality and no tolerance, so expected values must be ones the
    // arithmetic reaches exactly, such as small whole numbers, or be written as the same
    // expression.
    EXPECT_EQ(CellsOf(*got), expected);
}

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

}  // namespace

// --- Operand dispatch --------------------------------------------------------------------------

TEST(ComplexOperators, DispatchChoosesTheWorkerOfTheOperandsKind) {
    // Must stand before the table: the operators run while the table is being initialised, and
    // their messages would otherwise come before the recorder exists.
    RecordingMsgBox box;
    const CRef x = C({{{1, 2}, {3, -1}}});
    auto text = std::make_shared<clsString>();
    // Two real texts make this a text matrix with the receiver's own 1 x 2 shape, so its refusal
    // can't be put down to a size mismatch.
    text->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    // Neither element reads as a number or is a complex scalar. This operand is expected to give
    // the empty value with no message at all, unlike the text matrix and the single text, which
    // both show one.
    Array<Variant> texts =
        Array<Variant>::Vector(1, {Variant(std::string("abc")), Variant(std::string("x"))});
    Array<Variant> whole = Array<Variant>::Vector(1, {Variant(1.0), Variant(2.0)});
    // 3e9 is above 2147483647, the largest 32-bit integer, so the sum 3e9 + 3 in the table comes
    // out right only if the array isn't squeezed into 32-bit integers on its way to a worker.
    Array<Variant> beyond32 = Array<Variant>::Vector(1, {Variant(1.0), Variant(3e9)});
    // Complex scalars wrapped one by one: (1+2i) + (1+i) = 2+3i and (3-i) + 2i = 3+i, so both
    // parts have to survive the unwrapping.
    Array<Variant> scalars = Array<Variant>::Vector(1, {Variant(Z(1, 1)), Variant(Z(0, 2))});

    // Each row holds the finished result, not a call. The receiver is 1+2i, 3-i throughout: times
    // i it gives -2+i and 1+3i, and minus the text "2.5" it gives -1.5+2i and 0.5-i, the imaginary
    // parts untouched. The empty value acts as a divisor of 0.
    struct Case {
        const char* what;
        Variant got;
        Pairs expected;  // empty: no object at all (the empty value)
        std::vector<std::string> boxes;
    } cases[] = {
        {"complex scalar", x->Times(Variant(Z(0, 1))), {{{-2, 1}, {1, 3}}}, {}},
        {"1 x 1 complex matrix", x->Times(Variant(C({{{0, 1}}}))), {{{-2, 1}, {1, 3}}}, {}},
        {"text that reads as a number", x->Minus(Variant(std::string("2.5"))), {{{-1.5, 2}, {0.5, -1}}}, {}},
        {"empty value divides by 0", x->Rdivide(Variant()), {{{1e306, 0}, {1e306, 0}}}, {kDivide}},
        {"whole numbers", x->Plus(Variant(whole)), {{{2, 2}, {5, -1}}}, {}},
        {"whole numbers beyond 32 bits", x->Plus(Variant(beyond32)), {{{2, 2}, {3e9 + 3, -1}}}, {}},
        {"complex scalars", x->Plus(Variant(scalars)), {{{2, 3}, {3, 1}}}, {}},
        {"real matrix", x->Times(Variant(Row({2, 3}))), {{{2, 4}, {9, -3}}}, {}},
        {"integer matrix", x->Times(Variant(LongRow({2, 3}))), {{{2, 4}, {9, -3}}}, {}},
        {"text matrix", x->Plus(Variant(text)), {}, {kIncorrect}},
        {"text that is no number", x->Minus(Variant(std::string("two"))), {}, {kIncorrect}},
        {"array of other texts", x->Times(Variant(texts)), {}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty expectation stands for the refused operands, which must give the empty value
        // rather than an object with no cells.
        if (c.expected.empty()) {
            EXPECT_TRUE(c.got.IsEmpty());
        } else {
            auto r = As<clsComplexMatrix>(c.got);
            ASSERT_TRUE(r);
            EXPECT_EQ(CellsOf(*r), c.expected);
        }
    }
    // A braced list is evaluated from left to right, so the messages were recorded in table order.
    // Joining the expected ones in that order gives one divide message and then two type messages,
    // and also proves that the other cases were silent.
    std::vector<std::string> all;
    for (auto& c : cases) all.insert(all.end(), c.boxes.begin(), c.boxes.end());
    EXPECT_EQ(box.Prompts(), all);
    // After twelve calls on the same receiver its cells must be the original ones; a worker that
    // wrote its result in place would already have upset the later cases.
    EXPECT_EQ(CellsOf(*x), (Pairs{{{1, 2}, {3, -1}}}));
}

TEST(ComplexOperators, ComplexElementAndMatrixOperandsGoThroughTheComplexWorker) {
    RecordingMsgBox box;
    const CRef x = C({{{1, 1}, {2, 0}}});
    // The operand is another class with the same kind of contents, here 1+0i and 2-i, and the
    // dispatcher has to turn it into something the complex worker takes.
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                  Array<double>::Vector(1, {0, -1}));
    auto viaMc = As<clsComplexMatrix>(x->Plus(Variant(mc)));
    ASSERT_TRUE(viaMc);
    // Compared with a direct call on the same cells instead of with literals, so this pins the
    // route and not the sum. Both sides should hold 2+i and 4-i.
    EXPECT_EQ(CellsOf(*viaMc), CellsOf(*x->PlusC(*C({{{1, 0}, {2, -1}}}))));
    EXPECT_EQ(box.Count(), 0u);
}

// --- Matrix product ------------------------------------------------------------------------------

TEST(ComplexOperators, MatrixProductShapesAndValues) {
    // Declared ahead of the table for the same reason as in the dispatch test; the count after the
    // loop covers all the products.
    RecordingMsgBox box;
    // The workers are called directly here, past the dispatcher. In the 1 x 3 by 3 x 1 case the
    // terms are (1+i) + 2 + i*i = 2+i, and the column case gives 1*5 + 2*6 = 17 and 3*5 + 4*6 =
    // 39. A one-dimensional array counts as a row, so a 3 x 1 receiver times (1, 2, 3) is a 3 x 3
    // outer product.
    struct Case {
        const char* what;
        CRef got;
        Pairs expected;
    } cases[] = {
        {"1 x 1 receiver scales a 2 x 3 operand without a size test",
         C({{{2, 1}}})->MtimesR(*Mat({{1, 2, 3}, {4, 5, 6}})),
         {{{2, 1}, {4, 2}, {6, 3}}, {{8, 4}, {10, 5}, {12, 6}}}},
        {"2 x 3 receiver times a 1 x 1 operand 3",
         C({{{1, 1}, {2, 0}, {0, 3}}, {{1, 0}, {1, 0}, {1, 0}}})->MtimesNum(3),
         {{{3, 3}, {6, 0}, {0, 9}}, {{3, 0}, {3, 0}, {3, 0}}}},
        {"(1+2i)(3+4i)", C({{{1, 2}}})->MtimesC(*C({{{3, 4}}})), {{{-5, 10}}}},
        {"1 x 3 times 3 x 1",
         C({{{1, 1}, {2, 0}, {0, 1}}})->MtimesC(*C({{{1, 0}}, {{1, 0}}, {{0, 1}}})),
         {{{2, 1}}}},
        {"real cells times the column (5, 6)",
         C({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}})->MtimesR(*Mat({{5}, {6}})),
         {{{17, 0}}, {{39, 0}}}},
        {"outer product with the array (1, 2, 3)",
         C({{{1, 0}}, {{0, 1}}, {{1, 1}}})->MtimesRArray(Array<double>::Vector(1, {1, 2, 3})),
         {{{1, 0}, {2, 0}, {3, 0}}, {{0, 1}, {0, 2}, {0, 3}}, {{1, 1}, {2, 2}, {3, 3}}}},
        {"outer product with the integers (1, 2)",
         C({{{1, -1}}, {{2, 0}}})->MtimesLArray(Array<int32_t>::Vector(1, {1, 2})),
         {{{1, -1}, {2, -2}}, {{2, 0}, {4, 0}}}},
        {"times 0", C({{{1, 1}, {2, 2}}})->MtimesNum(0), {{{0, 0}, {0, 0}}}},
        {"times a complex number", C({{{1, 0}, {0, 1}}})->MtimesComplexNum(*Z(0, 2)), {{{0, 2}, {-2, 0}}}},
    };
    for (auto& c : cases) ExpectCells(c.what, c.got, c.expected);
    EXPECT_EQ(box.Count(), 0u);
    auto row = C({{{1, 0}, {2, 0}, {3, 0}}})->MtimesC(*C({{{1, 0}}, {{1, 0}}, {{1, 0}}}));
    // The product is 1 x 1. One row means a one-dimensional store, so the result's rank must
    // follow its own shape and not that of the 3 x 1 operand.
    EXPECT_EQ(row->GetRealAll().Rank(), 1);
    // An outer product of 3 x 1 and 1 x 4 is 3 x 4: the column count has to come from the operand,
    // not from the receiver's single column.
    EXPECT_EQ(C({{{1, 0}}, {{1, 0}}, {{1, 0}}})->MtimesC(*C({{{1, 0}, {2, 0}, {3, 0}, {4, 0}}}))->size2, 4);
}

TEST(ComplexOperators, MatrixProductRefusalGivesNullOrAnUnfilledMatrix) {
    RecordingMsgBox box;
    // A 2 x 3 receiver against a 2 x 3 operand: equal shapes would suit the element-wise
    // operators, but here the inner sizes are 3 and 2.
    const CRef x = C({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}});
    const CRef same = C({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}});
    EXPECT_EQ(x->MtimesC(*same), nullptr);
    EXPECT_EQ(x->MtimesR(*Mat({{1, 2, 3}, {4, 5, 6}})), nullptr);
    EXPECT_EQ(x->MtimesL(*LongMat({{1, 2, 3}, {4, 5, 6}})), nullptr);
    // The workers that take arrays answer a refusal differently: a new matrix that was never
    // filled instead of null. Callers therefore can't detect a refusal in the same way for both
    // groups. The last entry is 1 x 3 times an array of three, which counts as 1 x 3 and is not
    // turned into a dot product.
    const CRef forwarded[] = {
        x->MtimesCArray(same->GetComplexArray()),
        x->MtimesRArray(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}})),
        x->MtimesLArray(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}})),
        C({{{1, 0}, {2, 0}, {3, 0}}})->MtimesRArray(Array<double>::Vector(1, {1, 2, 3})),
    };
    for (const CRef& r : forwarded) {
        // A null would fail here; what is wanted is an object still in its new state, with no kind
        // and both sizes 0.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->TypeOfMatrix, "");
        EXPECT_EQ(r->size1, 0);
        EXPECT_EQ(r->size2, 0);
    }
    // Three null results and four unfilled ones make seven refusals, each with one message. The
    // array workers must not add a second message of their own.
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(7, SizeText("Mtimes")));
}

TEST(ComplexOperators, MatrixProductAddsItsTermsInIncreasingOrder) {
    // Each cell is the running sum of the complex terms x(i, k) y(k, j), k ascending, from 0.
    std::mt19937 gen(7);
    // The engine has a fixed seed, so a failure can be repeated. Fractions between -1 and 1 make
    // the sums round, which is what lets the test notice a changed order of addition; small whole
    // numbers would add up the same in any order.
    std::uniform_real_distribution<double> d(-1, 1);
    // The triple is (rows of x, inner size, columns of y): 5 x 7 by 7 x 9, 3 x 4 by 4 x 4, and 8 x
    // 3 by 3 x 1, the last with a single-column result.
    for (auto [m, p, n] : {std::tuple{5, 7, 9}, std::tuple{3, 4, 4}, std::tuple{8, 3, 1}}) {
        // The copies give the imaginary parts the bounds of the real parts. The cells themselves
        // are drawn next.
        Array<double> xr = Array<double>::Matrix(1, m, 1, p), xi = xr, yr = Array<double>::Matrix(1, p, 1, n),
                      yi = yr;
        for (auto* a : {&xr, &xi, &yr, &yi})
            for (double& c : a->Cells()) c = d(gen);
        auto x = MakeComplexMatrix(xr, xi), y = MakeComplexMatrix(yr, yi);
        auto r = x->MtimesC(*y);
        ASSERT_TRUE(r);
        for (int32_t i = 1; i <= m; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                // A plain reference computation, made cell by cell with the accessors, so it
                // doesn't depend on how the worker walks its storage.
                double re = 0, im = 0;
                // Floating-point addition isn't associative, so a worker that blocks, reverses or
                // splits this sum can differ in the last bit and fail the exact comparison below.
                for (int32_t k = 1; k <= p; ++k) {
                    const double a = x->Real(i, k), b = x->Image(i, k), c = y->Real(k, j), e = y->Image(k, j);
                    // The difference a * c - b * e is rounded first and then added. Adding a * c
                    // and taking off b * e as two separate steps would round differently.
                    re = re + (a * c - b * e);
                    im = im + (a * e + b * c);
                }
                // Exact on purpose: a tolerance would hide a changed order of the terms.
                EXPECT_EQ(r->Real(i, j), re);
                EXPECT_EQ(r->Image(i, j), im);
            }
    }
}

// --- Element-wise product, sum and difference ----------------------------------------------------

TEST(ComplexOperators, ElementWiseValuesAndShapes) {
    // One recorder serves the table and the two rank checks' neighbours; none of these shapes may
    // be refused.
    RecordingMsgBox box;
    // A one-cell side is spread over the other one's shape, whichever side it is: 2+i minus the
    // matrix 1, 2, 3, 4 gives 1, 0, -1, -2, all with imaginary part 1. A real or integer operand
    // changes just the real part in sums and differences, while (3-i) * i = 1+3i mixes both. The
    // array that starts at index 0 is matched by position, not by index.
    struct Case {
        const char* what;
        CRef got;
        Pairs expected;
    } cases[] = {
        {"[1+2i, 3-i] .* [2, i]", C({{{1, 2}, {3, -1}}})->TimesC(*C({{{2, 0}, {0, 1}}})), {{{2, 4}, {1, 3}}}},
        {"[2+i] minus a 2 x 2 real matrix",
         C({{{2, 1}}})->MinusR(*Mat({{1, 2}, {3, 4}})),
         {{{1, 1}, {0, 1}}, {{-1, 1}, {-2, 1}}}},
        {"[2+3i] plus the real row [1, 2] keeps the imaginary part",
         C({{{2, 3}}})->PlusR(*Row({1, 2})),
         {{{3, 3}, {4, 3}}}},
        {"2 x 3 plus a one-cell operand",
         C({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}})->PlusC(*C({{{0, 1}}})),
         {{{1, 1}, {2, 1}, {3, 1}}, {{4, 1}, {5, 1}, {6, 1}}}},
        {"two one-cell matrices", C({{{1, 1}}})->TimesC(*C({{{1, -1}}})), {{{2, 0}}}},
        {"[5+i, 7-i] minus the array (1, 2)",
         C({{{5, 1}, {7, -1}}})->MinusRArray(Array<double>::Vector(0, {1, 2})),
         {{{4, 1}, {5, -1}}}},
        {"a one-value array acts as one cell",
         C({{{5, 1}, {7, -1}}})->MinusRArray(Array<double>::Vector(1, {1})),
         {{{4, 1}, {6, -1}}}},
        {"[1+i] times the integers (2, 3)",
         C({{{1, 1}}})->TimesLArray(Array<int32_t>::Vector(1, {2, 3})),
         {{{2, 2}, {3, 3}}}},
        {"minus an integer matrix copies the imaginary part",
         C({{{1, 5}, {2, 6}}})->MinusL(*LongRow({1, 1})),
         {{{0, 5}, {1, 6}}}},
        {"plus and minus a complex number", C({{{1, 1}}})->MinusComplexNum(*Z(2, 3)), {{{-1, -2}}}},
        {"plus a number", C({{{1, 1}}, {{2, 2}}})->PlusNum(1), {{{2, 1}}, {{3, 2}}}},
        {"times an array of complex scalars",
         C({{{1, 0}, {0, 1}}})->TimesCArray(Array<ComplexRef>::Vector(1, {Z(0, 1), Z(0, 1)})),
         {{{0, 1}, {-1, 0}}}},
    };
    for (auto& c : cases) ExpectCells(c.what, c.got, c.expected);
    EXPECT_EQ(box.Count(), 0u);
    // A column result keeps the two-dimensional store even though it has a single column.
    EXPECT_EQ(C({{{1, 0}}, {{2, 0}}, {{3, 0}}})->TimesNum(2)->GetRealAll().Rank(), 2);
    // A row result is one-dimensional, checked on the imaginary part because both stores follow
    // the same rule.
    EXPECT_EQ(C({{{1, 0}, {2, 0}, {3, 0}}})->TimesNum(2)->GetImageAll().Rank(), 1);
}

TEST(ComplexOperators, ElementWiseSizeRefusals) {
    RecordingMsgBox box;
    // 2 x 3 against the 3 x 2 matrix below: both have six cells, so comparing cell counts instead
    // of rows and columns would let the pair through.
    const CRef x = C({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}});
    const CRef t = C({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}, {{5, 0}, {6, 0}}});
    const CRef row = C({{{1, 0}, {2, 0}, {3, 0}}});
    const CRef column = C({{{1, 0}}, {{2, 0}}, {{3, 0}}});
    EXPECT_EQ(x->TimesC(*t), nullptr);
    EXPECT_EQ(x->PlusR(*Mat({{1, 2}, {3, 4}, {5, 6}})), nullptr);
    // A row and a column of equal length are refused too; they are neither paired up nor expanded
    // to 3 x 3.
    EXPECT_EQ(row->MinusC(*column), nullptr);
    EXPECT_EQ(x->RdivideC(*t), nullptr);
    // Here the array form returns null like the matrix form, unlike the array forms of the matrix
    // product, which return an unfilled object.
    EXPECT_EQ(x->RdivideCArray(t->GetComplexArray()), nullptr);
    // A row of three isn't repeated over the two rows of the receiver. Just a one-cell side is
    // spread.
    EXPECT_EQ(x->TimesRArray(Array<double>::Vector(1, {1, 2, 3})), nullptr);
    // One message for each refusal, in the order of the calls, with the operator's own name in the
    // text.
    EXPECT_EQ(box.Prompts(),
              (std::vector<std::string>{SizeText("Times"), SizeText("Plus"), SizeText("Minus"),
                                        SizeText("Rdivide"), SizeText("Rdivide"), SizeText("Times")}));
}

TEST(ComplexOperators, ReceiverAndOperandStayAsTheyWere) {
    RecordingMsgBox box;
    const CRef x = C({{{1, 2}, {3, 4}}});
    x->Name = "x";
    // Receiver and operand are the same object, so a worker that overwrote its input would read
    // changed cells. (1+2i) squared is -3+4i and (3+4i) squared is -7+24i.
    const auto r = x->TimesC(*x);
    EXPECT_EQ(CellsOf(*r), (Pairs{{{-3, 4}, {-7, 24}}}));
    // The receiver was named before the call; the name must not pass on to the result.
    EXPECT_EQ(r->Name, "");
    EXPECT_EQ(CellsOf(*x), (Pairs{{{1, 2}, {3, 4}}}));
    EXPECT_EQ(x->Name, "x");
}

// --- Quotient ------------------------------------------------------------------------------------

TEST(ComplexOperators, QuotientValuesAndZeroDivisors) {
    // The call is stored and run later, unlike in the tables above, so that each case can have its
    // own recorder and its own message count. (1+2i)/(3+4i) is (11 + 2i) / 25. A zero divisor
    // gives 1e306+0i whatever the sign or size of the dividend.
    struct Case {
        const char* what;
        std::function<CRef()> call;
        Pairs expected;
        size_t boxes;
    } cases[] = {
        {"(1+2i)/(3+4i)",
         [] {
             // The divisor's squared modulus is 9 + 16 = 25, the denominator of both expected
             // parts.
             return C({{{1, 2}}})->RdivideC(*C({{{3, 4}}}));
         },
         {{{11.0 / 25, 2.0 / 25}}},
         0},
        {"by 0+0i",
         [] {
             return C({{{1, 2}}})->RdivideC(*C({{{0, 0}}}));
         },
         {{{1e306, 0}}},
         1},
        {"-5-5i by the number 0",
         [] {
             return C({{{-5, -5}}})->RdivideNum(0);
         },
         {{{1e306, 0}}},
         1},
        {"0 by 0",
         [] {
             return C({{{0, 0}}})->RdivideR(*Row({0}));
         },
         {{{1e306, 0}}},
         1},
        {"two zero cells, one message",
         [] {
             // The zeros sit at (1, 1) and (2, 2). The other two cells must still be divided, 4 /
             // 2 and 6 / 3, so a zero replaces its own cell and doesn't end the loop.
             return C({{{2, 2}, {4, 0}}, {{6, 0}, {8, 8}}})->RdivideR(*Mat({{0, 2}, {3, 0}}));
         },
         {{{1e306, 0}, {2, 0}}, {{2, 0}, {1e306, 0}}},
         1},
        {"a 1 x 3 receiver by 0",
         [] {
             return C({{{1, 0}, {2, 0}, {3, 0}}})->RdivideNum(0);
         },
         {{{1e306, 0}, {1e306, 0}, {1e306, 0}}},
         1},
        {"6 by the row (1, 2, 3)",
         [] {
             // The one-cell receiver is spread over the array: 6 / 1, 6 / 2 and 6 / 3.
             return C({{{6, 0}}})->RdivideRArray(Array<double>::Vector(1, {1, 2, 3}));
         },
         {{{6, 0}, {3, 0}, {2, 0}}},
         0},
        {"2 x 3 halved",
         [] {
             return C({{{2, 2}, {4, 0}, {6, 0}}, {{8, 0}, {10, 0}, {12, 6}}})->RdivideNum(2);
         },
         {{{1, 1}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 3}}},
         0},
        {"a tiny complex divisor counts as zero",
         [] {
             // 1e-170 isn't 0, but its square, 1e-340, lies below the smallest double and becomes
             // 0. A complex divisor this small is therefore expected to get the substitute and the
             // message.
             return C({{{1, 0}}})->RdivideComplexNum(*Z(1e-170, 0));
         },
         {{{1e306, 0}}},
         1},
        {"a tiny complex cell counts as zero",
         [] {
             return C({{{1, 0}}})->RdivideC(*C({{{0, 1e-170}}}));
         },
         {{{1e306, 0}}},
         1},
        {"the same value as a real divisor divides",
         [] {
             // With a real divisor nothing needs squaring, so the same 1e-170 divides normally to
             // 1e170. Sending real operands through the complex worker would break this case.
             return C({{{1, 1}}})->RdivideR(*Row({1e-170}));
         },
         {{{1e170, 1e170}}},
         0},
        {"the integers (2, 4)",
         [] {
             // Integer divisors must not cause integer division: (8+2i) / 4 has the imaginary part
             // 0.5.
             return C({{{2, 4}, {8, 2}}})->RdivideLArray(Array<int32_t>::Vector(1, {2, 4}));
         },
         {{{1, 2}, {2, 0.5}}},
         0},
        {"by an integer zero",
         [] {
             return C({{{2, 4}}})->RdivideL(*LongRow({0}));
         },
         {{{1e306, 0}}},
         1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case, made before the call, keeps the count from carrying
        // over.
        RecordingMsgBox box;
        const CRef r = c.call();
        ASSERT_TRUE(r);
        EXPECT_EQ(CellsOf(*r), c.expected);
        // The count is 0 or 1; the constructor repeats the text that many times, so 0 gives an
        // empty list.
        EXPECT_EQ(box.Prompts(), std::vector<std::string>(c.boxes, kDivide));
    }
}

// --- Overflow ------------------------------------------------------------------------------------

TEST(ComplexOperators, OverflowRaisesInsteadOfASubstitute) {
    RecordingMsgBox box;
    // 1e200 squared is 1e400, beyond the largest double of about 1.8e308, although each operand is
    // well inside the range.
    const CRef big = C({{{1e200, 0}}});
    // A table of calls without results, since each has to end in the error before there is
    // anything to compare.
    const std::function<void()> calls[] = {
        [&] { big->MtimesC(*big); },
        [&] { big->TimesR(*Row({1e200})); },
        [&] {
            // The sum, about 1.00000001e308, still fits. Taking off -1e308 doubles it to about
            // 2e308, and that step overflows, so the test also shows that a large intermediate
            // result is accepted.
            C({{{1e300, 1e300}}})->PlusC(*C({{{1e308, 1e308}}}))->MinusNum(-1e308);
        },
        [&] {
            // 1e300 / 1e-10 is 1e310. The divisor is small but not zero, so the substitute for
            // zero divisors must not step in.
            C({{{1e300, 0}}})->RdivideNum(1e-10);
        },
        [&] {
            // The squared modulus of the divisor is 1e-20, far from underflow, so this too must
            // raise the error and not count as a zero divisor.
            C({{{1e300, 0}}})->RdivideComplexNum(*Z(1e-10, 0));
        },
        [&] { big->MTimes(Variant(big)); },
    };
    // The last call goes through the dispatcher, which has to let the error pass instead of
    // turning it into an empty value.
    for (const auto& call : calls) EXPECT_EQ(VbErrorNumber(call), vb::Overflow);
    // Overflow is reported through the error alone, with no message beside it.
    EXPECT_EQ(box.Count(), 0u);
}

// --- Members reached by name -----------------------------------------------------------------------

TEST(ComplexOperators, TimesTransposeAndAbsByName) {
    RecordingMsgBox box;
    const CRef x = C({{{3, 4}, {-2, 0}, {0, 0}}});
    // These calls go through the late-bound helpers, which hand back a general value, so the
    // result has to be cast to check its class.
    auto t = As<clsComplexMatrix>(late::Times(x, Variant(2.0)));
    ASSERT_TRUE(t);
    EXPECT_EQ(CellsOf(*t), (Pairs{{{6, 8}, {-4, 0}, {0, 0}}}));
    auto tr = std::dynamic_pointer_cast<clsComplexMatrix>(late::Transpose(x));
    ASSERT_TRUE(tr);
    // A plain transpose: 3+4i stays 3+4i and is not conjugated.
    EXPECT_EQ(CellsOf(*tr), (Pairs{{{3, 4}}, {{-2, 0}}, {{0, 0}}}));
    // The row became a column, so the store must have changed from one to two dimensions.
    EXPECT_EQ(tr->GetRealAll().Rank(), 2);
    const auto abs = As<clsMatrix>(late::AbsM(x));
    ASSERT_TRUE(abs);
    EXPECT_EQ(abs->TypeOfMatrix, "r");
    // The moduli are sqrt(9 + 16) = 5, then 2 and 0. The result is a real matrix, not a complex
    // one with zero imaginary parts.
    EXPECT_EQ(RowsOf(*abs), (Rows{{5, 2, 0}}));
    // The modulus 1e160 would fit, but its square, 1e320, doesn't, so the error is expected even
    // where the final value is in range.
    EXPECT_EQ(VbErrorNumber([] { C({{{1e160, 0}}})->AbsM(); }), vb::Overflow);
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1}),
                                                                  Array<double>::Vector(1, {1}));
    // The receiver is now the element-wise class, yet the product comes back as a complex matrix.
    auto m = As<clsComplexMatrix>(late::Times(mc, Variant(2.0)));
    ASSERT_TRUE(m);
    EXPECT_EQ(CellsOf(*m), (Pairs{{{2, 2}}}));
    EXPECT_EQ(box.Count(), 0u);
}
