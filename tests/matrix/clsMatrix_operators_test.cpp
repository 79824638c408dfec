// The real matrix's operators with an operand of any kind: the one dispatch (every route), the
// matrix product, the element-wise product, sum, difference and quotient with their shape rule
// and messages, result kinds, zero divisors and overflow substitutes, and the receiver and operand
// left as they were.
#include <gtest/gtest.h>

#include <random>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/Operand.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

using namespace testing_real;

namespace {

// Shown when an operand is refused as a whole, before any cell is computed.
const std::string kIncorrect = "Incorrect type of object";
// Goes with the substitute 1e306, while the overflow text below goes with 1e305 carrying the sign
// of the result.
const std::string kDivide = "Divide by zero.";
const std::string kOverflow = "Overflow.";
// The "(*)" belongs to the text of each operator, not just the product: SizeMessage("Plus") gives
// "Error using ==> Plus(*) Inner matrix dimensions must agree." The product's name is passed as
// "Mtimes", with a small t, because the comparison is exact.
std::string SizeMessage(const char* op) {
    return std::string("Error using ==> ") + op + "(*) Inner matrix dimensions must agree.";
}

// The numeric value appears in the trace of the route test, so 0 there means the matrix product
// and 4 the quotient.
enum class Op { MTimes, Times, Plus, Minus, Rdivide };

// Lets one table row name its operator as data. The operand stays a Variant, so each call goes
// through the dispatch and not straight to a typed member such as MtimesR.
Variant Apply(Op op, const clsMatrix& x, const Variant& operand) {
    switch (op) {
        case Op::MTimes:
            return x.MTimes(operand);
        case Op::Times:
            return x.Times(operand);
        case Op::Plus:
            return x.Plus(operand);
        case Op::Minus:
            return x.Minus(operand);
        case Op::Rdivide:
            return x.Rdivide(operand);
    }
    // Reached only with a value outside the enumeration.
    return {};
}

// Builds the complex-element form from an ordinary complex matrix, so both kinds of operand can be
// written with the same literals and compared with the same expected cells.
std::shared_ptr<clsMatrixComplex> MatrixComplexOf(const clsComplexMatrix& c) {
    return std::make_shared<clsMatrixComplex>()->CopyObject_C(c);
}

// What an operator should give: a real or complex matrix with these cells, a tagged value holding
// null, or the empty value; and the boxes shown on the way.
struct Expect {
    // The two failures are kept apart on purpose: Null is expected where the sizes disagree,
    // EmptyValue where the operand could not be classified. A caller that tests for one will not
    // notice the other.
    enum Kind { Real, Complex, Null, EmptyValue } kind;
    // The imaginary rows are read for Complex only; the real rows are read for Real and Complex.
    Rows re, im;
    // The exact texts in order, so an empty list means that the operator has to stay silent.
    std::vector<std::string> boxes;
};
// A real result may still carry a message, for example when a zero divisor was replaced.
Expect RealResult(Rows re, std::vector<std::string> boxes = {}) {
    return {Expect::Real, std::move(re), {}, std::move(boxes)};
}
Expect ComplexResult(Rows re, Rows im, std::vector<std::string> boxes = {}) {
    return {Expect::Complex, std::move(re), std::move(im), std::move(boxes)};
}
// The messages have no default here, because a size mismatch is expected to announce itself.
Expect NullResult(std::vector<std::string> boxes) {
    return {Expect::Null, {}, {}, std::move(boxes)};
}
// The default of no message fits an array with non-numeric text, which is refused silently; a
// wrong kind of operand passes the text explicitly.
Expect EmptyResult(std::vector<std::string> boxes = {}) {
    return {Expect::EmptyValue, {}, {}, std::move(boxes)};
}

// The tables fill this by position, so the order of the fields has to stay as it is.
struct Case {
    const char* what;
    Op op;
    std::shared_ptr<clsMatrix> x;
    Variant operand;
    Expect expect;
};

// Runs one case and compares everything visible from outside: messages, receiver, then kind, shape
// and cells of the result. A failed ASSERT leaves just this function, so the remaining rows of a
// table still run.
void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    // Copied before the call, because an operator that worked in place would change the cells it
    // is later compared with.
    const Rows before = RowsOf(*c.x);
    const std::string nameBefore = c.x->Name;
    RecordingMsgBox box;
    const Variant result = Apply(c.op, *c.x, c.operand);
    // Compared before the result is looked at, so a wrong message is reported even if the kind of
    // result is wrong too.
    EXPECT_EQ(box.Prompts(), c.expect.boxes);
    EXPECT_EQ(RowsOf(*c.x), before) << "the receiver changed";
    EXPECT_EQ(c.x->Name, nameBefore);
    switch (c.expect.kind) {
        case Expect::Real: {
            auto r = As<clsMatrix>(result);
            ASSERT_TRUE(r) << "not a clsMatrix";
            EXPECT_EQ(r->TypeOfMatrix, "r");
            EXPECT_EQ(r->Name, "");
            // Exact comparison without a tolerance: expected cells must be the very doubles that
            // the operator produces, which is why the tables use values such as 0.25 or 1.5.
            EXPECT_EQ(RowsOf(*r), c.expect.re);
            // A result of one row is stored in one dimension, any other in two. Code that indexes
            // the store directly depends on this.
            EXPECT_EQ(r->GetRealAll().Rank(), r->size1 == 1 ? 1 : 2);
            break;
        }
        case Expect::Complex: {
            auto r = As<clsComplexMatrix>(result);
            ASSERT_TRUE(r) << "not a clsComplexMatrix";
            EXPECT_EQ(r->TypeOfMatrix, "c");
            EXPECT_EQ(r->Name, "");
            EXPECT_EQ(RealRows(*r), c.expect.re);
            EXPECT_EQ(ImageRows(*r), c.expect.im);
            break;
        }
        case Expect::Null:
            // Both conditions are needed: the value must be tagged as an object and refer to none,
            // which the empty value does not satisfy.
            EXPECT_TRUE(result.IsObject() && result.IsNothing()) << "not a null object reference";
            break;
        case Expect::EmptyValue:
            EXPECT_TRUE(result.IsEmpty()) << "not the empty value";
            break;
    }
}

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

}  // namespace

