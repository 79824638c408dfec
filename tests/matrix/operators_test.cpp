// The five operators of every numeric kind (the real, integer, complex and complex-element matrix
// and the complex scalar) with an operand of every kind, as one table over the kinds: the one
// dispatch (every route of every family), the shape rules and their messages, the result kind of
// each operand, zero divisors, overflow, refusals and the receiver left as it was. What differs
// between the kinds is stated once per kind (Kind<K>); the values that show one kind's arithmetic
// are that kind's rows (KindRows<K>), run by the same typed test. What only one kind does besides
// (the integer kind's checked sums, the order of a product's terms) follows the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/kinds/Operand.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/VbErrorCapture.h"

using namespace testing_real;

namespace {

using Texts = std::vector<std::string>;
using Pairs = std::vector<std::vector<std::pair<double, double>>>;

// Compared word for word with the recorded prompts, so any change of wording in the operators must
// be made here as well. This is the box for an operand whose kind is refused; the call then gives
// the empty value, not a null object.
const std::string kIncorrect = "Incorrect type of object";
// Expected once per call however many cells meet a zero divisor, while those cells take the
// substitute 1e306.
const std::string kDivide = "Divide by zero.";
// Shown where a cell beyond the range is substituted. The kinds whose kOverflowRaises is true
// raise vb::Overflow instead and show no box.
const std::string kOverflow = "Overflow.";
// Builds the size message from the family name: SizeText("Times") is "Error using ==> Times(*)
// Inner matrix dimensions must agree." The element-wise families share the wording about inner
// dimensions with the matrix product, so the name is the sole difference between them.
std::string SizeText(const std::string& op) {
    return "Error using ==> " + op + "(*) Inner matrix dimensions must agree.";
}
// The two ends of the 32-bit range. One step past either, such as kMax + 1 or kMin - 1, has no
// int32_t value, which is what the integer rows rely on to provoke a raise.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

// The order matters: the value of an Op is the index of its name in kFamily.
enum class Op { MTimes, Times, Plus, Minus, Rdivide };
const Op kOps[] = {Op::MTimes, Op::Times, Op::Plus, Op::Minus, Op::Rdivide};
// Indexed by static_cast<int>(op), so it must keep the order of Op. The entries are the spellings
// used in the size messages, which is why the first reads "Mtimes" although the dispatching member
// is MTimes.
const char* const kFamily[] = {"Mtimes", "Times", "Plus", "Minus", "Rdivide"};

template <class K>
Variant Apply(Op op, const K& x, const Variant& operand) {
    // Turns an Op into a call of the dispatching member, so that one loop over kOps can cover all
    // five families for any kind K. A new family needs a case here and an entry in Op, kOps and
    // kFamily; a value without a case falls through to the empty Variant below.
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
    return {};
}

ComplexRef Z(double re, double im) {
    return MakeComplex(re, im);
}

// An array in the storage shape of rows (one row: one dimension).
template <class T = double>
Array<T> ArrayOfRows(const Rows& rows) {
    // Both sizes come from the nested vectors, the column count from the first row alone. The
    // caller must therefore give at least one row, and no row may be shorter than the first,
    // because the copy loop reads n values from each.
    const auto m = static_cast<int32_t>(rows.size()), n = static_cast<int32_t>(rows[0].size());
    // A single row becomes a one-dimensional array 1..n and anything else a two-dimensional one. A
    // column of three is thus stored as 1..3 by 1..1, which is the same rule ExpectStorageRule
    // checks on results.
    Array<T> a = m == 1 ? Array<T>::Vector(1, n) : Array<T>::Matrix(1, m, 1, n);
    // The store is column-major, so row i and column j (from 0) land at i + j * m. For {{1, 2, 3},
    // {4, 5, 6}} the cells become 1, 4, 2, 5, 3, 6. With T = int32_t the cast drops any fraction,
    // so integer receivers should be given whole numbers.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) a.Cells()[static_cast<size_t>(i + j * m)] = static_cast<T>(rows[i][j]);
    return a;
}
// A complex matrix from rows of (re, im) pairs.
std::shared_ptr<clsComplexMatrix> CP(const Pairs& rows) {
    // Splits the pairs into two grids of equal shape: {{{1, 2}, {3, -1}}}, which is the row [1+2i,
    // 3-i], gives re {{1, 3}} and im {{2, -1}}.
    Rows re, im;
    for (const auto& r : rows) {
        re.emplace_back();
        im.emplace_back();
        // The comma operator makes both pushes the body of the loop, which keeps the two parts the
        // same length.
        for (const auto& [a, b] : r) re.back().push_back(a), im.back().push_back(b);
    }
    // Both parts pass through ArrayOfRows, so they get the same rank and bounds.
    return MakeComplexMatrix(ArrayOfRows(re), ArrayOfRows(im));
}
// Gives the same values as a matrix of the complex-element kind, so a test can send one set of
// numbers down both the C and the MC route and expect the same cells.
std::shared_ptr<clsMatrixComplex> MatrixComplexOf(const clsComplexMatrix& c) {
    return std::make_shared<clsMatrixComplex>()->SetComplexAll(c.GetRealAll(), c.GetImageAll());
}

// --- What a result holds -------------------------------------------------------------------------

// Its kind ("r", "L", "c", "mc", "z" for a complex scalar) and its cells row by row: the real parts
// and, for the complex kinds, the imaginary parts. "none" is a tagged value holding no object (a
// worker's null), "empty" the empty value; a new object never filled has the tag "" and no cells.
struct Held {
    // Taken from the object's TypeOfMatrix where it is a matrix, so a result of the right class
    // with the wrong tag still fails. "z", "none", "empty", "value" and "other" are made up by
    // these helpers.
    std::string tag;
    Rows re;
    // Left without rows for the real kinds. That differs from a grid of zeros, so a complex result
    // whose imaginary parts are all 0 does not compare equal to a real one.
    Rows im;
    // Compares the doubles exactly, with no tolerance. Expected values must therefore be exactly
    // representable or be computed by the same operations in the same order as the code under
    // test.
    bool operator==(const Held&) const = default;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it a Held would be printed as raw bytes.
void PrintTo(const Held& h, std::ostream* os) {
    *os << "'" << h.tag << "' re " << testing::PrintToString(h.re) << " im " << testing::PrintToString(h.im);
}
// The usual outcome of a size refusal, to be kept apart from kEmpty, the outcome of a refused
// operand kind.
const Held kNone{"none", {}, {}};
const Held kEmpty{"empty", {}, {}};
// What a worker gives back when it creates its result object before the size test fails and
// returns that object unfilled. Kind<K>::kUnfilledAfterProductRefusal says which kinds do this.
const Held kUnfilled{"", {}, {}};

// Expected real matrix. The imaginary grid stays without rows, as HeldBy leaves it for a real
// object.
Held R(Rows re) {
    return {"r", std::move(re), {}};
}
// Expected integer matrix. Its cells are written as doubles because HeldBy widens them, and a
// double holds every 32-bit integer exactly.
Held L(Rows re) {
    return {"L", std::move(re), {}};
}
// Expected complex matrix from separate grids. Both must be given in full, zeros included: {{2,
// 4}}, {{0, 0}} is a complex row whose imaginary parts are zero.
Held C(Rows re, Rows im) {
    return {"c", std::move(re), std::move(im)};
}
// The same expectation written cell by cell. C({{{-2, 1}, {1, 3}}}) is one row of two cells, -2+i
// and 1+3i; the outer braces count rows, not cells.
Held C(const Pairs& cells) {
    Held h{"c", {}, {}};
    for (const auto& row : cells) {
        h.re.emplace_back();
        h.im.emplace_back();
        for (const auto& [a, b] : row) h.re.back().push_back(a), h.im.back().push_back(b);
    }
    return h;
}
Held MC(const Pairs& cells) {
    // The cells are laid out as for a complex matrix and the tag alone is changed, so the two
    // kinds differ in a comparison even when every number agrees.
    Held h = C(cells);
    h.tag = "mc";
    return h;
}
// Expected complex scalar, held as a 1 x 1 grid under the tag "z". A 1 x 1 complex matrix has the
// tag "c" and is therefore not equal to it, which is how a test tells a scalar result from a
// matrix of one cell.
Held S(double re, double im) {
    return {"z", {{re}}, {{im}}};
}

// The rank of a stored part: one dimension for one row, else two (read only from a matrix with
// cells; an unfilled one has no store to read).
template <class K, class Part>
void ExpectStorageRule(const K& m, Part part) {
    if (m.size1 > 0) {
        // The part is passed as a pointer to the getter, so the same check serves the real and the
        // imaginary store. A 1 x 3 result must have rank 1 and a 3 x 1 result rank 2.
        EXPECT_EQ((m.*part)().Rank(), m.size1 == 1 ? 1 : 2) << "the storage rule";
    }
}

// The cells of an object; a result (result = true) also has an empty name and the storage rule.
Held HeldBy(const ObjRef& o, bool result = true) {
    // A null object has to be answered first, since every later step reads through the pointer.
    if (!o) return kNone;
    // Receivers and operands are read with result = false, because a test may have given them a
    // name and the storage rule is asserted for results alone.
    if (result) {
        EXPECT_EQ(o->Name, "") << "a result has an empty name";
    }
    if (auto z = std::dynamic_pointer_cast<clsComplex>(o)) {
        // A complex scalar carries no tag of its own, so this pins the empty string before the
        // helper substitutes "z".
        EXPECT_EQ(z->TypeOfMatrix, "");
        return S(z->Real, z->Image);
    }
    if (auto l = std::dynamic_pointer_cast<clsLong>(o)) {
        Rows re;
        // RowsOf gives integer cells here; building each row from its iterator range converts them
        // to double, so that all kinds share the Rows type.
        for (const auto& row : RowsOf(*l)) re.emplace_back(row.begin(), row.end());
        if (result) ExpectStorageRule(*l, &clsLong::GetRealAll);
        return {l->TypeOfMatrix, re, {}};
    }
    if (auto r = std::dynamic_pointer_cast<clsMatrix>(o)) {
        if (result) ExpectStorageRule(*r, &clsMatrix::GetRealAll);
        return {r->TypeOfMatrix, RowsOf(*r), {}};
    }
    if (auto c = std::dynamic_pointer_cast<clsComplexMatrix>(o)) {
        // The real and the imaginary store are checked separately, because each is an array of its
        // own and could differ in rank.
        if (result) {
            ExpectStorageRule(*c, &clsComplexMatrix::GetRealAll);
            ExpectStorageRule(*c, &clsComplexMatrix::GetImageAll);
        }
        return {c->TypeOfMatrix, RealRows(*c), ImageRows(*c)};
    }
    if (auto mc = std::dynamic_pointer_cast<clsMatrixComplex>(o)) {
        // The outer vectors are sized to the row count at once and each row then grows by
        // push_back. A matrix of size 0 gives no rows and never enters the loop.
        Held h{mc->TypeOfMatrix, Rows(static_cast<size_t>(mc->size1)), Rows(static_cast<size_t>(mc->size1))};
        for (int32_t i = 1; i <= mc->size1; ++i)
            for (int32_t j = 1; j <= mc->size2; ++j) {
                // Each cell is an object holding both parts, read with indices from 1. This helper
                // needs every cell to hold an object, so it is not meant for a matrix whose cells
                // were never set.
                const ComplexRef z = mc->Real(i, j);
                h.re[i - 1].push_back(z->Real);
                h.im[i - 1].push_back(z->Image);
            }
        return h;
    }
    // No expectation uses this tag, so an object of an unforeseen class fails the comparison and
    // is named in the message.
    return {"other", {}, {}};
}
Held Of(const Variant& v) {
    // The empty value and a null object are different outcomes, so they are told apart before the
    // object is fetched. A refused "two" gives kEmpty, while a refused size gives kNone.
    if (v.IsEmpty()) return kEmpty;
    // A plain number or text is no valid result of an operator; the tag "value" equals no
    // expectation and makes such a result fail.
    if (!v.IsObject()) return {"value", {}, {}};
    return HeldBy(v.Object());
}
template <class T>
Variant V(std::shared_ptr<T> p) {
    return Variant(std::move(p));
}

// One row of the table: a call, what it gives, the boxes it shows, or the run-time error it raises.
struct Case {
    std::string what;
    // Kept as a function and not as a value, so that the operator runs inside Run, after the
    // recorder for that row exists, and a run-time error is caught there instead of while the
    // table is built.
    std::function<Variant()> call;
    Held expected;
    // The prompts in the order they are shown. An empty list is a real expectation: the row fails
    // if a box appears.
    Texts boxes = {};
    // 0 means that the call must return and its result is compared; any other number is the
    // run-time error the call must raise, and expected is then not looked at.
    int error = 0;
};
// The result slot is filled with kNone merely to complete the aggregate. The list of boxes is
// empty, so a row built here also demands that the error comes without a message.
Case Raises(std::string what, std::function<Variant()> call, int error = vb::Overflow) {
    return {std::move(what), std::move(call), kNone, {}, error};
}

void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each row, so the prompts of one call cannot be counted against the
        // next.
        RecordingMsgBox box;
        // The two outcomes exclude each other: for a raising row there is no result to compare,
        // and for any other row an unexpected error is not translated here.
        if (c.error != 0) {
            EXPECT_EQ(VbErrorNumber([&] { c.call(); }), c.error);
        } else {
            EXPECT_EQ(Of(c.call()), c.expected);
        }
        // Checked on both branches, after the call has finished.
        EXPECT_EQ(box.Prompts(), c.boxes);
    }
}

// --- What differs between the kinds ---------------------------------------------------------------

