// The integer matrix's five operators with an operand of every kind: result kinds (integer with
// integer stays integer for products, sums and differences; a number or real operand gives real,
// a complex one complex; quotients are never integer), the checked 32-bit arithmetic and its
// overflow error, the shape rules and their messages, the zero-divisor substitute and the receiver
// left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/LateBound.h"
#include "matrix/scalar/clsString.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using LRef = std::shared_ptr<clsLong>;
using RRef = std::shared_ptr<clsMatrix>;
using CRef = std::shared_ptr<clsComplexMatrix>;

// The prompts are compared as whole strings, so these two constants and the text built below must
// match the library's wording character for character.
const std::string kDivide = "Divide by zero.";
const std::string kIncorrect = "Incorrect type of object";
// The operator name goes in as the library spells it, which for the matrix product is "Mtimes",
// not "MTimes". The same sentence is expected from the element-wise operators and the quotient,
// although they need equal shapes and not matching inner dimensions.
std::string SizeText(const std::string& op) {
    return "Error using ==> " + op + "(*) Inner matrix dimensions must agree.";
}
// The ends of the 32-bit range are used as operands. The range is lopsided: negating -2^31 gives
// 2^31, one more than the largest value, which the overflow cases rely on.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

// What a tagged result holds: its kind tag and its cells row by row (real and imaginary parts).
struct Held {
    // Filled results carry "L" for integer, "r" for real or "c" for complex. Two markers belong to
    // the tests alone: "none" for no object and "?" for an object of another kind.
    std::string tag;
    // Integer cells are widened to floating point too, so one type serves all three kinds. A
    // 32-bit integer fits a double exactly, so no overflow boundary is blurred.
    Rows re;
    Rows im;
    // Cells are compared exactly, with no tolerance. A new case therefore needs expected values
    // that the arithmetic reproduces to the last bit, such as halves and quarters.
    bool operator==(const Held&) const = default;
};
// GoogleTest finds this function by argument-dependent lookup and uses it to print both sides of a
// failed comparison, so it has to stay in the namespace of the struct.
void PrintTo(const Held& h, std::ostream* os) {
    *os << "tag '" << h.tag << "' re " << testing::PrintToString(h.re) << " im " << testing::PrintToString(h.im);
}
// The kind is found by trying each cast in turn, but the tag is read from the object itself. An
// object of the right class with a wrong tag therefore still fails the comparison.
Held OfObject(const ObjRef& o) {
    if (auto l = std::dynamic_pointer_cast<clsLong>(o)) {
        Rows re;
        for (const auto& row : RowsOf(*l)) re.emplace_back(row.begin(), row.end());
        return {l->TypeOfMatrix, re, {}};
    }
    if (auto r = std::dynamic_pointer_cast<clsMatrix>(o)) return {r->TypeOfMatrix, RowsOf(*r), {}};
    if (auto c = std::dynamic_pointer_cast<clsComplexMatrix>(o)) return {c->TypeOfMatrix, RealRows(*c), ImageRows(*c)};
    return {"?", {}, {}};
}
// A value without an object and a value holding a null object both become "none". Tests that care
// about the difference must also ask IsEmpty or IsNothing.
Held Of(const Variant& v) {
    return v.IsObject() && v.Object() ? OfObject(v.Object()) : Held{"none", {}, {}};
}
// Takes the typed pointers the workers return, and the base pointers stored in the case tables, so
// a null result compares as "none" and is not dereferenced.
template <class K>
Held Of(const std::shared_ptr<K>& k) {
    return k ? OfObject(k) : Held{"none", {}, {}};
}
// These three builders write the expected side. Only the complex one fills the imaginary rows, so
// a real result that carried imaginary cells would not compare equal.
Held L(Rows re) {
    return {"L", std::move(re), {}};
}
Held R(Rows re) {
    return {"r", std::move(re), {}};
}
Held C(Rows re, Rows im) {
    return {"c", std::move(re), std::move(im)};
}

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

}  // namespace

// --- Operand dispatch and result kinds ---------------------------------------------------------