// --- Dispatch ------------------------------------------------------------------------------------

TEST(OperandDispatch, ClassifiesEveryKindOfOperand) {
    // Covers each of the ten routes, plus several operands that must be refused. The classifier is
    // called directly, without an operator.
    auto uninitialised = std::make_shared<clsMatrix>();
    auto text = std::make_shared<clsString>();
    // The text and variant matrices get a cell so that their kind, and not a lack of cells, is the
    // reason for refusal.
    text->Initial_matrix(1, 1);
    auto variant = std::make_shared<clsVariant>();
    variant->Initial_matrix(1, 1);
    auto retagged = Row({1});
    retagged->TypeOfMatrix = "R";  // tags are compared exactly
    auto scalar = Z(1, 2);
    // An array is routed by what its cells hold, not by its declared element type. Doubles 1 to 4
    // are whole and go to route 6; a single 0.5 sends the array to 7, and so does 3e9, which is
    // above 2147483647. Complex text or complex scalars lead to 8, and one text that is no number
    // gives 0.
    struct C {
        const char* what;
        Variant operand;
        // Index 0 means that no route was found. Reordering the alternatives of the variant breaks
        // this table.
        size_t route;  // index in matrix::Operand
        // True where the operand as a whole is of the wrong kind. An array with an unreadable cell
        // also ends at index 0, but without a message.
        bool message;
    } cases[] = {
        {"complex scalar", Variant(scalar), 1, false},
        {"real matrix", Variant(Row({1})), 2, false},
        {"integer matrix", Variant(LongRow({1})), 3, false},
        {"complex matrix", Variant(Cplx({{1}}, {{1}})), 4, false},
        {"complex-element matrix", Variant(MatrixComplexOf(*Cplx({{1}}, {{1}}))), 5, false},
        {"whole doubles", Variant(Array<double>::Rows({{1, 2}, {3, 4}})), 6, false},
        {"32-bit integers", Variant(Array<int32_t>::Vector(0, {1, 2})), 6, false},
        {"numeric texts, whole", Variant(Array<Variant>::Vector(1, {Variant("3"), Variant(), Variant(2.0)})),
         6, false},
        {"a fraction", Variant(Array<double>::Vector(1, {1, 0.5})), 7, false},
        {"whole beyond 32 bits", Variant(Array<double>::Vector(1, {1, 3e9})), 7, false},
        {"complex texts", Variant(Array<std::string>::Vector(1, {"1+2i", "3", "-i"})), 8, false},
        {"complex scalars", Variant(Array<ObjRef>::Vector(1, {ObjRef(scalar)})), 8, false},
        {"text that is no number", Variant(Array<std::string>::Vector(1, {"1", "x"})), 0, false},
        {"number", Variant(3.0), 9, false},
        {"integer", Variant(int32_t{3}), 9, false},
        {"numeric text", Variant(" 3 "), 9, false},
        {"empty value", Variant(), 9, false},
        {"text", Variant("abc"), 0, true},
        {"missing", Variant::MissingArg(), 0, true},
        {"text matrix", Variant(text), 0, true},
        {"variant matrix", Variant(variant), 0, true},
        {"uninitialised matrix", Variant(uninitialised), 0, true},
        {"tag of another case", Variant(retagged), 0, true},
        {"null object", Variant(nullptr), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so a message is charged to the operand that caused it.
        RecordingMsgBox box;
        const matrix::Operand operand = matrix::ClassifyOperand(c.operand);
        EXPECT_EQ(operand.index(), c.route);
        EXPECT_EQ(box.Prompts(),
                  c.message ? std::vector<std::string>{kIncorrect} : std::vector<std::string>{});
    }
}

// Conversion to another element type must not shift the bounds. The first array has rows 0 to 1
// and columns 3 to 5; its doubles are whole, so it arrives as 32-bit integers under the same
// indexes.
TEST(OperandDispatch, ArraysKeepShapeBoundsAndValues) {
    const matrix::Operand longs = matrix::ClassifyOperand(Variant(Array<double>::Matrix(0, 1, 3, 5, 2.0)));
    // std::get throws if the classifier chose another route, so this line checks the route as
    // well.
    const auto& l = std::get<Array<int32_t>>(longs);
    EXPECT_EQ(l.Rank(), 2);
    EXPECT_EQ(l.LBound(1), 0);
    EXPECT_EQ(l.LBound(2), 3);
    EXPECT_EQ(l.UBound(2), 5);
    EXPECT_EQ(l(1, 4), 2);

    // One complex cell makes the whole array complex. The lower bound -1 puts the scalar at -1,
    // the first text at 0, the number at 1 and the last text at 2.
    auto scalar = Z(1, 2);
    const matrix::Operand complexes = matrix::ClassifyOperand(Variant(Array<Variant>::Vector(
        -1, {Variant(ObjRef(scalar)), Variant("3 - 4i"), Variant(5.0), Variant("-2.5e-3i")})));
    const auto& z = std::get<Array<ComplexRef>>(complexes);
    EXPECT_EQ(z.LBound(1), -1);
    // Compares pointers: the cell must share the caller's object and not hold an equal copy.
    EXPECT_EQ(z(-1), scalar) << "a complex scalar cell is passed as that object";
    EXPECT_EQ(std::make_pair(z(0)->Real, z(0)->Image), std::make_pair(3.0, -4.0));
    // A plain number becomes a complex one with imaginary part 0.
    EXPECT_EQ(std::make_pair(z(1)->Real, z(1)->Image), std::make_pair(5.0, 0.0));
    EXPECT_EQ(std::make_pair(z(2)->Real, z(2)->Image), std::make_pair(0.0, -2.5e-3));
}

// The difficulty is telling a sign between the parts from a sign in an exponent. In "1e+2-1e-2i"
// the split is at the second sign, giving 100 and -0.01; the first and third belong to exponents.
// A bare "i" counts as 1, and blanks around the sign or at the ends are ignored.
TEST(OperandDispatch, ComplexTexts) {
    struct C {
        const char* text;
        double re, im;
    } cases[] = {{"i", 0, 1},
                 {"-i", 0, -1},
                 {"2i", 0, 2},
                 {"-2.5e-3i", 0, -2.5e-3},
                 {"3+4i", 3, 4},
                 {" 3 - 4i ", 3, -4},
                 {"1.5+i", 1.5, 1},
                 {"1e-3+2E5i", 1e-3, 2e5},
                 {"1+2.5e-3i", 1, 2.5e-3},
                 {"-7", -7, 0},
                 {"1e+2-1e-2i", 100, -0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matrix::ParseComplexText(c.text), std::make_pair(c.re, c.im));
    }
}

// Five operators times nine routes give 45 combinations, each passed through Check.
TEST(OperandDispatch, EveryOperatorTakesEveryRoute) {
    // Receiver [2 4] with a 1 x 1 operand of each kind: 2 (real routes), 0.5 (the numeric array)
    // or 2 + i (complex routes). The expected cells follow each family's cell rule.
    auto two = Cplx({{2}}, {{1}});
    struct Route {
        const char* what;
        Variant operand;
        double re, im;
        // Decides the expected kind of result. For the real routes the imaginary cells are still
        // computed below but not used.
        bool complex;
    } routes[] = {
        {"ComplexNum", Variant(Z(2, 1)), 2, 1, true},
        {"R", Variant(Row({2})), 2, 0, false},
        {"L", Variant(LongRow({2})), 2, 0, false},
        {"C", Variant(two), 2, 1, true},
        {"MC", Variant(MatrixComplexOf(*two)), 2, 1, true},
        {"LArray", Variant(Array<int32_t>::Vector(1, {2})), 2, 0, false},
        {"RArray", Variant(Array<double>::Vector(1, {0.5})), 0.5, 0, false},
        {"CArray", Variant(Array<std::string>::Vector(1, {"2+i"})), 2, 1, true},
        {"Num", Variant(2.0), 2, 0, false},
    };
    const Op ops[] = {Op::MTimes, Op::Times, Op::Plus, Op::Minus, Op::Rdivide};
    for (const Op op : ops) {
        for (const auto& r : routes) {
            SCOPED_TRACE(std::string(r.what) + " with operator " + std::to_string(static_cast<int>(op)));
            // Each starts as one empty row, to which the loop appends a cell for 2 and a cell for
            // 4.
            Rows re{{}}, im{{}};
            for (double x : {2.0, 4.0}) {
                // The squared magnitude of the operand, used by the quotient: for 2 + i it is 5,
                // so 2 / (2 + i) has the parts 4/5 and -2/5.
                const double D = r.re * r.re + r.im * r.im;
                switch (op) {
                    case Op::MTimes:
                    case Op::Times:
                        re[0].push_back(x * r.re), im[0].push_back(x * r.im);
                        break;
                    case Op::Plus:
                        // Adding a real cell leaves the operand's imaginary part as it is;
                        // subtraction, in the next case, negates it.
                        re[0].push_back(x + r.re), im[0].push_back(r.im);
                        break;
                    case Op::Minus:
                        re[0].push_back(x - r.re), im[0].push_back(-r.im);
                        break;
                    case Op::Rdivide:
                        // The order of operations matters because the cells are compared exactly:
                        // multiply first, then divide by D. The real routes divide directly, as
                        // going through D could round differently.
                        re[0].push_back(r.complex ? (x * r.re) / D : x / r.re);
                        im[0].push_back((-r.im * x) / D);
                        break;
                }
            }
            Check({r.what, op, Row({2, 4}), r.operand, r.complex ? ComplexResult(re, im) : RealResult(re)});
        }
    }
}

// --- The five operators, by family ---------------------------------------------------------------

TEST(MTimes, ProductsScalarsAndRoutes) {
    // Scaling by a 1 x 1 matrix works from either side; otherwise the inner sizes must match.
    // Array bounds do not matter, just the shape: rows 0 to 1 in column 7, all ones, act as a 2 x
    // 1 column and give 1 + 2 = 3 and 3 + 4 = 7. A one-dimensional array counts as a row. The
    // product of 1e300 and 1e10 is beyond a double, so the cells become 1e305 and -1e305, with one
    // message for both.
    const Case cases[] = {
        {"[1 2; 3 4] * [5; 6]", Op::MTimes, Mat({{1, 2}, {3, 4}}), Variant(Mat({{5}, {6}})),
         RealResult({{17}, {39}})},
        {"row * column", Op::MTimes, Row({1, 2, 3}), Variant(Mat({{4}, {5}, {6}})), RealResult({{32}})},
        {"outer product", Op::MTimes, Mat({{1}, {2}}), Variant(Row({3, 4})), RealResult({{3, 4}, {6, 8}})},
        {"1 x 1 receiver scales", Op::MTimes, Row({2}), Variant(Mat({{1, 2, 3}, {4, 5, 6}})),
         RealResult({{2, 4, 6}, {8, 10, 12}})},
        {"1 x 1 operand scales", Op::MTimes, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(Row({2})),
         RealResult({{2, 4, 6}, {8, 10, 12}})},
        {"inner sizes differ", Op::MTimes, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(Mat({{1, 2, 3}, {4, 5, 6}})),
         NullResult({SizeMessage("Mtimes")})},
        {"number", Op::MTimes, Row({1, 2}), Variant(3.0), RealResult({{3, 6}})},
        {"numeric text", Op::MTimes, Row({1, 2}), Variant("3"), RealResult({{3, 6}})},
        {"empty value", Op::MTimes, Row({1, 2}), Variant(), RealResult({{0, 0}})},
        {"1 x 1 complex matrix", Op::MTimes, Row({1, 2}), Variant(Cplx({{2}}, {{3}})),
         ComplexResult({{2, 4}}, {{3, 6}})},
        {"complex scalar", Op::MTimes, Row({2, 3}), Variant(Z(1, -1)), ComplexResult({{2, 3}}, {{-2, -3}})},
        {"complex matrix product", Op::MTimes, Mat({{1, 2}, {3, 4}}), Variant(Cplx({{1}, {0}}, {{0}, {1}})),
         ComplexResult({{1}, {3}}, {{2}, {4}})},
        {"complex-element matrix", Op::MTimes, Mat({{1, 2}, {3, 4}}),
         Variant(MatrixComplexOf(*Cplx({{1}, {0}}, {{0}, {1}}))), ComplexResult({{1}, {3}}, {{2}, {4}})},
        {"integer matrix", Op::MTimes, Mat({{1, 2}, {3, 4}}), Variant(LongMat({{5}, {6}})),
         RealResult({{17}, {39}})},
        {"whole-number array", Op::MTimes, Mat({{1, 2}, {3, 4}}), Variant(Array<double>::Rows({{5}, {6}})),
         RealResult({{17}, {39}})},
        {"integer array", Op::MTimes, Mat({{1, 2}, {3, 4}}), Variant(Array<int32_t>::Matrix(0, 1, 7, 7, 1)),
         RealResult({{3}, {7}})},
        {"array with 0.5", Op::MTimes, Row({2, 4}), Variant(Array<double>::Rows({{0.5}, {0.5}})),
         RealResult({{3}})},
        {"complex text array", Op::MTimes, Row({2}), Variant(Array<std::string>::Vector(1, {"1+i", "2"})),
         ComplexResult({{2, 4}}, {{2, 0}})},
        {"non-numeric text array", Op::MTimes, Row({1}), Variant(Array<std::string>::Vector(1, {"x"})),
         EmptyResult()},
        {"text operand", Op::MTimes, Row({1}), Variant("x"), EmptyResult({kIncorrect})},
        {"text matrix", Op::MTimes, Row({1}),
         Variant(std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}))),
         EmptyResult({kIncorrect})},
        {"overflow", Op::MTimes, Row({1e300, -1e300}), Variant(1e10),
         RealResult({{1e305, -1e305}}, {kOverflow})},
    };
    for (const auto& c : cases) Check(c);
}