// The routes of the dispatch, by the suffix of their worker.
enum class Route { ComplexNum, R, L, C, MC, LArray, RArray, CArray, Num };
// Tells whether the operand brings imaginary parts. A real receiver gives a complex result on
// exactly these routes, and the quotient on these routes uses the squared modulus of the divisor.
bool IsComplex(Route r) {
    return r == Route::ComplexNum || r == Route::C || r == Route::MC || r == Route::CArray;
}

// Per kind: how a receiver is made from its parts (the real kinds take the real parts, the scalar
// its first cell), the kind of a result by family and route, what a cell beyond the range does,
// and what the converting Mtimes workers give after the size message.
template <class K>
struct Kind;

template <>
struct Kind<clsMatrix> {
    // The second grid is accepted and ignored, so that typed tests can call Make the same way for
    // every kind.
    static std::shared_ptr<clsMatrix> Make(const Rows& re, const Rows&) { return MakeMatrix(ArrayOfRows(re)); }
    // A real receiver stays real unless the operand is complex; an integer operand does not change
    // that.
    static std::string ResultTag(Op, Route r) { return IsComplex(r) ? "c" : "r"; }
    static constexpr bool kComplex = false;
    // An overflowing cell is replaced by 1e305 with the sign of the result, and the overflow box
    // is shown.
    static constexpr bool kOverflowRaises = false;
    // After a size refusal the converting workers give null, like the direct ones.
    static constexpr bool kUnfilledAfterProductRefusal = false;
};
template <>
struct Kind<clsLong> {
    // Converts to 32-bit cells, so the real parts used with this kind have to be whole numbers
    // within the range.
    static std::shared_ptr<clsLong> Make(const Rows& re, const Rows&) { return MakeLong(ArrayOfRows<int32_t>(re)); }
    static std::string ResultTag(Op op, Route r) {
        if (IsComplex(r)) return "c";
        // Integer in, integer out, but not for the quotient: [7] ./ [2] must be able to give 3.5.
        // A plain number is no integer operand here either, so x.MTimes(2) is real although 2 is
        // whole, while an array of whole numbers keeps the result integer.
        return op != Op::Rdivide && (r == Route::L || r == Route::LArray) ? "L" : "r";
    }
    static constexpr bool kComplex = false;
    // Holds for the checked 32-bit results and for real results beyond the range of a double
    // alike.
    static constexpr bool kOverflowRaises = true;
    static constexpr bool kUnfilledAfterProductRefusal = true;
};
template <>
struct Kind<clsComplexMatrix> {
    static std::shared_ptr<clsComplexMatrix> Make(const Rows& re, const Rows& im) {
        return MakeComplexMatrix(ArrayOfRows(re), ArrayOfRows(im));
    }
    // Neither the family nor the operand matters: a complex matrix keeps its kind even when every
    // imaginary part comes out as 0.
    static std::string ResultTag(Op, Route) { return "c"; }
    static constexpr bool kComplex = true;
    static constexpr bool kOverflowRaises = true;
    // MtimesLArray, MtimesRArray, MtimesCArray and MtimesMC are the workers meant; MtimesR,
    // MtimesL and MtimesC give null for this kind too.
    static constexpr bool kUnfilledAfterProductRefusal = true;
};
template <>
struct Kind<clsMatrixComplex> {
    static std::shared_ptr<clsMatrixComplex> Make(const Rows& re, const Rows& im) {
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(ArrayOfRows(re), ArrayOfRows(im));
    }
    // The kind survives only when both sides have complex elements. With a complex matrix, a real
    // matrix or a number as operand, the result is an ordinary complex matrix.
    static std::string ResultTag(Op, Route r) { return r == Route::MC ? "mc" : "c"; }
    static constexpr bool kComplex = true;
    static constexpr bool kOverflowRaises = true;
    static constexpr bool kUnfilledAfterProductRefusal = false;
};
template <>
struct Kind<clsComplex> {
    // Takes the first cell and ignores the rest, so a test may hand the same rows to all kinds.
    // Unlike the real kinds it needs the imaginary grid to have a cell.
    static ComplexRef Make(const Rows& re, const Rows& im) { return Z(re[0][0], im[0][0]); }
    // The shape of the operand decides: a scalar or a number gives a scalar, and a matrix or array
    // gives a complex matrix, even a 1 x 1 one.
    static std::string ResultTag(Op, Route r) { return r == Route::ComplexNum || r == Route::Num ? "z" : "c"; }
    static constexpr bool kComplex = true;
    static constexpr bool kOverflowRaises = true;
    static constexpr bool kUnfilledAfterProductRefusal = false;
};

template <class K>
constexpr bool kScalar = std::is_same_v<K, clsComplex>;

// The kind's rows: the values, messages and result kinds that show its own arithmetic.
template <class K>
std::vector<Case> KindRows();

template <class K>
class Operators : public ::testing::Test {};
using NumericKinds = ::testing::Types<clsMatrix, clsLong, clsComplexMatrix, clsMatrixComplex, clsComplex>;
// Every TYPED_TEST of this suite is compiled and run once for each listed kind, so its body may
// use only what all five have, or guard the rest with if constexpr.
TYPED_TEST_SUITE(Operators, NumericKinds);

// --- Every kind ------------------------------------------------------------------------------------

TYPED_TEST(Operators, EveryFamilyTakesEveryRoute) {
    // Receiver [2+i 4-i] (the real kinds [2 4], the scalar 2+i) with a 1 x 1 operand of each route:
    // 2 (the real routes), 0.5 (the numeric array) or 2 + i (the complex routes). The expected
    // cells follow each family's cell rule, in the kernels' order of operations.
    using K = TypeParam;
    // The receiver's parts are kept in variables because the expected cells are computed from them
    // below.
    const Rows xre = kScalar<K> ? Rows{{2}} : Rows{{2, 4}};
    // The inner choice applies to the complex kinds alone. The zeros given for a real kind are
    // ignored by its Make.
    const Rows xim = !Kind<K>::kComplex ? Rows{{0, 0}} : kScalar<K> ? Rows{{1}} : Rows{{1, -1}};
    const auto x = Kind<K>::Make(xre, xim);
    // The value 2+i serves two routes: as it stands for C, and converted by MatrixComplexOf for
    // MC.
    auto two = Cplx({{2}}, {{1}});
    // Each entry pairs an operand with its value c + di, from which the expected cells are worked
    // out. The numeric array has to hold 0.5, because an array of whole numbers is classified as
    // an integer array and would test LArray twice. The complex array is given as text, so its
    // route also covers parsing "2+i".
    struct {
        Route route;
        Variant operand;
        double c, d;
    } routes[] = {
        {Route::ComplexNum, Variant(Z(2, 1)), 2, 1},
        {Route::R, Variant(Row({2})), 2, 0},
        {Route::L, Variant(LongRow({2})), 2, 0},
        {Route::C, Variant(two), 2, 1},
        {Route::MC, Variant(MatrixComplexOf(*two)), 2, 1},
        {Route::LArray, Variant(Array<int32_t>::Vector(1, {2})), 2, 0},
        {Route::RArray, Variant(Array<double>::Vector(1, {0.5})), 0.5, 0},
        {Route::CArray, Variant(Array<std::string>::Vector(1, {"2+i"})), 2, 1},
        {Route::Num, Variant(2.0), 2, 0},
    };
    // Five families by nine routes, which makes 45 calls for each kind.
    for (const Op op : kOps) {
        for (const auto& r : routes) {
            SCOPED_TRACE(std::string(kFamily[static_cast<int>(op)]) + " route " +
                         std::to_string(static_cast<int>(r.route)));
            // Starts with one empty row in each part, since the receiver is a row or a scalar and
            // the 1 x 1 operand does not change its shape.
            Held want{Kind<K>::ResultTag(op, r.route), {{}}, {{}}};
            for (size_t k = 0; k < xre[0].size(); ++k) {
                // The receiver's cell is p + qi and the operand is c + di. For a real kind q is
                // forced to 0, so the complex formulas below serve it unchanged.
                const double p = xre[0][k], q = Kind<K>::kComplex ? xim[0][k] : 0.0, c = r.c, d = r.d;
                double re = 0, im = 0;
                switch (op) {
                    case Op::MTimes:
                    case Op::Times:
                        // With a 1 x 1 operand the matrix product only scales, so both product
                        // families share the rule. For (2+i)(2+i) it gives re = 4 - 1 = 3 and im =
                        // 2 + 2 = 4.
                        re = p * c - q * d, im = p * d + q * c;
                        break;
                    case Op::Plus:
                        re = p + c, im = q + d;
                        break;
                    case Op::Minus:
                        re = p - c, im = q - d;
                        break;
                    case Op::Rdivide:
                        // A complex divisor goes through its squared modulus, a real one divides
                        // each part directly. The two forms can round differently, so the
                        // expectation has to follow the route.
                        if (IsComplex(r.route)) {
                            // For (4-i)/(2+i), s is 5, re is (8 - 1) / 5 = 1.4 and im is (-2 - 4)
                            // / 5 = -1.2.
                            const double s = c * c + d * d;
                            re = (p * c + q * d) / s, im = (q * c - p * d) / s;
                        } else {
                            re = p / c, im = q / c;
                        }
                        break;
                }
                want.re[0].push_back(re);
                want.im[0].push_back(im);
            }
            // HeldBy leaves the imaginary grid without rows for a real or integer result, so the
            // zeros collected above must go before the comparison.
            if (want.tag == "r" || want.tag == "L") want.im.clear();
            RecordingMsgBox box;
            EXPECT_EQ(Of(Apply(op, *x, r.operand)), want);
            EXPECT_EQ(box.Count(), 0u);
        }
    }
}

TYPED_TEST(Operators, OperandsOfNoNumericKindAreRefused) {
    using K = TypeParam;
    // One cell with both parts given, which every kind can be made from, the scalar included.
    const auto x = Kind<K>::Make({{1}}, {{1}});
    auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    auto variant = std::make_shared<clsVariant>();
    // Gives the matrix a size, so that its kind is the reason for the refusal and not a lack of
    // cells. The uninitialised matrix in the table covers that other reason.
    variant->Initial_matrix(1, 1);
    // The last entry is the exception to the message: an array whose texts are no numbers is
    // refused with the same empty value but without a box.
    const struct {
        const char* what;
        Variant operand;
        Texts boxes;
    } cases[] = {
        {"text that is no number", Variant("two"), {kIncorrect}},
        {"missing", Variant::MissingArg(), {kIncorrect}},
        {"text matrix", Variant(text), {kIncorrect}},
        {"variant matrix", Variant(variant), {kIncorrect}},
        {"uninitialised matrix", Variant(std::make_shared<clsMatrix>()), {kIncorrect}},
        {"null object", Variant(nullptr), {kIncorrect}},
        {"array of texts that are no numbers: silently", Variant(Array<std::string>::Vector(1, {"x"})), {}},
    };
    for (const Op op : kOps) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kFamily[static_cast<int>(op)]) + ": " + c.what);
            RecordingMsgBox box;
            // A refused kind gives the empty value, whereas sizes that disagree give a null
            // object. Callers can tell the two apart, so the tests keep them apart too.
            EXPECT_EQ(Of(Apply(op, *x, c.operand)), kEmpty);
            EXPECT_EQ(box.Prompts(), c.boxes);
        }
    }
}

TYPED_TEST(Operators, AZeroDivisorGivesTheSubstituteWithOneMessagePerCall) {
    using K = TypeParam;
    // Negative, positive and zero numerators are mixed on purpose: the substitute is 1e306 for
    // each, so it takes no sign from the numerator, and 0 / 0 is no special case.
    const Rows xre = kScalar<K> ? Rows{{-3}} : Rows{{2, -4, 0}};
    const Rows xim = kScalar<K> ? Rows{{-4}} : Rows{{1, 0, 0}};
    const auto x = Kind<K>::Make(xre, xim);
    // The empty value is among the divisors because it counts as the number 0.
    for (const Variant& zero : {Variant(0.0), Variant(), Variant(Row({0})), Variant(LongRow({0}))}) {
        // Finds the route from the operand itself, as ResultTag needs it. The objects in the list
        // are real or integer matrices; the number and the empty value both take the route Num.
        const Route route = zero.IsObject() ? (As<clsLong>(zero) ? Route::L : Route::R) : Route::Num;
        // The expected row is as long as the receiver's and repeats 1e306 with imaginary part 0,
        // so a complex numerator such as 2+i loses its imaginary part as well.
        Held want{Kind<K>::ResultTag(Op::Rdivide, route), {std::vector<double>(xre[0].size(), 1e306)},
                  {std::vector<double>(xre[0].size(), 0.0)}};
        // "L" need not be considered, because no kind's quotient has that tag.
        if (want.tag == "r") want.im.clear();
        RecordingMsgBox box;
        EXPECT_EQ(Of(x->Rdivide(zero)), want);
        // Three cells of the matrix kinds are divided by zero in one call, yet one message is
        // expected.
        EXPECT_EQ(box.Prompts(), Texts{kDivide});
    }
}