TEST(LongOperators, DispatchChoosesTheWorkerAndTheResultKindOfTheOperand) {
    // The recorder must exist before the table, because the operators run while the table is being
    // initialised and their prompts are collected then.
    RecordingMsgBox box;
    const LRef x = LongMat({{1, 2}, {3, 4}});
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1}),
                                                                  Array<double>::Vector(1, {1}));
    Array<Variant> texts = Array<Variant>::Vector(1, {Variant("x"), Variant("y")});
    // The elements of a braced initialiser are evaluated from first to last, so the prompts arrive
    // in row order. The checks after the loop also address rows by index, so a row inserted before
    // the last one shifts them.
    struct Case {
        const char* what;
        Variant got;
        Held expected;
    } cases[] = {
        {"integer matrix stays integer", x->Times(Variant(LongMat({{5, 6}, {7, 8}}))), L({{5, 12}, {21, 32}})},
        {"whole numbers as an array stay integer", x->Times(Variant(Array<double>::Rows({{1, 2}, {3, 4}}))),
         L({{1, 4}, {9, 16}})},
        {"a 1 x 2 array against 2 x 2: the size message", x->Plus(Variant(Array<double>::Vector(1, {1, 1}))),
         Held{"none", {}, {}}},
        {"whole number 2 gives real", x->MTimes(Variant(2.0)), R({{2, 4}, {6, 8}})},
        {"numeric text gives real", x->Minus(Variant("0.5")), R({{0.5, 1.5}, {2.5, 3.5}})},
        {"the empty value divides by 0", x->Rdivide(Variant()), R({{1e306, 1e306}, {1e306, 1e306}})},
        {"real matrix gives real", x->Times(Variant(Mat({{0.5}}))), R({{0.5, 1}, {1.5, 2}})},
        {"complex scalar gives complex", x->Plus(Variant(Z(1, 1))), C({{2, 3}, {4, 5}}, {{1, 1}, {1, 1}})},
        {"complex-element matrix gives complex", x->Times(Variant(mc)), C({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}})},
        {"integer quotient gives real", x->Rdivide(Variant(LongMat({{2, 2}, {2, 2}}))), R({{0.5, 1}, {1.5, 2}})},
        {"text matrix refused", x->Plus(Variant(text)), Held{"none", {}, {}}},
        {"text that is no number refused", x->Plus(Variant("two")), Held{"none", {}, {}}},
        {"array of texts refused silently", x->Plus(Variant(texts)), Held{"none", {}, {}}},
    };
    for (auto& c : cases) EXPECT_EQ(Of(c.got), c.expected) << c.what;
    // Rows 10 to 12 are the operands refused by kind: the text matrix, the text "two" and the
    // array of texts. They come back as an empty value, unlike the size refusal in row 2.
    EXPECT_TRUE(cases[10].got.IsEmpty());
    EXPECT_TRUE(cases[11].got.IsEmpty());
    EXPECT_TRUE(cases[12].got.IsEmpty());
    EXPECT_TRUE(cases[2].got.IsNothing());  // the worker's refusal: a tagged value holding null
    // Four rows prompt, in this order: the 1 x 2 array, the empty value used as a zero divisor,
    // the text matrix and the text "two". The array of texts adds no prompt.
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{SizeText("Plus"), kDivide, kIncorrect, kIncorrect}));
    EXPECT_EQ(RowsOf(*x), (LongRows{{1, 2}, {3, 4}}));
}