TEST(MTimes, LoopOrderDoesNotChangeABit) {
    // Every cell adds its terms in increasing k from 0, whatever the shapes; compare with the
    // plain definition and with the same row multiplied on its own.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1, 1);
    auto random = [&](int32_t m, int32_t n) {
        Array<double> a = Array<double>::Matrix(1, m, 1, n);
        // The second draw spreads the magnitudes from about 1e-8 to 1e8, so adding the terms in
        // another order is likely to change the last bits and be noticed.
        for (double& c : a.Cells()) c = d(gen) * std::pow(10.0, d(gen) * 8);
        return a;
    };
    // Rows and columns of the left factor, then of the right one; the columns of the first must
    // equal the rows of the second.
    const std::pair<int32_t, int32_t> shapes[][2] = {
        {{4, 2}, {2, 3}}, {{2, 2}, {2, 3}}, {{37, 53}, {53, 29}}, {{5, 70}, {70, 9}}, {{64, 64}, {64, 64}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s[0].first) + "x" + std::to_string(s[0].second) + " * " +
                     std::to_string(s[1].first) + "x" + std::to_string(s[1].second));
        const Array<double> X = random(s[0].first, s[0].second), B = random(s[1].first, s[1].second);
        // The typed member is called directly, so neither the dispatch nor a Variant is involved.
        auto R = MakeMatrix(X)->MtimesR(*MakeMatrix(B));
        ASSERT_TRUE(R);
        for (int32_t i = 1; i <= s[0].first; ++i) {
            Array<double> row = Array<double>::Vector(1, s[0].second);
            for (int32_t j = 1; j <= s[1].second; ++j) {
                double sum = 0;
                // The reference sum starts at 0 and takes k upwards. It is compared with
                // ASSERT_EQ, so a faster loop is acceptable only if it adds the terms of each cell
                // in this order.
                for (int32_t k = 1; k <= s[0].second; ++k) sum = X(i, k) * B(k, j) + sum;
                ASSERT_EQ(R->Real(i, j), sum) << "cell " << i << "," << j;
            }
            for (int32_t k = 1; k <= s[0].second; ++k) row(k) = X(i, k);
            // A one-row receiver must give the same bits as that row inside the full product, so a
            // row's result may not depend on its neighbours.
            auto alone = MakeMatrix(row)->MtimesR(*MakeMatrix(B));
            for (int32_t j = 1; j <= s[1].second; ++j) ASSERT_EQ(alone->Real(1, j), R->Real(i, j));
        }
    }
}