TYPED_TEST(Operators, ACellBeyondTheRangeIsSubstitutedOrRaises) {
    using K = TypeParam;
    // Values of both signs, so that the substitute's sign can be seen in the kind that
    // substitutes.
    const auto x = Kind<K>::Make(kScalar<K> ? Rows{{2}} : Rows{{2, -2}}, kScalar<K> ? Rows{{0}} : Rows{{0, 0}});
    RecordingMsgBox box;
    for (const Op op : {Op::MTimes, Op::Times, Op::Rdivide}) {
        // Both operands lead to 2e308, just past the largest double of about 1.8e308: 2 * 1e308
        // for the products and 2 / 1e-308 for the quotient. The tiny divisor is not zero, so this
        // is an overflow and not a division by zero.
        const Variant operand(op == Op::Rdivide ? 1e-308 : 1e308);
        if constexpr (Kind<K>::kOverflowRaises) {
            EXPECT_EQ(VbErrorNumber([&] { Apply(op, *x, operand); }), vb::Overflow);
        } else {
            // The substitute for an overflow is 1e305 with the sign kept, unlike the unsigned
            // 1e306 of a zero divisor.
            EXPECT_EQ(Of(Apply(op, *x, operand)), R({{1e305, -1e305}}));
        }
    }
    // The recorder lives across the loop, so the substituting kind must have shown one message for
    // each of the three calls, though two cells overflowed in each.
    EXPECT_EQ(box.Prompts(), Kind<K>::kOverflowRaises ? Texts{} : Texts(3, kOverflow));
}

TYPED_TEST(Operators, EveryMemberLeavesTheReceiverAndTheOperandAsTheyWere) {
    using K = TypeParam;
    const auto x = Kind<K>::Make({{1, -2}}, {{1, 0}});
    // Read before the receiver is named and with result = false, since it is a snapshot of an
    // input and not a result.
    const Held before = HeldBy(x, false);
    // Gives the receiver a name so that the check for an empty name below can detect one copied
    // into the result.
    x->Name = "x";
    const auto operand = Cplx({{1}}, {{1}});
    // All operands are one cell, so no family refuses them for their size and every call has to
    // return an object. The 0.0 takes the quotient through its substitution path too.
    const Variant operands[] = {Variant(LongMat({{1}})), Variant(Mat({{2}})), Variant(2.5),
                                Variant(Z(1, 1)),        Variant(operand),    Variant(0.0)};
    // Catches the message of the division by 0.0. Its prompts are not compared, as this test is
    // about the objects.
    RecordingMsgBox box;
    for (const Variant& o : operands) {
        for (const Op op : kOps) {
            const Variant r = Apply(op, *x, o);
            // Stops here on a null or empty result, because the next lines read through the
            // object.
            ASSERT_TRUE(r.IsObject() && r.Object());
            EXPECT_EQ(r.Object()->Name, "");
            // Compares the pointers, not the cells: a result that equals the receiver in value
            // must still be another object.
            EXPECT_NE(r.Object(), x) << "a result is a new object";
        }
    }
    EXPECT_EQ(HeldBy(x, false), before);
    EXPECT_EQ(x->Name, "x");
    // The operand is held by the Variant as the same object, so this would show any change made to
    // it through the calls.
    EXPECT_EQ(HeldBy(operand, false), C({{1}}, {{1}}));
}

// --- Every kind of several cells ----------------------------------------------------------------

template <class K>
class MatrixOperators : public ::testing::Test {};
using MatrixKinds = ::testing::Types<clsMatrix, clsLong, clsComplexMatrix, clsMatrixComplex>;
// The complex scalar is left out because it has no size that could disagree with an operand's.
TYPED_TEST_SUITE(MatrixOperators, MatrixKinds);

TYPED_TEST(MatrixOperators, SizesThatDisagreeShowTheFamilysMessage) {
    using K = TypeParam;
    // A 2 x 3 receiver. The operands below share one property with it at a time, so each shows
    // that this property is not enough.
    const auto x = Kind<K>::Make({{1, 2, 3}, {4, 5, 6}}, {{0, 0, 0}, {0, 0, 0}});
    // The 3 x 2 operands have the same six cells in another shape, and the row has the same number
    // of columns. None is accepted, so neither an equal cell count nor repeating a row over all
    // rows is a match.
    const Variant operands[] = {Variant(Mat({{1, 2}, {3, 4}, {5, 6}})), Variant(LongMat({{1, 2}, {3, 4}, {5, 6}})),
                                Variant(Cplx({{1, 2}, {3, 4}, {5, 6}}, {{0, 0}, {0, 0}, {0, 0}})),
                                Variant(Row({1, 2, 3}))};
    // MTimes is left out, since 2 x 3 by 3 x 2 is a valid matrix product.
    for (const Op op : {Op::Times, Op::Plus, Op::Minus, Op::Rdivide}) {
        for (const Variant& o : operands) {
            RecordingMsgBox box;
            EXPECT_EQ(Of(Apply(op, *x, o)), kNone);
            // The message names the family that was called, so a worker reporting under another
            // family's name fails here.
            EXPECT_EQ(box.Prompts(), Texts{SizeText(kFamily[static_cast<int>(op)])});
        }
    }
    // The element-wise workers of arrays give null as well.
    RecordingMsgBox box;
    // The workers are called directly, not through the dispatcher, so the size test is shown to
    // sit in the worker itself.
    EXPECT_EQ(Of(x->TimesRArray(Array<double>::Rows({{1.5, 2}, {3, 4}}))), kNone);
    EXPECT_EQ(Of(x->PlusLArray(Array<int32_t>::Rows({{1, 2}, {3, 4}}))), kNone);
    EXPECT_EQ(Of(x->RdivideCArray(Array<ComplexRef>::Vector(1, {Z(1, 0), Z(2, 0)}))), kNone);
    // One recorder for the three calls, so the order of the prompts has to follow the order of the
    // calls.
    EXPECT_EQ(box.Prompts(), (Texts{SizeText("Times"), SizeText("Plus"), SizeText("Rdivide")}));
}

TYPED_TEST(MatrixOperators, AProductRefusalGivesNullOrAnUnfilledObject) {
    using K = TypeParam;
    // Multiplying 2 x 3 by 2 x 3 needs 3 to equal 2, so every product below is refused.
    const auto x = Kind<K>::Make({{1, 2, 3}, {4, 5, 6}}, {{0, 0, 0}, {0, 0, 0}});
    RecordingMsgBox box;
    EXPECT_EQ(Of(x->MtimesR(*Mat({{1, 2, 3}, {4, 5, 6}}))), kNone);
    EXPECT_EQ(Of(x->MtimesL(*LongMat({{1, 2, 3}, {4, 5, 6}}))), kNone);
    EXPECT_EQ(Of(x->MtimesC(*Cplx({{1, 2, 3}, {4, 5, 6}}, {{0, 0, 0}, {0, 0, 0}}))), kNone);
    // Through the dispatcher an integer operand gives the same null as a direct call of MtimesL.
    EXPECT_EQ(Of(x->MTimes(Variant(LongMat({{1, 2, 3}, {4, 5, 6}})))), kNone);
    // The converting workers make their matrix and, in some kinds, give it back unfilled.
    const Held refused = Kind<K>::kUnfilledAfterProductRefusal ? kUnfilled : kNone;
    // A 1 x 2 row, so its one row disagrees with the receiver's three columns.
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                  Array<double>::Vector(1, {0, 0}));
    EXPECT_EQ(Of(V(x->MtimesLArray(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}})))), refused);
    EXPECT_EQ(Of(V(x->MtimesRArray(Array<double>::Rows({{1.5, 2, 3}, {4, 5, 6}})))), refused);
    // A one-dimensional array of two counts as the row 1 x 2, which is refused for the same reason
    // as the matrix mc.
    EXPECT_EQ(Of(V(x->MtimesCArray(Array<ComplexRef>::Vector(1, {Z(1, 0), Z(2, 0)})))), refused);
    EXPECT_EQ(Of(V(x->MtimesMC(*mc))), refused);
    // Eight refused calls, one message each, whether the call gave null or an unfilled object.
    EXPECT_EQ(box.Prompts(), Texts(8, SizeText("Mtimes")));
}

TYPED_TEST(MatrixOperators, AMatrixWithoutCellsGivesNoResult) {
    using K = TypeParam;
    // Constructed but never given a size or cells.
    auto empty = std::make_shared<K>();
    RecordingMsgBox box;
    // Null without a box: missing cells are handled apart from sizes that disagree. The dispatcher
    // would treat such a matrix as an operand differently, refusing it with a message and the
    // empty value.
    EXPECT_EQ(Of(V(empty->TimesNum(2))), kNone);
    EXPECT_EQ(Of(V(empty->MtimesR(*Row({1})))), kNone);
    EXPECT_EQ(Of(V(Kind<K>::Make({{1}}, {{0}})->PlusR(*std::make_shared<clsMatrix>()))), kNone);
    // Sizes that no longer agree with the store are not read past it.
    auto lying = Row({1, 2});
    // Claims five rows over a store of one row and two columns. The worker has to compare the
    // sizes with the store before it reads.
    lying->size1 = 5;
    EXPECT_EQ(Of(V(Kind<K>::Make({{1}}, {{0}})->TimesR(*lying))), kNone);
    EXPECT_EQ(box.Count(), 0u);
}

// --- The kinds' rows ----------------------------------------------------------------------------------