// Only the extents and the order of the cells matter here. The arrays start at 0, 1, 5 and 7, and
// the results are those of the same cells counted from 1.
TEST(LongOperators, ArrayOperandsOfAnyBoundsAreTheMatrixTheyFill) {
    RecordingMsgBox box;
    const LRef x = LongMat({{1, 2, 3}, {4, 5, 6}});
    Array<int32_t> zeroBased = Array<int32_t>::Matrix(0, 1, 0, 2);
    // Filling 1 to 6 down the columns gives the rows [1 3 5] and [2 4 6]. Multiplied cell by cell
    // with [1 2 3; 4 5 6] that is [1 6 15; 8 20 36]; reading the cells by rows would give other
    // numbers.
    for (int32_t k = 0; k < 6; ++k) zeroBased.Cells()[static_cast<size_t>(k)] = k + 1;  // column-major
    EXPECT_EQ(Of(x->TimesLArray(zeroBased)), L({{1, 6, 15}, {8, 20, 36}}));
    // A one-dimensional array of three whole numbers: a 3 x 1 receiver gives the outer product.
    EXPECT_EQ(Of(LongMat({{1}, {2}, {3}})->MTimes(Variant(Array<int32_t>::Vector(5, {1, 2, 3})))),
              L({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}));
    EXPECT_EQ(Of(LongRow({3, 4})->Minus(Variant(Array<double>::Vector(0, {0.5, 0.5})))), R({{2.5, 3.5}}));
    Array<ComplexRef> zs = Array<ComplexRef>::Vector(1, {Z(1, 1), Z(0, -2)});
    // The array is a 2 x 1 column, so the product is one cell: 1(1+i) + 2(-2i) = 1 - 3i. The
    // one-dimensional array with the same numbers acts as a row in the element-wise product below.
    EXPECT_EQ(Of(LongRow({1, 2})->MTimes(Variant(Array<ObjRef>::Rows({{Z(1, 1)}, {Z(0, -2)}})))),
              C({{1}}, {{-3}}));
    EXPECT_EQ(Of(LongRow({1, 2})->TimesCArray(zs)), C({{1, 0}}, {{1, -4}}));
    EXPECT_EQ(Of(LongRow({2, 4, 6})->RdivideLArray(Array<int32_t>::Vector(7, {1, 2, 3}))), R({{2, 2, 2}}));
    EXPECT_EQ(box.Count(), 0u);
}

// --- Products --------------------------------------------------------------------------------

TEST(LongOperators, MatrixProductShapesAndValues) {
    RecordingMsgBox box;
    // Each result is stored as a base pointer so that integer, real and complex results share one
    // table. The case [2^16] [2^15 - 1] gives 2^31 - 65536, which still fits; one more in the
    // second factor overflows, as the overflow test shows.
    struct Case {
        const char* what;
        ObjRef got;
        Held expected;
    } cases[] = {
        {"[1 2; 3 4] [5; 6]", LongMat({{1, 2}, {3, 4}})->MtimesL(*LongMat({{5}, {6}})), L({{17}, {39}})},
        {"[1 2 3] [1; 1; 1]", LongRow({1, 2, 3})->MtimesL(*LongMat({{1}, {1}, {1}})), L({{6}})},
        {"[1; 2] [3 4]", LongMat({{1}, {2}})->MtimesL(*LongRow({3, 4})), L({{3, 4}, {6, 8}})},
        {"1 x 1 receiver scales a 2 x 5 without a size test",
         LongMat({{3}})->MtimesL(*LongMat({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}})),
         L({{3, 6, 9, 12, 15}, {18, 21, 24, 27, 30}})},
        {"2 x 3 times 1 x 1 [2]", LongMat({{1, 2, 3}, {4, 5, 6}})->MtimesL(*LongMat({{2}})),
         L({{2, 4, 6}, {8, 10, 12}})},
        {"[2^16] [2^15 - 1]", LongMat({{65536}})->MtimesL(*LongMat({{32767}})), L({{2147418112.0}})},
        {"real 1 x 1 [0.5]", LongMat({{1, 2}, {3, 4}})->MtimesR(*Mat({{0.5}})), R({{0.5, 1}, {1.5, 2}})},
        {"complex column [1+i; -2i]", LongRow({1, 2})->MtimesC(*Cplx({{1}, {0}}, {{1}, {-2}})), C({{1}}, {{-3}})},
        {"number 2", LongRow({1, 2})->MtimesNum(2), R({{2, 4}})},
        {"complex number 1+2i", LongRow({1, 2})->MtimesComplexNum(*Z(1, 2)), C({{1, 2}}, {{2, 4}})},
        {"integer 3 (no dispatch reaches it)", LongMat({{1, 2}, {3, 4}})->MtimesLongNum(3), L({{3, 6}, {9, 12}})},
    };
    for (auto& c : cases) EXPECT_EQ(Of(c.got), c.expected) << c.what;
    EXPECT_EQ(box.Count(), 0u);
    // Results obey the storage rule: a one-row result is one-dimensional.
    EXPECT_EQ(LongRow({1, 2})->MtimesL(*LongMat({{1, 0}, {0, 1}}))->GetRealAll().Rank(), 1);
    // A one-column result keeps two dimensions, so code that reads the raw array must check its
    // rank before choosing one or two subscripts.
    EXPECT_EQ(LongMat({{1}, {2}})->MtimesL(*LongMat({{3}}))->GetRealAll().Rank(), 2);
}