// Even the single cell 4 + 10 + 18 = 32 is kept in a one-dimensional store.
TEST(MTimes, RowResultIsStoredInOneDimension) {
    auto r = Row({1, 2, 3})->MtimesR(*Mat({{4}, {5}, {6}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetRealAll().Rank(), 1);
    EXPECT_EQ(r->size1, 1);
    EXPECT_EQ(r->size2, 1);
}

TEST(ElementWise, TimesPlusMinus) {
    const auto c12 = Cplx({{1, 2}}, {{1, -1}});  // [1+i, 2-i]
    // The sizes must be equal, or one side must be 1 x 1 and is then paired with each cell of the
    // other. A row is not repeated over the rows of a matrix, so 2 x 2 plus 1 x 2 fails. For the
    // complex cells, 2 * (1 + i) = 2 + 2i and 4 * (2 - i) = 8 - 4i. An overflowing cell is
    // replaced on its own: 1e300 squared gives 1e305, while its neighbour stays 4.
    const Case cases[] = {
        {"times a number", Op::Times, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(2.0),
         RealResult({{2, 4, 6}, {8, 10, 12}})},
        {"minus a number", Op::Minus, Row({1, 2, 3}), Variant(1.0), RealResult({{0, 1, 2}})},
        {"plus a number", Op::Plus, Row({1, 2, 3}), Variant(2.0), RealResult({{3, 4, 5}})},
        {"1 x 1 minus a matrix", Op::Minus, Row({10}), Variant(Mat({{1, 2}, {3, 4}})),
         RealResult({{9, 8}, {7, 6}})},
        {"matrix minus 1 x 1", Op::Minus, Mat({{1, 2}, {3, 4}}), Variant(Row({1})),
         RealResult({{0, 1}, {2, 3}})},
        {"plus an integer matrix", Op::Plus, Row({1, 2}), Variant(LongRow({3, 4})), RealResult({{4, 6}})},
        {"minus a numeric array", Op::Minus, Row({1, 2}), Variant(Array<double>::Vector(1, {0.5, 1.5})),
         RealResult({{0.5, 0.5}})},
        {"plus an integral array", Op::Plus, Row({1, 2}), Variant(Array<double>::Vector(1, {1, 2})),
         RealResult({{2, 4}})},
        {"times a complex matrix", Op::Times, Row({2, 4}), Variant(c12), ComplexResult({{2, 8}}, {{2, -4}})},
        {"plus a complex matrix", Op::Plus, Row({2, 4}), Variant(c12), ComplexResult({{3, 6}}, {{1, -1}})},
        {"minus a complex matrix", Op::Minus, Row({2, 4}), Variant(c12), ComplexResult({{1, 2}}, {{-1, 1}})},
        {"times a complex-element matrix", Op::Times, Row({2, 4}), Variant(MatrixComplexOf(*c12)),
         ComplexResult({{2, 8}}, {{2, -4}})},
        {"times 1 x 1 complex", Op::Times, Row({2, 4}), Variant(Cplx({{1}}, {{2}})),
         ComplexResult({{2, 4}}, {{4, 8}})},
        {"1 x 1 times 1 x 1 complex", Op::Times, Row({3}), Variant(Cplx({{1}}, {{2}})),
         ComplexResult({{3}}, {{6}})},
        {"minus a complex scalar", Op::Minus, Row({5}), Variant(Z(1, 2)), ComplexResult({{4}}, {{-2}})},
        {"plus a complex scalar", Op::Plus, Row({5}), Variant(Z(1, 2)), ComplexResult({{6}}, {{2}})},
        {"times a complex array", Op::Times, Row({2, 4}),
         Variant(Array<std::string>::Vector(1, {"1+i", "2-i"})), ComplexResult({{2, 8}}, {{2, -4}})},
        {"minus an integer array", Op::Minus, Mat({{5}, {6}}), Variant(Array<int32_t>::Matrix(1, 2, 1, 1, 1)),
         RealResult({{4}, {5}})},
        {"times: 2 x 3 with 3 x 2", Op::Times, Mat({{1, 2, 3}, {4, 5, 6}}),
         Variant(Mat({{1, 2}, {3, 4}, {5, 6}})), NullResult({SizeMessage("Times")})},
        {"plus: 2 x 3 with 2 x 2", Op::Plus, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(Mat({{1, 2}, {3, 4}})),
         NullResult({SizeMessage("Plus")})},
        {"minus: row with column", Op::Minus, Row({1, 2, 3}), Variant(Mat({{1}, {2}, {3}})),
         NullResult({SizeMessage("Minus")})},
        {"plus: no broadcasting of a row", Op::Plus, Mat({{1, 2}, {3, 4}}), Variant(Row({1, 2})),
         NullResult({SizeMessage("Plus")})},
        {"times: complex of another size", Op::Times, Row({1, 2, 3}), Variant(c12),
         NullResult({SizeMessage("Times")})},
        {"minus: size message through an array", Op::Minus, Row({1, 2, 3}),
         Variant(Array<double>::Vector(1, {0.5, 1})), NullResult({SizeMessage("Minus")})},
        {"times: overflow", Op::Times, Row({1e300, 2}), Variant(Row({1e300, 2})),
         RealResult({{1e305, 4}}, {kOverflow})},
        {"plus: refused kind", Op::Plus, Row({1}), Variant(std::make_shared<clsMatrix>()),
         EmptyResult({kIncorrect})},
    };
    for (const auto& c : cases) Check(c);
}

TEST(ElementWise, Rdivide) {
    // A zero divisor gives 1e306 whatever the numerator, so -2 / 0 and 0 / 0 are positive as well.
    // With complex zero the real part is 1e306 and the imaginary part 0. Overflow differs: -1e300
    // / 1e-10 becomes -1e305 and keeps its sign. Cells pair by position, not by index, so an array
    // that starts at 0 divides [1 2] by 0.5 and 0.25 to give 2 and 8.
    const Case cases[] = {
        {"by a number", Op::Rdivide, Mat({{1, 2}, {3, 4}, {5, 6}}), Variant(2.0),
         RealResult({{0.5, 1}, {1.5, 2}, {2.5, 3}})},
        {"by zero", Op::Rdivide, Row({1, -2, 0, 4}), Variant(0.0),
         RealResult({{1e306, 1e306, 1e306, 1e306}}, {kDivide})},
        {"by a matrix with zeros", Op::Rdivide, Row({-6, 0, 6}), Variant(Row({0, 0, 3})),
         RealResult({{1e306, 1e306, 2}}, {kDivide})},
        {"1 x 1 by a matrix", Op::Rdivide, Row({6}), Variant(Mat({{1, 2, 3}, {6, 12, 24}})),
         RealResult({{6, 3, 2}, {1, 0.5, 0.25}})},
        {"by a 1 x 1 integer matrix", Op::Rdivide, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(LongRow({4})),
         RealResult({{0.25, 0.5, 0.75}, {1, 1.25, 1.5}})},
        {"by 3 x 2", Op::Rdivide, Mat({{1, 2, 3}, {4, 5, 6}}), Variant(Mat({{1, 2}, {3, 4}, {5, 6}})),
         NullResult({SizeMessage("Rdivide")})},
        {"row by column", Op::Rdivide, Row({1, 2, 3}), Variant(Mat({{1}, {2}, {3}})),
         NullResult({SizeMessage("Rdivide")})},
        {"by a complex matrix", Op::Rdivide, Row({2, 4}), Variant(Cplx({{1, 0}}, {{1, 2}})),
         ComplexResult({{1, 0}}, {{-1, -2}})},
        {"1 x 1 by a complex row with a zero", Op::Rdivide, Row({2}), Variant(Cplx({{1, 0}}, {{1, 0}})),
         ComplexResult({{1, 1e306}}, {{-1, 0}}, {kDivide})},
        {"by complex zero", Op::Rdivide, Row({3, 6}), Variant(Z(0, 0)),
         ComplexResult({{1e306, 1e306}}, {{0, 0}}, {kDivide})},
        {"by a complex-element matrix", Op::Rdivide, Row({2, 4}),
         Variant(MatrixComplexOf(*Cplx({{1, 0}}, {{1, 2}}))), ComplexResult({{1, 0}}, {{-1, -2}})},
        {"by an array from 0", Op::Rdivide, Row({1, 2}), Variant(Array<double>::Vector(0, {0.5, 0.25})),
         RealResult({{2, 8}})},
        {"by an integral array", Op::Rdivide, Row({1, 2}), Variant(Array<double>::Vector(1, {2, 4})),
         RealResult({{0.5, 0.5}})},
        {"quotient overflow", Op::Rdivide, Row({1e300, -1e300}), Variant(1e-10),
         RealResult({{1e305, -1e305}}, {kOverflow})},
    };
    for (const auto& c : cases) Check(c);
}

// With the same object on both sides, writing into the receiver would also alter the divisor
// during the loop. The three calls run on one matrix, so damage from an earlier call would show in
// a later one. The middle cell is 0 / 0, the source of the single message.
TEST(ElementWise, OwnOperandWorksOnACopy) {
    auto m = Row({2, 0, -3});
    RecordingMsgBox box;
    EXPECT_EQ(RowsOf(*As<clsMatrix>(m->Rdivide(Variant(m)))), (Rows{{1, 1e306, 1}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(m->Minus(Variant(m)))), (Rows{{0, 0, 0}}));
    EXPECT_EQ(RowsOf(*As<clsMatrix>(m->Times(Variant(m)))), (Rows{{4, 0, 9}}));
    EXPECT_EQ(RowsOf(*m), (Rows{{2, 0, -3}}));
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{kDivide});
}

// The first divisor has three zeros and the second call divides four cells by zero, yet each call
// shows one box.
TEST(ElementWise, WarnsOncePerCall) {
    auto m = Mat({{1, 2}, {3, 4}});
    RecordingMsgBox box;
    m->RdivideR(*Mat({{0, 0}, {0, 1}}));
    m->RdivideNum(0);
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{kDivide, kDivide}));
}

// The typed members are called directly, so the dispatch cannot filter these matrices out and each
// member has to notice the missing cells itself. The answer is a null pointer without a message,
// unlike a size mismatch.
TEST(ElementWise, MatrixWithoutCellsGivesNoResult) {
    auto empty = std::make_shared<clsMatrix>();
    // The tag alone makes the matrix look like an ordinary real one, although it has no store.
    empty->TypeOfMatrix = "r";
    RecordingMsgBox box;
    EXPECT_EQ(empty->TimesNum(2), nullptr);
    EXPECT_EQ(Row({1})->PlusR(*empty), nullptr);
    EXPECT_EQ(empty->MtimesR(*Row({1})), nullptr);
    // Sizes that no longer agree with the store are not read past it.
    auto lying = Row({1, 2});
    // The sizes now claim 5 x 2 while the store still holds two cells. The 1 x 1 receiver fits any
    // shape, so the size rule would let this pass; the store itself has to be checked.
    lying->size1 = 5;
    EXPECT_EQ(Row({1})->TimesR(*lying), nullptr);
    EXPECT_EQ(box.Count(), 0u);
}