template <>
std::vector<Case> KindRows<clsMatrix>() {
    const auto c12 = Cplx({{1, 2}}, {{1, -1}});  // [1+i, 2-i]
    // A filled text matrix, so that the rows using it show the kind being refused.
    const auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // One object used as receiver and operand by several rows. The lambdas copy the shared
    // pointer, not the matrix, so the last of these rows would show a change made by an earlier
    // one.
    auto own = Row({2, 0, -3});
    // The expected cells are worked by hand: [1 2; 3 4] * [5; 6] is 1*5 + 2*6 = 17 and 3*5 + 4*6 =
    // 39. A complex quotient follows the modulus rule: 2 / (1+i) is (2 - 2i) / 2 = 1-i. Overflow
    // and zero divisors use different substitutes, 1e305 with the result's sign and 1e306 without
    // one, and rows that meet both kinds of input expect them in the cells concerned while the
    // other cells keep their true values.
    return {
        // The matrix product.
        {"[1 2; 3 4] * [5; 6]", [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(Mat({{5}, {6}}))); },
         R({{17}, {39}})},
        {"row * column", [] { return Row({1, 2, 3})->MTimes(Variant(Mat({{4}, {5}, {6}}))); }, R({{32}})},
        {"row * column: one row, one dimension", [] { return V(Row({1, 2, 3})->MtimesR(*Mat({{4}, {5}, {6}}))); },
         R({{32}})},
        {"outer product", [] { return Mat({{1}, {2}})->MTimes(Variant(Row({3, 4}))); }, R({{3, 4}, {6, 8}})},
        {"1 x 1 receiver scales", [] { return Row({2})->MTimes(Variant(Mat({{1, 2, 3}, {4, 5, 6}}))); },
         R({{2, 4, 6}, {8, 10, 12}})},
        {"1 x 1 operand scales", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->MTimes(Variant(Row({2}))); },
         R({{2, 4, 6}, {8, 10, 12}})},
        {"inner sizes differ", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->MTimes(Variant(Mat({{1, 2, 3}, {4, 5, 6}}))); },
         kNone, {SizeText("Mtimes")}},
        {"product by a number", [] { return Row({1, 2})->MTimes(Variant(3.0)); }, R({{3, 6}})},
        {"product by a numeric text", [] { return Row({1, 2})->MTimes(Variant("3")); }, R({{3, 6}})},
        {"product by the empty value", [] { return Row({1, 2})->MTimes(Variant()); }, R({{0, 0}})},
        {"product by a 1 x 1 complex matrix", [] { return Row({1, 2})->MTimes(Variant(Cplx({{2}}, {{3}}))); },
         C({{2, 4}}, {{3, 6}})},
        {"product by a complex scalar", [] { return Row({2, 3})->MTimes(Variant(Z(1, -1))); },
         C({{2, 3}}, {{-2, -3}})},
        {"complex matrix product", [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(Cplx({{1}, {0}}, {{0}, {1}}))); },
         C({{1}, {3}}, {{2}, {4}})},
        {"product by a complex-element matrix",
         [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(MatrixComplexOf(*Cplx({{1}, {0}}, {{0}, {1}})))); },
         C({{1}, {3}}, {{2}, {4}})},
        {"product by an integer matrix", [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(LongMat({{5}, {6}}))); },
         R({{17}, {39}})},
        {"product by a whole-number array",
         [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(Array<double>::Rows({{5}, {6}}))); }, R({{17}, {39}})},
        {"product by an integer array",
         [] { return Mat({{1, 2}, {3, 4}})->MTimes(Variant(Array<int32_t>::Matrix(0, 1, 7, 7, 1))); },
         R({{3}, {7}})},
        {"product by an array with 0.5", [] { return Row({2, 4})->MTimes(Variant(Array<double>::Rows({{0.5}, {0.5}}))); },
         R({{3}})},
        {"product by a complex text array",
         [] { return Row({2})->MTimes(Variant(Array<std::string>::Vector(1, {"1+i", "2"}))); },
         C({{2, 4}}, {{2, 0}})},
        {"product by a non-numeric text array",
         [] { return Row({1})->MTimes(Variant(Array<std::string>::Vector(1, {"x"}))); }, kEmpty},
        {"product by a text", [] { return Row({1})->MTimes(Variant("x")); }, kEmpty, {kIncorrect}},
        {"product by a text matrix", [=] { return Row({1})->MTimes(Variant(text)); }, kEmpty, {kIncorrect}},
        {"product overflow", [] { return Row({1e300, -1e300})->MTimes(Variant(1e10)); }, R({{1e305, -1e305}}),
         {kOverflow}},
        // The element-wise product, sum and difference.
        {"times a number", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->Times(Variant(2.0)); },
         R({{2, 4, 6}, {8, 10, 12}})},
        {"minus a number", [] { return Row({1, 2, 3})->Minus(Variant(1.0)); }, R({{0, 1, 2}})},
        {"plus a number", [] { return Row({1, 2, 3})->Plus(Variant(2.0)); }, R({{3, 4, 5}})},
        {"1 x 1 minus a matrix", [] { return Row({10})->Minus(Variant(Mat({{1, 2}, {3, 4}}))); }, R({{9, 8}, {7, 6}})},
        {"matrix minus 1 x 1", [] { return Mat({{1, 2}, {3, 4}})->Minus(Variant(Row({1}))); }, R({{0, 1}, {2, 3}})},
        {"plus an integer matrix", [] { return Row({1, 2})->Plus(Variant(LongRow({3, 4}))); }, R({{4, 6}})},
        {"minus a numeric array", [] { return Row({1, 2})->Minus(Variant(Array<double>::Vector(1, {0.5, 1.5}))); },
         R({{0.5, 0.5}})},
        {"plus an integral array", [] { return Row({1, 2})->Plus(Variant(Array<double>::Vector(1, {1, 2}))); },
         R({{2, 4}})},
        {"times a complex matrix", [=] { return Row({2, 4})->Times(Variant(c12)); }, C({{2, 8}}, {{2, -4}})},
        {"plus a complex matrix", [=] { return Row({2, 4})->Plus(Variant(c12)); }, C({{3, 6}}, {{1, -1}})},
        {"minus a complex matrix", [=] { return Row({2, 4})->Minus(Variant(c12)); }, C({{1, 2}}, {{-1, 1}})},
        {"times a complex-element matrix", [=] { return Row({2, 4})->Times(Variant(MatrixComplexOf(*c12))); },
         C({{2, 8}}, {{2, -4}})},
        {"times 1 x 1 complex", [] { return Row({2, 4})->Times(Variant(Cplx({{1}}, {{2}}))); }, C({{2, 4}}, {{4, 8}})},
        {"1 x 1 times 1 x 1 complex", [] { return Row({3})->Times(Variant(Cplx({{1}}, {{2}}))); }, C({{3}}, {{6}})},
        {"minus a complex scalar", [] { return Row({5})->Minus(Variant(Z(1, 2))); }, C({{4}}, {{-2}})},
        {"plus a complex scalar", [] { return Row({5})->Plus(Variant(Z(1, 2))); }, C({{6}}, {{2}})},
        {"times a complex array", [] { return Row({2, 4})->Times(Variant(Array<std::string>::Vector(1, {"1+i", "2-i"}))); },
         C({{2, 8}}, {{2, -4}})},
        {"minus an integer array", [] { return Mat({{5}, {6}})->Minus(Variant(Array<int32_t>::Matrix(1, 2, 1, 1, 1))); },
         R({{4}, {5}})},
        {"times: 2 x 3 with 3 x 2", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->Times(Variant(Mat({{1, 2}, {3, 4}, {5, 6}}))); },
         kNone, {SizeText("Times")}},
        {"plus: 2 x 3 with 2 x 2", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->Plus(Variant(Mat({{1, 2}, {3, 4}}))); },
         kNone, {SizeText("Plus")}},
        {"minus: row with column", [] { return Row({1, 2, 3})->Minus(Variant(Mat({{1}, {2}, {3}}))); }, kNone,
         {SizeText("Minus")}},
        {"plus: no broadcasting of a row", [] { return Mat({{1, 2}, {3, 4}})->Plus(Variant(Row({1, 2}))); }, kNone,
         {SizeText("Plus")}},
        {"times: complex of another size", [=] { return Row({1, 2, 3})->Times(Variant(c12)); }, kNone,
         {SizeText("Times")}},
        {"minus: size message through an array",
         [] { return Row({1, 2, 3})->Minus(Variant(Array<double>::Vector(1, {0.5, 1}))); }, kNone,
         {SizeText("Minus")}},
        {"times: overflow", [] { return Row({1e300, 2})->Times(Variant(Row({1e300, 2}))); }, R({{1e305, 4}}),
         {kOverflow}},
        {"plus: refused kind", [] { return Row({1})->Plus(Variant(std::make_shared<clsMatrix>())); }, kEmpty,
         {kIncorrect}},
        // The quotient.
        {"by a number", [] { return Mat({{1, 2}, {3, 4}, {5, 6}})->Rdivide(Variant(2.0)); },
         R({{0.5, 1}, {1.5, 2}, {2.5, 3}})},
        {"by zero", [] { return Row({1, -2, 0, 4})->Rdivide(Variant(0.0)); }, R({{1e306, 1e306, 1e306, 1e306}}),
         {kDivide}},
        {"by a matrix with zeros", [] { return Row({-6, 0, 6})->Rdivide(Variant(Row({0, 0, 3}))); },
         R({{1e306, 1e306, 2}}), {kDivide}},
        {"two divisions, one message each",
         [] {
             // The first quotient is discarded; it is there for its message. Two prompts are then
             // expected, which shows that the limit of one message is per call and is reset before
             // the next call.
             Mat({{1, 2}, {3, 4}})->RdivideR(*Mat({{0, 0}, {0, 1}}));
             return V(Mat({{1, 2}, {3, 4}})->RdivideNum(0));
         },
         R({{1e306, 1e306}, {1e306, 1e306}}), {kDivide, kDivide}},
        {"1 x 1 by a matrix", [] { return Row({6})->Rdivide(Variant(Mat({{1, 2, 3}, {6, 12, 24}}))); },
         R({{6, 3, 2}, {1, 0.5, 0.25}})},
        {"by a 1 x 1 integer matrix", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->Rdivide(Variant(LongRow({4}))); },
         R({{0.25, 0.5, 0.75}, {1, 1.25, 1.5}})},
        {"by 3 x 2", [] { return Mat({{1, 2, 3}, {4, 5, 6}})->Rdivide(Variant(Mat({{1, 2}, {3, 4}, {5, 6}}))); }, kNone,
         {SizeText("Rdivide")}},
        {"row by column", [] { return Row({1, 2, 3})->Rdivide(Variant(Mat({{1}, {2}, {3}}))); }, kNone,
         {SizeText("Rdivide")}},
        {"by a complex matrix", [] { return Row({2, 4})->Rdivide(Variant(Cplx({{1, 0}}, {{1, 2}}))); },
         C({{1, 0}}, {{-1, -2}})},
        {"1 x 1 by a complex row with a zero", [] { return Row({2})->Rdivide(Variant(Cplx({{1, 0}}, {{1, 0}}))); },
         C({{1, 1e306}}, {{-1, 0}}), {kDivide}},
        {"by complex zero", [] { return Row({3, 6})->Rdivide(Variant(Z(0, 0))); }, C({{1e306, 1e306}}, {{0, 0}}),
         {kDivide}},
        {"by a complex-element matrix",
         [] { return Row({2, 4})->Rdivide(Variant(MatrixComplexOf(*Cplx({{1, 0}}, {{1, 2}})))); },
         C({{1, 0}}, {{-1, -2}})},
        {"by an array from 0", [] { return Row({1, 2})->Rdivide(Variant(Array<double>::Vector(0, {0.5, 0.25}))); },
         R({{2, 8}})},
        {"by an integral array", [] { return Row({1, 2})->Rdivide(Variant(Array<double>::Vector(1, {2, 4}))); },
         R({{0.5, 0.5}})},
        {"quotient overflow", [] { return Row({1e300, -1e300})->Rdivide(Variant(1e-10)); }, R({{1e305, -1e305}}),
         {kOverflow}},
        // Its own operand: computed on a copy.
        {"own operand: quotient", [=] { return own->Rdivide(Variant(own)); }, R({{1, 1e306, 1}}), {kDivide}},
        {"own operand: difference", [=] { return own->Minus(Variant(own)); }, R({{0, 0, 0}})},
        {"own operand: product", [=] { return own->Times(Variant(own)); }, R({{4, 0, 9}})},
        {"own operand: left as it was", [=] { return Variant(own); }, R({{2, 0, -3}})},
    };
}