TEST(LongOperators, MatrixProductAgreesWithTheSumsInIncreasingOrder) {
    // The fixed seed makes the generator produce the same sequence on each run, so a failure can
    // be repeated.
    std::mt19937 gen(3);
    // The longest inner dimension below is 7, so a sum is at most 7 * 1000 * 1000 = 7,000,000 in
    // size. Neither the product nor the plain int32_t sum used as reference can overflow; widening
    // this range would need a fresh check.
    std::uniform_int_distribution<int32_t> d(-1000, 1000);
    // The shapes include a one-row receiver, a one-column result, a square case and general
    // rectangles, so that any special handling of vectors is compared with the same plain sum.
    for (auto [m, p, n] : {std::tuple{5, 7, 9}, std::tuple{1, 4, 6}, std::tuple{8, 3, 1}, std::tuple{6, 6, 6}}) {
        Array<int32_t> a = Array<int32_t>::Matrix(1, m, 1, p), b = Array<int32_t>::Matrix(1, p, 1, n);
        for (auto* arr : {&a, &b})
            for (int32_t& c : arr->Cells()) c = d(gen);
        const LRef r = MakeLong(a)->MtimesL(*MakeLong(b));
        // Stops the test on a null result, which the cell loop would otherwise dereference.
        ASSERT_TRUE(r);
        for (int32_t i = 1; i <= m; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                int32_t s = 0;
                for (int32_t k = 1; k <= p; ++k) s += a(i, k) * b(k, j);
                EXPECT_EQ(r->Real(i, j), s);
            }
    }
}

// The limit applies to each step and not just to the final total. In [2^31 - 1, 1, -1] times a
// column of ones, the second partial sum is 2^31 and raises, although the full sum would be 2^31 -
// 1.
TEST(LongOperators, IntegerProductsRaiseOverflowAndReturnNothing) {
    RecordingMsgBox box;
    // The calls are wrapped in lambdas because they raise. They must run inside VbErrorNumber;
    // evaluated while the table was built, the first one would end the test.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"[2^16] [2^15]", [] { LongMat({{65536}})->MtimesL(*LongMat({{32768}})); }},
        {"partial sum [2^30 2^30] [1; 1]", [] { LongRow({1 << 30, 1 << 30})->MtimesL(*LongMat({{1}, {1}})); }},
        {"partial sum overflows though the total fits",
         [] { LongRow({kMax, 1, -1})->MtimesL(*LongMat({{1}, {1}, {1}})); }},
        {"element-wise", [] { LongRow({1, kMax})->TimesL(*LongRow({1, 2})); }},
        {"array of whole numbers", [] { LongRow({kMin})->Times(Variant(Array<int32_t>::Vector(1, {-1}))); }},
        {"the integer number", [] { LongRow({kMax})->MtimesLongNum(2); }},
        {"1 x 1 receiver", [] { LongMat({{2}})->MtimesL(*LongRow({1, 1 << 30})); }},
    };
    for (auto& c : cases) EXPECT_EQ(VbErrorNumber(c.call), vb::Overflow) << c.what;
    // The same values through a real operand are computed in floating point.
    EXPECT_EQ(Of(LongMat({{65536}})->MtimesR(*Mat({{32768}}))), R({{2147483648.0}}));
    // Overflow is reported through the raised error alone, and no message box accompanies it.
    EXPECT_EQ(box.Count(), 0u);
}