template <>
std::vector<Case> KindRows<clsLong>() {
    // Shared by many rows as the receiver, so an operator that changed it would also make later
    // rows fail.
    const auto x = LongMat({{1, 2}, {3, 4}});
    // Its cells are 1+i, 2+2i, 3+3i and 4+4i. Added to the one-cell receiver [5], it shows that
    // the receiver is repeated over the operand's shape.
    const auto c22 = Cplx({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}});
    // The single cell 1+i in the complex-element kind, which scales the receiver and must turn it
    // into an ordinary complex matrix.
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1}),
                                                                  Array<double>::Vector(1, {1}));
    // Bounds 0..1 by 0..2, a 2 x 3 shape that does not start at 1. The worker has to match cells
    // by position and not by index value.
    Array<int32_t> zeroBased = Array<int32_t>::Matrix(0, 1, 0, 2);
    // Filling the store in order gives the matrix [1 3 5; 2 4 6]. Times [1 2 3; 4 5 6] cell by
    // cell, that is [1 6 15; 8 20 36], the expected result of the row that uses it.
    for (int32_t k = 0; k < 6; ++k) zeroBased.Cells()[static_cast<size_t>(k)] = k + 1;  // column-major
    // The values 1+i and -2i. Against the receiver [1 2] they give 1+i and -4i.
    const Array<ComplexRef> zs = Array<ComplexRef>::Vector(1, {Z(1, 1), Z(0, -2)});
    // Integer results are checked after every step and not just at the end. 65536 * 32767 =
    // 2147418112 fits, while 65536 * 32768 is 2^31 and raises. In [kMax 1 -1] times a column of
    // ones the running sum passes kMax at the second term, so the call raises although the total
    // would fit. The same values through a real operand or a plain number are computed in floating
    // point and give 2147483648 exactly.
    return {
        // The result kind of each operand.
        {"integer matrix stays integer", [=] { return x->Times(Variant(LongMat({{5, 6}, {7, 8}}))); },
         L({{5, 12}, {21, 32}})},
        {"whole numbers as an array stay integer",
         [=] { return x->Times(Variant(Array<double>::Rows({{1, 2}, {3, 4}}))); }, L({{1, 4}, {9, 16}})},
        {"a 1 x 2 array against 2 x 2: the size message",
         [=] { return x->Plus(Variant(Array<double>::Vector(1, {1, 1}))); }, kNone, {SizeText("Plus")}},
        {"whole number 2 gives real", [=] { return x->MTimes(Variant(2.0)); }, R({{2, 4}, {6, 8}})},
        {"numeric text gives real", [=] { return x->Minus(Variant("0.5")); }, R({{0.5, 1.5}, {2.5, 3.5}})},
        {"the empty value divides by 0", [=] { return x->Rdivide(Variant()); }, R({{1e306, 1e306}, {1e306, 1e306}}),
         {kDivide}},
        {"real matrix gives real", [=] { return x->Times(Variant(Mat({{0.5}}))); }, R({{0.5, 1}, {1.5, 2}})},
        {"complex scalar gives complex", [=] { return x->Plus(Variant(Z(1, 1))); }, C({{2, 3}, {4, 5}}, {{1, 1}, {1, 1}})},
        {"complex-element matrix gives complex", [=] { return x->Times(Variant(mc)); },
         C({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}})},
        {"integer quotient gives real", [=] { return x->Rdivide(Variant(LongMat({{2, 2}, {2, 2}}))); },
         R({{0.5, 1}, {1.5, 2}})},
        {"text that is no number refused", [=] { return x->Plus(Variant("two")); }, kEmpty, {kIncorrect}},
        {"array of texts refused silently",
         [=] { return x->Plus(Variant(Array<Variant>::Vector(1, {Variant("x"), Variant("y")}))); }, kEmpty},
        // Array operands of any bounds are the matrix they fill.
        {"a zero-based integer array", [=] { return V(LongMat({{1, 2, 3}, {4, 5, 6}})->TimesLArray(zeroBased)); },
         L({{1, 6, 15}, {8, 20, 36}})},
        {"a 3 x 1 receiver by three whole numbers: the outer product",
         [] { return LongMat({{1}, {2}, {3}})->MTimes(Variant(Array<int32_t>::Vector(5, {1, 2, 3}))); },
         L({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}})},
        {"minus a zero-based number array", [] { return LongRow({3, 4})->Minus(Variant(Array<double>::Vector(0, {0.5, 0.5}))); },
         R({{2.5, 3.5}})},
        {"product by a column of complex objects",
         [] { return LongRow({1, 2})->MTimes(Variant(Array<ObjRef>::Rows({{Z(1, 1)}, {Z(0, -2)}}))); },
         C({{1}}, {{-3}})},
        {"times an array of complex scalars", [=] { return V(LongRow({1, 2})->TimesCArray(zs)); },
         C({{1, 0}}, {{1, -4}})},
        {"divided by an integer array from 7", [] { return V(LongRow({2, 4, 6})->RdivideLArray(Array<int32_t>::Vector(7, {1, 2, 3}))); },
         R({{2, 2, 2}})},
        // The matrix product.
        {"[1 2; 3 4] [5; 6]", [] { return V(LongMat({{1, 2}, {3, 4}})->MtimesL(*LongMat({{5}, {6}}))); },
         L({{17}, {39}})},
        {"[1 2 3] [1; 1; 1]", [] { return V(LongRow({1, 2, 3})->MtimesL(*LongMat({{1}, {1}, {1}}))); }, L({{6}})},
        {"[1; 2] [3 4]", [] { return V(LongMat({{1}, {2}})->MtimesL(*LongRow({3, 4}))); }, L({{3, 4}, {6, 8}})},
        {"1 x 1 receiver scales a 2 x 5 without a size test",
         [] { return V(LongMat({{3}})->MtimesL(*LongMat({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}))); },
         L({{3, 6, 9, 12, 15}, {18, 21, 24, 27, 30}})},
        {"2 x 3 times 1 x 1 [2]", [] { return V(LongMat({{1, 2, 3}, {4, 5, 6}})->MtimesL(*LongMat({{2}}))); },
         L({{2, 4, 6}, {8, 10, 12}})},
        {"[2^16] [2^15 - 1]", [] { return V(LongMat({{65536}})->MtimesL(*LongMat({{32767}}))); }, L({{2147418112.0}})},
        {"real 1 x 1 [0.5]", [] { return V(LongMat({{1, 2}, {3, 4}})->MtimesR(*Mat({{0.5}}))); }, R({{0.5, 1}, {1.5, 2}})},
        {"complex column [1+i; -2i]", [] { return V(LongRow({1, 2})->MtimesC(*Cplx({{1}, {0}}, {{1}, {-2}}))); },
         C({{1}}, {{-3}})},
        {"number 2", [] { return V(LongRow({1, 2})->MtimesNum(2)); }, R({{2, 4}})},
        {"complex number 1+2i", [] { return V(LongRow({1, 2})->MtimesComplexNum(*Z(1, 2))); }, C({{1, 2}}, {{2, 4}})},
        {"integer 3 (no dispatch reaches it)", [] { return V(LongMat({{1, 2}, {3, 4}})->MtimesLongNum(3)); },
         L({{3, 6}, {9, 12}})},
        {"one row: one dimension", [] { return V(LongRow({1, 2})->MtimesL(*LongMat({{1, 0}, {0, 1}}))); }, L({{1, 2}})},
        {"a column: two dimensions", [] { return V(LongMat({{1}, {2}})->MtimesL(*LongMat({{3}}))); }, L({{3}, {6}})},
        {"the same values through a real operand in floating point",
         [] { return V(LongMat({{65536}})->MtimesR(*Mat({{32768}}))); }, R({{2147483648.0}})},
        // Checked 32-bit products, sums and differences.
        Raises("[2^16] [2^15]", [] { return V(LongMat({{65536}})->MtimesL(*LongMat({{32768}}))); }),
        Raises("partial sum [2^30 2^30] [1; 1]",
               [] { return V(LongRow({1 << 30, 1 << 30})->MtimesL(*LongMat({{1}, {1}}))); }),
        Raises("partial sum overflows though the total fits",
               [] { return V(LongRow({kMax, 1, -1})->MtimesL(*LongMat({{1}, {1}, {1}}))); }),
        Raises("element-wise", [] { return V(LongRow({1, kMax})->TimesL(*LongRow({1, 2}))); }),
        Raises("array of whole numbers", [] { return LongRow({kMin})->Times(Variant(Array<int32_t>::Vector(1, {-1}))); }),
        Raises("the integer number", [] { return V(LongRow({kMax})->MtimesLongNum(2)); }),
        Raises("1 x 1 receiver", [] { return V(LongMat({{2}})->MtimesL(*LongRow({1, 1 << 30}))); }),
        Raises("[2^31 - 1] + [1]", [] { return V(LongRow({kMax})->PlusL(*LongRow({1}))); }),
        Raises("[-2^31] - [1]", [] { return V(LongRow({kMin})->MinusL(*LongRow({1}))); }),
        Raises("[0] - [-2^31]", [] { return V(LongRow({0})->MinusL(*LongRow({kMin}))); }),
        Raises("through the dispatcher", [] { return LongRow({kMax, 0})->Plus(Variant(LongRow({1, 0}))); }),
        Raises("sum with an array of whole numbers",
               [] { return V(LongRow({kMin})->MinusLArray(Array<int32_t>::Vector(1, {1}))); }),
        {"the same sum through a number is an exact real", [] { return V(LongRow({kMax})->PlusNum(1)); },
         R({{2147483648.0}})},
        Raises("a floating-point result beyond the range", [] { return V(LongRow({2})->TimesNum(1e308)); }),
        // The element-wise product, sum and difference.
        {"[1 2; 3 4] .* [5 6; 7 8]", [] { return V(LongMat({{1, 2}, {3, 4}})->TimesL(*LongMat({{5, 6}, {7, 8}}))); },
         L({{5, 12}, {21, 32}})},
        {"[2] .* real [0.5 0.25]", [] { return V(LongMat({{2}})->TimesR(*Row({0.5, 0.25}))); }, R({{1, 0.5}})},
        {"[1 2] .* 1+2i", [] { return V(LongRow({1, 2})->TimesComplexNum(*Z(1, 2))); }, C({{1, 2}}, {{2, 4}})},
        {"[1 2; 3 4] + [10 20; 30 40]", [] { return V(LongMat({{1, 2}, {3, 4}})->PlusL(*LongMat({{10, 20}, {30, 40}}))); },
         L({{11, 22}, {33, 44}})},
        {"[1 2; 3 4] - [10 20; 30 40]",
         [] { return V(LongMat({{1, 2}, {3, 4}})->MinusL(*LongMat({{10, 20}, {30, 40}}))); },
         L({{-9, -18}, {-27, -36}})},
        {"[5] - [1 2 3]", [] { return V(LongMat({{5}})->MinusL(*LongRow({1, 2, 3}))); }, L({{4, 3, 2}})},
        {"[1 2 3] - [1]", [] { return V(LongRow({1, 2, 3})->MinusL(*LongMat({{1}}))); }, L({{0, 1, 2}})},
        {"[5] + real [0.5 0.25]", [] { return V(LongMat({{5}})->PlusR(*Row({0.5, 0.25}))); }, R({{5.5, 5.25}})},
        {"[5] + complex 2 x 2", [=] { return V(LongMat({{5}})->PlusC(*c22)); }, C({{6, 7}, {8, 9}}, {{1, 2}, {3, 4}})},
        {"[1 2] + 0.5", [] { return V(LongRow({1, 2})->PlusNum(0.5)); }, R({{1.5, 2.5}})},
        {"[1 2] - 2", [] { return V(LongRow({1, 2})->MinusNum(2)); }, R({{-1, 0}})},
        {"[1 2] + 1+1i", [] { return V(LongRow({1, 2})->PlusComplexNum(*Z(1, 1))); }, C({{2, 3}}, {{1, 1}})},
        {"[1 2] - 1+1i", [] { return V(LongRow({1, 2})->MinusComplexNum(*Z(1, 1))); }, C({{0, 1}}, {{-1, -1}})},
        {"[1 2] - complex row [1+1i 2-1i]", [] { return V(LongRow({1, 2})->MinusC(*Cplx({{1, 2}}, {{1, -1}}))); },
         C({{0, 0}}, {{-1, 1}})},
        {"[1 2] + complex row [1+0i 2+0i] stays complex",
         [] { return V(LongRow({1, 2})->PlusC(*Cplx({{1, 2}}, {{0, 0}}))); }, C({{2, 4}}, {{0, 0}})},
        {"[3 4] - array (0.5, 0.5)", [] { return V(LongRow({3, 4})->MinusRArray(Array<double>::Vector(1, {0.5, 0.5}))); },
         R({{2.5, 3.5}})},
        {"[-2^31] - 0 stays", [] { return V(LongRow({kMin})->MinusL(*LongRow({0}))); }, L({{double(kMin)}})},
        {"2 x 2 .* 2 x 3", [=] { return V(x->TimesL(*LongMat({{1, 2, 3}, {4, 5, 6}}))); }, kNone, {SizeText("Times")}},
        {"2 x 2 + 2 x 3", [=] { return V(x->PlusL(*LongMat({{1, 2, 3}, {4, 5, 6}}))); }, kNone, {SizeText("Plus")}},
        {"2 x 2 - real 2 x 3", [=] { return V(x->MinusR(*Mat({{1, 2, 3}, {4, 5, 6}}))); }, kNone, {SizeText("Minus")}},
        {"2 x 2 + 2 x 3 dispatched", [=] { return x->Plus(Variant(LongMat({{1, 2, 3}, {4, 5, 6}}))); }, kNone,
         {SizeText("Plus")}},
        {"2 x 2 + integer array 2 x 3", [=] { return V(x->PlusLArray(Array<int32_t>::Rows({{1, 2, 3}, {4, 5, 6}}))); },
         kNone, {SizeText("Plus")}},
        // Quotients.
        {"[7] ./ [2]", [] { return V(LongMat({{7}})->RdivideL(*LongMat({{2}}))); }, R({{3.5}})},
        {"[1 2; 3 4] ./ [2 0; 1 4]", [] { return V(LongMat({{1, 2}, {3, 4}})->RdivideL(*LongMat({{2, 0}, {1, 4}}))); },
         R({{0.5, 1e306}, {3, 1}}), {kDivide}},
        {"[-4 8] ./ 0", [] { return V(LongRow({-4, 8})->RdivideNum(0)); }, R({{1e306, 1e306}}), {kDivide}},
        {"[0] ./ [0]", [] { return V(LongMat({{0}})->RdivideL(*LongMat({{0}}))); }, R({{1e306}}), {kDivide}},
        {"2 x 3 ./ [2]", [] { return V(LongMat({{1, 2, 3}, {4, 5, 6}})->RdivideR(*Mat({{2}}))); },
         R({{0.5, 1, 1.5}, {2, 2.5, 3}})},
        {"[6] ./ complex row [1+1i, 0, 2i]", [] { return V(LongMat({{6}})->RdivideC(*Cplx({{1, 0, 0}}, {{1, 0, 2}}))); },
         C({{3, 1e306, 0}}, {{-3, 0, -3}}), {kDivide}},
        {"[6] ./ complex [2i]", [] { return V(LongMat({{6}})->RdivideC(*Cplx({{0}}, {{2}}))); }, C({{0}}, {{-3}})},
        {"[1 2] ./ (0 + 0i)", [] { return V(LongRow({1, 2})->RdivideComplexNum(*Z(0, 0))); },
         C({{1e306, 1e306}}, {{0, 0}}), {kDivide}},
        {"[-2^31] ./ [1+1i; 1+1i]", [] { return V(LongMat({{kMin}})->RdivideC(*Cplx({{1}, {1}}, {{1}, {1}}))); },
         C({{-1073741824.0}, {-1073741824.0}}, {{1073741824.0}, {1073741824.0}})},
        {"tiny complex divisor counts as zero", [] { return V(LongRow({1})->RdivideComplexNum(*Z(1e-170, 1e-170))); },
         C({{1e306}}, {{0}}), {kDivide}},
        {"integer array with zero-based bounds",
         [] { return V(LongMat({{2, 4, 6}, {8, 10, 12}})->RdivideLArray(Array<int32_t>::Matrix(0, 1, 0, 2, 2))); },
         R({{1, 2, 3}, {4, 5, 6}})},
        {"2 x 3 ./ 3 x 2", [] { return V(LongMat({{1, 2, 3}, {4, 5, 6}})->RdivideL(*LongMat({{1, 2}, {3, 4}, {5, 6}}))); },
         kNone, {SizeText("Rdivide")}},
        // Reached by name.
        {"Times by name", [] { return late::Times(LongRow({1, 2}), Variant(LongRow({3, 4}))); }, L({{3, 8}})},
    };
}