TEST(LongOperators, ProductRefusalsGiveNullOrAnUnfilledObjectOfTheResultKind) {
    RecordingMsgBox box;
    // With this 2 x 3 receiver the right operand needs three rows or must be 1 x 1. The operands
    // below have two rows or one row of several cells, so each product is refused.
    const LRef x = LongMat({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(x->MtimesL(*LongMat({{1, 2, 3}, {4, 5, 6}})), nullptr);
    EXPECT_EQ(x->MtimesR(*Mat({{1, 2, 3}, {4, 5, 6}})), nullptr);
    EXPECT_EQ(x->MtimesC(*Cplx({{1, 2, 3}}, {{0, 0, 0}})), nullptr);
    // The dispatcher passes the worker's null on inside an object value, so a caller of MTimes has
    // to test IsNothing and not IsEmpty.
    const Variant dispatched = x->MTimes(Variant(LongMat({{1, 2, 3}, {4, 5, 6}})));
    EXPECT_TRUE(dispatched.IsNothing());
    // The converting workers make their matrix and give it back unfilled.
    const LRef l = x->MtimesLArray(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}}));
    const RRef r = x->MtimesRArray(Array<double>::Rows({{1.5, 2, 3}, {4, 5, 6}}));
    const CRef c = x->MtimesCArray(Array<ComplexRef>::Vector(1, {Z(1, 0), Z(2, 0)}));
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                  Array<double>::Vector(1, {0, 0}));
    const CRef viaMc = x->MtimesMC(*mc);
    // The raw pointers only allow one loop over three result classes. The shared pointers above
    // own the objects and must outlive the loop.
    for (const MatrixBase* o : std::initializer_list<const MatrixBase*>{l.get(), r.get(), c.get(), viaMc.get()}) {
        // These refusals are not null, so a caller that tests only the pointer would take them for
        // results. The sizes of 0 x 0 are what tells them apart.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->TypeOfMatrix, "");
        EXPECT_EQ(o->size1, 0);
        EXPECT_EQ(o->size2, 0);
    }
    // The element-wise product's converting workers give null.
    EXPECT_EQ(x->TimesLArray(Array<int32_t>::Rows({{1, 2}, {3, 4}})), nullptr);
    EXPECT_EQ(x->TimesRArray(Array<double>::Rows({{1.5, 2}, {3, 4}})), nullptr);
    // Eight matrix products were refused: three typed workers, one call through the dispatcher and
    // four converting workers. The two element-wise products follow.
    std::vector<std::string> expected(8, SizeText("Mtimes"));
    expected.push_back(SizeText("Times"));
    expected.push_back(SizeText("Times"));
    EXPECT_EQ(box.Prompts(), expected);
}

// --- Element-wise product, sum and difference ------------------------------------------------

TEST(LongOperators, ElementWiseShapeCasesAndValues) {
    RecordingMsgBox box;
    const CRef c22 = Cplx({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}});
    // A 1 x 1 operand spreads over the other one from either side, and the order of a difference
    // is kept: [5] - [1 2 3] is [4 3 2], while [1 2 3] - [1] is [0 1 2].
    struct Case {
        const char* what;
        ObjRef got;
        Held expected;
    } cases[] = {
        {"[1 2; 3 4] .* [5 6; 7 8]", LongMat({{1, 2}, {3, 4}})->TimesL(*LongMat({{5, 6}, {7, 8}})),
         L({{5, 12}, {21, 32}})},
        {"[2] .* real [0.5 0.25]", LongMat({{2}})->TimesR(*Row({0.5, 0.25})), R({{1, 0.5}})},
        {"[1 2] .* 1+2i", LongRow({1, 2})->TimesComplexNum(*Z(1, 2)), C({{1, 2}}, {{2, 4}})},
        {"[1 2; 3 4] + [10 20; 30 40]", LongMat({{1, 2}, {3, 4}})->PlusL(*LongMat({{10, 20}, {30, 40}})),
         L({{11, 22}, {33, 44}})},
        {"[1 2; 3 4] - [10 20; 30 40]", LongMat({{1, 2}, {3, 4}})->MinusL(*LongMat({{10, 20}, {30, 40}})),
         L({{-9, -18}, {-27, -36}})},
        {"[5] - [1 2 3]", LongMat({{5}})->MinusL(*LongRow({1, 2, 3})), L({{4, 3, 2}})},
        {"[1 2 3] - [1]", LongRow({1, 2, 3})->MinusL(*LongMat({{1}})), L({{0, 1, 2}})},
        {"[5] + real [0.5 0.25]", LongMat({{5}})->PlusR(*Row({0.5, 0.25})), R({{5.5, 5.25}})},
        {"[5] + complex 2 x 2", LongMat({{5}})->PlusC(*c22), C({{6, 7}, {8, 9}}, {{1, 2}, {3, 4}})},
        {"[1 2] + 0.5", LongRow({1, 2})->PlusNum(0.5), R({{1.5, 2.5}})},
        {"[1 2] - 2", LongRow({1, 2})->MinusNum(2), R({{-1, 0}})},
        {"[1 2] + 1+1i", LongRow({1, 2})->PlusComplexNum(*Z(1, 1)), C({{2, 3}}, {{1, 1}})},
        {"[1 2] - 1+1i", LongRow({1, 2})->MinusComplexNum(*Z(1, 1)), C({{0, 1}}, {{-1, -1}})},
        {"[1 2] - complex row [1+1i 2-1i]", LongRow({1, 2})->MinusC(*Cplx({{1, 2}}, {{1, -1}})),
         C({{0, 0}}, {{-1, 1}})},
        {"[1 2] + complex row [1+0i 2+0i] stays complex", LongRow({1, 2})->PlusC(*Cplx({{1, 2}}, {{0, 0}})),
         C({{2, 4}}, {{0, 0}})},
        {"[3 4] - array (0.5, 0.5)", LongRow({3, 4})->MinusRArray(Array<double>::Vector(1, {0.5, 0.5})),
         R({{2.5, 3.5}})},
        {"[-2^31] - 0 stays", LongRow({kMin})->MinusL(*LongRow({0})), L({{double(kMin)}})},
    };
    for (auto& c : cases) EXPECT_EQ(Of(c.got), c.expected) << c.what;
    EXPECT_EQ(box.Count(), 0u);

    const LRef x = LongMat({{1, 2}, {3, 4}});
    // A 2 x 2 by 2 x 3 matrix product would be valid, so this pair shows that the element-wise
    // operators compare the full shapes and not the inner dimensions.
    const LRef wide = LongMat({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(x->TimesL(*wide), nullptr);
    EXPECT_EQ(x->PlusL(*wide), nullptr);
    EXPECT_EQ(x->MinusR(*Mat({{1, 2, 3}, {4, 5, 6}})), nullptr);
    EXPECT_TRUE(x->Plus(Variant(wide)).IsNothing());
    // Here the converting worker gives null, in contrast to the converting workers of the matrix
    // product, which give back an unfilled object.
    EXPECT_EQ(x->PlusLArray(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}})), nullptr);
    EXPECT_EQ(box.Prompts(), (std::vector<std::string>{SizeText("Times"), SizeText("Plus"), SizeText("Minus"),
                                                       SizeText("Plus"), SizeText("Plus")}));
}