template <>
std::vector<Case> KindRows<clsComplexMatrix>() {
    // The row [1+2i, 3-i]. Times i it becomes [-2+i, 1+3i], the values expected for both the
    // scalar and the 1 x 1 matrix operand.
    const auto x = CP({{{1, 2}, {3, -1}}});
    // Has the receiver's size, 1 x 2, so its refusal cannot come from the shape.
    const auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    // The row [1, 2-i]. Added to [1+i, 2] it gives [2+i, 4-i], tagged as an ordinary complex
    // matrix.
    const auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                        Array<double>::Vector(1, {0, -1}));
    // Used as its own operand and then read again by the following row, so writing a product into
    // the receiver while computing it would show in either.
    const auto same = CP({{{1, 2}, {3, 4}}});
    // The quotient rows show where a divisor counts as zero. A complex divisor is judged by its
    // squared modulus: 1e-170 squared is 1e-340, below the smallest double, so it becomes 0 and
    // gives the substitute with a message. The same 1e-170 as a real divisor is not squared and
    // divides, giving 1e170. An ordinary case is (1+2i)/(3+4i) = (11+2i)/25.
    return {
        // The dispatch by the operand's kind.
        {"complex scalar", [=] { return x->Times(Variant(Z(0, 1))); }, C({{{-2, 1}, {1, 3}}})},
        {"1 x 1 complex matrix", [=] { return x->Times(Variant(CP({{{0, 1}}}))); }, C({{{-2, 1}, {1, 3}}})},
        {"text that reads as a number", [=] { return x->Minus(Variant(std::string("2.5"))); },
         C({{{-1.5, 2}, {0.5, -1}}})},
        {"empty value divides by 0", [=] { return x->Rdivide(Variant()); }, C({{{1e306, 0}, {1e306, 0}}}), {kDivide}},
        {"whole numbers", [=] { return x->Plus(Variant(Array<Variant>::Vector(1, {Variant(1.0), Variant(2.0)}))); },
         C({{{2, 2}, {5, -1}}})},
        {"whole numbers beyond 32 bits",
         [=] { return x->Plus(Variant(Array<Variant>::Vector(1, {Variant(1.0), Variant(3e9)}))); },
         C({{{2, 2}, {3e9 + 3, -1}}})},
        {"complex scalars", [=] { return x->Plus(Variant(Array<Variant>::Vector(1, {Variant(Z(1, 1)), Variant(Z(0, 2))}))); },
         C({{{2, 3}, {3, 1}}})},
        {"real matrix", [=] { return x->Times(Variant(Row({2, 3}))); }, C({{{2, 4}, {9, -3}}})},
        {"integer matrix", [=] { return x->Times(Variant(LongRow({2, 3}))); }, C({{{2, 4}, {9, -3}}})},
        {"text matrix", [=] { return x->Plus(Variant(text)); }, kEmpty, {kIncorrect}},
        {"text that is no number", [=] { return x->Minus(Variant(std::string("two"))); }, kEmpty, {kIncorrect}},
        {"array of other texts",
         [=] { return x->Times(Variant(Array<Variant>::Vector(1, {Variant(std::string("abc")), Variant(std::string("x"))}))); },
         kEmpty},
        {"the receiver is left as it was", [=] { return Variant(x); }, C({{{1, 2}, {3, -1}}})},
        {"a complex-element operand goes through the complex worker",
         [=] { return CP({{{1, 1}, {2, 0}}})->Plus(Variant(mc)); }, C({{{2, 1}, {4, -1}}})},
        // The matrix product.
        {"1 x 1 receiver scales a 2 x 3 operand without a size test",
         [] { return V(CP({{{2, 1}}})->MtimesR(*Mat({{1, 2, 3}, {4, 5, 6}}))); },
         C({{{2, 1}, {4, 2}, {6, 3}}, {{8, 4}, {10, 5}, {12, 6}}})},
        {"2 x 3 receiver times a 1 x 1 operand 3",
         [] { return V(CP({{{1, 1}, {2, 0}, {0, 3}}, {{1, 0}, {1, 0}, {1, 0}}})->MtimesNum(3)); },
         C({{{3, 3}, {6, 0}, {0, 9}}, {{3, 0}, {3, 0}, {3, 0}}})},
        {"(1+2i)(3+4i)", [] { return V(CP({{{1, 2}}})->MtimesC(*CP({{{3, 4}}}))); }, C({{{-5, 10}}})},
        {"1 x 3 times 3 x 1", [] { return V(CP({{{1, 1}, {2, 0}, {0, 1}}})->MtimesC(*CP({{{1, 0}}, {{1, 0}}, {{0, 1}}}))); },
         C({{{2, 1}}})},
        {"real cells times the column (5, 6)", [] { return V(CP({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}})->MtimesR(*Mat({{5}, {6}}))); },
         C({{{17, 0}}, {{39, 0}}})},
        {"outer product with the array (1, 2, 3)",
         [] { return V(CP({{{1, 0}}, {{0, 1}}, {{1, 1}}})->MtimesRArray(Array<double>::Vector(1, {1, 2, 3}))); },
         C({{{1, 0}, {2, 0}, {3, 0}}, {{0, 1}, {0, 2}, {0, 3}}, {{1, 1}, {2, 2}, {3, 3}}})},
        {"outer product with the integers (1, 2)",
         [] { return V(CP({{{1, -1}}, {{2, 0}}})->MtimesLArray(Array<int32_t>::Vector(1, {1, 2}))); },
         C({{{1, -1}, {2, -2}}, {{2, 0}, {4, 0}}})},
        {"times 0", [] { return V(CP({{{1, 1}, {2, 2}}})->MtimesNum(0)); }, C({{{0, 0}, {0, 0}}})},
        {"times a complex number", [] { return V(CP({{{1, 0}, {0, 1}}})->MtimesComplexNum(*Z(0, 2))); },
         C({{{0, 2}, {-2, 0}}})},
        {"one row by one column: one dimension",
         [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}})->MtimesC(*CP({{{1, 0}}, {{1, 0}}, {{1, 0}}}))); }, C({{{6, 0}}})},
        {"a column by a row of four", [] { return V(CP({{{1, 0}}, {{1, 0}}, {{1, 0}}})->MtimesC(*CP({{{1, 0}, {2, 0}, {3, 0}, {4, 0}}}))); },
         C({{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}})},
        {"product refused: 2 x 3 by the cells of 2 x 3",
         [] {
             // The matrix must stay alive and in a variable because its own cells are the operand.
             const auto y = CP({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}});
             // The array has the receiver's shape 2 x 3, so three columns meet two rows and the
             // product is refused. The worker returns the object it had already made, hence
             // kUnfilled.
             return V(y->MtimesCArray(y->GetComplexArray()));
         },
         kUnfilled, {SizeText("Mtimes")}},
        {"product refused: one row by an array of three",
         [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}})->MtimesRArray(Array<double>::Vector(1, {1, 2, 3}))); }, kUnfilled,
         {SizeText("Mtimes")}},
        // The element-wise product, sum and difference.
        {"[1+2i, 3-i] .* [2, i]", [] { return V(CP({{{1, 2}, {3, -1}}})->TimesC(*CP({{{2, 0}, {0, 1}}}))); },
         C({{{2, 4}, {1, 3}}})},
        {"[2+i] minus a 2 x 2 real matrix", [] { return V(CP({{{2, 1}}})->MinusR(*Mat({{1, 2}, {3, 4}}))); },
         C({{{1, 1}, {0, 1}}, {{-1, 1}, {-2, 1}}})},
        {"[2+3i] plus the real row [1, 2] keeps the imaginary part", [] { return V(CP({{{2, 3}}})->PlusR(*Row({1, 2}))); },
         C({{{3, 3}, {4, 3}}})},
        {"2 x 3 plus a one-cell operand",
         [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}})->PlusC(*CP({{{0, 1}}}))); },
         C({{{1, 1}, {2, 1}, {3, 1}}, {{4, 1}, {5, 1}, {6, 1}}})},
        {"two one-cell matrices", [] { return V(CP({{{1, 1}}})->TimesC(*CP({{{1, -1}}}))); }, C({{{2, 0}}})},
        {"[5+i, 7-i] minus the array (1, 2)",
         [] { return V(CP({{{5, 1}, {7, -1}}})->MinusRArray(Array<double>::Vector(0, {1, 2}))); },
         C({{{4, 1}, {5, -1}}})},
        {"a one-value array acts as one cell",
         [] { return V(CP({{{5, 1}, {7, -1}}})->MinusRArray(Array<double>::Vector(1, {1}))); }, C({{{4, 1}, {6, -1}}})},
        {"[1+i] times the integers (2, 3)", [] { return V(CP({{{1, 1}}})->TimesLArray(Array<int32_t>::Vector(1, {2, 3}))); },
         C({{{2, 2}, {3, 3}}})},
        {"minus an integer matrix copies the imaginary part", [] { return V(CP({{{1, 5}, {2, 6}}})->MinusL(*LongRow({1, 1}))); },
         C({{{0, 5}, {1, 6}}})},
        {"minus a complex number", [] { return V(CP({{{1, 1}}})->MinusComplexNum(*Z(2, 3))); }, C({{{-1, -2}}})},
        {"plus a number", [] { return V(CP({{{1, 1}}, {{2, 2}}})->PlusNum(1)); }, C({{{2, 1}}, {{3, 2}}})},
        {"times an array of complex scalars",
         [] { return V(CP({{{1, 0}, {0, 1}}})->TimesCArray(Array<ComplexRef>::Vector(1, {Z(0, 1), Z(0, 1)}))); },
         C({{{0, 1}, {-1, 0}}})},
        {"a column times 2: two dimensions", [] { return V(CP({{{1, 0}}, {{2, 0}}, {{3, 0}}})->TimesNum(2)); },
         C({{{2, 0}}, {{4, 0}}, {{6, 0}}})},
        {"its own operand", [=] { return V(same->TimesC(*same)); }, C({{{-3, 4}, {-7, 24}}})},
        {"its own operand left as it was", [=] { return Variant(same); }, C({{{1, 2}, {3, 4}}})},
        {"2 x 3 .* 3 x 2",
         [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}})->TimesC(*CP({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}, {{5, 0}, {6, 0}}}))); },
         kNone, {SizeText("Times")}},
        {"row - column", [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}})->MinusC(*CP({{{1, 0}}, {{2, 0}}, {{3, 0}}}))); }, kNone,
         {SizeText("Minus")}},
        {"2 x 3 ./ the cells of 3 x 2",
         [] {
             // Built separately so that its cells can be handed over as an array of complex
             // scalars of shape 3 x 2.
             const auto t = CP({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}, {{5, 0}, {6, 0}}});
             // Six cells on each side but in different shapes. The element-wise worker answers
             // with null here, not with an unfilled object as the product does.
             return V(CP({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}})->RdivideCArray(t->GetComplexArray()));
         },
         kNone, {SizeText("Rdivide")}},
        {"2 x 3 .* an array of three", [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 0}}})->TimesRArray(Array<double>::Vector(1, {1, 2, 3}))); },
         kNone, {SizeText("Times")}},
        // The quotient.
        {"(1+2i)/(3+4i)", [] { return V(CP({{{1, 2}}})->RdivideC(*CP({{{3, 4}}}))); }, C({{{11.0 / 25, 2.0 / 25}}})},
        {"by 0+0i", [] { return V(CP({{{1, 2}}})->RdivideC(*CP({{{0, 0}}}))); }, C({{{1e306, 0}}}), {kDivide}},
        {"-5-5i by the number 0", [] { return V(CP({{{-5, -5}}})->RdivideNum(0)); }, C({{{1e306, 0}}}), {kDivide}},
        {"0 by 0", [] { return V(CP({{{0, 0}}})->RdivideR(*Row({0}))); }, C({{{1e306, 0}}}), {kDivide}},
        {"two zero cells, one message",
         [] { return V(CP({{{2, 2}, {4, 0}}, {{6, 0}, {8, 8}}})->RdivideR(*Mat({{0, 2}, {3, 0}}))); },
         C({{{1e306, 0}, {2, 0}}, {{2, 0}, {1e306, 0}}}), {kDivide}},
        {"a 1 x 3 receiver by 0", [] { return V(CP({{{1, 0}, {2, 0}, {3, 0}}})->RdivideNum(0)); },
         C({{{1e306, 0}, {1e306, 0}, {1e306, 0}}}), {kDivide}},
        {"6 by the row (1, 2, 3)", [] { return V(CP({{{6, 0}}})->RdivideRArray(Array<double>::Vector(1, {1, 2, 3}))); },
         C({{{6, 0}, {3, 0}, {2, 0}}})},
        {"2 x 3 halved", [] { return V(CP({{{2, 2}, {4, 0}, {6, 0}}, {{8, 0}, {10, 0}, {12, 6}}})->RdivideNum(2)); },
         C({{{1, 1}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 3}}})},
        {"a tiny complex divisor counts as zero", [] { return V(CP({{{1, 0}}})->RdivideComplexNum(*Z(1e-170, 0))); },
         C({{{1e306, 0}}}), {kDivide}},
        {"a tiny complex cell counts as zero", [] { return V(CP({{{1, 0}}})->RdivideC(*CP({{{0, 1e-170}}}))); },
         C({{{1e306, 0}}}), {kDivide}},
        {"the same value as a real divisor divides", [] { return V(CP({{{1, 1}}})->RdivideR(*Row({1e-170}))); },
         C({{{1e170, 1e170}}})},
        {"the integers (2, 4)", [] { return V(CP({{{2, 4}, {8, 2}}})->RdivideLArray(Array<int32_t>::Vector(1, {2, 4}))); },
         C({{{1, 2}, {2, 0.5}}})},
        {"by an integer zero", [] { return V(CP({{{2, 4}}})->RdivideL(*LongRow({0}))); }, C({{{1e306, 0}}}), {kDivide}},
        // A cell beyond the range raises.
        Raises("a product beyond the range", [] {
            // The square of 1e200 would be 1e400, far above the range of a double, while the input
            // itself is an ordinary value.
            const auto big = CP({{{1e200, 0}}});
            // A matrix as its own operand in a direct worker call; the error must reach the
            // caller.
            return V(big->MtimesC(*big));
        }),
        Raises("an element-wise product beyond the range", [] { return V(CP({{{1e200, 0}}})->TimesR(*Row({1e200}))); }),
        Raises("a sum beyond the range",
               [] { return V(CP({{{1e300, 1e300}}})->PlusC(*CP({{{1e308, 1e308}}}))->MinusNum(-1e308)); }),
        Raises("a quotient beyond the range", [] { return V(CP({{{1e300, 0}}})->RdivideNum(1e-10)); }),
        Raises("a quotient by a complex number beyond the range",
               [] { return V(CP({{{1e300, 0}}})->RdivideComplexNum(*Z(1e-10, 0))); }),
        Raises("a dispatched product beyond the range", [] {
            const auto big = CP({{{1e200, 0}}});
            // The same product through the dispatcher, so the error is shown to pass through it
            // unchanged.
            return big->MTimes(Variant(big));
        }),
    };
}