// Each case passes the range by exactly one: 2^31 - 1 + 1 and 0 - (-2^31) both give 2^31, and
// -2^31 - 1 lies just below the minimum.
TEST(LongOperators, IntegerSumsAndDifferencesRaiseOverflow) {
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"[2^31 - 1] + [1]", [] { LongRow({kMax})->PlusL(*LongRow({1})); }},
        {"[-2^31] - [1]", [] { LongRow({kMin})->MinusL(*LongRow({1})); }},
        {"[0] - [-2^31]", [] { LongRow({0})->MinusL(*LongRow({kMin})); }},
        {"through the dispatcher", [] { LongRow({kMax, 0})->Plus(Variant(LongRow({1, 0}))); }},
        {"array of whole numbers", [] { LongRow({kMin})->MinusLArray(Array<int32_t>::Vector(1, {1})); }},
    };
    for (auto& c : cases) EXPECT_EQ(VbErrorNumber(c.call), vb::Overflow) << c.what;
    // Floating point: the same sums through a number are exact reals.
    EXPECT_EQ(Of(LongRow({kMax})->PlusNum(1)), R({{2147483648.0}}));
    // A floating-point result beyond the range raises as well.
    EXPECT_EQ(VbErrorNumber([] { LongRow({2})->TimesNum(1e308); }), vb::Overflow);
}

// --- Quotients -------------------------------------------------------------------------------

TEST(LongOperators, QuotientsAreRealOrComplexWithOneZeroDivisorMessage) {
    RecordingMsgBox box;
    struct Case {
        const char* what;
        ObjRef got;
        Held expected;
        // Counts prompts for each call and not for each cell: [-4 8] ./ 0 divides by zero twice
        // but shows one message. Both cells become +1e306, so the sign of the dividend is not
        // kept, and 0 / 0 gives the same value.
        size_t messages;
    } cases[] = {
        {"[7] ./ [2]", LongMat({{7}})->RdivideL(*LongMat({{2}})), R({{3.5}}), 0},
        {"[1 2; 3 4] ./ [2 0; 1 4]", LongMat({{1, 2}, {3, 4}})->RdivideL(*LongMat({{2, 0}, {1, 4}})),
         R({{0.5, 1e306}, {3, 1}}), 1},
        {"[-4 8] ./ 0", LongRow({-4, 8})->RdivideNum(0), R({{1e306, 1e306}}), 1},
        {"[0] ./ [0]", LongMat({{0}})->RdivideL(*LongMat({{0}})), R({{1e306}}), 1},
        {"2 x 3 ./ [2]", LongMat({{1, 2, 3}, {4, 5, 6}})->RdivideR(*Mat({{2}})), R({{0.5, 1, 1.5}, {2, 2.5, 3}}), 0},
        {"[6] ./ complex row [1+1i, 0, 2i]", LongMat({{6}})->RdivideC(*Cplx({{1, 0, 0}}, {{1, 0, 2}})),
         C({{3, 1e306, 0}}, {{-3, 0, -3}}), 1},
        {"[6] ./ complex [2i]", LongMat({{6}})->RdivideC(*Cplx({{0}}, {{2}})), C({{0}}, {{-3}}), 0},
        {"[1 2] ./ (0 + 0i)", LongRow({1, 2})->RdivideComplexNum(*Z(0, 0)), C({{1e306, 1e306}}, {{0, 0}}), 1},
        {"[-2^31] ./ [1+1i; 1+1i]", LongMat({{kMin}})->RdivideC(*Cplx({{1}, {1}}, {{1}, {1}})),
         C({{-1073741824.0}, {-1073741824.0}}, {{1073741824.0}, {1073741824.0}}), 0},
        {"tiny complex divisor counts as zero", LongRow({1})->RdivideComplexNum(*Z(1e-170, 1e-170)),
         C({{1e306}}, {{0}}), 1},
        {"integer array with zero-based bounds",
         LongMat({{2, 4, 6}, {8, 10, 12}})->RdivideLArray(Array<int32_t>::Matrix(0, 1, 0, 2, 2)),
         R({{1, 2, 3}, {4, 5, 6}}), 0},
    };
    // The cases ran in order as the table was built: one message for each call with a zero divisor.
    size_t messages = 0;
    // In the mixed complex row, 6 / (1+i) = 3 - 3i and 6 / 2i = -3i, while the zero between them
    // gives 1e306 + 0i. For the tiny divisor, 1e-170 squared is about 1e-340, below the smallest
    // double, so the sum of squares is 0.
    for (auto& c : cases) {
        EXPECT_EQ(Of(c.got), c.expected) << c.what;
        messages += c.messages;
    }
    EXPECT_EQ(box.Prompts(), std::vector<std::string>(messages, kDivide));
    // Drops the zero-divisor prompts so that the next check sees only the size message of the
    // refused 2 x 3 by 3 x 2 quotient.
    box.Clear();
    EXPECT_EQ(LongMat({{1, 2, 3}, {4, 5, 6}})->RdivideL(*LongMat({{1, 2}, {3, 4}, {5, 6}})), nullptr);
    EXPECT_EQ(box.Prompts(), std::vector<std::string>{SizeText("Rdivide")});
}