template <>
std::vector<Case> KindRows<clsMatrixComplex>() {
    // [1+i 2; 3 4i]
    const auto sample = [] {
        // Makes a new matrix on each call, for the rows that want a receiver no other row has
        // touched.
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({{1, 2}, {3, 0}}),
                                                                   Array<double>::Rows({{1, 0}, {0, 4}}));
    };
    // The shared receiver. A later row returns it unchanged, after the arithmetic rows have used
    // it.
    const auto x = sample();
    // Expected twice with different tags: as "c" for the product by the number 2, and as "mc" for
    // the sum with itself, where both sides have complex elements.
    const Pairs doubled{{{2, 2}, {4, 0}}, {{6, 0}, {0, 8}}};
    const auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // The row [1+i, 2]. By the column [3; 4] it gives 3+3i + 8 = 11+3i in one cell.
    auto row = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                   Array<double>::Vector(1, {1, 0}));
    // This kind keeps each cell as an object, so besides values and kinds the rows cover cells
    // that hold none. Its size refusals give null in the converting product too, in contrast to
    // the integer and the complex matrix.
    return {
        {"times the number 2", [=] { return x->Times(Variant(2.0)); }, C(doubled)},
        {"plus an integer array", [=] { return x->Plus(Variant(Array<int32_t>::Rows({{1, 2}, {1, 2}}))); },
         C({{{2, 1}, {4, 0}}, {{4, 0}, {2, 4}}})},
        {"plus a number array", [=] { return x->Plus(Variant(Array<double>::Rows({{0.5, 2}, {0.5, 2}}))); },
         C({{{1.5, 1}, {4, 0}}, {{3.5, 0}, {2, 4}}})},
        {"plus a text that reads 2", [=] { return x->Plus(Variant(std::string("2"))); },
         C({{{3, 1}, {4, 0}}, {{5, 0}, {2, 4}}})},
        {"plus the empty value", [=] { return x->Plus(Variant()); }, C({{{1, 1}, {2, 0}}, {{3, 0}, {0, 4}}})},
        {"minus a complex scalar", [=] { return x->Minus(Variant(MakeComplex(1, 1))); },
         C({{{0, 0}, {1, -1}}, {{2, -1}, {-1, 3}}})},
        {"divided by a real matrix", [=] { return x->Rdivide(Variant(Mat({{1, 2}, {3, 4}}))); },
         C({{{1, 1}, {1, 0}}, {{1, 0}, {0, 1}}})},
        {"plus itself: a complex-element matrix", [=] { return x->Plus(Variant(x)); }, MC(doubled)},
        {"one row by a column", [=] { return row->MTimes(Variant(Mat({{3}, {4}}))); }, C({{{11, 3}}})},
        {"the receiver is left as it was", [=] { return Variant(x); }, MC({{{1, 1}, {2, 0}}, {{3, 0}, {0, 4}}})},
        {"a text that is no number", [=] { return sample()->Plus(Variant(std::string("two"))); }, kEmpty, {kIncorrect}},
        {"a text matrix", [=] { return sample()->Minus(Variant(text)); }, kEmpty, {kIncorrect}},
        {"divided by 0", [=] { return sample()->Rdivide(Variant(0.0)); },
         C({{{1e306, 0}, {1e306, 0}}, {{1e306, 0}, {1e306, 0}}}), {kDivide}},
        {"times a row of another size", [=] { return V(sample()->TimesR(*Row({1, 2, 3}))); }, kNone, {SizeText("Times")}},
        {"product by a complex-element row of another size",
         [=] {
             // Two columns meet one row, so the inner sizes disagree.
             return V(sample()->MtimesMC(*std::make_shared<clsMatrixComplex>()->SetComplexAll(
                 Array<double>::Vector(1, {1, 2, 3}), Array<double>::Vector(1, {0, 0, 0}))));
         },
         kNone, {SizeText("Mtimes")}},
        Raises("a matrix with an empty cell",
               [] {
                   auto holed = std::make_shared<clsMatrixComplex>();
                   // Sets the size but puts no complex scalar into the two cells. The matrix
                   // counts as having cells, so the call is not answered with null.
                   holed->Initial_matrix(1, 2);
                   // Reading the first cell finds no object, which raises ObjectVariableNotSet
                   // instead of treating the cell as 0.
                   return V(holed->TimesNum(2));
               },
               vb::ObjectVariableNotSet),
        Raises("a cell beyond the range", [=] { return V(sample()->MtimesNum(1e308)); }),
    };
}

template <>
std::vector<Case> KindRows<clsComplex>() {
    // The receiver 3i. Its real part of 0 makes it plain which part an operation has touched: plus
    // 2.5 gives 2.5+3i, and times i gives -3.
    const ComplexRef z = Z(0, 3);
    const auto text = std::make_shared<clsString>()->SetRealAll(Array<std::string>::Vector(1, {"a"}));
    // The row [1, i]. Times 3i it is [3i, -3].
    const auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 0}),
                                                                        Array<double>::Vector(1, {0, 1}));
    // The receiver 1+2i, used where a result should show both parts.
    const ComplexRef w = Z(1, 2);
    // Bounds 0..1 by 0..2, filled with zeros so that one marked cell can be followed.
    Array<double> corner = Array<double>::Matrix(0, 1, 0, 2);
    // The last element under its own bounds. The result counts from 1, so it must appear in row 2,
    // column 3: position is kept, index values are not.
    corner(1, 2) = 5;
    // A scalar meets every shape without a size test, so no row here expects a size message. The
    // result takes the operand's shape, counted from 1 whatever the array's bounds were.
    // (1+2i)/(3+4i) is 11/25 = 0.44 and 2/25 = 0.08. As with the complex matrix, a complex divisor
    // of 1e-170 counts as zero because its square underflows, while 1e-160 divided by the real
    // number 1e-170 gives 1e10.
    return {
        // A scalar or a number gives a scalar, any matrix or array a complex matrix of its shape.
        {"complex scalar", [=] { return z->MTimes(Variant(Z(0, 1))); }, S(-3, 0)},
        {"number", [=] { return z->Times(Variant(2.0)); }, S(0, 6)},
        {"numeric text 2.5", [=] { return z->Plus(Variant("2.5")); }, S(2.5, 3)},
        {"the empty value is 0", [=] { return z->Minus(Variant()); }, S(0, 3)},
        {"real 1 x 1 matrix [2]: a complex matrix, not a scalar", [=] { return z->MTimes(Variant(Mat({{2}}))); },
         C({{0}}, {{6}})},
        {"integer row", [=] { return z->Times(Variant(LongRow({1, 2}))); }, C({{0, 0}}, {{3, 6}})},
        {"complex matrix", [=] { return z->Plus(Variant(Cplx({{1}, {2}}, {{1}, {-1}}))); }, C({{1}, {2}}, {{4}, {2}})},
        {"complex-element matrix", [=] { return z->MTimes(Variant(mc)); }, C({{0, -3}}, {{3, 0}})},
        {"array of whole numbers", [=] { return z->Times(Variant(Array<double>::Vector(0, {1, 2, 3}))); },
         C({{0, 0, 0}}, {{3, 6, 9}})},
        {"array of numbers", [=] { return z->Minus(Variant(Array<double>::Vector(1, {0.5}))); }, C({{-0.5}}, {{3}})},
        {"array of complex scalars", [] { return Z(0, 1)->MTimes(Variant(Array<ObjRef>::Vector(0, {Z(1, 2), Z(3, 4)}))); },
         C({{-2, -4}}, {{1, 3}})},
        {"text matrix refused", [=] { return z->Plus(Variant(text)); }, kEmpty, {kIncorrect}},
        {"text that is no number refused", [=] { return z->Plus(Variant("two")); }, kEmpty, {kIncorrect}},
        {"array of texts refused silently", [=] { return z->Plus(Variant(Array<std::string>::Vector(1, {"x"}))); }, kEmpty},
        {"the receiver is left as it was", [=] { return Variant(z); }, S(0, 3)},
        // Products, sums and differences of every worker.
        {"(1+2i) + (3+4i)", [=] { return V(w->PlusComplexNum(*Z(3, 4))); }, S(4, 6)},
        {"(1+2i) - (3+4i)", [=] { return V(w->MinusComplexNum(*Z(3, 4))); }, S(-2, -2)},
        {"(1+2i)(3+4i)", [=] { return V(w->MtimesComplexNum(*Z(3, 4))); }, S(-5, 10)},
        {"(2+3i) - 1", [] { return V(Z(2, 3)->MinusNum(1)); }, S(1, 3)},
        {"(1+2i) + 1", [=] { return V(w->PlusNum(1)); }, S(2, 2)},
        {"(1+2i) - real row", [=] { return V(w->MinusR(*Row({1, 2, 3}))); }, C({{0, -1, -2}}, {{2, 2, 2}})},
        {"(1+2i) + integer column", [=] { return V(w->PlusL(*LongMat({{1}, {2}}))); }, C({{2}, {3}}, {{2}, {2}})},
        {"(1+2i) - complex matrix", [=] { return V(w->MinusC(*Cplx({{1, 0}}, {{1, 2}}))); }, C({{0, 1}}, {{1, 0}})},
        {"(1+2i) - integer array", [=] { return V(w->MinusLArray(Array<int32_t>::Vector(1, {1, 2}))); },
         C({{0, -1}}, {{2, 2}})},
        {"(1+2i) + complex array", [=] { return V(w->PlusCArray(Array<ComplexRef>::Vector(1, {Z(1, 1)}))); },
         C({{2}}, {{3}})},
        {"2 times a real matrix keeps zero imaginary parts", [] { return V(Z(2, 0)->MtimesR(*Row({1, 2}))); },
         C({{2, 4}}, {{0, 0}})},
        {"two-dimensional array (0..1, 0..2)", [] { return V(Z(1, 0)->TimesRArray(Array<double>::Matrix(0, 1, 0, 2, 7))); },
         C({{7, 7, 7}, {7, 7, 7}}, {{0, 0, 0}, {0, 0, 0}})},
        {"times a row: one dimension", [=] { return V(w->TimesR(*Row({1, 2, 3}))); }, C({{1, 2, 3}}, {{2, 4, 6}})},
        {"times a column: two dimensions", [=] { return V(w->TimesR(*Mat({{1}, {2}, {3}}))); },
         C({{1}, {2}, {3}}, {{2}, {4}, {6}})},
        {"an array (1..1, 1..4) gives one row", [=] { return V(w->TimesRArray(Array<double>::Matrix(1, 1, 1, 4, 1))); },
         C({{1, 1, 1, 1}}, {{2, 2, 2, 2}})},
        {"element (1, 2) of a (0..1, 0..2) array lands in cell (2, 3)", [=] { return V(Z(1, 0)->MtimesRArray(corner)); },
         C({{0, 0, 0}, {0, 0, 5}}, {{0, 0, 0}, {0, 0, 0}})},
        {"Times by name", [] { return late::Times(Z(1.5, -0.25), Variant(2.0)); }, S(3, -0.5)},
        // Quotients and their zero divisors.
        {"(1+2i) / (3+4i)", [] { return V(Z(1, 2)->RdivideComplexNum(*Z(3, 4))); }, S(0.44, 0.08)},
        {"(1+2i) / 2", [] { return V(Z(1, 2)->RdivideNum(2)); }, S(0.5, 1)},
        {"(-3-4i) / 0", [] { return V(Z(-3, -4)->RdivideNum(0)); }, S(1e306, 0), {kDivide}},
        {"(-3-4i) / (0+0i)", [] { return V(Z(-3, -4)->RdivideComplexNum(*Z(0, 0))); }, S(1e306, 0), {kDivide}},
        {"0 / 0", [] { return Z(0, 0)->Rdivide(Variant(0.0)); }, S(1e306, 0), {kDivide}},
        {"tiny divisor whose squared modulus underflows", [] { return V(Z(1, 1)->RdivideComplexNum(*Z(1e-170, 0))); },
         S(1e306, 0), {kDivide}},
        {"tiny real divisor divides", [] { return V(Z(1e-160, 0)->RdivideNum(1e-170)); }, S(1e10, 0)},
        {"(2+2i) ./ [1 0; 0 4]", [] { return V(Z(2, 2)->RdivideR(*Mat({{1, 0}, {0, 4}}))); },
         C({{2, 1e306}, {1e306, 0.5}}, {{2, 0}, {0, 0.5}}), {kDivide}},
        {"by complex cells 0 and 2i", [] { return V(Z(4, 6)->RdivideC(*Cplx({{0, 0}}, {{0, 2}}))); },
         C({{1e306, 3}}, {{0, -2}}), {kDivide}},
        {"integer array with bounds 5..7", [] { return V(Z(6, 3)->RdivideLArray(Array<int32_t>::Vector(5, {1, 0, 3}))); },
         C({{6, 1e306, 2}}, {{3, 1e306, 1}}), {kDivide}},
        {"array of numbers", [] { return V(Z(6, 3)->RdivideRArray(Array<double>::Vector(5, {1, 0, 3}))); },
         C({{6, 1e306, 2}}, {{3, 0, 1}}), {kDivide}},
        {"array of complex scalars",
         [] { return V(Z(1, 0)->RdivideCArray(Array<ComplexRef>::Vector(1, {Z(0, 0), Z(0, 1)}))); },
         C({{1e306, 0}}, {{0, -1}}), {kDivide}},
        {"integer matrix (0..1, 0..2) bounds", [] { return Z(2, 0)->Rdivide(Variant(Array<int32_t>::Matrix(0, 1, 0, 2, 2))); },
         C({{1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}})},
        // A part beyond the range raises.
        Raises("product", [] { return V(Z(1e200, 1)->MtimesComplexNum(*Z(1e200, 0))); }),
        Raises("sum", [] { return V(Z(1e308, 0)->PlusR(*Row({1e308}))); }),
        Raises("quotient", [] { return V(Z(1e300, 0)->RdivideNum(1e-300)); }),
    };
}

TYPED_TEST(Operators, TheKindsRows) {
    // The table for the kind is built whole before its first row runs, and the rows then run in
    // order. Rows that check that an object was left as it was depend on this order, since they
    // follow the rows that used the object.
    Run(KindRows<TypeParam>());
}

}  // namespace

// --- The dispatch ----------------------------------------------------------------------------------