TEST(LongOperators, EveryMemberLeavesTheReceiverAsItWas) {
    RecordingMsgBox box;
    const LRef x = LongMat({{1, -2}, {3, 0}});
    x->Name = "x";
    // Each operand is either 2 x 2 or a single value, so all five operators accept it and return
    // an object. The final 0.0 also takes the quotient through the zero-divisor substitute.
    const Variant operands[] = {Variant(LongMat({{1, 1}, {1, 1}})), Variant(Mat({{2}})), Variant(2.5),
                                Variant(Z(1, 1)), Variant(Cplx({{1}}, {{1}})), Variant(0.0)};
    for (const Variant& o : operands) {
        // Six operands with five operators make 30 calls on the same receiver, with no reset in
        // between. The check after the loops would therefore show a change made by any one of
        // them.
        for (const Variant& r : {x->MTimes(o), x->Times(o), x->Plus(o), x->Minus(o), x->Rdivide(o)}) {
            ASSERT_TRUE(r.IsObject() && r.Object());
            EXPECT_EQ(r.Object()->Name, "");
            // The result must be a separate object even where the values would allow sharing;
            // otherwise a caller who renamed the result would rename the operand. The receiver's
            // name must not pass to the result either.
            EXPECT_NE(r.Object(), x);
        }
    }
    EXPECT_EQ(RowsOf(*x), (LongRows{{1, -2}, {3, 0}}));
    EXPECT_EQ(x->Name, "x");
    EXPECT_EQ(x->TypeOfMatrix, "L");
}

TEST(LongOperators, TimesIsReachedByName) {
    // The two operands are both 1 x 2 rows, which the matrix product would refuse. Getting [3 8]
    // therefore shows that the element-wise operator was the one reached.
    const Variant r = late::Times(LongRow({1, 2}), Variant(LongRow({3, 4})));
    EXPECT_EQ(Of(r), L({{3, 8}}));
}

// A fill has to convert all the cells before it changes the matrix. In both fills the first cell
// fits and the second, 1e10 or -1e10, lies outside the 32-bit range, so an in-place fill would
// leave a half-written matrix.
TEST(LongOperators, AFillThatOverflowsPartWayKeepsTheOldContents) {
    const LRef l = LongMat({{1, 2}, {3, 4}});
    l->Name = "old";
    const std::vector<std::function<void()>> fills = {
        [&] { l->SetRealAll_D(Array<double>::Vector(1, {1.0, 1e10}), "new"); },
        [&] { l->SetArray(Array<Variant>::Vector(1, {Variant(5.0), Variant(-1e10)}), "new"); },
    };
    // Both fills work on the same matrix, so the second one also depends on the first having left
    // it whole.
    for (const auto& fill : fills) {
        EXPECT_EQ(VbErrorNumber(fill), vb::Overflow);
        EXPECT_EQ(RowsOf(*l), (LongRows{{1, 2}, {3, 4}}));
        // The rejected data were one row of two cells, so a row count of 1 here would mean that
        // the sizes were set before the conversion had succeeded.
        EXPECT_EQ(l->size1, 2);
        EXPECT_EQ(l->size2, 2);
        EXPECT_EQ(l->Name, "old");
        EXPECT_EQ(l->TypeOfMatrix, "L");
    }
}