TEST(OperandDispatch, ClassifiesEveryKindOfOperand) {
    // Never given a size. It is refused with a message although its class is one the dispatcher
    // accepts.
    auto uninitialised = std::make_shared<clsMatrix>();
    auto text = std::make_shared<clsString>();
    // A size of 1 x 1 leaves the kind of the matrix as the reason for the refusal.
    text->Initial_matrix(1, 1);
    auto variant = std::make_shared<clsVariant>();
    variant->Initial_matrix(1, 1);
    auto retagged = Row({1});
    // Shows that the tag counts and not just the class: the object is still a real matrix with one
    // cell, yet "R" is refused where "r" is accepted.
    retagged->TypeOfMatrix = "R";  // tags are compared exactly
    auto scalar = Z(1, 2);
    // Arrays are sorted by what they hold and not by their element type. If every cell is a whole
    // number within 32 bits, the result is an integer array; a single 0.5 or 3e9 makes the whole
    // array real; complex scalars or complex texts make it complex. One text that is no number
    // refuses it all, without a message.
    struct C {
        const char* what;
        Variant operand;
        // Index 0 is the alternative for a refused operand. The others follow the order of Route,
        // each one higher than its Route value, so Num is 9.
        size_t route;  // index in matrix::Operand
        // Needed beside the index, because a refused array also has index 0 but shows no box.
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
        RecordingMsgBox box;
        // Classified inside the recorder's lifetime, because it is the classification itself that
        // shows the message.
        const matrix::Operand operand = matrix::ClassifyOperand(c.operand);
        EXPECT_EQ(operand.index(), c.route);
        EXPECT_EQ(box.Prompts(), c.message ? Texts{kIncorrect} : Texts{});
    }
}

TEST(OperandDispatch, ArraysKeepShapeBoundsAndValues) {
    // All six cells are 2.0, so the doubles come back as 32-bit integers. The unusual bounds 0..1
    // by 3..5 make any shift visible.
    const matrix::Operand longs = matrix::ClassifyOperand(Variant(Array<double>::Matrix(0, 1, 3, 5, 2.0)));
    // std::get throws if the operand was classified as another alternative, so this line also
    // checks the route. The reference points into longs, which must outlive it.
    const auto& l = std::get<Array<int32_t>>(longs);
    EXPECT_EQ(l.Rank(), 2);
    EXPECT_EQ(l.LBound(1), 0);
    EXPECT_EQ(l.LBound(2), 3);
    EXPECT_EQ(l.UBound(2), 5);
    // Read with the original bounds: (1, 4) is the last row and the middle column.
    EXPECT_EQ(l(1, 4), 2);

    auto scalar = Z(1, 2);
    // One array with an object, two texts and a number. A single complex cell is enough to make
    // every cell complex, so 5.0 becomes 5+0i.
    const matrix::Operand complexes = matrix::ClassifyOperand(Variant(Array<Variant>::Vector(
        -1, {Variant(ObjRef(scalar)), Variant("3 - 4i"), Variant(5.0), Variant("-2.5e-3i")})));
    const auto& z = std::get<Array<ComplexRef>>(complexes);
    // The lower bound -1 is kept, so the four cells are read at -1, 0, 1 and 2.
    EXPECT_EQ(z.LBound(1), -1);
    // A comparison of pointers: an equal copy of the scalar would fail.
    EXPECT_EQ(z(-1), scalar) << "a complex scalar cell is passed as that object";
    EXPECT_EQ(std::make_pair(z(0)->Real, z(0)->Image), std::make_pair(3.0, -4.0));
    EXPECT_EQ(std::make_pair(z(1)->Real, z(1)->Image), std::make_pair(5.0, 0.0));
    // A text with an imaginary part alone has real part 0, and the minus inside the exponent does
    // not split it.
    EXPECT_EQ(std::make_pair(z(2)->Real, z(2)->Image), std::make_pair(0.0, -2.5e-3));
}

TEST(OperandDispatch, ComplexTexts) {
    // The signs are the difficulty. In "1e+2-1e-2i" the first plus and the last minus belong to
    // exponents and just the middle minus separates the parts, giving 100 and -0.01. A bare "i"
    // stands for 1i, spaces around the sign are allowed, and a text without i has imaginary part
    // 0.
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
        // Compared exactly, so each part must be converted to the same double as the literal in
        // the table.
        EXPECT_EQ(matrix::ParseComplexText(c.text), std::make_pair(c.re, c.im));
    }
}

// --- What only some kinds do --------------------------------------------------------------------------

// Every cell of a product adds its terms x(i, k) y(k, j) in increasing k from 0, whatever the shapes
// and the loop order: compared with the plain definition in each kind's arithmetic.
TEST(MatrixProduct, RealCellsAddTheirTermsInIncreasingOrder) {
    // A fixed seed, so a failing cell can be reproduced by running the test again.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1, 1);
    auto random = [&](int32_t m, int32_t n) {
        Array<double> a = Array<double>::Matrix(1, m, 1, n);
        // Scales values between -1 and 1 by a power of ten from -8 to 8. With magnitudes so far
        // apart, adding the same terms in another order usually rounds differently, which makes
        // the order visible in the sum.
        for (double& c : a.Cells()) c = d(gen) * std::pow(10.0, d(gen) * 8);
        return a;
    };
    // Each entry is a left and a right shape, with the left column count equal to the right row
    // count. They range from two terms per cell to seventy.
    const std::pair<int32_t, int32_t> shapes[][2] = {
        {{4, 2}, {2, 3}}, {{2, 2}, {2, 3}}, {{37, 53}, {53, 29}}, {{5, 70}, {70, 9}}, {{64, 64}, {64, 64}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s[0].first) + "x" + std::to_string(s[0].second) + " * " +
                     std::to_string(s[1].first) + "x" + std::to_string(s[1].second));
        const Array<double> X = random(s[0].first, s[0].second), B = random(s[1].first, s[1].second);
        // Computes the whole product once; each of its rows is then checked in two ways.
        auto R = MakeMatrix(X)->MtimesR(*MakeMatrix(B));
        ASSERT_TRUE(R);
        for (int32_t i = 1; i <= s[0].first; ++i) {
            // One-dimensional, the storage form of a single row, so the second product runs on the
            // other storage shape.
            Array<double> row = Array<double>::Vector(1, s[0].second);
            for (int32_t j = 1; j <= s[1].second; ++j) {
                double sum = 0;
                // The plain definition, starting from 0 with k increasing. It must not be
                // rewritten as a library sum or reordered, since its rounding is the expected
                // value.
                for (int32_t k = 1; k <= s[0].second; ++k) sum = X(i, k) * B(k, j) + sum;
                // Exact equality is intended: a tolerance would hide a change in the order of the
                // terms. The assertion stops at the first wrong cell, which spares the log
                // thousands of lines.
                ASSERT_EQ(R->Real(i, j), sum) << "cell " << i << "," << j;
            }
            for (int32_t k = 1; k <= s[0].second; ++k) row(k) = X(i, k);
            // Row i multiplied on its own has to give the same bits as row i of the full product,
            // so a result may not depend on how many rows are computed together.
            auto alone = MakeMatrix(row)->MtimesR(*MakeMatrix(B));
            ASSERT_TRUE(alone);
            for (int32_t j = 1; j <= s[1].second; ++j) ASSERT_EQ(alone->Real(1, j), R->Real(i, j));
        }
    }
}

TEST(MatrixProduct, IntegerCellsAddTheirTermsInIncreasingOrder) {
    std::mt19937 gen(3);
    // With values up to 1000 and at most seven terms, a cell stays within 7 million, so neither
    // the checked sum nor the plain int32_t sum below can overflow.
    std::uniform_int_distribution<int32_t> d(-1000, 1000);
    // The sizes are m x p by p x n. One set has a single row on the left and one a single column
    // on the right, next to the rectangular and square cases.
    for (auto [m, p, n] : {std::tuple{5, 7, 9}, std::tuple{1, 4, 6}, std::tuple{8, 3, 1}, std::tuple{6, 6, 6}}) {
        Array<int32_t> a = Array<int32_t>::Matrix(1, m, 1, p), b = Array<int32_t>::Matrix(1, p, 1, n);
        // Loops over pointers so that the random values go into a and b themselves and not into
        // copies.
        for (auto* arr : {&a, &b})
            for (int32_t& c : arr->Cells()) c = d(gen);
        const auto r = MakeLong(a)->MtimesL(*MakeLong(b));
        ASSERT_TRUE(r);
        for (int32_t i = 1; i <= m; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                int32_t s = 0;
                // The same definition in 32-bit arithmetic, the arithmetic MtimesL has to keep to.
                for (int32_t k = 1; k <= p; ++k) s += a(i, k) * b(k, j);
                EXPECT_EQ(r->Real(i, j), s);
            }
    }
}

TEST(MatrixProduct, ComplexCellsAddTheirTermsInIncreasingOrder) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1, 1);
    for (auto [m, p, n] : {std::tuple{5, 7, 9}, std::tuple{3, 4, 4}, std::tuple{8, 3, 1}}) {
        // The copies are taken for their bounds; the loop below then overwrites all four arrays
        // with random values.
        Array<double> xr = Array<double>::Matrix(1, m, 1, p), xi = xr, yr = Array<double>::Matrix(1, p, 1, n),
                      yi = yr;
        for (auto* a : {&xr, &xi, &yr, &yi})
            for (double& c : a->Cells()) c = d(gen);
        auto x = MakeComplexMatrix(xr, xi), y = MakeComplexMatrix(yr, yi);
        auto r = x->MtimesC(*y);
        ASSERT_TRUE(r);
        for (int32_t i = 1; i <= m; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                double re = 0, im = 0;
                for (int32_t k = 1; k <= p; ++k) {
                    // The two factors are read back from the matrices as a + bi and c + ei, so the
                    // expectation uses the very values that were multiplied.
                    const double a = x->Real(i, k), b = x->Image(i, k), c = y->Real(k, j), e = y->Image(k, j);
                    // The real part of the term is formed first and then added as one number.
                    // Adding a * c and subtracting b * e one after the other would round
                    // differently, so the brackets are part of the rule.
                    re = re + (a * c - b * e);
                    im = im + (a * e + b * c);
                }
                // Both parts are compared exactly, for the same reason as in the real product.
                EXPECT_EQ(r->Real(i, j), re);
                EXPECT_EQ(r->Image(i, j), im);
            }
    }
}

TEST(ComplexScalarOperators, TimesAndMtimesAgreeForEveryOperandKind) {
    const ComplexRef z = Z(1.5, -0.25);
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1, 2}),
                                                                  Array<double>::Vector(1, {3, -4}));
    // One operand for each accepted kind, including a 2 x 2 matrix whose shape could tell the two
    // families apart if the receiver were not a scalar.
    const Variant operands[] = {
        Variant(Z(2, 7)),            Variant(0.3), Variant(Mat({{1, 2}, {3, 4}})),           Variant(LongRow({5, -6})),
        Variant(Cplx({{1}}, {{2}})), Variant(mc),  Variant(Array<int32_t>::Vector(1, {1, 2})),
        Variant(Array<double>::Vector(1, {0.5})), Variant(Array<ObjRef>::Vector(1, {Z(1, 1)})),
    };
    // Multiplying by a scalar is the same whether it is called a matrix product or an element-wise
    // one. The comparison covers the kind and shape of the result as well as its values.
    for (const Variant& o : operands) EXPECT_EQ(Of(z->Times(o)), Of(z->MTimes(o)));
}

TEST(ComplexElementOperators, ResultsShareNoCellWithTheReceiver) {
    auto x = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Rows({{1, 2}, {3, 0}}),
                                                                 Array<double>::Rows({{1, 0}, {0, 4}}));
    // A copy of the vector of pointers, so it remembers which objects were the cells and not what
    // they held.
    const std::vector<ComplexRef> before = x->Cells();
    // Adding the matrix to itself is the case with a complex-element result, the one kind of
    // result whose cells are objects that could be shared.
    auto sum = As<clsMatrixComplex>(x->Plus(Variant(x)));
    ASSERT_TRUE(sum);
    // Compares the pointers. If a result used a cell of the receiver, a later change to one matrix
    // would appear in the other.
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NE(sum->Cells()[k], before[k]);
    // Pointers again: the receiver must keep the same cell objects and not be given new ones with
    // equal values.
    EXPECT_EQ(x->Cells(), before) << "the receiver keeps its cell objects";
}

TEST(ComplexOperators, TimesTransposeAndAbsByName) {
    RecordingMsgBox box;
    // The row [3+4i, -2, 0], chosen for its whole moduli 5, 2 and 0.
    const auto x = CP({{{3, 4}, {-2, 0}, {0, 0}}});
    // Called through the late-bound entry, which has to end in the same operator as a direct call.
    EXPECT_EQ(Of(late::Times(x, Variant(2.0))), C({{{6, 8}, {-4, 0}, {0, 0}}}));
    auto tr = std::dynamic_pointer_cast<clsComplexMatrix>(late::Transpose(x));
    ASSERT_TRUE(tr);
    // The row becomes a column and 3+4i keeps its sign, so the transpose does not conjugate.
    EXPECT_EQ(HeldBy(tr), C({{{3, 4}}, {{-2, 0}}, {{0, 0}}}));
    // The moduli form a real matrix of the receiver's shape: the square root of 9 + 16 is 5.
    EXPECT_EQ(Of(late::AbsM(x)), R({{5, 2, 0}}));
    // The modulus 1e160 would itself fit, but its square, 1e320, does not, and the call raises on
    // that intermediate value.
    EXPECT_EQ(VbErrorNumber([] { CP({{{1e160, 0}}})->AbsM(); }), vb::Overflow);
    auto mc = std::make_shared<clsMatrixComplex>()->SetComplexAll(Array<double>::Vector(1, {1}),
                                                                  Array<double>::Vector(1, {1}));
    // A complex-element matrix times a number gives an ordinary complex matrix by name too.
    EXPECT_EQ(Of(late::Times(mc, Variant(2.0))), C({{{2, 2}}}));
    // Covers every call above, so the overflow in AbsM has to raise without showing a box first.
    EXPECT_EQ(box.Count(), 0u);
}
